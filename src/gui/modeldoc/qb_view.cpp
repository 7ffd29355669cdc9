/*
 * Ties an object list dialog, built on the document's own objects, to the document as its view:
 * both change notices handled here refresh the dialog's descriptions.
 */
#include "gui/modeldoc/qb_view.h"

#include "gui/dialogs/qb_object_view_dlg.h"
#include "gui/modeldoc/qbm_document.h"

QBView::QBView(QBMDocument& document)
    : platform::View(document),
      dialog(new QBObjectViewDlg(document, document.Objects(), nullptr, kObjectViewDialogId)) {
    RegisterWindow(dialog, true);
}

// The dialog is not destroyed here: the view dies because its window did.
QBView::~QBView() = default;

QWidget* QBView::GetWindow() {
    return dialog;
}

QString QBView::Caption() const {
    QString caption = platform::View::Caption();
    // Read afresh on each call, so the mark follows the document's current state.
    if (GetDocument().IsDirty()) {
        caption += QLatin1String(" *");
    }
    return caption;
}

void QBView::ObjectsChanged() {
    dialog->UpdateDescriptions();
}

void QBView::ModelChanged() {
    dialog->UpdateDescriptions();
}
