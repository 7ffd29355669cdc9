#pragma once
// Starting without a window system to show the program in: said in one line on standard
// error, with exit code 1, instead of Qt's platform-plugin text and an abort.

#include <QString>
#include <QStringList>

// Why the window system cannot be reached, from the environment and Qt's own options among
// arguments: the line to show, or empty when nothing is known to be missing. Only the X11
// platform's missing DISPLAY is foreseen; a display that is named but does not answer is caught by
// StartupFailureWatch.
QString MissingDisplay(const QStringList& arguments);

// While it watches (from its making until Stop), Qt's messages are held back; a fatal one,
// which Qt gives when its platform plugin cannot start, ends the program at once with one
// line saying so and exit code 1. Stop hands the held messages on as they came.
class StartupFailureWatch {
public:
    explicit StartupFailureWatch(const QStringList& arguments);
    ~StartupFailureWatch();
    StartupFailureWatch(const StartupFailureWatch&) = delete;
    StartupFailureWatch& operator=(const StartupFailureWatch&) = delete;

    void Stop();
};
