#pragma once
// The status bar: a hint line on the left, an information panel (shown while it has a
// text, which hints never replace) and mode indicators on the right. An indicator shows
// its text while its mode is on and a blank of the same width while off.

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
    // An empty text hides the panel.
    void SetInfoText(const QString& text);
    QString InfoText() const;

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
    QLabel* info_;
    std::vector<Indicator> indicators_;
};

} // namespace platform
