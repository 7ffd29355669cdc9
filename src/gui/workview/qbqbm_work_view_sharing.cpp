/*
 * Carries models in and out of the work view: export to a POV-Ray script, raytracing, and import
 * of mesh files. Export and raytrace share MakeScene, which turns the view's objects and current
 * scene into text; one saves that text to a file, the other passes it to a PovRenderJob that
 * reports back through its done callback. A running job is recognised as a direct child of the
 * view. Import adds one mesh object to the view's object list and hands the earlier content to
 * ModelEdited, so that it counts as one edit. Failures are told in message boxes, while a
 * cancelled dialog ends the command silently.
 */
#include "gui/workview/qbqbm_work_view_sharing.h"

#include "core/model/mesh.h"
#include "core/model/mesh_import.h"
#include "core/model/model_content.h"
#include "core/model/pov_export.h"
#include "core/scene/pov_view_of_scene.h"
#include "gui/dialogs/model_object_watcher.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/pov_render_job.h"
#include "gui/povedit/qb_pov_render_dlg.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/file_dialog.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/status_bar.h"
#include "resources/resource_ids.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <memory>
#include <sstream>
#include <vector>

namespace {

using platform::FileDialogRequest;
using platform::FileFilter;

// Uses a fixed title when there is no application object or its name is empty, so that a message
// box keeps a caption.
QString AppName() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr && !app->Name().isEmpty() ? app->Name() : QStringLiteral("Pebble Yard");
}

void Tell(QBQBMWorkView& view, const QString& text, unsigned icon) {
    platform::MessageBox(&view, text, AppName(), platform::kMbOk | icon);
}

// Null when there is no application object; callers must check, as ExportPovray does before it
// looks for open scripts.
platform::DocManager* Manager() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr ? &app->GetDocManager() : nullptr;
}

