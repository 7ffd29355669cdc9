// Meshes in and out of the work view: Import Mesh reads OBJ, STL and PLY by extension and
// says in the status bar what came in, Export Mesh writes glTF and 3MF and reports every
// piece, and pebble-tool polygonize --model of the saved model writes the same mesh as
// Export Mesh.

#include "app_fixture.h"

#include "core/model/mesh.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/status_bar.h"
#include "resources/resource_ids.h"
#include "support/when_dialog_opens.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kFormatControl = 101;

// A StartedApp whose file dialogs are answered by the test: each request is logged and the current
// answer returned. The chooser is global and holds this object's pointer, so the destructor must
// remove it.
struct ExchangeApp : StartedApp {
    ExchangeApp() {
        platform::SetFileDialogChooser([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~ExchangeApp() { platform::SetFileDialogChooser({}); }
    // Document 0 is the start-up model as long as the case has not closed it. A missing document
    // or one of another type throws, which fails the case.
    QBMDocument& Model() const {
        return dynamic_cast<QBMDocument&>(*app->GetDocManager().Documents().at(0));
    }
    void Command(int id) {
        // Posting only queues the command; Flush runs it. Answers for its dialogs must therefore
        // be in place before Command is called.
        Frame().PostCommand(id);
        Flush();
    }
    void Choose(const QString& path) { answer = {true, path, 0}; }
    // Works on a copy in the case's own folder, so the shared test data is never the file the
    // program opens.
    QString Fixture(const char* name) const {
        const QString path = workDir.filePath(QString::fromLatin1(name));
        QFile::copy(QStringLiteral(PEBBLE_TEST_DATA_DIR "/mesh/") + QString::fromLatin1(name),
                    path);
        return path;
    }
    void ExportAs(int format, const QString& path) {
        // Export Mesh asks twice, first for the format and then for the file name. Both answers
        // are prepared before the command is posted, because the dialogs open while it runs. The
        // format is an index into the combo box: 0 is OBJ, 3 OFF, 4 GLB and 5 3MF.
        testsupport::WhenDialogOpens([format](platform::Dialog& dialog) {
            dialog.ControlAs<QComboBox>(kFormatControl)->setCurrentIndex(format);
            dialog.ControlAs<QPushButton>(platform::kIdOk)->click();
        });
        Choose(path);
        Command(res::kCmdExportMesh);
    }
    QByteArray Read(const QString& path) const {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    platform::FileDialogAnswer answer;
    std::vector<platform::FileDialogRequest> requests;
};

TEST(MeshExchange, ImportMeshReadsEachFormatByItsExtension) {
    for (const char* name :
         {"cube_quads.obj", "cube_binary.stl", "cube_ascii.stl", "cube_be.ply", "cube_ascii.ply"}) {
        SCOPED_TRACE(name);
        ExchangeApp s;
        s.Choose(s.Fixture(name));
        // One command serves all five files, Import OFF by its id, so only the extension can tell
        // the reader what to expect.
        s.Command(res::kCmdImportOff);
        ASSERT_TRUE(s.messages.empty()) << s.messages[0].text.toStdString();
        ASSERT_EQ(s.requests.size(), 1u);
        EXPECT_TRUE(s.requests[0].filters[0].description.contains("*.OBJ *.STL *.PLY *.OFF *.DXF"));
        // The start-up blob stays at index 0 and the imported mesh is added at index 1.
        ASSERT_EQ(s.Model().Objects().Count(), 2);
        auto* mesh = dynamic_cast<LMesh*>(s.Model().Objects().At(1));
        ASSERT_NE(mesh, nullptr);
        // A cube has six square faces of two triangles each, 12 in all, also when the file stores
        // quads as the OBJ does.
        EXPECT_EQ(mesh->MeshTriangleCount(), 12);
        const QString hint = s.app->statusBar->HintText();
        EXPECT_TRUE(hint.startsWith(QStringLiteral("Imported %1: 12 triangles").arg(name)))
            << hint.toStdString();
        // Compares two truths, so the note on materials must appear for the OBJ and must be absent
        // for the other four.
        EXPECT_EQ(hint.contains("left out: materials"), std::string(name).ends_with(".obj"));
    }
}

TEST(MeshExchange, ImportDxfStartsAtTheDxfFilterAndStillReadsByExtension) {
    ExchangeApp s;
    s.Choose(s.Fixture("cube_quads.obj"));
    s.Command(res::kCmdImportDxf);
    ASSERT_EQ(s.requests.size(), 1u);
    const platform::FileDialogRequest& request = s.requests[0];
    EXPECT_TRUE(request.filters[static_cast<std::size_t>(request.selectedFilter)].patterns ==
                "*.DXF");
    // The OBJ came in although the dialog started at the DXF filter.
    EXPECT_EQ(s.Model().Objects().Count(), 2);
}

TEST(MeshExchange, GlbAnd3mfExportsReportEveryPiece) {
    const struct {
        int format;
        const char* name;
        // The first four bytes of each format: GLB starts with glTF, and 3MF is a ZIP package,
        // which starts with PK and the bytes 3 and 4.
        const char* magic;
    } cases[] = {{4, "blob.glb", "glTF"}, {5, "blob.3mf", "PK\3\4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeApp s;
        const int triangles = s.Model().Objects().At(0)->triangles->Count();
        s.ExportAs(c.format, s.workDir.filePath(c.name));
        // mid(4) cuts off "blob", so the suggested name only has to end in .glb or .3mf.
        EXPECT_TRUE(s.requests.at(0).fileName.endsWith(QString::fromLatin1(c.name).mid(4)));
        EXPECT_EQ(s.Read(s.workDir.filePath(c.name)).left(4), QByteArray(c.magic));
        ASSERT_EQ(s.messages.size(), 1u);
        const QString text = s.messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("Blob1 piece 1: %1 triangles, closed, "
                                                 "consistently wound, genus 0, volume ")
                                      .arg(triangles)))
            << text.toStdString();
    }
}

TEST(MeshExchange, PolygonizeOfTheSavedModelWritesWhatExportMeshWrites) {
    ExchangeApp s;
    // Importing a cube first gives the saved model two kinds of object, a blob and a mesh, and
    // both must come out the same way.
    s.Choose(s.Fixture("cube_ascii.ply"));
    s.Command(res::kCmdImportOff);
    ASSERT_EQ(s.Model().Objects().Count(), 2);
    const QString model = s.workDir.filePath("pair.QMD");
    s.Choose(model);
    s.Command(platform::kCmFileSaveAs);
    ASSERT_TRUE(QFile::exists(model));
    for (const auto& [format, extension] : {std::pair<int, const char*>{3, "off"}, {0, "obj"}}) {
        SCOPED_TRACE(extension);
        const QString exported = s.workDir.filePath(QStringLiteral("program.%1").arg(extension));
        s.ExportAs(format, exported);
        const QString written = s.workDir.filePath(QStringLiteral("tool.%1").arg(extension));
        // The paths stand in single quotes so the shell passes them on unchanged, spaces included.
        const std::string command = std::string("'") + PEBBLE_TOOL_PATH + "' polygonize --model '" +
                                    model.toStdString() + "' --out '" + written.toStdString() +
                                    "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        QByteArray program = s.Read(exported), tool = s.Read(written);
        // Guards the comparison below, since two empty files would also be equal.
        ASSERT_GT(program.size(), 1000);
        // OBJ's first line names the program that wrote it.
        program = program.mid(program.indexOf('\n'));
        tool = tool.mid(tool.indexOf('\n'));
        // A plain equality inside EXPECT_TRUE keeps a failure from printing both whole files.
        EXPECT_TRUE(program == tool);
    }
}

} // namespace
