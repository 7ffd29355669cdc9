// Sharing models through the shell: Export POVRay writes the scene and opens it in a
// script view; Raytrace runs povray (the real one where it is installed, else skipped;
// stand-ins on the search path for its failures and a long run) and opens the picture in
// an image view; Import OFF and DXF add one mesh object as an undoable edit, refuse bad
// files with a message naming them, and the mesh survives saving, reopening and export.

#include "app_fixture.h"

#include "core/model/mesh.h"
#include "gui/app/qb_mdi_client.h"
#include "gui/imageview/qb_image_view.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/pov_render_job.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/mdi_child.h"
#include "resources/resource_ids.h"
#include "support/when_dialog_opens.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/types.h>

namespace {

// Control numbers of the two size fields in the render dialog. AnswerRenderDialog types into them
// by number, so they must match the dialog's own numbering.
constexpr int kDialogHeight = 20, kDialogWidth = 21;

// A square pyramid: a quad base split into a fan of two, and four sides.
const char kPyramidOff[] = "OFF\n"
                           "# square pyramid\n"
                           "5 5 0\n"
                           "-1 -1 -1\n 1 -1 -1\n 1 -1 1\n -1 -1 1\n 0 1 0\n"
                           "4 0 1 2 3\n3 0 4 1\n3 1 4 2\n3 2 4 3\n3 3 4 0\n";
// A face that names a vertex the file does not have.
const char kBadIndexOff[] = "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n";

// One triangle (fourth corner equal to the third) and one quad: three triangles.
const char kFacesDxf[] = "0\nSECTION\n2\nENTITIES\n"
                         "0\n3DFACE\n8\n0\n"
                         "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                         "12\n0\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n"
                         "0\n3DFACE\n8\n0\n"
                         "10\n0\n20\n0\n30\n1\n11\n1\n21\n0\n31\n1\n"
                         "12\n1\n22\n1\n32\n1\n13\n0\n23\n1\n33\n1\n"
                         "0\nENDSEC\n0\nEOF\n";
// Cut off inside its ENTITIES section.
const char kCutDxf[] = "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n";

using testsupport::WhenDialogOpens;

// The search path for the test's length: povray is looked up on it.
struct SearchPath {
    explicit SearchPath(const QString& path) : saved(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(path));
    }
    // The tests declare this after their SharingApp, so the path is put back before the
    // application and its folders are torn down.
    ~SearchPath() { qputenv("PATH", saved); }
    QByteArray saved;
};

