/*
 * Puts one test for empty data before both of the base editor's paste overrides.
 */
#include "platform/plain_text_edit.h"

#include <QMimeData>

namespace platform {

bool PlainTextEdit::OffersSomething(const QMimeData* source) {
    // Null is tested first, since formats() is called through source.
    return source != nullptr && !source->formats().isEmpty();
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return OffersSomething(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (OffersSomething(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

} // namespace platform
