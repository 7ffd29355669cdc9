#pragma once
// The status bar: a hint line on the left and mode indicators on the right. An
// indicator shows its text while its mode is on and a blank of the same width while off.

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
    QString HintText() const;

    // The active view's own place (a script's caret line and column), between the hint
    // line and the indicators; hidden while empty.
    void SetPositionText(const QString& text);
    QString PositionText() const;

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
    QLabel* position_;
    std::vector<Indicator> indicators_;
};

} // namespace platform
