/*
 * Builds a dialog's widgets from a resource template and routes their clicks. The constructor does
 * the building: font first, then base units measured from it, then each control scaled, placed and
 * filed under its id, and last the accessible names. Execute and Create run the one-time setup
 * before showing the dialog. Buttons, Escape and window closing meet in OnButton, where a command
 * handler goes first and the default OK and Cancel handling follows. The text and check accessors
 * look controls up by id and tolerate unknown ones.
 */
#include "platform/dialog.h"

#include "platform/command_ids.h"
#include "platform/dialog_control_names.h"
#include "platform/palette_tone.h"
#include "platform/plain_text_edit.h"
#include "platform/resource_loader.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace platform {

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average over the 52 letters, rounded, as dialog units are defined.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving after adding one rounds to nearest: letters 364 pixels wide in all give 364 / 26 =
    // 14, then 15 / 2 = 7.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect DialogUnitsToPixels(const QSize& baseUnits, int x, int y, int cx, int cy) {
    auto scale = [](int units, int base, int divisor) {
        // Adding half the divisor rounds to nearest. Base width 7 turns x = 10 into (70 + 2) / 4 =
        // 18.
        return (units * base + divisor / 2) / divisor;
    };
    return QRect(scale(x, baseUnits.width(), 4), scale(y, baseUnits.height(), 8),
                 scale(cx, baseUnits.width(), 4), scale(cy, baseUnits.height(), 8));
}

Dialog::Dialog(QWidget* parent, int resourceId)
    : QDialog(parent), template_(res::FindDialog(resourceId)) {
    Build();
}

void Dialog::Build() {
    if (template_ == nullptr) {
        return;
    }
    setWindowTitle(TableText(res::kDialogTextContext, template_->caption));
    QFont dialogFont(QString::fromUtf8(template_->fontName != nullptr ? template_->fontName : ""));
    dialogFont.setStyleHint(QFont::SansSerif);
    dialogFont.setPointSize(template_->fontPointSize > 0 ? template_->fontPointSize : 8);
    // Set before the controls exist, because a combo box's size hint, read below, depends on the
    // font it inherits.
    setFont(dialogFont);
    baseUnits_ = DialogBaseUnits(dialogFont);
    const QRect frame = DialogUnitsToPixels(baseUnits_, 0, 0, template_->cx, template_->cy);
    if ((template_->style & res::kDialogSizingBorder) != 0) {
        resize(frame.size());
    } else {
        setFixedSize(frame.size());
    }
    // The gray face belongs to a light desktop; on a dark one the dialog keeps its palette.
    if ((template_->style & res::kDialogGray) != 0 && !IsDarkPalette(palette())) {
        QPalette gray = palette();
        gray.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(gray);
        setAutoFillBackground(true);
    }
    bool hasDefault = false;
    std::vector<QWidget*> built;
    for (int i = 0; i < template_->count; ++i) {
        const res::DialogControl& control = template_->controls[i];
        hasDefault = hasDefault || control.kind == res::ControlKind::DefPushButton;
        QWidget* widget = MakeControl(control);
        // Kept for controls without an id too, so that positions here match those in the template;
        // NameControls relies on that.
        built.push_back(widget);
        QRect place = DialogUnitsToPixels(baseUnits_, control.x, control.y, control.cx, control.cy);
        // A drop-down's template height is that of its open list; closed, it is one line.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            place.setHeight(std::min(place.height(), combo->sizeHint().height()));
        }
        widget->setGeometry(place);
        // A negative id keeps a control out of the lookup. When two controls share an id, Control
        // returns the later one.
        if (control.id >= 0) {
            widget->setObjectName(QStringLiteral("control%1").arg(control.id));
            controls_[control.id] = widget;
        }
    }
    NameControls(built);
    // Without a default button, Enter presses button 1 (OK).
    if (auto* ok = qobject_cast<QPushButton*>(Control(kIdOk)); ok != nullptr && !hasDefault) {
        ok->setDefault(true);
    }
}

void Dialog::NameControls(const std::vector<QWidget*>& built) {
    const std::vector<ControlName> names = NameTemplateControls(*template_, [](const char* text) {
        return TableText(res::kDialogTextContext, text).toStdString();
    });
    for (std::size_t i = 0; i < names.size() && i < built.size(); ++i) {
        if (names[i].name.empty()) {
            continue;
        }
        built[i]->setAccessibleName(QString::fromStdString(names[i].name));
        // The label's mnemonic, where it has one, then moves to its control.
        if (names[i].labelIndex >= 0) {
            if (auto* label = qobject_cast<QLabel*>(built[names[i].labelIndex])) {
                label->setBuddy(built[i]);
            }
        }
    }
}

// QDialog calls this for Escape and for closing the window, so both pass through a handler
// registered for Cancel. That handler can keep the dialog open. CloseWindow ends in done() or
// hide(), not here, so there is no recursion.
void Dialog::reject() {
    OnButton(kIdCancel);
}

