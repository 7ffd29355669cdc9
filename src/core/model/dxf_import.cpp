/*
 * Turns DXF text into an indexed mesh in layers: lines pair into groups, groups gather into
 * entities, and a loop over the entities picks out faces inside the ENTITIES section. The reader
 * looks one group ahead, because an entity ends only where the next group 0 appears. The layers
 * share one stream, line counter, failure text and growing mesh, so a reader serves a single pass.
 * After a failure the mesh collected so far is dropped and only the reason is returned.
 */
#include "core/model/dxf_import.h"

#include "core/model/float_text.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <map>

namespace {

struct Group {
    int code = 0;
    std::string value;
    long long line = 0; // of the code
};

// One entity: its type (the value of group 0) and the groups up to the next group 0.
struct Entity {
    std::string type;
    long long line = 0;
    std::vector<Group> groups;

    // Returns the first group with the code, so a repeat of it later in the entity has no effect.
    const Group* Find(int code) const {
        for (const Group& g : groups) {
            if (g.code == code) {
                return &g;
            }
        }
        return nullptr;
    }
};

class DxfReader {
public:
    explicit DxfReader(std::istream& in) : in(in) {}

    MeshImportResult Read();

private:
    // Keeps the first reason only, so a later failure cannot hide the original cause, and returns
    // false so that a caller can report and leave in one statement.
    bool Fail(long long line, const std::string& reason) {
        if (failure.empty()) {
            failure = "line " + std::to_string(line) + ": " + reason;
        }
        return false;
    }
    // The functions that read groups and entities return false only for a failure already recorded
    // by Fail; a clean end of input is true with end set, so callers test both.
    bool NextGroup(Group& group, bool& end);
    bool ReadGroup(Group& group, bool& end);
    bool NextEntity(Entity& entity, bool& end);
    bool ReadNumber(const Entity& e, int code, double fallback, bool required, double& out);
    bool ReadFlags(const Entity& e, long long& flags);
    bool AddFace(const Entity& e);
    bool AddPolyface(const Entity& header, Entity& next, bool& end);
    void AddCorners(const std::array<double, 3>* corners, int count);

