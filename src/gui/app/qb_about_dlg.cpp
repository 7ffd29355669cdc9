/*
 * Sets up the About dialog from its resource; QBApp::ShowAboutBox constructs it and runs it.
 */
#include "gui/app/qb_about_dlg.h"

#include "resources/resource_ids.h"

namespace {
constexpr int kAboutPicture = 1195;
}

QBAboutDlg::QBAboutDlg(QWidget* parent) : platform::Dialog(parent, res::kDialogAbout) {
    setObjectName(QStringLiteral("aboutBox"));
    // Pressing the picture does nothing.
    OnCommand(kAboutPicture, [] {});
}
