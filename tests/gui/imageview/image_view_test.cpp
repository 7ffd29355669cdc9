#include "view_fixture.h"

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "core/image/pcx_image.h"
#include "core/image/tga_image.h"
#include "core/image/tif_image.h"
#include "gui/imageview/image_display.h"
#include "gui/imageview/qb_image_view.h"
#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// An MDI client with image views in child frames, as the application makes them.
struct ViewHost {
    ViewHost() {
        QtApp();
        // Small enough that a new frame's default size is narrower than every fixture
        // and between their heights: fitting has to grow and to shrink frames.
        client.resize(360, 260);
        client.show();
    }
    ~ViewHost() {
        for (platform::MdiChild* child : std::vector(client.Children())) {
            delete child;
        }
        documents.clear();
    }
    QBImageView& Open(const QString& path) {
        documents.push_back(std::make_unique<platform::FileDocument>());
        documents.back()->SetDocPath(path);
        auto* view = new QBImageView(*documents.back());
        auto* child = new platform::MdiChild(client, QString(), view, false);
        child->Create();
        QCoreApplication::processEvents();
        return *view;
    }
    static platform::MdiChild& Frame(QBImageView& view) {
        return *qobject_cast<platform::MdiChild*>(view.parentWidget());
    }

    platform::MdiClient client;
    std::vector<std::unique_ptr<platform::FileDocument>> documents;
};

bool SamePixels(const img::RgbPicture& a, const img::RgbPicture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels && !a.pixels.empty();
}

} // namespace

TEST(ImageViewWindow, ChoosesTheReaderByExtensionInAnyCaseAndOpensThePathAsGiven) {
    DialogHooks hooks;
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* fixture;
        const std::type_info& reader;
    };
    // Each file exists only under its own mixed-case name, so reading an upper-cased
    // path would find nothing.
    const Case cases[] = {
        {"photo.gif", "picture.gif", typeid(GIFImage)},
        {"PHOTO2.GIF", "picture.gif", typeid(GIFImage)},
        {"Photo3.Gif", "picture.gif", typeid(GIFImage)},
        {"Scan.bmp", "picture.bmp", typeid(BMPImage)},
        {"paint.Pcx", "picture.pcx", typeid(PCXImage)},
        {"render.tGa", "picture.tga", typeid(TGAImage)},
        {"fax.Tif", "picture.tif", typeid(TIFImage)},
    };
    for (const Case& c : cases) {
        const QString path = CopyAs(ViewFixture(c.fixture), dir, c.name);
        ImageViewWindow holder(path);
        ASSERT_NE(holder.image, nullptr) << c.name;
        EXPECT_EQ(typeid(*holder.image), c.reader) << c.name;
        EXPECT_EQ(holder.fileName, path) << "kept as given";
        img::RgbPicture read;
        EXPECT_TRUE(img::ImageToRgb(*holder.image, read)) << c.name;
        EXPECT_TRUE(SamePixels(read, FilePixels(ViewFixture(c.fixture)))) << c.name;
    }
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(ImageViewWindow, AnExtensionWithoutAReaderShowsTheMessageAndNothingElse) {
    DialogHooks hooks;
    QTemporaryDir dir;
    for (const char* name : {"photo.tiff", "photo", "photo.jpg", "dotted.dir/photo"}) {
        hooks.messages.clear();
        ImageViewWindow holder(CopyAs(ViewFixture("picture.tif"), dir, name));
        EXPECT_EQ(holder.image, nullptr) << name;
        ASSERT_EQ(hooks.messages.size(), 1u) << name;
        EXPECT_EQ(hooks.messages[0].text, "Unknown image format!");
        EXPECT_EQ(hooks.messages[0].caption, "ImageView");
        EXPECT_EQ(hooks.messages[0].flags, platform::kMbOk | platform::kMbIconExclamation);
        EXPECT_FALSE(holder.SaveAsBitmap());
    }
}

