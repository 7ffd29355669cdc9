#pragma once
// The image view tests' QApplication, fixture paths, a main frame with an MDI client for
// views to sit in, and hooks that record message boxes and answer file dialogs.

#include "core/image/rgb_convert.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

QApplication& QtApp();
// A fixture under tests/data/image_view (or tests/data/image for the reference set).
QString ViewFixture(const QString& name);
QString ImageFixture(const QString& name);
// Copies a fixture into dir under a new name; returns the copy's path.
QString CopyAs(const QString& from, const QTemporaryDir& dir, const QString& name);
// A binary PPM (P6, maxval 255) as 0xFFRRGGBB pixels; empty when it does not load.
img::RgbPicture LoadPpm(const QString& path);
// The pixels of a file as the picture core reads it (the reader by extension).
img::RgbPicture FilePixels(const QString& path);

struct Message {
    QString text, caption;
    unsigned flags;
};

// Records message boxes and answers file dialogs while alive.
struct DialogHooks {
    DialogHooks();
    ~DialogHooks();
    std::vector<Message> messages;
    std::vector<platform::FileDialogRequest> requests;
    platform::FileDialogAnswer answer; // what every file dialog answers
};
