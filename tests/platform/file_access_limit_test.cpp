// A child process held to its folders: it writes only beneath the writable one and reads
// only beneath the readable ones, whatever the file system itself would let it do.

#include "qt_app.h"

#include "platform/file_access_limit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileAccessLimit, AChildWritesOnlyIntoItsFolderAndReadsOnlyWhatItMay) {
    QtApp();
    if (!platform::FileAccessLimit::Supported()) {
        GTEST_SKIP() << "this kernel cannot limit file access (Landlock)";
    }
    QTemporaryDir dir;
    const QString inside = dir.filePath("inside"), beside = dir.filePath("beside");
    ASSERT_TRUE(QDir().mkpath(inside));
    ASSERT_TRUE(QDir().mkpath(beside));
    const QString secret = beside + "/secret.txt";
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("secret\n");
    }
    platform::FileAccessLimit limit;
    QString whyNot;
    // /usr and the rest for the shell itself; a path that does not exist is no error.
    ASSERT_TRUE(limit.Prepare({"/usr", "/lib", "/lib64", "/bin", "/etc/ld.so.cache", "/nowhere"},
                              {inside}, whyNot))
        << whyNot.toStdString();
    QProcess shell;
    shell.setChildProcessModifier([&limit] {
        if (!limit.ApplyInChild()) {
            _exit(125);
        }
    });
    shell.start("/bin/sh",
                {"-c", QStringLiteral("echo in > '%1/made.txt'; echo out > '%2/made.txt'; "
                                      "cat '%3' > '%1/copy.txt'; exit 0")
                           .arg(inside, beside, secret)});
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(Contents(inside + "/made.txt"), "in\n");
    EXPECT_FALSE(QFile::exists(beside + "/made.txt")) << "no write beside its folder";
    EXPECT_EQ(Contents(inside + "/copy.txt"), "") << "no read outside what it may read";
    EXPECT_TRUE(QFile::exists(inside + "/copy.txt"));
    EXPECT_EQ(Contents(secret), "secret\n");
}

} // namespace
