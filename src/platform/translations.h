#pragma once
// The program speaks the user's language: its own translation and Qt's (for the file and
// print dialogs and the standard buttons), chosen by the locale's user-interface languages
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). English is the source language and needs neither.
// Numbers keep the C conventions whatever the language.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace platform {

// Loads and installs the translations for locale's languages into the running application
// (one must exist). Returns the languages it found a program translation for (empty for
// English or a language without one). Safe to call again: the earlier ones are replaced.
QStringList InstallTranslations(const QLocale& locale = QLocale::system());

// The folders searched for the program's own .qm files, first match wins: the installed
// share/pebble-yard/translations beside the binary, then the copy compiled into the program.
QStringList TranslationFolders();

// A text of the resource tables in the user's language: context is the table's
// (res::kMenuTextContext, ...). A null text gives an empty string.
QString TableText(const char* context, const char* text);

} // namespace platform
