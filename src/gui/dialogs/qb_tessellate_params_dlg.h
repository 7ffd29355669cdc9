#pragma once
// "Volume Visualization Parameters": the polygonizer's detail level (a cube size, as
// text) and the choice of the special case decomposition, over tessellateParamsXfer.

#include "platform/dialog.h"

#include "gui/dialogs/dialog_transfer.h"

class QCheckBox;
class QLineEdit;

inline constexpr int kTessellateParamsDialogId = 3;

class QBTessellateParamsDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit QBTessellateParamsDlg(QWidget* parent, int resourceId = kTessellateParamsDialogId);

    QCheckBox* specialCaseCheck;
    QLineEdit* detailEdit;

protected:
    void SetupWindow() override;

private:
    void Transfer(TransferDirection direction);
};
