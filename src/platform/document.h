#pragma once
// Documents of the document/view framework. A document belongs to the document manager,
// knows its views (not owning them: each view lives with its window) and, with the
// "delete with last view" template flag, is destroyed when its last view closes.

#include <QString>

#include <vector>

namespace platform {

class DocManager;
class DocTemplate;
class View;

class Document {
public:
    explicit Document(Document* parent = nullptr);
    // Destroys the windows of any views still open on it.
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Document* GetParentDoc() const { return parent_; }

    const QString& GetDocPath() const { return path_; }
    // Sets the path and, from its file name, the title.
    virtual void SetDocPath(const QString& path);
    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    DocTemplate* GetTemplate() const { return template_; }
    void SetTemplate(DocTemplate* docTemplate) { template_ = docTemplate; }
    DocManager* GetDocManager() const { return manager_; }
    void SetDocManager(DocManager* manager) { manager_ = manager; }

    const std::vector<View*>& Views() const { return views_; }
    // The 1-based position of view among this document's views, 0 when not one of them.
    int ViewNumber(const View* view) const;

    virtual bool IsDirty() const { return dirty_; }
    // Also a content change (see NoteContentChanged).
    void SetDirty(bool dirty);
    // Tells the manager that the content or the dirty flag changed (recovery copies follow
    // it); views whose content changes without a flip of the dirty flag call it themselves.
    void NoteContentChanged();

    // Whether the path names a file of the document's own (a model named "TEMP.QMD" at
    // start-up has a name but no file).
    virtual bool HasOwnFile() const { return !path_.isEmpty(); }
    // The content as its file would hold it, for a recovery copy; false when this kind of
    // document keeps none.
    virtual bool RecoveryBytes(QByteArray& bytes) const;

    // Whether the document may close; a modified one asks the user to save it first.
    virtual bool CanClose();
    virtual bool Open(const QString& path);
    virtual bool Commit(bool force);
    virtual bool Revert(bool clear);

    // Bookkeeping of View's constructor and destructor.
    void AttachView(View& view);
    void DetachView(View& view);

    // Set while the document is closing its views itself.
    bool IsClosing() const { return closing_; }
    void SetClosing() { closing_ = true; }

private:
    Document* parent_;
    QString path_;
    QString title_;
    DocTemplate* template_ = nullptr;
    DocManager* manager_ = nullptr;
    std::vector<View*> views_;
    bool dirty_ = false;
    bool closing_ = false;
};

// A document whose data is one file, read and written whole.
class FileDocument : public Document {
public:
    using Document::Document;

    // The file's bytes; false when it cannot be read.
    bool ReadFile(QByteArray& contents) const;
    // Replaces the file's contents; false when it cannot be written, with the system's
    // reason in error when given.
    bool WriteFile(const QByteArray& contents, QString* error = nullptr) const;

    // Makes the next reads come from copyPath (a recovery copy) instead of the document's
    // own file; the document is then modified once its view has read it.
    void ReadContentsFrom(const QString& copyPath) { contentSource_ = copyPath; }
    const QString& ContentSource() const { return contentSource_; }
    bool HasContentSource() const { return !contentSource_.isEmpty(); }

private:
    QString contentSource_;
};

} // namespace platform
