/*
 * Splits one line of a POV-Ray script into coloured pieces in a single pass from left to right.
 * ScanPovLine looks at the character under its index, picks the kind of piece that starts there,
 * finds its end and moves the index past it; words are looked up in a sorted table and dropped
 * when they are not reserved. Nothing is kept between calls: the comment depth a call returns is
 * what the caller passes in for the next line, so lines have to be read in order from a known
 * depth. The output list is optional, for callers that need just the depth.
 */
#include "gui/povedit/pov_syntax.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// POV-Ray 3.7's reserved words, sorted (the lookup searches them by halves).
// clang-format off
constexpr const char* kKeywords[] = {
    "aa_level", "aa_threshold", "abs", "absorption", "accuracy", "acos", "acosh", "adaptive",
    "adc_bailout", "agate", "agate_turb", "all", "all_intersections", "alpha", "altitude",
    "always_sample", "ambient", "ambient_light", "angle", "aperture", "append", "arc_angle",
    "area_light", "array", "asc", "ascii", "asin", "asinh", "assumed_gamma", "atan", "atan2",
    "atanh", "autostop", "average", "b_spline", "background", "bezier_spline", "bicubic_patch",
    "black_hole", "blob", "blue", "blur_samples", "bounded_by", "box", "boxed", "bozo",
    "brick", "brick_size", "brightness", "brilliance", "bump_map", "bump_size", "bumps",
    "camera", "caustics", "ceil", "cells", "charset", "checker", "chr", "circular", "clipped_by",
    "clock", "clock_delta", "clock_on", "collect", "color", "color_map", "colour", "colour_map",
    "component", "composite", "concat", "cone", "confidence", "conic_sweep", "conserve_energy",
    "contained_by", "control0", "control1", "coords", "cos", "cosh", "count", "crackle",
    "crand", "cube", "cubic", "cubic_spline", "cubic_wave", "cutaway_textures", "cylinder",
    "cylindrical", "density", "density_file", "density_map", "dents", "df3", "difference",
    "diffuse", "dimension_size", "dimensions", "direction", "disc", "dispersion",
    "dispersion_samples", "dist_exp", "distance", "div", "double_illuminate", "eccentricity",
    "emission", "error_bound", "evaluate", "exp", "expand_thresholds", "exponent", "exterior",
    "extinction", "face_indices", "facets", "fade_color", "fade_colour", "fade_distance",
    "fade_power", "falloff", "falloff_angle", "false", "file_exists", "filter", "finish",
    "fisheye", "flatness", "flip", "floor", "focal_point", "fog", "fog_alt", "fog_offset",
    "fog_type", "form", "frequency", "fresnel", "function", "gamma", "gather", "gif",
    "global_lights", "global_settings", "gradient", "granite", "gray", "gray_threshold",
    "green", "height_field", "hexagon", "hf_gray_16", "hierarchy", "hollow", "hypercomplex",
    "iff", "image_height", "image_map", "image_pattern", "image_width", "inside",
    "inside_vector", "int", "interior", "interior_texture", "interpolate", "intersection",
    "intervals", "inverse", "ior", "irid", "irid_wavelength", "isosurface", "jitter", "jpeg",
    "julia", "julia_fractal", "lambda", "lathe", "leopard", "light_group", "light_source",
    "linear_spline", "linear_sweep", "ln", "load_file", "location", "log", "look_at",
    "looks_like", "low_error_factor", "magnet", "major_radius", "mandel", "map_type", "marble",
    "material", "material_map", "matrix", "max", "max_extent", "max_gradient",
    "max_intersections", "max_iteration", "max_sample", "max_trace", "max_trace_level",
    "media", "media_attenuation", "media_interaction", "merge", "mesh", "mesh2", "metallic",
    "method", "metric", "min", "min_extent", "minimum_reuse", "mod", "mortar",
    "natural_spline", "nearest_count", "no", "no_bump_scale", "no_image", "no_radiosity",
    "no_reflection", "no_shadow", "noise_generator", "normal", "normal_indices", "normal_map",
    "normal_vectors", "number_of_waves", "object", "octaves", "off", "offset", "omega",
    "omnimax", "on", "once", "onion", "open", "orient", "orientation", "orthographic",
    "panoramic", "parallel", "parametric", "pass_through", "pattern", "perspective", "pgm",
    "phase", "phong", "phong_size", "photons", "pi", "pigment", "pigment_map",
    "pigment_pattern", "planar", "plane", "png", "point_at", "poly", "poly_wave", "polygon",
    "pot", "pow", "ppm", "precision", "precompute", "pretrace_end", "pretrace_start",
    "prism", "prod", "projected_through", "pwr", "quadratic_spline", "quadric", "quartic",
    "quaternion", "quick_color", "quick_colour", "quilted", "radial", "radians", "radiosity",
    "radius", "rainbow", "ramp_wave", "rand", "ratio", "reciprocal", "recursion_limit",
    "red", "reflection", "reflection_exponent", "refraction", "repeat", "rgb", "rgbf", "rgbft",
    "rgbt", "right", "ripples", "rotate", "roughness", "samples", "save_file", "scale",
    "scallop_wave", "scattering", "seed", "select", "shadowless", "sin", "sine_wave", "sinh",
    "size", "sky", "sky_sphere", "slice", "slope", "slope_map", "smooth", "smooth_triangle",
    "solid", "sor", "spacing", "specular", "sphere", "sphere_sweep", "spherical", "spiral1",
    "spiral2", "spline", "split_union", "spotlight", "spotted", "sqr", "sqrt", "str", "strcmp",
    "strength", "strlen", "strlwr", "strupr", "sturm", "substr", "sum", "superellipsoid",
    "sys", "t", "tan", "tanh", "target", "text", "texture", "texture_list", "texture_map",
    "tga", "thickness", "threshold", "tiff", "tightness", "tile2", "tiles", "tolerance",
    "toroidal", "torus", "trace", "transform", "translate", "transmit", "triangle",
    "triangle_wave", "true", "ttf", "turb_depth", "turbulence", "type", "u", "u_steps",
    "ultra_wide_angle", "union", "up", "use_alpha", "use_color", "use_colour", "use_index",
    "utf8", "uv_indices", "uv_mapping", "uv_vectors", "v", "v_steps", "val", "variance",
    "vaxis_rotate", "vcross", "vdot", "vertex_vectors", "vlength", "vnormalize", "vrotate",
    "vstr", "vturbulence", "warp", "water_level", "waves", "width", "wood", "wrinkles",
    "x", "y", "yes", "z",
};
// clang-format on

