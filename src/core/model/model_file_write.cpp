/*
 * Turns a model's content into model file text, in the line order that the reader expects.
 * WriteModel takes the content of a list and passes it to WriteModelContent, which checks the
 * kinds, gathers the lines in one string and sends that to the stream. WriteMesh may send the
 * string early and empty it. The stream's state is tested once, at the end.
 */
#include "core/model/model_file.h"

#include "core/model/colour_text.h"
#include "core/model/float_text.h"
#include "core/model/object_list.h"

#include <ostream>

const char* const kModelFileMagic = "PebbleYardModel";

namespace {

// Keeps a text on one line, since a raw line break would make the reader take the rest for the
// next item. The backslash is doubled so that a name holding a backslash and an n does not come
// back as a line break.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void AppendFloats(std::string& line, const float* values, int count) {
    for (int n = 0; n < count; ++n) {
        // The blank goes before each number, so callers append a keyword without one after it.
        line += ' ';
        AppendFloat(line, values[n]);
    }
}

void WritePlacement(std::string& text, const ObjectContent& c) {
    text += "translation";
    AppendFloats(text, c.translation, 3);
    text += "\nangles";
    AppendFloats(text, c.angles, 3);
    text += '\n';
}

void WriteBlob(std::string& text, const ObjectContent& c) {
    text += "blob\nname " + Escaped(c.name) + "\nshown " + std::to_string(c.shown) + "\nthreshold";
    AppendFloats(text, &c.threshold, 1);
    text += "\nvolume " + std::to_string(c.decompose);
    AppendFloats(text, &c.cellSize, 1);
    text += ' ' + std::to_string(c.bounds);
    AppendFloats(text, c.start, 3);
    text += '\n';
    WritePlacement(text, c);
    text += "fields " + std::to_string(c.fields.size()) + '\n';
    for (const LField& f : c.fields) {
        text += "field";
        AppendFloats(text, f.location, 3);
        AppendFloats(text, &f.strength, 1);
        AppendFloats(text, f.distortion, 3);
        text += ' ' + FormatColour(f.colour) + (f.carves ? " carve\n" : " add\n");
    }
    text += "end\n";
}

void WriteMesh(std::string& text, const ObjectContent& c, std::ostream& out) {
    text += "mesh\nname " + Escaped(c.name) + "\nshown " + std::to_string(c.shown) + "\nsource " +
            Escaped(c.source) + '\n';
    WritePlacement(text, c);
    // A null mesh is written as "triangles 0" and reads back as an empty one.
    const std::size_t count = c.mesh != nullptr ? c.mesh->size() : 0;
    text += "triangles " + std::to_string(count) + '\n';
    for (std::size_t n = 0; n < count; ++n) {
        const LTriangle& t = (*c.mesh)[n];
        text += "triangle";
        AppendFloats(text, &t.positions[0][0], 9);
        AppendFloats(text, &t.normals[0][0], 9);
        text += '\n';
        if (text.size() > 65536) { // large meshes go out in pieces
            // Sends all text gathered so far, earlier objects included, so the order in the stream
            // holds.
            out << text;
            text.clear();
        }
    }
    text += "end\n";
}

ModelFileResult Failure(std::string message) {
    ModelFileResult r;
    r.message = std::move(message);
    return r;
}

} // namespace

ModelFileResult WriteModelContent(std::ostream& out, const ModelContent& content) {
    // All kinds are checked before any output, because WriteMesh may send text early; a refusal
    // thus writes nothing.
    for (std::size_t n = 0; n < content.objects.size(); ++n) {
        if (content.objects[n].kind == ObjectContent::Kind::Other) {
            return Failure("object " + std::to_string(n + 1) +
                           " is of a kind that model files do not hold");
        }
    }
    std::string text =
        std::string(kModelFileMagic) + ' ' + std::to_string(kModelFileVersion) + '\n';
    for (const ObjectContent& c : content.objects) {
        if (c.kind == ObjectContent::Kind::Blob) {
            WriteBlob(text, c);
        } else {
            WriteMesh(text, c, out);
        }
    }
    text += "objects " + std::to_string(content.objects.size()) + '\n';
    out << text;
    // Pushes buffered text out first, so that a write error shows in the test below. An error from
    // an earlier piece is still set by then.
    out.flush();
    if (!out) {
        return Failure("the file could not be written");
    }
    ModelFileResult r;
    r.ok = true;
    return r;
}

ModelFileResult WriteModel(std::ostream& out, const LObjectList& list) {
    return WriteModelContent(out, ModelContent::Take(list));
}
