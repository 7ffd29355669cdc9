/*
 * Gives the document manager the callbacks that ask the user for a template or a path. They share
 * one state object, kept alive by the callbacks themselves, so a template chosen in the New list
 * is preselected by the next Open and the other way round. A cancelled dialog comes back as a null
 * template, an empty choice or an empty path. Making, opening and writing documents is left to the
 * manager.
 */
#include "platform/doc_file_dialogs.h"

#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/resource_loader.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// Mask for the low 16 bits of a template's flags, the part that is passed to the file dialog as
// options.
constexpr unsigned kDialogOptionBits = 0xFFFF;
// Title of File New's document-type choice.
constexpr int kStrDocTypeListTitle = 32501;

FileFilter FilterOf(const DocTemplate& docTemplate) {
    return {docTemplate.Description(), docTemplate.Filter(),
            docTemplate.Flags() & kDialogOptionBits, docTemplate.DefaultExt()};
}

// Falls back to the first entry when wanted is null or not in this list, for example when the
// template last opened is not offered for File New. The result is a valid index only if the list
// is not empty.
int IndexOf(const std::vector<DocTemplate*>& list, const DocTemplate* wanted) {
    const auto it = std::find(list.begin(), list.end(), wanted);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// What the dialogs remember between runs.
struct DialogState {
    // Called anew for each dialog, so the owner is the window current at that moment.
    std::function<QWidget*()> parent;
    DocTemplate* lastChosen = nullptr;

    QWidget* Parent() const { return parent ? parent() : nullptr; }
};

} // namespace

void InstallDocFileDialogs(DocManager& manager, std::function<QWidget*()> parent) {
    auto state = std::make_shared<DialogState>();
    state->parent = std::move(parent);

    manager.chooseNewTemplate = [state](const std::vector<DocTemplate*>& offered) -> DocTemplate* {
        // A single template is returned without asking, and lastChosen stays as it was.
        if (offered.size() == 1) {
            return offered.front();
        }
        QStringList descriptions;
        for (const DocTemplate* t : offered) {
            descriptions.push_back(t->Description());
        }
        const int row = RunPickList(state->Parent(), LoadString(kStrDocTypeListTitle), descriptions,
                                    IndexOf(offered, state->lastChosen));
        // A row outside the list means that nothing was picked.
        if (row < 0 || row >= static_cast<int>(offered.size())) {
            return nullptr;
        }
        state->lastChosen = offered[static_cast<std::size_t>(row)];
        return state->lastChosen;
    };

    manager.chooseOpenFile = [state](const std::vector<DocTemplate*>& offered) {
        DocManager::OpenChoice choice;
        // Leaving here keeps the index 0 that IndexOf may return valid for the directory lookup
        // below.
        if (offered.empty()) {
            return choice;
        }
        FileDialogRequest request;
        request.parent = state->Parent();
        for (const DocTemplate* t : offered) {
            request.filters.push_back(FilterOf(*t));
        }
        request.selectedFilter = IndexOf(offered, state->lastChosen);
        request.directory = offered[static_cast<std::size_t>(request.selectedFilter)]->Directory();
        request.memoryKey = QStringLiteral("Open");
        const FileDialogAnswer answer = RunFileDialog(request);
        // The filters were added in the order of offered, so filterIndex also picks the template.
        // A cancelled dialog leaves lastChosen untouched.
        if (!answer.accepted || answer.filterIndex < 0 ||
            answer.filterIndex >= static_cast<int>(offered.size())) {
            return choice;
        }
        DocTemplate* chosen = offered[static_cast<std::size_t>(answer.filterIndex)];
        state->lastChosen = chosen;
        choice.docTemplate = chosen;
        // The extension is added before the path is returned, so the manager's duplicate check
        // sees the full name.
        choice.path = WithDefaultExtension(answer.path, chosen->DefaultExt());
        if ((chosen->Flags() & kDtFollowDialogDirectory) != 0) {
            chosen->SetDirectory(QFileInfo(choice.path).absolutePath());
        }
        return choice;
    };

    manager.chooseSavePath = [state](Document& document) -> QString {
        FileDialogRequest request;
        request.save = true;
        request.parent = state->Parent();
        request.memoryKey = QStringLiteral("SaveAs");
        const DocTemplate* docTemplate = document.GetTemplate();
        if (docTemplate != nullptr) {
            FileFilter filter = FilterOf(*docTemplate);
            // Saving never needs the file to be there, but replacing one is asked first.
            filter.options = (filter.options & ~kFdFileMustExist) | kFdOverwritePrompt;
            request.filters.push_back(filter);
            request.directory = docTemplate->Directory();
        }
        const QString& path = document.GetDocPath();
        // A document that already has a path starts in its own directory under its own name,
        // overriding the template's directory. One without a path keeps the template's.
        if (!path.isEmpty()) {
            request.directory = QFileInfo(path).absolutePath();
            request.fileName = QFileInfo(path).fileName();
        }
        const FileDialogAnswer answer = RunFileDialog(request);
        if (!answer.accepted) {
            return QString();
        }
        // A document without a template gets no filter and an empty default extension.
        return WithDefaultExtension(answer.path,
                                    docTemplate != nullptr ? docTemplate->DefaultExt() : QString());
    };
}

} // namespace platform
