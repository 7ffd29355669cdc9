#include "gui/workview/qbqbm_work_view_sharing.h"

#include "core/model/dxf_import.h"
#include "core/model/mesh.h"
#include "core/model/model_content.h"
#include "core/model/off_import.h"
#include "core/model/pov_export.h"
#include "core/model/pov_render_args.h"
#include "core/scene/pov_view_of_scene.h"
#include "gui/dialogs/model_object_watcher.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/qb_pov_render_dlg.h"
#include "gui/workview/pov_raytrace_job.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <sstream>
#include <vector>

namespace {

using platform::FileDialogRequest;
using platform::FileFilter;

constexpr int kLargestPicture = 16000;

QString AppName() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr && !app->Name().isEmpty() ? app->Name() : QStringLiteral("Pebble Yard");
}

void Tell(QBQBMWorkView& view, const QString& text, unsigned icon) {
    platform::MessageBox(&view, text, AppName(), platform::kMbOk | icon);
}

platform::DocManager* Manager() {
    platform::Application* app = platform::Application::Current();
    return app != nullptr ? &app->GetDocManager() : nullptr;
}

// The POV-Ray script template is the one whose files end in .POV.
platform::DocTemplate* ScriptTemplate(platform::DocManager& manager) {
    for (const auto& docTemplate : manager.Templates()) {
        if (!docTemplate->IsHidden() &&
            docTemplate->DefaultExt().compare(QLatin1String("POV"), Qt::CaseInsensitive) == 0) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

// The template that opens Targa pictures.
platform::DocTemplate* PictureTemplate(platform::DocManager& manager) {
    for (const auto& docTemplate : manager.Templates()) {
        if (!docTemplate->IsHidden() && docTemplate->MatchesTitle(QStringLiteral("picture.tga"))) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The model's title without its extension, as a file name for the scene and picture.
QString BaseNameOf(const QBQBMWorkView& view) {
    const QString title = QFileInfo(view.GetDocument().GetTitle()).completeBaseName();
    return title.isEmpty() ? QStringLiteral("model") : title;
}

// Writes the scene of what the view shows, for a picture of width x height, to path
// (beside it first, then renamed into place). On failure message says why.
bool WriteScene(QBQBMWorkView& view, const QString& path, int width, int height, QString& message) {
    LObjectList& objects = view.logic.objects;
    std::ostringstream text;
    const PovExportResult result =
        WritePovScene(text, objects, PovViewOfScene(view.logic.scene, width, height));
    if (!result.ok) {
        message = QString::fromStdString(result.message);
        return false;
    }
    const std::string bytes = text.str();
    return platform::SaveFile(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                              &message);
}

// Pictures of finished renders stay until the program ends: their image documents name
// them.
std::vector<std::shared_ptr<QTemporaryDir>>& KeptRenderFolders() {
    static std::vector<std::shared_ptr<QTemporaryDir>> folders;
    return folders;
}

bool RaytraceRunning(const QBQBMWorkView& view) {
    return view.findChild<PovRaytraceJob*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void ShowPicture(QBQBMWorkView& view, const QString& path) {
    platform::DocManager* manager = Manager();
    platform::DocTemplate* docTemplate = manager != nullptr ? PictureTemplate(*manager) : nullptr;
    if (docTemplate == nullptr) {
        Tell(view, QStringLiteral("The picture is in %1.").arg(QDir::toNativeSeparators(path)),
             platform::kMbIconInformation);
        return;
    }
    manager->CreateDoc(*docTemplate, path);
}

} // namespace

void RegisterSharingCommands(QBQBMWorkView& view) {
    view.OnCommand(res::kCmdExportPovray, [&view] { ExportPovray(view); });
    view.OnCommand(res::kCmdRaytrace, [&view] { Raytrace(view); });
    view.OnCommandEnable(res::kCmdRaytrace, [&view](platform::CommandEnabler& e) {
        e.Enable(!RaytraceRunning(view));
    });
    view.OnCommand(res::kCmdImportOff, [&view] { ImportMeshFile(view, MeshFileFormat::Off); });
    view.OnCommand(res::kCmdImportDxf, [&view] { ImportMeshFile(view, MeshFileFormat::Dxf); });
}

bool ExportPovray(QBQBMWorkView& view) {
    FileDialogRequest request;
    request.save = true;
    request.parent = &view;
    request.title = QStringLiteral("Export POVRay");
    request.fileName = BaseNameOf(view) + QStringLiteral(".pov");
    request.filters.push_back(FileFilter{
        QStringLiteral("POVRay Files (*.POV)"), QStringLiteral("*.POV"),
        platform::kFdOverwritePrompt | platform::kFdHideReadOnly | platform::kFdPathMustExist,
        QStringLiteral("POV")});
    const platform::FileDialogAnswer answer = platform::RunFileDialog(request);
    if (!answer.accepted || answer.path.isEmpty()) {
        return false;
    }
    const QString path = QFileInfo(answer.path).absoluteFilePath();
    // A script open on that file is replaced by the new scene; one with changes that are
    // not saved, or the model itself, would lose them.
    platform::DocManager* manager = Manager();
    platform::Document* open = manager != nullptr ? manager->FindDocument(path) : nullptr;
    if (open != nullptr && (open == &view.GetDocument() || open->IsDirty())) {
        Tell(view,
             QStringLiteral("%1 is open with changes that are not saved. Save or close it, "
                            "then export again.")
                 .arg(QDir::toNativeSeparators(path)),
             platform::kMbIconExclamation);
        return false;
    }
    QString message;
    if (!WriteScene(view, path, view.ClientWidth(), view.ClientHeight(), message)) {
        Tell(view,
             QStringLiteral("Unable to write file %1:\n%2")
                 .arg(QDir::toNativeSeparators(path), message),
             platform::kMbIconExclamation);
        return false;
    }
    if (manager == nullptr) {
        return true;
    }
    if (open != nullptr && !manager->CloseDocument(*open)) {
        return true;
    }
    if (platform::DocTemplate* script = ScriptTemplate(*manager)) {
        manager->CreateDoc(*script, path);
    }
    return true;
}

bool Raytrace(QBQBMWorkView& view) {
    if (RaytraceRunning(view)) {
        return false;
    }
    const QString povray = QStandardPaths::findExecutable(QStringLiteral("povray"));
    if (povray.isEmpty()) {
        Tell(view,
             QStringLiteral("POV-Ray is not installed. Install it with your package manager "
                            "(on Debian: apt install povray), then try again."),
             platform::kMbIconInformation);
        return false;
    }
    {
        QBPOVRenderDlg dialog(&view);
        if (dialog.Execute() != platform::kIdOk) {
            return false;
        }
    }
    bool widthOk = false, heightOk = false;
    const int width = QString::fromLatin1(povRenderXfer.widthText).trimmed().toInt(&widthOk);
    const int height = QString::fromLatin1(povRenderXfer.heightText).trimmed().toInt(&heightOk);
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > kLargestPicture ||
        height > kLargestPicture) {
        Tell(view,
             QStringLiteral("The width and height of the picture must be whole numbers from 1 "
                            "to %1.")
                 .arg(kLargestPicture),
             platform::kMbIconExclamation);
        return false;
    }
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/pebble-raytrace-XXXXXX"));
    if (!folder->isValid()) {
        Tell(view, QStringLiteral("No folder for the render: %1").arg(folder->errorString()),
             platform::kMbIconExclamation);
        return false;
    }
    const QString name = BaseNameOf(view);
    const QString scenePath = folder->filePath(name + QStringLiteral(".pov"));
    const QString picturePath = folder->filePath(name + QStringLiteral(".tga"));
    QString message;
    if (!WriteScene(view, scenePath, width, height, message)) {
        Tell(view, QStringLiteral("The model cannot be raytraced:\n%1").arg(message),
             platform::kMbIconExclamation);
        return false;
    }
    QStringList arguments;
    for (const std::string& argument :
         PovRenderArguments(LocalPath(scenePath), LocalPath(picturePath), width, height,
                            QBPOVRenderDlg::qualityIndex, false)) {
        arguments << QFile::decodeName(QByteArray::fromStdString(argument));
    }
    auto* job = new PovRaytraceJob(&view, povray, arguments, folder->path(), picturePath);
    job->done = [viewPointer = QPointer<QBQBMWorkView>(&view),
                 kept = std::shared_ptr<QTemporaryDir>(std::move(folder))](
                    const PovRaytraceOutcome& outcome) mutable {
        if (viewPointer == nullptr) {
            return;
        }
        switch (outcome.kind) {
        case PovRaytraceOutcome::Kind::Rendered:
            KeptRenderFolders().push_back(kept);
            ShowPicture(*viewPointer, outcome.picturePath);
            break;
        case PovRaytraceOutcome::Kind::Failed:
            Tell(*viewPointer, outcome.message, platform::kMbIconStop);
            break;
        case PovRaytraceOutcome::Kind::Cancelled:
            break;
        }
    };
    return true;
}

bool ImportMeshFile(QBQBMWorkView& view, MeshFileFormat format) {
    const bool off = format == MeshFileFormat::Off;
    FileDialogRequest request;
    request.parent = &view;
    request.title = off ? QStringLiteral("Import OFF") : QStringLiteral("Import DXF");
    request.filters.push_back(FileFilter{
        off ? QStringLiteral("OFF Files (*.OFF)") : QStringLiteral("DXF Files (*.DXF)"),
        off ? QStringLiteral("*.OFF") : QStringLiteral("*.DXF"),
        platform::kFdFileMustExist | platform::kFdPathMustExist | platform::kFdHideReadOnly,
        off ? QStringLiteral("OFF") : QStringLiteral("DXF")});
    const platform::FileDialogAnswer answer = platform::RunFileDialog(request);
    if (!answer.accepted || answer.path.isEmpty()) {
        return false;
    }
    const std::string path = LocalPath(answer.path);
    MeshImportResult imported = off ? ImportOffFile(path) : ImportDxfFile(path);
    if (!imported.ok) {
        Tell(view,
             QStringLiteral("Unable to import file %1:\n%2")
                 .arg(QDir::toNativeSeparators(answer.path),
                      QString::fromStdString(imported.message)),
             platform::kMbIconExclamation);
        return false;
    }
    LObjectList& objects = view.logic.objects;
    ModelContent before = ModelContent::Take(objects);
    auto triangles = std::make_shared<const MeshTriangles>(std::move(imported.triangles));
    LObject* mesh = objects.Add(std::make_unique<LMesh>(
        std::move(triangles), QFileInfo(answer.path).fileName().toStdString()));
    // The mesh's triangle set is filled once; the blobs keep theirs.
    mesh->Tessellate();
    view.ModelEdited(std::move(before));
    // The object lists of the document show the new line.
    const std::vector<platform::View*> views = view.GetDocument().Views();
    for (platform::View* other : views) {
        if (auto* watcher = dynamic_cast<ModelObjectWatcher*>(other)) {
            watcher->ObjectsChanged();
        }
    }
    view.Render();
    return true;
}
