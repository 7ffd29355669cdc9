/*
 * Turns mouse events and menu commands into changes of the model, the model transform or the
 * camera distance. The per-drag state lives mostly in WorkViewLogic: a press stores the starting
 * point, each move computes from it, and the release ends the drag. Left drags are marked by
 * logic.dragging and follow the current tool, while middle drags are marked by middleDrag and
 * borrow the Rotate and Translate handlers. Commands that edit the model take a ModelContent
 * snapshot before the change, retessellate, and then hand the snapshot to the host. Changes of
 * pose or camera distance only ask for a repaint.
 */
#include "gui/workview/work_view_tools.h"

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/float_text.h"
#include "core/model/object_list.h"
#include "gui/dialogs/transfer_records.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_zoom.h"
#include "platform/freed_memory.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A drag retessellates at every step only while a whole retessellation is this quick.
constexpr float kLiveTessellationSeconds = 0.5f;
// Both limits are camera z positions, so the nearest one is the larger number and acts as the
// upper bound of the clamp in SizerDistance.
constexpr float kNearestViewDistance = -10.0f;
constexpr float kFarthestViewDistance = -50.0f;
// Bounds of the lattice and its start point that the volume settings give every blob.
constexpr int kVolumeBounds = 30;
constexpr float kNewBlobThreshold = 6.0f;
// A viewing depth below this (the model's origin at or behind the eye) is replaced by
// the camera's distance, so that a drag still moves the picture.
constexpr float kNearestTranslateDepth = 0.4f;

// The first blob of the model, whose volume parameters the dialog shows: they are the
// model's own, also after an undo has put back older ones.
const LBlob* FirstBlob(const LObjectList& objects) {
    // Goes by list order and skips objects that are not blobs. Whether a blob is shown plays no
    // part, and a model without blobs gives null, for which the callers have fallbacks.
    for (int i = 0; i < objects.Count(); ++i) {
        if (const auto* blob = dynamic_cast<const LBlob*>(objects.At(i))) {
            return blob;
        }
    }
    return nullptr;
}

float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The point of line at depth along axis from the line's point; false when the line does
// not run forward along the axis.
bool PointAtDepth(const float line[6], const float axis[3], float depth, float point[3]) {
    // A line is a point in elements 0 to 2 followed by a direction in 3 to 5.
    const float forward = Dot(line + 3, axis);
    // Written as a negated comparison so that a NaN direction is refused as well, along with lines
    // that run backward or almost square to the axis.
    if (!(forward > 1e-6f)) {
        return false;
    }
    // The depth is measured along the axis and not along the line, so a slanted line has to run
    // further: with forward 0.5, depth 10 gives t = 20.
    const float t = depth / forward;
    for (int i = 0; i < 3; ++i) {
        point[i] = line[i] + line[3 + i] * t;
    }
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

void TranslationMatrix(const float offset[3], float matrix[16]) {
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal. The offset goes into the last column of the
        // row-by-row layout, at 3, 7 and 11.
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    matrix[3] = offset[0];
    matrix[7] = offset[1];
    matrix[11] = offset[2];
}

} // namespace

