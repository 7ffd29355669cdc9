#pragma once
// Export Mesh (200): writes every shown object's surface (blobs at the detail the dialog
// asks for, imported meshes as they are) to one mesh file in model coordinates, through
// the modelling core's mesh writer. A long polygonization shows progress with Cancel.

class QBQBMWorkView;

// Registers the command in view's response table and installs the progress window of
// long polygonizations.
void RegisterMeshExportCommand(QBQBMWorkView& view);

// The command, for tests: false when nothing was written (cancelled, refused, failed).
bool ExportMesh(QBQBMWorkView& view);
