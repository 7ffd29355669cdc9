/*
 * Tests the picture windows from the file on disk to the pixels on screen, on paper and in a saved
 * copy. ViewHost gives most window tests a small MDI client in which a document's path becomes a
 * view inside a frame, while other tests make the reader or the view alone. Expected pixels come
 * from reference files or from a pattern computed from each pixel's position. Hooks catch the
 * message boxes and answer the file dialog, so nothing waits for a user. Some hooks and the copy
 * limit are shared by the whole program, so a test that sets one also puts it back.
 */
#include "view_fixture.h"

#include "core/image/bmp_image.h"
#include "core/image/gif_image.h"
#include "core/image/image_format.h"
#include "core/image/pcx_image.h"
#include "core/image/tga_image.h"
#include "core/image/tif_image.h"
#include "gui/imageview/image_display.h"
#include "gui/imageview/qb_image_view.h"
#include "gui/imageview/qt_image.h"
#include "gui/imageview/zoom_steps.h"
#include "platform/command_ids.h"
#include "platform/command_target.h"
#include "platform/document.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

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
        // The loop runs over a copy, since deleting a child changes the client's own list. The
        // frames go first and take their views with them; the documents follow, because each view
        // was made on a reference to one.
        for (platform::MdiChild* child : std::vector(client.Children())) {
            delete child;
        }
        documents.clear();
    }
    QBImageView& Open(const QString& path) {
        documents.push_back(std::make_unique<platform::FileDocument>());
        // The path has to be set before the view is made, because the view reads the picture in
        // its constructor.
        documents.back()->SetDocPath(path);
        auto* view = new QBImageView(*documents.back());
        auto* child = new platform::MdiChild(client, QString(), view, false);
        child->Create();
        // Lets pending layout and resize events run, so that callers can rely on the sizes they
        // read.
        QCoreApplication::processEvents();
        return *view;
    }
    static platform::MdiChild& Frame(QBImageView& view) {
        // The frame is the direct parent widget of the view; a widget put between them would make
        // this cast give null.
        return *qobject_cast<platform::MdiChild*>(view.parentWidget());
    }

    platform::MdiClient client;
    std::vector<std::unique_ptr<platform::FileDocument>> documents;
};

bool SamePixels(const img::RgbPicture& a, const img::RgbPicture& b) {
    // Two empty pictures do not count as the same, otherwise two failed reads would pass as a
    // match.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels && !a.pixels.empty();
}

} // namespace

// The reader is told by the dynamic type of the image, and the path is compared character for
// character. The pixels are checked too, so a reader of the right type that read nothing would
// still fail.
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
        {"scan.TIFF", "picture.tif", typeid(TIFImage)},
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

