// The model document: reading and writing its model file, the modified flag and the
// save prompt, and undo with the notices that views of the document hear.

#include "gui/modeldoc/qbm_document.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/model_file.h"
#include "core/model/object.h"
#include "gui/dialogs/model_object_watcher.h"
#include "platform/doc_manager.h"
#include "platform/message_box.h"
#include "platform/view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Records the order in which objects are destroyed.
class Tracked : public LObject {
public:
    // The log is held by reference, so it must outlive the object: the destructor still writes to
    // it.
    Tracked(std::vector<int>& log, int id) : log_(log), id_(id) {}
    ~Tracked() override { log_.push_back(id_); }

private:
    std::vector<int>& log_;
    int id_;
};

struct Message {
    QString text;
    unsigned flags;
};

// Catches every message box; answers with answer.
struct Messages {
    // The hook captures this, so the object must stay at its address for as long as the hook is
    // set; a copy would not be the one that records. The answer is read when a box is shown, so a
    // test can change it between two prompts.
    Messages() {
        platform::SetMessageBoxHook([this](const QString& text, const QString&, unsigned flags) {
            shown.push_back({text, flags});
            return answer;
        });
    }
    // Takes away the hook that points into this object. It clears rather than restores, so two of
    // these alive at once would not nest: the end of the inner one leaves the outer one recording
    // nothing.
    ~Messages() { platform::SetMessageBoxHook({}); }
    std::vector<Message> shown;
    int answer = platform::kIdCancelAnswer;
};

// ASSERT_TRUE needs a void function, and when it fails it leaves this helper only, not the calling
// test. The file is closed on return, so a document can open it straight away.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads the same as an empty one, so a comparison proves something
// only against bytes that are not empty. No text mode is set, so line ends come back as they were
// written.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Three blobs with numbers that a decimal round trip easily spoils: the middle one
// hidden, each with its own volume parameters.
void BuildThreeBlobs(LObjectList& objects) {
    // The order matters to callers: the round trip test expects the hidden blob at index 1 and the
    // named one at index 2.
    auto first = MakeDefaultBlob();
    first->SetParameters(1, 0.29f, 30, 0.0f, 0.0f, 0.0f);
    objects.Add(std::move(first));
    auto second = std::make_unique<LBlob>(6.0f);
    // The damaged file test looks for the text "field 0.1 " in the written model. Should no field
    // be written that way any more, its badfield case would stay an intact model and load.
    second->AddField(0.1f, -1.0f / 3.0f, 2.0e-7f, 1.1f, 1.0f, 0.7f, 3.0f);
    second->AddField(-0.75f, 0.2f, 0.3f, 0.9f, 1.0f, 1.0f, 1.0f);
    second->SetParameters(0, 0.31f, 24, 0.1f, 0.0f, -0.2f);
    second->ToggleShown();
    objects.Add(std::move(second));
    auto third = std::make_unique<LBlob>(5.5f);
    third->AddField(1.25f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    third->name = "Blob\twith tab";
    objects.Add(std::move(third));
}

// Compares the triangles as they stand, so retessellate both lists first; two lists without
// triangles count as the same. The pointers are followed unchecked and must not be null.
bool SameTriangles(const LObjectList& a, const LObjectList& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    for (int i = 0; i < a.Count(); ++i) {
        const FastObjectSet& ta = *a.At(i)->triangles;
        const FastObjectSet& tb = *b.At(i)->triangles;
        if (ta.Count() != tb.Count()) {
            return false;
        }
        for (int n = 0; n < ta.Count(); ++n) {
            // Compares bytes, not values: 0.0f and -0.0f differ here though == calls them equal,
            // so a number that changed in one bit shows up.
            if (std::memcmp(&ta.At(n), &tb.At(n), sizeof(LTriangle)) != 0) {
                return false;
            }
        }
    }
    return true;
}

// A view of the document that hears the model notices.
class WatchingView : public platform::View, public ModelObjectWatcher {
public:
    explicit WatchingView(platform::Document& document) : platform::View(document) {}
    const char* GetViewName() const override { return "watch"; }
    QWidget* GetWindow() override { return nullptr; }
    // Only the address is kept. The object is on its way out, so the stored pointer may be
    // compared but never followed.
    void ObjectDestroying(const LObject& object) override { destroyed.push_back(&object); }
    void ObjectsChanged() override { ++changes; }
    std::vector<const LObject*> destroyed;
    int changes = 0;
};

} // namespace

