/*
 * Sorts the level-0 entries of a menu resource into six groups when a descriptor is built, then
 * joins the groups of two descriptors into one menu bar. Items hold a pointer to the resource and
 * an index, so the resource must outlive the descriptor and any merged bar.
 */
#include "platform/menu_descriptor.h"

namespace platform {

namespace {

bool IsTopLevelSeparator(const res::MenuEntry& entry) {
    return entry.level == 0 && (entry.flags & res::kMenuSeparator) != 0;
}

} // namespace

MenuDescriptor::MenuDescriptor(const res::MenuResource& resource, const MenuGroupCounts& counts)
    : resource_(&resource) {
    std::vector<int> items;
    bool hasSeparators = false;
    for (int i = 0; i < resource.count; ++i) {
        if (resource.entries[i].level == 0) {
            if (IsTopLevelSeparator(resource.entries[i])) {
                hasSeparators = true;
            }
            items.push_back(i);
        }
    }
    if (hasSeparators) {
        int group = 0;
        for (int index : items) {
            if (IsTopLevelSeparator(resource.entries[index])) {
                // The group index stops at the last group, so extra separators are dropped and
                // later items gather there. Two adjacent separators leave a group empty, and
                // MergeMenus then takes the frame's items for it.
                if (group + 1 < kMenuGroupCount) {
                    ++group;
                }
                continue;
            }
            groups_[group].push_back({&resource, index});
        }
        return;
    }
    // next runs on across groups: counts {1, 2} over items 0, 4, 9 give {0} and {4, 9}. Items
    // beyond the total of the counts join no group.
    std::size_t next = 0;
    for (int group = 0; group < kMenuGroupCount; ++group) {
        for (int n = 0; n < counts[group] && next < items.size(); ++n) {
            groups_[group].push_back({&resource, items[next++]});
        }
    }
}

std::vector<TopLevelItem> MergeMenus(const MenuDescriptor& frame, const MenuDescriptor* child) {
    std::vector<TopLevelItem> bar;
    for (int group = 0; group < kMenuGroupCount; ++group) {
        const MenuDescriptor& source =
            child != nullptr && child->GroupCount(group) > 0 ? *child : frame;
        const auto& items = source.Group(group);
        bar.insert(bar.end(), items.begin(), items.end());
    }
    return bar;
}

int EndOfEntry(const res::MenuResource& resource, int index) {
    const int level = resource.entries[index].level;
    int end = index + 1;
    // Levels 0, 1, 2, 1, 0 with index 0 give 4.
    while (end < resource.count && resource.entries[end].level > level) {
        ++end;
    }
    return end;
}

int PopupHintId(const res::MenuResource& resource, int popupIndex) {
    const int first = popupIndex + 1;
    // Also keeps first inside the entry array.
    if (first >= EndOfEntry(resource, popupIndex)) {
        return 0;
    }
    const int command = resource.entries[first].command;
    return command > 0 ? command - 1 : 0;
}

} // namespace platform
