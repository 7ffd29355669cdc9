/*
 * Shows one field's values in a dialog and writes them back when OK is accepted. SetupWindow loads
 * the edits from the transfer record and then, given a field, overwrites them with the field's own
 * numbers. OK runs in a fixed order: ReadNumbers checks the edits, Transfer saves their text in
 * the record, StoreField changes the field, and the window closes. A colour picked meanwhile waits
 * in colour_, so until StoreField runs the field is untouched.
 */
#include "gui/dialogs/qb_field_modify_dlg.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/float_text.h"
#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

enum : int {
    kLocationX = 101,
    kLocationY = 102,
    kLocationZ = 103,
    kDistortionX = 104,
    kDistortionY = 105,
    kDistortionZ = 106,
    kStrength = 107,
    kColour = 108,
    kCarve = 109,
};

std::optional<std::uint32_t> AskForColour(QWidget* parent, std::uint32_t colour) {
    QColorDialog dialog(QColor::fromRgb(colour), parent);
    dialog.setWindowTitle(QObject::tr("Field Colour"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // rgb() carries an opaque alpha in its top byte; the mask leaves 0xRRGGBB, so pure red
    // 0xFFFF0000 becomes 0x00FF0000.
    return dialog.selectedColor().rgb() & 0xFFFFFFu;
}

// "%6.2f" in the C conventions, whatever the locale.
QString FormatNumber(float value) {
    return QString::fromStdString(FormatFixed(value, 2, 6));
}

// A field's centre is minus its location, in the frame that imported and exported files
// use; the dialog shows and takes the centre. Zero stays 0, never "-0.00".
float Negated(float value) {
    // The comparison holds for -0.0 as well, so both zeros come out positive. Applying the
    // function twice gives the value back, which is why it serves both showing and storing.
    return value == 0.0f ? 0.0f : -value;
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
      distortionZEdit(ControlAs<QLineEdit>(kDistortionZ)),
      colourButton_(ControlAs<QPushButton>(kColour)), carveCheck_(ControlAs<QCheckBox>(kCarve)),
      colour_(field != nullptr ? field->colour : kDefaultFieldColour),
      chooseColour_([this](std::uint32_t colour) { return AskForColour(this, colour); }) {
    for (int id : {kStrength, kLocationX, kDistortionX, kLocationY, kDistortionY, kLocationZ,
                   kDistortionZ}) {
        LimitEditText(*this, id);
    }
    ApplyShadedLook(*this);
    OnCommand(kColour, [this] {
        // The chooser starts from the pending colour, not the field's, so a second visit continues
        // from the first choice. A cancelled choice leaves colour_ as it was.
        if (const auto chosen = chooseColour_(colour_)) {
            colour_ = *chosen;
            ShowColour();
        }
    });
    OnCommand(platform::kIdOk, [this] {
        float values[kFieldNumbers];
        // All the numbers are read into a local array before anything is stored, so a refusal at
        // the last edit leaves both record and field unchanged.
        if (!ReadNumbers(values)) {
            return; // the dialog stays open with the field's value back in the edit
        }
        Transfer(TransferDirection::OutOfControls);
        StoreField(values);
        CloseWindow(platform::kIdOk);
    });
}

void QBFieldModifyDlg::Transfer(TransferDirection direction) {
    // The record holds the text of the seven edits alone; colour and carving pass straight between
    // the dialog and the field.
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
    // Without a field the record's text stays in the edits. locationXEdit is tested on behalf of
    // all seven, so a dialog resource must supply them together.
    if (field == nullptr || locationXEdit == nullptr) {
        return;
    }
    // What is shown comes from the field, not from the record.
    locationXEdit->setText(FormatNumber(Negated(field->location[0])));
    locationYEdit->setText(FormatNumber(Negated(field->location[1])));
    locationZEdit->setText(FormatNumber(Negated(field->location[2])));
    distortionXEdit->setText(FormatNumber(field->distortion[0]));
    distortionYEdit->setText(FormatNumber(field->distortion[1]));
    distortionZEdit->setText(FormatNumber(field->distortion[2]));
    strengthEdit->setText(FormatNumber(field->strength));
    if (carveCheck_ != nullptr) {
        carveCheck_->setChecked(field->carves);
    }
    ShowColour();
}

// The button wears the colour, with its text in black or white, whichever reads better.
void QBFieldModifyDlg::ShowColour() {
    if (colourButton_ == nullptr) {
        return;
    }
    const QColor colour = QColor::fromRgb(colour_);
    // The weights add up to 1000, so the result lies in 0 to 255. Pure green gives 149685 / 1000 =
    // 149 and black text; pure red gives 76 and white text.
    const int luma = (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
    const QString text = luma > 140 ? QStringLiteral("#000000") : QStringLiteral("#ffffff");
    colourButton_->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                                     .arg(colour.name(), text));
    colourButton_->setToolTip(colour.name());
}

// The edits in the order ReadNumbers gives their values, each with the field's value.
std::array<QLineEdit*, QBFieldModifyDlg::kFieldNumbers> QBFieldModifyDlg::Edits() const {
    return {locationXEdit,   locationYEdit,   locationZEdit, distortionXEdit,
            distortionYEdit, distortionZEdit, strengthEdit};
}

// Runs parallel to Edits(), index by index, and holds the values as the dialog shows them: a
// location x of -2.5 appears here as 2.5. ReadNumbers uses them as the text to put back after a
// refusal.
std::array<float, QBFieldModifyDlg::kFieldNumbers> QBFieldModifyDlg::FieldValues() const {
    return {Negated(field->location[0]),
            Negated(field->location[1]),
            Negated(field->location[2]),
            field->distortion[0],
            field->distortion[1],
            field->distortion[2],
            field->strength};
}

bool QBFieldModifyDlg::ReadNumbers(float (&values)[kFieldNumbers]) {
    // Here true comes back with values left unset. That works because StoreField returns on the
    // same condition before it reads them; keep the two tests alike.
    if (field == nullptr || locationXEdit == nullptr) {
        return true;
    }
    const auto edits = Edits();
    const auto old = FieldValues();
    // Stops at the first refused number, so one press of OK brings up at most one message.
    for (int i = 0; i < kFieldNumbers; ++i) {
        if (edits[i] == nullptr ||
            !ReadFiniteEdit(*this, *edits[i], FormatNumber(old[i]), values[i])) {
            return false;
        }
    }
    return true;
}

void QBFieldModifyDlg::StoreField(const float (&values)[kFieldNumbers]) {
    if (field == nullptr || locationXEdit == nullptr) {
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The typed centre is turned back into a location: 1.5 is stored as -1.5. Distortion keeps
        // its sign and starts at index 3.
        field->location[axis] = Negated(values[axis]);
        field->distortion[axis] = values[3 + axis];
    }
    field->strength = values[6];
    field->colour = colour_;
    if (carveCheck_ != nullptr) {
        field->carves = carveCheck_->isChecked();
    }
    // The blob's sum is brought up to date after the new strength is in place; a field that
    // belongs to no blob has none to update.
    if (field->owner != nullptr) {
        field->owner->UpdateStrengthSum();
    }
}
