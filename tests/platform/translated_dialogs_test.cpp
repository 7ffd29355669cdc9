// The dialog templates place each control in a box of fixed size: a German text that is
// longer than its English source must still fit the box it was given.

#include "qt_app.h"

#include "platform/dialog.h"
#include "platform/translations.h"

#include "resources/tables.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The program in German while it lives, English again after.
struct InGerman {
    InGerman()
        : languages(platform::InstallTranslations(QLocale(QLocale::German, QLocale::Germany))) {}
    ~InGerman() { platform::InstallTranslations(QLocale::c()); }
    QStringList languages;
};

// Each text control of every dialog template whose text is wider than its box, by dialog
// number and the control's place among the dialog's children (the same in every
// language). Labels that wrap fit by growing downwards.
std::map<std::string, QString> OverflowingTexts() {
    std::map<std::string, QString> overflowing;
    for (int d = 0; d < res::kDialogTableCount; ++d) {
        const int id = res::kDialogTable[d].id;
        platform::Dialog dialog(nullptr, id);
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int n = 0; n < controls.size(); ++n) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(controls[n]);
                label != nullptr && !label->wordWrap()) {
                text = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(controls[n])) {
                text = button->text();
            }
            if (!text.isEmpty() && controls[n]->sizeHint().width() > controls[n]->width()) {
                overflowing[std::to_string(id) + "/" + std::to_string(n)] = text;
            }
        }
    }
    return overflowing;
}

TEST(TranslatedDialogs, EveryGermanTextFitsWhereItsEnglishSourceFits) {
    QtApp();
    const std::map<std::string, QString> english = OverflowingTexts();
    const InGerman german;
    ASSERT_FALSE(german.languages.isEmpty()) << "no German translation compiled in";
    for (const auto& [control, text] : OverflowingTexts()) {
        EXPECT_EQ(english.count(control), 1u)
            << "dialog " << control.substr(0, control.find('/')) << ": \"" << text.toStdString()
            << "\" is wider than its box";
    }
}

} // namespace
