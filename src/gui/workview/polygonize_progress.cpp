/*
 * Shows a progress dialog with a Cancel button for surface runs that outlast a short quiet time.
 * InstallPolygonizeProgress registers OnProgress as the hook, and its calls work on one shared
 * state: the first starts the timer, later ones create and update the dialog, and a negative count
 * ends the run. PolygonizeProgressLabel replaces the dialog's text for as long as it lives.
 */
#include "gui/workview/polygonize_progress.h"

#include "core/model/volume_space.h"
#include "platform/resource_loader.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <algorithm>
#include <climits>

namespace {

qint64 quietMilliseconds = 400;

struct ProgressState {
    QPointer<QProgressDialog> dialog;
    QElapsedTimer timer;
    long long last = 0;
    QString label;
};

ProgressState& State() {
    static ProgressState state;
    return state;
}

void EndRun(ProgressState& state) {
    if (state.dialog != nullptr) {
        // The dialog vanishes at once but is deleted later, from the event loop, as its own events
        // may still be in progress. The label stays, since it belongs to a scope and not to a run.
        state.dialog->hide();
        state.dialog->deleteLater();
    }
    state.dialog = nullptr;
    state.last = 0;
    state.timer.invalidate();
}

QString Label(const ProgressState& state) {
    return state.label.isEmpty() ? platform::LoadString(res::kStrSurfaceProgress) : state.label;
}

bool OnProgress(long long triangles, long long expected) {
    ProgressState& state = State();
    if (triangles < 0) {
        EndRun(state);
        return true;
    }
    // A run that only counts reports 0 triangles again and again: that is one run.
    if (triangles < state.last || !state.timer.isValid()) {
        EndRun(state); // a new run
        state.timer.start();
    }
    state.last = triangles;
    // With 400 ms, a run that ends after 300 shows no dialog.
    if (state.dialog == nullptr && state.timer.elapsed() < quietMilliseconds) {
        return true;
    }
    if (state.dialog == nullptr) {
        state.dialog = new QProgressDialog(
            Label(state), QCoreApplication::translate("PolygonizeProgress", "Cancel"), 0, 0,
            QApplication::activeWindow());
        state.dialog->setObjectName(QStringLiteral("polygonizeProgress"));
        state.dialog->setWindowTitle(QStringLiteral("Pebble Yard"));
        state.dialog->setWindowModality(Qt::ApplicationModal);
        state.dialog->setMinimumDuration(0);
        state.dialog->setAutoReset(false);
        state.dialog->setAutoClose(false);
        state.dialog->show();
    }
    // The bar counts thousands of triangles so that it fits an int.
    const int done = static_cast<int>(std::min<long long>(triangles / 1000, INT_MAX));
    const int total = static_cast<int>(std::min<long long>(expected / 1000, INT_MAX));
    // A maximum of 0 turns the bar into a busy indicator, used when the estimate is missing or
    // passed: 2,500,000 of 4,000,000 triangles shows 2500 of 4000, but 5,000,000 of 4,000,000 only
    // shows activity.
    state.dialog->setMaximum(total > done ? total : 0);
    state.dialog->setValue(total > done ? done : 0);
    state.dialog->setLabelText(
        Label(state) +
        QCoreApplication::translate("PolygonizeProgress", "\n%1 triangles").arg(triangles));
    // Lets a click on Cancel arrive during the run. The dialog may be gone afterwards, so the
    // pointer is tested again; false reports the cancellation.
    QCoreApplication::processEvents();
    return state.dialog != nullptr && !state.dialog->wasCanceled();
}

} // namespace

void SetPolygonizeProgressDelay(int milliseconds) {
    quietMilliseconds = milliseconds;
}

void InstallPolygonizeProgress() {
    static bool installed = false;
    if (!installed) {
        SetPolygonizeProgressHook(&OnProgress);
        installed = true;
    }
}

// Labels nest: each keeps the text it replaced, so they must end in reverse order.
PolygonizeProgressLabel::PolygonizeProgressLabel(const QString& text) : previous(State().label) {
    State().label = text;
}

PolygonizeProgressLabel::~PolygonizeProgressLabel() {
    State().label = previous;
}
