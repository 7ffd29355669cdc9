// Rendering from the script view and the runner every POV-Ray run shares: the saved
// script renders with the files beside it (the real povray where it is installed, else
// skipped) into an image view whose private folder goes when the view closes; POV-Ray's
// errors take the caret to their line, in an included file too, while its warnings only
// show in the status bar; a script writes nowhere but into the render folder; POV-Ray is given only
// names of the program's own, for a script and for a model, whatever the user's file is
// called; the question to save first; the caret's place and the search-wrap notice in the
// status bar; and a signal to quit while a render runs.

#include "app_fixture.h"

#include "gui/app/qb_mdi_client.h"
#include "gui/imageview/qb_image_view.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/pov_render_job.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "platform/mdi_child.h"
#include "platform/quit_signals.h"
#include "platform/settings.h"
#include "platform/status_bar.h"
#include "resources/resource_ids.h"
#include "support/when_dialog_opens.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// Control ids, not sizes: AnswerRenderDialog passes them to SetControlText to fill in the render
// dialog's fields.
constexpr int kDialogHeight = 20, kDialogWidth = 21;

using testsupport::WhenDialogOpens;

struct SearchPath {
    // The old value is read in the initialiser list, before the body overwrites it.
    explicit SearchPath(const QString& path) : saved(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~SearchPath() { qputenv("PATH", saved); }
    QByteArray saved;
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Looks along the current PATH, so it tells of the real povray only while no SearchPath is alive;
// the tests that need it call it first.
bool HasPovray() {
    return !QStandardPaths::findExecutable(QStringLiteral("povray")).isEmpty();
}

// The started application with its message boxes answered by the test. Texts go into messages and
// the button flags into flags, and the box gets whatever answer holds at that moment, so a test
// sets answer before the command that asks. The hook keeps a pointer to this object, which
// therefore has to stay where it was made.
struct RenderApp : StartedApp {
    RenderApp() {
        // The stand-ins for povray keep their logs beside themselves.
        PovRenderJob::alsoWritable = {binDir.path()};
        platform::SetMessageBoxHook(
            [this](const QString& text, const QString& caption, unsigned buttons) {
                messages.push_back({text, caption});
                flags.push_back(buttons);
                return answer;
            });
    }
    platform::DocManager& Manager() const { return app->GetDocManager(); }
    // PostCommand only queues the command; Flush has it handled, so a test can look at the job,
    // the messages or the files as soon as this returns.
    void Command(int id) {
        Frame().PostCommand(id);
        Flush();
    }
    // Makes missing parent folders and replaces a file that is already there. The path comes back
    // so that a call can stand inside OpenScript.
    QString Write(const QString& path, const QByteArray& text) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    // Finds the script template by its default extension and opens the path with it. Null comes
    // back when there is no such template, when the document cannot be made, or when its first
    // view is no script view; callers assert on it before they go on.
    QBPOVEditView* OpenScript(const QString& path) {
        platform::DocTemplate* script = nullptr;
        for (const auto& t : Manager().Templates()) {
            if (t->DefaultExt().compare(QLatin1String("POV"), Qt::CaseInsensitive) == 0) {
                script = t.get();
            }
        }
        platform::Document* document =
            script != nullptr ? Manager().CreateDoc(*script, path) : nullptr;
        Flush();
        return document != nullptr ? ScriptViewOf(*document) : nullptr;
    }
    // Static and apart from OpenScript because some documents are opened by the program itself,
    // such as an included file with an error. Looks at the first view only, and gives null for
    // another kind of view.
    static QBPOVEditView* ScriptViewOf(platform::Document& document) {
        return document.Views().empty() ? nullptr
                                        : dynamic_cast<QBPOVEditView*>(document.Views().at(0));
    }
    // Arms the answer for a dialog that is yet to open, so it has to come before the Command that
    // opens it. The sizes are captured by value because the function has returned by the time they
    // are typed in.
    void AnswerRenderDialog(int width, int height) {
        WhenDialogOpens([width, height](platform::Dialog& dialog) {
            dialog.SetControlText(kDialogWidth, QString::number(width));
            dialog.SetControlText(kDialogHeight, QString::number(height));
            dialog.ControlAs<QPushButton>(platform::kIdOk)->click();
        });
    }
    // Runs the event loop until no POV-Ray job is left (a guard of one minute).
    void WaitForRender() {
        QElapsedTimer guard;
        guard.start();
        // The job is found as a child of the main window, so the wait ends when the object is
        // gone, not merely when the process has stopped. Running out of the minute is no failure
        // here; the test's own checks then have to show it.
        while (app->GetMainWindow()->findChild<PovRenderJob*>() != nullptr &&
               guard.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Called outside a running event loop, processEvents leaves DeferredDelete events
            // alone. Without this line a job that goes by deleteLater would be found until the
            // guard ran out.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Flush();
    }
    // Takes the first document whose first view shows a picture. Null is a result too: tests of
    // failed renders use it to show that none was opened.
    QBImageView* ImageView() const {
        for (const auto& document : Manager().Documents()) {
            if (!document->Views().empty()) {
                if (auto* image = dynamic_cast<QBImageView*>(document->Views().at(0))) {
                    return image;
                }
            }
        }
        return nullptr;
    }
    // A povray stand-in that logs its working folder, then its arguments one a line,
    // keeps a copy of the scene and of the povray.conf it was given, and writes no picture.
    void FakePovray() {
        const QString script = QStringLiteral("#!/bin/sh\npwd > '%1'\n"
                                              "for a in \"$@\"; do echo \"$a\" >> '%1'; done\n"
                                              "for a in \"$@\"; do case $a in +I*) "
                                              "/bin/cp \"${a#+I}\" '%2';; esac; done\n"
                                              "/bin/cp \"$HOME/.povray/3.7/povray.conf\" '%3'\n"
                                              "exit 0\n")
                                   .arg(LogPath(), CopyPath(), ConfPath());
        const QString path = binDir.filePath("povray");
        Write(path, script.toUtf8());
        // Write makes a plain file; without the execute bit the lookup would pass over it and the
        // shell script could not be started.
        QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ExeOwner);
    }
    QString LogPath() const { return binDir.filePath("log.txt"); }
    QString CopyPath() const { return binDir.filePath("scene-copy"); }
    QString ConfPath() const { return binDir.filePath("conf-copy"); }
    // Dropping empty parts removes the one after the last newline, so the list's size is one for
    // the folder plus one for each argument.
    QStringList Log() const {
        return QString::fromUtf8(Contents(LogPath())).split('\n', Qt::SkipEmptyParts);
    }

    // Read at each message box, so it may change between two commands.
    int answer = platform::kIdOkAnswer;
    // Clearing messages does not clear this, so the two match by index only in a test that has
    // cleared nothing.
    std::vector<unsigned> flags; // of each message box, beside messages
    // As a member it exists before the constructor's body hands its path to PovRenderJob.
    QTemporaryDir binDir;
    // alsoWritable is static and would otherwise carry a removed folder into the next test of the
    // same process. This body runs before binDir is deleted.
    ~RenderApp() { PovRenderJob::alsoWritable.clear(); }
};

// A red sphere from the neighbouring include in front of a blue background.
const char kScene[] = "#version 3.7;\n"
                      "global_settings { assumed_gamma 1.0 }\n"
                      "#include \"shade.inc\"\n"
                      "camera { location <0, 0, -4> look_at <0, 0, 0> }\n"
                      "light_source { <0, 0, -10> color rgb 1 }\n"
                      "background { color rgb <0, 0, 1> }\n"
                      "sphere { <0, 0, 0>, 1 pigment { color Shade } finish { ambient 1 "
                      "diffuse 0 } }\n";

TEST(ScriptRender, TheSavedScriptRendersWithItsNeighboursIntoAnImageView) {
    if (!HasPovray()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    RenderApp s;
    // A folder and a name POV-Ray could not be given on its command line.
    const QString folder = s.workDir.filePath(QStringLiteral("my scenes"));
    // Shade is declared only here, so a red sphere proves that POV-Ray found the include beside
    // the user's script.
    s.Write(folder + "/shade.inc", "#declare Shade = color rgb <1, 0, 0>;\n");
    const QString path = s.Write(folder + QStringLiteral("/it's ünï +Ievil.pov"), kScene);
    QBPOVEditView* view = s.OpenScript(path);
    ASSERT_NE(view, nullptr);
    view->moveCursor(QTextCursor::End);
    // The unsaved edit is what brings up the question to save; the same words are looked for in
    // the file afterwards.
    view->insertPlainText(QStringLiteral("// changed\n"));
    s.answer = platform::kIdYes; // save first
    s.AnswerRenderDialog(64, 48);
    s.Command(res::kCmdRenderPovray);
    // The job is there as soon as the command is handled, while povray still runs, so the progress
    // window and the disabled command have to be checked before WaitForRender.
    ASSERT_NE(view->RenderJob(), nullptr);
    EXPECT_TRUE(view->RenderJob()->Progress()->isVisible());
    EXPECT_FALSE(s.Frame().QueryCommandState(res::kCmdRenderPovray).enabled)
        << "one render at a time";
    ASSERT_EQ(s.messages.size(), 1u) << "asked to save";
    EXPECT_TRUE(Contents(path).endsWith("// changed\n")) << "the script as saved is rendered";
    s.WaitForRender();
    // Still the one message from before: a render that failed would have added its own.
    ASSERT_EQ(s.messages.size(), 1u) << s.messages.back().text.toStdString();
    QBImageView* image = s.ImageView();
    ASSERT_NE(image, nullptr) << "the picture opens in an image view";
    // One known format with eight bits a channel, so the colour limits below hold whatever format
    // the picture was loaded in.
    const QImage picture = image->PictureForPrinting().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(64, 48));
    // Seen from 4 units away, the sphere of radius 1 covers about 12 pixels to each side of the
    // centre at this size. So (32, 24) lies well inside it and (2, 2) far out on the background.
    const QColor centre = picture.pixelColor(32, 24), corner = picture.pixelColor(2, 2);
    EXPECT_GT(centre.red(), 200) << "the include's colour";
    EXPECT_LT(centre.blue(), 60);
    EXPECT_GT(corner.blue(), 200);
    EXPECT_LT(corner.red(), 60);

    // The title comes from the user's script with the ending changed, although POV-Ray itself was
    // given other names.
    EXPECT_EQ(image->GetDocument().GetTitle(), QStringLiteral("it's ünï +Ievil.tga"));
    // Taken now, because closing the document below ends both the view and the document it is read
    // from.
    const QString pictureFolder = QFileInfo(image->GetDocument().GetDocPath()).absolutePath();
    EXPECT_TRUE(pictureFolder.contains("pebble-render-")) << pictureFolder.toStdString();
    EXPECT_NE(pictureFolder, QFileInfo(path).absolutePath()) << "nothing written beside it";
    ASSERT_TRUE(QFileInfo(pictureFolder).isDir());
    ASSERT_TRUE(s.Manager().CloseDocument(image->GetDocument()));
    Flush();
    EXPECT_FALSE(QFileInfo(pictureFolder).exists()) << "the folder goes with the picture's view";
    // Also shows that no picture, settings file or copy of the scene was left in the user's
    // folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "the script and its include only";
}

TEST(ScriptRender, ErrorsTakeTheCaretToTheirLineInTheScriptOrInTheIncludedFile) {
    if (!HasPovray()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    RenderApp s;
    const QString folder = s.workDir.filePath(QStringLiteral("with blanks"));
    // POV-Ray's own report of a misspelt word on line 3 of an included file.
    s.Write(folder + "/parts/bad.inc",
            "#declare A = 1;\n\nsphere { 0, 1 pigment { colr rgb 1 } }\n");
    // The include is named relative to the script's folder, so its error has to be traced back to
    // a full path before the file can be opened.
    const QString main =
        s.Write(folder + "/main scene.pov", "camera { location <0, 0, -5> look_at 0 }\n"
                                            "#include \"parts/bad.inc\"\n");
    QBPOVEditView* view = s.OpenScript(main);
    ASSERT_NE(view, nullptr);
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    s.WaitForRender();
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains("Parse Error")) << s.messages[0].text.toStdString();
    EXPECT_TRUE(s.messages[0].text.contains("parts/bad.inc' line 3"));
    EXPECT_EQ(s.ImageView(), nullptr);
    // FindDocument only looks among open documents, so a result means that the failed render
    // opened the include by itself.
    platform::Document* included =
        s.Manager().FindDocument(QDir(folder).absoluteFilePath("parts/bad.inc"));
    ASSERT_NE(included, nullptr) << "the included file opens";
    QBPOVEditView* includedView = RenderApp::ScriptViewOf(*included);
    ASSERT_NE(includedView, nullptr);
    EXPECT_EQ(includedView->CaretLine(), 3);
    EXPECT_EQ(s.Manager().ActiveDocument(), included);

    // An error in the script itself: its own caret moves, and the message names the
    // script, not the copy POV-Ray read.
    const QString broken =
        s.Write(folder + "/broken.pov", "camera { location <0, 0, -5> look_at 0 }\n\n\n"
                                        "sphere { 0, 1 pigment { color rgb 1 }\n");
    // This makes the new script the active one in place of the include, so the next render command
    // goes to it.
    QBPOVEditView* brokenView = s.OpenScript(broken);
    ASSERT_NE(brokenView, nullptr);
    // Leaves only this render's message, so that index 0 below is the right one.
    s.messages.clear();
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    s.WaitForRender();
    ASSERT_EQ(s.messages.size(), 1u);
    const QString& text = s.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("File '%1' line 4").arg(broken)))
        << text.toStdString();
    EXPECT_FALSE(text.contains("pebble-render-")) << text.toStdString();
    EXPECT_EQ(brokenView->CaretLine(), 4);
    EXPECT_EQ(s.Manager().ActiveDocument(), &brokenView->GetDocument());
}

