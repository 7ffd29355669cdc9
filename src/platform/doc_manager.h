#pragma once
// The document manager: owns the templates and the open documents, creates documents and
// their views, raises the view-created and view-closed notices, closes a document with
// its last view, and answers the File commands New, Open, Close, Save and Save As.

#include "platform/command_target.h"
#include "platform/doc_template.h"

#include "platform/document.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Document;
class View;

class DocManager : public CommandTarget {
public:
    DocManager();
    ~DocManager() override;

    void AddTemplate(std::unique_ptr<DocTemplate> docTemplate);
    const std::vector<std::unique_ptr<DocTemplate>>& Templates() const { return templates_; }
    // Templates offered by File New: neither hidden nor read-only.
    std::vector<DocTemplate*> NewTemplates() const;
    // Templates offered by File Open, in list order: not hidden.
    std::vector<DocTemplate*> OpenTemplates() const;

    // The first visible template whose filter fits path's file name; null when none does
    // or a document with that path is already open.
    DocTemplate* MatchTemplate(const QString& path) const;
    // Creates a document for path through docTemplate, then its view. flags:
    // kDtNewDocument for an untitled document. Returns the document or null.
    Document* CreateDoc(DocTemplate& docTemplate, const QString& path, unsigned flags = 0);
    // The same, with prepare run on the new document before its view is made (and so
    // before the view reads anything).
    Document* CreateDoc(DocTemplate& docTemplate, const QString& path, unsigned flags,
                        const std::function<void(Document&)>& prepare);
    // Creates one more view of document through its template.
    View* CreateView(Document& document);

    const std::vector<std::unique_ptr<Document>>& Documents() const { return documents_; }
    Document* FindDocument(const QString& path) const;
    // The document of the active view, or null.
    Document* ActiveDocument() const;

    // Asks document, then closes its views and destroys it. False when it refused.
    bool CloseDocument(Document& document);
    // Whether every document may close (each asked in turn).
    bool CanCloseAll();

    // Called by Document when view leaves it.
    void OnViewDetached(Document& document, View& view);

    // The active view (the one in the active child frame), supplied by the application.
    std::function<View*()> activeView;
    // Notices.
    std::function<void(View&)> viewCreated;
    std::function<void(View&)> viewClosed;
    // A document's content or dirty flag changed; a document is about to be destroyed; a
    // document was written to its file by Save or Save As.
    std::function<void(Document&)> documentChanged;
    std::function<void(Document&)> documentReleased;
    std::function<void(Document&)> documentSaved;
    // The choices of File New, Open and Save As, supplied by the file dialogs. Without
    // chooseNewTemplate File New takes the first offered template; without the others
    // Open does nothing and Save As keeps the current path.
    std::function<DocTemplate*(const std::vector<DocTemplate*>&)> chooseNewTemplate;
    struct OpenChoice {
        DocTemplate* docTemplate = nullptr;
        QString path;
    };
    std::function<OpenChoice(const std::vector<DocTemplate*>&)> chooseOpenFile;
    std::function<QString(Document&)> chooseSavePath;
    // File Open of a path that is open already: its window comes forward. Without it the
    // platform's "Document already loaded." is shown instead.
    std::function<void(Document&)> showOpenDocument;
    // Shows a platform message (e.g. "Document already loaded."); a message box by default.
    std::function<void(const QString&)> reportMessage;

private:
    void CmFileNew();
    void CmFileOpen();
    void CmFileClose();
    void CmFileSave();
    void CmFileSaveAs();
    void Report(const QString& message);
    std::unique_ptr<Document> Release(Document& document);
    void CloseViews(Document& document);

    std::vector<std::unique_ptr<DocTemplate>> templates_;
    std::vector<std::unique_ptr<Document>> documents_;
    bool destroying_ = false;
};

} // namespace platform
