#include "gui/workview/export_mesh_dlg.h"

#include "gui/dialogs/shaded_look.h"
#include "platform/command_ids.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
enum : int { kFormat = 101, kDetail = 102, kViewDetail = 103 };

const char* const kFormatNames[] = {"Wavefront OBJ with normals (*.obj)",
                                    "Binary STL (*.stl)",
                                    "Binary PLY with normals (*.ply)",
                                    "OFF (*.off)",
                                    "Binary glTF 2.0 (*.glb)",
                                    "3MF for printers (*.3mf)"};
constexpr int kFormatCount = static_cast<int>(sizeof kFormatNames / sizeof kFormatNames[0]);
} // namespace

QString QBExportMeshDlg::FormatName(int index) {
    return index >= 0 && index < kFormatCount ? QString::fromLatin1(kFormatNames[index])
                                              : QString();
}

QBExportMeshDlg::QBExportMeshDlg(QWidget* parent)
    : platform::Dialog(parent, res::kDialogExportMesh), formatCombo(ControlAs<QComboBox>(kFormat)),
      detailEdit(ControlAs<QLineEdit>(kDetail)) {
    ApplyShadedLook(*this);
    OnCommand(platform::kIdOk, [this] {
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
        formatCombo->setCurrentIndex(formatIndex);
    }
    SetControlText(kDetail, detailText);
    SetControlText(kViewDetail,
                   QStringLiteral("The view shows detail %1. Half of it or less gives a finer "
                                  "mesh for printing.")
                       .arg(static_cast<double>(viewDetail), 0, 'g', 6));
}
