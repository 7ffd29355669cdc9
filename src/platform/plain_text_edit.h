#pragma once
// The plain-text editor every text box of the program is made from. Qt 6.4's text control
// reads the first of a paste's formats without looking whether there is one, and the X
// clipboard gives a paste with no formats at all while nobody owns it (a fresh session),
// so Ctrl+V, Shift+Insert or a middle click on a bare QPlainTextEdit ends the program.
// Here a paste (or a drop) that offers nothing inserts nothing.

#include <QPlainTextEdit>

namespace platform {

class PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    PlainTextEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {}

    // Whether source holds something a paste would insert (null or formatless: no).
    static bool OffersSomething(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace platform