TEST(ScriptRender, AWarningOfPovRayIsShownWithoutStoppingTheRender) {
    if (!HasPovray()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    RenderApp s;
    // "#version 3.7" without assumed_gamma: POV-Ray renders it, warning of a "Possible
    // Parse Error".
    const QString path = s.Write(s.workDir.filePath("gamma.pov"),
                                 "#version 3.7;\n"
                                 "camera { location <0, 0, -4> look_at 0 }\n"
                                 "light_source { <0, 0, -10> color rgb 1 }\n"
                                 "sphere { 0, 1 pigment { color rgb <1, 0, 0> } }\n");
    ASSERT_NE(s.OpenScript(path), nullptr);
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    s.WaitForRender();
    // The streamed text is evaluated only when the check fails, that is when there is a first
    // message to read.
    EXPECT_TRUE(s.messages.empty()) << s.messages.front().text.toStdString();
    ASSERT_NE(s.ImageView(), nullptr) << "the picture opens";
    platform::StatusBar& bar = *s.app->statusBar;
    const QString hint = bar.HintText();
    EXPECT_EQ(hint, QStringLiteral("POV-Ray warned: Possible Parse Error: "
                                   "assumed_gamma not specified in this POV-Ray 3.7 or later "
                                   "scene."));
    bar.SetHintText(QStringLiteral("a button's hint"));
    // An empty hint takes away the passing one and lets the render's warning show again; it does
    // not clear the warning itself.
    bar.SetHintText(QString());
    EXPECT_EQ(bar.HintText(), hint) << "a hint passes over it";

    // The next render's warnings are its own: a scene without any clears the note.
    const QString clean = s.Write(s.workDir.filePath("clean.pov"), kScene);
    // Needed before the render, not before the script is opened. The scene sets assumed_gamma, so
    // the warning of the first render has no cause here.
    s.Write(s.workDir.filePath("shade.inc"), "#declare Shade = color rgb <1, 0, 0>;\n");
    ASSERT_NE(s.OpenScript(clean), nullptr);
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    s.WaitForRender();
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(bar.HintText(), QString());
}

TEST(ScriptRender, AScriptCannotWriteOutsideTheRenderFolderAndTheUserReadsWhy) {
    if (!HasPovray()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    RenderApp s;
    const QString folder = s.workDir.filePath("scenes");
    QDir().mkpath(folder);
    const QString path = folder + "/escape_write.pov";
    ASSERT_TRUE(QFile::copy(QStringLiteral(PEBBLE_TEST_DATA_DIR "/pov/escape_write.pov"), path));
    // The script lies in scenes, one level down, so ../escaped.txt written from there would land
    // here in the work folder.
    const QString beside = s.workDir.filePath("escaped.txt");
    QTemporaryDir other;
    const QString elsewhere = other.filePath("escaped.txt");
    // One relative and one absolute way out; the second leads to a temporary folder that has
    // nothing to do with the script's.
    for (const QString& target : {QStringLiteral("../escaped.txt"), elsewhere}) {
        SCOPED_TRACE(target.toStdString());
        // Overwritten in each round, so the same script is tried with another target.
        s.Write(folder + "/target.inc", "#declare Target = \"" + target.toUtf8() + "\";\n");
        QBPOVEditView* view = s.OpenScript(path);
        ASSERT_NE(view, nullptr);
        s.messages.clear();
        s.AnswerRenderDialog(40, 30);
        s.Command(res::kCmdRenderPovray);
        s.WaitForRender();
        EXPECT_FALSE(QFileInfo::exists(beside));
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
        ASSERT_EQ(s.messages.size(), 1u);
        const QString& text = s.messages[0].text;
        EXPECT_TRUE(text.contains("may write files only into the render folder"))
            << text.toStdString();
        EXPECT_EQ(view->CaretLine(), 5) << "the caret goes to the #fopen";
        ASSERT_TRUE(s.Manager().CloseDocument(view->GetDocument()));
        Flush();
    }
}

TEST(ScriptRender, PovrayIsGivenOnlyTheProgramsOwnNamesForAScriptAndForAModel) {
    RenderApp s;
    s.FakePovray();
    const SearchPath fake(s.binDir.path());
    const QString folder = s.workDir.filePath(QStringLiteral("x +L.. 'q'"));
    // Split at its blanks, this name would give POV-Ray options of its own: +L.. adds the parent
    // folder to the library path and +Ievil.pov names another scene. The parent is the work
    // folder, where the evil.pov written next would be found.
    const QString path = s.Write(folder + "/x +L.. +Ievil.pov +Ox.pov", "sphere { 0, 1 }\n");
    s.Write(s.workDir.filePath("evil.pov"), "// planted\n");
    QBPOVEditView* view = s.OpenScript(path);
    ASSERT_NE(view, nullptr);
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    s.WaitForRender();
    QStringList log = s.Log();
    // The folder and at least two arguments, checked before the list is indexed.
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], QFileInfo(path).absolutePath()) << "runs in the script's folder";
    const QString sceneArgument = log[1];
    ASSERT_TRUE(sceneArgument.startsWith("+I/")) << sceneArgument.toStdString();
    // Takes the random ending out of the argument and builds the expected tail from it. For
    // +I/tmp/pebble-render-Ab12/scene.pov the part after the last dash is Ab12/scene.pov, and up
    // to its slash Ab12, so the argument must end in /pebble-render-Ab12/scene.pov. The scene thus
    // lies directly in the private folder.
    EXPECT_TRUE(sceneArgument.endsWith(
        "/pebble-render-" + sceneArgument.section('-', -1).section('/', 0, 0) + "/scene.pov"))
        << sceneArgument.toStdString();
    for (const QString& argument : log.mid(1)) {
        EXPECT_FALSE(argument.contains("evil") || argument.contains(' ') ||
                     argument.contains('\'') || argument.contains("+L"))
            << argument.toStdString();
    }
    EXPECT_EQ(Contents(s.CopyPath()), "sphere { 0, 1 }\n") << "POV-Ray read the script";
    // POV-Ray's own settings for the run: the script's folder to read, its own to write.
    const QByteArray conf = Contents(s.ConfPath());
    EXPECT_TRUE(conf.contains("[File I/O Security]\nrestricted\n")) << conf.toStdString();
    EXPECT_TRUE(
        conf.contains("read* = \"" + QFile::encodeName(QFileInfo(path).absolutePath()) + "\"\n"))
        << conf.toStdString();
    // mid(2) cuts off +I, which leaves the scene's path; its folder is the one that may be written
    // to.
    EXPECT_TRUE(conf.contains("read+write* = \"" +
                              QFile::encodeName(QFileInfo(sceneArgument.mid(2)).absolutePath()) +
                              "\"\n"))
        << conf.toStdString();
    EXPECT_FALSE(QFileInfo(sceneArgument.mid(2)).exists()) << "a failed run leaves no folder";
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains("could not render the script"));

    // A model under the same kind of name.
    s.messages.clear();
    // With the old log gone, a model render that never starts povray fails on the log's size
    // instead of passing on the script's lines.
    QFile::remove(s.LogPath());
    // The first document is the model that was open before the script. The cast to a reference
    // throws if it is anything else.
    auto& model = dynamic_cast<QBMDocument&>(*s.Manager().Documents().at(0));
    // Only the path is set and no file is written under it; the render has to work from the model
    // in memory.
    model.SetDocPath(folder + "/x +L.. +Ievil.pov +Ox.qmd");
    auto* workView = dynamic_cast<QBQBMWorkView*>(model.Views().at(0));
    ASSERT_NE(workView, nullptr);
    // The script was active until now, and the raytrace command has to reach the model's view. The
    // view's parent is the subwindow that the MDI area can activate.
    s.app->mdiClient->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(workView->parentWidget()));
    Flush();
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRaytrace);
    s.WaitForRender();
    log = s.Log();
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[0].contains("pebble-render-")) << "runs in its private folder";
    // Relative names are enough here because povray runs in the private folder. A script runs in
    // the user's folder and needs the full path seen above.
    EXPECT_EQ(log.mid(1, 2), (QStringList{"+Iscene.pov", "+Opicture.tga"}));
    EXPECT_TRUE(Contents(s.CopyPath()).contains("#version")) << "POV-Ray read our scene";
    for (const QString& argument : log.mid(1)) {
        EXPECT_FALSE(argument.contains("evil")) << argument.toStdString();
    }
}

