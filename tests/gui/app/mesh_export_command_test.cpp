// Export Mesh in the work view: the dialog offers the view's detail and a format, the file
// holds every shown object, closed and in model coordinates, the view's own surfaces stay
// as they were, and an OFF comes back through Import OFF in the same place.

#include "app_fixture.h"

#include "core/model/blob.h"
#include "core/model/mesh.h"
#include "core/model/mesh_closure.h"
#include "core/model/off_import.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/polygonize_progress.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "resources/resource_ids.h"
#include "support/comma_locale.h"
#include "support/when_dialog_opens.h"

#include <QComboBox>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

namespace {

// Control ids in the Export Mesh dialog: the format combo box and the detail text.
constexpr int kFormatControl = 101, kDetailControl = 102;

using testsupport::WhenDialogOpens;

// Answers both dialogs of an export: the chooser logs each file request and returns answer, and
// AnswerExportDialog fills in the dialog before it. Cases set both before Command, which returns
// once the export is over. The destructor removes the chooser because it points into this object.
struct ExportApp : StartedApp {
    ExportApp() {
        platform::SetFileDialogChooser([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~ExportApp() { platform::SetFileDialogChooser({}); }
    QBMDocument& Model() const {
        return dynamic_cast<QBMDocument&>(*app->GetDocManager().Documents().at(0));
    }
    QBQBMWorkView& View() const { return dynamic_cast<QBQBMWorkView&>(*Model().Views().at(0)); }
    void Command(int id) {
        Frame().PostCommand(id);
        Flush();
    }
    // Answers the Export Mesh dialog; the detail text is left as offered when null.
    void AnswerExportDialog(int format, const char* detail, bool ok = true) {
        WhenDialogOpens([this, format, detail, ok](platform::Dialog& dialog) {
            // Read before anything is typed, so this is the detail the program offers and not the
            // one the case asks for.
            offeredDetail = dialog.ControlText(kDetailControl);
            dialog.ControlAs<QComboBox>(kFormatControl)->setCurrentIndex(format);
            if (detail != nullptr) {
                dialog.SetControlText(kDetailControl, QString::fromLatin1(detail));
            }
            dialog.ControlAs<QPushButton>(ok ? platform::kIdOk : platform::kIdCancel)->click();
        });
    }
    QByteArray Read(const QString& path) const {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    platform::FileDialogAnswer answer;
    std::vector<platform::FileDialogRequest> requests;
    QString offeredDetail;
};

// Reads a binary STL: an 80-byte header, a 4-byte count, then 50 bytes for each triangle, of which
// 12 are the normal, 36 the three corners and 2 an attribute. Two triangles make 84 + 100 = 184
// bytes. Only the corners are kept.
std::vector<LTriangle> StlTriangles(const QByteArray& bytes) {
    std::vector<LTriangle> out;
    if (bytes.size() < 84) {
        return out;
    }
    std::uint32_t count;
    std::memcpy(&count, bytes.constData() + 80, 4);
    // The count in the file is not enough on its own: the loop also stops at the last whole
    // record, so a file cut short gives fewer triangles and fails the caller's comparison of
    // counts.
    for (std::uint32_t n = 0; n < count && 84 + 50 * (n + 1) <= std::uint32_t(bytes.size()); ++n) {
        LTriangle t = {};
        // Copied with memcpy because the records are not aligned for floats: the corners of the
        // second triangle start at byte 146.
        std::memcpy(t.positions, bytes.constData() + 84 + 50 * n + 12, 36);
        out.push_back(t);
    }
    return out;
}

TEST(ExportMesh, StlAtTheViewsDetailIsClosedAndLeavesTheViewAlone) {
    ExportApp s;
    LBlob& blob = dynamic_cast<LBlob&>(*s.Model().Objects().At(0));
    const int shown = blob.triangles->Count();
    const QString path = s.workDir.filePath("blob.stl");
    s.answer = {true, path, 0};
    // A null detail accepts what is offered, so the file is made at the view's own 0.37 and must
    // have as many triangles as the view shows.
    s.AnswerExportDialog(1, nullptr);
    s.Command(res::kCmdExportMesh);
    EXPECT_EQ(s.offeredDetail, "0.37");
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_TRUE(s.requests[0].save);
    EXPECT_TRUE(s.requests[0].fileName.endsWith(".stl"));
    const std::vector<LTriangle> triangles = StlTriangles(s.Read(path));
    ASSERT_EQ(static_cast<int>(triangles.size()), shown);
    EXPECT_TRUE(CheckClosure(triangles.data(), triangles.size()).Closed());
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.startsWith("Wrote " + QString::number(shown) +
                                              " triangles of 1 shown object(s)"))
        << s.messages[0].text.toStdString();
    EXPECT_TRUE(s.messages[0].text.contains("The mesh is closed"));
    // The export must neither replace the surface on screen nor count as an edit of the model.
    EXPECT_EQ(blob.triangles->Count(), shown);
    EXPECT_FALSE(s.Model().IsDirty());
}

// A finer detail than the view's: more triangles in the file, the view keeps its own; the
// OFF read back by Import OFF lies where the finer surface lies.
TEST(ExportMesh, FinerOffRoundTripsThroughImportOff) {
    ExportApp s;
    LBlob& blob = dynamic_cast<LBlob&>(*s.Model().Objects().At(0));
    const int shown = blob.triangles->Count();
    const QString path = s.workDir.filePath("fine.off");
    s.answer = {true, path, 0};
    s.AnswerExportDialog(3, "0.1");
    s.Command(res::kCmdExportMesh);
    ASSERT_EQ(s.messages.size(), 1u) << "written";
    // Checked before the case itself changes cellSize below, so these two lines speak for the
    // export alone.
    EXPECT_EQ(blob.triangles->Count(), shown);
    EXPECT_EQ(blob.cellSize, 0.37f);

    FastObjectSet fine(5000);
    // Makes the reference surface directly from the blob at the exported detail, in a set of its
    // own, and then puts the view's cell size back.
    blob.cellSize = 0.1f;
    blob.Polygonize(fine);
    blob.cellSize = 0.37f;
    // The number of surface triangles grows roughly with the square of the detail: (0.37 / 0.1)²
    // is about 13.7, so a factor of 4 is a loose bound that still proves the finer detail was
    // used.
    ASSERT_GT(fine.Count(), 4 * shown);
    s.answer = {true, path, 0};
    s.Command(res::kCmdImportOff);
    ASSERT_EQ(s.Model().Objects().Count(), 2);
    auto* mesh = dynamic_cast<LMesh*>(s.Model().Objects().At(1));
    ASSERT_NE(mesh, nullptr);
    // Must hold before the loop below, which uses one index for both sets.
    ASSERT_EQ(mesh->MeshTriangleCount(), fine.Count());
    // Counts how often each corner position occurs, which makes the comparison independent of the
    // order of the triangles. The floats are compared exactly, so the OFF text must carry enough
    // digits to give back the same values.
    std::map<std::array<float, 3>, int> exported, imported;
    for (int n = 0; n < fine.Count(); ++n) {
        for (int v = 0; v < 3; ++v) {
            const float* p = fine.At(n).positions[v];
            ++exported[{p[0], p[1], p[2]}];
            const float* q = (*mesh->Mesh())[static_cast<std::size_t>(n)].positions[v];
            ++imported[{q[0], q[1], q[2]}];
        }
    }
    EXPECT_EQ(exported, imported);
    const MeshTriangles& back = *mesh->Mesh();
    EXPECT_TRUE(CheckClosure(back.data(), back.size()).Closed());
}

// The name's extension wins over the format chosen in the dialog: an .off name gets OFF.
TEST(ExportMesh, TheFileNamesExtensionChoosesTheFormat) {
    ExportApp s;
    const QString path = s.workDir.filePath("named.off");
    s.answer = {true, path, 0};
    s.AnswerExportDialog(2, nullptr); // PLY chosen
    s.Command(res::kCmdExportMesh);
    EXPECT_TRUE(s.Read(path).startsWith("OFF\n"));
}

// A long export shows its progress with Cancel; Cancel ends it without a file or a
// message, and the view keeps its surface.
TEST(ExportMesh, CancelInTheProgressWindowStopsTheExport) {
    ExportApp s;
    // With no delay the progress window appears at once. The setting is global, so 400 is put back
    // after the command for later cases.
    SetPolygonizeProgressDelay(0);
    LBlob& blob = dynamic_cast<LBlob&>(*s.Model().Objects().At(0));
    const int shown = blob.triangles->Count();
    const QString path = s.workDir.filePath("cancelled.stl");
    s.answer = {true, path, 0};
    // The detail 0.02 asks for roughly (0.37 / 0.02)², over 300 times the triangles of the view,
    // which keeps the export busy long enough to be cancelled.
    s.AnswerExportDialog(1, "0.02");
    bool sawProgress = false;
    // Command does not return before the export ends, so the Cancel has to come from inside it:
    // the timer fires while the export lets events run and looks for the modal progress window.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &sawProgress] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress != nullptr && progress->isVisible()) {
            sawProgress = progress->labelText().startsWith("Making the surfaces at detail 0.02");
            poll->stop();
            // The timer is deleted later and not at once because this code runs in its own timeout
            // signal. It is stopped before the cancel so that it cannot fire again meanwhile.
            poll->deleteLater();
            progress->cancel();
        }
    });
    poll->start(1);
    s.Command(res::kCmdExportMesh);
    SetPolygonizeProgressDelay(400);
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(blob.triangles->Count(), shown);
    EXPECT_EQ(blob.cellSize, 0.37f);
}

// "0,2" typed under a comma-decimal desktop is the detail 0.2: the same file as "0.2".
TEST(ExportMesh, ACommaInTheDetailStandsForThePoint) {
    CommaLocale german;
    ASSERT_COMMA_LOCALE(german);
    QByteArray written[2];
    const char* const typed[2] = {"0.2", "0,2"};
    for (int i = 0; i < 2; ++i) {
        // Each spelling gets a fresh program and folder, so the second file cannot be the first
        // one left in place.
        ExportApp s;
        const QString path = s.workDir.filePath("blob.off");
        s.answer = {true, path, 0};
        s.AnswerExportDialog(3, typed[i]);
        s.Command(res::kCmdExportMesh);
        ASSERT_EQ(s.messages.size(), 1u);
        EXPECT_TRUE(s.messages[0].text.startsWith("Wrote ")) << s.messages[0].text.toStdString();
        written[i] = s.Read(path);
    }
    // Two files that could not be read would both be empty and so equal; this rules that out.
    EXPECT_FALSE(written[0].isEmpty());
    EXPECT_EQ(written[1], written[0]);
}

TEST(ExportMesh, CancelOrABadDetailWritesNothing) {
    struct Case {
        const char* name;
        const char* detail;
        bool ok;
        int messages;
    };
    // A cancelled dialog ends silently, while a detail that is no number, zero or infinite brings
    // one message. Zero and inf matter because both can be read as numbers and must still be
    // refused.
    for (const Case& c : {Case{"cancel", nullptr, false, 0}, Case{"letters", "fine", true, 1},
                          Case{"zero", "0", true, 1}, Case{"not finite", "inf", true, 1}}) {
        SCOPED_TRACE(c.name);
        ExportApp s;
        s.answer = {true, s.workDir.filePath("never.obj"), 0};
        s.AnswerExportDialog(0, c.detail, c.ok);
        s.Command(res::kCmdExportMesh);
        // No file request was made, so the detail is judged before the user is asked for a name.
        EXPECT_TRUE(s.requests.empty());
        EXPECT_FALSE(QFile::exists(s.workDir.filePath("never.obj")));
        ASSERT_EQ(static_cast<int>(s.messages.size()), c.messages);
        if (c.messages > 0) {
            EXPECT_TRUE(s.messages[0].text.startsWith("The detail must be a number"));
        }
    }
}

} // namespace
