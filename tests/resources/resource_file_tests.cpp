// The pictures and help pages compiled into the program: every one the program refers to
// exists under its number with the size its user draws it at.
#include "resources/resource_files.h"
#include "resources/resource_ids.h"
#include "resources/resource_types.h"
#include "resources/tables.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Registers the compiled-in files once, before the first test of the suite. Tests that open paths
// beginning with ":/" use this fixture so that the registration has run.
class ResourceFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { res::RegisterResourceFiles(); }

    // Records a failure for a missing or unreadable picture but still returns the null image,
    // whose size is 0 x 0, so a caller's size check fails as well.
    static QImage Load(const QString& path) {
        QImage image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString() << " is missing or unreadable";
        return image;
    }
};

TEST_F(ResourceFiles, BitmapsHaveTheirSizes) {
    struct Case {
        int id;
        int width, height;
    };
    const Case cases[] = {
        // Command bar.
        {24331, 20, 20},
        {24332, 20, 20},
        {24333, 20, 20},
        {24334, 20, 20},
        {24322, 20, 20},
        {24323, 20, 20},
        {24324, 20, 20},
        {24321, 20, 20},
        {24351, 20, 20},
        {24353, 20, 20},
        {24337, 20, 20},
        {24340, 20, 20},
        {2001, 20, 20},
        // Tool bar.
        {14, 20, 125},
        {5, 20, 20},
        {9, 20, 20},
        {8, 20, 20},
        {7, 20, 20},
        {6, 20, 20},
        // About box picture.
        {2195, 251, 142},
        // Print preview bar.
        {24500, 19, 17},
        {24501, 19, 17},
        {24502, 19, 17},
        {24503, 19, 17},
        {24505, 39, 20},
    };
    // Both forms of a picture are checked from one row: 2195 must be 251 x 142, and its @2x file
    // 502 x 284.
    for (const Case& c : cases) {
        QImage image = Load(QString(":/bitmaps/%1.png").arg(c.id));
        EXPECT_EQ(image.width(), c.width) << c.id;
        EXPECT_EQ(image.height(), c.height) << c.id;
        // The form for screens of pixel ratio 2 has twice the pixels each way.
        EXPECT_EQ(Load(QString(":/bitmaps/%1@2x.png").arg(c.id)).size(),
                  QSize(2 * c.width, 2 * c.height))
            << c.id;
    }
}

TEST_F(ResourceFiles, DialogBitmapButtonsShowExistingBitmaps) {
    for (int i = 0; i < res::kDialogTableCount; ++i) {
        const res::DialogTemplate& d = res::kDialogTable[i];
        for (int k = 0; k < d.count; ++k) {
            const res::DialogControl& c = d.controls[k];
            if (c.kind != res::ControlKind::BitmapButton) {
                continue;
            }
            // Looks only for the file; the sizes are the business of the test above.
            EXPECT_TRUE(QFile::exists(QString(":/bitmaps/%1.png").arg(c.bitmapId)))
                << "dialog " << d.id << " control " << c.id;
        }
    }
}

// Each icon is two files: the plain number holds the 32 px form and the suffix _16 the small one.
TEST_F(ResourceFiles, IconsComeInBothSizes) {
    for (int id : {res::kIconMainFrame, res::kIconChildFrame}) {
        EXPECT_EQ(Load(QString(":/icons/%1.png").arg(id)).size(), QSize(32, 32)) << id;
        EXPECT_EQ(Load(QString(":/icons/%1_16.png").arg(id)).size(), QSize(16, 16)) << id;
    }
}

