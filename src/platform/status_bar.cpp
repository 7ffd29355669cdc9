/*
 * Shows a line of hint text, an optional view pane and a row of mode indicators. The hint line
 * draws on two stored texts, a hint and a note, and the note shows only while the hint is empty.
 * Indicators are made once in the constructor, and later calls find them by mode and fill or blank
 * their labels.
 */
#include "platform/status_bar.h"

#include "platform/command_ids.h"
#include "platform/resource_loader.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>

namespace platform {

namespace {

QLabel* EmbossedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Hints and notes may hold file names, which are never markup.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setMargin(1);
    return label;
}

} // namespace

QString StatusBar::ModeText(StatusMode mode) {
    // The string table holds the indicator texts as "EXT|CAPS|NUM|SCRL|OVR|REC".
    QStringList texts = LoadString(kStrModeIndicators).split(QLatin1Char('|'));
    // An empty string splits into one empty part, so a missing table entry also ends in these
    // built-in texts.
    if (texts.size() != 6) {
        texts = QStringList{QCoreApplication::translate("StatusBar", "EXT"),
                            QCoreApplication::translate("StatusBar", "CAPS"),
                            QCoreApplication::translate("StatusBar", "NUM"),
                            QCoreApplication::translate("StatusBar", "SCRL"),
                            QCoreApplication::translate("StatusBar", "OVR"),
                            QCoreApplication::translate("StatusBar", "REC")};
    }
    // The mode's numeric value is the index: value 1 gives "CAPS". The order of the texts must
    // therefore follow StatusMode.
    return texts[static_cast<int>(mode)];
}

StatusBar::StatusBar(const std::vector<StatusMode>& modes, int gadgetFontPoints, QWidget* parent)
    : QStatusBar(parent) {
    QFont gadgetFont = font();
    gadgetFont.setPointSize(gadgetFontPoints);
    // Set before the labels are made, as the indicator widths below are measured in the font they
    // inherit.
    setFont(gadgetFont);
    setSizeGripEnabled(true);
    // Neither text may widen the window: the hint line takes the room left over, and the
    // view pane its text's width only while the window has that room to give.
    hint_ = EmbossedLabel(this);
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hint_->setMinimumWidth(1);
    addWidget(hint_, 1);
    viewPane_ = EmbossedLabel(this);
    viewPane_->setMinimumWidth(1);
    viewPane_->setObjectName(QStringLiteral("viewPane"));
    viewPane_->hide();
    addPermanentWidget(viewPane_);
    for (StatusMode mode : modes) {
        QLabel* label = EmbossedLabel(this);
        label->setObjectName(ModeText(mode));
        label->setAlignment(Qt::AlignCenter);
        // Room for the text is reserved while the label is blank, so switching a mode does not
        // shift its neighbours. A text 30 pixels wide reserves 38.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(ModeText(mode)) + 8);
        addPermanentWidget(label);
        indicators_.push_back({mode, label, false});
    }
}

void StatusBar::SetHintText(const QString& text) {
    hintText_ = text;
    // With the note "Ready", a hint replaces it and an empty hint brings "Ready" back.
    hint_->setText(text.isEmpty() ? note_ : text);
}

void StatusBar::SetNote(const QString& text) {
    note_ = text;
    hint_->setText(hintText_.isEmpty() ? note_ : hintText_);
}

// Returns what the line shows, which is the note while no hint is set.
QString StatusBar::HintText() const {
    return hint_->text();
}

void StatusBar::SetViewText(const QString& text) {
    if (viewPane_->text() != text) {
        viewPane_->setText(text);
        viewPane_->setVisible(!text.isEmpty());
    }
}

QString StatusBar::ViewText() const {
    return viewPane_->text();
}

// The result points into indicators_ and holds only until that vector grows; null means the bar
// was made without this mode.
StatusBar::Indicator* StatusBar::Find(StatusMode mode) {
    for (Indicator& indicator : indicators_) {
        if (indicator.mode == mode) {
            return &indicator;
        }
    }
    return nullptr;
}

const StatusBar::Indicator* StatusBar::Find(StatusMode mode) const {
    return const_cast<StatusBar*>(this)->Find(mode);
}

bool StatusBar::HasIndicator(StatusMode mode) const {
    return Find(mode) != nullptr;
}

void StatusBar::SetModeIndicator(StatusMode mode, bool on) {
    // A mode the bar does not have is ignored.
    if (Indicator* indicator = Find(mode)) {
        indicator->on = on;
        indicator->label->setText(on ? ModeText(mode) : QString());
    }
}

bool StatusBar::ModeIndicator(StatusMode mode) const {
    const Indicator* indicator = Find(mode);
    return indicator != nullptr && indicator->on;
}

} // namespace platform
