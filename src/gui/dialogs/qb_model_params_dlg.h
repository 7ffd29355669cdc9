#pragma once
// "Modeling Parametes": the work view's six display settings over modelParamsXfer, with
// three preset buttons that tick the boxes without closing the dialog.

#include "platform/dialog.h"

#include "gui/dialogs/dialog_transfer.h"

class QCheckBox;
class QPushButton;

inline constexpr int kModelParamsDialogId = 4;

class QBModelParamsDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit QBModelParamsDlg(QWidget* parent, int resourceId = kModelParamsDialogId);

    // The presets: "Fast Wireframe", "Standard Solid", "High Quality Solid".
    void FastWireframe();
    void StandardSolid();
    void HighQualitySolid();

    QCheckBox* antiAliasCheck;
    QCheckBox* innerShadingCheck;
    QCheckBox* zBufferCheck;
    QCheckBox* wireframeCheck;
    QPushButton* fastWireframeButton;
    QPushButton* highQualityButton;
    QPushButton* standardSolidButton;
    QCheckBox* autoTrackingCheck;
    QCheckBox* backfaceCheck;

protected:
    void SetupWindow() override;

private:
    void Transfer(TransferDirection direction);
    // Ticks in the order z-buffer, anti-alias, inner shading, wireframe, backface cull,
    // auto tracking.
    void SetChecks(bool zBuffer, bool antiAlias, bool innerShading, bool wireframe, bool backface,
                   bool autoTracking);
};
