/*
 * Keeps the list of open documents and carries out the File commands on it. CreateDoc makes a
 * document through its template, puts it into the list and then asks for its view; if no view
 * comes, the document is taken out again. Closing runs either from the document, through
 * CloseDocument, or from its last view, through OnViewDetached, and the document's closing flag
 * keeps the two from releasing it twice. Release is the common way out of the list apart from the
 * destructor, which empties the list itself. Dialogs, notices and the active view come in through
 * callbacks, which are tested before they are called.
 */
#include "platform/doc_manager.h"

#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/view.h"
#include "resources/resource_ids.h"

#include <QFileInfo>

#include <new>

namespace platform {

DocManager::DocManager() {
    OnCommand(kCmFileNew, [this] { CmFileNew(); });
    OnCommand(kCmFileOpen, [this] { CmFileOpen(); });
    OnCommand(kCmFileClose, [this] { CmFileClose(); });
    OnCommand(kCmFileSave, [this] { CmFileSave(); });
    OnCommand(kCmFileSaveAs, [this] { CmFileSaveAs(); });
    // Without an active view these commands are disabled. Save has its own rule, since a document
    // without changes has nothing to write.
    auto needsDocument = [this](CommandEnabler& e) { e.Enable(ActiveDocument() != nullptr); };
    OnCommandEnable(kCmFileClose, needsDocument);
    OnCommandEnable(kCmFileSaveAs, needsDocument);
    OnCommandEnable(kCmFileSave, [this](CommandEnabler& e) {
        Document* document = ActiveDocument();
        e.Enable(document != nullptr && document->IsDirty());
    });
}

DocManager::~DocManager() {
    // Must be set before any view goes: OnViewDetached then raises no viewClosed and releases
    // nothing while this loop is taking the list apart.
    destroying_ = true;
    while (!documents_.empty()) {
        // The document leaves the list before its views are destroyed, so nothing called from
        // there finds it in documents_. Documents are not asked whether they may close. They go
        // while templates_ still exists, which matters because each holds a pointer to its
        // template.
        std::unique_ptr<Document> last = std::move(documents_.back());
        documents_.pop_back();
        if (documentReleased) {
            documentReleased(*last);
        }
        last->SetClosing();
        CloseViews(*last);
        last.reset();
    }
}

void DocManager::AddTemplate(std::unique_ptr<DocTemplate> docTemplate) {
    templates_.push_back(std::move(docTemplate));
}

std::vector<DocTemplate*> DocManager::NewTemplates() const {
    std::vector<DocTemplate*> offered;
    for (const auto& t : templates_) {
        // The returned pointers are borrowed; templates_ keeps ownership.
        if (!t->IsHidden() && (t->Flags() & kDtReadOnly) == 0) {
            offered.push_back(t.get());
        }
    }
    return offered;
}

std::vector<DocTemplate*> DocManager::OpenTemplates() const {
    std::vector<DocTemplate*> offered;
    for (const auto& t : templates_) {
        if (!t->IsHidden()) {
            offered.push_back(t.get());
        }
    }
    return offered;
}

DocTemplate* DocManager::MatchTemplate(const QString& path) const {
    // Null here can mean that the file is already open, not just that no filter fits; FindDocument
    // tells the two apart.
    if (FindDocument(path) != nullptr) {
        return nullptr;
    }
    const QString title = QFileInfo(path).fileName();
    if (title.isEmpty()) {
        return nullptr;
    }
    for (const auto& t : templates_) {
        if (!t->IsHidden() && t->MatchesTitle(title)) {
            return t.get();
        }
    }
    return nullptr;
}

Document* DocManager::CreateDoc(DocTemplate& docTemplate, const QString& path, unsigned flags) {
    return CreateDoc(docTemplate, path, flags, {});
}

Document* DocManager::CreateDoc(DocTemplate& docTemplate, const QString& path, unsigned flags,
                                const std::function<void(Document&)>& prepare) {
    // Reading a FIFO waits for a writer, a device may never end: only plain files (or
    // names not yet taken, for a new model) become documents.
    if ((flags & kDtNewDocument) == 0 && !path.isEmpty()) {
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            Report(LoadString(res::kStrNotPlainFile).replace(QLatin1String("%s"), path));
            return nullptr;
        }
    }
    // Memory running out while a document or its view is made is this document's failure
    // alone: it is said, and every other document stays as it is.
    Document* document = nullptr;
    View* view = nullptr;
    try {
        // If memory runs out before the document is moved into documents_, this pointer destroys
        // it on the way to the handler.
        std::unique_ptr<Document> owned = docTemplate.MakeDocument();
        if (!owned) {
            return nullptr;
        }
        document = owned.get();
        document->SetTemplate(&docTemplate);
        document->SetDocManager(this);
        // A new document stays untitled: a path passed along with kDtNewDocument is ignored.
        if ((flags & kDtNewDocument) == 0) {
            document->SetDocPath(path);
        }
        if (prepare) {
            prepare(*document);
        }
        // From here the list owns the document, and FindDocument can already find it while its
        // view is being made.
        documents_.push_back(std::move(owned));
        view = CreateView(*document);
    } catch (const std::bad_alloc&) {
        view = nullptr;
        Report(LoadString(kStrNoMemoryForView));
    }
    if (view == nullptr) {
        // A view that went away may have taken its document with it already: look for the
        // address only.
        for (const auto& owned : documents_) {
            // The document may be gone by now, so document is compared but not dereferenced until
            // a list entry proves it alive. Release also raises documentReleased, so listeners
            // hear of a document whose view failed.
            if (owned.get() == document) {
                Release(*document).reset();
                break;
            }
        }
        return nullptr;
    }
    return document;
}