// The POV-Ray script template is the one whose files end in .POV.
platform::DocTemplate* ScriptTemplate(platform::DocManager& manager) {
    // Hidden templates are passed over, and the first match wins. Without a match the result is
    // null, and the export then leaves the written file unopened.
    for (const auto& docTemplate : manager.Templates()) {
        if (!docTemplate->IsHidden() &&
            docTemplate->DefaultExt().compare(QLatin1String("POV"), Qt::CaseInsensitive) == 0) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

// Converts to the file system's 8-bit encoding, since the mesh importer takes a std::string path.
// Use the original QString for messages.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The model's title without its extension, as a file name for the scene and picture.
QString BaseNameOf(const QBQBMWorkView& view) {
    // Only the last extension is removed: "jar.v2.ext" becomes "jar.v2". A title that is nothing
    // but an extension leaves an empty base, which is replaced so that the proposed file name is
    // not bare.
    const QString title = QFileInfo(view.GetDocument().GetTitle()).completeBaseName();
    return title.isEmpty() ? QStringLiteral("model") : title;
}

// The scene of what the view shows, for a picture of width x height. On failure message
// says why.
bool MakeScene(QBQBMWorkView& view, int width, int height, std::string& bytes, QString& message) {
    LObjectList& objects = view.logic.objects;
    std::ostringstream text;
    const PovExportResult result =
        WritePovScene(text, objects, PovViewOfScene(view.logic.scene, width, height));
    if (!result.ok) {
        message = QString::fromStdString(result.message);
        return false;
    }
    // bytes is set on success only, and message on failure only, so callers look at the result
    // before using either.
    bytes = text.str();
    return true;
}

// Writes the scene to path (beside it first, then renamed into place). On failure message
// says why.
bool WriteScene(QBQBMWorkView& view, const QString& path, int width, int height, QString& message) {
    std::string bytes;
    if (!MakeScene(view, width, height, bytes, message)) {
        return false;
    }
    return platform::SaveFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                              &message);
}

// Looks at the view's direct children only, so a job belonging to another view of the same model
// does not count.
bool RaytraceRunning(const QBQBMWorkView& view) {
    return view.findChild<PovRenderJob*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace

// The handlers keep a reference to view, so they must not run after it is destroyed. The enable
// handler greys out Raytrace while a job of this view exists.
void RegisterSharingCommands(QBQBMWorkView& view) {
    view.OnCommand(res::kCmdExportPovray, [&view] { ExportPovray(view); });
    view.OnCommand(res::kCmdRaytrace, [&view] { Raytrace(view); });
    view.OnCommandEnable(res::kCmdRaytrace, [&view](platform::CommandEnabler& e) {
        e.Enable(!RaytraceRunning(view));
    });
    view.OnCommand(res::kCmdImportOff, [&view] { ImportMeshFile(view, MeshFileFormat::Any); });
    view.OnCommand(res::kCmdImportDxf, [&view] { ImportMeshFile(view, MeshFileFormat::Dxf); });
}

// Returns true once the scene file is written, even if the script cannot be opened afterwards.
// False means that nothing was exported: the dialog was cancelled, the target was refused, or the
// write failed.
bool ExportPovray(QBQBMWorkView& view) {
    FileDialogRequest request;
    request.save = true;
    request.parent = &view;
    request.title = QCoreApplication::translate("QBQBMWorkView", "Export POVRay");
    request.memoryKey = QStringLiteral("ExportPovray");
    request.fileName = BaseNameOf(view) + QStringLiteral(".pov");
    request.filters.push_back(FileFilter{
        QCoreApplication::translate("QBQBMWorkView", "POVRay Files (*.POV)"),
        QStringLiteral("*.POV"),
        platform::kFdOverwritePrompt | platform::kFdHideReadOnly | platform::kFdPathMustExist,
        QStringLiteral("POV")});
    const platform::FileDialogAnswer answer = platform::RunFileDialog(request);
    if (!answer.accepted || answer.path.isEmpty()) {
        return false;
    }
    // One absolute path serves the search for an open document, the write and the opening, so all
    // three mean the same file whatever the current folder is.
    const QString path = QFileInfo(answer.path).absoluteFilePath();
    // A script open on that file is replaced by the new scene; one with changes that are
    // not saved, or the model itself, would lose them.
    platform::DocManager* manager = Manager();
    platform::Document* open = manager != nullptr ? manager->FindDocument(path) : nullptr;
    if (open != nullptr && (open == &view.GetDocument() || open->IsDirty())) {
        Tell(view,
             QCoreApplication::translate(
                 "QBQBMWorkView", "%1 is open with changes that are not saved. Save or close it, "
                                  "then export again.")
                 .arg(QDir::toNativeSeparators(path)),
             platform::kMbIconExclamation);
        return false;
    }
    QString message;
    // The size is the view's client area in device pixels, so the exported scene is made for the
    // shape of the window.
    if (!WriteScene(view, path, view.ClientWidth(), view.ClientHeight(), message)) {
        Tell(view,
             QCoreApplication::translate("QBQBMWorkView", "Unable to write file %1:\n%2")
                 .arg(QDir::toNativeSeparators(path), message),
             platform::kMbIconExclamation);
        return false;
    }
    if (manager == nullptr) {
        return true;
    }
    // The old script is closed only after the write has succeeded, so a failed export leaves it
    // open. If it refuses to close, no second document is made for the same path, and the export
    // still counts as done.
    if (open != nullptr && !manager->CloseDocument(*open)) {
        return true;
    }
    if (platform::DocTemplate* script = ScriptTemplate(*manager)) {
        manager->CreateDoc(*script, path);
    }
    return true;
}

// Returns true when the job has started, not when the picture is finished; the result arrives
// later through done. The checks run from the cheapest to the most involved, and the size dialog
// is not shown unless POV-Ray was found.
bool Raytrace(QBQBMWorkView& view) {
    // Repeats the check behind the command's enabled state, for callers that reach this function
    // directly.
    if (RaytraceRunning(view)) {
        return false;
    }
    const QString povray = FindPovray();
    if (povray.isEmpty()) {
        Tell(view, PovrayMissingText(), platform::kMbIconInformation);
        return false;
    }
    {
        QBPOVRenderDlg dialog(&view);
        if (dialog.Execute() != platform::kIdOk) {
            return false;
        }
    }
    PovRenderRequest request;
    // The size and quality are read through static members, so they are still available after the
    // dialog object has gone out of scope.
    if (!QBPOVRenderDlg::ChosenSize(request.width, request.height)) {
        Tell(view, QBPOVRenderDlg::SizeRangeText(), platform::kMbIconExclamation);
        return false;
    }
    request.quality = QBPOVRenderDlg::qualityIndex;
    request.subject = QCoreApplication::translate("PovRenderJob", "the model");
    request.pictureTitle = BaseNameOf(view) + QStringLiteral(".tga");
    std::string scene;
    QString message;
    // The scene is made for the chosen picture size, not the window's, so that its view matches
    // the shape of the picture to be rendered.
    if (!MakeScene(view, request.width, request.height, scene, message)) {
        Tell(view,
             QCoreApplication::translate("QBQBMWorkView", "The model cannot be raytraced:\n%1")
                 .arg(message),
             platform::kMbIconExclamation);
        return false;
    }
    request.scene = QByteArray::fromStdString(scene);
    // On failure Start returns null and message holds the reason. On success the view is the job's
    // owner.
    PovRenderJob* job = PovRenderJob::Start(&view, povray, request, message);
    if (job == nullptr) {
        Tell(view, message, platform::kMbIconExclamation);
        return false;
    }
    // The run can outlast the view, so the callback holds a QPointer, which turns null when the
    // view is destroyed, instead of the reference. A late outcome is then dropped.
    job->done = [viewPointer = QPointer<QBQBMWorkView>(&view)](const PovRenderOutcome& outcome) {
        if (viewPointer == nullptr) {
            return;
        }
        switch (outcome.kind) {
        case PovRenderOutcome::Kind::Rendered:
            ShowRenderedPicture(viewPointer, outcome);
            break;
        case PovRenderOutcome::Kind::Failed:
            Tell(*viewPointer, outcome.message, platform::kMbIconStop);
            break;
        // The user asked for this ending, so nothing is shown.
        case PovRenderOutcome::Kind::Cancelled:
            break;
        }
    };
    return true;
}

// Every mesh format together first, then each alone, upper and lower case alike.
std::vector<FileFilter> MeshImportFilters() {
    const unsigned options =
        platform::kFdFileMustExist | platform::kFdPathMustExist | platform::kFdHideReadOnly;
    std::vector<FileFilter> filters;
    QStringList all;
    for (const MeshImportFormatInfo& info : MeshImportFormats()) {
        const QString upper = QString::fromLatin1(info.extension).toUpper();
        all << QStringLiteral("*.") + upper;
        filters.push_back(FileFilter{QCoreApplication::translate("QBQBMWorkView", "%1 Files (*.%2)")
                                         .arg(QString::fromLatin1(info.name), upper),
                                     QStringLiteral("*.") + upper, options, upper});
    }
    // The combined entry goes in last because its pattern list is complete only after the loop,
    // and it goes to the front so that index 0 means every format. This moves each single format
    // up by one: with three formats the list has four entries and the last format is at index 3.
    // ImportMeshFile picks the last entry for DXF, so DXF must stay last in MeshImportFormats().
    // The visible text joins the patterns with spaces, the filter itself with semicolons.
    filters.insert(filters.begin(),
                   FileFilter{QCoreApplication::translate("QBQBMWorkView", "Mesh Files (%1)")
                                  .arg(all.join(QLatin1Char(' '))),
                              all.join(QLatin1Char(';')), options, QString()});
    return filters;
}

// Does nothing when the application, its main window or the status bar is absent, so an import
// works without them.
void ShowStatus(const QString& text) {
    platform::Application* app = platform::Application::Current();
    platform::MdiFrame* frame = app != nullptr ? app->GetMainWindow() : nullptr;
    if (platform::StatusBar* bar = frame != nullptr ? frame->GetStatusBar() : nullptr) {
        bar->SetHintText(text);
    }
}

// The model is untouched until the file has been read successfully, so a cancelled dialog or a bad
// file returns false with nothing to undo. format only preselects a filter.
bool ImportMeshFile(QBQBMWorkView& view, MeshFileFormat format) {
    FileDialogRequest request;
    request.parent = &view;
    request.title = QCoreApplication::translate("QBQBMWorkView", "Import Mesh");
    request.memoryKey = QStringLiteral("ImportMesh");
    request.filters = MeshImportFilters();
    // Import DXF starts at the DXF entry; the format still follows the chosen file's name.
    request.selectedFilter =
        format == MeshFileFormat::Dxf ? static_cast<int>(request.filters.size()) - 1 : 0;
    const platform::FileDialogAnswer answer = platform::RunFileDialog(request);
    if (!answer.accepted || answer.path.isEmpty()) {
        return false;
    }
    const std::string path = LocalPath(answer.path);
    // This is the overload that takes a path and reads the file, not a call back into this
    // function.
    MeshImportResult imported = ImportMeshFile(path);
    if (!imported.ok) {
        Tell(view,
             QCoreApplication::translate("QBQBMWorkView", "Unable to import file %1:\n%2")
                 .arg(QDir::toNativeSeparators(answer.path),
                      QString::fromStdString(imported.message)),
             platform::kMbIconExclamation);
        return false;
    }
    // The triangle count has to be taken here, before the triangles are moved out of imported
    // further down.
    QString status = QCoreApplication::translate("QBQBMWorkView", "Imported %1: %2 triangles")
                         .arg(QFileInfo(answer.path).fileName())
                         .arg(imported.triangles.size());
    // A successful import may carry a message too; it is added to the status text instead of
    // opening a box.
    if (!imported.message.empty()) {
        status += QStringLiteral("; ") + QString::fromStdString(imported.message);
    }
    LObjectList& objects = view.logic.objects;
    // The content must be taken before Add changes the list, since this is the state handed over
    // as the one before the edit.
    ModelContent before = ModelContent::Take(objects);
    auto triangles = std::make_shared<const MeshTriangles>(std::move(imported.triangles));
    // The list takes ownership through the unique_ptr; the returned pointer is only borrowed, to
    // tessellate the new mesh.
    LObject* mesh = objects.Add(std::make_unique<LMesh>(
        std::move(triangles), QFileInfo(answer.path).fileName().toStdString()));
    // The mesh's triangle set is filled once; the blobs keep theirs.
    mesh->Tessellate();
    // Reported only when the mesh is in the list and tessellated, so whoever reacts to the edit
    // finds the finished object.
    view.ModelEdited(std::move(before));
    // The object lists of the document show the new line.
    const std::vector<platform::View*> views = view.GetDocument().Views();
    // The loop walks a local copy of the document's view list. Views that are not object watchers,
    // such as ones of another kind, are skipped by the cast.
    for (platform::View* other : views) {
        if (auto* watcher = dynamic_cast<ModelObjectWatcher*>(other)) {
            watcher->ObjectsChanged();
        }
    }
    // Render repaints synchronously, so the mesh is drawn before the status text announces it.
    view.Render();
    ShowStatus(status);
    return true;
}
