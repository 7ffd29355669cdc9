// Recovery copies of unsaved changes: written soon after an edit (not while a mouse
// button is held), gone after a save, a close or a clean exit; offered at the next start
// when a run died (recover, discard, decide later); and the whole way through a real
// program process killed with SIGKILL after an edit, for a model and for a script.

#include "app_fixture.h"

#include "gui/app/qb_recovery.h"
#include "gui/modeldoc/qbm_document.h"
#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/edit_view.h"
#include "platform/file_dialog.h"
#include "platform/recovery_prompt.h"
#include "platform/recovery_store.h"
#include "platform/settings.h"
#include "platform/status_bar.h"
#include "platform/view.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

namespace {

// Asked for anew at every call, so the path follows whatever ConfigFolder() returns at that
// moment; each test works in a config folder of its own.
QString RecoveryRoot() {
    return platform::ConfigFolder() + QStringLiteral("/recovery");
}

// Every copy on disk, as "<title>: <content>".
QStringList Copies() {
    QStringList found;
    const QDir root(RecoveryRoot());
    // Sorted by name at both levels, so the same folders give the same list every time and a test
    // can compare the whole of it.
    for (const QString& run : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(run));
        for (const QString& name : folder.entryList({"*.json"}, QDir::Files, QDir::Name)) {
            platform::RecoveryEntry entry;
            // The key is the file name without its last suffix: doc1.json is read as "doc1". An
            // entry that ReadRecoveryEntry turns down is left out, so it does not count as a copy
            // for WaitForACopy either.
            if (platform::ReadRecoveryEntry(folder.path(), QFileInfo(name).completeBaseName(),
                                            entry)) {
                QFile data(entry.DataPath());
                data.open(QIODevice::ReadOnly);
                found << entry.title + QStringLiteral(": ") + QString::fromUtf8(data.readAll());
            }
        }
    }
    return found;
}

// Runs the event loop for ms milliseconds.
void Wait(int ms) {
    // A plain sleep would not do: the timers and posted events of this thread are delivered only
    // while its event loop runs. processEvents comes back early when nothing is pending, hence the
    // loop around it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Runs the event loop until a copy is on disk (a loaded machine may be slow to get there).
void WaitForACopy() {
    // Gives up after 20 seconds without reporting it, so callers check Copies() themselves. It
    // returns at once when a copy is there already, and so can tell the arrival of a first copy
    // but not the renewal of an old one.
    QElapsedTimer clock;
    clock.start();
    while (Copies().isEmpty() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Hands the path back so that a test can create a file and name it in one statement. The QFile
// closes on leaving, so the bytes are written out before the caller goes on.
QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Type(QWidget& editor, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 will do because the text carries the character. sendEvent delivers directly,
        // so the edits are in the document when Type returns although the event loop has not run.
        // The text goes in at the caret, which in a freshly opened script is the start: "box{}"
        // typed into "plane{}" gives "box{}plane{}".
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&editor, &press);
    }
}

// The path must be one that opens as a script and becomes the active view, as the result of the
// cast is taken for granted. The reference is good only until that view is closed.
platform::EditView& OpenScript(StartedApp& s, const QString& path) {
    s.app->OpenDroppedFiles({path});
    Flush();
    return *dynamic_cast<platform::EditView*>(s.app->ActiveView());
}

// Answers every recovery question with the next of answers and keeps the texts asked.
struct PromptAnswers {
    // The hook holds this, so the object has to stay where it is while questions can come.
    // Recovery questions are asked while StartedApp is being built, so a PromptAnswers must be
    // made before it.
    explicit PromptAnswers(std::vector<platform::RecoveryChoice> answers) : answers(answers) {
        platform::SetRecoveryPromptHook([this](const QString& text) {
            asked << text;
            // The text has been added already, so the first question gives size 1 and index 0.
            // Questions beyond the end of the list get Later, which leaves their copies on disk.
            // this-> is needed because plain answers would name the constructor's parameter, which
            // the lambda does not capture.
            const std::size_t next = static_cast<std::size_t>(asked.size()) - 1;
            return next < this->answers.size() ? this->answers[next]
                                               : platform::RecoveryChoice::Later;
        });
    }
    // Clears the hook whoever set it, so two of these must not overlap with the older one ending
    // last; a test that needs two puts the first in a block of its own.
    ~PromptAnswers() { platform::SetRecoveryPromptHook({}); }
    std::vector<platform::RecoveryChoice> answers;
    QStringList asked;
};

// Leaves copies as a run that died would: written, then the run's lock let go.
void LeaveDeadRunCopy(const QString& key, const platform::RecoveryEntry& about,
                      const QByteArray& bytes) {
    // Each call is a run of its own with its own folder, so several calls can use the same key,
    // such as "doc1", without overwriting each other.
    platform::RecoveryStore dead(RecoveryRoot());
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails
    // at its own checks.
    ASSERT_TRUE(dead.Start());
    ASSERT_TRUE(dead.Write(key, about, bytes));
}

// An empty path gives an empty title too, which is how the untitled script is made.
platform::RecoveryEntry ScriptCopy(const QString& path) {
    platform::RecoveryEntry about;
    about.path = path;
    about.title = QFileInfo(path).fileName();
    // Recovery looks up the template by this text; a copy whose text matches no template cannot be
    // opened, as one of the cases below shows.
    about.templateName = QStringLiteral("POVRay 2.2 (*.POV)|*.POV");
    return about;
}

} // namespace

