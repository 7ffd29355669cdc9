// What a screen reader finds: every control named, menu items named without their keys,
// buttons described by their hints and with tooltips that give name and keys.
#include "app_fixture.h"

#include "gui/app/qb_mdi_client.h"
#include "gui/povedit/qb_pov_render_dlg.h"
#include "platform/command_names.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/find_replace_dialog.h"
#include "platform/help_viewer.h"
#include "platform/mdi_child.h"
#include "platform/menu_builder.h"
#include "platform/resource_loader.h"
#include "resources/tables.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>

namespace {

// Roles a user works with, each of which must say what it is.
bool MustBeNamed(QAccessible::Role role) {
    // Roles not listed, such as labels, separators and windows, may go without a name.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::ToolBar:
    case QAccessible::Graphic:
        return true;
    default:
        return false;
    }
}

// Walks an accessibility tree as a screen reader does; collects a dump, one line per
// interface, and the faults: nameless controls and menu items whose names hold keys.
struct AccessibilityWalk {
    // Holds the visible elements in the order of the walk, parents before their children.
    std::vector<std::string> dump;
    std::vector<std::string> faults;

    void Walk(QAccessibleInterface* iface, int depth = 0) {
        // Ends the recursion on a missing or invalid interface and on one met before, so a loop in
        // the tree cannot run forever and no fault is reported twice.
        if (iface == nullptr || !iface->isValid() || !seen_.insert(iface).second) {
            return;
        }
        const QAccessible::Role role = iface->role();
        const QString name = iface->text(QAccessible::Name);
        const QString description = iface->text(QAccessible::Description);
        // Menu items count even when invisible, because the menus stay closed during the walk and
        // their items would otherwise be passed over.
        const bool hidden = iface->state().invisible && role != QAccessible::MenuItem;
        // At depth 2 a line reads as four spaces, then: button "Find Next" - Finds the next match.
        // The tests search for this exact form.
        const std::string line = std::string(2 * depth, ' ') + RoleName(role) + " \"" +
                                 name.toStdString() + "\"" +
                                 (description.isEmpty() ? "" : " - " + description.toStdString());
        // A hidden element is left out of the dump and the checks, but its children are still
        // visited below.
        if (!hidden) {
            dump.push_back(line);
            if (MustBeNamed(role) && name.trimmed().isEmpty()) {
                faults.push_back("nameless: " + line);
            }
            // A tab divides a menu item's text from its keys, so a name like "Save As...", tab,
            // "Ctrl+Shift+S" is a fault.
            if (role == QAccessible::MenuItem && name.contains(QLatin1Char('\t'))) {
                faults.push_back("keys in the name: " + line);
            }
        }
        for (int i = 0; i < iface->childCount(); ++i) {
            Walk(iface->child(i), depth + 1);
        }
    }

    // An object without an interface gives null, which the other overload ignores; the dump then
    // stays empty and Report fails.
    void Walk(QObject* object) { Walk(QAccessible::queryAccessibleInterface(object)); }

    void Report(const char* what) {
        // The dump is printed before the checks, so it is there to read whether or not they pass.
        if (qEnvironmentVariableIsSet("PEBBLE_ACCESSIBILITY_DUMP")) {
            std::cout << "== " << what << "\n";
            for (const std::string& line : dump) {
                std::cout << line << "\n";
            }
        }
        EXPECT_TRUE(faults.empty()) << what << ": " << faults.size() << " faults, first "
                                    << (faults.empty() ? "" : faults.front());
        // A walk that reached nothing has no faults either, so without this check it would pass.
        EXPECT_FALSE(dump.empty()) << what;
    }

private:
    // The words are part of what the tests search for, so changing "button" or "menu item" breaks
    // them. Roles without a word here, such as sliders and spin boxes, appear by number.
    static std::string RoleName(QAccessible::Role role) {
        switch (role) {
        case QAccessible::PushButton:
            return "button";
        case QAccessible::CheckBox:
            return "check box";
        case QAccessible::RadioButton:
            return "radio button";
        case QAccessible::ComboBox:
            return "combo box";
        case QAccessible::EditableText:
            return "text";
        case QAccessible::List:
            return "list";
        case QAccessible::MenuItem:
            return "menu item";
        case QAccessible::MenuBar:
            return "menu bar";
        case QAccessible::PopupMenu:
            return "menu";
        case QAccessible::ToolBar:
            return "tool bar";
        case QAccessible::StaticText:
            return "label";
        case QAccessible::Graphic:
            return "picture";
        case QAccessible::Grouping:
            return "group";
        case QAccessible::Separator:
            return "separator";
        case QAccessible::StatusBar:
            return "status bar";
        case QAccessible::Window:
            return "window";
        case QAccessible::Dialog:
            return "dialog";
        case QAccessible::Client:
            return "client";
        default:
            return "role " + std::to_string(static_cast<int>(role));
        }
    }

