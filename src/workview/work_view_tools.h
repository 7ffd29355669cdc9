#pragma once
// The work view's mouse tools and model commands, without the widget: Select picks and
// drags fields, Rotate turns the model with a trackball, Sizer moves the camera, and the
// right button cycles the tools. The commands add a field and run the two settings
// dialogs over their transfer records. Plain C++: the widget forwards its events here,
// and tests drive it with a host of their own.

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

    // "&Add Field...": a new field through the field dialog, to the first shown blob.
    void AddField();
    // "&Add Blob...": nothing is added yet.
    void AddBlob();
    // Move with the Translate tool: the tool has no action yet.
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
    void SizerMove(int y);
    // Runs the field dialog on the selection (if any), then rebuilds and renders.
    void ModifySelectedField();

    WorkViewLogic& logic;
    WorkViewToolHost& host;
};

// The new location of a dragged field: its centre goes to the point of the current pick
// line whose distance from the line's point matches the field's distance at the press,
// lengthened by (2 - cos) of the angle between the press direction and the line.
void DragFieldLocation(const float line[6], const float pressLocation[3], float location[3]);

// The camera distance after one Sizer step: the pointer's offset from the press in
// tenths of the view height, added to distance and kept within -50 ... -10.
float SizerDistance(float distance, int pressY, int y, int height);