TEST(ImageViewWindow, QtReadsWhatOurReadersDoNotAndTakesOverRefusedTiffs) {
    DialogHooks hooks;
    QTemporaryDir dir;
    QImage drawn(9, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            // All three parts stay within 0 to 255: at the last pixel, x = 8 and y = 4, they are
            // 224, 240 and 200 - 160 = 40.
            drawn.setPixel(x, y, qRgb(x * 28, y * 60, 200 - x * 20));
        }
    }
    ASSERT_TRUE(drawn.save(dir.filePath("drawn.PNG"), "PNG"));
    ASSERT_TRUE(drawn.save(dir.filePath("drawn.webp"), "WEBP", 100));
    ASSERT_TRUE(drawn.save(dir.filePath("drawn.jpeg"), "JPEG", 100));
    QImage transparent(2, 1, QImage::Format_ARGB32);
    transparent.setPixel(0, 0, qRgba(0, 0, 255, 255));
    // This pixel is red but fully transparent. It is expected to come out white, as if the picture
    // lay on white paper, and not red.
    transparent.setPixel(1, 0, qRgba(255, 0, 0, 0));
    ASSERT_TRUE(transparent.save(dir.filePath("alpha.png"), "PNG"));
    struct Case {
        QString path;
        const std::type_info& reader;
        std::vector<QRgb> somePixels; // the first pixels, top row first
    };
    const img::RgbPicture grey = LoadPpm(ImageFixture("tif_grey_le.ppm"));
    // Only the PNG files and the TIFF list pixels to compare. JPEG is lossy, so for the entries
    // with an empty list the reader and the size are checked and no exact colour.
    const Case cases[] = {
        {dir.filePath("drawn.PNG"), typeid(QtImage), {drawn.pixel(0, 0), drawn.pixel(1, 0)}},
        {dir.filePath("drawn.webp"), typeid(QtImage), {}},
        {dir.filePath("drawn.jpeg"), typeid(QtImage), {}},
        {dir.filePath("alpha.png"), typeid(QtImage), {qRgb(0, 0, 255), qRgb(255, 255, 255)}},
        // An LZW TIFF, refused by our reader, read by Qt's.
        {CopyAs(ImageFixture("tif_lzw_refused.tif"), dir, "lzw.tiff"),
         typeid(QtImage),
         {grey.pixels[0], grey.pixels[1], grey.pixels[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImageViewWindow holder(c.path);
        ASSERT_TRUE(holder.read) << holder.failure.toStdString();
        ASSERT_NE(holder.image, nullptr);
        EXPECT_EQ(typeid(*holder.image), c.reader);
        img::RgbPicture read;
        ASSERT_TRUE(img::ImageToRgb(*holder.image, read));
        EXPECT_EQ(QSize(int(read.width), int(read.height)), QImage(c.path).size());
        for (std::size_t i = 0; i < c.somePixels.size(); ++i) {
            EXPECT_EQ(read.pixels[i], c.somePixels[i]) << "pixel " << i;
        }
    }
    // The whole LZW picture is Pillow's decode of it.
    ImageViewWindow lzw(CopyAs(ImageFixture("tif_lzw_refused.tif"), dir, "whole.tif"));
    img::RgbPicture read;
    ASSERT_TRUE(img::ImageToRgb(*lzw.image, read));
    EXPECT_TRUE(SamePixels(read, grey));
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(ImageViewWindow, AnExtensionWithoutAReaderShowsTheMessageAndNothingElse) {
    DialogHooks hooks;
    QTemporaryDir dir;
    // In the last name the dot belongs to the folder, so taking whatever follows the last dot of
    // the whole path would wrongly find an extension.
    for (const char* name : {"photo.xyz", "photo", "dotted.dir/photo"}) {
        hooks.messages.clear();
        ImageViewWindow holder(CopyAs(ViewFixture("picture.tif"), dir, name));
        EXPECT_EQ(holder.image, nullptr) << name;
        ASSERT_EQ(hooks.messages.size(), 1u) << name;
        EXPECT_EQ(hooks.messages[0].text, "Unknown image format!");
        EXPECT_EQ(hooks.messages[0].caption, "ImageView");
        EXPECT_EQ(hooks.messages[0].flags, platform::kMbOk | platform::kMbIconExclamation);
        // Without an image there is nothing to write, and saving has to report that by returning
        // false.
        EXPECT_FALSE(holder.SaveAsBitmap());
    }
}

TEST(QBImageView, EachFormatGetsAFrameWhoseClientAreaIsThePicture) {
    DialogHooks hooks;
    ViewHost host;
    // All pictures are opened in one host, so several frames exist side by side and each must
    // still take the size of its own picture.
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
        // Wrong pixels are counted and checked once, so a picture drawn badly gives one failure
        // and not one for each pixel.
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
    // Frames are placed in the coordinates of the client's viewport, so its rectangle, starting at
    // 0,0, is the area they have to stay in.
    const QRect area(QPoint(0, 0), host.client.viewport()->size());
    EXPECT_TRUE(area.contains(frame.geometry())) << "caption and close box inside the client";
    EXPECT_EQ(view.PictureSize(), QSize(900, 700));

    // A frame placed where its picture runs past the area's edge moves back inside it.
    QBImageView& next = host.Open(ViewFixture("picture.gif"));
    // At 200,150 a picture of 300 x 180 would reach to 500,330, past the 360 x 260 client. The
    // frame has to move and not shrink, as the picture itself fits.
    ViewHost::Frame(next).move(200, 150);
    next.FitFrame();
    EXPECT_EQ(next.size(), QSize(300, 180));
    EXPECT_TRUE(area.contains(ViewHost::Frame(next).geometry()));
}

TEST(QBImageView, APictureThatCannotBeReadSaysWhyAndMakesNoView) {
    DialogHooks hooks;
    QTemporaryDir dir;
    auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile is local, so it is closed and its bytes are on disk before the caller opens
        // the path that is returned.
        return file.fileName();
    };
    // The folder exists under a picture's name, so a check for existence alone would let it pass
    // as a file.
    QDir(dir.path()).mkdir("folder.bmp");
    struct Case {
        QString path;
        int reason; // the string that says why
    };
    // The strings tell three failures apart: the file is missing, it could not be read, or it
    // could not be read and a further cause is given. The length of cut.pcx is passed explicitly,
    // so exactly three bytes are written.
    const Case cases[] = {
        {dir.filePath("missing.gif"), res::kStrPictureMissing},
        {write("cut.pcx", QByteArray("\x0a\x05\x01", 3)), res::kStrPictureNotRead},
        {write("empty.tga", QByteArray()), res::kStrPictureNotReadWhy}, // Qt tried it too
        {dir.filePath("folder.bmp"), res::kStrPictureNotRead},
        {write("text.png", "not a picture at all"), res::kStrPictureNotReadWhy},
        {write("text.tif", "II*\0not a tiff"), res::kStrPictureNotReadWhy},
    };
    ViewHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        hooks.messages.clear();
        platform::FileDocument document;
        document.SetDocPath(c.path);
        // The view has no frame here. Its constructor alone reads the file, shows the one message
        // and leaves IsOK false.
        QBImageView view(document);
        EXPECT_FALSE(view.IsOK());
        EXPECT_TRUE(view.StatusText().isEmpty());
        ASSERT_EQ(hooks.messages.size(), 1u);
        const QString& text = hooks.messages[0].text;
        EXPECT_TRUE(
            text.startsWith(platform::LoadString(32552).replace(QLatin1String("%s"), c.path)))
            << text.toStdString();
        // Only the text before %1 is compared, since what is filled in there varies. A string
        // without %1 is taken whole.
        const QString why = platform::LoadString(c.reason).section(QLatin1String("%1"), 0, 0);
        EXPECT_TRUE(text.contains(why)) << text.toStdString();
    }
}

TEST(QBImageView, ASaveThatCannotBeWrittenSaysSoAndKeepsTheName) {
    DialogHooks hooks;
    ViewHost host;
    QBImageView& view = host.Open(ViewFixture("picture.gif"));
    const QString title = ViewHost::Frame(view).windowTitle();
    const QString unwritable = QStringLiteral("/nonexistent-folder/copy.bmp");
    // The hook's answer stands for an accepted dialog, with the name and then the index of the
    // chosen filter. The folder does not exist, so the file cannot be created.
    hooks.answer = {true, unwritable, 0};
    view.CmFileSaveAs();
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_TRUE(hooks.messages[0].text.contains(unwritable));
    // Title and file name may change only after a successful write; otherwise the window would
    // claim to show a file that does not exist.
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
    // The command is first queried and then dispatched, the way a menu uses it, and CmFileSaveAs
    // is not called directly.
    ASSERT_TRUE(platform::QueryCommand({&view}, platform::kCmFileSaveAs).enabled);
    view.DispatchCommand(platform::kCmFileSaveAs);

    ASSERT_EQ(hooks.requests.size(), 1u);
    const platform::FileDialogRequest& request = hooks.requests[0];
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.fileName, "picture.bmp") << "the picture's own name, as a BMP file";
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].patterns, "*.BMP");
    EXPECT_EQ(request.filters[0].defaultExt, "") << "no extension is added";
    EXPECT_EQ(request.filters[1].patterns, "*.PNG");
    EXPECT_EQ(request.filters[1].defaultExt, "PNG");
    for (const platform::FileFilter& filter : request.filters) {
        // Both filters ask before overwriting, so the choice of format cannot skip that question.
        EXPECT_EQ(filter.options, platform::kFdOverwritePrompt | platform::kFdHideReadOnly |
                                      platform::kFdPathMustExist);
    }

    ASSERT_TRUE(QFile::exists(typed));
    EXPECT_FALSE(QFile::exists(dir.filePath("COPY")));
    BMPImage back;
    // The saved file is read back with our own BMP reader and compared with the source picture, so
    // a file that merely exists is not enough.
    ASSERT_NE(back.Read(QFile::encodeName(typed).toStdString()), 0);
    img::RgbPicture saved;
    ASSERT_TRUE(img::ImageToRgb(back, saved));
    EXPECT_TRUE(SamePixels(saved, FilePixels(source)));
    EXPECT_EQ(view.imageHolder->fileName, typed);
    // The caption changes from the bare name "picture.gif" to the full path as typed.
    EXPECT_EQ(frame.windowTitle(), typed);
    EXPECT_EQ(view.GetDocument().GetDocPath(), source) << "the document keeps its path";
    EXPECT_TRUE(imgview::DisplayImage(*view.imageHolder->image).width() > 0);

    // A cancelled dialog writes nothing and leaves the caption.
    hooks.answer = {};
    view.DispatchCommand(platform::kCmFileSaveAs);
    EXPECT_EQ(frame.windowTitle(), typed);
    // The folder still holds just the one file "Copy", which also shows that the save left no
    // temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(QBImageView, SaveAsWritesPngByTheChosenFilterOrTheNamesExtension) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    const QString source = ViewFixture("picture.tga");
    QBImageView& view = host.Open(source);
    view.SetZoom(3.0); // the zoom of the window is not what is saved
    struct Case {
        const char* name;
        int filter;
        const char* format; // what the file holds
    };
    // An extension in the name wins over the filter: "named.png" is a PNG under the BMP filter and
    // "named.BMP" a BMP under the PNG filter. Only a name without an extension leaves the choice
    // to the filter.
    for (const Case& c : {Case{"by-filter", 1, "png"}, Case{"named.png", 0, "png"},
                          Case{"named.BMP", 1, "bmp"}, Case{"plain", 0, "bmp"}}) {
        SCOPED_TRACE(c.name);
        hooks.answer = {true, dir.filePath(c.name), c.filter};
        view.CmFileSaveAs();
        QImageReader reader(dir.filePath(c.name));
        // "by-filter" and "plain" have no extension, so for them Qt can tell the format only from
        // the bytes in the file.
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
        const img::RgbPicture pixels = FilePixels(source);
        ASSERT_EQ(saved.size(), QSize(int(pixels.width), int(pixels.height)));
        EXPECT_EQ(saved.pixel(3, 2), pixels.At(3, 2));
    }
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4) << "no temporary files left";
}

