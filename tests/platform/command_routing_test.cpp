/*
 * Sends numeric command ids along an ordered list of targets and checks who answers. Running a
 * command and asking for its state both walk the list from the front and stop at the first target
 * that has something registered for the id. A last test dispatches on one target directly, without
 * a list.
 */
#include "platform/command_target.h"

#include <gtest/gtest.h>

using platform::CommandChain;
using platform::CommandEnabler;
using platform::CommandTarget;
using platform::QueryCommand;
using platform::RouteCommand;

namespace {

struct Chain {
    CommandTarget view, child, frame;
    // The null entry sits before frame, so any lookup that ends at frame also proves that empty
    // places are stepped over. The pointers refer to members, so the Chain must outlive the list.
    CommandChain All() { return {&view, &child, nullptr, &frame}; }
};

} // namespace

TEST(CommandRouting, FirstTargetWithAHandlerRunsTheCommandAndNoOtherDoes) {
    Chain chain;
    std::vector<const char*> ran;
    chain.child.OnCommand(7, [&] { ran.push_back("child"); });
    chain.frame.OnCommand(7, [&] { ran.push_back("frame"); });
    chain.frame.OnCommand(8, [&] { ran.push_back("frame8"); });

    // For 7, view has nothing and child runs, which hides frame's handler; 8 travels past child
    // and the null to frame; 9 finds nobody and gives false.
    EXPECT_TRUE(RouteCommand(chain.All(), 7));
    EXPECT_TRUE(RouteCommand(chain.All(), 8));
    EXPECT_FALSE(RouteCommand(chain.All(), 9));
    EXPECT_EQ(ran, (std::vector<const char*>{"child", "frame8"}));
}

TEST(CommandRouting, StateComesFromTheFirstTargetWithASay) {
    struct Case {
        const char* name;
        int id;
        bool enabled;
        // Empty means that no check state was set, which differs from false, an explicit uncheck
        // as in case 5.
        std::optional<bool> checked;
    };
    Chain chain;
    chain.view.OnCommandEnable(1, [](CommandEnabler& e) { e.Enable(false); });
    chain.frame.OnCommand(1, [] {}); // shadowed by the view's enabler
    chain.child.OnCommand(2, [] {}); // handler only: enabled
    chain.view.OnCommandEnable(3, [](CommandEnabler& e) { e.SetCheck(true); }); // enabled
    chain.child.OnCommandEnable(4, [](CommandEnabler&) {}); // empty enabler: enabled
    chain.frame.OnCommandEnable(5, [](CommandEnabler& e) {
        e.Enable(false);
        e.SetCheck(false);
    });
    const Case cases[] = {
        {"enabler disables over a later handler", 1, false, std::nullopt},
        {"handler without enabler enables", 2, true, std::nullopt},
        {"check handler leaves it enabled", 3, true, true},
        {"enabler that does nothing enables", 4, true, std::nullopt},
        {"enabler disables and unchecks", 5, false, false},
        {"nobody handles: disabled", 6, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const platform::CommandState state = QueryCommand(chain.All(), c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.name;
        EXPECT_EQ(state.checked, c.checked) << c.name;
    }
}

TEST(CommandRouting, HandlerMayReplaceItsOwnEntryWhileRunning) {
    CommandTarget target;
    int second = 0;
    // The call replaces the very entry it was started from, so dispatch must not rely on that
    // entry staying in place. The first dispatch leaves second at 0 and the next one runs the
    // replacement, giving 1.
    target.OnCommand(1, [&] { target.OnCommand(1, [&] { ++second; }); });
    EXPECT_TRUE(target.DispatchCommand(1));
    EXPECT_TRUE(target.DispatchCommand(1));
    EXPECT_EQ(second, 1);
}
