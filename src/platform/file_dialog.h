#pragma once
// File-open and file-save dialogs and the pick list of File New. Each goes through a
// replaceable chooser, so that tests answer it without a window; the real chooser is a
// non-native QFileDialog (a QInputDialog for the pick list).

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

// Option bits of a file dialog: the low 16 bits of a template's flags.
enum FileDialogOptions : unsigned {
    kFdReadOnly = 0x00000001,        // the read-only box starts checked
    kFdOverwritePrompt = 0x00000002, // ask before replacing an existing file
    kFdHideReadOnly = 0x00000004,    // no read-only box
    kFdPathMustExist = 0x00000800,
    kFdFileMustExist = 0x00001000,
};

// One entry of a dialog's filter list. options and defaultExt apply while the entry is
// the selected one. An empty description shows the patterns alone.
struct FileFilter {
    QString description;
    QString patterns; // separated by ';'
    unsigned options = 0;
    QString defaultExt; // without the dot; added to a name typed without an extension
};

struct FileDialogRequest {
    bool save = false;
    QWidget* parent = nullptr;
    QString title;     // empty: the platform's default
    QString directory; // empty: the current directory
    QString fileName;  // initial text of the name field
    std::vector<FileFilter> filters;
    int selectedFilter = 0;
    // Non-empty: the dialog remembers, under this name in the settings file, the folder
    // of the file last chosen and the filter it was chosen with. The folder is used when
    // directory is empty and still exists; the filter, when one has the same description.
    QString memoryKey;
};

struct FileDialogAnswer {
    bool accepted = false;
    QString path;        // exactly as chosen
    int filterIndex = 0; // the entry selected when the dialog closed
};

using FileDialogChooser = std::function<FileDialogAnswer(const FileDialogRequest&)>;
// Returns the chosen row, or -1 when cancelled.
using PickListChooser = std::function<int(QWidget* parent, const QString& title,
                                          const QStringList& items, int current)>;

// Runs the dialog through the installed chooser (the real dialog by default).
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);
int RunPickList(QWidget* parent, const QString& title, const QStringList& items, int current);

// Replace the choosers; an empty function restores the real dialogs.
void SetFileDialogChooser(FileDialogChooser chooser);
void SetPickListChooser(PickListChooser chooser);

// The real dialogs.
FileDialogAnswer RunQtFileDialog(const FileDialogRequest& request);

// The file dialog's icons and type names, from the name and the kind of entry alone. Qt's
// own provider asks the MIME database, which opens and reads a file whose name says
// nothing: /proc/kmsg (whose read waits for the next kernel message) then blocks the
// dialog, and with it the program, for good. Where the icon theme has no icon of a kind,
// the style's own stands in: the dialog's side bar scales each icon, and a missing one
// made Qt print "Pixmap is a null pixmap" at every dialog.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    NameOnlyIconProvider();
    ~NameOnlyIconProvider() override;
    QIcon icon(const QFileInfo& info) const override;
    QIcon icon(IconType type) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase mimeTypes_;
};
int RunQtPickList(QWidget* parent, const QString& title, const QStringList& items, int current);

// The Qt name-filter text of one entry: "Description (pattern pattern)".
QString QtNameFilter(const FileFilter& filter);
// name with ".ext" added when name's file name has no extension and ext is not empty.
QString WithDefaultExtension(const QString& name, const QString& ext);

} // namespace platform
