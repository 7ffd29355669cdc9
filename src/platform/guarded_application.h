#pragma once
// The program's QApplication: an exception thrown by an event handler stops the event
// loop and is thrown again from Application::Run, so the entry point can report it,
// instead of unwinding through Qt's event delivery.

#include <QApplication>

#include <exception>

namespace platform {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Rethrows the exception that stopped the loop, if any (once).
    void RethrowPending();

private:
    std::exception_ptr pending_;
};

} // namespace platform
