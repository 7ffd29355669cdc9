/*
 * Reduces both texts to what must match: a sorted list of placeholders, a count of single
 * ampersands, and the tail from the first tab on. The public function compares these one after
 * another and adds a line for each mismatch, so a translation that breaks several rules has them
 * all reported at once.
 */
#include "translation_check.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|l?[a-zA-Z])"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found << match.captured(0);
    }
    // Word order may change in a translation, but repeats still count: "%1 %2" equals "%2 %1",
    // while "%ld %ld" differs from "%d %ld".
    std::sort(found.begin(), found.end());
    return found;
}

int Mnemonics(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            continue;
        }
        // Stepping over the pair keeps its second '&' from being counted as a mnemonic: "&&&Open"
        // gives 1.
        if (text[i + 1] == QLatin1Char('&')) {
            ++i; // "&&" shows one ampersand
        } else {
            ++count;
        }
    }
    return count;
}

} // namespace

QStringList TranslationProblems(const QString& source, const QString& translation) {
    QStringList problems;
    const QStringList wanted = Placeholders(source);
    const QStringList got = Placeholders(translation);
    if (wanted != got) {
        // Both lists go into one arg() call; a chained second call would replace a %1 inside the
        // list just inserted.
        problems << QStringLiteral("placeholders %1 became %2")
                        .arg(wanted.join(QLatin1Char(' ')), got.join(QLatin1Char(' ')));
    }
    const int mnemonics = Mnemonics(source);
    if (Mnemonics(translation) != mnemonics) {
        problems << QStringLiteral("%1 mnemonic(s) '&' became %2")
                        .arg(mnemonics)
                        .arg(Mnemonics(translation));
    }
    const qsizetype tab = source.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        const qsizetype translatedTab = translation.indexOf(QLatin1Char('\t'));
        // The tail keeps its tab for the comparison, "\tDel" against "\tEntf", and mid(1) drops it
        // for the message.
        const QString keys = source.mid(tab);
        if (translatedTab < 0 || translation.mid(translatedTab) != keys) {
            problems << QStringLiteral("the shortcut part '%1' is not kept").arg(keys.mid(1));
        }
    }
    return problems;
}
