// With a dark palette the dialogs and the bars follow it, and every button picture still
// reads: its outline stands out from the dark face.
#include "app_fixture.h"

#include "gui/dialogs/qb_model_params_dlg.h"
#include "gui/dialogs/qb_tessellate_params_dlg.h"
#include "platform/control_bar.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// Fills the active and the inactive group alike, so a window without focus gives the same dark
// colours as one with it. The disabled group is left as the default palette has it.
QPalette DarkPalette() {
    QPalette dark;
    const QColor face(53, 53, 53);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, face);
        dark.setColor(group, QPalette::Button, face);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Text, Qt::white);
    }
    return dark;
}

// The desktop's palette for as long as it lives.
struct DarkDesktop {
    // The old palette is copied in the initialiser, before the body replaces it. The destructor
    // puts it back, so a later test in the same process does not start dark.
    DarkDesktop() : previous(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
    ~DarkDesktop() { QApplication::setPalette(previous); }
    QPalette previous;
};

// The Rec. 709 weights add up to 1 and are applied to the 8-bit channels without gamma correction,
// so a gray keeps its own value: the face of 53 gives 53.
double Luminance(QColor c) {
    return 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
}

// The share of the picture's edge pixels (drawn, beside an undrawn one) that stand out
// from the face they lie on.
double ReadableEdge(const QImage& picture, QColor face) {
    // One format with straight alpha, so the blend below can multiply by the alpha itself.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // A place outside the image counts as undrawn, which makes drawn pixels on the border edge
    // pixels. The bounds are tested first because pixel() needs a valid position.
    const auto drawn = [&image](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               qAlpha(image.pixel(x, y)) > 128;
    };
    int edge = 0;
    int readable = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Undrawn pixels are passed over, and so are inner ones with all four direct
            // neighbours drawn; diagonal neighbours do not count.
            if (!drawn(x, y) ||
                (drawn(x - 1, y) && drawn(x + 1, y) && drawn(x, y - 1) && drawn(x, y + 1))) {
                continue;
            }
            const QRgb p = image.pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            // The colour as seen once laid over the face. Opaque black on 53 differs by 53 and
            // fails the limit of 60, while opaque white differs by 202 and passes.
            const QColor shown(int(a * qRed(p) + (1 - a) * face.red()),
                               int(a * qGreen(p) + (1 - a) * face.green()),
                               int(a * qBlue(p) + (1 - a) * face.blue()));
            ++edge;
            readable += std::abs(Luminance(shown) - Luminance(face)) > 60 ? 1 : 0;
        }
    }
    // A picture with nothing drawn has no edge and scores 0, so it fails the 0.9 asked for below.
    return edge > 0 ? double(readable) / edge : 0;
}

} // namespace

TEST(DarkPalette, DialogsAndBarsFollowThePaletteRatherThanTheirGrayFace) {
    // Locals are destroyed in reverse order: the dialogs and the program are gone before
    // DarkDesktop restores the palette.
    QtApp();
    DarkDesktop dark; // as the desktop's theme gives it, before any window is made
    StartedApp s;
    const QColor face = DarkPalette().color(QPalette::Window);
    QBModelParamsDlg settings(&s.Frame());
    EXPECT_EQ(settings.palette().color(QPalette::Window), face) << "Modeler Settings";
    EXPECT_EQ(settings.palette().color(QPalette::WindowText), QColor(Qt::white));
    QBTessellateParamsDlg volume(&s.Frame());
    EXPECT_EQ(volume.palette().color(QPalette::Window), face) << "Volume Options";
    EXPECT_EQ(s.app->toolBar->palette().color(QPalette::Window), face);
    EXPECT_EQ(s.app->commandBar->palette().color(QPalette::Window), face);
}

TEST(DarkPalette, ALightDesktopKeepsTheGrayFace) {
    StartedApp s;
    QBModelParamsDlg settings(&s.Frame());
    EXPECT_EQ(settings.palette().color(QPalette::Window), QColor(192, 192, 192));
}

TEST(DarkPalette, EveryButtonPictureReadsOnADarkFace) {
    StartedApp s;
    const QColor face = DarkPalette().color(QPalette::Window);
    // No dark palette is set here: the pictures come straight from the resources, and ReadableEdge
    // does the blending with the face.
    for (platform::ControlBar* bar : {s.app->commandBar, s.app->toolBar}) {
        for (platform::ButtonGadget* button : bar->Buttons()) {
            for (const char* suffix : {"", "@2x"}) {
                const QString path = QStringLiteral(":/bitmaps/%1%2.png")
                                         .arg(button->BitmapId())
                                         .arg(QString::fromLatin1(suffix));
                const QImage picture(path);
                ASSERT_FALSE(picture.isNull()) << path.toStdString();
                EXPECT_GE(ReadableEdge(picture, face), 0.9) << path.toStdString();
            }
        }
    }
}
