#pragma once
// The work view's sharing commands. Export POVRay (101) writes what the view sees as a
// POV-Ray scene and opens it in a script view; Raytrace (13) renders that scene with the
// povray program at the resolution and quality of the render settings dialog and opens
// the picture in an image view; Import Mesh (10) adds a file's triangles to the model as
// one mesh object, as one edit that Undo takes back, the format chosen by the file's
// extension (OBJ, STL, PLY, OFF or DXF). Import DXF (11) is the same command with the
// dialog's DXF entry selected first.
//
// Raytrace is always enabled except while a run of this view goes on: without povray it
// says so and how to get it, which a grayed item could not.

class QBQBMWorkView;

// Registers the four commands in view's response table.
void RegisterSharingCommands(QBQBMWorkView& view);

// The file dialog's entry selected first.
enum class MeshFileFormat { Any, Dxf };

// The commands, for tests. Each asks for its file through the platform's file dialog and
// reports a failure in a message box naming the file.
bool ExportPovray(QBQBMWorkView& view);
// False when no run was started (povray missing, the dialog cancelled, a failure).
bool Raytrace(QBQBMWorkView& view);
bool ImportMeshFile(QBQBMWorkView& view, MeshFileFormat format);
