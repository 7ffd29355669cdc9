/*
 * Fills the document manager's three choice callbacks with dialogs for File New, File Open and
 * Save As. Each callback turns document templates into a pick list or file filters, runs the
 * dialog and translates the answer back into a template or a path; a cancelled dialog comes back
 * as null or empty, which the manager takes as nothing to do. The callbacks share one DialogState,
 * so a template chosen in File New is also preselected in File Open, and the reverse. In File Open
 * the first filters stand at the same indexes as the offered templates, and the code relies on
 * that when it reads the answer.
 */
#include "platform/doc_file_dialogs.h"

#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// A template's flags hold more than dialog options; only the low 16 bits are passed on to the file
// dialog.
constexpr unsigned kDialogOptionBits = 0xFFFF;
// Title of File New's document-type choice.
constexpr int kStrDocTypeListTitle = 32501;

// The patterns with the lower-case form of each beside it: the file dialog compares names
// with regard to case, while the extensions are ours in capitals ("*.POV" lists s.pov).
QString WithLowerCasePatterns(const QString& patterns) {
    // "*.POV;*.INC" becomes "*.POV;*.pov;*.INC;*.inc". A pattern that is already in lower case is
    // listed once, and empty parts between semicolons are dropped.
    QStringList listed;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString& form : {pattern, pattern.toLower()}) {
            if (!listed.contains(form)) {
                listed.push_back(form);
            }
        }
    }
    return listed.join(QLatin1Char(';'));
}

FileFilter FilterOf(const DocTemplate& docTemplate) {
    return {docTemplate.ShownDescription(), docTemplate.Filter(),
            docTemplate.Flags() & kDialogOptionBits, docTemplate.DefaultExt()};
}

// File Open lists the files of either case.
FileFilter OpenFilterOf(const DocTemplate& docTemplate) {
    FileFilter filter = FilterOf(docTemplate);
    filter.patterns = WithLowerCasePatterns(filter.patterns);
    return filter;
}

// After the templates' own filters: every kind at once, then every file. Neither adds an
// extension; both open existing files only.
void AddOverallFilters(std::vector<FileFilter>& filters) {
    constexpr unsigned kExistingOnly = kFdHideReadOnly | kFdPathMustExist | kFdFileMustExist;
    QString every;
    // The patterns are joined before either overall filter is added, so "*" does not get into the
    // list of program files. The lower-case forms already present are not doubled, since
    // WithLowerCasePatterns skips repeats.
    for (const FileFilter& filter : filters) {
        every += (every.isEmpty() ? QString() : QStringLiteral(";")) + filter.patterns;
    }
    filters.push_back({LoadString(res::kStrAllProgramFiles), WithLowerCasePatterns(every),
                       kExistingOnly, QString()});
    filters.push_back(
        {LoadString(res::kStrAllFiles), QStringLiteral("*"), kExistingOnly, QString()});
}

// The first offered template whose filter fits the file's name.
DocTemplate* KindByName(const std::vector<DocTemplate*>& offered, const QString& path) {
    const QString title = QFileInfo(path).fileName();
    for (DocTemplate* t : offered) {
        // A path without a file name fits no template. Where several filters fit, list order
        // decides.
        if (!title.isEmpty() && t->MatchesTitle(title)) {
            return t;
        }
    }
    return nullptr;
}

// An unknown or null template gives 0, so the first entry is preselected. Callers that index with
// the result must make sure the list is not empty. Only addresses are compared; wanted is not
// dereferenced.
int IndexOf(const std::vector<DocTemplate*>& list, const DocTemplate* wanted) {
    const auto it = std::find(list.begin(), list.end(), wanted);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// What the dialogs remember between runs.
struct DialogState {
    std::function<QWidget*()> parent;
    DocTemplate* lastChosen = nullptr;

    QWidget* Parent() const { return parent ? parent() : nullptr; }
};

} // namespace

