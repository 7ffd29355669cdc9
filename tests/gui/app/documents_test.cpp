// Opening documents through the shell: the four templates, File New's pick list, File
// Open's filters, dropped files on the frame and on its client area, and the image view's
// own Save As, all with the dialogs answered by hooks.

#include "app_fixture.h"

#include "gui/app/doc_templates.h"
#include "gui/app/qb_mdi_client.h"
#include "gui/imageview/qb_image_view.h"
#include "platform/command_ids.h"
#include "platform/doc_template.h"
#include "platform/file_dialog.h"
#include "platform/mdi_child.h"
#include "platform/menu_builder.h"
#include "platform/status_bar.h"
#include "platform/view.h"

#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>

namespace {

QString Fixture(const QString& name) {
    return QStringLiteral(PEBBLE_TEST_DATA_DIR "/image_view/") + name;
}

// A started program whose file dialogs and pick list are answered by the test.
struct DocumentsApp : StartedApp {
    // The choosers are installed once StartedApp is built and capture this, so the object must
    // stay where it is. The file chooser records the request and returns whatever answer holds at
    // that moment; a test therefore sets answer before it sends the command.
    DocumentsApp() {
        platform::SetFileDialogChooser([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
        // Works the same way for the pick list: what was offered is kept for the test to check,
        // and pickAnswer is returned as the index of the chosen item.
        platform::SetPickListChooser(
            [this](QWidget*, const QString& title, const QStringList& items, int current) {
                pickTitle = title;
                pickItems = items;
                pickCurrent = current;
                return pickAnswer;
            });
    }
    // This runs before the base class is torn down, so the program closes without choosers that
    // point at members already destroyed.
    ~DocumentsApp() {
        platform::SetFileDialogChooser({});
        platform::SetPickListChooser({});
    }
    platform::DocManager& Manager() const { return app->GetDocManager(); }
    // Counts from 1, so Template(3) is Templates()[2]. The tables below use 0 for "no template"
    // and must handle it before calling this, as 0 would become a huge index.
    platform::DocTemplate* Template(int order) const {
        return Manager().Templates()[static_cast<std::size_t>(order - 1)].get();
    }
    // Flush lets the posted command run, so its effects can be checked as soon as this returns.
    void Command(int id) {
        Frame().PostCommand(id);
        Flush();
        app->IdleAction(); // child captions follow their documents at idle time
    }
    // A copy of a fixture under a name of the test's choice in the working directory.
    QString Copy(const QString& fixture, const QString& name) const {
        const QString to = workDir.filePath(name);
        // The name may hold a subdirectory, as "pictures/Holiday.Gif" does, and QFile::copy does
        // not create one. It does not overwrite either, so a test needs a new name for each copy.
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(Fixture(fixture), to);
        return to;
    }
    // Titles in the manager's order of documents. Comparing them with ChildTitles shows that
    // documents and windows agree both in name and in order.
    std::vector<QString> Titles() const {
        std::vector<QString> titles;
        for (const auto& document : Manager().Documents()) {
            titles.push_back(document->GetTitle());
        }
        return titles;
    }
    std::vector<QString> ChildTitles() const {
        std::vector<QString> titles;
        for (platform::MdiChild* child : app->mdiClient->Children()) {
            titles.push_back(child->windowTitle());
        }
        return titles;
    }
    // The path must match exactly, case included. The first view of the matching document is
    // taken; the result is null when no document matches or that view is of another class.
    QBImageView* ImageViewOf(const QString& path) const {
        for (const auto& document : Manager().Documents()) {
            if (document->GetDocPath() == path && !document->Views().empty()) {
                return dynamic_cast<QBImageView*>(document->Views()[0]);
            }
        }
        return nullptr;
    }

    // One entry for each file dialog asked for, oldest first, so its size also tells whether a
    // command showed a dialog at all.
    std::vector<platform::FileDialogRequest> requests;
    // Left as constructed it stands for a cancelled dialog; otherwise it holds acceptance, the
    // path and the index of the filter.
    platform::FileDialogAnswer answer;
    QString pickTitle;
    QStringList pickItems;
    // Starts at -2, which no test expects, so a chooser that never ran cannot pass for one called
    // with 0.
    int pickCurrent = -2;
    // An index into pickItems; -1 cancels the list.
    int pickAnswer = -1;
};

// Sends the two events of a drag directly to the target. They are delivered before sendEvent
// returns, so data may live on the stack; Flush then handles whatever the drop has posted.
void Drop(QWidget& target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.push_back(QUrl::fromLocalFile(path));
    }
    data.setUrls(urls);
    // Qt delivers a drop to the widget that took the drag when it entered.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    Flush();
}

} // namespace

TEST(DocTemplates, FourTemplatesInOrderWithTheirFiltersExtensionsAndFlags) {
    DocumentsApp s;
    struct Expected {
        const char* description;
        const char* filter;
        const char* defaultExt;
        unsigned flags;
    };
    // The first two rows differ in one flag bit alone, 0x02000000. The other tests expect the
    // second of them, order 2, wherever a model is opened or created.
    const Expected expected[] = {
        {"Pebble Model (*.QMD)", "*.QMD", "QMD", 0x42000004},
        {"Pebble Model (*.QMD)", "*.QMD", "QMD", 0x40000004},
        {"Image Files (*.*)", "*.GIF;*.TGA;*.BMP;*.TIF;*.TIFF;*.PCX", "", 0x44001801},
        {"POVRay 2.2 (*.POV)", "*.POV", "POV", 0x40000004},
    };
    // An assertion, since the loop indexes four templates and must not run with fewer.
    ASSERT_EQ(s.Manager().Templates().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const platform::DocTemplate& t = *s.Template(i + 1);
        EXPECT_EQ(t.Description(), expected[i].description) << i;
        if (i == 2) {
            // Our own readers' formats first, then Qt's, with its plug-ins' among them.
            EXPECT_TRUE(t.Filter().startsWith(expected[i].filter)) << t.Filter().toStdString();
            for (const char* more : {";*.PNG", ";*.JPG", ";*.JPEG", ";*.WEBP"}) {
                EXPECT_TRUE(t.Filter().contains(more)) << more;
            }
        } else {
            EXPECT_EQ(t.Filter(), expected[i].filter) << i;
        }
        EXPECT_EQ(t.DefaultExt(), expected[i].defaultExt) << i;
        EXPECT_EQ(t.Flags(), expected[i].flags) << i;
        EXPECT_TRUE(t.Directory().isEmpty()) << i;
    }
}

TEST(DocTemplates, PathsMatchTheFirstVisibleTemplateWhateverTheCase) {
    DocumentsApp s;
    const QString open = s.workDir.filePath("TEMP.QMD"); // the start-up model, relative
    struct Case {
        QString path;
        int order; // 0: none
    };
    // The last row but two and its neighbour name the model that is already open, once relative
    // and once absolute, and match nothing. "temp.qmd" does match: the extension is compared
    // without regard to case, the path of an open document with regard to it.
    const Case cases[] = {
        {"ball.QMD", 2},  {"/m/Ball.qmd", 2}, {"/m/ball.QmD", 2}, {"scene.POV", 4},
        {"Scene.pov", 4}, {"photo.tga", 3},   {"PHOTO.TGA", 3},   {"Photo.Tga", 3},
        {"x.gif", 3},     {"x.Bmp", 3},       {"x.tif", 3},       {"x.PCX", 3},
        {"notes.txt", 0}, {"photo.tiff", 3},  {"noextension", 0}, {"/m/dir/", 0},
        {"x.png", 3},     {"x.JPG", 3},       {"x.jpeg", 3},      {"x.WebP", 3},
        {"TEMP.QMD", 0},  {open, 0},          {"temp.qmd", 2},
    };
    for (const Case& c : cases) {
        platform::DocTemplate* expected = c.order == 0 ? nullptr : s.Template(c.order);
        EXPECT_EQ(s.Manager().MatchTemplate(c.path), expected) << c.path.toStdString();
    }
}

TEST(FileNew, OffersTheModelAndTheScriptUnderTheMossTitle) {
    DocumentsApp s;
    // First the cancelled list: the offer is recorded, and the start-up model must remain the one
    // document.
    s.pickAnswer = -1;
    s.Command(platform::kCmFileNew);
    EXPECT_EQ(s.pickTitle, "--MOSS-3D Files--");
    EXPECT_EQ(s.pickItems, (QStringList{"Pebble Model (*.QMD)", "POVRay 2.2 (*.POV)"}));
    EXPECT_EQ(s.pickCurrent, 0);
    EXPECT_EQ(s.Manager().Documents().size(), 1u) << "cancelled";

    // Index 0 is the model in the list checked above. The new document comes after the start-up
    // model, hence Documents()[1] below.
    s.pickAnswer = 0;
    s.Command(platform::kCmFileNew);
    ASSERT_EQ(s.Manager().Documents().size(), 2u);
    platform::Document& created = *s.Manager().Documents()[1];
    // A new document is untitled: it has a title but no path until it is saved.
    EXPECT_TRUE(created.GetDocPath().isEmpty());
    EXPECT_EQ(created.GetTemplate(), s.Template(2));
    ASSERT_EQ(created.Views().size(), 1u);
    EXPECT_STREQ(created.Views()[0]->GetViewName(), "1 - QBMWorkView");
    EXPECT_TRUE(s.messages.empty());
}

TEST(FileOpen, ThreeFiltersThenAllKindsTheLastChosenPreselectedAndTheImageDirectoryFollowing) {
    DocumentsApp s;
    const QString picture = s.Copy("picture.gif", "pictures/Holiday.Gif");
    // Accepted, with the picture's path and filter 1, the images. This answer stays in force for
    // the second File Open below.
    s.answer = {true, picture, 1};
    s.Command(platform::kCmFileOpen);

    ASSERT_EQ(s.requests.size(), 1u);
    const platform::FileDialogRequest& first = s.requests[0];
    EXPECT_FALSE(first.save);
    // Five filters from four templates: the two model templates share one entry, and two general
    // entries follow.
    ASSERT_EQ(first.filters.size(), 5u);
    EXPECT_EQ(first.filters[0].description, "Pebble Model (*.QMD)");
    EXPECT_EQ(first.filters[1].description, "Image Files (*.*)");
    EXPECT_EQ(first.filters[2].description, "POVRay 2.2 (*.POV)");
    EXPECT_EQ(first.filters[3].description, "All Pebble Yard files");
    EXPECT_EQ(first.filters[4].description, "All files (*)");
    // Each pattern is given in capitals and in lower case, because file names on Linux are
    // case-sensitive and a dialog may match patterns literally.
    EXPECT_EQ(first.filters[0].patterns, "*.QMD;*.qmd");
    EXPECT_TRUE(first.filters[1].patterns.startsWith(
        "*.GIF;*.gif;*.TGA;*.tga;*.BMP;*.bmp;*.TIF;*.tif;*.TIFF;*.tiff;*.PCX;*.pcx;"));
    EXPECT_EQ(first.filters[2].patterns, "*.POV;*.pov");
    EXPECT_TRUE(first.filters[3].patterns.startsWith("*.QMD;*.qmd;*.GIF;*.gif;"));
    EXPECT_TRUE(first.filters[3].patterns.endsWith(";*.POV;*.pov"));
    EXPECT_EQ(first.filters[4].patterns, "*");
    // The options equal the low 16 bits of the template's flags: 0x40000004 gives 0x0004 and
    // 0x44001801 gives 0x1801. The two general filters have the bits of both values except the
    // lowest, which makes 0x1804.
    EXPECT_EQ(first.filters[0].options, 0x0004u);
    EXPECT_EQ(first.filters[1].options, 0x1801u);
    EXPECT_EQ(first.filters[2].options, 0x0004u);
    EXPECT_EQ(first.filters[3].options, 0x1804u);
    EXPECT_EQ(first.filters[4].options, 0x1804u);
    EXPECT_EQ(first.filters[2].defaultExt, "POV");
    EXPECT_TRUE(first.filters[3].defaultExt.isEmpty());
    EXPECT_TRUE(first.filters[4].defaultExt.isEmpty());
    // Nothing has been chosen yet, so the dialog starts at the first filter and without a
    // directory. The second request below shows both following the first choice.
    EXPECT_EQ(first.selectedFilter, 0);
    EXPECT_TRUE(first.directory.isEmpty());

    QBImageView* view = s.ImageViewOf(picture);
    ASSERT_NE(view, nullptr) << "opened exactly under the name given";
    // The view takes the size of its picture.
    EXPECT_EQ(view->size(), QSize(300, 180));
    EXPECT_EQ(s.ChildTitles().back(), "Holiday.Gif");
    // The menu bar while the picture's window is the active one.
    EXPECT_EQ(platform::TopLevelTexts(s.Frame().menuBar()),
              (std::vector<QString>{"&File", "&View", "&Window", "&Help"}));

    // The same path again, its window an icon behind the model's: nothing created, the
    // picture's window restored and active; the dialog now starts with the image filter,
    // in the picture's directory.
    platform::MdiChild* pictureFrame = s.app->mdiClient->Children().back();
    pictureFrame->showMinimized();
    s.app->mdiClient->setActiveSubWindow(s.app->mdiClient->Children().front());
    // If the picture were still active here, the check after the second File Open would prove
    // nothing.
    ASSERT_NE(s.app->mdiClient->ActiveChild(), pictureFrame);
    s.Command(platform::kCmFileOpen);
    ASSERT_EQ(s.requests.size(), 2u);
    EXPECT_EQ(s.requests[1].selectedFilter, 1);
    EXPECT_EQ(s.requests[1].directory, s.workDir.filePath("pictures"));
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(s.Manager().Documents().size(), 2u);
    EXPECT_EQ(s.app->mdiClient->ActiveChild(), pictureFrame);
    EXPECT_FALSE(pictureFrame->isMinimized());

    // A cancelled dialog opens nothing.
    s.answer = {};
    s.Command(platform::kCmFileOpen);
    EXPECT_EQ(s.Manager().Documents().size(), 2u);
}

// The file's extension picks the kind, whatever filter the dialog showed; a name that
// fits no kind goes to the shown filter's template, or is refused under the last two.
TEST(FileOpen, TheExtensionChoosesTheKindWhateverTheFilter) {
    struct Case {
        const char* name;
        const char* typed; // in the working directory; a fixture copied there when it names one
        const char* fixture;
        int filter;
        int templateOrder; // 0: nothing opens, and a message says why
        const char* path;  // the document's file, as opened
    };
    // The filter column is an index into the five filters of the dialog, templateOrder counts from
    // 1. In the first row "p.bmp" is chosen under filter 0, the model's, and still opens with
    // template 3, the images'.
    const Case cases[] = {
        {"picture under the model filter", "p.bmp", "picture.bmp", 0, 3, "p.bmp"},
        {"picture in lower case under the script filter", "q.tga", "picture.tga", 2, 3, "q.tga"},
        {"model under the image filter", "m.QMD", nullptr, 1, 2, "m.QMD"},
        {"script under every file", "s.pov", nullptr, 4, 4, "s.pov"},
        {"picture under every kind", "g.GIF", "picture.gif", 3, 3, "g.GIF"},
        {"no extension takes the model filter's", "fresh", nullptr, 0, 2, "fresh.QMD"},
        {"unknown extension under the script filter", "notes.txt", nullptr, 2, 4, "notes.txt"},
        {"unknown extension under every file", "notes.txt", nullptr, 4, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each row, so the counts of documents and messages do not carry over
        // from the row before.
        DocumentsApp s;
        const QString typed = s.workDir.filePath(QString::fromLatin1(c.typed));
        if (c.fixture != nullptr) {
            s.Copy(QString::fromLatin1(c.fixture), QString::fromLatin1(c.typed));
        } else if (c.templateOrder != 2) {
            QFile text(typed);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("#declare A = 1;\n");
        }
        // Counts the start-up model, so the checks below look at the difference.
        const std::size_t before = s.Manager().Documents().size();
        s.answer = {true, typed, c.filter};
        s.Command(platform::kCmFileOpen);
        // A refusal leaves the documents as they were and gives one message holding the path as
        // typed. There is no opened document to look at, so the row ends here.
        if (c.templateOrder == 0) {
            EXPECT_EQ(s.Manager().Documents().size(), before);
            ASSERT_EQ(s.messages.size(), 1u);
            EXPECT_TRUE(s.messages[0].text.contains(typed)) << s.messages[0].text.toStdString();
            continue;
        }
        ASSERT_EQ(s.Manager().Documents().size(), before + 1);
        const platform::Document& opened = *s.Manager().Documents().back();
        EXPECT_EQ(opened.GetTemplate(), s.Template(c.templateOrder));
        EXPECT_EQ(opened.GetDocPath(), s.workDir.filePath(QString::fromLatin1(c.path)));
        if (c.templateOrder == 3) {
            EXPECT_NE(s.ImageViewOf(opened.GetDocPath()), nullptr);
            // The streamed text is evaluated only if the expectation fails, and then messages is
            // not empty, so messages[0] exists.
            EXPECT_TRUE(s.messages.empty()) << s.messages[0].text.toStdString();
        }
    }
}

TEST(DroppedFiles, OpenInOrderOnFrameAndClientPassingOverWhatMatchesNothing) {
    DocumentsApp s;
    const QString gif = s.Copy("picture.gif", "A.Gif");
    const QString tga = s.Copy("picture.tga", "c.TGA");
    const QString bmp = s.Copy("picture.bmp", "d.bmp");
    const QString model = s.workDir.filePath("b.QmD"); // never read: need not exist
    const QString text = s.workDir.filePath("notes.txt");
    // The temporary object closes at once and leaves an empty file behind, so the text file is
    // skipped for its extension and not for being absent.
    QFile(text).open(QIODevice::WriteOnly);

    // Five paths make three new documents: the text matches no template, and the second gif is
    // already open by the time its turn comes.
    Drop(s.Frame(), {gif, text, model, tga, gif});
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD", "A.Gif", "b.QmD", "c.TGA"}));
    EXPECT_EQ(s.ChildTitles(), s.Titles());
    EXPECT_TRUE(s.messages.empty()) << "nothing is reported for the skipped files";
    // Opening a model whose file is absent must not create the file.
    EXPECT_FALSE(QFile::exists(model));
    ASSERT_NE(s.ImageViewOf(tga), nullptr);
    EXPECT_EQ(s.ImageViewOf(tga)->size(), QSize(330, 190));

    // Now the client area is the target. The unmatched file comes first and must not stop the bmp
    // after it; four documents become five.
    Drop(*s.app->mdiClient, {text, bmp});
    EXPECT_EQ(s.Titles().back(), "d.bmp");
    EXPECT_EQ(s.Manager().Documents().size(), 5u);
    EXPECT_TRUE(s.messages.empty());

    // A file dropped again brings its window forward, restored, and opens nothing.
    platform::MdiChild* gifFrame = s.app->mdiClient->Children()[1];
    ASSERT_EQ(gifFrame->windowTitle(), "A.Gif");
    gifFrame->showMinimized();
    s.app->mdiClient->setActiveSubWindow(s.app->mdiClient->Children().back());
    // Makes sure another window is in front, so that the drop itself has to bring this one back.
    ASSERT_NE(s.app->mdiClient->ActiveChild(), gifFrame);
    Drop(s.Frame(), {gif});
    EXPECT_EQ(s.Manager().Documents().size(), 5u);
    EXPECT_EQ(s.app->mdiClient->ActiveChild(), gifFrame);
    EXPECT_FALSE(gifFrame->isMinimized());
    EXPECT_TRUE(s.messages.empty());
}

TEST(WindowMenu, ChoosingAnIconRestoresItAndMakesItActive) {
    DocumentsApp s;
    Drop(s.Frame(), {s.Copy("picture.gif", "A.Gif")});
    // The first window is the start-up model's.
    platform::MdiChild* model = s.app->mdiClient->Children().front();
    model->showMinimized();
    s.app->mdiClient->setActiveSubWindow(s.app->mdiClient->Children().back());
    ASSERT_NE(s.app->mdiClient->ActiveChild(), model);
    QMenu* windowMenu = nullptr;
    for (QAction* top : s.Frame().menuBar()->actions()) {
        if (top->text() == "&Window") {
            windowMenu = top->menu();
        }
    }
    ASSERT_NE(windowMenu, nullptr);
    // The menu is not opened by a user here, so it is updated by hand before its entries are
    // searched for the window.
    s.Frame().UpdateMenu(windowMenu);
    QAction* entry = nullptr;
    for (QAction* action : windowMenu->actions()) {
        // Compares the end of the text, which leaves room for anything put before the title.
        if (action->text().endsWith("TEMP.QMD")) {
            entry = action;
        }
    }
    ASSERT_NE(entry, nullptr);
    // No Flush follows, so the window has to be active and restored by the time trigger() returns.
    entry->trigger();
    EXPECT_EQ(s.app->mdiClient->ActiveChild(), model);
    EXPECT_FALSE(model->isMinimized());
}

TEST(ImageViewInTheShell, SaveAsGoesToTheViewAndCloseClosesTheDocument) {
    DocumentsApp s;
    const QString gif = s.Copy("picture.gif", "pic.gif");
    Drop(s.Frame(), {gif});
    QBImageView* view = s.ImageViewOf(gif);
    ASSERT_NE(view, nullptr);
    // The view's parent widget is its MDI child. That child is made active so that the commands
    // and keys sent to the frame reach this view.
    auto* child = qobject_cast<platform::MdiChild*>(view->parentWidget());
    s.app->mdiClient->setActiveSubWindow(child);
    Flush();
    EXPECT_FALSE(s.Frame().QueryCommandState(platform::kCmFileSave).enabled) << "never modified";
    EXPECT_TRUE(s.Frame().QueryCommandState(platform::kCmFileSaveAs).enabled);

    // The keys zoom it through the frame's accelerators; the status bar tells.
    s.app->IdleAction();
    EXPECT_EQ(s.app->statusBar->ViewText(), "300 x 180, 4 bits, 100%");
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double zoom;
    };
    // The order matters, since each key starts from the zoom the one before left: 1 to 1.5, to 2,
    // back to 1.5, then 1. The last key turns on fitting, whose zoom depends on the window, so -1
    // marks that no number is checked.
    for (const Key& k : {Key{Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1.5},
                         Key{Qt::Key_Equal, Qt::ControlModifier, 2.0},
                         Key{Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 1.5},
                         Key{Qt::Key_0, Qt::ControlModifier, 1.0},
                         Key{Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, -1}}) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        // True means the frame took the key as an accelerator.
        EXPECT_TRUE(s.Frame().TranslateKey(press)) << k.key;
        Flush();
        if (k.zoom > 0) {
            EXPECT_DOUBLE_EQ(view->Zoom(), k.zoom) << k.key;
        } else {
            EXPECT_TRUE(view->Fitting());
        }
    }
    s.app->IdleAction();
    // Compared with the view's own text and not a fixed one, because the fitted percentage depends
    // on the size of the window.
    EXPECT_EQ(s.app->statusBar->ViewText(), view->StatusText());
    // Ends fitting before the save, so the view is back at its actual size.
    view->ActualSize();

