#pragma once
// One QApplication for the widget tests of this program (offscreen platform under ctest).

#include "support/qt_app.h"

#include <QApplication>
#include <QString>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline QApplication& QtApp() {
    return testsupport::TestQtApp("platform_tests");
}
