/*
 * Copies text and ticks between a dialog's controls, found by id, and a record's members; one
 * function serves both directions, so a dialog can list its pairs once. ReadFiniteEdit stands
 * apart and checks a single number.
 */
#include "gui/dialogs/dialog_transfer.h"

#include "core/model/float_text.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QLineEdit>

#include <cmath>

void TransferEdit(platform::Dialog& dialog, int id, char (&area)[kTransferTextSize],
                  TransferDirection direction) {
    if (direction == TransferDirection::IntoControls) {
        // The length is bounded by the area's size, so an area without a terminating zero is not
        // read past its end.
        dialog.SetControlText(id, QString::fromLocal8Bit(area, qstrnlen(area, kTransferTextSize)));
    } else {
        SetTransferText(area, dialog.ControlText(id).toLocal8Bit().constData());
    }
}

void TransferCheck(platform::Dialog& dialog, int id, std::uint32_t& state,
                   TransferDirection direction) {
    if (direction == TransferDirection::IntoControls) {
        dialog.SetChecked(id, state != 0);
    } else {
        state = dialog.IsChecked(id) ? 1u : 0u;
    }
}

void LimitEditText(platform::Dialog& dialog, int id) {
    if (auto* edit = dialog.ControlAs<QLineEdit>(id)) {
        edit->setMaxLength(kTransferTextSize - 1);
    }
}

bool ReadFiniteEdit(platform::Dialog& dialog, QLineEdit& edit, const QString& keep, float& out) {
    char area[kTransferTextSize];
    SetTransferText(area, edit.text().toLocal8Bit().constData());
    // The test for finiteness follows the narrowing to float: 1e39 is finite as a double but
    // infinite here, and is refused.
    const float value = static_cast<float>(ReadTypedNumber(area));
    if (std::isfinite(value)) {
        out = value;
        return true;
    }
    // Taken before setText replaces it, because the message quotes what was typed.
    const QString typed = edit.text();
    edit.setText(keep);
    edit.selectAll();
    edit.setFocus();
    platform::MessageBox(
        &dialog, platform::LoadString(res::kStrNotFiniteNumber).replace(QLatin1String("%s"), typed),
        dialog.windowTitle(), platform::kMbOk | platform::kMbIconExclamation);
    return false;
}
