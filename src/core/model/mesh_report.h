#pragma once
// What each piece of an exported mesh is like, so that a user sending it to a printer
// knows it is sound. A piece is a set of triangles joined through shared vertices (the
// welded vertices of the file). For each: its triangles; whether it is closed (every edge
// used by exactly two triangles) and consistently wound (those two run along the edge in
// opposite directions); its Euler characteristic V - E + F and, when closed and
// consistently wound, its genus (2 - chi) / 2, the number of handles (a sphere 0, a torus
// 1); the volume it encloses (positive when wound outward) and its area.

#include "core/model/mesh_export.h"

#include <string>
#include <vector>

struct MeshPieceReport {
    std::string object; // the part's name
    long long triangles = 0;
    long long edges = 0;
    long long openEdges = 0;     // used by one triangle
    long long overusedEdges = 0; // used by three or more
    long long flippedEdges = 0;  // used twice in the same direction
    long long eulerCharacteristic = 0;
    double volume = 0.0;
    double area = 0.0;
    bool Closed() const { return openEdges == 0 && overusedEdges == 0; }
    bool ConsistentlyWound() const { return flippedEdges == 0; }
    // Meaningful when closed and consistently wound; -1 otherwise (or for an odd chi).
    long long Genus() const;
};

struct MeshExportReport {
    std::vector<MeshPieceReport> pieces; // part by part, each part's pieces in order of
                                         // their first triangle
    long long Triangles() const;
    bool AllSound() const; // every piece closed and consistently wound
};

MeshExportReport ReportMesh(const std::vector<MeshFilePart>& parts);
// The same, its work shared by crew's threads; the report is the same whatever their number.
MeshExportReport ReportMesh(const std::vector<MeshFilePart>& parts, MeshCrew& crew);

// One line a piece: "Blob1 piece 1: 2,304 triangles, closed, consistently wound, genus 0,
// volume 9.67, area 25.3" ("open (12 edges)", "inconsistently wound (4 edges)" where not).
// The plain text pebble-tool prints; the program translates its own.
std::string PieceLine(const MeshPieceReport& piece, int number);