View* DocManager::CreateView(Document& document) {
    DocTemplate* docTemplate = document.GetTemplate();
    if (docTemplate == nullptr) {
        return nullptr;
    }
    View* view = docTemplate->MakeView(document);
    if (view == nullptr) {
        return nullptr;
    }
    // Destroying a failed view can detach the document's last view and so release the document
    // through OnViewDetached. The document must not be used after this call, which is why
    // CreateDoc searches for it by address.
    if (!view->IsOK()) {
        DestroyViewWindow(*view);
        return nullptr;
    }
    if (viewCreated) {
        viewCreated(*view);
    }
    return view;
}

Document* DocManager::FindDocument(const QString& path) const {
    if (path.isEmpty()) {
        return nullptr;
    }
    // Both sides are made absolute, so a relative path finds a document opened under its full
    // path. Untitled documents have an empty path and are skipped.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& document : documents_) {
        const QString& own = document->GetDocPath();
        // Exact comparison: on a case-sensitive file system Photo.gif and PHOTO.GIF are
        // two files, and the second may well be opened beside the first.
        if (!own.isEmpty() && QFileInfo(own).absoluteFilePath() == wanted) {
            return document.get();
        }
    }
    return nullptr;
}

Document* DocManager::ActiveDocument() const {
    View* view = activeView ? activeView() : nullptr;
    return view != nullptr ? &view->GetDocument() : nullptr;
}

void DocManager::CloseViews(Document& document) {
    // Views go before their document, so no view outlives the data it shows.
    const std::vector<View*> views = document.Views();
    // The loop runs over a copy, because each destroyed view leaves the document's own list.
    for (View* view : views) {
        DestroyViewWindow(*view);
    }
}

