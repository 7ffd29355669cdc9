#pragma once
// The object list view of a model document: a view whose window is an object list
// dialog. It handles no commands of its own; after a delete in any list of its
// document, or an undo, it refreshes its own list, so that no list names objects by
// stale lines.

#include "gui/dialogs/model_object_watcher.h"
#include "platform/view.h"

class QBMDocument;
class QBObjectViewDlg;

class QBView : public platform::View, public ModelObjectWatcher {
public:
    // Makes the object list dialog (resource 6, no parent) on document. The view lives
    // as long as that dialog does.
    explicit QBView(QBMDocument& document);
    ~QBView() override;

    const char* GetViewName() const override { return "QBView View"; }
    QWidget* GetWindow() override;
    // The document's caption, with " *" while the model has unsaved changes.
    QString Caption() const override;
    // A tool window over the model, not one more view of it.
    bool IsListedWindow() const override { return false; }
    QBObjectViewDlg& Dialog() const { return *dialog; }

    void ObjectDestroying(const LObject&) override {}
    void ObjectsChanged() override;
    // An edit in a work view (a field added or deleted, a blob added): the lines follow.
    void ModelChanged() override;

private:
    QBObjectViewDlg* dialog; // owned by its parent frame, or deleted with the view's frame
};