// The started application with its message boxes and file dialogs replaced by recorders. A test
// sets the answer with Choose, sends a command, then looks at messages and requests. The hooks
// capture this object's address, so it has to stay in place while they are installed.
struct SharingApp : StartedApp {
    SharingApp() {
        platform::SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
            messages.push_back({text, caption});
            return 1;
        });
        // The answer is read when the dialog is asked for, not when the hook is installed, so
        // Choose must come before the command that opens the dialog.
        platform::SetFileDialogChooser([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // The chooser points into this object and must not outlive it.
    ~SharingApp() { platform::SetFileDialogChooser({}); }

    platform::DocManager& Manager() const { return app->GetDocManager(); }
    QBMDIClient& Client() const { return *app->mdiClient; }
    // An exported scene opens in its own window, which may take over as the active one. The work
    // view is what answers Export, so a test brings it back to the front before exporting again.
    void ActivateWorkView() {
        Client().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(View().parentWidget()));
        Flush();
    }
    // Posts the command and lets the queue run, so a command that finishes at once can be checked
    // on the next line. Raytrace carries on after this returns; WaitForRaytrace sees it to its
    // end.
    void Command(int id) {
        Frame().PostCommand(id);
        Flush();
    }
    // Relies on the model being the first document; scripts and pictures opened later come behind
    // it. With no document open, at(0) throws, and so does the cast if the first one is of another
    // kind. View and Job go through here, so none of the three may be used once the model is
    // closed.
    QBMDocument& Model() const { return dynamic_cast<QBMDocument&>(*Manager().Documents().at(0)); }
    QBQBMWorkView& View() const { return dynamic_cast<QBQBMWorkView&>(*Model().Views().at(0)); }
    // The file is flushed and closed when the local QFile goes out of scope, so it is complete
    // before the application opens the returned path.
    QString WriteFile(const QString& name, const char* text) const {
        const QString path = workDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    // The answer stays in force until the next call, so repeated dialogs get the same path. The
    // second and third exports of the first test depend on that.
    void Choose(const QString& path) { answer = {true, path, 0}; }
    // The render dialog's answer: width x height, then OK.
    void AnswerRenderDialog(int width, int height) {
        // Has to be armed before the command is sent, since the dialog opens while Command is
        // still running.
        WhenDialogOpens([width, height](platform::Dialog& dialog) {
            dialog.SetControlText(kDialogWidth, QString::number(width));
            dialog.SetControlText(kDialogHeight, QString::number(height));
            dialog.ControlAs<QPushButton>(platform::kIdOk)->click();
        });
    }
    // The running render is a direct child of the work view, so a null result means that there is
    // none, or that it has already been deleted.
    PovRenderJob* Job() const {
        return View().findChild<PovRenderJob*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Runs the event loop until the raytrace of the work view has ended (a guard of one
    // minute against a run that never ends).
    void WaitForRaytrace() {
        // Running out of time is not reported here. The loop just ends, and the checks that follow
        // in the test have to notice.
        QElapsedTimer guard;
        guard.start();
        while (Job() != nullptr && guard.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Deferred deletions are not carried out by a plain processEvents call from outside an
            // event loop. Without this line a job that ends through deleteLater would remain a
            // child of the view, and the loop would run for the full minute.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Flush();
    }
    // Writes a shell script named povray into binDir and makes it executable. It takes effect once
    // a SearchPath on that folder is in place.
    QString FakePovray(const char* body) {
        const QString path = binDir.filePath("povray");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("#!/bin/sh\n") + body);
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    // Null covers three cases: the file is not open, its document has no view, or its first view
    // is of another type. Callers assert on the pointer before using it.
    template <typename ViewType> ViewType* DocumentView(const QString& path) const {
        platform::Document* document = Manager().FindDocument(path);
        return document != nullptr && !document->Views().empty()
                   ? dynamic_cast<ViewType*>(document->Views().at(0))
                   : nullptr;
    }

    std::vector<platform::FileDialogRequest> requests;
    platform::FileDialogAnswer answer;
    // Empty until FakePovray is called, so it also serves as a search path on which there is no
    // povray.
    QTemporaryDir binDir;
};

// Tells the model from the near-black background: one channel above 24 is enough. So (24, 24, 24)
// is background and (25, 0, 0) is model. Comparing pictures this way looks at the outline and
// ignores differences in shading between the two renderers.
bool IsModel(QRgb rgb) {
    return qRed(rgb) > 24 || qGreen(rgb) > 24 || qBlue(rgb) > 24;
}

int CountOf(const QByteArray& text, const char* word) {
    return static_cast<int>(text.count(word));
}

// A file that cannot be opened reads as empty, so a missing export shows up as a failed content
// check.
QByteArray Contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(Sharing, ExportWritesTheSceneAndOpensItInAScriptView) {
    SharingApp s;
    const QString path = s.workDir.filePath("scene.pov");
    s.Choose(path);
    s.Command(res::kCmdExportPovray);
    ASSERT_EQ(s.requests.size(), 1u);
    EXPECT_TRUE(s.requests[0].save);
    ASSERT_EQ(s.requests[0].filters.size(), 1u);
    EXPECT_EQ(s.requests[0].filters[0].patterns, "*.POV");
    EXPECT_TRUE(s.messages.empty()) << s.messages[0].text.toStdString();
    const QByteArray scene = Contents(path);
    EXPECT_TRUE(scene.contains("\n#version 3.7;\n")) << scene.left(200).toStdString();
    // The default blob goes out as a mesh of triangles, so a scene with few or none of them has
    // lost the model's surface.
    EXPECT_GT(CountOf(scene, "smooth_triangle"), 100);
    QBPOVEditView* script = s.DocumentView<QBPOVEditView>(path);
    ASSERT_NE(script, nullptr) << "the scene opens in a script view";
    EXPECT_EQ(script->toPlainText().toUtf8(), scene);

    // A second export to the same file, of the model turned, replaces the unchanged
    // script; a changed one is not overwritten.
    s.ActivateWorkView();
    float turn[16];
    G3dRotateMatrix(30.0f, 0.0f, 1.0f, 0.0f, turn);
    // The turn is set straight on the graphics context, not made as an edit of the document. The
    // scene can therefore differ from the first one only if the export takes the current transform
    // along.
    G3dSetTransform(s.View().logic.scene.graphicsContext, turn);
    s.Command(res::kCmdExportPovray);
    EXPECT_TRUE(s.messages.empty());
    // Looked up again because the export may have replaced the view, which would leave the old
    // pointer dangling.
    script = s.DocumentView<QBPOVEditView>(path);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(s.Manager().Documents().size(), 2u) << "one script document of the file";
    EXPECT_EQ(script->toPlainText().toUtf8(), Contents(path));
    EXPECT_NE(Contents(path), scene) << "the model transform is in the scene";
    // Typing into the view makes the script dirty while the file on disk stays as exported. That
    // is the state in which a further export must be refused, with both the text and the file left
    // alone.
    script->appendPlainText("// mine");
    ASSERT_TRUE(script->GetDocument().IsDirty());
    const QByteArray before = Contents(path);
    s.ActivateWorkView();
    s.Command(res::kCmdExportPovray);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains("scene.pov")) << s.messages[0].text.toStdString();
    EXPECT_EQ(Contents(path), before);
    EXPECT_TRUE(script->toPlainText().endsWith("// mine"));
}

TEST(Sharing, RaytraceWithoutPovraySaysHowToGetIt) {
    SharingApp s;
    // The folder is empty, so the lookup fails even on a machine that has povray.
    const SearchPath empty(s.binDir.path());
    s.Command(res::kCmdRaytrace);
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains("POV-Ray is not installed"));
    EXPECT_TRUE(s.messages[0].text.contains("apt install povray"));
    EXPECT_EQ(s.Job(), nullptr);
    EXPECT_EQ(s.Manager().Documents().size(), 1u);
}

TEST(Sharing, RaytracedPictureOpensInAnImageViewAndMatchesTheWorkView) {
    if (QStandardPaths::findExecutable("povray").isEmpty()) {
        GTEST_SKIP() << "povray is not installed; scripts/setup installs it";
    }
    SharingApp s;
    // A small window of known size keeps the render short; its picture size is what the dialog is
    // given further down.
    s.Client().ActiveChild()->resize(220, 190);
    Flush();
    QBQBMWorkView& view = s.View();
    view.logic.scene.autoFieldTracking = 0;
    // Both values are set together, with tracking off, so that the camera distance stays put
    // between our picture and the raytraced one.
    view.logic.scene.viewDistance = view.logic.scene.cameraPosition[2] = -7.0f; // as Sizer does
    view.Render();
    float turn[16];
    // A turn about a slanted axis makes the outline lopsided. A symmetrical one would match its
    // own mirror image, and the mirrored count below would prove nothing.
    G3dRotateMatrix(40.0f, 1.0f, 2.0f, 0.5f, turn);
    G3dSetTransform(view.logic.scene.graphicsContext, turn);
    view.Render();
    const QImage ours = view.FrontImage();
    // The comparison goes pixel by pixel, so the picture must have exactly the size that is passed
    // on to the render dialog.
    ASSERT_EQ(ours.size(), view.size());

    s.AnswerRenderDialog(ours.width(), ours.height());
    s.Command(res::kCmdRaytrace);
    ASSERT_NE(s.Job(), nullptr) << "the render goes on while the program runs";
    EXPECT_TRUE(s.Job()->Progress()->isVisible());
    EXPECT_FALSE(s.Frame().QueryCommandState(res::kCmdRaytrace).enabled) << "one run at a time";
    s.WaitForRaytrace();
    ASSERT_TRUE(s.messages.empty()) << s.messages[0].text.toStdString();
    ASSERT_EQ(s.Manager().Documents().size(), 2u);
    auto* image = dynamic_cast<QBImageView*>(s.Manager().Documents().at(1)->Views().at(0));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetDocument().GetTitle().endsWith(".tga", Qt::CaseInsensitive));
    const QImage theirs = image->PictureForPrinting().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(theirs.size(), ours.size());

    // Counts the pixels on which both pictures agree about model or background, once directly and
    // once with the raytraced picture flipped left to right. At 200 by 150 there are 30000 pixels:
    // at least 29100 must agree directly, and fewer than 28500 when flipped.
    int agree = 0, mirroredAgree = 0, modelPixels = 0;
    const int total = ours.width() * ours.height();
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const bool a = IsModel(ours.pixel(x, y));
            modelPixels += a;
            agree += a == IsModel(theirs.pixel(x, y));
            mirroredAgree += a == IsModel(theirs.pixel(ours.width() - 1 - x, y));
        }
    }
    // The model must cover between a tenth and nine tenths of the picture. Otherwise two blank
    // pictures would agree perfectly.
    EXPECT_GT(modelPixels, total / 10);
    EXPECT_LT(modelPixels, total * 9 / 10);
    EXPECT_GE(agree, total * 97 / 100) << agree << " of " << total << " pixels agree";
    EXPECT_LT(mirroredAgree, total * 95 / 100) << "the turn of the model is in the picture";

    // The picture lives in the render's private folder, which goes with its view.
    const QFileInfo picture(image->GetDocument().GetDocPath());
    EXPECT_EQ(picture.fileName(), QStringLiteral("picture.tga"));
    // The folder name is copied out first, because closing the document destroys the view that
    // image points to.
    const QString folder = picture.absolutePath();
    ASSERT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(s.Manager().CloseDocument(image->GetDocument()));
    Flush();
    EXPECT_FALSE(QFileInfo(folder).exists());
}

