#pragma once
// The model document: owns one list of model objects. The model lives in memory only:
// opening reads nothing and saving writes nothing of it, and edits never mark the
// document as modified.

#include "model/object_list.h"
#include "platform/document.h"

class QBMDocument : public platform::FileDocument {
public:
    explicit QBMDocument(platform::Document* parent = nullptr);
    // Destroys the objects, last to first.
    ~QBMDocument() override;

    LObjectList& Objects() { return objects; }

    bool Open(const QString& path) override;
    bool Commit(bool force) override;
    bool IsDirty() const override { return false; }

private:
    LObjectList objects;
};
