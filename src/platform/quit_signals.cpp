#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe of the object that watches; -1 while none does.
volatile std::sig_atomic_t writeEnd = -1;
volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (writeEnd >= 0) {
        // A full pipe already holds a request to quit; nothing more is needed.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    }
    errno = savedErrno;
}

void SetHandler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    writeEnd = pipe_[1];
    for (const int signal : kQuitSignals) {
        // SA_RESETHAND: the next one of the same kind is the system's again.
        SetHandler(signal, &OnQuitSignal, SA_RESTART | SA_RESETHAND);
    }
}

QuitSignals::~QuitSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    for (const int signal : kQuitSignals) {
        SetHandler(signal, SIG_DFL, 0);
    }
    writeEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

int QuitSignals::Received() {
    return received;
}

void QuitSignals::Drain() {
    unsigned char numbers[16];
    ssize_t count = 0;
    int last = 0;
    while ((count = ::read(pipe_[0], numbers, sizeof numbers)) > 0) {
        last = numbers[count - 1];
    }
    if (last != 0) {
        received = last;
        if (onSignal_) {
            onSignal_(last);
        }
    }
}

} // namespace platform