// The dialog is the parent of each widget made here and so deletes it. A new control kind needs
// its own case, since the code after the switch uses widget without a null test.
QWidget* Dialog::MakeControl(const res::DialogControl& control) {
    const QString text = TableText(res::kDialogTextContext, control.text);
    const bool tabStop = (control.style & res::kStyleTabStop) != 0;
    QWidget* widget = nullptr;
    auto connectClick = [this, &control](QAbstractButton* button) {
        connect(button, &QAbstractButton::clicked, this, [this, id = control.id] { OnButton(id); });
    };
    switch (control.kind) {
    case res::ControlKind::PushButton:
    case res::ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == res::ControlKind::DefPushButton);
        // Qt makes a dialog's push buttons auto-default, so one with focus would take over Enter;
        // turning that off keeps Enter with the template's default button.
        button->setAutoDefault(control.kind == res::ControlKind::DefPushButton);
        connectClick(button);
        widget = button;
        break;
    }
    case res::ControlKind::BitmapButton: {
        auto* button = new QToolButton(this);
        const QPixmap picture = LoadBitmap(control.bitmapId);
        button->setIcon(QIcon(picture));
        button->setIconSize(picture.deviceIndependentSize().toSize());
        button->setAutoRaise(true);
        connectClick(button);
        widget = button;
        break;
    }
    case res::ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, this);
        connectClick(box);
        widget = box;
        break;
    }
    case res::ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, this);
        // All radio buttons have the dialog as parent, so Qt would treat them as one exclusive set
        // even when they belong to different groups. With this off, checking one does not clear
        // the others.
        radio->setAutoExclusive(false);
        connectClick(radio);
        widget = radio;
        break;
    }
    case res::ControlKind::Edit:
        if ((control.style & res::kStyleMultiLine) != 0) {
            auto* edit = new PlainTextEdit(text, this);
            edit->setReadOnly((control.style & res::kStyleReadOnly) != 0);
            widget = edit;
        } else {
            auto* edit = new QLineEdit(text, this);
            edit->setReadOnly((control.style & res::kStyleReadOnly) != 0);
            widget = edit;
        }
        break;
    case res::ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->setSortingEnabled((control.style & res::kStyleSort) != 0);
        widget = list;
        break;
    }
    case res::ControlKind::ComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable((control.style & res::kStyleDropDown) != 0);
        widget = combo;
        break;
    }
    case res::ControlKind::GroupFrame: {
        auto* group = new QGroupBox(text, this);
        widget = group;
        break;
    }
    case res::ControlKind::HorizontalLine:
    case res::ControlKind::VerticalLine: {
        auto* line = new QFrame(this);
        line->setFrameShape(control.kind == res::ControlKind::HorizontalLine ? QFrame::HLine
                                                                             : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        widget = line;
        break;
    }
    case res::ControlKind::Label:
    case res::ControlKind::CentredLabel: {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(
            (control.kind == res::ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        widget = label;
        break;
    }
    }
    // Without the tab-stop style a control that can take focus does so by click only; one that
    // takes none by default stays that way.
    widget->setFocusPolicy(
        tabStop ? Qt::StrongFocus
                : (widget->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus));
    if (control.kind == res::ControlKind::GroupFrame || control.kind == res::ControlKind::Label ||
        control.kind == res::ControlKind::CentredLabel ||
        control.kind == res::ControlKind::HorizontalLine ||
        control.kind == res::ControlKind::VerticalLine) {
        // Frames and texts sit behind the controls they surround.
        widget->lower();
        widget->setFocusPolicy(Qt::NoFocus);
    }
    return widget;
}

void Dialog::OnButton(int id) {
    // A handler registered for OK or Cancel replaces the default below, CanClose included, and has
    // to call CloseWindow itself to end the dialog. Other ids without a handler do nothing.
    if (DispatchCommand(id)) {
        return;
    }
    if (id == kIdOk) {
        if (CanClose()) {
            CloseWindow(kIdOk);
        }
    } else if (id == kIdCancel) {
        CloseWindow(kIdCancel);
    }
}

void Dialog::EnsureSetUp() {
    if (!setUp_) {
        // Set before the call, so that SetupWindow may show the dialog itself without running a
        // second time.
        setUp_ = true;
        SetupWindow();
    }
}

int Dialog::Execute() {
    EnsureSetUp();
    // Returns what CloseWindow passed to done(): 1 for OK and 2 for Cancel, which is not
    // QDialog::Rejected (0).
    return exec();
}

void Dialog::Create() {
    EnsureSetUp();
    show();
}

void Dialog::CloseWindow(int result) {
    if (isModal() || testAttribute(Qt::WA_ShowModal)) {
        done(result);
    } else {
        // A modeless dialog is only hidden; its controls keep their contents, and a later Create
        // shows it again without another SetupWindow.
        setResult(result);
        hide();
    }
}

QWidget* Dialog::Control(int id) const {
    auto found = controls_.find(id);
    return found != controls_.end() ? found->second : nullptr;
}

QString Dialog::ControlText(int id) const {
    // qobject_cast gives null for null, so an unknown id falls through every branch to the empty
    // string, as do lists, lines and group frames.
    QWidget* widget = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        return edit->toPlainText();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    return QString();
}

void Dialog::SetControlText(int id, const QString& text) {
    QWidget* widget = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Qt ignores this on a combo box that is not editable, so the current choice stays.
        combo->setEditText(text);
    }
}

bool Dialog::IsChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    return button != nullptr && button->isChecked();
}

void Dialog::SetChecked(int id, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        // clicked() is not emitted for a programmatic change, so OnButton does not run.
        button->setChecked(checked);
    }
}

} // namespace platform