bool IsWordStart(QChar c) {
    // isLetter accepts letters of any alphabet, so a word such as "été" is read as one piece and
    // then refused by IsPovKeyword, instead of being cut at its accents.
    return c.isLetter() || c == QLatin1Char('_');
}

// Digits count from the second character on, which keeps "mesh2" whole and stops "x1" from being
// read as the reserved word "x" followed by a number.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// ASCII digits alone; digits of other scripts do not start or extend a number.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Takes a half-open range and stores a length: start 4 and end 9 give a token of length 5. Empty
// ranges are dropped, which covers an empty line inside a block comment, and a null list makes the
// call do nothing.
void Add(std::vector<PovToken>* tokens, int start, int end, PovTokenKind kind) {
    if (tokens != nullptr && end > start) {
        tokens->push_back({start, end - start, kind});
    }
}

// The end of a number starting at i: digits, a point and digits, an exponent.
int NumberEnd(QStringView line, int i) {
    // The caller makes sure that i is at a digit, or at a point with a digit after it. For ".5"
    // the first loop moves nowhere and the point branch takes both characters.
    const int n = static_cast<int>(line.size());
    while (i < n && IsDigit(line[i])) {
        ++i;
    }
    // The point is taken even when no digit follows, so "3." is a number of two characters.
    if (i < n && line[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(line[i])) {
            ++i;
        }
    }
    // The exponent is tried with a second index and accepted when a digit really follows. "2e-3"
    // ends at 4, while for "2em" the function returns 1 and leaves "em" to be scanned as a word.
    if (i < n && (line[i] == QLatin1Char('e') || line[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (line[j] == QLatin1Char('+') || line[j] == QLatin1Char('-'))) {
            ++j;
        }
        if (j < n && IsDigit(line[j])) {
            while (j < n && IsDigit(line[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

} // namespace

bool IsPovKeyword(QStringView word) {
    // The limit of 32 keeps the copy and its closing zero inside latin[33]. The reserved words in
    // the table are all shorter, so no match is lost.
    if (word.isEmpty() || word.size() > 32) {
        return false;
    }
    char latin[33];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // The table holds plain ASCII, so such a word cannot match; leaving here also means the
        // cast to char below loses nothing.
        if (c > 0x7f) {
            return false;
        }
        latin[i] = static_cast<char>(c);
    }
    latin[word.size()] = '\0';
    // The comparison is by byte, so the table has to stay in strcmp order: a shorter word before
    // its extensions ("clock", "clock_delta") and the underscore before lower-case letters
    // ("b_spline", "background"). A word added out of order can make the search miss it or its
    // neighbours. Case counts too: "Sphere" is not found.
    return std::binary_search(std::begin(kKeywords), std::end(kKeywords), latin,
                              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

int ScanPovLine(QStringView line, int depth, std::vector<PovToken>* tokens) {
    const int n = static_cast<int>(line.size());
    int i = 0;
    // Where the open comment's colour begins: column 0 when the line starts inside one, -1 while
    // none is open.
    int commentStart = depth > 0 ? 0 : -1;
    while (i < n) {
        const QChar c = line[i];
        // At the last character next is a null QChar, so the two-character tests below fail
        // without reading past the line.
        const QChar next = i + 1 < n ? line[i + 1] : QChar();
        if (depth > 0) {
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                // At the cap further openers are not counted, so the closers after them count down
                // from the cap.
                depth = std::min(depth + 1, kPovMaxCommentDepth);
                i += 2;
            } else if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                i += 2;
                if (--depth == 0) {
                    Add(tokens, commentStart, i, PovTokenKind::Comment);
                    commentStart = -1;
                }
            } else {
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            commentStart = i;
            depth = 1;
            i += 2;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            Add(tokens, i, n, PovTokenKind::Comment);
            return 0;
        } else if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && line[j] != QLatin1Char('"')) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string. As the last character of the line it counts for one, which keeps j
                // from passing n.
                j += line[j] == QLatin1Char('\\') && j + 1 < n ? 2 : 1;
            }
            // Steps over the closing quote. Without one, j is already n and stays there: the
            // string is coloured to the line's end and does not carry on to the next line.
            j = std::min(j + 1, n);
            Add(tokens, i, j, PovTokenKind::String);
            i = j;
        } else if (c == QLatin1Char('#')) {
            int j = i + 1;
            // Blanks between the hash and the name belong to the directive: "#  declare" is one
            // token of 10 characters.
            while (j < n && (line[j] == QLatin1Char(' ') || line[j] == QLatin1Char('\t'))) {
                ++j;
            }
            int end = j;
            while (end < n && IsWordChar(line[end])) {
                ++end;
            }
            // The name is not checked against any list. A hash with no word after it is coloured
            // alone, and moving to i + 1 keeps the scan going forward.
            Add(tokens, i, end > j ? end : i + 1, PovTokenKind::Directive);
            i = end > j ? end : i + 1;
        } else if (IsWordStart(c)) {
            int j = i + 1;
            while (j < n && IsWordChar(line[j])) {
                ++j;
            }
            // The whole word is looked up, so "box2" does not light up as "box". Other identifiers
            // get no token but are still skipped whole, so their digits are not taken for numbers.
            if (IsPovKeyword(line.mid(i, j - i))) {
                Add(tokens, i, j, PovTokenKind::Keyword);
            }
            // A point needs a digit after it to start a number; the point in "a.x" stays
            // uncoloured. A sign in front is not part of the number.
            i = j;
        } else if (IsDigit(c) || (c == QLatin1Char('.') && IsDigit(next))) {
            const int j = NumberEnd(line, i);
            Add(tokens, i, j, PovTokenKind::Number);
            i = j;
        } else {
            ++i;
        }
    }
    // A comment still open here is coloured to the line's end, and its depth goes back to the
    // caller.
    if (depth > 0) {
        Add(tokens, commentStart, n, PovTokenKind::Comment);
    }
    return depth;
}
