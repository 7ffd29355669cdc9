#pragma once
// The status bar: a hint line on the left and mode indicators on the right. An
// indicator shows its text while its mode is on and a blank of the same width while off.
// The hint line shows the hint (a menu item's, a button's) while there is one, else the
// note: what the user should know but need not answer, kept until it is replaced.

#include <QStatusBar>

#include <vector>

class QLabel;

namespace platform {

enum class StatusMode { Extend, CapsLock, NumLock, ScrollLock, Overtype, Record };

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    StatusBar(const std::vector<StatusMode>& modes, int gadgetFontPoints,
              QWidget* parent = nullptr);

    void SetHintText(const QString& text);
    // What the hint line shows: the hint, or the note while there is no hint.
    QString HintText() const;
    // The note behind the hints; empty: none.
    void SetNote(const QString& text);
    QString Note() const { return note_; }
    // The active view's pane, between the hint line and the indicators; hidden while empty.
    void SetViewText(const QString& text);
    QString ViewText() const;

    bool HasIndicator(StatusMode mode) const;
    void SetModeIndicator(StatusMode mode, bool on);
    bool ModeIndicator(StatusMode mode) const;
    void ToggleModeIndicator(StatusMode mode) { SetModeIndicator(mode, !ModeIndicator(mode)); }
    // The indicator's text while on ("CAPS", "NUM", ...).
    static QString ModeText(StatusMode mode);

private:
    struct Indicator {
        StatusMode mode;
        QLabel* label;
        bool on;
    };
    Indicator* Find(StatusMode mode);
    const Indicator* Find(StatusMode mode) const;

    QLabel* hint_;
    QString hintText_;
    QString note_;
    QLabel* viewPane_;
    std::vector<Indicator> indicators_;
};

} // namespace platform
