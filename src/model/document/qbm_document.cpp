#include "model/document/qbm_document.h"

QBMDocument::QBMDocument(platform::Document* parent) : platform::FileDocument(parent) {}

QBMDocument::~QBMDocument() = default;

bool QBMDocument::Open(const QString& path) {
    // The name only titles the document; the model comes from its views.
    SetDocPath(path);
    return true;
}

bool QBMDocument::Commit(bool) {
    return true;
}
