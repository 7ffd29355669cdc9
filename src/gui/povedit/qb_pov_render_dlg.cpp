/*
 * Fills the render settings dialog, keeps the width and height edits in step with the preset list,
 * and carries the controls to and from one shared record. On opening, SetupWindow copies the
 * record in, then rebuilds both lists from the tables here and applies the remembered preset.
 * While the dialog is up, the lists' signals update the static indexes, and OK copies the controls
 * into the record before the dialog closes. ChosenSize reads that record, not the controls, so it
 * sees a typed size once OK has run.
 */
#include "gui/povedit/qb_pov_render_dlg.h"

#include "gui/dialogs/dialog_transfer.h"
#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <utility>

namespace {

enum : int { kQuality = 19, kHeight = 20, kWidth = 21, kPresetList = 22 };

struct Preset {
    const char* listText;
    const char* width;
    const char* height;
};

// A row's position is its list index and the value kept in presetIndex, so inserting a row shifts
// the meaning of the later indexes. The number of rows must match kPresetCount: a missing row
// would be zero-filled and hold null strings.
constexpr Preset kPresetTable[QBPOVRenderDlg::kPresetCount] = {
    {"112 X 84", "112", "84"},       {"200 X 150", "200", "150"},   {"320 X 200", "320", "200"},
    {"320 X 240", "320", "240"},     {"640 X 400", "640", "400"},   {"640 X 480", "640", "480"},
    {"800 X 600", "800", "600"},     {"1024 X 768", "1024", "768"}, {"1280 X 1024", "1280", "1024"},
    {"1600 X 1280", "1600", "1280"},
};

// Each text begins with its own index, so qualityIndex doubles as the quality number. The marked
// texts stay untranslated here and are looked up when SetupWindow fills the list.
constexpr const char* kQualities[QBPOVRenderDlg::kQualityCount] = {
    QT_TRANSLATE_NOOP("QBPOVRenderDlg", "0 - Poorest"), "1", "2", "3", "4", "5", "6", "7", "8",
    QT_TRANSLATE_NOOP("QBPOVRenderDlg", "9 - Best")};

// The selection is set last because adding the first item to an empty combo box already selects
// it. That also emits currentIndexChanged, so the caller raises filling_ around this.
void ListIntoCombo(const ComboBoxXfer& list, QComboBox& combo) {
    combo.clear();
    for (const std::string& text : list.strings) {
        combo.addItem(QString::fromStdString(text));
    }
    combo.setCurrentIndex(list.selection);
}

void ComboIntoList(const QComboBox& combo, ComboBoxXfer& list) {
    list.strings.clear();
    for (int i = 0; i < combo.count(); ++i) {
        list.strings.push_back(combo.itemText(i).toStdString());
    }
    list.selection = combo.currentIndex();
}

} // namespace

QBPOVRenderDlgXfer povRenderXfer;
int QBPOVRenderDlg::presetIndex = 0;
int QBPOVRenderDlg::qualityIndex = 9;

QBPOVRenderDlg::QBPOVRenderDlg(QWidget* parent)
    : platform::Dialog(parent, res::kDialogRender), heightEdit(ControlAs<QLineEdit>(kHeight)),
      qualityCombo(ControlAs<QComboBox>(kQuality)), presetCombo(ControlAs<QComboBox>(kPresetList)),
      widthEdit(ControlAs<QLineEdit>(kWidth)) {
    LimitEditText(*this, kHeight);
    LimitEditText(*this, kWidth);
    ApplyShadedLook(*this);
    // Their labels are a letter each ("W:", "H:"): too little for a screen reader.
    for (auto [edit, name] : {std::pair{widthEdit, "Width"}, std::pair{heightEdit, "Height"}}) {
        if (edit != nullptr) {
            edit->setAccessibleName(QString::fromLatin1(name));
        }
    }
    OnCommand(platform::kIdOk, [this] {
        TransferOutOfControls();
        CloseWindow(platform::kIdOk);
    });
    if (presetCombo != nullptr) {
        connect(presetCombo, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) {
                PresetChanged();
            }
        });
    }
    if (qualityCombo != nullptr) {
        connect(qualityCombo, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) {
                QualityChanged();
            }
        });
    }
}

