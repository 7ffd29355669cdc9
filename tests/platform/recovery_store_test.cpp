// Recovery copies on disk: a live run's copies are never taken by another, a dead run's
// are, a clean end leaves nothing, and a damaged or foreign description is not offered.

#include "platform/recent_files.h"
#include "platform/recovery_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

using platform::RecoveryEntry;
using platform::RecoveryStore;

// The time of writing is left unset here; the store fills it in, as the first test checks on the
// entry it gets back.
RecoveryEntry About(const QString& path, const QString& title) {
    RecoveryEntry entry;
    entry.path = path;
    entry.title = title;
    entry.templateName = QStringLiteral("POVRay 2.2 (*.POV)|*.POV");
    return entry;
}

// A file that cannot be opened reads as empty, so a comparison with real content fails instead of
// passing by accident.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RecoveryStore, LiveRunsCopiesAreNotTakenDeadRunsAreWithTheirContent) {
    QTemporaryDir root;
    // Held by pointer so that the test can end this run at a chosen moment while the other stores
    // live on.
    auto live = std::make_unique<RecoveryStore>(root.path());
    ASSERT_TRUE(live->Start());
    ASSERT_TRUE(live->Write(QStringLiteral("doc1"), About("/home/ann/a.POV", "a.POV"), "sphere{}"));

    RecoveryStore other(root.path());
    ASSERT_TRUE(other.Start());
    EXPECT_TRUE(other.ClaimOrphans().empty()) << "the run that wrote it is alive";

    // Destroyed without Finish: the run ended without a clean exit, its lock is free.
    live.reset();
    const std::vector<RecoveryEntry> found = other.ClaimOrphans();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "/home/ann/a.POV");
    EXPECT_EQ(found[0].title, "a.POV");
    EXPECT_EQ(found[0].templateName, "POVRay 2.2 (*.POV)|*.POV");
    EXPECT_TRUE(found[0].written.isValid());
    EXPECT_EQ(ReadAll(found[0].DataPath()), "sphere{}");

    // The second store is still alive and holds its claim, so a third must not offer the same copy
    // again.
    RecoveryStore third(root.path());
    ASSERT_TRUE(third.Start());
    EXPECT_TRUE(third.ClaimOrphans().empty()) << "claimed by the store that offers it";
}

TEST(RecoveryStore, CleanEndRemovesTheRunAndOfferedFoldersGoOnceEmpty) {
    QTemporaryDir root;
    {
        RecoveryStore run(root.path());
        ASSERT_TRUE(run.Start());
        // An empty path stands for a document that has never been saved; it has only a title, and
        // its copy is accepted all the same.
        run.Write(QStringLiteral("doc1"), About("", "TEMP.QMD"), "PebbleYardModel 1\n");
        run.Write(QStringLiteral("doc2"), About("/x/b.POV", "b.POV"), "b");
        run.Remove(QStringLiteral("doc2"));
        run.Finish();
    }
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    { // a run that died with two copies
        RecoveryStore run(root.path());
        run.Start();
        run.Write(QStringLiteral("doc1"), About("/x/a.POV", "a.POV"), "a");
        run.Write(QStringLiteral("doc2"), About("/x/b.POV", "b.POV"), "b");
    }
    {
        RecoveryStore next(root.path());
        // Orphans can be claimed without a Start, so this store adds no run folder of its own. Its
        // claim ends with the block, which frees the copy it did not discard for the next store.
        const std::vector<RecoveryEntry> found = next.ClaimOrphans();
        ASSERT_EQ(found.size(), 2u);
        next.Discard(found[0]); // the other one is left for later
    }
    {
        RecoveryStore next(root.path());
        const std::vector<RecoveryEntry> found = next.ClaimOrphans();
        ASSERT_EQ(found.size(), 1u) << "decided later: offered again";
        next.Discard(found[0]);
    }
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "a dead run's folder goes with its last copy";
}

// The mode bits of path as the system has them.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    // A failed stat yields 07777, which differs from both 0700 and 0600, so a missing file fails
    // the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777)
                                                                   : mode_t(07777);
}