TEST(ScriptRender, CancelAtTheSaveQuestionRendersNothing) {
    RenderApp s;
    s.FakePovray();
    const SearchPath fake(s.binDir.path());
    const QString path = s.Write(s.workDir.filePath("a.pov"), "box { 0, 1 }\n");
    QBPOVEditView* view = s.OpenScript(path);
    ASSERT_NE(view, nullptr);
    // Without an edit there would be no question to cancel.
    view->insertPlainText(QStringLiteral("// new\n"));
    s.answer = platform::kIdCancelAnswer;
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    EXPECT_EQ(view->RenderJob(), nullptr);
    // The save question only: a cancelled render reports no error after it.
    EXPECT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(Contents(path), "box { 0, 1 }\n") << "not saved";
    EXPECT_FALSE(QFileInfo::exists(s.LogPath())) << "POV-Ray not run";
}

TEST(ScriptRender, AnUntitledScriptIsNamedAndOfferedOnlyOkAndCancelBeforeItRenders) {
    RenderApp s;
    s.FakePovray();
    const SearchPath fake(s.binDir.path());
    platform::DocTemplate* script = nullptr;
    for (const auto& t : s.Manager().Templates()) {
        if (t->DefaultExt().compare(QLatin1String("POV"), Qt::CaseInsensitive) == 0) {
            script = t.get();
        }
    }
    ASSERT_NE(script, nullptr);
    // An empty path makes a document that has no file yet, which is a different question from the
    // one about changes to a saved script.
    platform::Document* document =
        s.Manager().CreateDoc(*script, QString(), platform::kDtNewDocument);
    ASSERT_NE(document, nullptr);
    Flush();
    QBPOVEditView* view = RenderApp::ScriptViewOf(*document);
    ASSERT_NE(view, nullptr);
    view->insertPlainText(QStringLiteral("sphere { 0, 1 }\n"));
    s.answer = platform::kIdCancelAnswer;
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRenderPovray);
    ASSERT_EQ(s.messages.size(), 1u);
    // The caption carries " *" while there are edits, and the message names the script without it.
    EXPECT_EQ(s.messages[0].text, view->Caption().remove(QStringLiteral(" *")) +
                                      QStringLiteral(" has not been saved yet. Save it before "
                                                     "rendering?"));
    // The expected text above is built from the same caption, so an empty caption would pass
    // there; here it would show as a leading blank.
    EXPECT_FALSE(s.messages[0].text.startsWith(' '));
    // Only the low four bits, which hold the choice of buttons, are compared. flags[0] belongs to
    // messages[0], as nothing has been cleared in this test.
    EXPECT_EQ(s.flags[0] & 0xFu, unsigned{platform::kMbOkCancel});
    EXPECT_FALSE(QFileInfo::exists(s.LogPath())) << "POV-Ray not run";
}