TEST(Sharing, ErrorsPovrayReportsAreShownEvenWhenItExitsWithZero) {
    SharingApp s;
    // It even leaves a picture behind: only its text tells of the failure.
    s.FakePovray("for a in \"$@\"; do case $a in +O*) printf %0200d 0 > \"${a#+O}\";; "
                 "esac; done\n"
                 "echo \"File 'model.pov' line 2: Parse Error: Expected 'object', } found\"\n"
                 "echo 'Render failed'\nexit 0\n");
    const SearchPath fake(s.binDir.path());
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRaytrace);
    s.WaitForRaytrace();
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains("line 2: Parse Error"))
        << s.messages[0].text.toStdString();
    EXPECT_EQ(s.Manager().Documents().size(), 1u) << "no image view";
}

// The reverse of the previous case: the text and the exit code both report success, but no output
// file appears. The existence of the picture has to be checked separately.
TEST(Sharing, ARunThatWritesNoPictureIsAFailure) {
    SharingApp s;
    s.FakePovray("echo 'POV-Ray finished'\nexit 0\n");
    const SearchPath fake(s.binDir.path());
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRaytrace);
    s.WaitForRaytrace();
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_TRUE(s.messages[0].text.contains("no picture")) << s.messages[0].text.toStdString();
    EXPECT_EQ(s.Manager().Documents().size(), 1u);
}

