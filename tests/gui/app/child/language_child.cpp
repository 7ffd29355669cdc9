// A start of the program in the language the environment asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), as main() starts it, for the language tests. It prints what a user
// would read first and exits:
//   menus: the main window's menu bar, items joined by '|'
//   file: the File menu's items as shown, with their keys
//   button: the first command-bar button's tooltip
//   dialog: the Volume dialog's title
//   qt: Qt's own text for a Cancel button
//
//   language_child <config folder>

#include "gui/app/qb_app.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/guarded_application.h"
#include "platform/mdi_frame.h"
#include "platform/menu_builder.h"
#include "platform/translations.h"

#include "resources/resource_ids.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

namespace {

void PrintLine(const char* key, const QStringList& texts) {
    std::printf("%s: %s\n", key, texts.join(QLatin1Char('|')).toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: language_child <config folder>\n", stderr);
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", argv[1]);
    platform::GuardedApplication qt(argc, argv);
    platform::InstallTranslations();
    QBApp app;
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close(); // the About box
        }
    });
    app.StartInstance();
    QCoreApplication::processEvents();

    QMenuBar* bar = app.GetMainWindow()->menuBar();
    QStringList menus, file;
    for (const QString& text : platform::TopLevelTexts(bar)) {
        menus << text;
    }
    if (!bar->actions().isEmpty() && bar->actions().front()->menu() != nullptr) {
        for (QAction* item : bar->actions().front()->menu()->actions()) {
            if (!item->isSeparator()) {
                file << platform::ShownText(item);
            }
        }
    }
    PrintLine("menus", menus);
    PrintLine("file", file);
    PrintLine("button", {app.commandBar->Buttons().front()->toolTip()});
    platform::Dialog volume(nullptr, res::kDialogVolume);
    PrintLine("dialog", {volume.windowTitle()});
    PrintLine("qt", {QCoreApplication::translate("QPlatformTheme", "Cancel")});
    std::fflush(stdout);
    return 0;
}
