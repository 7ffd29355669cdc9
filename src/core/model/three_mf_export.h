#pragma once
// 3MF (3D Manufacturing Format), the core model: a ZIP package (zip_store.h) of
// "[Content_Types].xml", "_rels/.rels" and the model "3D/3dmodel.model", in millimetres.
// One mesh object per part, each placed once in the build. 3MF is right-handed with z up,
// so the file frame's y-up coordinates turn a quarter about x: (x, y, z) becomes
// (x, -z, y), which keeps the winding outward.
//
// Colours: when a part has them, each triangle gets one, to 8 bits a channel: the colour
// two or three of its corners share, else the mean of the three (so a surface painted in
// a few colours keeps just those). It is an entry of one m:colorgroup (the materials
// extension) that the triangle names with pid and p1; the object names its first
// triangle's colour as its default. Multi-material slicers read this form.

#include "core/model/mesh_export.h"

#include <cstdio>
#include <string>
#include <vector>

// The package's bytes; false when it would be too large for a ZIP without ZIP64.
bool MakeThreeMf(const std::vector<MeshFilePart>& parts, const std::string& title,
                 std::string& package);
// False when writing failed. The model's text is put, and summed for the ZIP, by crew's
// threads; the bytes are the same whatever their number.
bool WriteThreeMf(std::FILE* out, const std::vector<MeshFilePart>& parts, const std::string& title,
                  MeshCrew& crew);