TEST(QBImageView, PrintsBlankPagesButKeepsShowingThePictureMeanwhile) {
    DialogHooks hooks;
    ViewHost host;
    QBImageView& view = host.Open(ViewFixture("picture.bmp"));
    // This stands for a print job under way. The hook is static and would reach each later view,
    // so it is emptied again before the first check.
    QBImageView::printingInProgress = [] { return true; };
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter has to be gone before the page is compared, hence the inner block.
        QPainter dc(&page);
        view.Paint(dc, true, page.rect());
    }
    const QImage shown = view.grab().toImage();
    QBImageView::printingInProgress = {};
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The page was filled with white beforehand, so it stays equal to a blank one only if Paint
    // drew nothing on it.
    EXPECT_EQ(page, blank);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32).pixel(0, 0),
              FilePixels(ViewFixture("picture.bmp")).At(0, 0));
}

namespace {

// A picture of distinct pixels, saved as a 24-bit BMP: what is shown can be told apart.
QString PatternBmp(const QTemporaryDir& dir, const QString& name, QSize size) {
    QImage pattern(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Red and green repeat after 256 pixels, so blue counts the repeats, across in its low
            // four bits and down in its high four. The pixel at 300,260 is 44, 4 and 1 + 16 = 17.
            // Colours stay distinct up to 4096 pixels each way.
            pattern.setPixel(x, y, qRgb(x & 255, y & 255, (x / 256 + y / 256 * 16) & 255));
        }
    }
    const QString path = dir.filePath(name);
    EXPECT_TRUE(pattern.save(path, "BMP"));
    return path;
}