    // The view's own Save As keeps the name exactly as typed, with no extension added, and the
    // window then shows the full path. A model's Save As, tested further down, completes the name
    // instead.
    const QString typed = s.workDir.filePath("Copy Of Pic");
    s.answer = {true, typed, 0};
    s.Command(platform::kCmFileSaveAs);
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_EQ(s.requests[0].fileName, "pic.bmp") << "the view's own dialog, not the manager's";
    EXPECT_TRUE(QFile::exists(typed));
    EXPECT_EQ(child->windowTitle(), typed);

    s.Command(platform::kCmFileClose);
    EXPECT_EQ(s.ImageViewOf(gif), nullptr);
    // Closing the picture's window has removed its document too, which leaves the start-up model.
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD"}));
    s.app->IdleAction();
    const platform::View* model = s.app->ActiveView();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(s.app->statusBar->ViewText(), model->StatusText())
        << "the pane follows the model's view, not the closed picture";
}

TEST(ImageViewInTheShell, APictureThatCannotBeReadSaysWhyOpensNothingAndCanBeTriedAgain) {
    DocumentsApp s;
    const QString cut = s.workDir.filePath("cut.gif");
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Seven bytes: the GIF signature and the first byte of the width. The file is recognisable as
    // a GIF but ends inside its header.
    file.write("GIF89a\x05");
    file.close();
    // The second attempt shows that the first left no document behind: a leftover would be found
    // under the same path and taken as already open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        s.messages.clear();
        Drop(s.Frame(), {cut});
        ASSERT_EQ(s.messages.size(), 1u) << "said again, never \"already loaded\"";
        EXPECT_TRUE(s.messages[0].text.contains("could not be read"))
            << s.messages[0].text.toStdString();
        EXPECT_TRUE(s.messages[0].text.contains(cut));
        EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD"}));
        EXPECT_EQ(s.app->mdiClient->Children().size(), 1u) << "no sliver of a frame";
    }
    // The same file through the dialog, under the image filter, must end in the same message and
    // leave nothing open.
    s.messages.clear();
    s.answer = {true, cut, 1};
    s.Command(platform::kCmFileOpen);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains(cut));
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD"}));
}

