#pragma once
// "Export Mesh": the file format and the detail of the exported surfaces, over the
// dialog's own members (set them before Execute, read them after OK).

#include "platform/dialog.h"

#include <QString>

class QComboBox;
class QLineEdit;

class QBExportMeshDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit QBExportMeshDlg(QWidget* parent);

    // The formats in the order of the list: OBJ, STL, PLY, OFF, glTF binary, 3MF.
    static QString FormatName(int index);

    int formatIndex = 0;
    QString detailText;
    float viewDetail = 0.37f; // shown as the detail the view has

    QComboBox* formatCombo;
    QLineEdit* detailEdit;

protected:
    void SetupWindow() override;
};