TEST(Recovery, ACopyFollowsTheEditsAndGoesWithASaveACloseAndACleanExit) {
    // Declared before the app and so destroyed after it: the folder is still there while the app
    // shuts down.
    OwnConfigFolder config;
    QTemporaryDir files;
    const QString path = WriteFile(files.filePath("scene.POV"), "plane{}\n");
    StartedApp s(config.Path());
    platform::EditView& editor = OpenScript(s, path);
    Type(editor, "box{}");
    // No event has been processed since the typing, so a copy found here could only have been
    // written from within the key presses themselves.
    EXPECT_TRUE(Copies().isEmpty()) << "not at once: a few moments after the last change";
    WaitForACopy();
    EXPECT_EQ(Copies(), QStringList{"scene.POV: box{}plane{}\n"});
    EXPECT_EQ(ReadFile(path), "plane{}\n") << "the user's file is left alone";
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"scene.POV"})
        << "nothing beside it";

    s.Frame().PostCommand(platform::kCmFileSave);
    Flush();
    EXPECT_TRUE(Copies().isEmpty()) << "saved";

    Type(editor, "x");
    WaitForACopy();
    ASSERT_EQ(Copies().size(), 1);
    // Nothing in this test takes the hook out again, so a question about saving when the frame is
    // closed further down gets the same No.
    platform::SetMessageBoxHook([](const QString&, const QString&, unsigned) {
        return platform::kIdNo; // do not save
    });
    s.Frame().PostCommand(platform::kCmFileClose);
    Flush();
    EXPECT_TRUE(Copies().isEmpty()) << "closed without saving";

    OpenScript(s, path);
    // The view is fetched anew because editor belonged to the document closed above and must not
    // be used any more.
    Type(*dynamic_cast<QWidget*>(s.app->ActiveView()), "y");
    WaitForACopy();
    ASSERT_EQ(Copies().size(), 1);
    s.Frame().close();
    Flush();
    EXPECT_FALSE(s.Frame().isVisible());
    s.app.reset();
    // Stricter than Copies() being empty: the folder of the run itself has to be gone as well. It
    // is looked at only after the app object has been destroyed, since closing the frame alone
    // does not end the run.
    EXPECT_TRUE(QDir(RecoveryRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "a clean exit leaves no copy";
}

TEST(Recovery, AWriteWaitsWhileAMouseButtonIsHeld) {
    OwnConfigFolder config;
    StartedApp s(config.Path());
    bool held = true;
    // The test itself says through held when a write has to wait, so no mouse press needs to be
    // simulated.
    s.app->Recovery()->busy = [&held] { return held; };
    auto* model = dynamic_cast<QBMDocument*>(&s.app->ActiveView()->GetDocument());
    ASSERT_NE(model, nullptr);
    // Taken before the rename, because ModelEdited is given the state from before the edit; taken
    // afterwards it would already hold the new name.
    ModelContent before = ModelContent::Take(model->Objects());
    model->Objects().At(0)->name = "dragged";
    ASSERT_TRUE(model->ModelEdited(std::move(before)));
    // Six times the usual delay, so that a write not held back would have been due well within the
    // wait and the missing copy means something.
    Wait(kTestRecoveryDelayMs * 6);
    EXPECT_TRUE(Copies().isEmpty()) << "the drag goes on undisturbed";
    held = false;
    WaitForACopy();
    ASSERT_EQ(Copies().size(), 1) << "written once the button is let go";
    EXPECT_TRUE(Copies()[0].startsWith("TEMP.QMD: PebbleYardModel 2\nblob\nname dragged\n"))
        << Copies()[0].toStdString();
}

TEST(Recovery, TheNextStartOffersEachCopyToRecoverDiscardOrDecideLater) {
    using platform::RecoveryChoice;
    OwnConfigFolder config;
    QTemporaryDir files;
    const QString later = WriteFile(files.filePath("later.POV"), "old later\n");
    const QString discard = WriteFile(files.filePath("discard.POV"), "old discard\n");
    const QString recover = WriteFile(files.filePath("recover.POV"), "old recover\n");
    // The questions are expected in the order in which the runs are left here, not by file name:
    // by name discard.POV would come first and receive the Later meant for later.POV.
    LeaveDeadRunCopy("doc1", ScriptCopy(later), "new later\n");
    LeaveDeadRunCopy("doc1", ScriptCopy(discard), "new discard\n");
    LeaveDeadRunCopy("doc1", ScriptCopy(recover), "new recover\n");
    {
        PromptAnswers answers(
            {RecoveryChoice::Later, RecoveryChoice::Discard, RecoveryChoice::Recover});
        StartedApp s(config.Path());
        ASSERT_EQ(answers.asked.size(), 3);
        EXPECT_TRUE(answers.asked[0].startsWith(
            QStringLiteral("Pebble Yard ended without closing while %1 had changes that were "
                           "not saved.")
                .arg(later)))
            << answers.asked[0].toStdString();
        // Found under the path of the user's file, not that of the copy: the content comes from
        // the copy while the document belongs to the original file, so Save goes there without
        // asking.
        platform::Document* recovered = s.app->GetDocManager().FindDocument(recover);
        ASSERT_NE(recovered, nullptr);
        EXPECT_EQ(recovered->GetTitle(), "recover.POV");
        EXPECT_TRUE(recovered->IsDirty()) << "opens modified";
        EXPECT_EQ(ReadFile(recover), "old recover\n") << "nothing written until Save";
        EXPECT_EQ(s.app->GetDocManager().FindDocument(later), nullptr);
        // Checked without waiting, so the recovered edits must be covered by a copy as soon as the
        // start is over. The discarded one is missing from the list.
        EXPECT_EQ(Copies(), (QStringList{"later.POV: new later\n", "recover.POV: new recover\n"}))
            << "the recovered edits are this run's copy now";

        s.Frame().PostCommand(platform::kCmFileSave);
        Flush();
        EXPECT_EQ(ReadFile(recover), "new recover\n") << "saved where it belongs";
        EXPECT_EQ(Copies(), QStringList{"later.POV: new later\n"});
        EXPECT_TRUE(s.messages.empty());
    }
    // The first app and its hook ended with the block above, so this is a true second start on the
    // same config folder.
    PromptAnswers answers({RecoveryChoice::Later});
    StartedApp s(config.Path());
    ASSERT_EQ(answers.asked.size(), 1) << "only the one put off is asked about again";
    EXPECT_TRUE(answers.asked[0].contains(later));
}

TEST(Recovery, AModelWithoutAFileComesBackUnderItsNameAndStillAsksForOneWhenSaved) {
    OwnConfigFolder config;
    // The path stays empty, which marks a document that never had a file; only the title and the
    // template are known.
    platform::RecoveryEntry about;
    about.title = "TEMP.QMD";
    about.templateName = "Pebble Model (*.QMD)|*.QMD";
    // Compared byte for byte with RecoveryBytes further down, so this text must be exactly what
    // the program writes, down to the order of the lines and the form of the numbers. A change of
    // the model format has to be made here too.
    const QByteArray model = "PebbleYardModel 2\nblob\nname kept\nshown 1\nthreshold 0.5\n"
                             "volume 0 0.1 2 0 0 0\ntranslation 0 0 0\nangles 0 0 0\nfields 1\n"
                             "field 1 2 3 1 1 1 1 #336699 carve\nend\nobjects 1\n";
    LeaveDeadRunCopy("doc1", about, model);
    PromptAnswers answers({platform::RecoveryChoice::Recover});
    StartedApp s(config.Path());
    ASSERT_EQ(answers.asked.size(), 1);
    const auto& documents = s.app->GetDocManager().Documents();
    ASSERT_EQ(documents.size(), 1u) << "the recovered model takes the fresh one's place";
    auto* recovered = dynamic_cast<QBMDocument*>(documents[0].get());
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetTitle(), "TEMP.QMD");
    EXPECT_FALSE(recovered->HasOwnFile());
    EXPECT_TRUE(recovered->IsDirty());
    ASSERT_EQ(recovered->Objects().Count(), 1) << "no default blob beside the recovered one";
    EXPECT_EQ(recovered->Objects().At(0)->name, "kept");
    QByteArray bytes;
    ASSERT_TRUE(recovered->RecoveryBytes(bytes));
    EXPECT_EQ(bytes, model);

    std::vector<platform::FileDialogRequest> asked;
    // Notes the request and gives back an answer with nothing filled in, so no dialog opens and
    // the save has no file to go to.
    platform::SetFileDialogChooser([&asked](const platform::FileDialogRequest& request) {
        asked.push_back(request);
        return platform::FileDialogAnswer{};
    });
    s.Frame().PostCommand(platform::kCmFileSave);
    Flush();
    // The chooser refers to the local asked, so it is taken out before that goes out of scope, but
    // only after Flush has let the posted Save run.
    platform::SetFileDialogChooser({});
    EXPECT_EQ(asked.size(), 1u) << "Save asks for a file";
    // The title must not be taken for a file name in the working folder.
    EXPECT_FALSE(QFile::exists(s.workDir.filePath("TEMP.QMD")));
}

