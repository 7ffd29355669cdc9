/*
 * Opens a model document on an existing file of junk bytes and on an absent path, and checks that
 * both succeed with no objects loaded and that a forced commit leaves the disk as it was. A second
 * test fills a document with objects that write their id to a shared log when destroyed, then
 * reads the log once the document has gone out of scope.
 */
#include "model/document/qbm_document.h"

#include "model/object.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records the order in which objects are destroyed.
class Tracked : public LObject {
public:
    Tracked(std::vector<int>& log, int id) : log_(log), id_(id) {}
    ~Tracked() override { log_.push_back(id_); }

private:
    // Held by reference and written from the destructor, so the vector must be declared before,
    // and outlive, the document that owns these objects.
    std::vector<int>& log_;
    int id_;
};

} // namespace

TEST(QBMDocument, OpeningAnyModelFileReadsNothingAndCreatesNoFile) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath("scene.qmd");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a model \x01\x02\x03");
    file.close();
    const QString missing = dir.filePath("TEMP.QMD");

    for (const QString& path : {garbage, missing}) {
        QBMDocument document;
        EXPECT_TRUE(document.Open(path));
        EXPECT_EQ(document.Objects().Count(), 0);
        EXPECT_EQ(document.GetTitle(), QFileInfo(path).fileName());
        EXPECT_TRUE(document.Commit(true));
        EXPECT_FALSE(document.IsDirty());
    }
    EXPECT_FALSE(QFile::exists(missing)) << "saving writes nothing";
    QFile kept(garbage);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a model \x01\x02\x03"));
}

TEST(QBMDocument, DestroysItsObjectsLastToFirst) {
    std::vector<int> log;
    {
        QBMDocument document;
        for (int id = 1; id <= 3; ++id) {
            document.Objects().Add(std::make_unique<Tracked>(log, id));
        }
        document.SetDirty(true);
        EXPECT_FALSE(document.IsDirty()) << "model edits never mark the document";
        EXPECT_TRUE(document.CanClose());
    }
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
}
