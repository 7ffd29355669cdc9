#pragma once
// SIGTERM, SIGHUP and SIGINT as a request to quit: the handler only writes the signal's
// number into a pipe (the one thing it may safely do), and the event loop, which watches
// the pipe, hands it to the program, which then ends in its own time. A second signal of
// the same kind while the first is handled ends the process as the system would.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class QuitSignals : public QObject {
public:
    // onSignal runs on the thread that makes this object, in its event loop.
    explicit QuitSignals(std::function<void(int signal)> onSignal);
    // The signals end the process again.
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool Watching() const { return notifier_ != nullptr; }

    // The last signal handed on, 0 before any: the process ends by it once the program has
    // tidied up, so that whoever sent it sees it obeyed.
    static int Received();

private:
    void Drain();

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace platform
