#include "gui/dialogs/qb_field_modify_dlg.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"

#include <QLineEdit>

#include <cstdio>
#include <cstdlib>

namespace {

enum : int {
    kLocationX = 101,
    kLocationY = 102,
    kLocationZ = 103,
    kDistortionX = 104,
    kDistortionY = 105,
    kDistortionZ = 106,
    kStrength = 107,
};

QString FormatNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%6.2f", static_cast<double>(value));
    return QString::fromLatin1(text);
}

// atof over what the edit's transfer area could hold.
float ReadNumber(const QLineEdit* edit) {
    char area[kTransferTextSize];
    SetTransferText(area, edit->text().toLocal8Bit().constData());
    return static_cast<float>(std::atof(area));
}

} // namespace

QBFieldModifyDlg::QBFieldModifyDlg(LField* field, QWidget* parent, int resourceId)
    : platform::Dialog(parent, resourceId), field(field),
      strengthEdit(ControlAs<QLineEdit>(kStrength)),
      locationXEdit(ControlAs<QLineEdit>(kLocationX)),
      distortionXEdit(ControlAs<QLineEdit>(kDistortionX)),
      locationYEdit(ControlAs<QLineEdit>(kLocationY)),
      distortionYEdit(ControlAs<QLineEdit>(kDistortionY)),
      locationZEdit(ControlAs<QLineEdit>(kLocationZ)),
      distortionZEdit(ControlAs<QLineEdit>(kDistortionZ)) {
    for (int id : {kStrength, kLocationX, kDistortionX, kLocationY, kDistortionY, kLocationZ,
                   kDistortionZ}) {
        LimitEditText(*this, id);
    }
    ApplyShadedLook(*this);
    OnCommand(platform::kIdOk, [this] {
        Transfer(TransferDirection::OutOfControls);
        StoreField();
        CloseWindow(platform::kIdOk);
    });
}

void QBFieldModifyDlg::Transfer(TransferDirection direction) {
    QBFieldModifyDlgXfer& record = fieldModifyXfer;
    TransferEdit(*this, kStrength, record.strength, direction);
    TransferEdit(*this, kLocationX, record.locationX, direction);
    TransferEdit(*this, kDistortionX, record.distortionX, direction);
    TransferEdit(*this, kLocationY, record.locationY, direction);
    TransferEdit(*this, kDistortionY, record.distortionY, direction);
    TransferEdit(*this, kLocationZ, record.locationZ, direction);
    TransferEdit(*this, kDistortionZ, record.distortionZ, direction);
}

void QBFieldModifyDlg::SetupWindow() {
    Transfer(TransferDirection::IntoControls);
    if (field == nullptr || locationXEdit == nullptr) {
        return;
    }
    // What is shown comes from the field, not from the record.
    locationXEdit->setText(FormatNumber(field->location[0]));
    locationYEdit->setText(FormatNumber(field->location[1]));
    locationZEdit->setText(FormatNumber(field->location[2]));
    distortionXEdit->setText(FormatNumber(field->distortion[0]));
    distortionYEdit->setText(FormatNumber(field->distortion[1]));
    distortionZEdit->setText(FormatNumber(field->distortion[2]));
    strengthEdit->setText(FormatNumber(field->strength));
}

void QBFieldModifyDlg::StoreField() {
    if (field == nullptr || locationXEdit == nullptr) {
        return;
    }
    field->location[0] = ReadNumber(locationXEdit);
    field->location[1] = ReadNumber(locationYEdit);
    field->location[2] = ReadNumber(locationZEdit);
    field->distortion[0] = ReadNumber(distortionXEdit);
    field->distortion[1] = ReadNumber(distortionYEdit);
    field->distortion[2] = ReadNumber(distortionZEdit);
    field->strength = ReadNumber(strengthEdit);
    if (field->owner != nullptr) {
        field->owner->UpdateStrengthSum();
    }
}
