#pragma once
// The model document: owns one list of model objects, reads it from its model file when
// a view first needs it and writes it there on Save and Save As. Every edit made through
// a window reaches ModelEdited, which keeps the model's earlier content for undo and marks
// the document modified, so that closing it asks whether to save.

#include "core/model/model_undo.h"
#include "core/model/object_list.h"
#include "gui/dialogs/model_edit_sink.h"
#include "platform/document.h"

#include <functional>

class ModelObjectWatcher;

class QBMDocument : public platform::FileDocument, public ModelEditSink {
public:
    explicit QBMDocument(platform::Document* parent = nullptr);
    // Destroys the objects, last to first.
    ~QBMDocument() override;

    LObjectList& Objects() { return objects; }

    // Names the document and reads its model file (see LoadModel).
    bool Open(const QString& path) override;
    // Reads the model file the first time a view asks; later calls answer as the first
    // did. A document without a path, or named by NameWithoutFile, reads nothing; a file
    // that does not exist or is empty gives no objects (the work view then adds its
    // default blob). A file that is not a model file, is damaged or cannot be read is
    // refused with a message naming the file and the line; the model stays empty and the
    // result is false, so that no view is made and a later save cannot overwrite it.
    // A document given a recovery copy (ReadContentsFrom) reads that instead, whatever its
    // name, and is then modified.
    bool LoadModel();
    bool ModelLoaded() const { return loadState == LoadState::Read; }

    // Gives the document a name that is no file of its own (the start-up "TEMP.QMD"):
    // nothing is read from it, and saving asks for a name first.
    void NameWithoutFile(const QString& name);
    bool HasOwnFile() const override { return ownFile && !GetDocPath().isEmpty(); }
    // The model in model-file form.
    bool RecoveryBytes(QByteArray& bytes) const override;
    // A new name after the model was read (Save As) holds until a save to it succeeds: a
    // failed save gives the document back the name it had.
    void SetDocPath(const QString& path) override;

    // Writes the model to the document's file (beside it first, then renamed into place).
    // A document without a file of its own asks for one through its manager's Save As
    // choice. Without force an unmodified document is not written. A failed save says so,
    // keeps the model and leaves the document modified.
    bool Commit(bool force) override;

    // ModelEditSink. A change is shown in every view of the model (ModelChanged).
    bool ModelEdited(ModelContent before) override;
    // An edit that deleted the field at selected: its undo selects that field again.
    bool ModelEdited(ModelContent before, FieldPlace selected);

    bool CanUndo() const { return history.CanUndo(); }
    std::size_t UndoDepth() const { return history.Depth(); }
    // Puts back the model as it was before the last edit. Every view of the document that
    // watches the model drops its pointers into it first and hears after that the objects
    // are new ones; their triangle sets are empty, so the caller retessellates. The
    // document is then modified, unless the model is back as it was last saved. False when
    // there is nothing to undo.
    // When the undone edit deleted a selected field, selection (if given) is set to its
    // place.
    bool UndoEdit(FieldPlace* selection = nullptr);
    bool CanRedo() const { return history.CanRedo(); }
    std::size_t RedoDepth() const { return history.RedoDepth(); }
    // Puts back the model as the last undo found it, as UndoEdit does; false when there
    // is nothing to redo. A new edit after an undo clears what could be redone.
    bool RedoEdit();

    // Tells every watching view but source (null: every one) that the model changed.
    void NotifyModelChanged(const ModelObjectWatcher* source);
    // Tells every watching view that field is about to be destroyed.
    void NotifyFieldDestroying(const LField& field);

private:
    enum class LoadState { NotYet, Read, Refused };

    void Report(const QString& text) const;
    // Runs one undo or redo step with the watchers told before and after.
    bool ReplaceModel(const std::function<void()>& step, bool possible);

    LObjectList objects;
    ModelUndo history;
    LoadState loadState = LoadState::NotYet;
    bool ownFile = true;
    // The name before a Save As, kept until the save ends.
    bool renamed = false;
    QString pathBeforeRename;
    bool ownFileBeforeRename = true;
};
