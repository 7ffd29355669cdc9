#pragma once
// How fine a surface a drag step can afford. A Select drag retessellates at every mouse
// move; when a step at the detail the model was given cannot be made within a frame, the
// drag shows a coarser surface of the same model while the button is held, and the
// release retessellates at the chosen detail. The coarseness comes in levels: level q
// multiplies every blob's cell size by 2^(q/4), so each level costs about 1/sqrt(2) of the
// one below (a surface's triangles go with the inverse square of the cell size).

class DragDetail {
public:
    // The time one drag step may take: a frame at 60 per second.
    static constexpr double kFrameSeconds = 0.016;
    // The coarsest level: cells 8 times the chosen size, 1/64 of the triangles.
    static constexpr int kCoarsestLevel = 12;
    // A drag stops retessellating (the field's marker alone follows the pointer) when even
    // the coarsest surface would take this long.
    static constexpr double kLiveSeconds = 0.5;

    // A drag begins; tessellationSeconds: what the last whole retessellation at the chosen
    // detail took.
    void Begin(double tessellationSeconds);
    // The step just made at CellScale(): its retessellation alone and the whole step
    // (retessellation and frame).
    void StepTook(double tessellationSeconds, double stepSeconds);

    // Whether the next step retessellates.
    bool Live() const { return live; }
    int Level() const { return level; }
    // The factor on every blob's cell size for the next step (1 at the chosen detail).
    float CellScale() const;

private:
    // Picks the finest level whose retessellation, foreseen from one measured at the
    // current level, leaves room for the frame.
    void Choose(double tessellationSeconds, double renderSeconds);

    int level = 0;
    bool live = true;
};
