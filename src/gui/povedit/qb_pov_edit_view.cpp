#include "gui/povedit/qb_pov_edit_view.h"

#include "gui/povedit/qb_pov_render_dlg.h"
#include "gui/povedit/script_page_painter.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* kDisabledCaption = "POVRay v2.2 Disabled";
constexpr const char* kDisabledText = "Sorry, Our gorgeous POVRay Multithreader/in Window "
                                      "Renderer is disabled, the POVRay Team won't let us "
                                      "include it!";

bool Printing() {
    return QBPOVEditView::printingInProgress && QBPOVEditView::printingInProgress();
}

} // namespace

std::function<bool()> QBPOVEditView::printingInProgress;

QBPOVEditView::QBPOVEditView(platform::TextFileDocument& document, QWidget* parent)
    : platform::EditView(document, parent) {
    OnCommand(res::kCmdRenderPovray, [this] { RenderScript(); });
}

void QBPOVEditView::RenderScript() {
    QBPOVRenderDlg dialog(this);
    if (dialog.Execute() == platform::kIdOk) {
        platform::MessageBox(this, QString::fromLatin1(kDisabledText),
                             QString::fromLatin1(kDisabledCaption),
                             platform::kMbOk | platform::kMbIconStop);
    }
}

QSize QBPOVEditView::ReportPrintSize() const {
    if (Printing()) {
        return {kPrintSizeLimit, kPrintSizeLimit};
    }
    return maximumSize();
}

void QBPOVEditView::PaintPageLines(QPainter& painter, const QRect& rect,
                                   platform::PrintPageRange& range) {
    if (!Printing()) {
        return;
    }
    PaintScriptPages(painter, rect, *document(), font(), range);
}
