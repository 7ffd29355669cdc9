#pragma once
// Dialogs built from dialog templates. Positions in the template are dialog units: x in
// quarters of the dialog font's average character width, y in eighths of its height.
// Controls are reached by id; a button's click is the command of its id in the dialog's
// own response table, except that buttons 1 (OK) and 2 (Cancel) end the dialog when
// the table has nothing for them.

#include "platform/command_target.h"

#include "resources/resource_types.h"

#include <QDialog>
#include <QSize>

#include <map>
#include <vector>

namespace platform {

// The average character width and the height of font, as dialog units are based on.
QSize DialogBaseUnits(const QFont& font);
// A template rectangle in pixels for the given base units.
QRect DialogUnitsToPixels(const QSize& baseUnits, int x, int y, int cx, int cy);

class Dialog : public QDialog, public CommandTarget {
    Q_OBJECT
public:
    // The template resourceId; an empty dialog when it does not exist.
    Dialog(QWidget* parent, int resourceId);

    // Runs modally; the id of the button that ended it (1 OK, 2 Cancel, ...).
    int Execute();
    // Shows the dialog modelessly.
    void Create();
    // Ends a modal run (or hides a modeless dialog) with result.
    void CloseWindow(int result);

    const res::DialogTemplate* Template() const { return template_; }
    QWidget* Control(int id) const;
    template <class T> T* ControlAs(int id) const { return qobject_cast<T*>(Control(id)); }
    QSize BaseUnits() const { return baseUnits_; }

    // Text of an edit, label or button, and the check state of a check or radio box.
    QString ControlText(int id) const;
    void SetControlText(int id, const QString& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    // Asked before OK ends the dialog; false keeps it open.
    virtual bool CanClose() { return true; }

    // Escape and the window's close box end the dialog as Cancel does.
    void reject() override;

protected:
    // Runs once, after the controls exist and before the dialog is first shown.
    virtual void SetupWindow() {}

private:
    void Build();
    QWidget* MakeControl(const res::DialogControl& control);
    // Gives the controls that show no text the names their labels or frames give them.
    void NameControls(const std::vector<QWidget*>& built);
    void OnButton(int id);
    void EnsureSetUp();

    const res::DialogTemplate* template_;
    QSize baseUnits_;
    std::map<int, QWidget*> controls_;
    bool setUp_ = false;
};

} // namespace platform
