#include "gui/povedit/script_colours.h"

#include <cmath>

namespace {

// Below this luminance the light inks read better than the dark ones.
constexpr double kDarkBackgroundLuminance = 0.18;
// The gutter's strip lies this share of the way from the editor's background to its text.
constexpr double kGutterShade = 0.12;
constexpr double kGutterNumberShade = 0.65;

double Channel(double value) {
    // sRGB to linear light, as WCAG 2 defines it.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) +
           0.0722 * Channel(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

PovColours LightBackgroundPovColours() {
    return DefaultPovColours();
}

PovColours DarkBackgroundPovColours() {
    return {QColor(0xe0, 0x9c, 0xf0), QColor(0x8c, 0xb4, 0xff), QColor(0xff, 0xa0, 0x8c),
            QColor(0x86, 0xd4, 0x86), QColor(0x6c, 0xd8, 0xe8)};
}

bool IsDarkBackground(const QColor& background) {
    return RelativeLuminance(background) < kDarkBackgroundLuminance;
}

QColor ReadableOn(const QColor& colour, const QColor& background, double minimum) {
    if (ContrastRatio(colour, background) >= minimum) {
        return colour;
    }
    const QColor end = IsDarkBackground(background) ? QColor(Qt::white) : QColor(Qt::black);
    // The contrast grows along the way to the end, which reaches 4.58 on any background:
    // the least share of the way that is enough.
    double low = 0.0;
    double high = 1.0;
    for (int i = 0; i < 20; ++i) {
        const double middle = 0.5 * (low + high);
        if (ContrastRatio(Mix(colour, end, middle), background) >= minimum) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return Mix(colour, end, high);
}

PovColours PovColoursFor(const QColor& background) {
    PovColours set =
        IsDarkBackground(background) ? DarkBackgroundPovColours() : LightBackgroundPovColours();
    for (QColor* colour : {&set.directive, &set.keyword, &set.string, &set.comment, &set.number}) {
        *colour = ReadableOn(*colour, background);
    }
    return set;
}

GutterColours GutterColoursFor(const QColor& editorBackground, const QColor& editorText) {
    GutterColours gutter;
    gutter.background = Mix(editorBackground, editorText, kGutterShade);
    gutter.number =
        ReadableOn(Mix(editorBackground, editorText, kGutterNumberShade), gutter.background);
    return gutter;
}