TEST(Sharing, CancelEndsTheRenderAndShowsNothing) {
    SharingApp s;
    // With exec the shell turns into sleep, so the process number the job knows is that of the
    // sleeping process itself and ending it leaves no child behind. The sleep is as long as the
    // guard of WaitForRaytrace, so a cancel that does nothing cannot pass quickly.
    s.FakePovray("echo 'Rendered 10 of 1200 pixels'\nexec /bin/sleep 60\n");
    const SearchPath fake(s.binDir.path());
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRaytrace);
    PovRenderJob* job = s.Job();
    ASSERT_NE(job, nullptr);
    QElapsedTimer guard;
    guard.start();
    while (job->Progress()->maximum() == 0 && guard.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(job->Progress()->maximum(), 1000) << "progress read from the console text";
    // 10 of 1200 pixels on a scale of 1000 is 8.33, cut to 8. The 1200 are the 40 by 30 pixels
    // asked for in the dialog.
    EXPECT_EQ(job->Progress()->value(), 8);
    // Taken before the cancel, since the job is deleted with the run.
    const qint64 pid = job->ProcessId();
    ASSERT_GT(pid, 0);
    job->Progress()->findChild<QPushButton*>()->click();
    s.WaitForRaytrace();
    EXPECT_EQ(s.Job(), nullptr);
    // Signal 0 delivers nothing and merely asks whether the process exists. An ended process that
    // has not been waited for still counts as existing, so this also shows that it was reaped.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the process is gone";
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(s.Manager().Documents().size(), 1u);
}