TEST(ScriptRender, StatusBarShowsTheCaretPlaceAndThatASearchWentRound) {
    RenderApp s;
    const QString path = s.Write(s.workDir.filePath("b.pov"), "box\n  sphere box\n");
    QBPOVEditView* view = s.OpenScript(path);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    Flush();
    platform::StatusBar& bar = *s.app->statusBar;
    view->GoToLine(2);
    view->moveCursor(QTextCursor::Right);
    s.app->IdleAction(); // as the event loop does before it waits
    EXPECT_EQ(bar.ViewText(), QStringLiteral("Ln 2, Col 2"));
    view->searchOptions = {QStringLiteral("box"), QString(), false, false, true};
    s.Command(res::kCmdEditFindNext);
    EXPECT_EQ(view->CaretLine(), 2);
    EXPECT_NE(bar.HintText(), QStringLiteral("Find Next passed the end of the script and went on "
                                             "from the top."));
    s.Command(res::kCmdEditFindNext);
    EXPECT_EQ(view->CaretLine(), 1);
    EXPECT_EQ(bar.HintText(), QStringLiteral("Find Next passed the end of the script and went on "
                                             "from the top."));
    s.Command(res::kCmdEditFindNext);
    EXPECT_EQ(view->CaretLine(), 2);
    EXPECT_EQ(bar.HintText(), QString()) << "the next find did not go round";
    // Another kind of view puts its own text in the pane.
    auto& model = *s.Manager().Documents().at(0);
    s.app->mdiClient->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(model.Views().at(0)->GetWindow()->parentWidget()));
    Flush();
    EXPECT_EQ(s.Manager().ActiveDocument(), &model);
    s.app->IdleAction();
    // The pane's text comes from whichever view is active, so it is compared with the model view's
    // own.
    EXPECT_EQ(bar.ViewText(), model.Views().at(0)->StatusText());
    EXPECT_FALSE(bar.ViewText().startsWith(QStringLiteral("Ln ")));
}