void InstallDocFileDialogs(DocManager& manager, std::function<QWidget*()> parent) {
    // Each callback holds a share of the state, which therefore lives until the last of them is
    // replaced or destroyed.
    auto state = std::make_shared<DialogState>();
    state->parent = std::move(parent);

    manager.chooseNewTemplate = [state](const std::vector<DocTemplate*>& offered) -> DocTemplate* {
        // With one template there is nothing to ask, and the remembered choice stays as it was.
        if (offered.size() == 1) {
            return offered.front();
        }
        QStringList descriptions;
        for (const DocTemplate* t : offered) {
            descriptions.push_back(t->ShownDescription());
        }
        const int row = RunPickList(state->Parent(), LoadString(kStrDocTypeListTitle), descriptions,
                                    IndexOf(offered, state->lastChosen));
        // A row outside the list means no choice was made; null makes CmFileNew stop without
        // creating a document.
        if (row < 0 || row >= static_cast<int>(offered.size())) {
            return nullptr;
        }
        state->lastChosen = offered[static_cast<std::size_t>(row)];
        return state->lastChosen;
    };

    manager.chooseOpenFile = [state](const std::vector<DocTemplate*>& offered) {
        DocManager::OpenChoice choice;
        // This also protects the lookup of the starting directory below, which needs at least one
        // template.
        if (offered.empty()) {
            return choice;
        }
        FileDialogRequest request;
        request.parent = state->Parent();
        for (const DocTemplate* t : offered) {
            request.filters.push_back(OpenFilterOf(*t));
        }
        request.selectedFilter = IndexOf(offered, state->lastChosen);
        request.directory = offered[static_cast<std::size_t>(request.selectedFilter)]->Directory();
        request.memoryKey = QStringLiteral("Open");
        // These come after the templates' filters and after selectedFilter is set, so that filter
        // index and template index stay equal.
        AddOverallFilters(request.filters);
        const FileDialogAnswer answer = RunFileDialog(request);
        if (!answer.accepted || answer.path.isEmpty()) {
            return choice;
        }
        // The file's extension decides its kind whatever filter was shown; the filter's
        // template takes a name that no template's extension fits.
        DocTemplate* shown =
            answer.filterIndex >= 0 && answer.filterIndex < static_cast<int>(offered.size())
                ? offered[static_cast<std::size_t>(answer.filterIndex)]
                : nullptr;
        // The extension is settled before the kind is looked up, so that the template is matched
        // against the same path that is returned.
        const QString path =
            WithDefaultExtension(answer.path, shown != nullptr ? shown->DefaultExt() : QString());
        DocTemplate* kind = KindByName(offered, path);
        if (kind == nullptr) {
            kind = shown;
        }
        if (kind == nullptr) {
            const Application* app = Application::Current();
            MessageBox(state->Parent(),
                       LoadString(res::kStrUnknownFileKind).replace(QLatin1String("%s"), path),
                       app != nullptr ? app->Name() : QString(), kMbOk | kMbIconExclamation);
            return choice;
        }
        // The filter the user picked is remembered, not the template the file matched. With three
        // templates, indexes 3 and 4 are the overall filters; they leave shown null and the
        // earlier choice in place.
        if (shown != nullptr) {
            state->lastChosen = shown;
        }
        choice.docTemplate = kind;
        choice.path = path;
        if ((kind->Flags() & kDtFollowDialogDirectory) != 0) {
            kind->SetDirectory(QFileInfo(choice.path).absolutePath());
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
        // A document that has a file starts in that file's folder, which overrides the template's
        // directory set above. An untitled one keeps the template's directory and gets no
        // suggested name.
        if (!path.isEmpty()) {
            request.directory = QFileInfo(path).absolutePath();
            request.fileName = QFileInfo(path).fileName();
        }
        const FileDialogAnswer answer = RunFileDialog(request);
        // The empty path tells CmFileSaveAs to leave the document and its path alone.
        if (!answer.accepted) {
            return QString();
        }
        return WithDefaultExtension(answer.path,
                                    docTemplate != nullptr ? docTemplate->DefaultExt() : QString());
    };
}

} // namespace platform
