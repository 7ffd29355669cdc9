// What the program remembers between runs, each case a run, a clean exit and a second
// run on the same config folder: the recent files in the File menu, the main window's
// placement, the file dialogs' folders and filters, the render dialog's choices. A start
// without settings is the start the program always made. Also the files named on the
// command line.

#include "app_fixture.h"
#include "gui/app/command_line.h"

#include "gui/povedit/qb_pov_render_dlg.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/help_viewer.h"
#include "platform/menu_builder.h"
#include "platform/recent_files.h"
#include "platform/resource_loader.h"
#include "platform/settings.h"
#include "platform/view.h"
#include "resources/resource_ids.h"

#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Matches the menu by its exact text, ampersand included, and runs the frame's UpdateMenu on it
// before handing it out, so callers read the items as they stand after that update. Returns null
// when no top-level menu has that text: Items turns this into an empty list, and the F1 case
// asserts on it.
QMenu* FileMenu(platform::MdiFrame& frame) {
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->menu() != nullptr && top->text() == "&File") {
            frame.UpdateMenu(top->menu());
            return top->menu();
        }
    }
    return nullptr;
}

// The File menu's items as "text [command/hint]", separators as "-".
std::vector<QString> Items(platform::MdiFrame& frame) {
    std::vector<QString> items;
    QMenu* menu = FileMenu(frame);
    for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>()) {
        // Command and hint numbers are both written out, so an item that runs the right command
        // but shows another item's hint still fails the comparison.
        items.push_back(action->isSeparator() ? QStringLiteral("-")
                                              : QStringLiteral("%1 [%2/%3]")
                                                    .arg(platform::ShownText(action))
                                                    .arg(platform::CommandOf(action))
                                                    .arg(platform::HintOf(action)));
    }
    return items;
}

// Returns the path whether or not the file could be opened, so a call can both create the file and
// name it in one initializer. An existing file is truncated.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

// Ends a run as the user does: the main window closes after its may-close check.
void CleanExit(StartedApp& s) {
    // The cases call this as the last step of the scope that holds the StartedApp, so the first
    // run is closed and destroyed before the second starts on the same folder.
    s.Frame().close();
    Flush();
}

// The whole menu in order, in the format Items produces. The recent files case inserts its entries
// just before the last element, so Exit must stay last with its separator ahead of it.
const std::vector<QString> kPlainFileMenu = {"&New\tCtrl+N [24331/24331]",
                                             "&Open...\tCtrl+O [24332/24332]",
                                             "&Close\tCtrl+W [24339/24339]",
                                             "-",
                                             "&Save\tCtrl+S [24333/24333]",
                                             "Save &As...\tCtrl+Shift+S [24334/24334]",
                                             "-",
                                             "Print Pre&view... [24340/24340]",
                                             "&Print...\tCtrl+P [24337/24337]",
                                             "P&rint Setup... [24338/24338]",
                                             "-",
                                             "E&xit\tAlt+F4, Ctrl+Q [24310/24310]"};

} // namespace

TEST(Memory, AStartWithoutSettingsIsTheStartAlwaysMade) {
    StartedApp s;
    // 900 x 680, or less where the screen is smaller (the offscreen one is 800 x 600).
    EXPECT_EQ(s.Frame().size().boundedTo(QSize(900, 680)), s.Frame().size());
    // The width leaves 16 pixels of the screen free: 800 available gives min(900, 784) = 784,
    // while 1920 gives the full 900.
    EXPECT_EQ(s.Frame().width(),
              std::min(900, s.Frame().screen()->availableGeometry().width() - 16));
    EXPECT_FALSE(s.Frame().isMaximized());
    EXPECT_EQ(Items(s.Frame()), kPlainFileMenu) << "no recent files, no extra separator";
    EXPECT_EQ(QBPOVRenderDlg::presetIndex, 0);
    EXPECT_EQ(QBPOVRenderDlg::qualityIndex, 9);
    EXPECT_FALSE(QFile::exists(platform::ConfigFolder() + "/pebble-yard.conf"))
        << "starting writes no settings";
    EXPECT_TRUE(s.messages.empty()) << "and offers nothing to recover";
}

