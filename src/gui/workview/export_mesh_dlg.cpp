/*
 * Lets the user choose a mesh file format and a detail. SetupWindow writes formatIndex and
 * detailText into the controls, and the OK handler reads them back before it closes the dialog;
 * the detail stays text throughout and is not parsed here.
 */
#include "gui/workview/export_mesh_dlg.h"

#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace {
enum : int { kFormat = 101, kDetail = 102, kViewDetail = 103 };

// The position in this table is the value of formatIndex, so inserting or reordering names changes
// what an index means.
const char* const kFormatNames[] = {
    QT_TRANSLATE_NOOP("ExportMeshDlg", "Wavefront OBJ with normals (*.obj)"),
    QT_TRANSLATE_NOOP("ExportMeshDlg", "Binary STL (*.stl)"),
    QT_TRANSLATE_NOOP("ExportMeshDlg", "Binary PLY with normals (*.ply)"),
    QT_TRANSLATE_NOOP("ExportMeshDlg", "OFF (*.off)"),
    QT_TRANSLATE_NOOP("ExportMeshDlg", "Binary glTF 2.0 (*.glb)"),
    QT_TRANSLATE_NOOP("ExportMeshDlg", "3MF for printers (*.3mf)")};
constexpr int kFormatCount = static_cast<int>(sizeof kFormatNames / sizeof kFormatNames[0]);
} // namespace

QString QBExportMeshDlg::FormatName(int index) {
    // An index outside the table, such as the -1 of a combo box without a selection, gives an
    // empty name.
    return index >= 0 && index < kFormatCount
               ? QCoreApplication::translate("ExportMeshDlg", kFormatNames[index])
               : QString();
}

QBExportMeshDlg::QBExportMeshDlg(QWidget* parent)
    : platform::Dialog(parent, res::kDialogExportMesh), formatCombo(ControlAs<QComboBox>(kFormat)),
      detailEdit(ControlAs<QLineEdit>(kDetail)) {
    ApplyShadedLook(*this);
    OnCommand(platform::kIdOk, [this] {
        // The members are filled before CloseWindow ends the dialog. Without a combo box the first
        // format is taken.
        formatIndex = formatCombo != nullptr ? formatCombo->currentIndex() : 0;
        detailText = ControlText(kDetail);
        CloseWindow(platform::kIdOk);
    });
}

void QBExportMeshDlg::SetupWindow() {
    if (formatCombo != nullptr) {
        for (int n = 0; n < kFormatCount; ++n) {
            formatCombo->addItem(FormatName(n));
        }
        // The selection follows the filling, since an empty list has no entry to select.
        formatCombo->setCurrentIndex(formatIndex);
    }
    SetControlText(kDetail, detailText);
    SetControlText(kViewDetail, QCoreApplication::translate(
                                    "ExportMeshDlg",
                                    "The view shows detail %1. Half of it or less gives a finer "
                                    "mesh for printing.")
                                    .arg(static_cast<double>(viewDetail), 0, 'g', 6));
}