// On false, width and height keep the caller's values. Empty or fractional text fails in toInt,
// while "16001" parses but is refused by the upper limit.
bool QBPOVRenderDlg::ChosenSize(int& width, int& height) {
    bool widthOk = false, heightOk = false;
    const int w = QString::fromLatin1(povRenderXfer.widthText).trimmed().toInt(&widthOk);
    const int h = QString::fromLatin1(povRenderXfer.heightText).trimmed().toInt(&heightOk);
    if (!widthOk || !heightOk || w < 1 || h < 1 || w > kLargestPicture || h > kLargestPicture) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

QString QBPOVRenderDlg::SizeRangeText() {
    return QCoreApplication::translate(
               "QBPOVRenderDlg", "The width and height of the picture must be whole numbers from 1 "
                                 "to %1.")
        .arg(kLargestPicture);
}

void QBPOVRenderDlg::SetupWindow() {
    TransferIntoControls();
    if (presetCombo == nullptr || qualityCombo == nullptr) {
        return;
    }
    // TransferIntoControls lowered the flag when it finished, so it is raised again before the
    // lists are cleared and refilled; otherwise the handlers would overwrite presetIndex and
    // qualityIndex with passing selections.
    filling_ = true;
    presetCombo->clear();
    for (const Preset& preset : kPresetTable) {
        presetCombo->addItem(QString::fromLatin1(preset.listText));
    }
    presetCombo->setCurrentIndex(presetIndex);
    // The preset handler is muted at this point, so the edits are filled directly. With
    // presetIndex 5 they get 640 and 480, in place of the size just transferred from the record.
    ApplyPreset(presetIndex);
    qualityCombo->clear();
    for (const char* quality : kQualities) {
        qualityCombo->addItem(QCoreApplication::translate("QBPOVRenderDlg", quality));
    }
    qualityCombo->setCurrentIndex(qualityIndex);
    filling_ = false;
    QualityChanged();
}

void QBPOVRenderDlg::ApplyPreset(int index) {
    if (index < 0 || index >= kPresetCount) {
        return;
    }
    SetControlText(kWidth, QString::fromLatin1(kPresetTable[index].width));
    SetControlText(kHeight, QString::fromLatin1(kPresetTable[index].height));
}

void QBPOVRenderDlg::PresetChanged() {
    const int selection = presetCombo->currentIndex();
    ApplyPreset(selection);
    presetIndex = selection;
}

void QBPOVRenderDlg::QualityChanged() {
    // Stored at each change of selection, not on OK, so the choice is kept even when the dialog is
    // cancelled.
    qualityIndex = qualityCombo->currentIndex();
}

void QBPOVRenderDlg::TransferIntoControls() {
    TransferEdit(*this, kHeight, povRenderXfer.heightText, TransferDirection::IntoControls);
    if (qualityCombo != nullptr && presetCombo != nullptr) {
        filling_ = true;
        ListIntoCombo(povRenderXfer.qualityList, *qualityCombo);
        ListIntoCombo(povRenderXfer.presetList, *presetCombo);
        filling_ = false;
    }
    TransferEdit(*this, kWidth, povRenderXfer.widthText, TransferDirection::IntoControls);
}

void QBPOVRenderDlg::TransferOutOfControls() {
    TransferEdit(*this, kHeight, povRenderXfer.heightText, TransferDirection::OutOfControls);
    if (qualityCombo != nullptr && presetCombo != nullptr) {
        ComboIntoList(*qualityCombo, povRenderXfer.qualityList);
        ComboIntoList(*presetCombo, povRenderXfer.presetList);
    }
    TransferEdit(*this, kWidth, povRenderXfer.widthText, TransferDirection::OutOfControls);
}
