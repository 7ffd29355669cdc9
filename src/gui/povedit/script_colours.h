#pragma once
// The script view's colours for the palette it is shown in: one set of syntax colours for
// light backgrounds and one for dark ones, and the line-number gutter's, each made
// readable against the editor's actual background (a contrast of at least 4.5 : 1 in the
// WCAG sense, the level asked of normal text).

#include "gui/povedit/pov_highlighter.h"

#include <QColor>

// WCAG 2 relative luminance (0 black ... 1 white) and contrast ratio (1 ... 21).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

inline constexpr double kMinimumTextContrast = 4.5;

// The tuned sets: dark inks for light paper, light inks for dark paper.
PovColours LightBackgroundPovColours();
PovColours DarkBackgroundPovColours();

// True when background is dark enough for the light inks.
bool IsDarkBackground(const QColor& background);

// colour, moved towards black on a light background or white on a dark one just as far as
// it takes to reach minimum contrast against background.
QColor ReadableOn(const QColor& colour, const QColor& background,
                  double minimum = kMinimumTextContrast);

// The set for background, each colour made readable on it.
PovColours PovColoursFor(const QColor& background);

struct GutterColours {
    QColor background;
    QColor number;
};
// A strip a little apart from the editor's background, its numbers readable on it.
GutterColours GutterColoursFor(const QColor& editorBackground, const QColor& editorText);
