#pragma once
// One metaball of a blob, and one triangle of a tessellation: plain records.

class LBlob;

struct LField {
    // The field's centre is the field-space point (-x, -y, -z), the model point (-x, -y, z).
    float location[3] = {0.0f, 0.0f, 0.0f};
    // Multiplies this field's kernel and the contributions of the fields added after it.
    float strength = 1.0f;
    // Per-axis multipliers of the offset from the centre; larger is narrower.
    float distortion[3] = {1.0f, 1.0f, 1.0f};
    LBlob* owner = nullptr; // not owning; set when a blob takes the field
};

// Model coordinates. The position block comes before the normal block, so each can be
// passed to drawing as an array with a stride of three floats.
struct LTriangle {
    float positions[3][3];
    float normals[3][3];
};