void DragFieldLocation(const float line[6], const float pressLocation[3], float location[3]) {
    const float* p = line;
    const float* q = line + 3;
    const float lx = pressLocation[0];
    const float ly = pressLocation[1];
    const float lz = pressLocation[2];
    // The model point (-lx, -ly, lz) is the field's centre at the press.
    const float cx = -lx - p[0];
    const float cy = -ly - p[1];
    const float cz = lz - p[2];
    // The distance from the line's point to the field's centre at the press. It comes from
    // pressLocation and not from the field's current location, so successive moves do not build on
    // each other.
    const float d = static_cast<float>(std::sqrt(static_cast<double>(cx * cx + cy * cy + cz * cz)));
    const float u[3] = {lx - p[0], ly - p[1], lz - p[2]};
    const float v[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const float uLength =
        static_cast<float>(std::sqrt(static_cast<double>(u[0] * u[0] + u[1] * u[1] + u[2] * u[2])));
    const float vLength =
        static_cast<float>(std::sqrt(static_cast<double>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
    const float lengths = uLength * vLength;
    float theta = 0.0f;
    // A zero-length vector has no angle; theta then stays 0 and the division is avoided.
    if (lengths != 0.0f) {
        theta = static_cast<float>(std::acos(static_cast<double>(dot / lengths)));
    }
    // The factor is 1 at theta 0, which keeps the distance d, and grows with the angle: at 60
    // degrees the cosine is 0.5 and s becomes 1.5 * d.
    const float s = static_cast<float>((2.0 - std::cos(static_cast<double>(theta))) * d);
    // A field stores x and y with the opposite sign to model space, and z with the same sign, so
    // the first two are negated on the way back.
    location[0] = -(q[0] * s + p[0]);
    location[1] = -(q[1] * s + p[1]);
    location[2] = q[2] * s + p[2];
}

bool ScreenPlaneOffset(const float pressLine[6], const float line[6], const float axis[3],
                       float depth, float offset[3]) {
    float from[3];
    float to[3];
    // Both points go to locals first, so a failure on the second line cannot leave a half-written
    // offset. With both lines starting at the same point, axis (0, 0, 1), directions (0, 0, 1) and
    // (0.1, 0, 1) and depth 10, the offset is (1, 0, 0).
    if (!PointAtDepth(pressLine, axis, depth, from) || !PointAtDepth(line, axis, depth, to)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        offset[i] = to[i] - from[i];
    }
    return true;
}

float SizerDistance(float distance, int pressY, int y, int height) {
    // A view under ten pixels high would make the unit 0: one pixel is one step then.
    const int unit = height / 10 > 0 ? height / 10 : 1;
    // Integer division drops the fraction towards zero, so small movements either way do nothing.
    // In a view 600 high the unit is 60: 59 pixels give step 0, and 130 pixels down give step 2,
    // which takes -30 to -28.
    const int step = (y - pressY) / unit;
    float next = distance + static_cast<float>(step);
    if (next < kFarthestViewDistance) {
        next = kFarthestViewDistance;
    }
    if (next > kNearestViewDistance) {
        next = kNearestViewDistance;
    }
    return next;
}

// Keeps references to both arguments, so the logic and the host must outlive this object.
WorkViewTools::WorkViewTools(WorkViewLogic& logic, WorkViewToolHost& host)
    : logic(logic), host(host) {}

void WorkViewTools::SetTool(int tool) {
    // A drag belongs to the tool it started with; another tool does not continue it.
    logic.dragging = 0;
    FinishDragEdit();
    // The value logic.SetTool returns is the cursor id the host shows. A pending field edit has
    // been reported by now, before the tool changes.
    host.ShowToolCursor(logic.SetTool(tool));
}

int WorkViewTools::Tool() const {
    return logic.scene.toolMode;
}

void WorkViewTools::LeftPress(int x, int y) {
    if (middleDrag != MiddleDrag::None) {
        return;
    }
    // A drag whose release the view never saw ends here.
    FinishDragEdit();
    // Set before the dispatch because RotatePress and TranslatePress clear it again when there is
    // no graphics context; setting it afterwards would start a drag without a base pose.
    logic.dragging = 1;
    switch (Tool()) {
    case WorkViewScene::SelectTool:
        SelectPress(x, y);
        break;
    case WorkViewScene::RotateTool:
        RotatePress(x, y);
        break;
    case WorkViewScene::TranslateTool:
        TranslatePress(x, y);
        break;
    case WorkViewScene::SizerTool:
        logic.sizerPress[0] = x;
        logic.sizerPress[1] = y;
        break;
    default:
        break;
    }
}

void WorkViewTools::MouseMove(int x, int y) {
    // Middle drags are tested first: MiddlePress leaves logic.dragging at 0, so the check further
    // down would discard their moves.
    if (middleDrag == MiddleDrag::Turn) {
        RotateMove(x, y);
        return;
    }
    if (middleDrag == MiddleDrag::Slide) {
        TranslateDrag(x, y);
        return;
    }
    if (logic.dragging == 0) {
        return;
    }
    switch (Tool()) {
    case WorkViewScene::SelectTool:
        SelectMove(x, y);
        break;
    case WorkViewScene::RotateTool:
        RotateMove(x, y);
        break;
    case WorkViewScene::TranslateTool:
        TranslateDrag(x, y);
        break;
    case WorkViewScene::SizerTool:
        SizerMove(y);
        break;
    default:
        break;
    }
}

void WorkViewTools::LeftRelease(int x, int y) {
    if (middleDrag != MiddleDrag::None) {
        return;
    }
    // Remembered before the flag is cleared, because Rotate and Translate finish only a drag that
    // really started.
    const bool wasDragging = logic.dragging != 0;
    logic.dragging = 0;
    switch (Tool()) {
    case WorkViewScene::SelectTool:
        SelectRelease(x, y);
        break;
    case WorkViewScene::RotateTool:
        // Without this test a press that found no graphics context would still send the trackball
        // its closing call, with no opening call before it.
        if (wasDragging) {
            RotateRelease(x, y);
        }
        break;
    case WorkViewScene::TranslateTool:
        if (wasDragging) {
            host.Invalidate();
        }
        break;
    case WorkViewScene::SizerTool:
        host.Invalidate();
        break;
    default:
        break;
    }
}

void WorkViewTools::LeftDoubleClick(int, int) {
    switch (Tool()) {
    case WorkViewScene::SelectTool:
        ModifySelectedField();
        break;
    case WorkViewScene::RotateTool:
        logic.scene.TrackCentreField();
        ModifySelectedField();
        break;
    default:
        break;
    }
}

// The cycle is Select, Rotate, Sizer and back to Select. Translate is not part of it, so a right
// press there changes nothing. SetTool ends a left drag on the way but leaves a middle drag
// running.
void WorkViewTools::RightPress() {
    switch (Tool()) {
    case WorkViewScene::RotateTool:
        SetTool(WorkViewScene::SizerTool);
        break;
    case WorkViewScene::SizerTool:
        SetTool(WorkViewScene::SelectTool);
        break;
    case WorkViewScene::SelectTool:
        SetTool(WorkViewScene::RotateTool);
        break;
    default:
        break;
    }
}

void WorkViewTools::MiddlePress(int x, int y, bool shift) {
    // A left drag in progress keeps the mouse to itself.
    if (logic.dragging != 0 || middleDrag != MiddleDrag::None) {
        return;
    }
    // The presses leave dragging 0 when they cannot start (no contexts yet).
    logic.dragging = 1;
    if (shift) {
        TranslatePress(x, y);
    } else {
        RotatePress(x, y);
    }
    if (logic.dragging != 0) {
        middleDrag = shift ? MiddleDrag::Slide : MiddleDrag::Turn;
    }
    // The flag served only to learn whether the press handler could start. From here middleDrag
    // alone marks the drag, so a tool change, which clears dragging, does not stop it.
    logic.dragging = 0;
}

void WorkViewTools::MiddleRelease(int x, int y) {
    const MiddleDrag ended = middleDrag;
    middleDrag = MiddleDrag::None;
    if (ended == MiddleDrag::Turn) {
        RotateRelease(x, y);
    } else if (ended == MiddleDrag::Slide) {
        // Nothing is left to commit, as TranslateDrag has already set the transform at each move.
        host.Invalidate();
    }
}

void WorkViewTools::Wheel(int x, int y, double notches) {
    // A drag holds the pose it started from; a zoom in between would be undone by it.
    if (logic.dragging != 0 || middleDrag != MiddleDrag::None) {
        return;
    }
    // False means that the pose is unchanged, for instance at a distance limit or without a
    // graphics context, so no repaint is needed.
    if (ZoomAboutPixel(logic.scene, x, y, notches)) {
        host.Invalidate();
    }
}

void WorkViewTools::SelectPress(int x, int y) {
    G3dGC gc = logic.scene.graphicsContext;
    if (gc == nullptr) {
        return;
    }
    float line[6];
    G3dPointWindowToObject(gc, static_cast<float>(x), static_cast<float>(y), line);
    LField* picked = logic.objects.PickField(line);
    // A press that hits no field clears the selection. It returns without drawing; the repaint
    // then comes from SelectRelease.
    logic.scene.selectedField = picked;
    if (picked == nullptr) {
        return;
    }
    host.RenderNow();
    // Taken at the press because SelectMove writes straight into the field. A plain click takes a
    // snapshot too, and the host finds that nothing changed.
    dragBefore = ModelContent::Take(logic.objects);
    logic.pressPoint[0] = x;
    logic.pressPoint[1] = y;
    for (int axis = 0; axis < 3; ++axis) {
        // The fixed start for the whole drag: each move computes the new location from this copy.
        logic.pressLocation[axis] = picked->location[axis];
    }
}

void WorkViewTools::SelectMove(int x, int y) {
    G3dGC gc = logic.scene.graphicsContext;
    LField* field = logic.scene.selectedField;
    if (gc == nullptr || field == nullptr) {
        return;
    }
    float line[6];
    G3dPointWindowToObject(gc, static_cast<float>(x), static_cast<float>(y), line);
    DragFieldLocation(line, logic.pressLocation, field->location);
    // After a run of 0.2 seconds each move rebuilds the surface. After one of 0.8 seconds the
    // moves change only the field's location, and the surface waits for SelectRelease.
    if (logic.lastTessellationSeconds < kLiveTessellationSeconds) {
        logic.RetessellateTimed();
    }
    host.RenderNow();
    host.ModelChangedLive();
}

void WorkViewTools::SelectRelease(int x, int y) {
    // A release on the pressed pixel counts as a click and skips the rebuild. Otherwise the
    // surface is brought up to date before FinishDragEdit reports the edit to the host.
    if (x != logic.pressPoint[0] || y != logic.pressPoint[1]) {
        logic.RetessellateTimed();
    }
    FinishDragEdit();
    host.Invalidate();
}

void WorkViewTools::FinishDragEdit() {
    if (dragBefore) {
        ModelContent before = std::move(*dragBefore);
        // Moving the content out leaves the optional engaged, so it must be reset. Doing so before
        // the host call means that a call back into the tools finds no open drag and cannot report
        // the edit twice.
        dragBefore.reset();
        host.ModelEdited(std::move(before));
    }
}

void WorkViewTools::RotatePress(int x, int y) {
    G3dGC gc = logic.scene.graphicsContext;
    if (gc == nullptr) {
        logic.dragging = 0;
        return;
    }
    const int width = host.ClientWidth();
    const int height = host.ClientHeight();
    logic.trackCentre[0] = static_cast<float>(width / 2);
    logic.trackCentre[1] = static_cast<float>(height / 2);
    // Half the shorter side, so the ball fits the window: 800 by 600 gives centre (400, 300) and
    // radius 300.
    logic.trackRadius = height < width ? logic.trackCentre[1] : logic.trackCentre[0];
    // The pose at the press stays in baseTransform for the whole drag; RotateMove starts from it
    // each time.
    G3dGetTransform(gc, logic.baseTransform);
    G3dCopyMatrix(logic.baseTransform, logic.currentTransform);
    // Mode 0 opens the trackball drag, 1 continues it and 2 closes it. Window y runs downward, so
    // it is flipped with height - y in all three calls.
    G3dTrackball(0, logic.trackCentre, logic.trackRadius, static_cast<float>(x),
                 static_cast<float>(height - y), logic.trackAxis, &logic.trackAngle);
    host.Invalidate();
}

void WorkViewTools::RotateMove(int x, int y) {
    G3dGC gc = logic.scene.graphicsContext;
    if (gc == nullptr) {
        return;
    }
    const int height = host.ClientHeight();
    G3dTrackball(1, logic.trackCentre, logic.trackRadius, static_cast<float>(x),
                 static_cast<float>(height - y), logic.trackAxis, &logic.trackAngle);
    G3dRotateMatrix(logic.trackAngle, logic.trackAxis[0], logic.trackAxis[1], logic.trackAxis[2],
                    logic.stepRotation);
    // The turn is applied to the pose of the press and not to the previous result, so it replaces
    // the last step and rounding errors do not pile up over a long drag.
    G3dMultMatrix(logic.stepRotation, logic.baseTransform, logic.currentTransform);
    G3dSetTransform(gc, logic.currentTransform);
    host.Invalidate();
}

void WorkViewTools::RotateRelease(int x, int y) {
    float unusedAxis[3];
    float unusedAngle = 0.0f;
    // The closing call writes its axis and angle into throwaway variables. The pose set by the
    // last RotateMove remains in force.
    G3dTrackball(2, logic.trackCentre, logic.trackRadius, static_cast<float>(x),
                 static_cast<float>(host.ClientHeight() - y), unusedAxis, &unusedAngle);
    logic.trackAngle = 0.0f;
    host.Invalidate();
}

void WorkViewTools::SizerMove(int y) {
    WorkViewScene& scene = logic.scene;
    // The press position stays fixed while viewDistance is updated, so every move event adds the
    // whole offset again: with a step of 2, two events take -30 to -28 and then to -26.
    scene.viewDistance =
        SizerDistance(scene.viewDistance, logic.sizerPress[1], y, host.ClientHeight());
    // The camera sits on the z axis at viewDistance. The two values describe the same position and
    // have to change together.
    scene.cameraPosition[0] = 0.0f;
    scene.cameraPosition[1] = 0.0f;
    scene.cameraPosition[2] = scene.viewDistance;
    scene.cameraPosition[3] = 1.0f;
    host.Invalidate();
}

void WorkViewTools::TranslatePress(int x, int y) {
    G3dGC gc = logic.scene.graphicsContext;
    if (gc == nullptr) {
        logic.dragging = 0;
        return;
    }
    G3dGetTransform(gc, logic.baseTransform);
    G3dCopyMatrix(logic.baseTransform, logic.currentTransform);
    float centreLine[6];
    G3dPointWindowToObject(gc, static_cast<float>(host.ClientWidth()) / 2.0f,
                           static_cast<float>(host.ClientHeight()) / 2.0f, centreLine);
    // The direction of the line through the window's centre is the viewing axis in model
    // coordinates, which turn with the model, so it is fetched anew at each press.
    for (int i = 0; i < 3; ++i) {
        logic.translateAxis[i] = centreLine[3 + i];
    }
    G3dPointWindowToObject(gc, static_cast<float>(x), static_cast<float>(y), logic.translateLine);
    // The model's origin, seen from the eye point along the viewing axis.
    const float toOrigin[3] = {-logic.translateLine[0], -logic.translateLine[1],
                               -logic.translateLine[2]};
    // With the line's point at (0, 0, -20) and the axis (0, 0, 1), the depth is 20. It stays fixed
    // for the drag, which keeps the slide in one plane.
    float depth = Dot(toOrigin, logic.translateAxis);
    // The negated comparison also catches NaN, and isfinite catches infinity. A viewDistance of
    // -20 then gives depth 20.
    if (!(depth >= kNearestTranslateDepth) || !std::isfinite(depth)) {
        depth = std::fabs(logic.scene.viewDistance);
    }
    logic.translateDepth = depth;
}

void WorkViewTools::TranslateDrag(int x, int y) {
    G3dGC gc = logic.scene.graphicsContext;
    if (gc == nullptr) {
        return;
    }
    // The pointer's line in the model coordinates of the press, like the press line.
    G3dSetTransform(gc, logic.baseTransform);
    float line[6];
    G3dPointWindowToObject(gc, static_cast<float>(x), static_cast<float>(y), line);
    float offset[3];
    if (ScreenPlaneOffset(logic.translateLine, line, logic.translateAxis, logic.translateDepth,
                          offset)) {
        float step[16];
        TranslationMatrix(offset, step);
        // The offset is in model coordinates, so the translation goes on the model's side of the
        // base pose, whereas RotateMove puts its rotation on the other side.
        G3dMultMatrix(logic.baseTransform, step, logic.currentTransform);
    }
    // Needed even when no offset was found: the base pose was set above only to read the pointer's
    // line, and this puts back the last valid pose.
    G3dSetTransform(gc, logic.currentTransform);
    host.Invalidate();
}

void WorkViewTools::ModifySelectedField() {
    if (LField* field = logic.scene.selectedField) {
        // Taken before the dialog runs, because the dialog works on the model's own field. On
        // Cancel the snapshot is simply dropped.
        ModelContent before = ModelContent::Take(logic.objects);
        if (host.RunFieldModifyDialog(*field)) {
            logic.RetessellateTimed();
            host.ModelEdited(std::move(before));
        }
    }
    // Runs also after a Cancel and when nothing is selected.
    logic.RequestRebuild();
    host.RenderNow();
}

void WorkViewTools::AddField() {
    auto field = std::make_unique<LField>();
    if (host.RunFieldModifyDialog(*field)) {
        // The snapshot can wait until after the dialog, since the new field is not yet part of the
        // model.
        ModelContent before = ModelContent::Take(logic.objects);
        // A field that no shown blob takes stays here and is destroyed with field.
        logic.objects.AddFieldToShownBlob(field);
        logic.RetessellateTimed();
        host.ModelEdited(std::move(before));
    }
    logic.RequestRebuild();
    host.RenderNow();
}

void WorkViewTools::AddBlob() {
    auto field = std::make_unique<LField>();
    if (host.RunFieldModifyDialog(*field)) {
        ModelContent before = ModelContent::Take(logic.objects);
        auto blob = std::make_unique<LBlob>(kNewBlobThreshold);
        // The model's own parameters (an undo may have put back older ones than the
        // dialog last set); with no blob left, the dialog's.
        if (const LBlob* model = FirstBlob(logic.objects)) {
            blob->SetParameters(model->decompose, model->cellSize, model->bounds, model->start[0],
                                model->start[1], model->start[2]);
        } else if (logic.volumeConfirmed) {
            blob->SetParameters(logic.specialCaseDecomp, logic.detailLevel, kVolumeBounds, 0.0f,
                                0.0f, 0.0f);
        }
        blob->AddField(std::move(field));
        // Joins the list only after its parameters are set. Earlier, in an empty model, FirstBlob
        // would have returned the new blob itself and the confirmed dialog values would have been
        // passed over.
        logic.objects.Add(std::move(blob));
        logic.RetessellateTimed();
        host.ModelEdited(std::move(before));
    }
    logic.RequestRebuild();
    host.RenderNow();
}

void WorkViewTools::VolumeOptions() {
    QBTessellateParamsDlgXfer& record = tessellateParamsXfer;
    if (const LBlob* blob = FirstBlob(logic.objects)) {
        logic.specialCaseDecomp = blob->decompose;
        logic.detailLevel = blob->cellSize;
    }
    // The record holds 0 or 1, so any nonzero setting becomes 1.
    record.specialCaseDecomp = logic.specialCaseDecomp != 0 ? 1u : 0u;
    // "%f" and atof's reading, in the C conventions whatever the locale (a comma standing
    // for the point in a text that has none).
    SetTransferText(record.detailLevel, FormatFixed(logic.detailLevel, 6).c_str());
    if (host.RunVolumeDialog()) {
        // Guarantees a terminator within the buffer before the text is read as a number.
        record.detailLevel[kTransferTextSize - 1] = '\0';
        const float typed = static_cast<float>(ReadTypedNumber(record.detailLevel));
        // Leaving here keeps the old detail level, the confirmed flag and the model as they were.
        if (!std::isfinite(typed)) {
            logic.RequestRebuild(); // the dialog refuses these; a record filled otherwise too
            return;
        }
        logic.detailLevel = typed;
        logic.specialCaseDecomp = static_cast<int>(record.specialCaseDecomp);
        // Lets AddBlob use these values later, when the model has no blob to copy from.
        logic.volumeConfirmed = true;
        // The dialog changes only the record, so the model is still untouched here and this is its
        // content from before the edit.
        ModelContent before = ModelContent::Take(logic.objects);
        logic.objects.SetVolumeParameters(logic.specialCaseDecomp, logic.detailLevel, kVolumeBounds,
                                          0.0f, 0.0f, 0.0f);
        logic.RetessellateTimed();
        // A blob whose new surface was cancelled or refused has taken back the detail it
        // shows (so the model may be unchanged), and a finer detail left freed pages.
        if (const LBlob* blob = FirstBlob(logic.objects)) {
            logic.detailLevel = blob->cellSize;
            logic.specialCaseDecomp = blob->decompose;
        }
        platform::ReturnFreedMemory();
        host.ModelEdited(std::move(before));
    }
    logic.RequestRebuild();
}

void WorkViewTools::ModelerSettings() {
    WorkViewScene& scene = logic.scene;
    QBModelParamsDlgXfer& record = modelParamsXfer;
    record.antiAlias = static_cast<std::uint32_t>(scene.antiAlias);
    record.innerPolygonShading = static_cast<std::uint32_t>(scene.innerPolygonShading);
    record.zBuffer = static_cast<std::uint32_t>(scene.zBuffer);
    record.wireframe = static_cast<std::uint32_t>(scene.wireframe);
    record.autoFieldTracking = static_cast<std::uint32_t>(scene.autoFieldTracking);
    record.backfaceCull = static_cast<std::uint32_t>(scene.backfaceCull);
    // The dialog works on the record, so Cancel leaves the scene as it was. These are display
    // settings and not model content, so no edit is reported for undo.
    if (host.RunSettingsDialog()) {
        scene.antiAlias = static_cast<int>(record.antiAlias);
        scene.innerPolygonShading = static_cast<int>(record.innerPolygonShading);
        scene.zBuffer = static_cast<int>(record.zBuffer);
        scene.wireframe = static_cast<int>(record.wireframe);
        scene.autoFieldTracking = static_cast<int>(record.autoFieldTracking);
        scene.backfaceCull = static_cast<int>(record.backfaceCull);
    }
    logic.RequestRebuild();
}

bool WorkViewTools::ForgetObject(const LObject& object) {
    // A field drag in progress ends as an edit before the model changes under it.
    if (dragBefore) {
        // Done for any object, not just the one that holds the dragged field, so that the snapshot
        // is reported while the model is still whole.
        logic.dragging = 0;
        FinishDragEdit();
    }
    const LField* selected = logic.scene.selectedField;
    // Reads the selected field's owner, so this must be called while the object still exists. A
    // field without an owner matches no object.
    if (selected == nullptr || selected->owner == nullptr ||
        static_cast<const LObject*>(selected->owner) != &object) {
        return false;
    }
    // The selection is a plain pointer into the object and would dangle once the object is
    // destroyed.
    logic.scene.selectedField = nullptr;
    logic.dragging = 0;
    return true;
}
