// The work view's commands beside its tools: Redo, Reset View and Frame All, Delete Field
// and Duplicate Field, Window > New Window; and how its edits reach the other views of
// the model while they happen.
#include "gui/workview/qbqbm_work_view.h"

#include "core/model/blob.h"
#include "core/model/colour_text.h"
#include "core/model/field.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/workview/work_view_field_commands.h"
#include "gui/workview/work_view_pose.h"
#include "platform/command_ids.h"
#include "platform/doc_manager.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

namespace {

// Two decimals, as the field dialog shows the same numbers, without its padding.
QString FieldNumber(float value) {
    return QString::number(static_cast<double>(value), 'f', 2);
}

// The centre of a field, as the field dialog shows it: minus its location.
QString CentreNumber(float location) {
    return FieldNumber(location == 0.0f ? 0.0f : -location);
}

} // namespace

void QBQBMWorkView::RegisterModellerCommands() {
    OnCommand(platform::kCmEditRedo, [this] { RedoModelEdit(); });
    OnCommandEnable(platform::kCmEditRedo,
                    [this](platform::CommandEnabler& e) { e.Enable(Model().CanRedo()); });
    OnCommand(res::kCmdResetView, [this] { ResetView(); });
    OnCommand(res::kCmdFrameAll, [this] { FrameAll(); });
    const auto fieldSelected = [this](platform::CommandEnabler& e) {
        e.Enable(CanEditSelectedField(logic));
    };
    // Delete (the key Del) deletes the selected field here, as it deletes the selected
    // text in a script view.
    for (int command : {res::kCmdDeleteField, platform::kCmEditDelete}) {
        OnCommand(command, [this] { DeleteField(); });
        OnCommandEnable(command, fieldSelected);
    }
    OnCommand(res::kCmdDuplicateField, [this] { DuplicateField(); });
    OnCommandEnable(res::kCmdDuplicateField, fieldSelected);
    OnCommand(platform::kCmViewCreate, [this] { OpenNewWindow(); });
}

void QBQBMWorkView::RedoModelEdit() {
    LObjectList& objects = Model().Objects();
    const FieldPlace place = PlaceOfField(objects, logic.scene.selectedField);
    if (!Model().RedoEdit()) {
        return;
    }
    logic.RetessellateTimed();
    logic.scene.selectedField = FieldAtPlace(objects, place);
    Render();
}

void QBQBMWorkView::ModelChangedLive() {
    Model().NotifyModelChanged(this);
}

void QBQBMWorkView::FieldDestroying(const LField& field) {
    if (logic.scene.selectedField == &field) {
        logic.scene.selectedField = nullptr;
        update();
    }
}

void QBQBMWorkView::ModelChanged() {
    update();
}

bool QBQBMWorkView::DeleteField() {
    return DeleteSelectedField(
        logic, *this, [this](const LField& field) { Model().NotifyFieldDestroying(field); });
}

bool QBQBMWorkView::DuplicateField() {
    return DuplicateSelectedField(logic, tools, *this);
}

void QBQBMWorkView::ResetView() {
    ResetViewPose(logic.scene);
    Render();
}

void QBQBMWorkView::FrameAll() {
    // A frame first: it makes the graphics context that holds the turn, and the fit is
    // for the window's present size.
    Render();
    if (FrameAllObjects(logic.scene)) {
        Render();
    }
}

platform::View* QBQBMWorkView::OpenNewWindow() {
    platform::DocManager* manager = GetDocument().GetDocManager();
    return manager != nullptr ? manager->CreateView(GetDocument()) : nullptr;
}

QString QBQBMWorkView::SelectedFieldText() const {
    const LField* field = ShownSelection(logic);
    if (field == nullptr || field->owner == nullptr) {
        return QString();
    }
    return platform::LoadString(field->carves ? res::kStrSelectedCarvingField
                                              : res::kStrSelectedField)
        .arg(CentreNumber(field->location[0]), CentreNumber(field->location[1]),
             CentreNumber(field->location[2]), FieldNumber(field->strength),
             FieldNumber(field->distortion[0]), FieldNumber(field->distortion[1]),
             FieldNumber(field->distortion[2]),
             QString::fromStdString(FormatColour(field->colour)));
}
