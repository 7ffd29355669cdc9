#include "gui/modeldoc/qbm_document.h"

#include "core/model/model_file_io.h"
#include "gui/dialogs/model_object_watcher.h"
#include "platform/application.h"
#include "platform/doc_manager.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/save_file.h"
#include "platform/view.h"
#include "resources/resource_ids.h"

#include <QFile>

#include <ostream>
#include <sstream>

#include <vector>

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// "The file <path> could not be read." and, on a line of its own, what was wrong and
// where ("line 7: expected 7 numbers for a field").
QString FileMessage(int stringId, const QString& path, const ModelFileResult& result) {
    QString text = platform::LoadString(stringId).replace(QLatin1String("%s"), path);
    if (!result.message.empty()) {
        text += QLatin1Char('\n') + QString::fromStdString(result.message);
    }
    return text;
}

template <typename Visit> void ForEachWatcher(platform::Document& document, Visit visit) {
    // A watcher may close views while it is told; walk over a copy.
    const std::vector<platform::View*> views = document.Views();
    for (platform::View* view : views) {
        if (auto* watcher = dynamic_cast<ModelObjectWatcher*>(view)) {
            visit(*watcher);
        }
    }
}

} // namespace

QBMDocument::QBMDocument(platform::Document* parent) : platform::FileDocument(parent) {}

QBMDocument::~QBMDocument() = default;

bool QBMDocument::Open(const QString& path) {
    SetDocPath(path);
    // Without this reset LoadModel would return the outcome of an earlier load instead of reading
    // the file.
    loadState = LoadState::NotYet;
    return LoadModel();
}

bool QBMDocument::LoadModel() {
    if (loadState != LoadState::NotYet) {
        return loadState == LoadState::Read;
    }
    loadState = LoadState::Read;
    const bool recovering = HasContentSource();
    // A copy: the source is cleared below, and the message must still name the file.
    const QString path = recovering ? ContentSource() : GetDocPath();
    if (path.isEmpty() || (!ownFile && !recovering)) {
        return true;
    }
    const ModelFileResult result = ReadModelFile(LocalPath(path), objects);
    ReadContentsFrom(QString());
    if (!result.ok) {
        loadState = LoadState::Refused;
        Report(FileMessage(res::kStrUnableRead, path, result));
        return false;
    }
    history.Clear();
    if (recovering) {
        // The copy's edits are not in any file: no undo makes the model saved again.
        history.SetNoCleanState();
        SetDirty(true);
    }
    return true;
}

bool QBMDocument::RecoveryBytes(QByteArray& bytes) const {
    std::ostringstream out;
    // On failure bytes is left as the caller passed it.
    if (!WriteModel(out, objects).ok) {
        return false;
    }
    bytes = QByteArray::fromStdString(out.str());
    return true;
}

void QBMDocument::NameWithoutFile(const QString& name) {
    // Calls the base version because the override below would set ownFile and could record a
    // rename. With ownFile false, Commit asks for a path instead of writing to this name.
    FileDocument::SetDocPath(name);
    ownFile = false;
}

void QBMDocument::SetDocPath(const QString& path) {
    // The first path given before loading is not a rename. Afterwards only the first change since
    // the last save is remembered: going from A to B to C and then failing to save returns to A.
    if (loadState != LoadState::NotYet && !renamed) {
        renamed = true;
        pathBeforeRename = GetDocPath();
        ownFileBeforeRename = ownFile;
    }
    FileDocument::SetDocPath(path);
    ownFile = true;
}

bool QBMDocument::Commit(bool force) {
    if (!force && !IsDirty()) {
        return true;
    }
    if (GetDocPath().isEmpty() || !ownFile) {
        platform::DocManager* manager = GetDocManager();
        const QString chosen = manager != nullptr && manager->chooseSavePath
                                   ? manager->chooseSavePath(*this)
                                   : QString();
        if (chosen.isEmpty()) {
            return false;
        }
        SetDocPath(chosen);
    }
    ModelFileResult result;
    QString saveError;
    const bool saved = platform::SaveFile(
        GetDocPath(),
        [this, &result](std::ostream& out) {
            result = WriteModel(out, objects);
            return result.ok;
        },
        &saveError);
    // The system's reason ("No space left on device") says more than the writer's own.
    if (!saved && (result.ok || !saveError.isEmpty())) {
        result.ok = false;
        result.message = saveError.isEmpty() ? result.message : saveError.toStdString();
    }
    if (!result.ok) {
        Report(FileMessage(res::kStrUnableWrite, GetDocPath(), result));
        // The model is not in the new file: the document keeps the name it had.
        if (renamed) {
            FileDocument::SetDocPath(pathBeforeRename);
            ownFile = ownFileBeforeRename;
            renamed = false;
        }
        return false;
    }
    renamed = false;
    history.SetClean();
    SetDirty(false);
    return true;
}

bool QBMDocument::ModelEdited(ModelContent before) {
    return ModelEdited(std::move(before), FieldPlace{});
}

bool QBMDocument::ModelEdited(ModelContent before, FieldPlace selected) {
    if (!history.PushIfChanged(std::move(before), objects, selected)) {
        return false;
    }
    SetDirty(!history.IsClean());
    // Every view shows the edit at once, whichever window made it: a blob hidden in an
    // object list leaves the work view, a field added or dragged in the work view shows
    // in the object list.
    NotifyModelChanged(nullptr);
    return true;
}

bool QBMDocument::UndoEdit(FieldPlace* selection) {
    return ReplaceModel([this, selection] { history.Undo(objects, selection); }, history.CanUndo());
}

bool QBMDocument::RedoEdit() {
    return ReplaceModel([this] { history.Redo(objects); }, history.CanRedo());
}

bool QBMDocument::ReplaceModel(const std::function<void()>& step, bool possible) {
    if (!possible) {
        return false;
    }
    for (int i = 0; i < objects.Count(); ++i) {
        const LObject& doomed = *objects.At(i);
        ForEachWatcher(
            *this, [&doomed](ModelObjectWatcher& watcher) { watcher.ObjectDestroying(doomed); });
    }
    step();
    // Back at the state that was saved, the model is no longer modified.
    SetDirty(!history.IsClean());
    ForEachWatcher(*this, [](ModelObjectWatcher& watcher) { watcher.ObjectsChanged(); });
    return true;
}

void QBMDocument::NotifyModelChanged(const ModelObjectWatcher* source) {
    ForEachWatcher(*this, [source](ModelObjectWatcher& watcher) {
        // A watcher that made the change itself can pass itself as source to be left out; null
        // reaches every watcher.
        if (&watcher != source) {
            watcher.ModelChanged();
        }
    });
}

// Must be called before the field is deleted, as watchers receive a reference to it.
void QBMDocument::NotifyFieldDestroying(const LField& field) {
    ForEachWatcher(*this,
                   [&field](ModelObjectWatcher& watcher) { watcher.FieldDestroying(field); });
}

void QBMDocument::Report(const QString& text) const {
    platform::Application* app = platform::Application::Current();
    // Without a running application the message has no owner window and an empty title.
    QWidget* owner = app != nullptr ? app->GetMainWindow() : nullptr;
    platform::MessageBox(owner, text, app != nullptr ? app->Name() : QString(),
                         platform::kMbOk | platform::kMbIconExclamation);
}