    std::istream& in;
    std::string line;
    long long lineNumber = 0;
    Group pending;
    bool havePending = false;
    std::string failure;
    IndexedMesh mesh;
};

// Comments (group 999) are dropped here, wherever they stand.
bool DxfReader::NextGroup(Group& group, bool& end) {
    end = false;
    if (havePending) {
        group = pending;
        havePending = false;
        return true;
    }
    do {
        if (!ReadGroup(group, end)) {
            return false;
        }
    } while (!end && group.code == 999);
    return true;
}

bool DxfReader::ReadGroup(Group& group, bool& end) {
    // Running out of lines is a normal end only here, between pairs; after a code line it is a
    // failure.
    if (!std::getline(in, line)) {
        end = true;
        return true;
    }
    ++lineNumber;
    if (lineNumber == 1 && line.rfind("AutoCAD Binary DXF", 0) == 0) {
        return Fail(1, "binary DXF files are not supported");
    }
    long long code = 0;
    if (!ParseInt(Trim(line), code) || code < 0 || code > 1071) {
        return Fail(lineNumber, "expected a group code");
    }
    group.code = static_cast<int>(code);
    group.line = lineNumber;
    if (!std::getline(in, line)) {
        return Fail(lineNumber, "the file ends after a group code, before its value");
    }
    ++lineNumber;
    group.value = std::string(Trim(line));
    return true;
}

// Reads up to the next group 0, which stays pending.
bool DxfReader::NextEntity(Entity& entity, bool& end) {
    Group group;
    if (!NextGroup(group, end)) {
        return false;
    }
    if (end) {
        return true;
    }
    if (group.code != 0) {
        return Fail(group.line, "expected group code 0 to start an entity");
    }
    entity = Entity{group.value, group.line, {}};
    while (true) {
        // A separate flag leaves end false for this entity, so the last one is still delivered;
        // the next call then finds no line and reports the end.
        bool groupEnd = false;
        if (!NextGroup(group, groupEnd)) {
            return false;
        }
        if (groupEnd) {
            return true; // the caller decides whether the file may end here
        }
        if (group.code == 0) {
            pending = group;
            havePending = true;
            return true;
        }
        entity.groups.push_back(group);
    }
}

bool DxfReader::ReadNumber(const Entity& e, int code, double fallback, bool required, double& out) {
    const Group* g = e.Find(code);
    if (g == nullptr) {
        if (required) {
            return Fail(e.line, e.type + " lacks group " + std::to_string(code));
        }
        out = fallback;
        return true;
    }
    // A group that is present must hold a usable number even when it is optional; the fallback
    // covers absence alone. The value stands one line below its code, hence line + 1.
    if (!ParseDouble(g->value, out) || !IsUsableCoordinate(out)) {
        return Fail(g->line + 1, "\"" + g->value + "\" is not a finite number");
    }
    return true;
}

bool DxfReader::ReadFlags(const Entity& e, long long& flags) {
    flags = 0;
    const Group* g = e.Find(70);
    if (g != nullptr && !ParseInt(g->value, flags)) {
        return Fail(g->line + 1, "\"" + g->value + "\" is not a flag value");
    }
    return true;
}

// Splits the polygon as a fan around its first corner. With 8 positions already in the mesh, four
// corners become positions 8 to 11 and faces {8, 9, 10} and {8, 10, 11}.
void DxfReader::AddCorners(const std::array<double, 3>* corners, int count) {
    const int first = static_cast<int>(mesh.positions.size());
    for (int c = 0; c < count; ++c) {
        mesh.positions.push_back(corners[c]);
    }
    for (int c = 1; c + 1 < count; ++c) {
        mesh.faces.push_back({first, first + c, first + c + 1});
    }
}

bool DxfReader::AddFace(const Entity& e) {
    std::array<double, 3> corners[4];
    for (int c = 0; c < 4; ++c) {
        // Either the x or the y group makes a corner count as present, and the missing one of the
        // two is then an error; a lone z for the fourth corner is ignored.
        const bool present = e.Find(10 + c) != nullptr || e.Find(20 + c) != nullptr;
        if (c == 3 && !present) {
            corners[3] = corners[2];
            break;
        }
        if (!ReadNumber(e, 10 + c, 0.0, true, corners[c][0]) ||
            !ReadNumber(e, 20 + c, 0.0, true, corners[c][1]) ||
            !ReadNumber(e, 30 + c, 0.0, false, corners[c][2])) {
            return false;
        }
    }
    // A missing fourth corner was copied from the third, so both ways of writing a triangle pass
    // this exact comparison and end in three corners.
    AddCorners(corners, corners[3] == corners[2] ? 3 : 4);
    return true;
}

// Reads the VERTEX entities after a polyface POLYLINE up to its SEQEND; next receives the
// entity after the SEQEND.
bool DxfReader::AddPolyface(const Entity& header, Entity& next, bool& end) {
    // Positions and faces are held back until SEQEND, so a face may come before the vertices it
    // names, and its numbers are checked against this mesh's own count.
    std::vector<std::array<double, 3>> positions;
    std::vector<std::pair<std::array<long long, 4>, long long>> faces; // indices, line
    while (true) {
        if (!NextEntity(next, end)) {
            return false;
        }
        if (end) {
            return Fail(header.line, "the polyface mesh is not closed by SEQEND");
        }
        if (next.type == "SEQEND") {
            break;
        }
        if (next.type != "VERTEX") {
            return Fail(next.line, "expected VERTEX or SEQEND in a polyface mesh");
        }
        long long flags = 0;
        if (!ReadFlags(next, flags)) {
            return false;
        }
        // Flag 64 is tested first, so a vertex carrying both flags is taken as a position.
        if ((flags & 64) != 0) {
            if (static_cast<long long>(mesh.positions.size() + positions.size()) >=
                kMaxImportVertices) {
                return Fail(next.line, "more vertices than this program imports");
            }
            std::array<double, 3> p{};
            if (!ReadNumber(next, 10, 0.0, true, p[0]) || !ReadNumber(next, 20, 0.0, true, p[1]) ||
                !ReadNumber(next, 30, 0.0, false, p[2])) {
                return false;
            }
            positions.push_back(p);
        } else if ((flags & 128) != 0) {
            std::array<long long, 4> indices{0, 0, 0, 0};
            for (int c = 0; c < 4; ++c) {
                const Group* g = next.Find(71 + c);
                // Halving before llabs avoids the overflow of negating the lowest long long. The
                // bound is therefore about twice the limit, which is enough here because the
                // number is compared with the real position count later.
                if (g != nullptr && (!ParseInt(g->value, indices[c]) ||
                                     std::llabs(indices[c] / 2) > kMaxImportVertices)) {
                    return Fail(g->line + 1, "\"" + g->value + "\" is not a vertex number");
                }
                indices[c] = std::llabs(indices[c]);
            }
            faces.push_back({indices, next.line});
        } else {
            return Fail(next.line, "a polyface VERTEX must be a position (flag 64) or a face "
                                   "(flag 128)");
        }
    }
    const int first = static_cast<int>(mesh.positions.size());
    mesh.positions.insert(mesh.positions.end(), positions.begin(), positions.end());
    for (const auto& [indices, faceLine] : faces) {
        std::vector<int> corners;
        for (long long index : indices) {
            // An empty slot is skipped wherever it stands, so 1, 2, 0, 4 gives a triangle of 1, 2
            // and 4.
            if (index == 0) {
                continue;
            }
            if (index > static_cast<long long>(positions.size())) {
                return Fail(faceLine, "the face refers to vertex " + std::to_string(index) +
                                          " of a mesh with " + std::to_string(positions.size()));
            }
            // With 8 positions in the mesh before this one, -3 in the file has become 3 and maps
            // to 8 + 2 = 10.
            corners.push_back(first + static_cast<int>(index - 1));
        }
        if (corners.size() < 3) {
            return Fail(faceLine, "a polyface face needs at least 3 vertices");
        }
        if (corners.size() == 4 && corners[3] == corners[2]) {
            corners.pop_back();
        }
        if (static_cast<long long>(mesh.faces.size()) + 2 > kMaxImportTriangles) {
            return Fail(faceLine, "more triangles than this program imports");
        }
        for (std::size_t c = 1; c + 1 < corners.size(); ++c) {
            mesh.faces.push_back({corners[0], corners[c], corners[c + 1]});
        }
    }
    return NextEntity(next, end);
}

MeshImportResult DxfReader::Read() {
    Entity entity;
    bool end = false;
    bool inEntities = false, sawEntities = false;
    long long entitiesLine = 0;
    bool ok = NextEntity(entity, end);
    while (ok && !end) {
        if (entity.type == "EOF") {
            break;
        }
        if (entity.type == "SECTION") {
            const Group* name = entity.Find(2);
            inEntities = name != nullptr && name->value == "ENTITIES";
            sawEntities = sawEntities || inEntities;
            entitiesLine = entity.line;
        } else if (entity.type == "ENDSEC") {
            inEntities = false;
        } else if (inEntities && entity.type == "3DFACE") {
            if (static_cast<long long>(mesh.faces.size()) + 2 > kMaxImportTriangles) {
                ok = Fail(entity.line, "more triangles than this program imports");
                break;
            }
            ok = AddFace(entity);
        } else if (inEntities && entity.type == "POLYLINE") {
            long long flags = 0;
            ok = ReadFlags(entity, flags);
            // A polyline without the flag falls through; its VERTEX and SEQEND entities then match
            // no branch and are passed by one at a time.
            if (ok && (flags & 64) != 0) {
                // The copy is needed because AddPolyface overwrites entity while it reads, yet
                // still reports the header's line.
                const Entity header = entity;
                ok = AddPolyface(header, entity, end);
                continue; // entity already holds what follows the SEQEND
            }
        }
        if (ok) {
            ok = NextEntity(entity, end);
        }
    }
    // Also catches an EOF entity that stops the loop inside the section, since leaving the loop
    // does not clear inEntities.
    if (ok && inEntities) {
        ok = Fail(entitiesLine, "the ENTITIES section is not closed by ENDSEC");
    }
    // std::getline fails alike at the end of the file and on a read error; the stream's bad bit
    // tells them apart.
    if (ok && in.bad()) {
        ok = Fail(lineNumber, "the file could not be read");
    }
    if (!ok) {
        return ImportFailure(failure);
    }
    if (!sawEntities) {
        return ImportFailure("the file has no ENTITIES section");
    }
    if (mesh.faces.empty()) {
        return ImportFailure("the file has no 3DFACE or polyface mesh");
    }
    MeshImportResult result;
    BuildMeshTriangles(mesh, result);
    return result;
}

} // namespace

MeshImportResult ImportDxf(std::istream& in) {
    DxfReader reader(in);
    return reader.Read();
}

MeshImportResult ImportDxfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ImportFailure("the file cannot be opened");
    }
    return ImportDxf(in);
}
