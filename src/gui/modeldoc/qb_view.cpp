#include "gui/modeldoc/qb_view.h"

#include "gui/dialogs/qb_object_view_dlg.h"
#include "gui/modeldoc/qbm_document.h"
#include "platform/command_ids.h"
#include "platform/resource_loader.h"

#include <QCoreApplication>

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
    const platform::Document& document = GetDocument();
    const QString title = document.GetTitle().isEmpty()
                              ? platform::LoadString(platform::kStrUntitled)
                              : document.GetTitle();
    // Named for what it is, not numbered as one more view of the model.
    QString caption = QCoreApplication::translate("QBView", "Object List - %1").arg(title);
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
