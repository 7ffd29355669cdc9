#pragma once
// Edits the seven numbers of one field: location, distortion and strength. The numbers
// are shown with "%6.2f" and read back with atof when OK closes the dialog; Cancel
// leaves the field as it was.

#include "platform/dialog.h"

#include "gui/dialogs/dialog_transfer.h"

class QLineEdit;
struct LField;

inline constexpr int kFieldModifyDialogId = 5;

class QBFieldModifyDlg : public platform::Dialog {
    Q_OBJECT
public:
    // field is not owned and must outlive the dialog.
    QBFieldModifyDlg(LField* field, QWidget* parent, int resourceId = kFieldModifyDialogId);

    LField* field;
    QLineEdit* strengthEdit;
    QLineEdit* locationXEdit;
    QLineEdit* distortionXEdit;
    QLineEdit* locationYEdit;
    QLineEdit* distortionYEdit;
    QLineEdit* locationZEdit;
    QLineEdit* distortionZEdit;

protected:
    void SetupWindow() override;

private:
    void Transfer(TransferDirection direction);
    void StoreField();
};