TEST(ImageViewInTheShell, AHugeDeclaredPictureIsAMessageAndAModifiedModelStaysModified) {
    DocumentsApp s;
    platform::Document& model = *s.Manager().Documents().front();
    // Marks the model as changed, so the test can tell whether a failed picture disturbs the state
    // of another document.
    model.SetDirty(true);
    const QString gif = s.Copy("picture.gif", "kept.gif");
    // 118 bytes that declare 32000 x 32000 pixels at 4 bits.
    const QString hostile = s.Copy("hostile_4bit_32000.bmp", "huge.bmp");
    // The good picture goes first; it must stay open and keep its size after the second file is
    // refused.
    Drop(s.Frame(), {gif, hostile});
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains(hostile)) << s.messages[0].text.toStdString();
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD", "kept.gif"}));
    EXPECT_TRUE(model.IsDirty());
    ASSERT_NE(s.ImageViewOf(gif), nullptr);
    EXPECT_EQ(s.ImageViewOf(gif)->PictureSize(), QSize(300, 180));

    // Memory that runs out while a picture is read is the same: a message, nothing lost.
    s.messages.clear();
    // The hook is static and so shared by all image windows. It throws in place of a real shortage
    // of memory when the next picture is read.
    ImageViewWindow::readHook = [](const QString&) { throw std::bad_alloc(); };
    Drop(s.Frame(), {s.Copy("picture.tga", "later.tga")});
    // Cleared before the assertions, since a failed ASSERT leaves the test at once and would keep
    // the hook set for later tests.
    ImageViewWindow::readHook = {};
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD", "kept.gif"}));
    EXPECT_TRUE(model.IsDirty());
}

