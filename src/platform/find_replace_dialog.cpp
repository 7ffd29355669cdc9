/*
 * Builds one dialog in two forms: the Replace form adds a second field and two buttons, whose
 * pointers stay null in the Find form. The constructor fills the controls from the given options
 * and Options() reads them back, so the controls themselves hold the state. The action buttons
 * emit signals without arguments and leave the dialog open, so a receiver calls Options() to learn
 * what to search for. The action buttons are enabled only while there is text to find, checked
 * once at construction and again at each edit.
 */
#include "platform/find_replace_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

FindReplaceDialog::FindReplaceDialog(QWidget* parent, Kind kind, const SearchOptions& options)
    : QDialog(parent), kind_(kind) {
    setWindowTitle(kind == Kind::Find
                       ? QCoreApplication::translate("FindReplaceDialog", "Find")
                       : QCoreApplication::translate("FindReplaceDialog", "Replace"));
    setModal(false);
    auto* fields = new QGridLayout;
    findEdit = new QLineEdit(options.findWhat, this);
    // The underlined letters are distinct across the whole dialog: F and R belong to the Find Next
    // and Replace buttons, so the two field labels use N and P. A new control needs a letter not
    // yet taken.
    auto* findLabel =
        new QLabel(QCoreApplication::translate("FindReplaceDialog", "Fi&nd what:"), this);
    // The label's shortcut moves the focus to its buddy; without one it would have no field to go
    // to.
    findLabel->setBuddy(findEdit);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit, 0, 1);
    if (kind == Kind::Replace) {
        replaceEdit = new QLineEdit(options.replaceWith, this);
        auto* replaceLabel =
            new QLabel(QCoreApplication::translate("FindReplaceDialog", "Re&place with:"), this);
        replaceLabel->setBuddy(replaceEdit);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceEdit, 1, 1);
    }
    matchCaseBox =
        new QCheckBox(QCoreApplication::translate("FindReplaceDialog", "Match &case"), this);
    matchCaseBox->setChecked(options.matchCase);
    wholeWordBox = new QCheckBox(
        QCoreApplication::translate("FindReplaceDialog", "Match &whole word only"), this);
    wholeWordBox->setChecked(options.wholeWord);
    auto* direction =
        new QGroupBox(QCoreApplication::translate("FindReplaceDialog", "Direction"), this);
    // Both buttons have the group box as parent, which makes them exclude each other: checking one
    // clears the other.
    upButton = new QRadioButton(QCoreApplication::translate("FindReplaceDialog", "&Up"), direction);
    downButton =
        new QRadioButton(QCoreApplication::translate("FindReplaceDialog", "&Down"), direction);
    (options.down ? downButton : upButton)->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(upButton);
    directionLayout->addWidget(downButton);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(wholeWordBox);
    left->addWidget(matchCaseBox);
    left->addWidget(direction);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    findNextButton =
        new QPushButton(QCoreApplication::translate("FindReplaceDialog", "&Find Next"), this);
    // Enter in a text field triggers this button, in the Replace form too.
    findNextButton->setDefault(true);
    buttons->addWidget(findNextButton);
    connect(findNextButton, &QPushButton::clicked, this, &FindReplaceDialog::findNextRequested);
    if (kind == Kind::Replace) {
        replaceButton =
            new QPushButton(QCoreApplication::translate("FindReplaceDialog", "&Replace"), this);
        replaceAllButton =
            new QPushButton(QCoreApplication::translate("FindReplaceDialog", "Replace &All"), this);
        buttons->addWidget(replaceButton);
        buttons->addWidget(replaceAllButton);
        connect(replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceRequested);
        connect(replaceAllButton, &QPushButton::clicked, this,
                &FindReplaceDialog::replaceAllRequested);
    }
    auto* cancel =
        new QPushButton(QCoreApplication::translate("FindReplaceDialog", "Cancel"), this);
    buttons->addWidget(cancel);
    buttons->addStretch();
    // reject() hides the dialog without deleting it, so the texts and choices stay in the
    // controls.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    // The stretch of 1 gives extra width to the fields, while the button column keeps its own.
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    connect(findEdit, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
    // The initial text was set before textChanged was connected, so this call sets the first
    // state: opened with an empty text, the dialog starts with its action buttons disabled.
    UpdateButtons();
}

SearchOptions FindReplaceDialog::Options() const {
    SearchOptions options;
    options.findWhat = findEdit->text();
    // The Find form has no such field and reports an empty replacement.
    options.replaceWith = replaceEdit != nullptr ? replaceEdit->text() : QString();
    options.matchCase = matchCaseBox->isChecked();
    options.wholeWord = wholeWordBox->isChecked();
    // Up needs no reading of its own, since exactly one of the two is checked.
    options.down = downButton->isChecked();
    return options;
}

void FindReplaceDialog::UpdateButtons() {
    // Only emptiness counts, so a single space can be searched for. The replacement text is not
    // tested: leaving it empty does not disable Replace.
    const bool hasText = !findEdit->text().isEmpty();
    // In the Find form two of the three pointers are null and are skipped.
    for (QPushButton* button : {findNextButton, replaceButton, replaceAllButton}) {
        if (button != nullptr) {
            button->setEnabled(hasText);
        }
    }
}

} // namespace platform
