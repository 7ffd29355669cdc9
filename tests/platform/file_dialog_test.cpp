// The real file dialog and pick list behind the replaceable choosers: what they show for a
// request and what they answer, driven from a timer while they run.

#include "qt_app.h"

#include "platform/file_dialog.h"

#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs inspect on the first modal dialog of type T once it shows.
template <typename T> void WhenShown(std::function<void(T&)> inspect) {
    // Whatever the inspection leaves open is cancelled, so a failing test cannot hang.
    QTimer::singleShot(3000, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(top);
                dialog != nullptr && dialog->isVisible()) {
                dialog->reject();
            }
        }
    });
    QTimer::singleShot(0, [inspect] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(top); dialog != nullptr && dialog->isVisible()) {
                inspect(*dialog);
                return;
            }
        }
    });
}

platform::FileDialogRequest OpenRequest(const QString& directory) {
    platform::FileDialogRequest request;
    request.directory = directory;
    request.filters = {
        {"Pebble Model (*.QMD)", "*.QMD", platform::kFdHideReadOnly, "QMD"},
        {"Image Files (*.*)", "*.GIF;*.TGA;*.BMP;*.TIF;*.PCX",
         platform::kFdFileMustExist | platform::kFdPathMustExist | platform::kFdReadOnly, ""},
        {"POVRay 2.2 (*.POV)", "*.POV", platform::kFdHideReadOnly, "POV"},
    };
    request.selectedFilter = 1;
    return request;
}

} // namespace

TEST(FileDialog, ShowsTheFiltersStartsWhereAskedAndAnswersTheFilterChosen) {
    QtApp();
    QTemporaryDir dir;
    QStringList shownFilters;
    QString startFilter, startDir;
    bool mustExist = false, suffixFollows = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        startFilter = dialog.selectedNameFilter();
        startDir = dialog.directory().absolutePath();
        mustExist = dialog.fileMode() == QFileDialog::ExistingFile;
        // The user picks the script filter: its default extension and options apply.
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        types->setCurrentIndex(2);
        suffixFollows =
            dialog.defaultSuffix() == "POV" && dialog.fileMode() == QFileDialog::AnyFile;
        dialog.selectFile(dir.filePath("scene"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const platform::FileDialogAnswer answer = platform::RunQtFileDialog(OpenRequest(dir.path()));

    EXPECT_EQ(shownFilters, (QStringList{"Pebble Model (*.QMD) (*.QMD)",
                                         "Image Files (*.*) (*.GIF *.TGA *.BMP *.TIF *.PCX)",
                                         "POVRay 2.2 (*.POV) (*.POV)"}));
    EXPECT_EQ(startFilter, "Image Files (*.*)") << "shown without the patterns a second time";
    EXPECT_EQ(startDir, QDir(dir.path()).absolutePath());
    EXPECT_TRUE(mustExist) << "the image filter needs an existing file";
    EXPECT_TRUE(suffixFollows);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.filterIndex, 2);
    EXPECT_EQ(answer.path, dir.filePath("scene.POV"));
}

TEST(FileDialog, CancelAnswersNothing) {
    QtApp();
    WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    const platform::FileDialogAnswer answer = platform::RunQtFileDialog(OpenRequest(QString()));
    EXPECT_FALSE(answer.accepted);
    EXPECT_TRUE(answer.path.isEmpty());
}

TEST(FileDialog, PickListShowsItsTitleAndAnswersTheRow) {
    QtApp();
    QString label;
    QStringList items;
    WhenShown<QInputDialog>([&](QInputDialog& dialog) {
        label = dialog.labelText();
        items = dialog.comboBoxItems();
        dialog.setTextValue(items.value(1));
        dialog.accept();
    });
    const int row = platform::RunQtPickList(nullptr, "--MOSS-3D Files--", {"Model", "Script"}, 0);
    EXPECT_EQ(label, "--MOSS-3D Files--");
    EXPECT_EQ(items, (QStringList{"Model", "Script"}));
    EXPECT_EQ(row, 1);
}

TEST(FileDialog, DefaultExtensionOnlyForANameWithoutOne) {
    struct Case {
        const char *name, *ext, *expected;
    };
    const Case cases[] = {
        {"/d/scene", "POV", "/d/scene.POV"},
        {"/d/scene.pov", "POV", "/d/scene.pov"},
        {"/d.x/scene", "POV", "/d.x/scene.POV"},
        {"/d/copy", "", "/d/copy"},
        {"", "POV", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::WithDefaultExtension(c.name, c.ext), c.expected) << c.name;
    }
}

// Without an icon theme that has them, Qt's file icons are empty, and the dialog's side
// bar scaled them: "QPixmap::scaleWidth: Pixmap is a null pixmap" at every dialog.
TEST(FileDialog, EveryKindOfEntryHasAnIconAndTheDialogWarnsOfNone) {
    QtApp();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    {
        platform::NameOnlyIconProvider icons;
        for (const auto type :
             {QAbstractFileIconProvider::Computer, QAbstractFileIconProvider::Desktop,
              QAbstractFileIconProvider::Trashcan, QAbstractFileIconProvider::Network,
              QAbstractFileIconProvider::Drive, QAbstractFileIconProvider::Folder,
              QAbstractFileIconProvider::File}) {
            EXPECT_FALSE(icons.icon(type).isNull()) << type;
        }
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setIconProvider(&icons);
    }
    qInstallMessageHandler(previous);
    EXPECT_FALSE(warnings.join('\n').contains("null pixmap")) << warnings.join('\n').toStdString();
}

// /proc/kmsg is a regular file whose read waits for the next kernel message. Qt's own icon
// provider asks the MIME database, which reads a file whose name says nothing, so merely
// listing /proc (or typing "/proc/" into the name box) froze the program. The dialog's
// icons and types come from names alone: a file named without an extension but holding a
// PNG signature is typed by its name, not by its bytes.
TEST(FileDialog, IconsAndTypesComeFromNamesNeverFromContents) {
    QtApp();
    QTemporaryDir dir;
    const QString sniffable = dir.filePath("kmsg");
    {
        QFile file(sniffable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n");
    }
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile(sniffable).name(), "image/png")
        << "the MIME database would read it";
    QString type, pngType;
    bool installed = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        const QAbstractFileIconProvider* icons = dialog.iconProvider();
        installed = dynamic_cast<const platform::NameOnlyIconProvider*>(icons) != nullptr;
        if (icons != nullptr) {
            type = icons->type(QFileInfo(sniffable));
            pngType = icons->type(QFileInfo(dir.filePath("picture.png")));
        }
        dialog.reject();
    });
    platform::FileDialogRequest request;
    request.directory = dir.path();
    platform::RunQtFileDialog(request);
    EXPECT_TRUE(installed);
    EXPECT_EQ(type, "File");
    EXPECT_EQ(pngType, QMimeDatabase().mimeTypeForName("image/png").comment());
}