QImage Shown(QBImageView& view) {
    // Waiting events run first, so the picture grabbed shows the last zoom or scroll. The viewport
    // is grabbed and not the view, which keeps the scroll bars out of the coordinates.
    QCoreApplication::processEvents();
    return view.Scroller().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb PatternAt(int x, int y) {
    // The same formula as in PatternBmp; the two have to be changed together.
    return qRgb(x & 255, y & 255, (x / 256 + y / 256 * 16) & 255);
}

} // namespace

TEST(ZoomSteps, StepsClampFitAndScale) {
    EXPECT_DOUBLE_EQ(imgview::ZoomInStep(1.0), 1.5);
    EXPECT_DOUBLE_EQ(imgview::ZoomOutStep(1.0), 2.0 / 3);
    EXPECT_DOUBLE_EQ(imgview::ZoomInStep(0.3), 1.0 / 3) << "a fitted zoom goes to the next step";
    // 0.3 lies between the steps 1/4 and 1/3, so stepping goes to the nearest step on the wanted
    // side and does not multiply the current zoom.
    EXPECT_DOUBLE_EQ(imgview::ZoomOutStep(0.3), 0.25);
    EXPECT_DOUBLE_EQ(imgview::ZoomInStep(imgview::kMaxZoom), imgview::kMaxZoom);
    EXPECT_DOUBLE_EQ(imgview::ZoomOutStep(imgview::kMinZoom), imgview::kMinZoom);
    EXPECT_DOUBLE_EQ(imgview::ZoomOutStep(imgview::ZoomInStep(2.0)), 2.0) << "and back";
    // The width allows 800 / 4000 = 0.2 and the height 900 / 3000 = 0.3. The smaller one is taken,
    // so that both sides fit.
    EXPECT_DOUBLE_EQ(imgview::FitZoom({4000, 3000}, {800, 900}), 0.2);
    EXPECT_DOUBLE_EQ(imgview::FitZoom({1, 1}, {800, 900}), imgview::kMaxZoom);
    EXPECT_DOUBLE_EQ(imgview::FitZoom({65535, 10}, {10, 10}), imgview::kMinZoom);
    // An empty picture has no width to divide by, so it gets the neutral zoom 1.
    EXPECT_DOUBLE_EQ(imgview::FitZoom({}, {10, 10}), 1.0);
    EXPECT_EQ(imgview::ScaledSize({4000, 3000}, 0.2), QSize(800, 600));
    // 3 / 16 and 1 / 16 would both round to 0, and a size of 0 could not be shown.
    EXPECT_EQ(imgview::ScaledSize({3, 1}, 1.0 / 16), QSize(1, 1)) << "never below a pixel";
    // The widest picture at 32 times is 65535 * 32 = 2097120 pixels, which is well within an int.
    EXPECT_EQ(imgview::ScaledSize({65535, 65535}, 32), QSize(2097120, 2097120));
}

