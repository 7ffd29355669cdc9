// The status bar's field panel follows the active work view's selection at idle time,
// so a drag, a dialog, an undo or a change of window all show in it without each
// telling the status bar.
#include "gui/app/qb_app.h"

#include "gui/workview/qbqbm_work_view.h"
#include "platform/mdi_frame.h"
#include "platform/status_bar.h"

void QBApp::IdleAction() {
    platform::Application::IdleAction();
    UpdateFieldStatus();
}

void QBApp::UpdateFieldStatus() {
    if (statusBar == nullptr || GetMainWindow() == nullptr) {
        return;
    }
    const auto* view = dynamic_cast<const QBQBMWorkView*>(ActiveView());
    statusBar->SetInfoText(view != nullptr ? view->SelectedFieldText() : QString());
}
