#pragma once
// A window that places its children by rules: each child's four measures (horizontal
// position, vertical position, width, height) are tied to an edge of the window's client
// area, to an edge of a sibling, to a percentage of one of the child's own measures, or
// given outright. Layout() applies the rules; children without rules are left alone.

#include <QWidget>

#include <map>

namespace platform {

enum class LayoutEdge { Left, Top, Right, Bottom, Width, Height };

enum class LayoutRelation {
    AsIs,      // not constrained
    SameAs,    // the other's edge plus value
    Above,     // the other's edge minus value (left of, above)
    Below,     // the other's edge plus value (right of, below)
    PercentOf, // value percent of the other's measure
    Absolute,  // value
};

struct LayoutConstraint {
    LayoutEdge myEdge = LayoutEdge::Left;
    LayoutRelation relation = LayoutRelation::AsIs;
    // null: the layout window's client area (for PercentOf on Width/Height: the child itself).
    QWidget* other = nullptr;
    LayoutEdge otherEdge = LayoutEdge::Left;
    int value = 0;
};

// x ties Left or Right, y ties Top or Bottom; width and height may also be tied to edges
// (Right, Bottom) in which case they come from the position and that edge.
struct LayoutMetrics {
    LayoutConstraint x{LayoutEdge::Left};
    LayoutConstraint y{LayoutEdge::Top};
    LayoutConstraint width{LayoutEdge::Width};
    LayoutConstraint height{LayoutEdge::Height};
};

class LayoutWindow : public QWidget {
    Q_OBJECT
public:
    explicit LayoutWindow(QWidget* parent = nullptr);

    void SetChildLayoutMetrics(QWidget* child, const LayoutMetrics& metrics);
    bool RemoveChildLayoutMetrics(QWidget* child);
    void Layout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::map<QWidget*, LayoutMetrics> rules_;
};

} // namespace platform