    // Pointers are kept only to compare them; the interfaces belong to Qt. The set lasts as long
    // as the walk object, across several Walk calls.
    std::set<QAccessibleInterface*> seen_;
};

// The base class has started the program by the time this constructor runs, so the working
// directory and app are ready. A script and a picture then join the document already open.
struct AccessibleApp : StartedApp {
    AccessibleApp() {
        const QString script = workDir.filePath("scene.pov");
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("sphere { 0, 1 }\n");
        }
        // Closing writes out the buffered text before the program opens the file.
        file.close();
        const QString picture = workDir.filePath("picture.bmp");
        QFile::copy(QStringLiteral(PEBBLE_TEST_DATA_DIR "/image_view/picture.bmp"), picture);
        app->OpenDroppedFiles({script, picture});
        // Posted events are handled first, then one round of idle work is run by hand, before a
        // test looks at the windows.
        Flush();
        app->IdleAction();
    }
};

} // namespace

TEST(Accessibility, TheMainWindowHasNoNamelessControlAndNoKeysInMenuItemNames) {
    AccessibleApp s;
    // With fewer windows the walk would cover less and could still pass.
    ASSERT_EQ(s.app->mdiClient->Children().size(), 3u) << "model, script and picture";
    AccessibilityWalk walk;
    walk.Walk(&s.Frame());
    walk.Report("main window");
    // The walk reached the menus' items, not only the bar.
    const auto named = [&walk](const std::string& text) {
        return std::any_of(walk.dump.begin(), walk.dump.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // The closing quote matters: a tab and keys after the dots would stop the text from matching.
    EXPECT_TRUE(named("menu item \"Save As...\"")) << "File's items, named without keys";
    EXPECT_TRUE(named("button \"Find Next\" - Finds the next match"));
    EXPECT_TRUE(named("button \"Sizer Tool\" - Turns the cursor into the Sizer Tool."));
}

TEST(Accessibility, EveryDialogHasNoNamelessControl) {
    StartedApp s;
    // Declared after s, so the dialogs are destroyed before the application object is.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    for (int i = 0; i < res::kDialogTableCount; ++i) {
        dialogs.push_back(std::make_unique<platform::Dialog>(nullptr, res::kDialogTable[i].id));
    }
    // The render and find dialogs have classes of their own, so they are added to those built from
    // the table.
    dialogs.push_back(std::make_unique<QBPOVRenderDlg>(nullptr));
    for (auto kind :
         {platform::FindReplaceDialog::Kind::Find, platform::FindReplaceDialog::Kind::Replace}) {
        dialogs.push_back(std::make_unique<platform::FindReplaceDialog>(nullptr, kind,
                                                                        platform::SearchOptions{}));
    }
    for (const auto& dialog : dialogs) {
        // Must be shown first, since the walk leaves out invisible elements and the dump would
        // come out empty.
        dialog->show();
        Flush();
        // A fresh walk for each dialog keeps its faults apart and its set free of pointers from
        // earlier dialogs.
        AccessibilityWalk walk;
        walk.Walk(dialog.get());
        // The temporary string lives until the end of this statement, so the pointer stays valid
        // throughout Report.
        walk.Report(dialog->windowTitle().toStdString().c_str());
        dialog->hide();
    }
    // The help window is opened before it is walked; if that fails, the test stops here.
    ASSERT_TRUE(s.app->Help().ShowContents());
    AccessibilityWalk help;
    help.Walk(s.app->Help().Window());
    help.Report("help window");
}

TEST(Accessibility, TheRenderDialogNamesItsSizeFieldsInFull) {
    StartedApp s;
    QBPOVRenderDlg dialog(nullptr);
    // The comparison is exact, so an abbreviation, a trailing colon or a shortcut mark would fail
    // it.
    EXPECT_EQ(dialog.Control(21)->accessibleName(), "Width");
    EXPECT_EQ(dialog.Control(20)->accessibleName(), "Height");
}

TEST(Accessibility, EveryButtonIsDescribedByItsHintAndItsTooltipGivesNameAndKeys) {
    StartedApp s;
    for (platform::ControlBar* bar : {s.app->commandBar, s.app->toolBar}) {
        EXPECT_FALSE(bar->windowTitle().isEmpty()) << "the bar itself is named";
        for (platform::ButtonGadget* button : bar->Buttons()) {
            const int command = button->Command();
            // The command number is added to each message, as it tells which button of the loop
            // failed. The check also gives the tooltip test below its force, because every text
            // starts with an empty name.
            EXPECT_FALSE(button->accessibleName().isEmpty()) << command;
            EXPECT_EQ(button->accessibleDescription(), platform::LoadString(command)) << command;
            // Two empty strings would pass the comparison above, so a command without a hint is
            // caught here.
            EXPECT_FALSE(button->accessibleDescription().isEmpty()) << command;
            EXPECT_TRUE(button->toolTip().startsWith(button->accessibleName())) << command;
        }
    }
    struct Case {
        int command;
        const char* toolTip;
    };
    // Covers commands with a key combination, with a single letter, and with no keys, where the
    // tooltip is the bare name without brackets.
    for (const Case c : {Case{24331, "New (Ctrl+N)"}, Case{24334, "Save As (Ctrl+Shift+S)"},
                         Case{24353, "Find Next (F3)"}, Case{2001, "Help Contents (F1)"},
                         Case{24340, "Print Preview"}, Case{9, "Select Tool (S)"},
                         Case{6, "Sizer Tool (Z)"}, Case{23, "Render with POVRay"}}) {
        EXPECT_EQ(platform::CommandToolTip(c.command), c.toolTip) << c.command;
    }
    // A command without a name of its own takes its menu item's, without mark, dots or keys.
    EXPECT_EQ(platform::CommandName(16), "Modeler Settings");
    EXPECT_EQ(platform::CommandName(24352), "Replace");
    // An id that no command uses gives an empty name, not a placeholder.
    EXPECT_EQ(platform::CommandName(4711), "");
    // The print preview's bar: its buttons are named like the words some of them show.
    for (const int command : {24500, 24501, 24502, 24503, 24505, 24506, 24507, 24508}) {
        EXPECT_FALSE(platform::CommandName(command).isEmpty()) << command;
        EXPECT_FALSE(platform::LoadString(command).isEmpty()) << command;
    }
    EXPECT_EQ(platform::CommandName(24505), "Done");
}

TEST(Accessibility, EveryViewIsNamedAfterItsDocumentAndDescribed) {
    AccessibleApp s;
    for (platform::MdiChild* child : s.app->mdiClient->Children()) {
        QWidget* view = child->widget();
        // Stops before the pointer is used in the checks that follow.
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->accessibleName(), child->windowTitle());
        // Needed beside the comparison, which an empty name and an empty title would satisfy.
        EXPECT_FALSE(view->accessibleName().isEmpty());
        EXPECT_FALSE(view->accessibleDescription().isEmpty()) << child->windowTitle().toStdString();
    }
}