TEST(QBMDocument, SavedModelReadsBackWithTheSameObjectsBitsAndTriangles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("three.qmd");
    QBMDocument saved;
    ASSERT_TRUE(saved.Open(path)) << "a file that is not there yet opens empty";
    EXPECT_EQ(saved.Objects().Count(), 0);
    BuildThreeBlobs(saved.Objects());
    // The blobs went in without ModelEdited, so the flag is set by hand; otherwise the check after
    // Commit could pass on a flag that was never set.
    saved.SetDirty(true);
    ASSERT_TRUE(saved.Commit(false));
    EXPECT_FALSE(saved.IsDirty());
    EXPECT_FALSE(QFile::exists(path + ".saving")) << "written beside, then renamed";
    ASSERT_TRUE(ReadBytes(path).startsWith("PebbleYardModel 2"));

    QBMDocument opened;
    ASSERT_TRUE(opened.Open(path));
    EXPECT_EQ(ModelContent::Take(opened.Objects()), ModelContent::Take(saved.Objects()));
    EXPECT_EQ(opened.Objects().At(1)->IsShown(), 0);
    EXPECT_EQ(opened.Objects().At(2)->name, "Blob\twith tab");
    EXPECT_FALSE(opened.IsDirty());
    EXPECT_FALSE(opened.CanUndo()) << "a model read from its file has nothing to undo";
    // Both sides build their triangles anew from the numbers they hold, so equal bytes mean that
    // the file kept those numbers exactly.
    saved.Objects().RetessellateAll();
    opened.Objects().RetessellateAll();
    // Guards the next check, which two empty triangle lists would also pass.
    EXPECT_GT(opened.Objects().At(0)->triangles->Count(), 0);
    EXPECT_TRUE(SameTriangles(opened.Objects(), saved.Objects()));
}

TEST(QBMDocument, MissingEmptyOrBlankFilesGiveNoObjectsAndNoMessage) {
    QTemporaryDir dir;
    Messages messages;
    WriteBytes(dir.filePath("empty.qmd"), "");
    WriteBytes(dir.filePath("blank.qmd"), "\n  \r\n\n");
    for (const char* name : {"missing.qmd", "empty.qmd", "blank.qmd"}) {
        QBMDocument document;
        EXPECT_TRUE(document.Open(dir.filePath(name))) << name;
        EXPECT_TRUE(document.ModelLoaded()) << name;
        EXPECT_EQ(document.Objects().Count(), 0) << name;
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.qmd"))) << "reading creates nothing";
}

TEST(QBMDocument, DamagedOrForeignFileIsRefusedNamingTheFileAndTheLine) {
    QTemporaryDir dir;
    QBMDocument source;
    BuildThreeBlobs(source.Objects());
    std::ostringstream whole;
    // Written to a string, so the cases below can be cut and altered from a sound model without
    // touching a file.
    ASSERT_TRUE(WriteModel(whole, source.Objects()).ok);
    const QByteArray text = QByteArray::fromStdString(whole.str());
    QByteArray badField = text;
    badField.replace("field 0.1 ", "field 0.1x ");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* line; // expected in the message
    };
    // The picture's length is given because its bytes contain zeros: measured as a C string it
    // would end after 7 of the 10. The cut and badfield cases expect just "line ", as their line
    // number depends on how the model is laid out.
    const Case cases[] = {
        {"picture.qmd", QByteArray("GIF89a\x01\x00\x01\x00", 10), "line 1"},
        {"cut.qmd", text.left(text.size() / 2), "line "},
        {"badfield.qmd", badField, "line "},
        {"otherversion.qmd", QByteArray("PebbleYardModel 9\nobjects 0\n"), "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        WriteBytes(path, c.bytes);
        // Made anew for each case, so the count of one below belongs to this file alone.
        Messages messages;
        QBMDocument document;
        EXPECT_FALSE(document.Open(path));
        EXPECT_FALSE(document.ModelLoaded());
        // This second call comes before the count of messages, so it also shows that asking again
        // brings up no second box.
        EXPECT_FALSE(document.LoadModel()) << "asked again, the answer stays";
        EXPECT_EQ(document.Objects().Count(), 0) << "nothing half-loaded";
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(path)) << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(QLatin1String(c.line)))
            << messages.shown[0].text.toStdString();
        EXPECT_EQ(ReadBytes(path), c.bytes) << "the file is left as it was";
    }
}

