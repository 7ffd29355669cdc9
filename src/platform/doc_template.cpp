/*
 * Decides whether a file name fits a template's filter, and gives the template's description for
 * display. MatchesTitle hands the stored filter to FilterMatches, which splits it at ';' and tries
 * PatternMatches on the pieces until one fits.
 */
#include "platform/doc_template.h"

#include <QCoreApplication>
#include <QStringList>

namespace platform {

QString DocTemplate::ShownDescription() const {
    return QCoreApplication::translate("DocTemplate", description_.toUtf8().constData());
}

namespace {

// Walks pattern and title side by side without backtracking. '*' stops at the first '.' it meets,
// so "*.txt" fits "NOTES.TXT" but not "a.b.txt", where the pattern's 't' meets 'b'.
bool PatternMatches(const QString& pattern, const QString& title) {
    int t = 0;
    for (int p = 0; p < pattern.size(); ++p) {
        const QChar c = pattern[p];
        if (c == QLatin1Char('*')) {
            while (t < title.size() && title[t] != QLatin1Char('.')) {
                ++t;
            }
        } else if (c == QLatin1Char('?')) {
            if (t >= title.size()) {
                return false;
            }
            ++t;
        } else {
            if (t >= title.size() || title[t].toUpper() != c.toUpper()) {
                return false;
            }
            ++t;
        }
    }
    return t == title.size();
}

} // namespace

DocTemplate::DocTemplate(QString description, QString filter, QString directory, QString defaultExt,
                         unsigned flags, DocumentFactory makeDocument, ViewFactory makeView)
    : description_(std::move(description)), filter_(std::move(filter)),
      directory_(std::move(directory)), defaultExt_(std::move(defaultExt)), flags_(flags),
      makeDocument_(std::move(makeDocument)), makeView_(std::move(makeView)) {}

bool DocTemplate::MatchesTitle(const QString& fileTitle) const {
    return FilterMatches(filter_, fileTitle);
}

bool FilterMatches(const QString& filter, const QString& fileTitle) {
    // Empty pieces are dropped, so an empty filter fits no title.
    const QStringList patterns = filter.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& pattern : patterns) {
        if (PatternMatches(pattern.trimmed(), fileTitle)) {
            return true;
        }
    }
    return false;
}

} // namespace platform
