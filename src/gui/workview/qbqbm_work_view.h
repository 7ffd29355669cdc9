#pragma once
// The 3D work view of a model document: a thin widget around WorkViewLogic. It receives
// the finished frames (R3dPresenter) and blits the last one in its paint event. It reads
// its document's model file when made (a file that is refused leaves it not OK), hands
// every model edit to the document, and answers Undo with the document's history.

#include "gui/dialogs/model_object_watcher.h"
#include "gui/workview/work_view_logic.h"
#include "gui/workview/work_view_tools.h"
#include "platform/print_picture_source.h"
#include "platform/view.h"

#include <QImage>
#include <QPointF>
#include <QSize>

class QBMDocument;

class QBQBMWorkView : public platform::WindowView,
                      public R3dPresenter,
                      public WorkViewToolHost,
                      public ModelObjectWatcher,
                      public platform::PrintPictureSource {
    Q_OBJECT
public:
    QBQBMWorkView(QBMDocument& document, QWidget* parent = nullptr);
    ~QBQBMWorkView() override;

    const char* GetViewName() const override { return "1 - QBMWorkView"; }
    // False when the document's model file was refused.
    bool IsOK() const override;
    // The document's caption, with " *" while the model has unsaved changes.
    QString Caption() const override;

    // Draws one frame now and shows it at once (a synchronous repaint that only blits).
    void Render();
    void RetessellateTimed() { logic.RetessellateTimed(); }
    // Makes tool current, with its cursor.
    void SetTool(int tool);

    // R3dPresenter: keeps the frame as the front image.
    void Present(const std::uint32_t* pixels, int width, int height, int strideBytes) override;

    const QImage& FrontImage() const { return frontImage_; }
    // A printout holds the current frame on one page.
    QImage PictureForPrinting() const override { return frontImage_; }
    // The current frame drawn again at size pixels, anti-aliased, the marker's lines as
    // wide against the picture as on the screen; a page larger than the drawing limit
    // gets a smaller picture; before the first frame, the front image.
    QImage PictureForPage(QSize size) const override;
    // Number of frames rendered, for tests of when the view draws.
    int RenderCount() const { return renderCount_; }

    // The frame is rendered in the screen's own pixels, which on a high-density screen
    // are finer than the widget's: the tools, picking and the frame all work in them.
    QSize DeviceSize() const;
    // A position in the widget's coordinates in device pixels.
    QPoint DevicePixel(QPointF position) const;

    // WorkViewToolHost (qbqbm_work_view_tools.cpp).
    int ClientWidth() const override { return DeviceSize().width(); }
    int ClientHeight() const override { return DeviceSize().height(); }
    void RenderNow() override { Render(); }
    void Invalidate() override { update(); }
    void ShowToolCursor(int cursorId) override;
    bool RunFieldModifyDialog(LField& field) override;
    bool RunVolumeDialog() override;
    bool RunSettingsDialog() override;
    void ModelEdited(ModelContent before) override;
    void FieldDeleted(ModelContent before, FieldPlace place) override;
    // Every other view of the model draws the drag step (qbqbm_work_view_keys.cpp).
    void ModelChangedLive() override;

    // Undo (24321): puts back the model as it was before the document's last edit,
    // retessellates and redraws; the selection keeps its place when the field is there.
    void UndoModelEdit();
    // Redo (220): the same for the document's last undo.
    void RedoModelEdit();

    // ModelObjectWatcher: a selection in a destroyed blob is dropped and the view redrawn.
    void ObjectDestroying(const LObject& object) override;
    // The objects changed (a delete or an undo, here or in another view): redrawn.
    void ObjectsChanged() override;
    // Another view is about to delete field: a selection of it is dropped.
    void FieldDestroying(const LField& field) override;
    // Another view changed the model: redrawn.
    void ModelChanged() override;

    // Delete Field (223, and Delete 24325) and Duplicate Field (224) on the selected field,
    // each one edit that Undo takes back. The copy is selected, with the Select tool.
    bool DeleteField();
    bool DuplicateField();
    // Reset View (221) and Frame All (222), each followed by a frame.
    void ResetView();
    void FrameAll();
    // Window > New Window (24341): one more work view of this document, in a child frame
    // of its own. Null when none could be made.
    platform::View* OpenNewWindow();
    // The selected field's location, strength and distortion for the status bar; empty
    // while no field is selected or the tool does not mark it.
    QString SelectedFieldText() const;
    // The status bar's view pane shows the selected field.
    QString StatusText() const override { return SelectedFieldText(); }

    // "&Object List...": one more object list of this document, in a child frame of its
    // own. Null when the main window has no MDI client.
    platform::View* OpenObjectList();

    WorkViewLogic logic;
    WorkViewTools tools{logic, *this};

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The tool, object and options commands with their check marks.
    void RegisterToolCommands();
    // Redo, the pose, the field commands and New Window (qbqbm_work_view_keys.cpp).
    void RegisterModellerCommands();
    void RenderFrame();
    ScreenOrigin Origin() const;
    QBMDocument& Model() const;

    QImage frontImage_;
    bool blitOnly_ = false;
    int renderCount_ = 0;
};