TEST(QBImageView, EachFormatGetsAFrameWhoseClientAreaIsThePicture) {
    DialogHooks hooks;
    ViewHost host;
    for (const char* name :
         {"picture.bmp", "picture.gif", "picture.pcx", "picture.tga", "picture.tif"}) {
        QBImageView& view = host.Open(ViewFixture(name));
        const img::RgbPicture pixels = FilePixels(ViewFixture(name));
        const QSize picture(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_FALSE(picture.isEmpty()) << name;
        EXPECT_STREQ(view.GetViewName(), "2 - Image View");
        EXPECT_EQ(view.size(), picture) << name;
        platform::MdiChild& frame = ViewHost::Frame(view);
        EXPECT_EQ(frame.maximumSize(), frame.size()) << name << ": no larger than the picture";

        // What the frame shows is the picture, from the view's top-left corner.
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), picture);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                wrong += shown.pixel(x, y) != pixels.At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(QBImageView, APictureLargerThanTheClientAreaKeepsItsFrameWithinReach) {
    DialogHooks hooks;
    QTemporaryDir dir;
    QImage big(900, 700, QImage::Format_RGB888);
    big.fill(Qt::darkCyan);
    const QString path = dir.filePath("big.bmp");
    ASSERT_TRUE(big.save(path, "BMP"));
    ViewHost host;
    QBImageView& view = host.Open(path);
    platform::MdiChild& frame = ViewHost::Frame(view);
    const QRect area(QPoint(0, 0), host.client.viewport()->size());
    EXPECT_TRUE(area.contains(frame.geometry())) << "caption and close box inside the client";
    EXPECT_EQ(view.PictureSize(), QSize(900, 700));
}

TEST(QBImageView, AFailedReadShowsAnEmptyViewWithoutAMessage) {
    DialogHooks hooks;
    QTemporaryDir dir;
    QFile truncated(dir.filePath("cut.pcx"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(QByteArray("\x0a\x05\x01", 3));
    truncated.close();
    ViewHost host;
    QBImageView& view = host.Open(truncated.fileName());
    ASSERT_NE(view.imageHolder, nullptr);
    ASSERT_NE(view.imageHolder->image, nullptr);
    EXPECT_EQ(view.PictureSize(), QSize(0, 0));
    EXPECT_TRUE(hooks.messages.empty());
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(Qt::green);
    {
        QPainter dc(&canvas);
        view.Paint(dc, true, canvas.rect());
    }
    EXPECT_EQ(canvas.pixel(0, 0), QColor(Qt::green).rgb());
    hooks.answer = {true, dir.filePath("out.bmp"), 0};
    const QString title = ViewHost::Frame(view).windowTitle();
    view.CmFileSaveAs();
    EXPECT_FALSE(QFile::exists(dir.filePath("out.bmp"))) << "an empty picture is not written";
    ASSERT_EQ(hooks.messages.size(), 1u) << "and the user is told so";
    EXPECT_TRUE(hooks.messages[0].text.contains(dir.filePath("out.bmp")));
    EXPECT_EQ(ViewHost::Frame(view).windowTitle(), title);
}

TEST(QBImageView, ASaveThatCannotBeWrittenSaysSoAndKeepsTheName) {
    DialogHooks hooks;
    ViewHost host;
    QBImageView& view = host.Open(ViewFixture("picture.gif"));
    const QString title = ViewHost::Frame(view).windowTitle();
    const QString unwritable = QStringLiteral("/nonexistent-folder/copy.bmp");
    hooks.answer = {true, unwritable, 0};
    view.CmFileSaveAs();
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_TRUE(hooks.messages[0].text.contains(unwritable));
    EXPECT_EQ(ViewHost::Frame(view).windowTitle(), title);
    EXPECT_NE(view.imageHolder->fileName, unwritable);
}

TEST(QBImageView, SaveAsWritesABmpUnderTheNameAsTypedAndRetitlesTheFrame) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    const QString source = ViewFixture("picture.gif");
    QBImageView& view = host.Open(source);
    platform::MdiChild& frame = ViewHost::Frame(view);
    EXPECT_EQ(frame.windowTitle(), "picture.gif");

    const QString typed = dir.filePath("Copy");
    hooks.answer = {true, typed, 0};
    ASSERT_TRUE(platform::QueryCommand({&view}, platform::kCmFileSaveAs).enabled);
    view.DispatchCommand(platform::kCmFileSaveAs);

    ASSERT_EQ(hooks.requests.size(), 1u);
    const platform::FileDialogRequest& request = hooks.requests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.fileName, "*.BMP");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].patterns, "*.BMP");
    EXPECT_EQ(request.filters[0].defaultExt, "") << "no extension is added";
    EXPECT_EQ(request.filters[0].options, platform::kFdOverwritePrompt | platform::kFdHideReadOnly |
                                              platform::kFdPathMustExist);

    ASSERT_TRUE(QFile::exists(typed));
    EXPECT_FALSE(QFile::exists(dir.filePath("COPY")));
    BMPImage back;
    ASSERT_NE(back.Read(QFile::encodeName(typed).toStdString()), 0);
    img::RgbPicture saved;
    ASSERT_TRUE(img::ImageToRgb(back, saved));
    EXPECT_TRUE(SamePixels(saved, FilePixels(source)));
    EXPECT_EQ(view.imageHolder->fileName, typed);
    EXPECT_EQ(frame.windowTitle(), typed);
    EXPECT_EQ(view.GetDocument().GetDocPath(), source) << "the document keeps its path";
    EXPECT_TRUE(imgview::DisplayImage(*view.imageHolder->image).width() > 0);

    // A cancelled dialog writes nothing and leaves the caption.
    hooks.answer = {};
    view.DispatchCommand(platform::kCmFileSaveAs);
    EXPECT_EQ(frame.windowTitle(), typed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(QBImageView, PrintsBlankPagesButKeepsShowingThePictureMeanwhile) {
    DialogHooks hooks;
    ViewHost host;
    QBImageView& view = host.Open(ViewFixture("picture.bmp"));
    QBImageView::printingInProgress = [] { return true; };
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter dc(&page);
        view.Paint(dc, true, page.rect());
    }
    const QImage shown = view.grab().toImage();
    QBImageView::printingInProgress = {};
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(page, blank);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32).pixel(0, 0),
              FilePixels(ViewFixture("picture.bmp")).At(0, 0));
}
