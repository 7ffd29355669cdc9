// The one atomic save under every save of the program: a failed save, however it fails,
// keeps the old file whole and leaves nothing beside it; a replaced file keeps its
// permissions and a symbolic link stays a link to the replaced file.

#include "platform/save_file.h"

#include "qt_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>

#include <filesystem>
#include <ostream>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Entries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

// The soft file-size limit of this process, lowered for one test and put back after.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    rlimit saved{};
};

} // namespace

TEST(SaveFile, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingBeside) {
    QtApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("model.qmd");
    Put(path, "old");
    const auto privateOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, privateOnly));
    ASSERT_TRUE(platform::SaveFile(path, QByteArray("new contents")));
    EXPECT_EQ(Contents(path), "new contents");
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(path.toStdString()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << "a 0600 file stays 0600";
    EXPECT_EQ(Entries(dir), QStringList{"model.qmd"});
}

TEST(SaveFile, WritesThroughASymbolicLink) {
    QtApp();
    QTemporaryDir dir;
    const QString target = dir.filePath("real.qmd");
    const QString link = dir.filePath("link.qmd");
    Put(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(platform::SaveFile(link, QByteArray("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is not replaced by a plain file";
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Entries(dir), (QStringList{"link.qmd", "real.qmd"}));
}

TEST(SaveFile, AFailedSaveKeepsTheOldFileAndLeavesNothingBeside) {
    QtApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    Put(path, "old picture");

    // The writer gives up half way.
    EXPECT_FALSE(platform::SaveFile(path, [](std::ostream& out) {
        out << "half";
        return false;
    }));
    EXPECT_EQ(Contents(path), "old picture");
    EXPECT_EQ(Entries(dir), QStringList{"picture.bmp"});

    // The name is a folder that holds something: nothing can replace it.
    const QString taken = dir.filePath("taken.qmd");
    ASSERT_TRUE(QDir().mkpath(taken + "/inside"));
    QString error;
    EXPECT_FALSE(platform::SaveFile(taken, QByteArray("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(taken + "/inside").isDir());
    EXPECT_EQ(Entries(dir), (QStringList{"picture.bmp", "taken.qmd"}));

    // A folder that does not exist.
    error.clear();
    EXPECT_FALSE(platform::SaveFile(dir.filePath("none/a.qmd"), QByteArray("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Beyond the file-size limit the kernel sends SIGXFSZ, which would end the program; with
// the signal ignored the write fails like any other and the old file stays. A file small
// enough to sit in the device's buffer until the commit fails the same way.
TEST(SaveFile, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
    QtApp();
    platform::IgnoreFileSizeSignal();
    for (const qsizetype size : {qsizetype{200 * 1024}, qsizetype{100}}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath("big.bmp");
        Put(path, "old");
        QString error;
        {
            FileSizeLimit limit(size > 4096 ? 4096 : 8);
            EXPECT_FALSE(platform::SaveFile(path, QByteArray(size, 'x'), &error));
        }
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(Contents(path), "old");
        EXPECT_EQ(Entries(dir), QStringList{"big.bmp"});
    }
}
