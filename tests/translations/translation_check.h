#pragma once
// What a translation must keep of its source text: every placeholder (%1, %s, %ld, ...),
// the number of mnemonics (a single '&'; "&&" is a plain ampersand), and a menu item's
// shortcut part after the tab, unchanged.

#include <QString>
#include <QStringList>

// Empty when translation keeps all of that, else one line per thing it loses or adds.
QStringList TranslationProblems(const QString& source, const QString& translation);