TEST(Memory, RecentFilesAfterARestartNewestFirstAndAMissingOneIsReportedAndDropped) {
    // Declared before both runs, so the folder outlives them and each StartedApp given its path
    // finds what the run before it left there.
    OwnConfigFolder config;
    QTemporaryDir files;
    const QString script = WriteFile(files.filePath("scene.POV"), "sphere { 0, 1 }\n");
    // The ampersand in the name is deliberate. A menu takes a single & as a mnemonic mark, so the
    // entry must read R&&D.QMD, while the message further down must show the plain R&D.QMD.
    const QString model = WriteFile(files.filePath("R&D.QMD"), "");
    {
        StartedApp s(config.Path());
        // The script goes first and the model second, so newest first puts the model at entry 1
        // and the script at entry 2.
        s.app->OpenDroppedFiles({script, model});
        CleanExit(s);
    }
    StartedApp s(config.Path());
    std::vector<QString> expected = kPlainFileMenu;
    // Inserting before Exit leaves the old separator above the entries and adds a new one below
    // them: separator, entry 1, entry 2, separator, Exit. The ids count up from 260 by position.
    expected.insert(expected.end() - 1,
                    {QStringLiteral("&1 %1/R&&D.QMD [260/260]").arg(files.path()),
                     QStringLiteral("&2 %1/scene.POV [261/261]").arg(files.path()), "-"});
    EXPECT_EQ(Items(s.Frame()), expected);
    EXPECT_EQ(platform::LoadString(260), "Opens this recently used file");

    // An id stands for a place in the list, not for a file. Here 261 is the script; opening it
    // moves it to the top and pushes the model down, so the same 261 means the model when it is
    // posted again.
    s.Frame().PostCommand(261);
    Flush();
    ASSERT_NE(s.app->GetDocManager().FindDocument(script), nullptr) << "entry 2 opened";
    EXPECT_EQ(s.app->RecentFileList().Paths().front(), script) << "and moved to the top";

    QFile::remove(model);
    s.Frame().PostCommand(261); // the model, now second
    Flush();
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].text,
              QStringLiteral("The file %1/R&D.QMD no longer exists. It has been taken off the "
                             "list of recent files.")
                  .arg(files.path()));
    EXPECT_EQ(s.app->RecentFileList().Paths(), QStringList{script});
    EXPECT_EQ(s.app->GetDocManager().Documents().size(), 2u) << "TEMP.QMD and the script";

    // Kept at once, so even a run that is killed now keeps the shorter list.
    QSettings settings(platform::ConfigFolder() + "/pebble-yard.conf", QSettings::IniFormat);
    EXPECT_EQ(settings.value("RecentFiles/paths").toStringList(), QStringList{script});
}

TEST(Memory, TheMainWindowComesBackWithItsSizePlaceAndMaximizedState) {
    OwnConfigFolder config;
    {
        StartedApp s(config.Path());
        // Size and place are chosen to fit the 800 x 600 offscreen screen: 60 + 700 = 760 and 40 +
        // 520 = 560, so nothing needs to be clipped or moved when the window comes back.
        s.Frame().resize(700, 520);
        s.Frame().move(60, 40);
        Flush();
        CleanExit(s);
    }
    {
        StartedApp s(config.Path());
        EXPECT_EQ(s.Frame().size(), QSize(700, 520));
        EXPECT_EQ(s.Frame().pos(), QPoint(60, 40));
        EXPECT_FALSE(s.Frame().isMaximized());
        s.Frame().showMaximized();
        Flush();
        CleanExit(s);
    }
    StartedApp s(config.Path());
    // Only the state is compared in the third run, since the size of a maximized window depends on
    // the screen.
    EXPECT_TRUE(s.Frame().isMaximized());
}

