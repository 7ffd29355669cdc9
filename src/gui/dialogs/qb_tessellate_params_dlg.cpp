/*
 * Moves a check state and a detail text between tessellateParamsXfer and two controls. Set-up
 * fills the controls, and OK copies them back only when ReadFiniteEdit accepts the detail text, so
 * a refused text leaves the record as it was.
 */
#include "gui/dialogs/qb_tessellate_params_dlg.h"

#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
enum : int { kSpecialCase = 101, kDetail = 102 };
}

QBTessellateParamsDlg::QBTessellateParamsDlg(QWidget* parent, int resourceId)
    : platform::Dialog(parent, resourceId), specialCaseCheck(ControlAs<QCheckBox>(kSpecialCase)),
      detailEdit(ControlAs<QLineEdit>(kDetail)) {
    LimitEditText(*this, kDetail);
    ApplyShadedLook(*this);
    OnCommand(platform::kIdOk, [this] {
        float detail = 0.0f;
        // The record still holds the opening text here, since only the Transfer further down
        // overwrites it. The length is bounded by the area, so a text without a terminator is not
        // read past its end.
        const QString shown =
            QString::fromLocal8Bit(tessellateParamsXfer.detailLevel,
                                   qstrnlen(tessellateParamsXfer.detailLevel, kTransferTextSize));
        if (detailEdit != nullptr && !ReadFiniteEdit(*this, *detailEdit, shown, detail)) {
            return; // the dialog stays open with the value it opened with
        }
        Transfer(TransferDirection::OutOfControls);
        CloseWindow(platform::kIdOk);
    });
}

void QBTessellateParamsDlg::SetupWindow() {
    Transfer(TransferDirection::IntoControls);
}

void QBTessellateParamsDlg::Transfer(TransferDirection direction) {
    TransferCheck(*this, kSpecialCase, tessellateParamsXfer.specialCaseDecomp, direction);
    TransferEdit(*this, kDetail, tessellateParamsXfer.detailLevel, direction);
}
