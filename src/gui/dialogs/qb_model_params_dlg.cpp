/*
 * Edits six display switches held in a shared record. Setup ticks the boxes from the record, the
 * user or a preset button changes the boxes, and OK copies them back before closing. The presets
 * act on the controls alone, so nothing reaches the record until OK, and whoever uses the settings
 * must read the record afterwards.
 */
#include "gui/dialogs/qb_model_params_dlg.h"

#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
enum : int {
    kZBuffer = 101,
    kInnerShading = 102,
    kAntiAlias = 103,
    kWireframe = 104,
    kBackface = 105,
    kFastWireframe = 106,
    kStandardSolid = 107,
    kHighQuality = 108,
    kAutoTracking = 109,
};
}

QBModelParamsDlg::QBModelParamsDlg(QWidget* parent, int resourceId)
    : platform::Dialog(parent, resourceId), antiAliasCheck(ControlAs<QCheckBox>(kAntiAlias)),
      innerShadingCheck(ControlAs<QCheckBox>(kInnerShading)),
      zBufferCheck(ControlAs<QCheckBox>(kZBuffer)),
      wireframeCheck(ControlAs<QCheckBox>(kWireframe)),
      fastWireframeButton(ControlAs<QPushButton>(kFastWireframe)),
      highQualityButton(ControlAs<QPushButton>(kHighQuality)),
      standardSolidButton(ControlAs<QPushButton>(kStandardSolid)),
      autoTrackingCheck(ControlAs<QCheckBox>(kAutoTracking)),
      backfaceCheck(ControlAs<QCheckBox>(kBackface)) {
    ApplyShadedLook(*this);
    OnCommand(kFastWireframe, [this] { FastWireframe(); });
    OnCommand(kStandardSolid, [this] { StandardSolid(); });
    OnCommand(kHighQuality, [this] { HighQualitySolid(); });
    OnCommand(platform::kIdOk, [this] {
        // The boxes are copied while the dialog is still open; this is the one place here that
        // writes the record.
        Transfer(TransferDirection::OutOfControls);
        CloseWindow(platform::kIdOk);
    });
}

void QBModelParamsDlg::SetupWindow() {
    Transfer(TransferDirection::IntoControls);
}

void QBModelParamsDlg::Transfer(TransferDirection direction) {
    QBModelParamsDlgXfer& record = modelParamsXfer;
    // Each line ties a control to its record member for both directions, so a new switch needs one
    // line here and a place in SetChecks.
    TransferCheck(*this, kAntiAlias, record.antiAlias, direction);
    TransferCheck(*this, kInnerShading, record.innerPolygonShading, direction);
    TransferCheck(*this, kZBuffer, record.zBuffer, direction);
    TransferCheck(*this, kWireframe, record.wireframe, direction);
    TransferCheck(*this, kAutoTracking, record.autoFieldTracking, direction);
    TransferCheck(*this, kBackface, record.backfaceCull, direction);
}

// Six neighbouring bools are easy to swap without a compile error, so check calls against this
// order.
void QBModelParamsDlg::SetChecks(bool zBuffer, bool antiAlias, bool innerShading, bool wireframe,
                                 bool backface, bool autoTracking) {
    SetChecked(kZBuffer, zBuffer);
    SetChecked(kAntiAlias, antiAlias);
    SetChecked(kInnerShading, innerShading);
    SetChecked(kWireframe, wireframe);
    SetChecked(kBackface, backface);
    SetChecked(kAutoTracking, autoTracking);
}

void QBModelParamsDlg::FastWireframe() {
    // Z-buffer, wireframe and backface culling go on, the rest off. Setting the off values too
    // makes the result independent of earlier ticks.
    SetChecks(true, false, false, true, true, false);
}

void QBModelParamsDlg::StandardSolid() {
    SetChecks(true, false, true, false, true, true);
}

void QBModelParamsDlg::HighQualitySolid() {
    // Differs from the standard solid preset only in turning anti-aliasing on.
    SetChecks(true, true, true, false, true, true);
}
