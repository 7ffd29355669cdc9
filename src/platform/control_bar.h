#pragma once
// A vertical (or horizontal) bar of gadgets docked at an edge of the main frame. Button
// gadgets carry a command number and never call program code: a click hands the number
// to the bar's command hook, and the frame sets their enabled and pressed looks from
// the command chain at idle time.

#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace platform {

class ButtonGadget;

class ControlBar : public QToolBar {
    Q_OBJECT
public:
    ControlBar(Qt::Orientation orientation, int gadgetFontPoints, QWidget* parent = nullptr);

    // A command button showing bitmap resource bitmapId; disabled and up until the
    // command chain says otherwise.
    ButtonGadget* AddButton(int bitmapId, int command);
    // A picture (bitmap resource id) in a recessed border.
    QLabel* AddBitmap(int id);
    QLabel* AddText(const QString& text);
    // An empty gap of the given size in pixels along the bar.
    QWidget* AddSeparator(int size);

    std::vector<ButtonGadget*> Buttons() const { return buttons_; }
    // Every gadget in order, separators included.
    std::vector<QWidget*> Gadgets() const { return gadgets_; }

    std::function<void(int command)> commandHook;
    // Called with a button's command when the mouse enters it and with 0 when it leaves.
    std::function<void(int command)> hintHook;

private:
    void AddGadget(QWidget* gadget);

    std::vector<ButtonGadget*> buttons_;
    std::vector<QWidget*> gadgets_;
};

class ButtonGadget : public QToolButton {
    Q_OBJECT
public:
    ButtonGadget(int command, int bitmapId, QWidget* parent);
    int Command() const { return command_; }
    int BitmapId() const { return bitmapId_; }
    // The pressed look that a check handler asks for.
    void SetPressed(bool pressed);
    bool IsPressed() const { return isChecked(); }

private:
    int command_;
    int bitmapId_;
};

} // namespace platform