// The child program edits, says READY with its copy's content once that is on disk, and is
// killed; the next start must offer that edit back byte for byte.
TEST(Recovery, AfterKillMinusNineTheNextStartOffersTheEditBackIntact) {
    // Kept for the comparison at the end of the model case: without it, a child whose edit changed
    // nothing would still pass, since its copy and the recovered bytes would agree.
    QByteArray freshModel; // the start-up model as a start without any edit has it
    {
        StartedApp fresh;
        fresh.app->ActiveView()->GetDocument().RecoveryBytes(freshModel);
    }
    for (const bool model : {true, false}) {
        SCOPED_TRACE(model ? "model" : "script");
        OwnConfigFolder config;
        QTemporaryDir files;
        const QString script = WriteFile(files.filePath("scene.POV"), "plane { y, 0 }\n");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        // Errors of the child go straight to the test's own error output, which leaves its
        // standard output to the READY line alone.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments = {config.Path(), model ? "model" : "script"};
        if (!model) {
            arguments << script;
        }
        child.start(PEBBLE_RECOVERY_CHILD_PATH, arguments);
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray line;
        QElapsedTimer clock;
        clock.start();
        // The line may arrive in pieces, so it is gathered until its newline. The loop also ends
        // after two minutes or when the child is gone; the short wait inside lets it look at both.
        while (!line.endsWith('\n') && clock.elapsed() < 120000 &&
               child.state() == QProcess::Running) {
            child.waitForReadyRead(500);
            line += child.readAllStandardOutput();
        }
        ASSERT_TRUE(line.startsWith("READY ")) << line.toStdString();
        // "READY " is 6 characters long. The content comes as Base64 because it has line breaks of
        // its own, which would end the line too early.
        const QByteArray edited = QByteArray::fromBase64(line.mid(6).trimmed());
        ASSERT_FALSE(edited.isEmpty());
        // SIGKILL cannot be caught, so no destructor or handler of the child gets to tidy up its
        // copies.
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
        // The child must be gone before the next start, as a run still alive would not count as
        // one that died.
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        PromptAnswers answers({platform::RecoveryChoice::Recover});
        StartedApp s(config.Path());
        ASSERT_EQ(answers.asked.size(), 1);
        // A model without a file can be named only by its title; a script is named by its full
        // path.
        EXPECT_TRUE(answers.asked[0].contains(model ? QStringLiteral("TEMP.QMD") : script))
            << answers.asked[0].toStdString();
        platform::Document& recovered = *s.app->GetDocManager().Documents().back();
        EXPECT_TRUE(recovered.IsDirty());
        QByteArray bytes;
        ASSERT_TRUE(recovered.RecoveryBytes(bytes));
        EXPECT_EQ(bytes, edited) << "the edit, intact";
        if (model) {
            EXPECT_EQ(recovered.GetTitle(), "TEMP.QMD");
            EXPECT_EQ(s.app->GetDocManager().Documents().size(), 1u)
                << "in place of the fresh start-up model";
            ASSERT_EQ(static_cast<QBMDocument&>(recovered).Objects().Count(), 1);
            // Shows that the child's edit really is in the bytes; being equal to edited alone
            // would not.
            EXPECT_NE(bytes, freshModel) << "the dragged field is not where a fresh start has it";
        } else {
            EXPECT_EQ(recovered.GetDocPath(), script);
            EXPECT_TRUE(bytes.startsWith("// kept through a kill\n")) << bytes.toStdString();
            EXPECT_EQ(ReadFile(script), "plane { y, 0 }\n");
        }
    }
}