TEST(QBMDocument, EditsMarkItModifiedSoClosingAsksAndNotAfterSaving) {
    QTemporaryDir dir;
    Messages messages;
    QBMDocument document;
    ASSERT_TRUE(document.Open(dir.filePath("ask.qmd")));
    document.Objects().Add(MakeDefaultBlob());
    // ModelEdited takes the content from before the edit and compares it with the present one.
    // Here that is the empty document, which differs from one blob, so the edit counts.
    EXPECT_TRUE(document.ModelEdited(ModelContent{}));
    EXPECT_TRUE(document.IsDirty());

    messages.answer = platform::kIdCancelAnswer;
    EXPECT_FALSE(document.CanClose());
    ASSERT_EQ(messages.shown.size(), 1u);
    // The low four bits hold the choice of buttons; the mask leaves out other flags, such as an
    // icon.
    EXPECT_EQ(messages.shown[0].flags & 0xF, unsigned(platform::kMbYesNoCancel));
    messages.answer = platform::kIdYes;
    EXPECT_TRUE(document.CanClose()) << "Yes saves";
    EXPECT_FALSE(document.IsDirty());
    EXPECT_TRUE(QFile::exists(dir.filePath("ask.qmd")));
    // The list still holds the earlier prompts, so it is emptied to let the next check speak for
    // the third CanClose alone.
    messages.shown.clear();
    EXPECT_TRUE(document.CanClose());
    EXPECT_TRUE(messages.shown.empty()) << "no prompt after saving";

    // OK in a dialog that changed nothing is no edit.
    EXPECT_FALSE(document.ModelEdited(ModelContent::Take(document.Objects())));
    EXPECT_FALSE(document.IsDirty());
    // The one step is the added blob: neither the save nor the unchanged OK added or removed any.
    EXPECT_EQ(document.UndoDepth(), 1u);
}

TEST(QBMDocument, FailedSaveSaysSoKeepsTheModelTheNameAndTheModifiedFlag) {
    QTemporaryDir dir;
    Messages messages;
    QBMDocument document;
    const QString path = dir.filePath("kept.qmd");
    ASSERT_TRUE(document.Open(path));
    document.Objects().Add(MakeDefaultBlob());
    document.ModelEdited(ModelContent{});
    ASSERT_TRUE(document.Commit(true));
    const QByteArray before = ReadBytes(path);

    document.Objects().Add(std::make_unique<LBlob>(6.0f));
    document.ModelEdited(ModelContent{});
    // Save As into a folder that does not exist.
    const QString nowhere = dir.filePath("no/such/folder/new.qmd");
    // Save As sets the new path first and then commits, so a failed Commit has to put the old path
    // and title back itself.
    document.SetDocPath(nowhere);
    EXPECT_FALSE(document.Commit(true));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(nowhere));
    EXPECT_TRUE(messages.shown[0].text.contains(QLatin1String("could not be written")));
    EXPECT_TRUE(document.IsDirty());
    EXPECT_EQ(document.Objects().Count(), 2);
    EXPECT_EQ(document.GetDocPath(), path) << "it keeps the name of the file that holds it";
    EXPECT_EQ(document.GetTitle(), QStringLiteral("kept.qmd"));
    EXPECT_EQ(ReadBytes(path), before);

    // A file in the way that cannot be replaced: a folder under the model's name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.qmd")));
    // Unlike the missing folder above, here the .saving file can be created beside the target and
    // it is the replacing that fails, so the last check makes sure that no such file stays behind.
    document.SetDocPath(dir.filePath("folder.qmd"));
    EXPECT_FALSE(document.Commit(true));
    EXPECT_TRUE(document.IsDirty());
    EXPECT_TRUE(QDir(dir.filePath("folder.qmd")).exists());
    EXPECT_FALSE(QFile::exists(dir.filePath("folder.qmd.saving")));
}

TEST(QBMDocument, ANameWithoutAFileReadsNothingAndSavingAsksForAFile) {
    QTemporaryDir dir;
    const QString scratch = dir.filePath("TEMP.QMD");
    // A valid model with a different version number in its header from the one that saving writes,
    // so a save that went to this file by mistake would show in its bytes.
    WriteBytes(scratch, "PebbleYardModel 1\nobjects 0\n");
    Messages messages;
    platform::DocManager manager;
    std::vector<QString> asked;
    QString answer;
    // Both variables are captured by reference: the answer is still unset at the first Commit,
    // which counts as cancelling, and the path assigned later is what the second one gets.
    manager.chooseSavePath = [&](platform::Document& document) {
        asked.push_back(document.GetTitle());
        return answer;
    };
    QBMDocument document;
    document.SetDocManager(&manager);
    ASSERT_TRUE(document.LoadModel()) << "no path: nothing to read";
    document.NameWithoutFile(scratch);
    EXPECT_EQ(document.GetTitle(), QStringLiteral("TEMP.QMD"));
    document.Objects().Add(MakeDefaultBlob());
    document.ModelEdited(ModelContent{});

    EXPECT_FALSE(document.Commit(true)) << "the choice was cancelled";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("TEMP.QMD"));
    EXPECT_EQ(ReadBytes(scratch), QByteArray("PebbleYardModel 1\nobjects 0\n"));

    answer = dir.filePath("chosen.qmd");
    EXPECT_TRUE(document.Commit(true));
    EXPECT_EQ(document.GetDocPath(), answer);
    EXPECT_TRUE(ReadBytes(answer).startsWith("PebbleYardModel 2"));
    EXPECT_EQ(ReadBytes(scratch), QByteArray("PebbleYardModel 1\nobjects 0\n"));
    // Makes the document modified again, so the next Commit has something to save; the count of
    // two that follows is the cancelled and the chosen request.
    document.SetDirty(true);
    EXPECT_TRUE(document.Commit(true));
    EXPECT_EQ(asked.size(), 2u) << "once it has a file, saving goes there";
    EXPECT_TRUE(messages.shown.empty());
    document.SetDocManager(nullptr);
}

