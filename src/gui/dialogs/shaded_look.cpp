/*
 * Rebuilds a light dialog's palette around a gray face and sets it on the dialog, from which child
 * widgets inherit it; a dark one is left untouched.
 */
#include "gui/dialogs/shaded_look.h"

#include "platform/palette_tone.h"

#include <QPalette>
#include <QWidget>

void ApplyShadedLook(QWidget& dialog) {
    // A dark desktop keeps its own colours: the light gray face would glare on it.
    if (platform::IsDarkPalette(dialog.palette())) {
        return;
    }
    // Starting from the dialog's own palette keeps its colours for every role not set below.
    QPalette gray = dialog.palette();
    const QColor face(192, 192, 192);
    // Both groups get the same colours, so the dialog looks the same when it loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        gray.setColor(group, QPalette::Window, face);
        gray.setColor(group, QPalette::Button, face);
        gray.setColor(group, QPalette::Base, Qt::white);
        gray.setColor(group, QPalette::Light, Qt::white);
        gray.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        gray.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        gray.setColor(group, QPalette::Dark, QColor(128, 128, 128));
        gray.setColor(group, QPalette::Shadow, Qt::black);
        gray.setColor(group, QPalette::WindowText, Qt::black);
        gray.setColor(group, QPalette::ButtonText, Qt::black);
        gray.setColor(group, QPalette::Text, Qt::black);
    }
    // Disabled button text takes the Dark gray, 128, to stand apart from the black of enabled
    // buttons.
    gray.setColor(QPalette::Disabled, QPalette::Window, face);
    gray.setColor(QPalette::Disabled, QPalette::Button, face);
    gray.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    dialog.setPalette(gray);
    dialog.setAutoFillBackground(true);
}