TEST(Recovery, ACopyThatCannotBeOpenedNowIsKeptAndSaysWhy) {
    // Each message is a pattern whose %1 is replaced by the path of the script.
    struct Case {
        const char* name;
        bool openFromCommandLine;
        const char* templateName;
        const char* message;
    };
    const Case cases[] = {
        {"its file is open already", true, "POVRay 2.2 (*.POV)|*.POV",
         "%1 is already open, so its recovery copy was kept. It will be offered again at the "
         "next start."},
        {"no template of that name", false, "Spreadsheet (*.XLS)|*.XLS",
         "The recovery copy of %1 could not be opened. It was kept and will be offered again "
         "at the next start."},
    };
    for (const Case& c : cases) {
        OwnConfigFolder config;
        QTemporaryDir files;
        const QString path = WriteFile(files.filePath("scene.POV"), "on disk\n");
        platform::RecoveryEntry about = ScriptCopy(path);
        about.templateName = c.templateName;
        LeaveDeadRunCopy("doc1", about, "in the copy\n");
        PromptAnswers answers({platform::RecoveryChoice::Recover});
        // Given on the command line, the file is already open when its copy is dealt with, which
        // brings about the first case.
        StartedApp s(config.Path(), c.openFromCommandLine ? QStringList{path} : QStringList{});
        ASSERT_EQ(answers.asked.size(), 1) << c.name;
        ASSERT_EQ(s.messages.size(), 1u) << c.name;
        EXPECT_EQ(s.messages[0].text, QString::fromLatin1(c.message).arg(path)) << c.name;
        // The answer was Recover, yet the copy stays: it may go only once its content has been
        // taken over by a document.
        EXPECT_EQ(Copies(), QStringList{"scene.POV: in the copy\n"}) << c.name;
        platform::Document* open = s.app->GetDocManager().FindDocument(path);
        EXPECT_EQ(open != nullptr, c.openFromCommandLine) << c.name;
        if (open != nullptr) {
            EXPECT_FALSE(open->IsDirty()) << "the file as it is on disk";
        }
    }
}

