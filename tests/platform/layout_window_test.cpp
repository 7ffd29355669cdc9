// Layout rules: edges tied to the client area and to siblings, and a measure given as a
// percentage of the child's own other measure.

#include "qt_app.h"

#include "platform/layout_window.h"

#include <gtest/gtest.h>

namespace {

using platform::LayoutEdge;
using platform::LayoutMetrics;
using platform::LayoutRelation;

TEST(LayoutWindow, ChildrenFollowTheClientAndEachOther) {
    QtApp();
    platform::LayoutWindow client;
    client.resize(600, 400);
    auto* first = new QWidget(&client);
    auto* second = new QWidget(&client);
    LayoutMetrics a;
    a.x = {LayoutEdge::Left, LayoutRelation::SameAs, nullptr, LayoutEdge::Left, 15};
    a.y = {LayoutEdge::Top, LayoutRelation::SameAs, nullptr, LayoutEdge::Top, 15};
    a.height = {LayoutEdge::Bottom, LayoutRelation::Above, nullptr, LayoutEdge::Bottom, 15};
    a.width = {LayoutEdge::Width, LayoutRelation::PercentOf, nullptr, LayoutEdge::Height, 50};
    LayoutMetrics b;
    b.x = {LayoutEdge::Left, LayoutRelation::Below, first, LayoutEdge::Right, 30};
    b.y = {LayoutEdge::Top, LayoutRelation::SameAs, first, LayoutEdge::Top, 0};
    b.width = {LayoutEdge::Width, LayoutRelation::SameAs, first, LayoutEdge::Width, 0};
    b.height = {LayoutEdge::Bottom, LayoutRelation::SameAs, first, LayoutEdge::Bottom, 0};
    // The sibling's rules are given first: it waits for the one it refers to.
    client.SetChildLayoutMetrics(second, b);
    client.SetChildLayoutMetrics(first, a);
    client.Layout();
    EXPECT_EQ(first->geometry(), QRect(15, 15, 185, 370));
    EXPECT_EQ(second->geometry(), QRect(230, 15, 185, 370));

    client.resize(600, 200);
    client.Layout(); // a hidden window gets its resize event only when shown
    EXPECT_EQ(first->geometry(), QRect(15, 15, 85, 170));
    EXPECT_EQ(second->geometry(), QRect(130, 15, 85, 170));

    // A child without rules keeps its place.
    EXPECT_TRUE(client.RemoveChildLayoutMetrics(second));
    second->setGeometry(1, 2, 3, 4);
    client.Layout();
    EXPECT_EQ(second->geometry(), QRect(1, 2, 3, 4));
    EXPECT_FALSE(client.RemoveChildLayoutMetrics(second));
}

} // namespace
