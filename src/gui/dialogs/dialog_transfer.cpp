#include "gui/dialogs/dialog_transfer.h"

#include "platform/dialog.h"

#include <QLineEdit>

void TransferEdit(platform::Dialog& dialog, int id, char (&area)[kTransferTextSize],
                  TransferDirection direction) {
    if (direction == TransferDirection::IntoControls) {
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
