#pragma once
// A menu resource split into the six menu groups, and the merging of a child frame's
// menu into the main frame's. Plain data: the Qt menus are built by menu_builder.h.

#include "resources/resource_types.h"

#include <array>
#include <vector>

namespace platform {

enum MenuGroup { kGroupFile, kGroupEdit, kGroupContainer, kGroupObject, kGroupWindow, kGroupHelp };
inline constexpr int kMenuGroupCount = 6;

using MenuGroupCounts = std::array<int, kMenuGroupCount>;

// One top-level entry of a menu resource: the index of its level-0 entry.
struct TopLevelItem {
    const res::MenuResource* resource;
    int entry;
};

class MenuDescriptor {
public:
    // Top-level separators of resource, when it has any, are the group boundaries and
    // counts are ignored; otherwise counts give each group's number of top-level items.
    MenuDescriptor(const res::MenuResource& resource, const MenuGroupCounts& counts = {});

    const res::MenuResource& Resource() const { return *resource_; }
    const std::vector<TopLevelItem>& Group(int group) const { return groups_[group]; }
    int GroupCount(int group) const { return static_cast<int>(groups_[group].size()); }

private:
    const res::MenuResource* resource_;
    std::array<std::vector<TopLevelItem>, kMenuGroupCount> groups_;
};

// The menu bar's top-level items: for each group, the child's items when the child fills
// the group, else the frame's. child may be null (the frame's own menu).
std::vector<TopLevelItem> MergeMenus(const MenuDescriptor& frame, const MenuDescriptor* child);

// The index just past the last entry that belongs to the entry at index (its popup items).
int EndOfEntry(const res::MenuResource& resource, int index);
// The hint number of a popup: its first item's command minus one, 0 when it has none.
int PopupHintId(const res::MenuResource& resource, int popupIndex);

} // namespace platform