TEST(FileSaveAs, AModelTakesItsTemplatesExtensionAndItsNewTitle) {
    DocumentsApp s;
    // Typed without an extension: "saved" becomes "saved.QMD", from the template.
    s.answer = {true, s.workDir.filePath("saved"), 0};
    s.Command(platform::kCmFileSaveAs);
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_TRUE(s.requests[0].save);
    ASSERT_EQ(s.requests[0].filters.size(), 1u);
    // Saving offers the document's own template alone, and its pattern in capitals only, where
    // File Open adds the lower-case form.
    EXPECT_EQ(s.requests[0].filters[0].patterns, "*.QMD");
    EXPECT_EQ(s.requests[0].fileName, "TEMP.QMD");
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"saved.QMD"}));
    EXPECT_EQ(s.ChildTitles(), s.Titles());
}

TEST(FileSaveAs, AChangedScriptAsksBeforeClosingAndSaveAsWritesItUnderItsExtension) {
    DocumentsApp s;
    s.pickAnswer = 1; // "POVRay 2.2 (*.POV)"
    s.Command(platform::kCmFileNew);
    ASSERT_EQ(s.Manager().Documents().size(), 2u);
    platform::Document& script = *s.Manager().Documents()[1];
    ASSERT_EQ(script.Views().size(), 1u);
    // The script's view is itself the text editor, so the test can type into it; for a view of
    // another class the cast gives null.
    auto* editor = dynamic_cast<QPlainTextEdit*>(script.Views()[0]);
    ASSERT_NE(editor, nullptr);
    // Inserting text is an edit like typing, and it has to reach the document as a change for Save
    // to become available.
    editor->insertPlainText("sphere { <0,0,0>, 1 }\n");
    EXPECT_TRUE(script.IsDirty());
    EXPECT_TRUE(s.Frame().QueryCommandState(platform::kCmFileSave).enabled);

    // Close asks first; Cancel keeps the document.
    std::vector<QString> asked;
    // Answers Cancel to every question and records it in asked. The low four bits of the flags are
    // compared with the set of buttons; the higher bits are left out of the check.
    platform::SetMessageBoxHook([&](const QString& text, const QString& caption, unsigned flags) {
        asked.push_back(caption + ": " + text);
        EXPECT_EQ(flags & 0xF, platform::kMbYesNoCancel);
        return int{platform::kIdCancelAnswer};
    });
    s.Command(platform::kCmFileClose);
    ASSERT_EQ(asked.size(), 1u);
    // Cancel means two documents remain: the start-up model and the changed script.
    EXPECT_EQ(s.Manager().Documents().size(), 2u);

    // Save of an untitled script goes to Save As with the script filter; the name typed
    // without an extension gets the template's.
    s.answer = {true, s.workDir.filePath("Scene"), 0};
    // The script has no path yet, so plain Save has to ask for one and a save request is recorded.
    s.Command(platform::kCmFileSave);
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_TRUE(s.requests[0].save);
    ASSERT_EQ(s.requests[0].filters.size(), 1u);
    EXPECT_EQ(s.requests[0].filters[0].patterns, "*.POV");
    const QString saved = s.workDir.filePath("Scene.POV");
    EXPECT_EQ(script.GetDocPath(), saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds exactly the text inserted into the editor, with its line end.
    EXPECT_EQ(file.readAll(), "sphere { <0,0,0>, 1 }\n");
    EXPECT_FALSE(script.IsDirty());

    // Saved: Close no longer asks.
    asked.clear();
    s.Command(platform::kCmFileClose);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(s.Titles(), (std::vector<QString>{"TEMP.QMD"}));
}

namespace {

// The soft file-size limit of this process, lowered for one test and put back after.
struct FileSizeLimit {
    // Lowers only the soft limit, which a process may raise again up to the hard one, so the
    // destructor needs no privileges. The limit covers the files this process writes anywhere, so
    // it should be held for a short block. A write past it raises SIGXFSZ, whose default action
    // ends the process; when that signal is ignored the write fails with EFBIG.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

// A file that cannot be opened gives an empty array.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A picture saved over an existing BMP under a file-size limit (as good as a full disk):
// the old file stays whole, nothing is left beside it, the program goes on and says so.
TEST(ImageViewInTheShell, AFailedSaveAsOverABmpLeavesTheOldFileWhole) {
    DocumentsApp s;
    const QString bmp = s.Copy("picture.bmp", "pic.bmp");
    const QString old = s.Copy("picture.gif", "old.bmp"); // bytes that differ from the save
    const QByteArray oldBytes = Bytes(old);
    Drop(s.Frame(), {bmp});
    QBImageView* view = s.ImageViewOf(bmp);
    ASSERT_NE(view, nullptr);
    // Save As goes to the active window's view, so the picture's window is made active first.
    s.app->mdiClient->setActiveSubWindow(qobject_cast<platform::MdiChild*>(view->parentWidget()));
    Flush();
    const QString title = view->parentWidget()->windowTitle();
    s.answer = {true, old, 0};
    {
        // The block ends before the checks, so the old limit is back when the files are read and
        // results are written.
        FileSizeLimit limit(4096); // the picture is 32 kB
        s.Command(platform::kCmFileSaveAs);
    }
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains(old)) << s.messages[0].text.toStdString();
    EXPECT_EQ(Bytes(old), oldBytes) << "not truncated in place";
    // The list is sorted by name. A partly written file with an ordinary name left beside the two
    // would appear in it.
    EXPECT_EQ(QDir(s.workDir.path()).entryList(QDir::Files), (QStringList{"old.bmp", "pic.bmp"}));
    // The window keeps its title, since the picture was not saved under the new name.
    EXPECT_EQ(view->parentWidget()->windowTitle(), title);
}

// A save that fails says why in the system's words, for every kind of document: a model,
// a script and a picture under a file-size limit each name the file and "File too large".
TEST(FileSaveAs, AFailedSaveSaysTheSystemsReason) {
    DocumentsApp s;
    // Taken from the system at run time, so the expected words follow the locale the program runs
    // in.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString script = s.workDir.filePath("SCENE.POV");
    {
        // The block closes the file, which writes out its contents before the drop opens it.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("sphere { 0, 1 pigment { color rgb 1 } }\n");
    }
    // With the start-up model this makes one window of each kind for the loop below.
    Drop(s.Frame(), {script, s.Copy("picture.bmp", "pic.bmp")});
    struct Case {
        const char* kind;
        QString title;
    };
    for (const Case& c :
         {Case{"model", "TEMP.QMD"}, Case{"script", "SCENE.POV"}, Case{"picture", "pic.bmp"}}) {
        SCOPED_TRACE(c.kind);
        platform::MdiChild* child = nullptr;
        for (platform::MdiChild* each : s.app->mdiClient->Children()) {
            // Matches the start of the caption, which leaves room for anything shown after the
            // title.
            if (each->windowTitle().startsWith(c.title)) {
                child = each;
            }
        }
        ASSERT_NE(child, nullptr);
        s.app->mdiClient->setActiveSubWindow(child);
        Flush();
        // Drops messages from the round before, so the count of one below belongs to this save.
        s.messages.clear();
        const QString target = s.workDir.filePath(QStringLiteral("saved-%1").arg(c.kind));
        s.answer = {true, target, 0};
        {
            // Eight bytes is less than the script alone needs, so the write stops almost at once.
            FileSizeLimit limit(8);
            s.Command(platform::kCmFileSaveAs);
        }
        ASSERT_EQ(s.messages.size(), 1u);
        const QString& text = s.messages[0].text;
        // A substring test, so it also holds when an extension has been added to the name.
        EXPECT_TRUE(text.contains(target)) << text.toStdString();
        EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        // The general wording must not stand in for the system's reason.
        EXPECT_FALSE(text.contains("the file could not be written")) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// A script whose Save As fails keeps its name, as the model does: Save then goes to the
// file that holds it, not to the one that never received it.
TEST(FileSaveAs, AFailedScriptSaveAsKeepsTheOldName) {
    DocumentsApp s;
    const QString path = s.workDir.filePath("SCENE.POV");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("sphere {}\n");
    }
    Drop(s.Frame(), {path});
    platform::Document* script = s.Manager().FindDocument(path);
    ASSERT_NE(script, nullptr);
    // The directory "missing" does not exist, so the file cannot be created and the save fails
    // without any size limit.
    s.answer = {true, s.workDir.filePath("missing/OTHER.POV"), 0};
    s.Command(platform::kCmFileSaveAs);
    ASSERT_EQ(s.messages.size(), 1u);
    // Path, title and window caption are checked separately, because a rename done before the
    // write could leave any of them on the new name.
    EXPECT_EQ(script->GetDocPath(), path);
    EXPECT_EQ(script->GetTitle(), "SCENE.POV");
    EXPECT_EQ(s.ChildTitles().back(), "SCENE.POV");
}
