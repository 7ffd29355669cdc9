// The work view's mouse messages and commands: each goes to WorkViewTools, which asks
// back through WorkViewToolHost for dialogs, frames and cursors.
#include "gui/workview/qbqbm_work_view.h"
#include "gui/workview/qbqbm_work_view_sharing.h"
#include "gui/workview/work_view_mesh_export.h"

#include "gui/dialogs/qb_field_modify_dlg.h"
#include "gui/dialogs/qb_model_params_dlg.h"
#include "gui/dialogs/qb_tessellate_params_dlg.h"
#include "gui/modeldoc/qb_view.h"
#include "gui/modeldoc/qbm_document.h"
#include "platform/application.h"
#include "platform/command_ids.h"
#include "platform/mdi_child.h"
#include "platform/mdi_frame.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QMouseEvent>
#include <QWheelEvent>

// Each tool gets a handler that makes it current and an enabler that checks its item while
// tools.Tool() equals its number. The check is computed from the tool state, so it stays right
// when something other than these menu items changes the tool.
void QBQBMWorkView::RegisterToolCommands() {
    struct ToolCommand {
        int command;
        int tool;
    };
    for (ToolCommand entry : {ToolCommand{res::kCmdSelectTool, WorkViewScene::SelectTool},
                              ToolCommand{res::kCmdRotateTool, WorkViewScene::RotateTool},
                              ToolCommand{res::kCmdTranslateTool, WorkViewScene::TranslateTool},
                              ToolCommand{res::kCmdSizerTool, WorkViewScene::SizerTool}}) {
        // The tool number is captured by value, because entry is gone after its loop pass while
        // the handler stays registered. The view is captured as a bare pointer, so it must outlive
        // its handlers.
        OnCommand(entry.command, [this, tool = entry.tool] { tools.SetTool(tool); });
        OnCommandEnable(entry.command, [this, tool = entry.tool](platform::CommandEnabler& e) {
            e.SetCheck(tools.Tool() == tool);
        });
    }
    OnCommand(res::kCmdObjectList, [this] { OpenObjectList(); });
    OnCommandEnable(res::kCmdObjectList, [](platform::CommandEnabler&) {});
    OnCommand(res::kCmdAddBlob, [this] { tools.AddBlob(); });
    OnCommand(res::kCmdAddField, [this] { tools.AddField(); });
    // These two invalidate nothing themselves; the window the closing dialog uncovers is
    // repainted, and a repaint draws the whole frame, so the new settings show at once.
    OnCommand(res::kCmdVolumeOptions, [this] {
        tools.VolumeOptions();
        update();
    });
    OnCommand(res::kCmdModelerSettings, [this] {
        tools.ModelerSettings();
        update();
    });
    // The script editor answers the same number in its own view: each view undoes its own.
    OnCommand(platform::kCmEditUndo, [this] { UndoModelEdit(); });
    OnCommandEnable(platform::kCmEditUndo,
                    [this](platform::CommandEnabler& e) { e.Enable(Model().CanUndo()); });
    RegisterSharingCommands(*this);
    RegisterMeshExportCommand(*this);
}

// before is the content from ahead of the edit. It is moved on into the document's model, so the
// caller has to take it before changing anything.
void QBQBMWorkView::ModelEdited(ModelContent before) {
    Model().ModelEdited(std::move(before));
}

void QBQBMWorkView::FieldDeleted(ModelContent before, FieldPlace place) {
    Model().ModelEdited(std::move(before), place);
}

void QBQBMWorkView::UndoModelEdit() {
    LObjectList& objects = Model().Objects();
    // The selection stays by its place, unless the undo brings back a deleted field.
    FieldPlace place = PlaceOfField(objects, logic.scene.selectedField);
    if (!Model().UndoEdit(&place)) {
        return;
    }
    logic.RetessellateTimed();
    logic.scene.selectedField = FieldAtPlace(objects, place);
    Render();
}

void QBQBMWorkView::ShowToolCursor(int cursorId) {
    setCursor(platform::LoadCursor(cursorId));
}

// The dialog works on the field itself through a pointer, so the field must stay alive until
// Execute returns.
bool QBQBMWorkView::RunFieldModifyDialog(LField& field) {
    QBFieldModifyDlg dialog(&field, this);
    return dialog.Execute() == platform::kIdOk;
}

bool QBQBMWorkView::RunVolumeDialog() {
    QBTessellateParamsDlg dialog(this);
    return dialog.Execute() == platform::kIdOk;
}

bool QBQBMWorkView::RunSettingsDialog() {
    QBModelParamsDlg dialog(this);
    return dialog.Execute() == platform::kIdOk;
}

// update() only schedules a repaint, so no frame is drawn from inside this call while the object
// is being destroyed.
void QBQBMWorkView::ObjectDestroying(const LObject& object) {
    if (tools.ForgetObject(object)) {
        update();
    }
}

void QBQBMWorkView::ObjectsChanged() {
    update();
}

platform::View* QBQBMWorkView::OpenObjectList() {
    platform::Application* app = platform::Application::Current();
    platform::MdiFrame* frame = app != nullptr ? app->GetMainWindow() : nullptr;
    if (frame == nullptr) {
        return nullptr;
    }
    auto* view = new QBView(static_cast<QBMDocument&>(GetDocument()));
    if (!view->IsOK()) {
        delete view->GetWindow(); // takes the view with it
        return nullptr;
    }
    auto* child = new platform::MdiChild(frame->Client(), QString(), view->GetWindow(), false);
    child->setWindowIcon(platform::LoadIcon(res::kIconChildFrame));
    child->Create();
    return view;
}

void QBQBMWorkView::mousePressEvent(QMouseEvent* event) {
    platform::WindowView::mousePressEvent(event);
    const QPoint at = DevicePixel(event->position());
    if (event->button() == Qt::LeftButton) {
        tools.LeftPress(at.x(), at.y());
    } else if (event->button() == Qt::RightButton) {
        tools.RightPress();
    } else if (event->button() == Qt::MiddleButton) {
        tools.MiddlePress(at.x(), at.y(), (event->modifiers() & Qt::ShiftModifier) != 0);
    }
}

// No button is tested here: moves without a drag arrive too, and the tools must tell the two apart
// by their own state.
void QBQBMWorkView::mouseMoveEvent(QMouseEvent* event) {
    platform::WindowView::mouseMoveEvent(event);
    const QPoint at = DevicePixel(event->position());
    tools.MouseMove(at.x(), at.y());
}

void QBQBMWorkView::mouseReleaseEvent(QMouseEvent* event) {
    platform::WindowView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        const QPoint at = DevicePixel(event->position());
        tools.LeftRelease(at.x(), at.y());
    } else if (event->button() == Qt::MiddleButton) {
        const QPoint at = DevicePixel(event->position());
        tools.MiddleRelease(at.x(), at.y());
    }
}

void QBQBMWorkView::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120 eighths of a degree; touchpads send parts of one.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0) {
        const QPoint at = DevicePixel(event->position());
        tools.Wheel(at.x(), at.y(), notches);
    }
    event->accept();
}

// Qt sends press, release, double click, release. LeftPress and LeftRelease have therefore already
// run once when LeftDoubleClick is called, and one more LeftRelease follows it.
void QBQBMWorkView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not the base handling: that would turn the double click into a second press.
    if (event->button() == Qt::LeftButton) {
        const QPoint at = DevicePixel(event->position());
        tools.LeftDoubleClick(at.x(), at.y());
    }
}
