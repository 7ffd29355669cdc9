/*
 * Drives the document manager through its whole cycle: choosing a template for a path, creating a
 * document with its view, adding views, and closing. The fixture registers four templates and
 * records the manager's notices of views made and closed. Tests replace the manager's callbacks
 * for choices, messages and the active view, so commands run without any user. Failed creations
 * are checked for what they leave behind: one message, no document and no view notice.
 */
#include "frame_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <vector>

#include "platform/resource_loader.h"

#include <new>

#include <gtest/gtest.h>

using platform::DocManager;
using platform::DocTemplate;
using platform::Document;

namespace {

struct Manager {
    // Registration order matters, because matching takes the first fitting template and the list
    // offered for a new document keeps the same order.
    Manager() {
        QtApp();
        // The manager owns each template; the returned raw pointer serves for comparing and for
        // creating documents, and must not outlive the manager. The view name is captured as a
        // pointer, so it has to be a string that lasts, such as a literal.
        auto add = [this](const char* filter, unsigned flags, const char* viewName) {
            manager.AddTemplate(std::make_unique<DocTemplate>(
                "desc", filter, "", "", flags, [] { return std::make_unique<Document>(); },
                [viewName](Document& d) { return new NamedView(d, viewName); }));
            return manager.Templates().back().get();
        };
        // Shares its filter with model and comes first, so a .QMD path reaches model only if
        // matching skips hidden templates.
        hidden = add("*.QMD", platform::kDtDeleteWithLastView | platform::kDtHidden, "QBView View");
        model = add("*.QMD", platform::kDtDeleteWithLastView, "1 - QBMWorkView");
        image = add("*.GIF;*.TGA;*.BMP;*.TIF;*.PCX",
                    platform::kDtDeleteWithLastView | platform::kDtReadOnly, "2 - Image View");
        script = add("*.POV", 0, "0 - POVEditView");
        manager.viewCreated = [this](platform::View& v) { created.push_back(&v); };
        manager.viewClosed = [this](platform::View&) { ++closed; };
    }
    DocManager manager;
    DocTemplate *hidden, *model, *image, *script;
    // Entries stay here after their views close, so closed is the count to check for closing, and
    // old entries must not be used.
    std::vector<platform::View*> created;
    int closed = 0;
};

} // namespace

TEST(DocManager, MatchesPathsToTheFirstVisibleTemplateIgnoringCase) {
    Manager m;
    struct Case {
        const char* path;
        DocTemplate* expected;
    };
    // The rows cover mixed case, a filter holding several patterns, a path with no file name, and
    // a second dot: a.b.pov finds nothing although scene.POV matches.
    const Case cases[] = {
        {"TEMP.QMD", m.model},    {"/tmp/a/Model.qmd", m.model}, {"pic.tga", m.image},
        {"PIC.Gif", m.image},     {"scene.POV", m.script},       {"notes.txt", nullptr},
        {"noextension", nullptr}, {"/tmp/dir/", nullptr},        {"a.b.pov", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.manager.MatchTemplate(c.path), c.expected) << c.path;
    }
}

TEST(DocManager, CreatingADocumentMakesItsViewAndRaisesTheNotice) {
    Manager m;
    const QString path = "/nonexistent/dir/TEMP.QMD";
    Document* document = m.manager.CreateDoc(*m.model, path, 0);
    ASSERT_NE(document, nullptr);
    // The title is the last part of the path, and it is set even though the folder does not exist.
    EXPECT_EQ(document->GetTitle(), "TEMP.QMD");
    ASSERT_EQ(m.created.size(), 1u);
    EXPECT_STREQ(m.created[0]->GetViewName(), "1 - QBMWorkView");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(m.manager.MatchTemplate(path), nullptr) << "the path is open already";

    // Closing the last view closes the document.
    delete m.created[0]->GetWindow();
    EXPECT_EQ(m.closed, 1);
    EXPECT_TRUE(m.manager.Documents().empty());
}

