#pragma once
// Runs a dialog modally while a test acts on it from inside its event loop.

#include "platform/qt_app.h"

#include "platform/dialog.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The application exists before any test makes a widget.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QtApp(); }
};
inline ::testing::Environment* const qtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// act runs once the dialog is shown; a dialog that act leaves open is closed with -1.
template <typename D> int RunModal(D& dialog, const std::function<void(D&)>& act) {
    QtApp();
    QTimer::singleShot(0, &dialog, [&dialog, &act] {
        act(dialog);
        if (dialog.isVisible()) {
            dialog.CloseWindow(-1);
        }
    });
    return dialog.Execute();
}

inline void Click(platform::Dialog& dialog, int id) {
    auto* button = dialog.template ControlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << "control " << id;
    button->click();
}

inline void Type(platform::Dialog& dialog, int id, const char* text) {
    auto* edit = dialog.template ControlAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << "control " << id;
    edit->setText(QString::fromLatin1(text));
}