TEST(QBImageView, ALargePictureScrollsZoomsAboutAPointAndFits) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    QBImageView& view = host.Open(PatternBmp(dir, "big.bmp", {700, 500}));
    QAbstractScrollArea& scroller = view.Scroller();
    QScrollBar* h = scroller.horizontalScrollBar();
    QScrollBar* v = scroller.verticalScrollBar();
    // The size is taken while both scroll bars show, so it is smaller than the whole window and
    // must not be used for the fitted zoom below.
    const QSize port = scroller.viewport()->size();
    EXPECT_TRUE(h->isVisible() && v->isVisible()) << "larger than the window at 1:1";
    // The bar ends where the picture's last column meets the viewport's last column, so its range
    // is the picture less the viewport and leaves no empty strip.
    EXPECT_EQ(h->maximum(), 700 - port.width());
    EXPECT_EQ(v->maximum(), 500 - port.height());
    EXPECT_EQ(view.StatusText(), "700 x 500, 24 bits, 100%");

    h->setValue(h->maximum());
    v->setValue(60);
    QImage shown = Shown(view);
    // With the bar at 700 less the viewport width, the left column shows that picture column and
    // the right one shows column 699.
    EXPECT_EQ(shown.pixel(0, 0), PatternAt(h->maximum(), 60));
    EXPECT_EQ(shown.pixel(port.width() - 1, port.height() - 1),
              PatternAt(699, 60 + port.height() - 1))
        << "the right edge scrolled into view";

    // Zoom in about a viewport point: the picture pixel under it stays under it.
    const QPoint anchor(40, 30);
    // The origin is where the picture's top left corner lies in the viewport, negative once
    // scrolled. At zoom 1 the difference is the picture pixel itself; at another zoom it would
    // also have to be divided by the zoom.
    const QPoint under = (anchor - view.PictureOrigin());
    view.SetZoom(4.0, anchor);
    EXPECT_EQ(view.StatusText(), "700 x 500, 24 bits, 400%");
    shown = Shown(view);
    EXPECT_EQ(shown.pixel(anchor), PatternAt(under.x(), under.y()));
    // Each picture pixel is a 4 x 4 square.
    const QPoint corner = view.PictureOrigin();
    // Picks a picture pixel whose square begins 5 to 8 viewport pixels from the edge. The scroll
    // position may cut the outermost square, but this one is whole, so all of its 4 x 4 pixels can
    // be checked.
    const int px = (8 - corner.x()) / 4, py = (8 - corner.y()) / 4;
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            EXPECT_EQ(shown.pixel(corner.x() + 4 * px + dx, corner.y() + 4 * py + dy),
                      PatternAt(px, py));
        }
    }

    // Fit to Window: the whole picture in the window, no scroll bars, kept fitted as the
    // frame changes; Actual Size ends it.
    view.DispatchCommand(res::kCmdFitToWindow);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.Fitting());
    EXPECT_FALSE(h->isVisible() || v->isVisible());
    // With the bars gone the whole scroll area is free, so the zoom is worked out from the
    // scroller's size and not from the viewport size taken earlier.
    EXPECT_DOUBLE_EQ(view.Zoom(), imgview::FitZoom({700, 500}, scroller.size()));
    // The fallback of value_or is in each case the wrong answer, so a command that reports no
    // check mark at all fails too.
    EXPECT_TRUE(platform::QueryCommand({&view}, res::kCmdFitToWindow).checked.value_or(false));
    EXPECT_FALSE(platform::QueryCommand({&view}, res::kCmdActualSize).checked.value_or(true));
    platform::MdiChild& frame = ViewHost::Frame(view);
    // Resizing the frame must work out a new zoom without another command, as long as fitting is
    // on.
    frame.resize(frame.width() - 60, frame.height() - 40);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.Zoom(), imgview::FitZoom({700, 500}, scroller.size()));
    shown = Shown(view);
    EXPECT_EQ(shown.pixel(0, 0), PatternAt(0, 0));
    view.DispatchCommand(res::kCmdActualSize);
    EXPECT_FALSE(view.Fitting());
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.0);
    EXPECT_TRUE(platform::QueryCommand({&view}, res::kCmdActualSize).checked.value_or(false));

    // What is printed is the picture itself, whatever the zoom.
    view.SetZoom(0.25);
    // At a quarter zoom the window shows 175 x 125 pixels, but printing has to get all 700 x 500,
    // with the far corners in place.
    const QImage printed = view.PictureForPrinting();
    EXPECT_EQ(printed.size(), QSize(700, 500));
    EXPECT_EQ(printed.pixel(699, 0), PatternAt(699, 0));
    EXPECT_EQ(printed.pixel(0, 499), PatternAt(0, 499));
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(QBImageView, CtrlWheelZoomsAboutThePointerAndAPlainWheelScrolls) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    QBImageView& view = host.Open(PatternBmp(dir, "wheel.bmp", {600, 600}));
    QWidget* port = view.Scroller().viewport();
    // A wheel notch is 120 units of angle. The event goes to the viewport, the widget that lies
    // under the pointer in a scroll area.
    auto wheel = [port](QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &event);
    };
    wheel({50, 50}, -120, Qt::NoModifier);
    EXPECT_GT(view.Scroller().verticalScrollBar()->value(), 0) << "scrolled down";
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.0);

    const QPoint at(70, 40);
    const QPoint under = at - view.PictureOrigin();
    wheel(at, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.5);
    // 60 is half a notch, as fine wheels and touchpads send. The halves have to be added up, or
    // such a device would either zoom too fast or not at all.
    wheel(at, 60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.5) << "half a notch waits for the other half";
    wheel(at, 60, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 2.0);
    // The pointer's picture pixel was noted before the first step, so it has to hold still through
    // both zooms and not drift by rounding.
    EXPECT_EQ(Shown(view).pixel(at), PatternAt(under.x(), under.y()));
    // Two notches in one event have to take two steps, from 2.0 over 1.5 to 1.0.
    wheel(at, -240, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.0);
}

