#pragma once
// For tests that start something which runs a modal dialog of its own: act gets the dialog
// from inside its event loop, once it shows.

#include "platform/dialog.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace testsupport {

inline void WhenDialogOpens(std::function<void(platform::Dialog&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<platform::Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(1);
}

} // namespace testsupport
