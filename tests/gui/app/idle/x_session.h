#pragma once
// A display of the test program's own: an Xvfb server started before the QApplication, so
// that the program runs on the xcb platform with a real X clipboard, and another program
// (xclip) that owns the clipboard, as on a desktop where some other window copied text.
// Both end with the test program. A missing Xvfb or xclip fails the tests that need them
// (scripts/setup test installs both) rather than letting them pass without having looked.

#include <QString>

#include <sys/types.h>

class XSession {
public:
    // Starts the server once and points DISPLAY and Qt's platform at it; false when it
    // could not be started (why: Failure()).
    static bool Start();
    static const QString& Failure();
};

inline constexpr const char* kOwnersText = "a line of text\n";

// xclip holding kOwnersText on the clipboard for as long as it lives.
class ClipboardOwner {
public:
    ClipboardOwner();
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool Running() const { return pid_ > 0; }
    // Ends xclip: the clipboard then has no owner.
    void Stop();

private:
    pid_t pid_ = -1;
};