TEST(Sharing, ClosingTheModelDuringARenderEndsIt) {
    SharingApp s;
    s.FakePovray("exec /bin/sleep 60\n");
    const SearchPath fake(s.binDir.path());
    s.AnswerRenderDialog(40, 30);
    s.Command(res::kCmdRaytrace);
    ASSERT_NE(s.Job(), nullptr);
    // Noted while the job is alive; after the close there is no view left through which to reach
    // it.
    const qint64 pid = s.Job()->ProcessId();
    ASSERT_GT(pid, 0);
    // A running render must not hold up the close, nor raise a message when it is cut short.
    ASSERT_TRUE(s.Manager().CloseDocument(s.Model()));
    Flush();
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "the process went with the view";
    EXPECT_TRUE(s.messages.empty());
    EXPECT_TRUE(s.Manager().Documents().empty());
}

TEST(Sharing, ImportedMeshesAreOneUndoableObjectEach) {
    struct Case {
        int command;
        const char* name;
        const char* text;
        int triangles;
    };
    // The pyramid gives 2 triangles for its base and 4 for its sides, 6 in all. The DXF file gives
    // 1 for the face with a repeated corner and 2 for the quad, 3 in all.
    for (const Case& c : {Case{res::kCmdImportOff, "pyramid.off", kPyramidOff, 6},
                          Case{res::kCmdImportDxf, "faces.dxf", kFacesDxf, 3}}) {
        SCOPED_TRACE(c.name);
        SharingApp s;
        QBQBMWorkView& view = s.View();
        s.Model().Objects().At(0)->ToggleShown(); // the default blob would hide the mesh
        view.Render();
        // With the blob hidden this is the picture of an empty scene. It serves twice: the shown
        // mesh must change it, and the hidden mesh must bring it back exactly.
        const QImage before = view.FrontImage();
        s.Choose(s.WriteFile(c.name, c.text));
        s.Command(c.command);
        ASSERT_TRUE(s.messages.empty()) << s.messages[0].text.toStdString();
        ASSERT_EQ(s.requests.size(), 1u);
        EXPECT_FALSE(s.requests[0].save);
        // A reference to the live list, so the count after the undo below is the current one. The
        // mesh pointer is not used past that point, as undo takes the object out of the list.
        LObjectList& objects = s.Model().Objects();
        ASSERT_EQ(objects.Count(), 2);
        auto* mesh = dynamic_cast<LMesh*>(objects.At(1));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->MeshTriangleCount(), c.triangles);
        std::string line;
        mesh->Describe(line);
        // The description ends in the bare file name, without the folder it was imported from.
        EXPECT_EQ(line, "Mesh\t" + std::to_string(c.triangles) + "(T)\t[Show]\t" + c.name);
        EXPECT_TRUE(s.Model().IsDirty());
        EXPECT_NE(view.FrontImage(), before) << "the mesh is drawn";
        mesh->ToggleShown();
        view.Render();
        EXPECT_EQ(view.FrontImage(), before) << "a hidden mesh is not drawn";

        s.Command(platform::kCmEditUndo);
        EXPECT_EQ(objects.Count(), 1) << "undo takes the import back";
    }
}

