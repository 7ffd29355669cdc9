#pragma once
// Edits the seven numbers of one field: location, distortion and strength, and beside them
// its colour (a button that opens the colour dialog and shows the colour chosen) and
// whether it carves. The numbers are shown as "%6.2f" does and read back as atof does,
// both in the C conventions whatever the locale, when OK closes the dialog; a number that
// is not finite is refused with a message and the dialog stays open. Cancel leaves the
// field as it was, colour and carving too.

#include "platform/dialog.h"

#include "gui/dialogs/dialog_transfer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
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
    QPushButton* colourButton_;
    QCheckBox* carveCheck_;
    // The colour shown and stored at OK (0xRRGGBB).
    std::uint32_t colour_;
    // Asks for a colour, starting from the one given; nothing when the choice is cancelled.
    // Qt's colour dialog unless a test puts another in.
    std::function<std::optional<std::uint32_t>(std::uint32_t)> chooseColour_;

protected:
    void SetupWindow() override;

private:
    static constexpr int kFieldNumbers = 7;
    void Transfer(TransferDirection direction);
    std::array<QLineEdit*, kFieldNumbers> Edits() const;
    std::array<float, kFieldNumbers> FieldValues() const;
    // The edits' numbers, location x y z, distortion x y z, strength; false after a refusal.
    bool ReadNumbers(float (&values)[kFieldNumbers]);
    void StoreField(const float (&values)[kFieldNumbers]);
    void ShowColour();
};