TEST(Accessibility, MenusStillShowTheKeysBesideTheNames) {
    StartedApp s;
    QAction* saveAs = platform::FindCommandItem(s.Frame().menuBar(), 24334);
    ASSERT_NE(saveAs, nullptr);
    // The action's own text holds the shortcut mark but no keys. ShownText adds them after a tab,
    // so the keys are displayed without becoming part of the text.
    EXPECT_EQ(saveAs->text(), "Save &As...");
    EXPECT_EQ(platform::ShownText(saveAs), "Save &As...\tCtrl+Shift+S");
    QMenu* file = nullptr;
    // Finds the menu by the item it contains, so the test does not depend on the menu's title or
    // position.
    for (QAction* top : s.Frame().menuBar()->actions()) {
        if (top->menu() != nullptr && top->menu()->actions().contains(saveAs)) {
            file = top->menu();
        }
    }
    ASSERT_NE(file, nullptr);
    // The popup leaves room for the keys beside the longest text, so they never overlap.
    const QFontMetrics metrics(file->font());
    // Both texts are measured in the menu's own font, and without the mark, which takes no room
    // when drawn. The width must exceed their sum, as equality would leave no gap between name and
    // keys.
    EXPECT_GT(file->sizeHint().width(),
              metrics.horizontalAdvance("Save As...") + metrics.horizontalAdvance("Ctrl+Shift+S"));
}
