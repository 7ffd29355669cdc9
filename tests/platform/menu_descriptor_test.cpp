/*
 * Checks how the top-level items of a menu resource are divided into groups and how a frame's menu
 * and a child's menu are joined into one bar. The tests look up resources by id, build descriptors
 * from them, some with item counts per group, and compare the item texts. The last test skips the
 * descriptors and reads the hint id of each popup straight from a resource.
 */
#include "platform/menu_descriptor.h"

#include "resources/resource_types.h"

#include <gtest/gtest.h>

#include <string>

using platform::MenuDescriptor;
using platform::MenuGroupCounts;

namespace {

// An item holds its resource and an index into that resource's entries, so a merged list can mix
// items of two menus and still give the right texts.
std::vector<std::string> Texts(const std::vector<platform::TopLevelItem>& items) {
    std::vector<std::string> texts;
    for (const auto& item : items) {
        texts.emplace_back(item.resource->entries[item.entry].text);
    }
    return texts;
}

MenuGroupCounts EditCount(int n) {
    MenuGroupCounts counts{};
    counts[platform::kGroupEdit] = n;
    return counts;
}

} // namespace

TEST(MenuDescriptor, TopLevelSeparatorsSplitTheGroupsAndOverrideCounts) {
    const MenuDescriptor frame(*res::FindMenu(100), EditCount(3));
    EXPECT_EQ(Texts(frame.Group(platform::kGroupFile)), std::vector<std::string>{"&File"});
    // Three Edit items were asked for, but the separators of menu 100 decide, so the count has no
    // effect.
    EXPECT_EQ(frame.GroupCount(platform::kGroupEdit), 0);
    EXPECT_EQ(frame.GroupCount(platform::kGroupContainer), 0);
    EXPECT_EQ(frame.GroupCount(platform::kGroupObject), 0);
    EXPECT_EQ(Texts(frame.Group(platform::kGroupWindow)), std::vector<std::string>{"&Window"});
    EXPECT_EQ(Texts(frame.Group(platform::kGroupHelp)), std::vector<std::string>{"&Help"});

    const MenuDescriptor script(*res::FindMenu(32581), EditCount(2));
    EXPECT_EQ(Texts(script.Group(platform::kGroupEdit)),
              (std::vector<std::string>{"&Edit", "&Search"}));
    // EditCount leaves this group at zero, yet it holds an item, because the separators place it
    // here.
    EXPECT_EQ(Texts(script.Group(platform::kGroupContainer)), std::vector<std::string>{"&Render"});
}

TEST(MenuDescriptor, MergedMenuBarForEachKindOfChild) {
    const MenuDescriptor frame(*res::FindMenu(100));
    const MenuDescriptor script(*res::FindMenu(32581), EditCount(2));
    const MenuDescriptor work(*res::FindMenu(32583), EditCount(6));
    const MenuDescriptor image(*res::FindMenu(100));
    using V = std::vector<std::string>;
    EXPECT_EQ(Texts(platform::MergeMenus(frame, nullptr)), (V{"&File", "&Window", "&Help"}));
    EXPECT_EQ(Texts(platform::MergeMenus(frame, &script)),
              (V{"&File", "&Edit", "&Search", "&Render", "&Window", "&Help"}));
    EXPECT_EQ(Texts(platform::MergeMenus(frame, &work)),
              (V{"&File", "&Edit", "&View", "&Tools", "&Modeler", "&Objects", "&Options", "&Window",
                 "&Help"}));
    // The child is the same resource as the frame, yet File, Window and Help appear once: the
    // merge takes these groups from the frame alone.
    EXPECT_EQ(Texts(platform::MergeMenus(frame, &image)), (V{"&File", "&Window", "&Help"}));
}

TEST(MenuDescriptor, CountsBeyondTheItemsStopAtTheLastItem) {
    MenuGroupCounts counts{};
    counts[platform::kGroupFile] = 3;
    counts[platform::kGroupEdit] = 7;
    const MenuDescriptor work(*res::FindMenu(32583), counts);
    // The menu has six top-level items: File takes the first 3, and Edit asks for 7 but gets the 3
    // that are left.
    EXPECT_EQ(work.GroupCount(platform::kGroupFile), 3);
    EXPECT_EQ(work.GroupCount(platform::kGroupEdit), 3);
}

TEST(MenuDescriptor, PopupHintIsFirstItemMinusOne) {
    const res::MenuResource& work = *res::FindMenu(32583);
    std::vector<std::pair<std::string, int>> hints;
    for (int i = 0; i < work.count; ++i) {
        // The entries include nested popups, so Import and Export turn up here although they are
        // not on the menu bar.
        if ((work.entries[i].flags & res::kMenuPopup) != 0) {
            hints.emplace_back(work.entries[i].text, platform::PopupHintId(work, i));
        }
    }
    EXPECT_EQ(hints, (std::vector<std::pair<std::string, int>>{{"&Edit", 24320},
                                                               {"&View", 221},
                                                               {"&Tools", 8},
                                                               {"&Import", 10},
                                                               {"Export", 100},
                                                               {"&Modeler", 12},
                                                               {"&Objects", 102},
                                                               {"&Options", 14}}));
}
