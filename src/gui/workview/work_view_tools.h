#pragma once
// The work view's mouse tools and model commands, without the widget: Select picks and
// drags fields, Rotate turns the model with a trackball, Translate slides it in the plane
// of the screen, Sizer moves the camera, and the right button cycles the tools. Whatever
// the tool, the wheel zooms about the pointer, a middle-button drag turns the model as
// Rotate does and a Shift+middle drag slides it as Translate does. The
// commands add a blob or a field and run the two settings dialogs over their transfer
// records. Every edit of the model is reported to the host with the model's content from
// before it, for undo. Plain C++: the widget forwards its events here, and tests drive it
// with a host of their own.

#include "core/model/model_content.h"
#include "core/model/model_undo.h"

#include <optional>

struct LField;
class LObject;
class WorkViewLogic;

// What the tools ask of the window they work in.
class WorkViewToolHost {
public:
    virtual ~WorkViewToolHost() = default;
    // The client area's size in pixels.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // Draws a frame and shows it at once.
    virtual void RenderNow() = 0;
    // Asks for a repaint of the whole client area, without erasing.
    virtual void Invalidate() = 0;
    // The current tool's cursor resource changed.
    virtual void ShowToolCursor(int cursorId) = 0;
    // Runs the field modify dialog on field; true when it ended with OK.
    virtual bool RunFieldModifyDialog(LField& field) = 0;
    // Run the settings dialogs over tessellateParamsXfer / modelParamsXfer; true for OK.
    virtual bool RunVolumeDialog() = 0;
    virtual bool RunSettingsDialog() = 0;
    // The model was edited; before is its content from just before the edit (the host
    // keeps it for undo and marks the document modified unless nothing changed).
    virtual void ModelEdited(ModelContent before) = 0;
    // The same for an edit that deleted the selected field at place, whose undo selects it
    // again.
    virtual void FieldDeleted(ModelContent before, FieldPlace place) {
        (void)place;
        ModelEdited(std::move(before));
    }
    // One step of a field drag changed the model; the edit is reported at its end.
    virtual void ModelChangedLive() {}
};

class WorkViewTools {
public:
    WorkViewTools(WorkViewLogic& logic, WorkViewToolHost& host);

    // Tool commands: makes tool current, with its cursor.
    void SetTool(int tool);
    int Tool() const;

    // Mouse messages, in client pixels (y downward).
    void LeftPress(int x, int y);
    void MouseMove(int x, int y);
    void LeftRelease(int x, int y);
    void LeftDoubleClick(int x, int y);
    void RightPress();
    // The middle button: a drag turns the model (slides it with shift) whatever the tool.
    void MiddlePress(int x, int y, bool shift);
    void MiddleRelease(int x, int y);
    // The wheel turned by notches (positive: away from the user) over (x, y): zooms there.
    void Wheel(int x, int y, double notches);

    // "&Add Field...": a new field through the field dialog, to the first shown blob.
    void AddField();
    // "&Add Blob...": a new field through the field dialog; on OK a new shown blob with
    // threshold 6 holding it, with the model's volume parameters (those the volume dialog
    // last set in this view, else those of the first blob, else a blob's own defaults).
    void AddBlob();
    // Move with the Translate tool: the model slides in the plane of the screen through
    // the model transform, so that the point under the pointer at the press, taken at the
    // depth of the model's origin, stays under it. Like a rotation, it lasts until Reset
    // View (the work view keeps the model transform when it rebuilds its contexts).
    void TranslateDrag(int x, int y);
    // "&Volume Options..." and "&Modeler Settings...".
    void VolumeOptions();
    void ModelerSettings();

    // object is about to be destroyed: a selection in it is dropped. True when one was.
    bool ForgetObject(const LObject& object);

private:
    void SelectPress(int x, int y);
    void SelectMove(int x, int y);
    void SelectRelease(int x, int y);
    void RotatePress(int x, int y);
    void RotateMove(int x, int y);
    void RotateRelease(int x, int y);
    void TranslatePress(int x, int y);
    void SizerMove(int y);
    // Reports a field drag that changed the model as one edit, once it has ended.
    void FinishDragEdit();
    // Runs the field dialog on the selection (if any), then rebuilds and renders.
    void ModifySelectedField();

    WorkViewLogic& logic;
    WorkViewToolHost& host;
    // The model as it was at the press of the field drag in progress.
    std::optional<ModelContent> dragBefore;
    // The middle-button drag in progress, which works apart from the current tool.
    enum class MiddleDrag { None, Turn, Slide };
    MiddleDrag middleDrag = MiddleDrag::None;
};

// The new location of a dragged field: its centre goes to the point of the current pick
// line whose distance from the line's point matches the field's distance at the press,
// lengthened by (2 - cos) of the angle between the press direction and the line.
void DragFieldLocation(const float line[6], const float pressLocation[3], float location[3]);

// The offset, in model coordinates, that carries the point of pressLine at depth (along
// the unit viewing axis, from the line's point) to the point of line at the same depth.
// False, offset untouched, when either line does not run forward along the axis.
bool ScreenPlaneOffset(const float pressLine[6], const float line[6], const float axis[3],
                       float depth, float offset[3]);

// The camera distance after one Sizer step: the pointer's offset from the press in
// tenths of the view height, added to distance and kept within -50 ... -10.
float SizerDistance(float distance, int pressY, int y, int height);