TEST(QBImageView, ATinyPictureKeepsAFrameThatCanBeGrabbedAndZoomStopsAtItsLimits) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    QBImageView& view = host.Open(PatternBmp(dir, "dot.bmp", {1, 1}));
    platform::MdiChild& frame = ViewHost::Frame(view);
    // A frame shrunk to one pixel could not be moved or closed with the mouse, so the view has a
    // least size and the picture may be smaller than its window.
    EXPECT_GE(view.width(), QBImageView::kMinClientSize.width());
    EXPECT_GE(view.height(), QBImageView::kMinClientSize.height());
    EXPECT_GE(frame.minimumWidth(), QBImageView::kMinClientSize.width());
    EXPECT_EQ(Shown(view).pixel(0, 0), PatternAt(0, 0));

    // Forty steps are more than the scale has, so the surplus commands arrive at the limit and
    // must change nothing.
    for (int i = 0; i < 40; ++i) {
        view.DispatchCommand(res::kCmdZoomIn);
    }
    EXPECT_DOUBLE_EQ(view.Zoom(), imgview::kMaxZoom);
    // At the limit only the command that would go further is disabled; the way back stays open.
    EXPECT_FALSE(platform::QueryCommand({&view}, res::kCmdZoomIn).enabled);
    EXPECT_TRUE(platform::QueryCommand({&view}, res::kCmdZoomOut).enabled);
    EXPECT_FALSE(view.Scroller().horizontalScrollBar()->isVisible());
    for (int i = 0; i < 40; ++i) {
        view.DispatchCommand(res::kCmdZoomOut);
    }
    EXPECT_DOUBLE_EQ(view.Zoom(), imgview::kMinZoom);
    EXPECT_FALSE(platform::QueryCommand({&view}, res::kCmdZoomOut).enabled);
    EXPECT_GE(view.width(), QBImageView::kMinClientSize.width());
    EXPECT_EQ(Shown(view).pixel(0, 0), PatternAt(0, 0)) << "a pixel, however small the zoom";
}

