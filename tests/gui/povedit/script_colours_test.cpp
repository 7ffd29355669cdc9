// The script view's colours: each set readable on the backgrounds it is made for, every
// colour readable on whatever background the palette gives, and the view following a
// change of palette.

#include "platform/qt_app.h"

#include "gui/povedit/line_number_gutter.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/povedit/script_colours.h"
#include "platform/text_file_document.h"

#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that the syntax inks and gutter numbers keep at least kMinimumTextContrast against their
// background: first the two fixed sets, then the colours worked out for a given background, and
// last a live view whose palette changes. Inks flattens a PovColours into a list, so the tests can
// loop over the inks and compare two sets in one expectation. An ink that is not listed here is
// left out of the contrast checks.
std::vector<QColor> Inks(const PovColours& set) {
    return {set.directive, set.keyword, set.string, set.comment, set.number};
}

// Backgrounds from black to white in steps, with a few tinted ones.
std::vector<QColor> Backgrounds() {
    std::vector<QColor> all;
    // Steps of 5 land exactly on 255 (51 * 5), so pure black and pure white are both among the
    // greys.
    for (int v = 0; v <= 255; v += 5) {
        all.emplace_back(v, v, v);
    }
    for (QColor tinted :
         {QColor(0x00, 0x2b, 0x36), QColor(0xfd, 0xf6, 0xe3), QColor(0x3c, 0x00, 0x00),
          QColor(0x00, 0x40, 0x80), QColor(0x80, 0x80, 0x00), QColor(0x60, 0x60, 0xc0)}) {
        all.push_back(tinted);
    }
    return all;
}

// Pins the measure the other tests rely on. Black has luminance 0 and white 1, so the ratio is (1
// + 0.05) / (0 + 0.05) = 21, while equal colours give 1.
TEST(ContrastRatio, MatchesTheWcagFigures) {
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // #777777 on white is the well-known 4.48: just short of 4.5.
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // With green and blue at zero, the luminance of full red is the red weight alone.
    EXPECT_NEAR(RelativeLuminance(QColor(0xff, 0x00, 0x00)), 0.2126, 1e-6);
}

TEST(ScriptColours, EachSetReadsOnTheBackgroundsItIsTunedFor) {
    struct Case {
        const char* name;
        PovColours set;
        std::vector<QColor> backgrounds;
    };
    const Case cases[] = {
        {"light set",
         LightBackgroundPovColours(),
         {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), QColor(0xe0, 0xe0, 0xe0)}},
        {"dark set",
         DarkBackgroundPovColours(),
         {QColor(Qt::black), QColor(0x1e, 0x1e, 0x1e), QColor(0x2a, 0x2a, 0x2a),
          QColor(0x35, 0x35, 0x35), QColor(0x40, 0x40, 0x40)}},
    };
    for (const Case& c : cases) {
        for (const QColor& background : c.backgrounds) {
            for (const QColor& ink : Inks(c.set)) {
                EXPECT_GE(ContrastRatio(ink, background), kMinimumTextContrast)
                    << c.name << ": " << ink.name().toStdString() << " on "
                    << background.name().toStdString();
            }
        }
    }
}

TEST(ScriptColours, EveryBackgroundGetsReadableSyntaxAndGutterColours) {
    for (const QColor& background : Backgrounds()) {
        const std::string name = background.name().toStdString();
        for (const QColor& ink : Inks(PovColoursFor(background))) {
            EXPECT_GE(ContrastRatio(ink, background), kMinimumTextContrast) << name;
        }
        // The gutter gets a text colour that suits the background, so a palette whose text is
        // close to its base is not covered here.
        const QColor text = IsDarkBackground(background) ? QColor(Qt::white) : QColor(Qt::black);
        const GutterColours gutter = GutterColoursFor(background, text);
        EXPECT_GE(ContrastRatio(gutter.number, gutter.background), kMinimumTextContrast) << name;
        EXPECT_NE(gutter.background, background) << name << ": the strip stands apart";
    }
    // A dark background takes the light inks as they are tuned, a light one the dark inks.
    EXPECT_EQ(Inks(PovColoursFor(QColor(0x20, 0x20, 0x20))), Inks(DarkBackgroundPovColours()));
    EXPECT_EQ(Inks(PovColoursFor(Qt::white)), Inks(LightBackgroundPovColours()));
}

TEST(ScriptColours, ViewFollowsADarkPaletteInItsTextAndGutter) {
    QtApp();
    platform::TextFileDocument document;
    QBPOVEditView view(document);
    view.setPlainText(QStringLiteral("#declare R = 1.5; // radius\nsphere { 0, R }\n"));
    view.resize(400, 200);
    view.show();
    // Painting once under the old palette gives the lines their first colours, so the later check
    // sees a recolouring and not a first colouring.
    view.viewport()->repaint();
    QPalette dark = view.palette();
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
    view.setPalette(dark);
    view.viewport()->repaint();
    QCoreApplication::processEvents();

    const PovColours expected = PovColoursFor(QColor(0x1e, 0x1e, 0x1e));
    const QTextBlock first = view.document()->firstBlock();
    // Stays invalid if no range matches, and then the comparison with the expected ink fails.
    QColor number;
    // The inks are read from the format ranges of the block's layout. A range counts only if it
    // covers exactly "1.5", so a number split over two ranges would not be found.
    for (const QTextLayout::FormatRange& range : first.layout()->formats()) {
        if (first.text().mid(range.start, range.length) == QStringLiteral("1.5")) {
            number = range.format.foreground().color();
        }
    }
    EXPECT_EQ(number, expected.number) << "the painted lines are coloured again";
    EXPECT_GE(ContrastRatio(number, QColor(0x1e, 0x1e, 0x1e)), kMinimumTextContrast);
    // A reference, not a copy: the last check reads the same gutter again after the light palette
    // is set.
    const LineNumberGutter& gutter = *view.Gutter();
    EXPECT_TRUE(IsDarkBackground(gutter.background));
    EXPECT_GE(ContrastRatio(gutter.numberColour, gutter.background), kMinimumTextContrast);

    // Back to a light palette, back to the light inks.
    QPalette light = view.palette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    view.setPalette(light);
    view.viewport()->repaint();
    EXPECT_EQ(view.Highlighter()->Colours().number, LightBackgroundPovColours().number);
    EXPECT_FALSE(IsDarkBackground(gutter.background));
}

} // namespace
