#pragma once
// The render settings dialog: an output resolution, picked from presets or typed as
// width and height, and a render quality from 0 to 9. Every run shares one transfer
// record, and the chosen preset and quality are remembered while the program runs.

#include "gui/dialogs/transfer_records.h"
#include "platform/dialog.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

// A drop-down list's strings and its selected string (-1: none).
struct ComboBoxXfer {
    std::vector<std::string> strings;
    int selection = -1;
};

// In the order the dialog creates its controls.
struct QBPOVRenderDlgXfer {
    char heightText[kTransferTextSize] = {};
    ComboBoxXfer qualityList;
    ComboBoxXfer presetList;
    char widthText[kTransferTextSize] = {};
};

extern QBPOVRenderDlgXfer povRenderXfer;

class QBPOVRenderDlg : public platform::Dialog {
    Q_OBJECT
public:
    static constexpr int kPresetCount = 10;
    static constexpr int kQualityCount = 10;

    explicit QBPOVRenderDlg(QWidget* parent);

    // Writes preset index's width and height into the edits; other indexes do nothing.
    void ApplyPreset(int index);
    void PresetChanged();
    void QualityChanged();

    // The width and height in the transfer record, when both are whole numbers from 1 to
    // kLargestPicture.
    static bool ChosenSize(int& width, int& height);
    // What to say when they are not.
    static QString SizeRangeText();
    static constexpr int kLargestPicture = 16000;

    // The selected preset and quality of the last run; they start at 0 and 9.
    static int presetIndex;
    static int qualityIndex;

    QLineEdit* heightEdit;
    QComboBox* qualityCombo;
    QComboBox* presetCombo;
    QLineEdit* widthEdit;

protected:
    void SetupWindow() override;

private:
    void TransferIntoControls();
    void TransferOutOfControls();

    // Set while the set-up fills the lists, whose selection then changes by itself.
    bool filling_ = false;
};
