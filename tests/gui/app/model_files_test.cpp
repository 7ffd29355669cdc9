// Model files through the shell: Save As writes the model and File Open reads it back as
// saved; a damaged model file is refused with the line and leaves no document; a modified
// model asks before it closes, and not after saving; the start-up "TEMP.QMD" never reads
// or overwrites a file of that name.

#include "app_fixture.h"

#include "core/model/blob.h"
#include "gui/app/qb_mdi_client.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/mdi_child.h"

#include "core/model/model_file_io.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

struct ModelApp : StartedApp {
    ModelApp() {
        platform::SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
            messages.push_back({text, caption});
            return answer;
        });
        platform::SetFileDialogChooser([this](const platform::FileDialogRequest& request) {
            ++dialogs;
            return request.save ? saveAnswer : openAnswer;
        });
    }
    ~ModelApp() { platform::SetFileDialogChooser({}); }

    platform::DocManager& Manager() const { return app->GetDocManager(); }
    void Command(int id) {
        Frame().PostCommand(id);
        Flush();
        app->IdleAction(); // captions follow their documents at idle time
    }
    QBMDocument& Model(std::size_t index) const {
        return dynamic_cast<QBMDocument&>(*Manager().Documents().at(index));
    }
    QBQBMWorkView& ViewOf(QBMDocument& document) const {
        return dynamic_cast<QBQBMWorkView&>(*document.Views().at(0));
    }
    QString CaptionOf(QBMDocument& document) const {
        return ViewOf(document).parentWidget()->windowTitle();
    }
    // Two more blobs, one of them hidden, as one edit reported by the work view.
    void AddTwoBlobs(QBMDocument& document) {
        ModelContent before = ModelContent::Take(document.Objects());
        auto second = std::make_unique<LBlob>(6.0f);
        second->AddField(1.5f, 0.1f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f);
        document.Objects().Add(std::move(second));
        auto third = std::make_unique<LBlob>(5.0f);
        third->AddField(-1.0f / 3.0f, 1.25f, 0.0f, 0.7f, 2.0f, 1.0f, 1.0f);
        third->ToggleShown();
        document.Objects().Add(std::move(third));
        ViewOf(document).ModelEdited(std::move(before));
    }

    int answer = platform::kIdCancelAnswer;
    platform::FileDialogAnswer saveAnswer;
    platform::FileDialogAnswer openAnswer;
    int dialogs = 0;
};

} // namespace

TEST(ModelFiles, SavedModelReopensAsSavedAndClosesWithoutAPrompt) {
    ModelApp s;
    QBMDocument& temp = s.Model(0);
    s.AddTwoBlobs(temp);
    s.app->IdleAction();
    EXPECT_EQ(s.CaptionOf(temp), "TEMP.QMD *");
    EXPECT_TRUE(s.Frame().QueryCommandState(platform::kCmFileSave).enabled);

    // Save on the start-up model asks for a name: it has no file of its own.
    const QString path = s.workDir.filePath("three");
    s.saveAnswer = {true, path, 0};
    s.Command(platform::kCmFileSave);
    EXPECT_EQ(s.dialogs, 1);
    const QString saved = path + ".QMD";
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_FALSE(QFile::exists(s.workDir.filePath("TEMP.QMD")));
    EXPECT_FALSE(temp.IsDirty());
    EXPECT_EQ(s.CaptionOf(temp), "three.QMD");
    const ModelContent content = ModelContent::Take(temp.Objects());
    ASSERT_EQ(content.objects.size(), 3u);

    s.Command(platform::kCmFileClose);
    EXPECT_TRUE(s.messages.empty()) << "no prompt after saving";
    ASSERT_TRUE(s.Manager().Documents().empty());

    s.openAnswer = {true, saved, 0};
    s.Command(platform::kCmFileOpen);
    ASSERT_EQ(s.Manager().Documents().size(), 1u);
    QBMDocument& opened = s.Model(0);
    EXPECT_EQ(ModelContent::Take(opened.Objects()), content) << "no default blob added";
    EXPECT_FALSE(opened.IsDirty());
    EXPECT_EQ(s.CaptionOf(opened), "three.QMD");
    EXPECT_GT(opened.Objects().At(0)->triangles->Count(), 0);
    EXPECT_FALSE(opened.CanUndo());
    EXPECT_TRUE(s.messages.empty());
}

TEST(ModelFiles, DamagedModelFileIsRefusedWithItsLineAndLeavesNoDocument) {
    ModelApp s;
    const QString path = s.workDir.filePath("damaged.qmd");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PebbleYardModel 1\nblob\nname Blob\nshown 1\nthreshold six\n");
    }
    s.openAnswer = {true, path, 0};
    s.Command(platform::kCmFileOpen);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains(path)) << s.messages[0].text.toStdString();
    EXPECT_TRUE(s.messages[0].text.contains("line 5")) << s.messages[0].text.toStdString();
    EXPECT_EQ(s.Manager().Documents().size(), 1u) << "only TEMP.QMD";
    EXPECT_EQ(s.app->mdiClient->Children().size(), 1u);
    EXPECT_EQ(s.Manager().FindDocument(path), nullptr);
}