TEST(RecoveryStore, CopiesAreTheUsersAloneWhateverTheUmaskAndAnOldWideRootIsNarrowed) {
    QTemporaryDir home;
    const QString root = home.filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QFile::setPermissions(root, QFile::Permissions(0x7755))); // rwxr-xr-x
    // With a mask of zero nothing is taken off the requested modes, so the narrow bits must come
    // from the store itself. The mask belongs to the whole process: results are kept in variables
    // and asserted only after it is restored, because a failing ASSERT leaves the test at once.
    const mode_t oldMask = ::umask(0);
    RecoveryStore run(root);
    const bool started = run.Start();
    const bool written =
        started &&
        run.Write(QStringLiteral("doc1"), About("/home/ann/private.qmd", "private.qmd"), "x") &&
        run.Write(QStringLiteral("doc1"), About("/home/ann/private.qmd", "private.qmd"), "xy");
    ::umask(oldMask);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(root), 0700u);
    EXPECT_EQ(ModeOf(run.RunFolder()), 0700u);
    const QStringList files = QDir(run.RunFolder()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : files) {
        EXPECT_EQ(ModeOf(run.RunFolder() + QLatin1Char('/') + name), 0600u) << name.toStdString();
    }
}

TEST(RecoveryStore, DamagedOrForeignDescriptionsAreNotOffered) {
    struct Case {
        const char* name;
        QByteArray description;
        bool withData;
    };
    // Each case spoils one thing. The first three have their data file, so only the description
    // can be the reason for refusal; the last has a good description and lacks the data.
    const Case cases[] = {
        {"not json", "{{{", true},
        {"no format tag", R"({"path":"/x/a.POV","title":"a"})", true},
        {"relative path", R"({"format":"pebble-yard recovery 1","path":"../a.POV"})", true},
        {"data missing", R"({"format":"pebble-yard recovery 1","path":"/x/a.POV"})", false},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        const QString run = root.filePath(QStringLiteral("run-1-1"));
        // A run folder made by hand has no living store behind it, so only the bad description
        // keeps its copy from being offered.
        QDir().mkpath(run);
        QFile description(run + QStringLiteral("/doc1.json"));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write(c.description);
        description.close();
        if (c.withData) {
            QFile data(run + QStringLiteral("/doc1.data"));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly));
            data.write("x");
        }
        RecoveryStore store(root.path());
        EXPECT_TRUE(store.ClaimOrphans().empty()) << c.name;
    }
}

TEST(RecentFiles, NewestFirstEachOnceAtMostEightAndAHandEditedListIsCleaned) {
    platform::RecentFiles recent;
    for (int i = 0; i < 10; ++i) {
        recent.Add(QStringLiteral("/m/%1.QMD").arg(i));
    }
    // After ten additions the list holds 9 down to 2, as 0 and 1 fell off the end. Adding 5 again
    // moves it to the front without growing the list.
    recent.Add(QStringLiteral("/m/5.QMD"));
    const QStringList expected = {"/m/5.QMD", "/m/9.QMD", "/m/8.QMD", "/m/7.QMD",
                                  "/m/6.QMD", "/m/4.QMD", "/m/3.QMD", "/m/2.QMD"};
    EXPECT_EQ(recent.Paths(), expected);
    recent.Remove(QStringLiteral("/m/9.QMD"));
    EXPECT_EQ(recent.Paths().size(), 7);
    EXPECT_FALSE(recent.Paths().contains("/m/9.QMD"));

    QTemporaryDir folder;
    QSettings settings(folder.filePath("s.conf"), QSettings::IniFormat);
    // Of these sixteen entries the relative path, the repeat and the empty one are dropped. That
    // leaves thirteen, cut to the first eight: /a.POV and /f0.GIF to /f6.GIF. Loading replaces the
    // paths held before.
    QStringList edited = {"/a.POV", "relative.POV", "/a.POV", ""};
    for (int i = 0; i < 12; ++i) {
        edited << QStringLiteral("/f%1.GIF").arg(i);
    }
    settings.setValue("RecentFiles/paths", edited);
    recent.Load(settings);
    ASSERT_EQ(recent.Paths().size(), 8);
    EXPECT_EQ(recent.Paths().front(), "/a.POV");
    EXPECT_EQ(recent.Paths()[1], "/f0.GIF");

    // The index counts from zero and the label from one, so 2 gives "&3". The ampersand in the
    // folder name is doubled, or the menu would take it for a mnemonic.
    EXPECT_EQ(platform::RecentFileItemText(2, "/home/ann/R&D/blob.QMD"),
              "&3 /home/ann/R&&D/blob.QMD");
}
