#include "platform/control_bar.h"

#include "platform/command_names.h"
#include "platform/resource_loader.h"

#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace platform {

namespace {

// Reports enter and leave of a button to the bar's hint hook.
class HintWatcher : public QObject {
public:
    HintWatcher(ControlBar* bar, int command) : QObject(bar), bar_(bar), command_(command) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (bar_->hintHook) {
            if (event->type() == QEvent::Enter) {
                bar_->hintHook(command_);
            } else if (event->type() == QEvent::Leave) {
                // Command 0 tells the hook that the pointer has left the button.
                bar_->hintHook(0);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ControlBar* bar_;
    int command_;
};

} // namespace

ControlBar::ControlBar(Qt::Orientation orientation, int gadgetFontPoints, QWidget* parent)
    : QToolBar(parent) {
    setOrientation(orientation);
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    QFont gadgetFont = font();
    gadgetFont.setPointSize(gadgetFontPoints);
    setFont(gadgetFont);
    setIconSize(QSize(20, 20));
    // Qt's button for the gadgets that a short window has no room for.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QStringLiteral("More Buttons"));
        more->setToolTip(more->accessibleName());
    }
}

void ControlBar::AddGadget(QWidget* gadget) {
    addWidget(gadget);
    gadgets_.push_back(gadget);
}

ButtonGadget* ControlBar::AddButton(int bitmapId, int command) {
    auto* button = new ButtonGadget(command, bitmapId, this);
    connect(button, &QToolButton::clicked, this, [this, command] {
        if (commandHook) {
            commandHook(command);
        }
    });
    // The bar is the watcher's parent, so Qt deletes the watcher along with the bar.
    button->installEventFilter(new HintWatcher(this, command));
    buttons_.push_back(button);
    AddGadget(button);
    return button;
}

QLabel* ControlBar::AddBitmap(int id) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("bitmap%1").arg(id));
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(1);
    picture->setPixmap(LoadBitmap(id));
    picture->setAlignment(Qt::AlignCenter);
    AddGadget(picture);
    return picture;
}

QLabel* ControlBar::AddText(const QString& text) {
    auto* label = new QLabel(text, this);
    AddGadget(label);
    return label;
}

QWidget* ControlBar::AddSeparator(int size) {
    auto* gap = new QWidget(this);
    gap->setObjectName(QStringLiteral("separator"));
    gap->setFixedSize(size, size);
    AddGadget(gap);
    return gap;
}

ButtonGadget::ButtonGadget(int command, int bitmapId, QWidget* parent)
    : QToolButton(parent), command_(command), bitmapId_(bitmapId) {
    setObjectName(QStringLiteral("button%1").arg(command));
    // A picture says nothing to a screen reader: the button is named, described by its
    // hint, and its tooltip gives the name and the keys that do the same.
    setAccessibleName(CommandName(command));
    setAccessibleDescription(LoadString(command));
    setToolTip(CommandToolTip(command));
    setIcon(QIcon(LoadBitmap(bitmapId)));
    setIconSize(QSize(20, 20));
    setAutoRepeat(false);
    setAutoRaise(false);
    // The pressed look comes from check handlers only; a click must not toggle it.
    setCheckable(false);
    setEnabled(false);
}

void ButtonGadget::SetPressed(bool pressed) {
    if (pressed == isChecked()) {
        return;
    }
    // Qt ignores setChecked on a button that is not checkable, so checkable goes on first. For
    // true it stays on to hold the pressed look; for false it goes off after the check is cleared.
    setCheckable(true);
    setChecked(pressed);
    setCheckable(pressed);
}

} // namespace platform