TEST(Memory, RenderChoicesComeBackAndValuesOutsideTheListsKeepTheDefaults) {
    struct Case {
        // QVariant lets a row store a number, a text or no value at all, as a settings file edited
        // by hand might.
        QVariant preset, quality;
        int wantPreset, wantQuality;
    };
    // Each row gives the stored preset and quality, then the expected ones. Row 2 shows that 9 and
    // 0 are both valid, so a stored quality of 0 must not be taken for a missing one. In the last
    // row the preset has no value and falls back to 0 while the quality 5 is kept: the two are
    // judged separately.
    const Case cases[] = {{4, 3, 4, 3},   {9, 0, 9, 0},      {10, 10, 0, 9},
                          {-1, -2, 0, 9}, {"abc", "", 0, 9}, {QVariant(), 5, 0, 5}};
    for (const Case& c : cases) {
        OwnConfigFolder config;
        // The settings file is written here before any run has had a chance to create its folder.
        // mkpath also succeeds when the folder already exists.
        QDir().mkpath(platform::ConfigFolder());
        {
            // The scope matters: QSettings writes pending values at the latest in its destructor,
            // so it has to end before the StartedApp below reads the file.
            QSettings settings(platform::ConfigFolder() + "/pebble-yard.conf",
                               QSettings::IniFormat);
            settings.setValue("Render/preset", c.preset);
            settings.setValue("Render/quality", c.quality);
        }
        // The indexes are statics and outlive each StartedApp. Without this reset the row {10, 10}
        // would start from the 9 and 0 that the row before it loaded, and a rejected value would
        // seem to change the default.
        QBPOVRenderDlg::presetIndex = 0;
        QBPOVRenderDlg::qualityIndex = 9;
        StartedApp s(config.Path());
        EXPECT_EQ(QBPOVRenderDlg::presetIndex, c.wantPreset) << c.preset.toString().toStdString();
        EXPECT_EQ(QBPOVRenderDlg::qualityIndex, c.wantQuality)
            << c.quality.toString().toStdString();
    }
    OwnConfigFolder config;
    {
        StartedApp s(config.Path());
        QBPOVRenderDlg::presetIndex = 7;
        QBPOVRenderDlg::qualityIndex = 2;
        CleanExit(s);
    }
    // Puts the defaults back between the two runs. Otherwise 7 and 2 would still be in memory and
    // the second run would pass without reading any settings.
    QBPOVRenderDlg::presetIndex = 0;
    QBPOVRenderDlg::qualityIndex = 9;
    {
        StartedApp s(config.Path());
        EXPECT_EQ(QBPOVRenderDlg::presetIndex, 7);
        EXPECT_EQ(QBPOVRenderDlg::qualityIndex, 2);
    }
    // Leaves the defaults for cases that run later in the same process, such as one that checks
    // for 0 and 9 after a plain start.
    QBPOVRenderDlg::presetIndex = 0;
    QBPOVRenderDlg::qualityIndex = 9;
}

TEST(Memory, FileDialogsStartInTheirLastFolderWithTheirLastFilterAfterARestart) {
    OwnConfigFolder config;
    QTemporaryDir files;
    QDir().mkpath(files.filePath("scenes"));
    const QString script = WriteFile(files.filePath("scenes/a.POV"), "plane{}\n");
    std::vector<platform::FileDialogRequest> requests;
    platform::FileDialogAnswer answer{true, script, 2};
    // The chooser stays installed across all three runs and refers to the locals requests and
    // answer, so a later change to answer takes effect at the next dialog. It is cleared at the
    // end of the case, before those locals go.
    platform::SetFileDialogChooser([&](const platform::FileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    {
        StartedApp s(config.Path());
        s.Frame().PostCommand(platform::kCmFileOpen);
        Flush();
        CleanExit(s);
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].directory.isEmpty()) << "the first start: the current folder";
    EXPECT_EQ(requests[0].selectedFilter, 0);
    // From here on the dialogs are cancelled. The request is recorded before the answer is given,
    // so its folder and filter can still be checked although no file opens.
    answer.accepted = false;
    {
        StartedApp s(config.Path());
        s.Frame().PostCommand(platform::kCmFileOpen);
        Flush();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].directory, files.filePath("scenes"));
        EXPECT_EQ(requests[1].selectedFilter, 2) << "POVRay 2.2 (*.POV)";

        // Save As keeps a memory of its own (and starts beside the document's name).
        s.Frame().PostCommand(platform::kCmFileSaveAs);
        Flush();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[2].memoryKey, "SaveAs");
        // The current folder and not scenes, which shows that the folder remembered for Open does
        // not leak into Save As.
        EXPECT_EQ(requests[2].directory, QDir::currentPath());
    }
    // Removes the folder the first run chose from, so the third run must fall back to the empty
    // directory of a first start.
    QDir(files.filePath("scenes")).removeRecursively();
    {
        StartedApp s(config.Path());
        s.Frame().PostCommand(platform::kCmFileOpen);
        Flush();
        ASSERT_EQ(requests.size(), 4u);
        EXPECT_TRUE(requests[3].directory.isEmpty()) << "a folder that is gone is not used";
    }
    platform::SetFileDialogChooser({});
}