TEST(QBImageView, AFrameFittedToThePictureFollowsItsZoomWhileThereIsRoom) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    QBImageView& view = host.Open(PatternBmp(dir, "small.bmp", {150, 100}));
    EXPECT_EQ(view.size(), QSize(150, 100));
    view.DispatchCommand(res::kCmdZoomIn);
    QCoreApplication::processEvents();
    // One step up is 1.5, so the view grows from 150 x 100 to 225 x 150 and the frame with it,
    // without scroll bars.
    EXPECT_EQ(view.size(), QSize(225, 150));
    EXPECT_FALSE(view.Scroller().horizontalScrollBar()->isVisible());
    view.SetZoom(3.0); // 450 x 300: more than the client area holds
    QCoreApplication::processEvents();
    platform::MdiChild& frame = ViewHost::Frame(view);
    const QRect area(QPoint(0, 0), host.client.viewport()->size());
    // Now the frame stops growing at the client's edge and the scroll bars take over what is left.
    EXPECT_TRUE(area.contains(frame.geometry()));
    EXPECT_TRUE(view.Scroller().horizontalScrollBar()->isVisible());
    view.DispatchCommand(res::kCmdActualSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.size(), QSize(150, 100)) << "no larger than the picture";
}

TEST(ImageDisplay, PalettedAnd24BitPicturesAreShownFromTheRecordsOwnRows) {
    QtApp();
    struct Case {
        const char* fixture;
        QImage::Format format;
        // Says whether the shown image uses the record's memory directly. QImage has no format
        // with 4 bits to a pixel, so that picture alone has to be copied, into one byte for each
        // pixel.
        bool ownRows;
    };
    for (const Case& c : {Case{"bmp_24bit.bmp", QImage::Format_BGR888, true},
                          Case{"bmp_8bit.bmp", QImage::Format_Indexed8, true},
                          Case{"bmp_1bit.bmp", QImage::Format_Mono, true},
                          Case{"bmp_4bit.bmp", QImage::Format_Indexed8, false}}) {
        SCOPED_TRACE(c.fixture);
        std::unique_ptr<Image> image = img::MakeImageForFile(NativePath(ImageFixture(c.fixture)));
        ASSERT_EQ(image->Read(NativePath(ImageFixture(c.fixture))), 1);
        const imgview::DisplayForm& form = imgview::Display(*image);
        EXPECT_EQ(form.image.format(), c.format);
        const ImageData& data = *image->Data();
        const auto* bits = form.image.constBits();
        // True when the first shown byte lies inside the record's own block. Such an image is only
        // a window onto that memory, so the record has to outlive it.
        EXPECT_EQ(bits >= data.dib && bits < data.dib + data.dibSize, c.ownRows);
        // Whatever the form, the picture drawn and the one printed are the reference.
        const img::RgbPicture reference = LoadPpm(
            ImageFixture(QString(c.fixture).replace(QLatin1String(".bmp"), QLatin1String(".ppm"))));
        const QImage upright = imgview::UprightImage(*image).convertToFormat(QImage::Format_RGB32);
        // QImage does not clear its memory, so the drawing has to cover the whole area for the
        // comparison to hold.
        QImage drawn(upright.size(), QImage::Format_RGB32);
        {
            QPainter dc(&drawn);
            imgview::Draw(*image, dc, 0, 0, 0, 0);
        }
        ASSERT_EQ(upright.size(), QSize(int(reference.width), int(reference.height)));
        int wrong = 0;
        for (int y = 0; y < upright.height(); ++y) {
            for (int x = 0; x < upright.width(); ++x) {
                wrong += upright.pixel(x, y) != reference.At(x, y) ? 1 : 0;
                wrong += drawn.pixel(x, y) != reference.At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(QBImageView, NoMemoryForThePictureIsAMessageAndNoView) {
    DialogHooks hooks;
    QTemporaryDir dir;
    ViewHost host;
    QBImageView& other = host.Open(ViewFixture("picture.gif"));
    // A 4-bit picture needs a copy to be shown; a limit below its size stands for memory
    // that runs out. Then memory running out while a picture is read.
    const QString fourBit = CopyAs(ImageFixture("bmp_4bit.bmp"), dir, "four.bmp");
    // Sixteen bytes are far too few for the copy, so making the display form fails although the
    // file itself was read. The limit is global and is set back to 0 after the block.
    imgview::SetDisplayCopyLimit(16);
    {
        platform::FileDocument document;
        document.SetDocPath(fourBit);
        QBImageView view(document);
        EXPECT_FALSE(view.IsOK());
    }
    imgview::SetDisplayCopyLimit(0);
    // The exception has to be caught inside the view: it must become a message and a view that is
    // not OK, and may not leave the constructor.
    ImageViewWindow::readHook = [](const QString&) { throw std::bad_alloc(); };
    {
        platform::FileDocument document;
        document.SetDocPath(ViewFixture("picture.tga"));
        QBImageView view(document);
        EXPECT_FALSE(view.IsOK());
    }
    // The hook is static, so left in place it would make each later picture fail.
    ImageViewWindow::readHook = {};
    ASSERT_EQ(hooks.messages.size(), 2u);
    for (const Message& message : hooks.messages) {
        EXPECT_TRUE(message.text.contains(platform::LoadString(res::kStrPictureNoMemory)))
            << message.text.toStdString();
    }
    EXPECT_TRUE(hooks.messages[0].text.contains(fourBit));
    // The picture opened first keeps its size, depth and zoom, so a failure in one view does not
    // reach another.
    EXPECT_EQ(other.StatusText(), "300 x 180, 4 bits, 100%") << "the other picture stays";
}

TEST(QBImageView, AReducedPictureAveragesWhatSamplingWouldDrop) {
    DialogHooks hooks;
    QTemporaryDir dir;
    // One white row in four: sampled at a quarter it would be all black or all white.
    QImage stripes(400, 400, QImage::Format_RGB888);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            // One row in four is white, so the average brightness is 255 / 4, about 64.
            stripes.setPixel(x, y, y % 4 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    const QString path = dir.filePath("stripes.bmp");
    ASSERT_TRUE(stripes.save(path, "BMP"));
    ViewHost host;
    QBImageView& view = host.Open(path);
    view.SetZoom(0.25);
    const QImage shown = Shown(view);
    for (QPoint at : {QPoint(10, 10), QPoint(50, 77), QPoint(99, 99)}) {
        // At a quarter zoom each shown pixel stands for four rows, one white and three black. The
        // margin of 12 leaves room for rounding and for the filter, but not for the 0 or 255 that
        // sampling would give.
        EXPECT_NEAR(qGray(shown.pixel(at)), 64, 12) << at.x() << "," << at.y();
    }
    // Past the copy limit the picture is still shown, sampled.
    imgview::SetDisplayCopyLimit(1000);
    view.SetZoom(0.5);
    // The view has to be drawn while the limit still holds; put back earlier, the limit would let
    // the averaged copy be made and the other way would go untested.
    const QImage sampled = Shown(view);
    imgview::SetDisplayCopyLimit(0);
    // Sampling may give black or white here, so the test asks only that the point does not have
    // the view's Dark colour.
    EXPECT_NE(sampled.pixel(10, 10), view.palette().color(QPalette::Dark).rgb());
}
