#pragma once
// Model files: plain text, one item per line, written and read in this order.
//
//   PebbleYardModel 2
//   blob                          one per blob, in list order
//   name <text>                   the rest of the line; '\' '\n' '\r' escaped as \\ \n \r
//   shown <0|1>
//   threshold <float>
//   volume <decompose> <cellSize> <bounds> <start x> <start y> <start z>
//   translation <x> <y> <z>
//   angles <x> <y> <z>
//   fields <count>
//   field <lx> <ly> <lz> <strength> <dx> <dy> <dz> <#rrggbb> <add|carve>   count lines
//   end
//   mesh                          one per mesh
//   name <text>
//   shown <0|1>
//   source <text>                 escaped like the name
//   translation <x> <y> <z>
//   angles <x> <y> <z>
//   triangles <count>
//   triangle <9 position floats> <9 normal floats>    count lines, vertex by vertex
//   end
//   objects <count>               the last line: how many objects came before it
//
// Version 1 files (the first form) have no colour and no add or carve on a field line:
// their fields read as adding fields of the default colour. Later versions are refused
// with a message naming the version.
//
// The closing line tells a file cut short between two objects from a whole one.
// Floats are written in the shortest form that reads back to the same bits. Leading
// blanks and a carriage return at a line's end are ignored; blank lines may stand between
// objects, not inside one. A file that is empty or blank holds no objects.

#include "core/model/model_content.h"

#include <iosfwd>
#include <string>

class LObjectList;

struct ModelFileResult {
    bool ok = false;
    long long line = 0;  // of the failure; 0 when it concerns no line
    std::string message; // "line 7: expected 7 numbers for a field"
};

// Fails only for an object kind that model files do not hold, or a stream error.
ModelFileResult WriteModel(std::ostream& out, const LObjectList& list);
ModelFileResult WriteModelContent(std::ostream& out, const ModelContent& content);

// All or nothing: on failure target is untouched. On success its objects are replaced by
// the file's, with empty triangle sets (the caller runs RetessellateAll); every pointer
// into the old objects is then invalid.
ModelFileResult ReadModel(std::istream& in, LObjectList& target);
ModelFileResult ReadModelContent(std::istream& in, ModelContent& content);

extern const char* const kModelFileMagic; // "PebbleYardModel"
constexpr int kModelFileVersion = 2;
