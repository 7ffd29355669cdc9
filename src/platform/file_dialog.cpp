/*
 * Answers file dialogs and pick lists through function objects that can be swapped at run time,
 * falling back to Qt dialogs while none is installed. A file request is copied, completed from the
 * settings when it has a memory key, passed to the chooser, and its result is stored only when
 * accepted. In the Qt dialog the selected filter governs the file mode, the overwrite question and
 * the default suffix, so these are applied again whenever the filter changes. Qt reports a filter
 * by its text, and the position of that text in the list gives the index into the request's
 * filters.
 */
#include "platform/file_dialog.h"

#include "platform/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeDatabase>
#include <QSettings>
#include <QStyle>

namespace platform {

namespace {

// The static is built on the first call, so a chooser can be installed at any point of start-up.
// It starts as an empty function, which the callers take to mean the Qt dialog.
FileDialogChooser& InstalledFileChooser() {
    static FileDialogChooser chooser;
    return chooser;
}

PickListChooser& InstalledPickList() {
    static PickListChooser chooser;
    return chooser;
}

// Applies the options and default extension of the filter now selected.
void ApplyFilter(QFileDialog& dialog, const FileDialogRequest& request, int index) {
    // Covers a request without filters and the -1 that FilterIndex returns for an unknown text;
    // the dialog then keeps the settings it has.
    if (index < 0 || index >= static_cast<int>(request.filters.size())) {
        return;
    }
    const FileFilter& filter = request.filters[static_cast<std::size_t>(index)];
    if (request.save) {
        dialog.setFileMode(QFileDialog::AnyFile);
        // The Qt option is the negative of the flag: with options 0x2 the test gives false and Qt
        // asks before replacing; with 0 it gives true and Qt stays silent.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (filter.options & kFdOverwritePrompt) == 0);
    } else {
        dialog.setFileMode((filter.options & kFdFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    }
    // Set even when empty, so that moving to an entry without an extension clears the one left by
    // the entry before.
    dialog.setDefaultSuffix(filter.defaultExt);
}

// The entry a filter text names. The dialog reports an entry by the text it shows, which
// is the description alone while it hides the patterns.
int FilterIndex(const FileDialogRequest& request, const QStringList& nameFilters,
                const QString& text) {
    // nameFilters must have the order and length of request.filters, since i indexes both. The
    // first match wins.
    for (int i = 0; i < nameFilters.size(); ++i) {
        const QString& description = request.filters[static_cast<std::size_t>(i)].description;
        if (nameFilters[i] == text || (!description.isEmpty() && description == text)) {
            return i;
        }
    }
    return -1;
}

// A key of "model" gives "FileDialogs/model/", to which the callers add "folder" or "filter".
QString MemoryGroup(const FileDialogRequest& request) {
    return QStringLiteral("FileDialogs/") + request.memoryKey + QLatin1Char('/');
}

void RecallDialogMemory(FileDialogRequest& request) {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    const QString group = MemoryGroup(request);
    const QString folder = settings->value(group + QLatin1String("folder")).toString();
    // A directory given by the caller wins over the remembered one, and a folder that has since
    // gone is ignored.
    if (request.directory.isEmpty() && !folder.isEmpty() && QFileInfo(folder).isDir()) {
        request.directory = folder;
    }
    const QString filter = settings->value(group + QLatin1String("filter")).toString();
    for (std::size_t i = 0; i < request.filters.size(); ++i) {
        // The filter is stored by description, so it is still found after the list is reordered.
        // The empty test keeps a missing setting from matching an entry that has no description.
        if (!filter.isEmpty() && request.filters[i].description == filter) {
            request.selectedFilter = static_cast<int>(i);
            break;
        }
    }
}

void KeepDialogMemory(const FileDialogRequest& request, const FileDialogAnswer& answer) {
    const std::unique_ptr<QSettings> settings = OpenSettings();
    const QString group = MemoryGroup(request);
    // Only the folder is kept: "/data/a.qmd" is stored as "/data".
    settings->setValue(group + QLatin1String("folder"), QFileInfo(answer.path).absolutePath());
    // An installed chooser can answer with any index. One outside the list leaves the filter
    // remembered earlier in place, while the folder is still updated.
    if (answer.filterIndex >= 0 && answer.filterIndex < static_cast<int>(request.filters.size())) {
        settings->setValue(
            group + QLatin1String("filter"),
            request.filters[static_cast<std::size_t>(answer.filterIndex)].description);
    }
    StoreSettings(*settings);
}

} // namespace

NameOnlyIconProvider::NameOnlyIconProvider() {
    setOptions(DontUseCustomDirectoryIcons);
}

NameOnlyIconProvider::~NameOnlyIconProvider() = default;

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    // Tested before isDir, because a root is a directory too and would otherwise get the folder
    // icon.
    if (info.isRoot()) {
        return icon(Drive);
    }
    return icon(info.isDir() ? Folder : File);
}

QIcon NameOnlyIconProvider::icon(IconType type) const {
    // The qualified call reaches the base class; an unqualified one would call this override again
    // without end.
    const QIcon themed = QAbstractFileIconProvider::icon(type);
    if (!themed.isNull()) {
        return themed;
    }
    QStyle::StandardPixmap standard = QStyle::SP_FileIcon;
    switch (type) {
    case Computer:
        standard = QStyle::SP_ComputerIcon;
        break;
    case Desktop:
        standard = QStyle::SP_DesktopIcon;
        break;
    case Trashcan:
        standard = QStyle::SP_TrashIcon;
        break;
    case Network:
        standard = QStyle::SP_DriveNetIcon;
        break;
    case Drive:
        standard = QStyle::SP_DriveHDIcon;
        break;
    case Folder:
        standard = QStyle::SP_DirIcon;
        break;
    case File:
        break;
    }
    return QApplication::style()->standardIcon(standard);
}

// The order matters: directories and special files are settled before the name is looked at. A
// name that does not exist is not special and goes on to the lookup by extension.
QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    if (info.isDir()) {
        return QCoreApplication::translate("FileDialog", "Folder");
    }
    if (info.exists() && !info.isFile()) {
        return QCoreApplication::translate("FileDialog",
                                           "Special file"); // a FIFO, socket or device
    }
    // MatchExtension judges by the name without opening the file. An extension the database does
    // not know gives its default type, shown here as plain "File".
    const QMimeType byName = mimeTypes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return byName.isDefault() ? QCoreApplication::translate("FileDialog", "File")
                              : byName.comment();
}

QString QtNameFilter(const FileFilter& filter) {
    QString patterns = filter.patterns;
    // Qt separates patterns by spaces: "*.bmp;*.dib" with the description "Images" becomes "Images
    // (*.bmp *.dib)".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (filter.description.isEmpty()) {
        return patterns;
    }
    // Qt takes the patterns from the last parenthesised group, so a description that
    // shows patterns of its own ("Image Files (*.*)") keeps them as text only.
    return filter.description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QString WithDefaultExtension(const QString& name, const QString& ext) {
    // Any dot in the last path component counts as an extension, so "a.b" and ".notes" stay as
    // they are. Dots in folders do not count: "/v1.2/model" with "qmd" becomes "/v1.2/model.qmd".
    if (name.isEmpty() || ext.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
        return name;
    }
    return name + QLatin1Char('.') + ext;
}

FileDialogAnswer RunFileDialog(const FileDialogRequest& asked) {
    FileDialogRequest request = asked;
    if (!request.memoryKey.isEmpty()) {
        RecallDialogMemory(request);
    }
    const FileDialogChooser& chooser = InstalledFileChooser();
    // An installed chooser sees the request with the remembered folder and filter already filled
    // in, just as the Qt dialog does.
    const FileDialogAnswer answer = chooser ? chooser(request) : RunQtFileDialog(request);
    if (answer.accepted && !request.memoryKey.isEmpty()) {
        KeepDialogMemory(request, answer);
    }
    return answer;
}

int RunPickList(QWidget* parent, const QString& title, const QStringList& items, int current) {
    if (const PickListChooser& chooser = InstalledPickList()) {
        return chooser(parent, title, items, current);
    }
    return RunQtPickList(parent, title, items, current);
}

void SetFileDialogChooser(FileDialogChooser chooser) {
    InstalledFileChooser() = std::move(chooser);
}

void SetPickListChooser(PickListChooser chooser) {
    InstalledPickList() = std::move(chooser);
}

FileDialogAnswer RunQtFileDialog(const FileDialogRequest& request) {
    NameOnlyIconProvider icons; // outlives the dialog, which refers to it
    QFileDialog dialog(request.parent);
    // The icon provider and the type box looked up below belong to Qt's own widget dialog; a
    // native one would use neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    // The descriptions show their patterns themselves ("Pebble Model (*.QMD)").
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!request.title.isEmpty()) {
        dialog.setWindowTitle(request.title);
    }
    if (!request.directory.isEmpty()) {
        dialog.setDirectory(request.directory);
    }
    QStringList nameFilters;
    for (const FileFilter& filter : request.filters) {
        nameFilters.push_back(QtNameFilter(filter));
    }
    dialog.setNameFilters(nameFilters);
    if (request.selectedFilter >= 0 && request.selectedFilter < nameFilters.size()) {
        dialog.selectNameFilter(nameFilters[request.selectedFilter]);
    }
    // The signals are connected only after this, so the entry selected at the start needs its
    // options applied by hand.
    ApplyFilter(dialog, request, request.selectedFilter);
    // A change of the selected filter brings that entry's options and extension. The
    // dialog's own notice comes only with some ways of choosing, so the type box is
    // watched as well.
    auto follow = [&dialog, &request, &nameFilters] {
        // One change may arrive through both connections; the second call just sets the same
        // values again. The captured locals outlive every call, since the dialog is destroyed
        // before this function returns.
        ApplyFilter(dialog, request,
                    FilterIndex(request, nameFilters, dialog.selectedNameFilter()));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    // The name is that of a child inside Qt's dialog. If it is not found, filterSelected remains
    // the only notice.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        QObject::connect(types, &QComboBox::currentIndexChanged, &dialog, follow);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    FileDialogAnswer answer;
    // Cancelling ends the loop with the default answer: not accepted, an empty path and index 0.
    while (dialog.exec() == QDialog::Accepted) {
        // value(0) yields an empty string for an empty list, which the code below turns into an
        // answer that is not accepted.
        const QString path = dialog.selectedFiles().value(0);
        const int index = FilterIndex(request, nameFilters, dialog.selectedNameFilter());
        const unsigned options =
            index >= 0 ? request.filters[static_cast<std::size_t>(index)].options : 0;
        // A name in a directory that does not exist is refused and the dialog asked again.
        if ((options & kFdPathMustExist) != 0 && !QFileInfo(path).absoluteDir().exists()) {
            continue;
        }
        answer.accepted = !path.isEmpty();
        answer.path = path;
        // An unknown filter is reported as entry 0. With no filters at all that is still outside
        // the list, which KeepDialogMemory checks for.
        answer.filterIndex = std::max(index, 0);
        break;
    }
    return answer;
}

int RunQtPickList(QWidget* parent, const QString& title, const QStringList& items, int current) {
    bool ok = false;
    // The title also heads the list, for window managers that show no captions.
    const QString chosen = QInputDialog::getItem(parent, title, title, items, current, false, &ok);
    // Qt returns the text, not the row, so the row is looked up again; among equal texts the first
    // is returned. The list is not editable, so the text is one of the items.
    return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}

} // namespace platform
