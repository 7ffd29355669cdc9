/*
 * Places child widgets by solving each one's rules into a box of edges and sizes. Layout runs on
 * every resize: it starts from the client area, works through rules_ in passes, and stores each
 * finished box in solved, where children tied to that sibling pick it up. Within a child, fixed
 * and sibling rules come first, then percentages of its own measures, and its present geometry
 * fills what is left.
 */
#include "platform/layout_window.h"

#include <QResizeEvent>

#include <optional>

namespace platform {

namespace {

// One rectangle being solved; an empty optional means that measure isn't known yet.
struct Box {
    std::optional<int> left, top, right, bottom, width, height;

    // Fills in what two of left/right/width (and top/bottom/height) give.
    void Complete() {
        // Values already set are kept, so this can be called again after each new one. With left
        // 10 and right 290, width becomes 280.
        if (left && width && !right)
            right = *left + *width;
        if (right && width && !left)
            left = *right - *width;
        if (left && right && !width)
            width = *right - *left;
        if (top && height && !bottom)
            bottom = *top + *height;
        if (bottom && height && !top)
            top = *bottom - *height;
        if (top && bottom && !height)
            height = *bottom - *top;
    }
    std::optional<int>& Edge(LayoutEdge edge) {
        switch (edge) {
        case LayoutEdge::Left:
            return left;
        case LayoutEdge::Top:
            return top;
        case LayoutEdge::Right:
            return right;
        case LayoutEdge::Bottom:
            return bottom;
        case LayoutEdge::Width:
            return width;
        default:
            return height;
        }
    }
};

Box BoxOf(const QRect& r) {
    Box box;
    box.left = r.left();
    box.top = r.top();
    // QRect::right() is left + width - 1; this edge is one past the last pixel, so left 10 and
    // width 5 give 15, and a sibling placed there doesn't overlap.
    box.right = r.left() + r.width();
    box.bottom = r.top() + r.height();
    box.width = r.width();
    box.height = r.height();
    return box;
}

} // namespace

LayoutWindow::LayoutWindow(QWidget* parent) : QWidget(parent) {}

void LayoutWindow::SetChildLayoutMetrics(QWidget* child, const LayoutMetrics& metrics) {
    // Replaces earlier rules for the child and moves nothing until Layout next runs.
    rules_[child] = metrics;
}

bool LayoutWindow::RemoveChildLayoutMetrics(QWidget* child) {
    return rules_.erase(child) != 0;
}

void LayoutWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void LayoutWindow::Layout() {
    std::map<QWidget*, Box> solved;
    const Box client = BoxOf(rect());
    // Children tied to siblings wait until those are placed; a few passes settle any chain.
    for (int pass = 0; pass < 4 && solved.size() < rules_.size(); ++pass) {
        for (const auto& [child, metrics] : rules_) {
            if (solved.count(child) != 0) {
                continue;
            }
            Box box;
            bool ready = true;
            const LayoutConstraint* constraints[] = {&metrics.x, &metrics.y, &metrics.width,
                                                     &metrics.height};
            std::vector<const LayoutConstraint*> percents;
            for (const LayoutConstraint* c : constraints) {
                if (c->relation == LayoutRelation::AsIs) {
                    continue;
                }
                if (c->relation == LayoutRelation::Absolute) {
                    box.Edge(c->myEdge) = c->value;
                    continue;
                }
                if (c->relation == LayoutRelation::PercentOf && c->other == nullptr) {
                    // Percentages of the child's own measures wait until the other rules have
                    // filled the box.
                    percents.push_back(c);
                    continue;
                }
                Box other = client;
                if (c->other != nullptr) {
                    auto found = solved.find(c->other);
                    if (found != solved.end()) {
                        other = found->second;
                    } else if (rules_.count(c->other) == 0) {
                        // A sibling without rules never enters solved, so its present geometry
                        // serves.
                        other = BoxOf(c->other->geometry());
                    } else {
                        // The sibling has rules but no box yet, so this child waits for a later
                        // pass. Two children tied to each other never become ready, and the pass
                        // limit then leaves both where they are.
                        ready = false;
                        break;
                    }
                }
                const int base = other.Edge(c->otherEdge).value_or(0);
                switch (c->relation) {
                case LayoutRelation::Above:
                    box.Edge(c->myEdge) = base - c->value;
                    break;
                case LayoutRelation::PercentOf:
                    // Integer division drops the fraction: 50 percent of 333 is 166.
                    box.Edge(c->myEdge) = base * c->value / 100;
                    break;
                default:
                    box.Edge(c->myEdge) = base + c->value;
                    break;
                }
            }
            if (!ready) {
                continue;
            }
            box.Complete();
            // A measure that is a percentage of the child's own other measure.
            for (const LayoutConstraint* c : percents) {
                // With width 200 and height set to 75 percent of Width, height becomes 150.
                box.Edge(c->myEdge) = box.Edge(c->otherEdge).value_or(0) * c->value / 100;
                box.Complete();
            }
            const QRect current = child->geometry();
            if (!box.left)
                box.left = current.left();
            if (!box.top)
                box.top = current.top();
            if (!box.width)
                box.width = current.width();
            if (!box.height)
                box.height = current.height();
            box.Complete();
            solved[child] = box;
            // A negative size is raised to 0 for the widget, while solved keeps the computed one.
            child->setGeometry(*box.left, *box.top, std::max(0, *box.width),
                               std::max(0, *box.height));
        }
    }
}

} // namespace platform