TEST(Recovery, ADamagedModelCopyIsRefusedNamingTheCopyItRead) {
    OwnConfigFolder config;
    platform::RecoveryEntry about;
    about.title = "TEMP.QMD";
    about.templateName = "Pebble Model (*.QMD)|*.QMD";
    LeaveDeadRunCopy("doc1", about, "PebbleYardModel 1\nblob\nname x\nthreshold six\n");
    PromptAnswers answers({platform::RecoveryChoice::Recover});
    StartedApp s(config.Path());
    ASSERT_EQ(answers.asked.size(), 1);
    ASSERT_EQ(s.messages.size(), 2u) << "what was wrong, then that the copy was kept";
    const QString& text = s.messages[0].text;
    const QString prefix = QStringLiteral("The file "),
                  suffix = QStringLiteral(" could not be read.");
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    // Cuts out what stands between the two fixed parts: the prefix is 9 characters long, so the
    // name starts at 9 and its length is the position of the suffix less 9.
    const QString named = text.mid(prefix.size(), text.indexOf(suffix) - prefix.size());
    EXPECT_TRUE(QFileInfo(named).isFile()) << "names the copy: " << text.toStdString();
    EXPECT_TRUE(text.contains("line 4")) << text.toStdString();
    EXPECT_EQ(Copies().size(), 1) << "kept";
}

