#pragma once
// A document template pairs a document class with a view class, a description and a
// file filter. The document manager builds its lists and matches paths from them.

#include "platform/document.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {

class Document;
class View;

// Template flags, one 32-bit word; the low 16 bits are file-dialog options.
enum DocTemplateFlags : unsigned {
    kDtReadOnly = 0x00000001,
    kDtHideReadOnly = 0x00000004,
    kDtPathMustExist = 0x00000800,
    kDtFileMustExist = 0x00001000,
    kDtHidden = 0x02000000,
    kDtFollowDialogDirectory = 0x04000000,
    kDtDeleteWithLastView = 0x40000000,
};

// Document creation flags.
enum DocCreateFlags : unsigned {
    kDtNewDocument = 0x80000000, // untitled, no path
};

class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    // Returns the new view; the view registers itself with the document.
    using ViewFactory = std::function<View*(Document&)>;

    DocTemplate(QString description, QString filter, QString directory, QString defaultExt,
                unsigned flags, DocumentFactory makeDocument, ViewFactory makeView);

    const QString& Description() const { return description_; }
    // The description in the user's language, as the file dialogs show it: the program
    // marks its descriptions for translation under the context "DocTemplate".
    QString ShownDescription() const;
    const QString& Filter() const { return filter_; }
    const QString& Directory() const { return directory_; }
    void SetDirectory(const QString& directory) { directory_ = directory; }
    const QString& DefaultExt() const { return defaultExt_; }
    unsigned Flags() const { return flags_; }
    bool IsHidden() const { return (flags_ & kDtHidden) != 0; }

    // Whether fileTitle (a file name without directory) fits one of the filter's patterns.
    bool MatchesTitle(const QString& fileTitle) const;

    std::unique_ptr<Document> MakeDocument() const { return makeDocument_(); }
    View* MakeView(Document& document) const { return makeView_(document); }

private:
    QString description_;
    QString filter_;
    QString directory_;
    QString defaultExt_;
    unsigned flags_;
    DocumentFactory makeDocument_;
    ViewFactory makeView_;
};

// A filter is patterns separated by ';', compared without regard to case. In a pattern
// '*' matches any run of characters up to the next '.' of the title (or its end) and
// '?' matches one character.
bool FilterMatches(const QString& filter, const QString& fileTitle);

} // namespace platform
