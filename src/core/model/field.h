#pragma once
// One metaball of a blob, and one triangle of a tessellation: plain records.

#include <cstdint>

class LBlob;

// Colours are 0xRRGGBB, 8 bits a channel. A field's colour is the diffuse reflectance of the
// surface it makes; the default is the work view's surface material (diffuse 0, 0, 0.4), so
// a model whose fields keep it looks as every model did before fields had colours.
constexpr std::uint32_t kDefaultFieldColour = 0x000066;

struct LField {
    // The field's centre is the field-space point (-x, -y, -z), the model point (-x, -y, z).
    float location[3] = {0.0f, 0.0f, 0.0f};
    // Multiplies this field's kernel and the contributions of the fields added after it.
    float strength = 1.0f;
    // Per-axis multipliers of the offset from the centre; larger is narrower.
    float distortion[3] = {1.0f, 1.0f, 1.0f};
    LBlob* owner = nullptr; // not owning; set when a blob takes the field
    std::uint32_t colour = kDefaultFieldColour;
    // A carving field takes matter away: its term is subtracted from the sum (see LBlob).
    bool carves = false;
};

// Model coordinates. The position block comes before the normal block, so each can be
// passed to drawing as an array with a stride of three floats.
struct LTriangle {
    float positions[3][3];
    float normals[3][3];
};

// The colours of a triangle's three vertices, in the order of its positions.
struct LTriangleColours {
    std::uint32_t rgb[3];
};