namespace {

// The soft file-size limit of this process, lowered for one test and put back after.
struct FileSizeLimit {
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // without special rights. The limit holds for every file the process writes. Going past it
    // also raises SIGXFSZ, whose default action ends the process, so the test relies on that
    // signal being ignored or handled.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

} // namespace

// A full disk (here a file-size limit) keeps the copies from being written: the status bar
// says so once, not at every later try, and again after a write has gone through.
TEST(Recovery, ACopyThatCannotBeWrittenIsToldOnceInTheStatusBar) {
    OwnConfigFolder config;
    QTemporaryDir files;
    const QString path = WriteFile(files.filePath("scene.POV"), "plane{}\n");
    StartedApp s(config.Path());
    platform::EditView& editor = OpenScript(s, path);
    platform::StatusBar& bar = *s.app->statusBar;
    {
        // With a limit of one byte no file of useful length can be written. The block keeps the
        // limit to the steps that need it.
        FileSizeLimit limit(1);
        Type(editor, "box{}");
        // Ten delays leave room for the first try and for later ones, which must not add further
        // messages.
        Wait(10 * kTestRecoveryDelayMs);
        EXPECT_TRUE(Copies().isEmpty());
        EXPECT_TRUE(bar.HintText().contains(QStringLiteral("The recovery copy of %1 cannot be "
                                                           "written")
                                                .arg(path)))
            << bar.HintText().toStdString();
        // The status bar keeps a hint and a note apart: HintText() gives the hint while there is
        // one and the note again once the hint is emptied.
        bar.SetHintText(QStringLiteral("a menu's hint"));
        EXPECT_EQ(bar.HintText(), "a menu's hint");
        bar.SetHintText(QString());
        EXPECT_TRUE(bar.HintText().contains("cannot be written")) << "the note stays behind hints";
        // The note is removed by hand, so that a second message after the next failed write would
        // show; the text staying empty proves there was none.
        bar.SetNote(QString());
        Type(editor, "x");
        Wait(10 * kTestRecoveryDelayMs);
        EXPECT_EQ(bar.HintText(), QString()) << "told once";
    }
    // The limit is back to normal here. This write goes through and so makes the next failure
    // worth telling again.
    Type(editor, "y");
    WaitForACopy();
    EXPECT_EQ(Copies().size(), 1);
    {
        FileSizeLimit limit(1);
        Type(editor, "z");
        Wait(10 * kTestRecoveryDelayMs);
        EXPECT_TRUE(bar.HintText().contains("cannot be written")) << "told again after a success";
    }
    Type(editor, "w");
    // A plain wait, because the copy from the earlier success may still be on disk and
    // WaitForACopy would then return at once.
    Wait(10 * kTestRecoveryDelayMs);
    EXPECT_EQ(bar.HintText(), QString()) << "protected again: the note goes";
}

// A settings file that cannot be written (a folder in its place) is told once.
TEST(Recovery, SettingsThatCannotBeWrittenAreToldOnceInTheStatusBar) {
    OwnConfigFolder config;
    // A folder under the name of the settings file makes writing fail whatever rights the test
    // runs with, even as root. It has to be there before the app starts.
    ASSERT_TRUE(QDir().mkpath(config.Path() + "/pebble-yard/pebble-yard.conf"));
    QTemporaryDir files;
    const QString first = WriteFile(files.filePath("a.POV"), "plane{}\n");
    const QString second = WriteFile(files.filePath("b.POV"), "plane{}\n");
    StartedApp s(config.Path());
    platform::StatusBar& bar = *s.app->statusBar;
    OpenScript(s, first); // a recent file to remember
    EXPECT_TRUE(bar.HintText().startsWith("The settings cannot be written to"))
        << bar.HintText().toStdString();
    EXPECT_TRUE(bar.HintText().contains("pebble-yard.conf"));
    bar.SetNote(QString());
    // A different file, so that there is again something new to remember and the settings are
    // written a second time.
    OpenScript(s, second);
    EXPECT_EQ(bar.HintText(), QString()) << "told once";
}

TEST(Recovery, ARunEndedByAnExceptionKeepsItsCopiesForTheNextStart) {
    OwnConfigFolder config;
    QTemporaryDir files;
    const QString path = WriteFile(files.filePath("scene.POV"), "plane{}\n");
    {
        StartedApp s(config.Path());
        Type(OpenScript(s, path), "torus{}");
        WaitForACopy();
        ASSERT_EQ(Copies().size(), 1);
        // The program object goes while an exception is on its way out of the event loop.
        struct EndsTheRun {
            // A reference to the owner, so the destructor empties s.app itself. It runs during
            // unwinding, before the catch block is entered, and the app is therefore destroyed
            // while the exception is still in flight.
            std::unique_ptr<QBApp>& app;
            ~EndsTheRun() { app.reset(); }
        };
        try {
            EndsTheRun ending{s.app};
            throw std::runtime_error("a handler failed");
        } catch (const std::runtime_error&) {
        }
    }
    PromptAnswers answers({platform::RecoveryChoice::Recover});
    StartedApp s(config.Path());
    ASSERT_EQ(answers.asked.size(), 1);
    QByteArray bytes;
    ASSERT_NE(s.app->GetDocManager().FindDocument(path), nullptr);
    s.app->GetDocManager().FindDocument(path)->RecoveryBytes(bytes);
    EXPECT_EQ(bytes, "torus{}plane{}\n");
}

TEST(Recovery, AnUntitledScriptComesBackWithoutAFileAndSaveAsksForOne) {
    OwnConfigFolder config;
    // With neither path nor title, the question has to fall back on the word Untitled.
    platform::RecoveryEntry about = ScriptCopy(QString());
    about.title.clear();
    LeaveDeadRunCopy("doc1", about, "light_source { <0, 9, 0> }\n");
    PromptAnswers answers({platform::RecoveryChoice::Recover});
    StartedApp s(config.Path());
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked[0].contains("while Untitled had changes"))
        << answers.asked[0].toStdString();
    auto* editor = dynamic_cast<platform::EditView*>(s.app->ActiveView());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), "light_source { <0, 9, 0> }\n");
    EXPECT_TRUE(editor->GetDocument().GetDocPath().isEmpty());
    EXPECT_TRUE(editor->GetDocument().IsDirty());

    std::vector<platform::FileDialogRequest> asked;
    platform::SetFileDialogChooser([&asked](const platform::FileDialogRequest& request) {
        asked.push_back(request);
        return platform::FileDialogAnswer{};
    });
    s.Frame().PostCommand(platform::kCmFileSave);
    Flush();
    platform::SetFileDialogChooser({});
    ASSERT_EQ(asked.size(), 1u) << "Save asks for a file";
    // Tells a request for a file to save to from one for a file to open.
    EXPECT_TRUE(asked[0].save);
}