TEST(ModelFiles, ClosingOrExitingWithAModifiedModelAsksFirst) {
    ModelApp s;
    QBMDocument& temp = s.Model(0);
    s.AddTwoBlobs(temp);

    s.answer = platform::kIdCancelAnswer;
    s.Command(platform::kCmFileClose);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.Manager().Documents().size(), 1u) << "Cancel keeps it open";
    EXPECT_FALSE(s.Frame().close()) << "Exit asks too, and Cancel stays";
    EXPECT_EQ(s.messages.size(), 2u);

    s.answer = platform::kIdNo;
    s.Command(platform::kCmFileClose);
    EXPECT_EQ(s.messages.size(), 3u);
    EXPECT_TRUE(s.Manager().Documents().empty()) << "No closes without saving";
    EXPECT_TRUE(QDir(s.workDir.path()).entryList(QDir::Files).isEmpty());
}

TEST(ModelFiles, SavingTheStartUpModelNeverOverwritesATempQmdBesideIt) {
    ModelApp s;
    QBMDocument& temp = s.Model(0);
    EXPECT_EQ(temp.GetTitle(), "TEMP.QMD");
    const QString kept = s.workDir.filePath("TEMP.QMD");
    const QByteArray bytes("PebbleYardModel 1\nobjects 0\n");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    s.AddTwoBlobs(temp);
    s.saveAnswer = {}; // the name is asked for, and the choice cancelled
    s.Command(platform::kCmFileSave);
    EXPECT_EQ(s.dialogs, 1);
    EXPECT_TRUE(temp.IsDirty());
    s.answer = platform::kIdYes; // Exit: save it, and again no name is given
    EXPECT_FALSE(s.Frame().close());
    EXPECT_EQ(s.dialogs, 2);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    s.answer = platform::kIdNo;
}

// Close All asks once for each modified document, however many frames show it (the work
// view and its object list), and untitled ones too; a Cancel leaves every frame open and
// asks no further document.
TEST(ModelFiles, CloseAllAsksForEveryModifiedDocumentAndCancelStopsIt) {
    ModelApp s;
    QBMDocument& temp = s.Model(0);
    s.AddTwoBlobs(temp);
    ASSERT_NE(s.ViewOf(temp).OpenObjectList(), nullptr);
    platform::SetPickListChooser([](QWidget*, const QString&, const QStringList&, int) {
        return 0; // the model
    });
    s.Command(platform::kCmFileNew);
    platform::SetPickListChooser({});
    ASSERT_EQ(s.Manager().Documents().size(), 2u);
    QBMDocument& untitled = s.Model(1);
    EXPECT_TRUE(untitled.GetTitle().isEmpty());
    s.AddTwoBlobs(untitled);
    ASSERT_EQ(s.app->mdiClient->Children().size(), 3u);

    s.answer = platform::kIdCancelAnswer;
    s.Command(platform::kCmCloseChildren);
    ASSERT_EQ(s.messages.size(), 1u) << "Cancel asks no further document";
    EXPECT_EQ(s.messages[0].caption, "TEMP.QMD");
    EXPECT_EQ(s.app->mdiClient->Children().size(), 3u) << "every frame stays";
    EXPECT_EQ(s.Manager().Documents().size(), 2u);

    s.answer = platform::kIdNo;
    s.Command(platform::kCmCloseChildren);
    ASSERT_EQ(s.messages.size(), 3u) << "one prompt for each document, not each frame";
    EXPECT_EQ(s.messages[2].caption, "Untitled");
    EXPECT_TRUE(s.app->mdiClient->Children().empty());
    EXPECT_TRUE(s.Manager().Documents().empty());
    EXPECT_TRUE(QDir(s.workDir.path()).entryList(QDir::Files).isEmpty());
}

// Two frames of one document closed in one turn of the event loop: the second is the
// last view left, so the document is asked.
TEST(ModelFiles, ClosingBothFramesOfAModifiedModelAtOnceAsks) {
    ModelApp s;
    QBMDocument& temp = s.Model(0);
    s.AddTwoBlobs(temp);
    ASSERT_NE(s.ViewOf(temp).OpenObjectList(), nullptr);
    Flush();
    s.answer = platform::kIdCancelAnswer;
    s.app->mdiClient->closeAllSubWindows();
    EXPECT_EQ(s.messages.size(), 1u);
    Flush();
    EXPECT_EQ(s.Manager().Documents().size(), 1u);
    EXPECT_EQ(s.app->mdiClient->Children().size(), 1u) << "the asked frame stays";
}

// Saving a model replaces what a link points to and keeps the file's permissions, as
// saving a script does.
TEST(ModelFiles, SavingKeepsPermissionsAndWritesThroughALink) {
    ModelApp s;
    const QString real = s.workDir.filePath("real.qmd");
    const QString link = s.workDir.filePath("link.qmd");
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PebbleYardModel 1\nobjects 0\n");
    }
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::link(real, link));
    s.openAnswer = {true, link, 0};
    s.Command(platform::kCmFileOpen);
    ASSERT_EQ(s.Manager().Documents().size(), 2u);
    QBMDocument& model = s.Model(1);
    s.AddTwoBlobs(model);
    s.Command(platform::kCmFileSave);
    EXPECT_TRUE(s.messages.empty());
    EXPECT_FALSE(model.IsDirty());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(real.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    LObjectList reread;
    ASSERT_TRUE(ReadModelFile(real.toStdString(), reread).ok);
    EXPECT_EQ(reread.Count(), model.Objects().Count());
}