TEST(Sharing, UnreadableMeshFilesAreRefusedByNameAndAddNothing) {
    struct Case {
        int command;
        const char* name;
        const char* text;
        const char* problem;
    };
    for (const Case& c : {Case{res::kCmdImportOff, "bad.off", kBadIndexOff, "line 6: vertex index"},
                          Case{res::kCmdImportDxf, "cut.dxf", kCutDxf, "3DFACE lacks"},
                          Case{res::kCmdImportOff, "missing.off", nullptr, "cannot be opened"}}) {
        SCOPED_TRACE(c.name);
        SharingApp s;
        const QString path =
            c.text != nullptr ? s.WriteFile(c.name, c.text) : s.workDir.filePath(c.name);
        s.Choose(path);
        s.Command(c.command);
        ASSERT_EQ(s.messages.size(), 1u);
        const std::string text = s.messages[0].text.toStdString();
        EXPECT_NE(text.find(c.name), std::string::npos) << text;
        EXPECT_NE(text.find(c.problem), std::string::npos) << text;
        EXPECT_GT(text.find('\n'), text.find(c.name)) << "what is wrong follows the name";
        // A refused import must leave no trace: just the default blob, no unsaved change and no
        // empty undo step.
        EXPECT_EQ(s.Model().Objects().Count(), 1);
        EXPECT_FALSE(s.Model().IsDirty());
        EXPECT_FALSE(s.Model().CanUndo());
    }
}

TEST(Sharing, AnImportedMeshSurvivesSavingReopeningAndExport) {
    SharingApp s;
    s.Choose(s.WriteFile("pyramid.off", kPyramidOff));
    s.Command(res::kCmdImportOff);
    const QString model = s.workDir.filePath("meshes.QMD");
    // Each dialog reads the latest answer, so the path is changed between the import and the save.
    s.Choose(model);
    s.Command(platform::kCmFileSaveAs);
    ASSERT_TRUE(QFile::exists(model));
    s.Command(platform::kCmFileClose);
    // The save has left the model clean, so it closes without a question. With no document left,
    // what is opened next can come from nowhere but the file.
    ASSERT_TRUE(s.Manager().Documents().empty());
    s.Choose(model);
    s.Command(platform::kCmFileOpen);
    ASSERT_EQ(s.Manager().Documents().size(), 1u);
    // Fetched from the reopened document; the objects of the closed one are gone.
    LObjectList& objects = s.Model().Objects();
    ASSERT_EQ(objects.Count(), 2);
    auto* mesh = dynamic_cast<LMesh*>(objects.At(1));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->MeshTriangleCount(), 6);
    EXPECT_EQ(mesh->sourceName, "pyramid.off");

    objects.At(0)->ToggleShown(); // only the mesh goes out
    const QString scene = s.workDir.filePath("meshes.pov");
    s.Choose(scene);
    s.Command(res::kCmdExportPovray);
    ASSERT_TRUE(s.messages.empty()) << s.messages[0].text.toStdString();
    // One smooth_triangle for each of the pyramid's 6 triangles. A blob left visible would add its
    // own and spoil the count.
    EXPECT_EQ(CountOf(Contents(scene), "smooth_triangle"), 6);
}