TEST(QBMDocument, UndoGoesBackEditByEditTellingTheViewsBeforeAndAfter) {
    QBMDocument document;
    ASSERT_TRUE(document.LoadModel());
    document.Objects().Add(MakeDefaultBlob());
    // Taken after the blob is added without ModelEdited, so the blob belongs to the starting state
    // and the three moves below are the only undo steps.
    const ModelContent opened = ModelContent::Take(document.Objects());
    std::vector<ModelContent> states{opened};
    for (int step = 0; step < 3; ++step) {
        ModelContent before = ModelContent::Take(document.Objects());
        auto* blob = static_cast<LBlob*>(document.Objects().At(0));
        // Each step moves another field, 0 to 2, so the default blob must have at least three. The
        // four states then all differ, and an undo that lands on the wrong one is noticed.
        blob->FieldAt(step)->location[0] += 1.5f;
        ASSERT_TRUE(document.ModelEdited(std::move(before)));
        states.push_back(ModelContent::Take(document.Objects()));
    }
    // Created after the edits, so it counts notices from the undo steps only.
    auto* view = new WatchingView(document);
    // Undo replaces the objects instead of changing them in place, so after the first step this
    // pointer serves only as an address to compare.
    const LObject* old = document.Objects().At(0);
    for (int step = 3; step > 0; --step) {
        ASSERT_TRUE(document.UndoEdit());
        // With four states stored, step 3 must lead back to states[2], and step 1 to states[0],
        // the content as opened.
        EXPECT_EQ(ModelContent::Take(document.Objects()),
                  states[static_cast<std::size_t>(step - 1)]);
        EXPECT_EQ(document.IsDirty(), step > 1) << "modified until back as opened";
    }
    EXPECT_EQ(ModelContent::Take(document.Objects()), opened);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.UndoEdit());
    // One blob is replaced in each of three undos, which gives three notices; the refused fourth
    // undo adds none.
    ASSERT_EQ(view->destroyed.size(), 3u);
    EXPECT_EQ(view->destroyed[0], old);
    EXPECT_EQ(view->changes, 3);
    // The view refers to the document, so it goes first.
    delete view;
}

// The modified mark follows the saved state through undo and redo, as a save left it.
TEST(QBMDocument, TheModifiedMarkFollowsTheSavedStateThroughUndoAndRedo) {
    QTemporaryDir dir;
    Messages messages;
    QBMDocument document;
    ASSERT_TRUE(document.Open(dir.filePath("clean.qmd")));
    document.Objects().Add(MakeDefaultBlob());
    // The content must be taken before the field is moved, or ModelEdited would see no difference
    // and record nothing.
    const auto move = [&document] {
        ModelContent before = ModelContent::Take(document.Objects());
        static_cast<LBlob*>(document.Objects().At(0))->FieldAt(0)->location[0] += 1.0f;
        ASSERT_TRUE(document.ModelEdited(std::move(before)));
    };
    move();
    move();
    // The save falls after two moves. With the field's offset counted from its start, the saved
    // state is 2: a move to 3 is modified, undo to 2 is not, undo to 1 is again, and redo to 2 is
    // not. A flag that only asked whether anything is left to undo would fail here.
    ASSERT_TRUE(document.Commit(false));
    EXPECT_FALSE(document.IsDirty());
    move();
    EXPECT_TRUE(document.IsDirty());
    ASSERT_TRUE(document.UndoEdit());
    EXPECT_FALSE(document.IsDirty()) << "undone back to the save";
    ASSERT_TRUE(document.UndoEdit());
    EXPECT_TRUE(document.IsDirty()) << "before the save";
    ASSERT_TRUE(document.RedoEdit());
    EXPECT_FALSE(document.IsDirty()) << "redone forward to the save";
    EXPECT_TRUE(messages.shown.empty());
}

TEST(QBMDocument, DestroysItsObjectsLastToFirst) {
    std::vector<int> log;
    {
        // The inner block ends the document while the log is still alive, so the destructors have
        // run by the time the order is checked.
        QBMDocument document;
        for (int id = 1; id <= 3; ++id) {
            document.Objects().Add(std::make_unique<Tracked>(log, id));
        }
    }
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
}