TEST(CommandLine, ArgumentsThatAreNoOptionsAreFilesMadeAbsolute) {
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        std::optional<QStringList> files; // none: refused, the program exits with 2
    };
    // An empty list and no list differ: no arguments is a valid start, while one unknown option
    // refuses the whole line, even with a good file beside it. After "--" a leading dash is part
    // of a name, so "-odd.POV" becomes a path in the current folder. The files need not exist.
    const Case cases[] = {
        {{"pebble-yard"}, QStringList{}},
        {{"pebble-yard", "/m/a.QMD", "b.POV"}, QStringList{"/m/a.QMD", here + "/b.POV"}},
        {{"pebble-yard", "--verbose", "/m/a.QMD"}, std::nullopt},
        {{"pebble-yard", "--", "-odd.POV"}, QStringList{here + "/-odd.POV"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLineFiles(c.arguments), c.files) << c.arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, FilesOpenAfterTheAboutBoxAsDroppedOnesDoAndAnUnreadableOneSaysSo) {
    QTemporaryDir files;
    const QString script = WriteFile(files.filePath("scene.POV"), "box{}\n");
    const QString unreadable = files.filePath("folder.POV");
    // A folder with a script's extension gets past the check of the name, so it must be refused
    // when it is opened.
    QDir().mkpath(unreadable);
    StartedApp s(QString(), {script, unreadable, files.filePath("notes.txt")});
    EXPECT_TRUE(s.aboutShown);
    // No document exists while the About box is up, neither a named file nor the start-up model.
    EXPECT_EQ(s.documentsWhileAbout, 0u);
    std::vector<QString> titles;
    for (const auto& document : s.app->GetDocManager().Documents()) {
        titles.push_back(document->GetTitle());
    }
    EXPECT_EQ(titles, (std::vector<QString>{"scene.POV"}))
        << "the untouched start-up model gives way to the file asked for";
    ASSERT_EQ(s.messages.size(), 1u) << "notes.txt is passed over, as when dropped";
    EXPECT_EQ(s.messages[0].text,
              platform::LoadString(res::kStrNotPlainFile).replace(QLatin1String("%s"), unreadable))
        << "a folder is refused by name, as any path that is not a plain file";
    EXPECT_EQ(s.app->ActiveView()->GetDocument().GetTitle(), "scene.POV");

    StartedApp none(QString(), {unreadable, files.filePath("notes.txt")});
    ASSERT_EQ(none.app->GetDocManager().Documents().size(), 1u);
    EXPECT_EQ(none.app->GetDocManager().Documents().front()->GetTitle(), "TEMP.QMD")
        << "with nothing opened the start-up model stays";
}

TEST(Memory, F1OverARecentFileEntryShowsItsTopicAndOpensNothing) {
    OwnConfigFolder config;
    QTemporaryDir files;
    const QString first = WriteFile(files.filePath("a.POV"), "a\n");
    const QString second = WriteFile(files.filePath("b.POV"), "b\n");
    {
        StartedApp s(config.Path());
        // The second file is opened last and becomes entry 1, which leaves the first one at entry
        // 2 with id 261.
        s.app->OpenDroppedFiles({first, second});
        CleanExit(s);
    }
    StartedApp s(config.Path());
    QMenu* file = FileMenu(s.Frame());
    ASSERT_NE(file, nullptr);
    // Opening the popup rebuilds the list, so the entry is looked up once it shows.
    file->popup(QPoint(10, 10));
    Flush();
    QAction* entry = nullptr;
    for (QAction* action : file->actions()) {
        if (platform::CommandOf(action) == 261) {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("&2 %1").arg(first));
    // F1 is about the highlighted entry. No mouse moves here, so the entry is made active by hand
    // before the key events are sent straight to the menu.
    file->setActiveAction(entry);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &release);
    Flush();
    // The help page is named after the entry's command id, so 261 leads to 261.html in the
    // program's resources.
    EXPECT_EQ(s.app->Help().CurrentPage(), ":/help/261.html");
    EXPECT_EQ(s.app->GetDocManager().FindDocument(first), nullptr) << "the entry did not run";
    file->close();
    s.app->Help().Quit();
}
