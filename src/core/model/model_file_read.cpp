/*
 * Parses the text of a model file into a ModelContent, and changes the caller's model only once
 * the whole stream has been accepted. ReadModel calls ReadModelContent, which runs a ModelReader:
 * the header sets the version, then the loop in Read hands each blob or mesh to its own method
 * until the closing line. The Expect methods consume one line each, so they must be called in the
 * order of the file's lines. They share one line buffer, and a failure noted by Fail becomes the
 * message of the result.
 */
#include "core/model/model_file.h"

#include "core/model/colour_text.h"
#include "core/model/float_text.h"
#include "core/model/object_list.h"

#include <algorithm>
#include <istream>
#include <limits>

namespace {

// The line-by-line reader. Every Expect... reads one line and fails with the line number
// and what was expected there.
class ModelReader {
public:
    explicit ModelReader(std::istream& in) : in(in) {}

    ModelFileResult Read(ModelContent& content);

private:
    // Overwrites line. The string_views made from it own no text, so they must be used before the
    // next call, as the callers here do.
    bool NextLine() {
        if (!std::getline(in, line)) {
            return false;
        }
        ++lineNumber;
        // getline removes just the '\n', so a line that ended in "\r\n" still carries its '\r'.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    }
    bool Fail(const std::string& reason) {
        if (failure.empty()) {
            failure = reason;
            failureLine = lineNumber;
        }
        return false;
    }
    // Reads the next line, splits it and checks its keyword.
    bool ExpectKeyword(const char* keyword, std::vector<std::string_view>& words);
    bool ExpectFloats(const char* keyword, const char* what, float* values, int count);
    bool ExpectCount(const char* keyword, long long& count);
    bool ExpectText(const char* keyword, std::string& text);
    bool ExpectShown(int& shown);
    bool ExpectEnd();
    bool ReadHeader(bool& empty);
    bool ReadBlob(ObjectContent& c);
    bool ReadMesh(ObjectContent& c);
    bool ReadPlacement(ObjectContent& c);
    bool ReadField(LField& f);
    bool ReadFieldVersion1(LField& f);

    std::istream& in;
    std::string line;
    long long lineNumber = 0;
    std::string failure;
    long long failureLine = 0;
    // ReadHeader sets this before any object is read; ReadBlob uses it to choose how field lines
    // are parsed.
    int version = kModelFileVersion;
};

bool ModelReader::ExpectKeyword(const char* keyword, std::vector<std::string_view>& words) {
    if (!NextLine()) {
        return Fail(std::string("the file ends where \"") + keyword + "\" was expected");
    }
    words = SplitWords(line);
    if (words.empty() || words[0] != keyword) {
        return Fail(std::string("expected \"") + keyword + "\"");
    }
    return true;
}

// The numbers go into a local buffer first, so a bad line leaves values as they were. count must
// not exceed 18, the size of that buffer, which a triangle line fills completely.
bool ModelReader::ExpectFloats(const char* keyword, const char* what, float* values, int count) {
    std::vector<std::string_view> words;
    if (!ExpectKeyword(keyword, words)) {
        return false;
    }
    float read[18];
    // The keyword is one of the words, so three numbers make four words.
    if (static_cast<int>(words.size()) != count + 1) {
        return Fail("expected " + std::to_string(count) + " numbers for " + what);
    }
    for (int n = 0; n < count; ++n) {
        if (!ParseFloat(words[n + 1], read[n])) {
            std::string reason = "\"";
            reason.append(words[n + 1]).append("\" is not a number");
            return Fail(reason);
        }
    }
    std::copy(read, read + count, values);
    return true;
}

bool ModelReader::ExpectCount(const char* keyword, long long& count) {
    std::vector<std::string_view> words;
    if (!ExpectKeyword(keyword, words)) {
        return false;
    }
    // Zero is a valid count. "fields -1" and "fields 3 4" both fail.
    if (words.size() != 2 || !ParseInt(words[1], count) || count < 0 ||
        count > std::numeric_limits<int>::max()) {
        return Fail(std::string("expected one count after \"") + keyword + "\"");
    }
    return true;
}

// Takes the raw rest of the line instead of split words, so that blanks inside, before or after a
// name survive.
bool ModelReader::ExpectText(const char* keyword, std::string& text) {
    if (!NextLine()) {
        return Fail(std::string("the file ends where \"") + keyword + "\" was expected");
    }
    std::string_view rest(line);
    // On a blank line the search gives npos; min cuts that down to the length, and the keyword
    // test below then fails on the empty rest.
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
    const std::string_view key(keyword);
    // The keyword must be followed by a space or the line's end, so "names x" does not pass as
    // "name".
    if (rest.substr(0, key.size()) != key ||
        (rest.size() > key.size() && rest[key.size()] != ' ')) {
        return Fail(std::string("expected \"") + keyword + "\"");
    }
    // Drops the keyword and exactly one space: "name  a" with two spaces gives " a", and "name"
    // alone gives an empty text.
    rest.remove_prefix(std::min(rest.size(), key.size() + 1));
    text.clear();
    for (std::size_t n = 0; n < rest.size(); ++n) {
        if (rest[n] != '\\') {
            text += rest[n];
            continue;
        }
        // Stepping over the escaped character keeps a doubled backslash followed by n as a
        // backslash and an n, not a line break. A backslash that ends the line yields '\0', which
        // is refused below.
        const char next = n + 1 < rest.size() ? rest[++n] : '\0';
        if (next == '\\') {
            text += '\\';
        } else if (next == 'n') {
            text += '\n';
        } else if (next == 'r') {
            text += '\r';
        } else {
            return Fail("unknown escape in the text");
        }
    }
    return true;
}

bool ModelReader::ExpectShown(int& shown) {
    long long value = 0;
    if (!ExpectCount("shown", value)) {
        return false;
    }
    // ExpectCount has already refused negative values, so the upper limit is all that is left to
    // test.
    if (value > 1) {
        return Fail("the shown flag must be 0 or 1");
    }
    shown = static_cast<int>(value);
    return true;
}

bool ModelReader::ExpectEnd() {
    std::vector<std::string_view> words;
    if (!ExpectKeyword("end", words)) {
        return false;
    }
    return words.size() == 1 || Fail("unexpected text after \"end\"");
}

bool ModelReader::ReadPlacement(ObjectContent& c) {
    return ExpectFloats("translation", "a translation", c.translation, 3) &&
           ExpectFloats("angles", "the angles", c.angles, 3);
}

// Fills c as it goes, so c may be half filled on failure; Read then drops it.
bool ModelReader::ReadBlob(ObjectContent& c) {
    c.kind = ObjectContent::Kind::Blob;
    if (!ExpectText("name", c.name) || !ExpectShown(c.shown) ||
        !ExpectFloats("threshold", "the threshold", &c.threshold, 1)) {
        return false;
    }
    std::vector<std::string_view> words;
    if (!ExpectKeyword("volume", words)) {
        return false;
    }
    long long decompose = 0, bounds = 0;
    // Both whole numbers are parsed as long long and must fit an int before they are cast, so
    // 2147483648 is refused instead of turning into another value. Negative values pass.
    if (words.size() != 7 || !ParseInt(words[1], decompose) || !ParseFloat(words[2], c.cellSize) ||
        !ParseInt(words[3], bounds) || !ParseFloat(words[4], c.start[0]) ||
        !ParseFloat(words[5], c.start[1]) || !ParseFloat(words[6], c.start[2]) ||
        decompose < std::numeric_limits<int>::min() ||
        decompose > std::numeric_limits<int>::max() || bounds < std::numeric_limits<int>::min() ||
        bounds > std::numeric_limits<int>::max()) {
        return Fail("expected decompose, cell size, bounds and a start point for the volume");
    }
    c.decompose = static_cast<int>(decompose);
    c.bounds = static_cast<int>(bounds);
    long long count = 0;
    if (!ReadPlacement(c) || !ExpectCount("fields", count)) {
        return false;
    }
    // Grown field by field: a count that the file does not back costs nothing.
    for (long long n = 0; n < count; ++n) {
        LField f;
        if (!(version >= 2 ? ReadField(f) : ReadFieldVersion1(f))) {
            return false;
        }
        c.fields.push_back(f);
    }
    return ExpectEnd();
}

// Leaves colour and carves alone, so they keep the values a new LField starts with.
bool ModelReader::ReadFieldVersion1(LField& f) {
    float numbers[7];
    if (!ExpectFloats("field", "a field", numbers, 7)) {
        return false;
    }
    std::copy(numbers, numbers + 3, f.location);
    f.strength = numbers[3];
    std::copy(numbers + 4, numbers + 7, f.distortion);
    return true;
}

// Version 2: the seven numbers, the colour as #rrggbb and "add" or "carve".
bool ModelReader::ReadField(LField& f) {
    std::vector<std::string_view> words;
    if (!ExpectKeyword("field", words)) {
        return false;
    }
    // The keyword, seven numbers at 1 to 7, the colour at 8 and the mode at 9 make ten words.
    if (words.size() != 10) {
        return Fail("expected 7 numbers, a colour and \"add\" or \"carve\" for a field");
    }
    float numbers[7];
    for (int n = 0; n < 7; ++n) {
        if (!ParseFloat(words[n + 1], numbers[n])) {
            std::string reason = "\"";
            reason.append(words[n + 1]).append("\" is not a number");
            return Fail(reason);
        }
    }
    std::uint32_t colour = 0;
    if (!ParseColour(words[8], colour)) {
        std::string reason = "\"";
        reason.append(words[8]).append("\" is not a colour (#rrggbb)");
        return Fail(reason);
    }
    if (words[9] != "add" && words[9] != "carve") {
        return Fail("a field must be \"add\" or \"carve\"");
    }
    // f is written to only after every word has been accepted. The seven numbers are three for the
    // location, one for the strength and three for the distortion.
    std::copy(numbers, numbers + 3, f.location);
    f.strength = numbers[3];
    std::copy(numbers + 4, numbers + 7, f.distortion);
    f.colour = colour;
    f.carves = words[9] == "carve";
    return true;
}

bool ModelReader::ReadMesh(ObjectContent& c) {
    c.kind = ObjectContent::Kind::Mesh;
    long long count = 0;
    if (!ExpectText("name", c.name) || !ExpectShown(c.shown) || !ExpectText("source", c.source) ||
        !ReadPlacement(c) || !ExpectCount("triangles", count)) {
        return false;
    }
    // Grown triangle by triangle, so a large count with no lines behind it reserves nothing. With
    // a count of 0 this is an empty mesh, not null; SameMesh treats the two as equal.
    auto mesh = std::make_shared<MeshTriangles>();
    for (long long n = 0; n < count; ++n) {
        float numbers[18];
        if (!ExpectFloats("triangle", "a triangle", numbers, 18)) {
            return false;
        }
        LTriangle t;
        std::copy(numbers, numbers + 9, &t.positions[0][0]);
        std::copy(numbers + 9, numbers + 18, &t.normals[0][0]);
        mesh->push_back(t);
    }
    c.mesh = std::move(mesh);
    return ExpectEnd();
}

// Skips blank lines up to the first word. A stream without any word returns true with empty set,
// which is not a failure.
bool ModelReader::ReadHeader(bool& empty) {
    empty = false;
    while (NextLine()) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // This local hides the member of the same name, which is assigned through this-> only
        // after the range check has made the cast to int lossless.
        long long version = 0;
        if (words[0] != kModelFileMagic || words.size() != 2 || !ParseInt(words[1], version)) {
            return Fail("not a Pebble Yard model file");
        }
        if (version < 1 || version > kModelFileVersion) {
            return Fail("model file version " + std::string(words[1]) +
                        " is not one this program reads (it reads versions 1 to " +
                        std::to_string(kModelFileVersion) + ")");
        }
        this->version = static_cast<int>(version);
        return true;
    }
    // A stream that went bad before its first word also gets here; the in.bad() test in Read tells
    // it from an empty file.
    empty = true;
    return true;
}

ModelFileResult ModelReader::Read(ModelContent& content) {
    ModelFileResult result;
    bool empty = false;
    bool ok = ReadHeader(empty);
    // An empty file has no closing line to wait for, so it counts as closed from the start.
    bool closed = empty;
    while (ok && !empty && NextLine()) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            continue;
        }
        // Tested before the keywords, so that only blank lines may follow the closing line and a
        // further object is refused.
        if (closed) {
            ok = Fail("text after the closing \"objects\" line");
            break;
        }
        ObjectContent c;
        long long count = 0;
        if (words.size() == 1 && words[0] == "blob") {
            ok = ReadBlob(c);
        } else if (words.size() == 1 && words[0] == "mesh") {
            ok = ReadMesh(c);
        } else if (words.size() == 2 && words[0] == "objects" && ParseInt(words[1], count)) {
            closed = true;
            // After two objects, "objects 2" closes the file and "objects 3" fails.
            if (count != static_cast<long long>(content.objects.size())) {
                ok = Fail("the file holds " + std::to_string(content.objects.size()) +
                          " objects, its last line says " + std::string(words[1]));
            }
            // This line carries no object, so the push below is skipped. After a wrong count, ok
            // is false and the loop condition ends the reading.
            continue;
        } else {
            ok = Fail("expected \"blob\", \"mesh\" or the closing \"objects\" line");
        }
        if (ok) {
            content.objects.push_back(std::move(c));
        }
    }
    if (ok && !closed) {
        ok = Fail("the file ends before its closing \"objects\" line (it was cut short)");
    }
    // A read error makes getline return false just as the end of the file does, so it has to be
    // asked for separately.
    if (ok && in.bad()) {
        ok = Fail("the file could not be read");
    }
    if (!ok) {
        result.line = failureLine;
        // The line number is 0 when nothing was read before the failure, and the message then has
        // no "line" prefix.
        result.message =
            failureLine > 0 ? "line " + std::to_string(failureLine) + ": " + failure : failure;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

ModelFileResult ReadModelContent(std::istream& in, ModelContent& content) {
    // Objects read before a failure stay in this local and are thrown away with it.
    ModelContent read;
    ModelReader reader(in);
    ModelFileResult result = reader.Read(read);
    if (result.ok) {
        content = std::move(read);
    }
    return result;
}

ModelFileResult ReadModel(std::istream& in, LObjectList& target) {
    ModelContent content;
    ModelFileResult result = ReadModelContent(in, content);
    if (result.ok) {
        content.RestoreInto(target);
    }
    return result;
}
