/*
 * Keeps a document's path, title, dirty flag and list of views, and tells its manager when the
 * content changes or a view leaves. Views enter and leave the list through AttachView and
 * DetachView. The base Open, Commit and Revert do no file work and only set state, while
 * FileDocument's ReadFile and WriteFile move a whole file at once.
 */
#include "platform/document.h"

#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/save_file.h"
#include "platform/view.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

Document::Document(Document* parent) : parent_(parent) {}

Document::~Document() {
    closing_ = true;
    // Looks at the list afresh each round, because destroying a window can make its view detach
    // itself and shorten the list.
    while (!views_.empty()) {
        View* view = views_.back();
        DestroyViewWindow(*view);
        // A view without a window of its own leaves the list only here.
        if (!views_.empty() && views_.back() == view) {
            views_.pop_back();
        }
    }
}

void Document::SetDocPath(const QString& path) {
    path_ = path;
    title_ = QFileInfo(path).fileName();
}

void Document::SetDirty(bool dirty) {
    dirty_ = dirty;
    NoteContentChanged();
}

void Document::NoteContentChanged() {
    if (manager_ != nullptr && manager_->documentChanged) {
        manager_->documentChanged(*this);
    }
}

bool Document::RecoveryBytes(QByteArray&) const {
    return false;
}

int Document::ViewNumber(const View* view) const {
    for (std::size_t i = 0; i < views_.size(); ++i) {
        if (views_[i] == view) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// Yes closes only if Commit succeeds, No closes with the changes unsaved, and any other answer
// keeps the document open.
bool Document::CanClose() {
    if (!IsDirty()) {
        return true;
    }
    const QString title = title_.isEmpty() ? LoadString(kStrUntitled) : title_;
    const int answer =
        MessageBox(nullptr, LoadString(kStrDocChanged), title, kMbYesNoCancel | kMbIconQuestion);
    if (answer == kIdYes) {
        return Commit(false);
    }
    return answer == kIdNo;
}

bool Document::Open(const QString& path) {
    SetDocPath(path);
    return true;
}

bool Document::Commit(bool) {
    dirty_ = false;
    return true;
}

bool Document::Revert(bool) {
    dirty_ = false;
    return true;
}

void Document::AttachView(View& view) {
    views_.push_back(&view);
}

void Document::DetachView(View& view) {
    std::erase(views_, &view);
    // The manager may destroy this document now: nothing below may touch a member.
    if (manager_ != nullptr) {
        manager_->OnViewDetached(*this, view);
    }
}

bool FileDocument::ReadFile(QByteArray& contents) const {
    QFile file(HasContentSource() ? contentSource_ : GetDocPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    contents = file.readAll();
    // readAll itself gives no sign of failure; the error state tells a broken read from a short or
    // empty file.
    return file.error() == QFileDevice::NoError;
}

bool FileDocument::WriteFile(const QByteArray& contents, QString* error) const {
    return SaveFile(GetDocPath(), contents, error);
}

} // namespace platform