// SIGTERM, SIGHUP and SIGINT while a script has unsaved edits and a render runs: the run
// ends without a question, the edit stays as a recovery copy for the next start, the
// settings are saved, and the recovery lock and the render's private folder go.
TEST(ScriptRender, ASignalToQuitKeepsTheEditsSavesTheSettingsAndLeavesNoLockOrFolder) {
    // Each signal ends the application, so each round starts one of its own.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        RenderApp s;
        const QString log = s.binDir.filePath("log.txt");
        // exec puts sleep in the shell's place, so the job's process is the sleep itself and
        // ending it leaves no child behind. The render is still running when the signal comes.
        s.Write(s.binDir.filePath("povray"),
                QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n"
                               "exec /bin/sleep 60\n")
                    .arg(log)
                    .toUtf8());
        QFile::setPermissions(s.binDir.filePath("povray"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const SearchPath fake(s.binDir.path());
        QBPOVEditView* view =
            s.OpenScript(s.Write(s.workDir.filePath("scene.pov"), "plane{y,0}\n"));
        ASSERT_NE(view, nullptr);
        s.AnswerRenderDialog(40, 30);
        s.Command(res::kCmdRenderPovray);
        QString folder;
        QElapsedTimer clock;
        // One clock for all the waits below: 20, 40 and 60 seconds are counted from here, not from
        // the start of each loop.
        clock.start();
        while (folder.isEmpty() && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (const QString& line : QString::fromUtf8(Contents(log)).split('\n')) {
                if (line.startsWith("+I")) {
                    folder = QFileInfo(line.mid(2)).absolutePath();
                }
            }
        }
        ASSERT_TRUE(folder.contains("pebble-render-")) << "the render runs";
        ASSERT_TRUE(QFileInfo(folder).isDir());

        // Typed only after the render has begun; an edit before it would have brought up the
        // question to save.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(view->GetWindow(), &key);
        ASSERT_TRUE(view->GetDocument().IsDirty());
        const QDir root(platform::ConfigFolder() + QStringLiteral("/recovery"));
        // Gathers the file names from the folders of all runs into one sorted list, so the order
        // on disk does not matter and files of a second run would show up as extra names.
        const auto copies = [&root] {
            QStringList found;
            for (const QString& run : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                for (const QString& name : QDir(root.filePath(run)).entryList(QDir::Files)) {
                    found << name;
                }
            }
            found.sort();
            return found;
        };
        // The exact list is checked straight after doc1.json appears, so doc1.data has to be in
        // place by then.
        while (!copies().contains("doc1.json") && clock.elapsed() < 40000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_EQ(copies(), (QStringList{"doc1.data", "doc1.json", "lock"}));
        const QString settings = platform::OpenSettings()->fileName();
        // With the file gone, finding it again after the signal proves that it was written on the
        // way out.
        QFile::remove(settings);

        // The application's handler has to be in place by now, since the default action of these
        // signals would end the test program. The quitting itself is left to the event loop, which
        // the next loop keeps running.
        ASSERT_EQ(std::raise(signal), 0);
        while (!s.app->Ending() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(s.app->Ending());
        EXPECT_EQ(platform::QuitSignals::Received(), signal);
        EXPECT_TRUE(s.messages.empty()) << "no question on the way out";
        EXPECT_TRUE(QFileInfo(settings).isFile()) << "the settings are saved";
        // The lock and the render's folder are checked only once the application is destroyed.
        // Nothing below may use s.app or what it owned.
        s.app.reset();
        Flush();
        EXPECT_EQ(copies(), (QStringList{"doc1.data", "doc1.json"}))
            << "the copy stays, the lock goes";
        EXPECT_FALSE(QFileInfo(folder).exists()) << "the render's folder goes";
    }
}

} // namespace