std::unique_ptr<Document> DocManager::Release(Document& document) {
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == &document) {
            // The notice comes while the document is still alive and listed. A listener must not
            // add or remove documents here, as that would invalidate the iterator used below.
            if (documentReleased) {
                documentReleased(document);
            }
            // Ownership passes to the caller, who decides when the document dies; by then it is
            // out of the list.
            std::unique_ptr<Document> owned = std::move(*it);
            documents_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

bool DocManager::CloseDocument(Document& document) {
    if (!document.CanClose()) {
        return false;
    }
    // Must come before CloseViews. Otherwise the last view to go could make OnViewDetached release
    // the document, and Release below would be given a reference to a destroyed object.
    document.SetClosing();
    CloseViews(document);
    Release(document).reset();
    return true;
}

// Nothing is closed here, and the first refusal ends the round, so later documents are not asked.
bool DocManager::CanCloseAll() {
    for (const auto& document : documents_) {
        if (!document->CanClose()) {
            return false;
        }
    }
    return true;
}

void DocManager::OnViewDetached(Document& document, View& view) {
    if (viewClosed && !destroying_) {
        viewClosed(view);
    }
    // Views() must no longer hold the detached view when this is called, or the last one would not
    // be noticed. A document being closed is left to the code that is closing it.
    if (document.IsClosing() || destroying_ || !document.Views().empty()) {
        return;
    }
    DocTemplate* docTemplate = document.GetTemplate();
    // Without this flag a document stays open with no view. With it the document is destroyed
    // before this returns, so the caller must not touch it afterwards.
    if (docTemplate != nullptr && (docTemplate->Flags() & kDtDeleteWithLastView) != 0) {
        document.SetClosing();
        Release(document).reset();
    }
}

void DocManager::Report(const QString& message) {
    if (reportMessage) {
        reportMessage(message);
    } else {
        MessageBox(nullptr, message, QStringLiteral("Pebble Yard"), kMbOk | kMbIconExclamation);
    }
}

void DocManager::CmFileNew() {
    const std::vector<DocTemplate*> offered = NewTemplates();
    if (offered.empty()) {
        return;
    }
    DocTemplate* chosen = chooseNewTemplate ? chooseNewTemplate(offered) : offered.front();
    if (chosen != nullptr) {
        CreateDoc(*chosen, QString(), kDtNewDocument);
    }
}

void DocManager::CmFileOpen() {
    if (!chooseOpenFile) {
        return;
    }
    const OpenChoice choice = chooseOpenFile(OpenTemplates());
    if (choice.docTemplate == nullptr || choice.path.isEmpty()) {
        return;
    }
    // CreateDoc does not look for duplicates itself, so the check has to be made here, before a
    // second document for the same file exists.
    if (Document* open = FindDocument(choice.path)) {
        if (showOpenDocument) {
            showOpenDocument(*open);
        } else {
            Report(LoadString(kStrDuplicateDoc));
        }
        return;
    }
    CreateDoc(*choice.docTemplate, choice.path, 0);
}

void DocManager::CmFileClose() {
    if (Document* document = ActiveDocument()) {
        CloseDocument(*document);
    }
}

void DocManager::CmFileSave() {
    Document* document = ActiveDocument();
    if (document == nullptr) {
        return;
    }
    // An untitled document has no file to go to, so Save turns into Save As and asks for one.
    if (document->GetDocPath().isEmpty()) {
        CmFileSaveAs();
        return;
    }
    if (document->Commit(true) && documentSaved) {
        documentSaved(*document);
    }
}

void DocManager::CmFileSaveAs() {
    Document* document = ActiveDocument();
    if (document == nullptr) {
        return;
    }
    if (chooseSavePath) {
        const QString path = chooseSavePath(*document);
        if (path.isEmpty()) {
            return;
        }
        // Kept for a failed write: a document saved from a.pov to b.pov goes back to a.pov. An
        // untitled one goes back to the empty path, so the next Save asks for a name again.
        const QString previous = document->GetDocPath();
        document->SetDocPath(path);
        // The new file does not hold the document: it keeps the name it had, so that a
        // later Save does not go to a file that never received it.
        if (!document->Commit(true) && document->GetDocPath() == path) {
            document->SetDocPath(previous);
        }
        return;
    }
    // With no callback to choose a path, the document is written under the path it already has.
    if (document->Commit(true) && documentSaved) {
        documentSaved(*document);
    }
}

} // namespace platform
