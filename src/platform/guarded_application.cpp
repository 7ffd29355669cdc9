/*
 * Catches exceptions at Qt's event delivery, keeps the first one and ends the loop, leaving it for
 * RethrowPending to throw.
 */
#include "platform/guarded_application.h"

namespace platform {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!pending_) {
            pending_ = std::current_exception();
        }
        exit(-1);
        return true;
    }
}

void GuardedApplication::RethrowPending() {
    if (pending_) {
        std::exception_ptr pending = pending_;
        // Cleared before the throw, so a second call does nothing.
        pending_ = nullptr;
        std::rethrow_exception(pending);
    }
}

} // namespace platform
