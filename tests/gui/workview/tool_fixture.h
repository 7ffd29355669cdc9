#pragma once
// A work view's logic and tools in a 200 x 200 window without a widget: the host records
// what the tools ask for and answers the dialogs with the test's own functions.

#include "core/model/blob.h"
#include "core/model/field.h"
#include "core/model/model_undo.h"
#include "core/model/object_list.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

// The distance from point to the pick line (a point and a unit direction).
inline float DistanceToLine(const float line[6], const float point[3]) {
    const float d[3] = {point[0] - line[0], point[1] - line[1], point[2] - line[2]};
    const float along = d[0] * line[3] + d[1] * line[4] + d[2] * line[5];
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float off = d[i] - along * line[3 + i];
        sum += off * off;
    }
    return std::sqrt(sum);
}

class CountingPresenter : public R3dPresenter {
public:
    void Present(const std::uint32_t*, int, int, int) override { ++frames; }
    int frames = 0;
};

class RecordingHost : public WorkViewToolHost {
public:
    explicit RecordingHost(WorkViewLogic& logic) : logic(logic) {}

    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    void RenderNow() override {
        ++renders;
        logic.Render(width, height, ScreenOrigin{});
    }
    void Invalidate() override { ++invalidations; }
    void ShowToolCursor(int cursorId) override { cursor = cursorId; }
    bool RunFieldModifyDialog(LField& field) override {
        ++fieldDialogs;
        return fieldDialog ? fieldDialog(field) : false;
    }
    bool RunVolumeDialog() override { return volumeDialog ? volumeDialog() : false; }
    bool RunSettingsDialog() override { return settingsDialog ? settingsDialog() : false; }
    // Keeps each edit that changed the model, as the document would.
    void ModelEdited(ModelContent before) override {
        ++reportedEdits;
        if (history.PushIfChanged(std::move(before), logic.objects)) {
            ++edits;
        }
    }

    WorkViewLogic& logic;
    int width = 200;
    int height = 200;
    int renders = 0;
    int invalidations = 0;
    int cursor = 0;
    int fieldDialogs = 0;
    int reportedEdits = 0;
    int edits = 0;
    ModelUndo history;
    std::function<bool(LField&)> fieldDialog;
    std::function<bool()> volumeDialog;
    std::function<bool()> settingsDialog;
};

class ToolTest : public ::testing::Test {
protected:
    ToolTest() {
        host.RenderNow(); // the first render makes the contexts
        host.renders = 0;
    }

    // Replaces the default blob by a small one: a field at the model origin (window
    // centre) and one at model (1, 0, 0), 50 pixels to the right of the centre.
    void UseTwoFieldBlob() {
        tools.ForgetObject(*objects.At(0)); // as the view does before a blob goes
        objects.DestroyAt(0);
        auto blob = std::make_unique<LBlob>(1.0f);
        centreField = blob->AddField(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        rightField = blob->AddField(-1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        objects.Add(std::move(blob));
        logic.RetessellateTimed();
    }

    LBlob& BlobAt(int index) { return *static_cast<LBlob*>(objects.At(index)); }

    void Drag(int fromX, int fromY, int toX, int toY) {
        tools.LeftPress(fromX, fromY);
        tools.MouseMove(toX, toY);
        tools.LeftRelease(toX, toY);
    }

    LObjectList objects;
    CountingPresenter presenter;
    WorkViewLogic logic{objects, &presenter};
    RecordingHost host{logic};
    WorkViewTools tools{logic, host};
    LField* centreField = nullptr;
    LField* rightField = nullptr;
};