// A cursor whose hot spot falls on a transparent pixel clicks somewhere the user cannot see.
TEST_F(ResourceFiles, CursorsAreTransparentWithTheHotSpotOnTheShape) {
    // Ties the table to the five ids of the loop below, so a sixth cursor cannot be added without
    // its picture being checked.
    ASSERT_EQ(res::kCursorTableCount, 5);
    for (int id = 24000; id <= 24004; ++id) {
        const res::CursorEntry* cursor = res::FindCursor(id);
        ASSERT_NE(cursor, nullptr) << id;
        QImage image = Load(QString(":/cursors/%1.png").arg(id));
        ASSERT_EQ(image.size(), QSize(32, 32)) << id;
        ASSERT_TRUE(image.hasAlphaChannel()) << id;
        EXPECT_EQ(qAlpha(image.pixel(31, 31)), 0) << id << ": corner should be transparent";
        // pixel() gives no meaningful colour outside the image, so the hot spot is checked against
        // the bounds before it is read.
        ASSERT_TRUE(image.valid(cursor->hotX, cursor->hotY)) << id;
        EXPECT_EQ(qAlpha(image.pixel(cursor->hotX, cursor->hotY)), 255) << id;
        // The 2x form keeps the hot spot, in its own pixels, on the shape.
        QImage sharp = Load(QString(":/cursors/%1@2x.png").arg(id));
        ASSERT_EQ(sharp.size(), QSize(64, 64)) << id;
        // The hot spot is stored in 32 px units and doubled here: 15,15 becomes 30,30 in the 64 px
        // picture.
        EXPECT_EQ(qAlpha(sharp.pixel(2 * cursor->hotX, 2 * cursor->hotY)), 255) << id;
    }
    EXPECT_EQ(res::FindCursor(24005), nullptr);
    const res::CursorEntry* select = res::FindCursor(res::kCursorSelect);
    EXPECT_EQ(select->hotX, 0);
    EXPECT_EQ(select->hotY, 0);
    for (int id : {res::kCursorTranslate, res::kCursorRotate, res::kCursorSizer}) {
        EXPECT_EQ(res::FindCursor(id)->hotX, 15) << id;
        EXPECT_EQ(res::FindCursor(id)->hotY, 15) << id;
    }
}

// Returns an empty text when the file cannot be opened, so callers see a missing page as one
// without a heading or links.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Collects the targets of double-quoted href attributes, each once however often it appears. The
// pattern is static so that it is compiled on the first call only.
std::set<QString> Links(const QString& html) {
    std::set<QString> links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : href.globalMatch(html)) {
        links.insert(m.captured(1));
    }
    return links;
}

// Every command the user can reach: the items of every menu resource (those added later
// too) and the buttons of the bars.
std::set<int> ReachableCommands() {
    // Begins with the numbers that the menu tables may not contain; the set absorbs any that turn
    // up again below, such as 24337.
    std::set<int> commands = {23,    9,     8,     7,     6,     24500, 24501,
                              24502, 24503, 24505, 24506, 24507, 24508, 24337};
    // Walks the whole menu table instead of a fixed list, so a command added to any menu at once
    // needs a help page and a line in the contents.
    for (int m = 0; m < res::kMenuTableCount; ++m) {
        const res::MenuResource* menu = &res::kMenuTable[m];
        for (int i = 0; i < menu->count; ++i) {
            if (menu->entries[i].command != 0) {
                commands.insert(menu->entries[i].command);
            }
        }
    }
    return commands;
}

TEST_F(ResourceFiles, EveryCommandHasAHelpTopicListedInTheContents) {
    const QString contents = ReadText(":/help/contents.html");
    ASSERT_FALSE(contents.isEmpty());
    const std::set<QString> listed = Links(contents);
    for (int command : ReachableCommands()) {
        const QString name = QString("%1.html").arg(command);
        const QString topic = ReadText(":/help/" + name);
        EXPECT_TRUE(topic.contains("<h2>")) << name.toStdString() << " missing or untitled";
        // The contents must link to the bare file name, such as 222.html; a path or an anchor
        // added to it would not match.
        EXPECT_TRUE(listed.count(name)) << name.toStdString() << " not in the contents";
    }
}

TEST_F(ResourceFiles, HelpLinksAllResolve) {
    std::set<QString> pages = {"contents.html"};
    for (int command : ReachableCommands()) {
        pages.insert(QString("%1.html").arg(command));
    }
    for (const QString& page : pages) {
        // A missing page yields no links and passes here; the test above reports it. The link is
        // used whole as a file name, so a link with an anchor or to a web address counts as
        // missing.
        for (const QString& link : Links(ReadText(":/help/" + page))) {
            EXPECT_TRUE(QFile::exists(":/help/" + link))
                << page.toStdString() << " links to missing " << link.toStdString();
        }
    }
}

} // namespace