TEST(DocManager, DocumentWithoutTheFlagOutlivesItsLastView) {
    Manager m;
    Document* document = m.manager.CreateDoc(*m.script, "a.pov", 0);
    ASSERT_NE(document, nullptr);
    // The script template has no flags, so losing the view empties the view list but leaves the
    // document open, and its pointer stays usable.
    delete m.created[0]->GetWindow();
    EXPECT_EQ(m.manager.Documents().size(), 1u);
    EXPECT_TRUE(document->Views().empty());
}

TEST(DocManager, ClosingADocumentClosesEveryViewFirst) {
    Manager m;
    Document* document = m.manager.CreateDoc(*m.model, "x.qmd", 0);
    ASSERT_NE(document, nullptr);
    platform::View* second = m.manager.CreateView(*document);
    ASSERT_NE(second, nullptr);
    // A further view of the same document gets a number after the title, here 2.
    EXPECT_EQ(second->Caption(), "x.qmd:2");
    // A QPointer turns null when its widget is destroyed, so the test can check for that without
    // touching a dead window.
    QPointer<QWidget> firstWindow = m.created[0]->GetWindow();
    EXPECT_TRUE(m.manager.CloseDocument(*document));
    EXPECT_TRUE(firstWindow.isNull());
    EXPECT_EQ(m.closed, 2);
    EXPECT_TRUE(m.manager.Documents().empty());
}

TEST(DocManager, FileNewOffersNeitherHiddenNorReadOnlyTemplates) {
    Manager m;
    std::vector<DocTemplate*> offered;
    m.manager.chooseNewTemplate = [&](const std::vector<DocTemplate*>& list) {
        offered = list;
        // Picks the last one offered, the script template. Of the four registered, the hidden and
        // the read-only one have been left out, and the other two keep their order.
        return list.back();
    };
    EXPECT_TRUE(m.manager.DispatchCommand(24331));
    EXPECT_EQ(offered, (std::vector<DocTemplate*>{m.model, m.script}));
    ASSERT_EQ(m.manager.Documents().size(), 1u);
    // A new document has no path, as the user has been asked for a template but not for a file.
    EXPECT_TRUE(m.manager.Documents()[0]->GetDocPath().isEmpty());
}

TEST(DocManager, OpeningAPathThatIsOpenReportsAndCreatesNothing) {
    Manager m;
    m.manager.CreateDoc(*m.model, "m.qmd", 0);
    QString reported;
    m.manager.reportMessage = [&](const QString& text) { reported = text; };
    // Stands in for the file dialog and names the path that is already open, so the command must
    // report it and keep the document count at 1.
    m.manager.chooseOpenFile = [&](const std::vector<DocTemplate*>&) {
        return DocManager::OpenChoice{m.model, "m.qmd"};
    };
    m.manager.DispatchCommand(24332);
    EXPECT_EQ(reported, "Document already loaded.");
    EXPECT_EQ(m.manager.Documents().size(), 1u);
}

TEST(DocManager, CloseAndSaveNeedAnActiveDocument) {
    Manager m;
    platform::View* active = nullptr;
    // Reads active through a reference at each query, so assigning the variable later changes the
    // answers without installing the callback again.
    m.manager.activeView = [&] { return active; };
    platform::CommandChain chain{&m.manager};
    EXPECT_FALSE(platform::QueryCommand(chain, 24339).enabled);
    EXPECT_FALSE(platform::QueryCommand(chain, 24334).enabled);
    m.manager.CreateDoc(*m.script, "s.pov", 0);
    active = m.created.back();
    EXPECT_TRUE(platform::QueryCommand(chain, 24339).enabled);
    EXPECT_TRUE(platform::QueryCommand(chain, 24334).enabled);
    // This command also depends on the dirty flag, while the two above are content with an active
    // document.
    EXPECT_FALSE(platform::QueryCommand(chain, 24333).enabled) << "nothing changed";
    active->GetDocument().SetDirty(true);
    EXPECT_TRUE(platform::QueryCommand(chain, 24333).enabled);
    // Cleared so that the close below deals with a document that has no unsaved changes.
    active->GetDocument().SetDirty(false);
    EXPECT_TRUE(platform::RouteCommand(chain, 24339));
    EXPECT_TRUE(m.manager.Documents().empty());
}

