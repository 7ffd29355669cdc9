// A field placed by its centre lands where a mesh vertex with the same numbers lands: the
// Field Modify dialog takes the centre in the frame that mesh files use.

#include "tool_fixture.h"

#include "core/model/mesh.h"
#include "core/model/mesh_export.h"
#include "core/model/off_import.h"
#include "gui/dialogs/qb_field_modify_dlg.h"
#include "support/when_dialog_opens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

enum { kCentreX = 101, kCentreY, kCentreZ };

// The vertices of an OFF file as written: x y z per line after the counts.
std::vector<std::array<double, 3>> OffVertices(const std::string& text) {
    std::istringstream in(text);
    std::string keyword;
    long long vertices = 0;
    long long faces = 0;
    long long edges = 0;
    in >> keyword >> vertices >> faces >> edges;
    std::vector<std::array<double, 3>> out;
    for (long long i = 0; i < vertices && in; ++i) {
        std::array<double, 3> v{};
        in >> v[0] >> v[1] >> v[2];
        out.push_back(v);
    }
    return out;
}

std::string WriteOff(const LObject& object) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    const MeshExportPart part{"part", &object.triangles->At(0),
                              static_cast<std::size_t>(object.triangles->Count())};
    EXPECT_TRUE(WriteMeshFile(file, {part}, MeshExportFormat::Off, "test"));
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

} // namespace

TEST_F(ToolTest, FieldGivenByCentreMeetsTheMeshVertexOfTheSameNumbers) {
    // A tiny triangle with a corner at (4, 1.5, 0), as another program would write it.
    std::istringstream off("OFF\n3 1 0\n4 1.5 0\n4.02 1.5 0\n4 1.52 0\n3 0 1 2\n");
    MeshImportResult imported = ImportOff(off);
    ASSERT_TRUE(imported.ok) << imported.message;
    const LTriangle corner = imported.triangles.front();

    static int argc = 1;
    static char name[] = "workview_tests";
    static char* argv[] = {name, nullptr};
    // The program's one application, as the other tests make it.
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? nullptr
                                   : new QApplication(argc, argv);
    (void)app;
    auto field = std::make_unique<LField>();
    QBFieldModifyDlg dialog(field.get(), nullptr);
    testsupport::WhenDialogOpens([](platform::Dialog& d) {
        d.ControlAs<QLineEdit>(kCentreX)->setText(QStringLiteral("4"));
        d.ControlAs<QLineEdit>(kCentreY)->setText(QStringLiteral("1.5"));
        d.ControlAs<QLineEdit>(kCentreZ)->setText(QStringLiteral("0"));
        d.ControlAs<QAbstractButton>(1)->click();
    });
    ASSERT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(field->location[0], -4.0f);
    EXPECT_EQ(field->location[1], -1.5f);
    EXPECT_EQ(field->location[2], 0.0f);

    tools.ForgetObject(*objects.At(0));
    objects.DestroyAt(0);
    auto blob = std::make_unique<LBlob>(1.0f);
    blob->AddField(std::move(field));
    LObject* blobObject = objects.Add(std::move(blob));
    LObject* mesh = objects.Add(std::make_unique<LMesh>(
        std::make_shared<const MeshTriangles>(std::move(imported.triangles)), "corner.off"));
    logic.RetessellateTimed();
    mesh->Tessellate();

    // Far enough back that x = 4 is inside the window.
    logic.scene.viewDistance = -30.0f;
    logic.scene.cameraPosition[2] = -30.0f;
    host.RenderNow();
    G3dGC gc = logic.scene.graphicsContext;
    // The pixel that shows the mesh's corner...
    const float* vertex = corner.positions[0];
    int bestX = 0;
    int bestY = 0;
    float best = std::numeric_limits<float>::max();
    for (int y = 0; y < host.height; ++y) {
        for (int x = 0; x < host.width; ++x) {
            float line[6];
            G3dPointWindowToObject(gc, x + 0.5f, y + 0.5f, line);
            const float distance = DistanceToLine(line, vertex);
            if (distance < best) {
                best = distance;
                bestX = x;
                bestY = y;
            }
        }
    }
    ASSERT_LT(best, 0.2f) << "the corner is in the window";
    // ...shows the field's centre too.
    const LField& placed = *static_cast<LBlob*>(blobObject)->FieldAt(0);
    const float centre[3] = {-placed.location[0], -placed.location[1], placed.location[2]};
    float line[6];
    G3dPointWindowToObject(gc, bestX + 0.5f, bestY + 0.5f, line);
    EXPECT_LT(DistanceToLine(line, centre), 0.2f);

    // Exported, the mesh's corner and the middle of the field's sphere have the same numbers.
    const auto meshOut = OffVertices(WriteOff(*mesh));
    ASSERT_FALSE(meshOut.empty());
    EXPECT_NEAR(meshOut[0][0], 4.0, 1e-4);
    EXPECT_NEAR(meshOut[0][1], 1.5, 1e-4);
    EXPECT_NEAR(meshOut[0][2], 0.0, 1e-4);
    const auto sphere = OffVertices(WriteOff(*blobObject));
    ASSERT_GT(sphere.size(), 10u);
    std::array<double, 3> low{1e9, 1e9, 1e9};
    std::array<double, 3> high{-1e9, -1e9, -1e9};
    for (const auto& v : sphere) {
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], v[a]);
            high[a] = std::max(high[a], v[a]);
        }
    }
    EXPECT_NEAR(0.5 * (low[0] + high[0]), 4.0, 0.05);
    EXPECT_NEAR(0.5 * (low[1] + high[1]), 1.5, 0.05);
    EXPECT_NEAR(0.5 * (low[2] + high[2]), 0.0, 0.05);
}