// Memory that runs out while a view is made (in its constructor, after it joined its
// document, or before) fails that document alone, with the platform's message.
TEST(DocManager, MemoryRunningOutWhileAViewIsMadeIsAMessageAndNothingElse) {
    Manager m;
    ASSERT_NE(m.manager.CreateDoc(*m.model, "/tmp/kept.qmd", 0), nullptr);
    // Marked so that the final checks can tell that the failures left this document untouched, not
    // merely that one document remains.
    m.manager.Documents().front()->SetDirty(true);
    std::vector<QString> reports;
    m.manager.reportMessage = [&reports](const QString& text) { reports.push_back(text); };
    // The base constructor has finished when this throws, so unwinding runs the base destructor on
    // a view that had already joined its document.
    struct ThrowingView : NamedView {
        explicit ThrowingView(Document& d) : NamedView(d, "2 - Image View") {
            throw std::bad_alloc();
        }
    };
    // With the flag, losing a view can take the document away by itself; without it the document
    // would stay, so a failed creation has to remove it another way. Both must end in the same
    // state.
    for (unsigned flags : {unsigned{platform::kDtDeleteWithLastView}, 0u}) {
        m.manager.AddTemplate(std::make_unique<DocTemplate>(
            "desc", "*.BIG", "", "", flags, [] { return std::make_unique<Document>(); },
            [](Document& d) -> platform::View* { return new ThrowingView(d); }));
        // Throws before any view exists, so no view destructor runs to help with the cleanup.
        m.manager.AddTemplate(std::make_unique<DocTemplate>(
            "desc", "*.BIG", "", "", flags, [] { return std::make_unique<Document>(); },
            [](Document&) -> platform::View* { throw std::bad_alloc(); }));
        // Counts back from the end of the template list: 2 selects the template whose view throws
        // in its constructor and 1 the one that never makes a view. Two flag values times two
        // templates give the four reports checked below.
        for (std::size_t last : {std::size_t{2}, std::size_t{1}}) {
            DocTemplate& t = *m.manager.Templates()[m.manager.Templates().size() - last];
            EXPECT_EQ(m.manager.CreateDoc(t, "/tmp/picture.big", 0), nullptr);
        }
    }
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0], platform::LoadString(32511));
    ASSERT_EQ(m.manager.Documents().size(), 1u);
    EXPECT_TRUE(m.manager.Documents().front()->IsDirty());
    // The one entry belongs to the document made at the start; a failed view must not raise the
    // created notice.
    EXPECT_EQ(m.created.size(), 1u);
}

// Reading a FIFO waits for a writer for good, and a folder or device is no document:
// only plain files, or names not yet taken, are opened; the others are refused by name.
TEST(DocManager, OnlyPlainFilesBecomeDocuments) {
    Manager m;
    std::vector<QString> reported;
    m.manager.reportMessage = [&](const QString& text) { reported.push_back(text); };
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.pov");
    // encodeName turns the Qt string into the file system's own bytes for the C call. Nobody ever
    // writes to this pipe, so an attempt to read it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.pov");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {fifo, folder, QString("/dev/zero")}) {
        // Emptied for each path, so that the size check below counts the messages of this attempt
        // alone.
        reported.clear();
        // The template is passed in directly, so the refusal comes from the kind of file and not
        // from a name that fits no filter.
        EXPECT_EQ(m.manager.CreateDoc(*m.script, path, 0), nullptr) << path.toStdString();
        ASSERT_EQ(reported.size(), 1u) << path.toStdString();
        EXPECT_TRUE(reported[0].contains(path)) << reported[0].toStdString();
    }
    EXPECT_TRUE(m.manager.Documents().empty());
    EXPECT_TRUE(m.created.empty());
    // The folder exists but the file does not, which must count as a new document and not as a
    // refused path.
    EXPECT_NE(m.manager.CreateDoc(*m.script, dir.filePath("new.pov"), 0), nullptr)
        << "a name not yet taken";
}
