/*
 * Lists a document's objects and carries out Delete and Show on the selected line. The lines are
 * text made by Describe, and a line's row is the object's index in the list, so each command turns
 * the row into an index through SelectedLine first. Commands take a copy of the model's content
 * before they change it and hand that to the document through ReportEdit. Delete also tells the
 * document's other views, before and after, through ForEachWatcher.
 */
#include "gui/dialogs/qb_object_view_dlg.h"

#include "core/model/object_list.h"
#include "gui/dialogs/model_edit_sink.h"
#include "gui/dialogs/model_object_watcher.h"
#include "gui/dialogs/shaded_look.h"
#include "gui/dialogs/tab_stop_delegate.h"
#include "gui/dialogs/transfer_records.h"
#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

enum : int { kList = 101, kDelete = 102, kModify = 103, kAttr = 104, kShow = 105 };

// A list box's default tab stops lie every 32 dialog units.
constexpr int kTabStopDialogUnits = 32;

// The list box keeps its position; its size follows the dialog's client area, less
// these margins.
constexpr int kListWidthMargin = 18;
constexpr int kListHeightMargin = 41;

template <typename Visit> void ForEachWatcher(platform::Document& document, Visit visit) {
    // A watcher may close views while it is told; walk over a copy.
    const std::vector<platform::View*> views = document.Views();
    for (platform::View* view : views) {
        if (auto* watcher = dynamic_cast<ModelObjectWatcher*>(view)) {
            visit(*watcher);
        }
    }
}

// Tells the document that its model was edited (for undo and its modified flag).
void ReportEdit(platform::Document& document, ModelContent before) {
    // A document that is no ModelEditSink is passed over, and the content taken before the edit is
    // dropped.
    if (auto* sink = dynamic_cast<ModelEditSink*>(&document)) {
        sink->ModelEdited(std::move(before));
    }
}

} // namespace

QBObjectViewDlg::QBObjectViewDlg(platform::Document& document, LObjectList& objects,
                                 QWidget* parent, int resourceId)
    : platform::Dialog(parent, resourceId), document(&document), objects(&objects),
      deleteButton(ControlAs<QPushButton>(kDelete)), listBox(ControlAs<QListWidget>(kList)),
      modifyButton(ControlAs<QPushButton>(kModify)), attrButton(ControlAs<QPushButton>(kAttr)),
      showButton(ControlAs<QPushButton>(kShow)) {
    ApplyShadedLook(*this);
    if (listBox != nullptr) {
        // A horizontal dialog unit is a quarter of the base width. Multiplying first keeps the
        // fraction: a width of 7 gives 224 / 4 = 56 pixels, where 7 / 4 first would give 32. The
        // list box is the delegate's parent and deletes it.
        listBox->setItemDelegate(
            new TabStopDelegate(kTabStopDialogUnits * BaseUnits().width() / 4, listBox));
        listBox->setFrameShadow(QFrame::Sunken);
    }
    // Nothing yet exists for these to open: they are shown unavailable.
    for (QPushButton* inert : {modifyButton, attrButton}) {
        if (inert != nullptr) {
            inert->setEnabled(false);
        }
    }
    OnCommand(kDelete, [this] { DeleteSelected(); });
    OnCommand(kShow, [this] { ToggleSelectedShown(); });
    if (listBox != nullptr) {
        connect(listBox, &QListWidget::currentRowChanged, this, [this] { UpdateShowButton(); });
    }
    OnCommand(platform::kIdOk, [this] { CloseList(); });
    OnCommand(platform::kIdCancel, [this] { CloseList(); });
}

void QBObjectViewDlg::SetupWindow() {
    // Set here, not in showEvent, so that a set-up made before the first showing is not repeated;
    // later showings keep the lines and the selection.
    listSetUp_ = true;
    if (listBox != nullptr) {
        listBox->clear();
        for (const std::string& line : objectViewXfer.lines) {
            listBox->addItem(QString::fromStdString(line));
        }
        listBox->setCurrentRow(objectViewXfer.selection);
    }
    RefreshList();
}

void QBObjectViewDlg::showEvent(QShowEvent* event) {
    // Shown by its frame without Create(): set up now.
    if (!listSetUp_) {
        SetupWindow();
    }
    platform::Dialog::showEvent(event);
}

void QBObjectViewDlg::RefreshList() {
    if (listBox == nullptr) {
        return;
    }
    listBox->clear();
    for (int i = 0; i < objects->Count(); ++i) {
        std::string line;
        objects->At(i)->Describe(line);
        listBox->addItem(QString::fromStdString(line));
    }
    listBox->setCurrentRow(0);
    UpdateShowButton();
}

void QBObjectViewDlg::UpdateDescriptions() {
    if (listBox == nullptr) {
        return;
    }
    QStringList lines;
    for (int i = 0; i < objects->Count(); ++i) {
        std::string line;
        objects->At(i)->Describe(line);
        lines.push_back(QString::fromStdString(line));
    }
    QStringList shown;
    for (int i = 0; i < listBox->count(); ++i) {
        shown.push_back(listBox->item(i)->text());
    }
    // Refilling clears the current row, so a list whose text is unchanged is left alone.
    if (lines == shown) {
        return;
    }
    const int row = listBox->currentRow();
    listBox->clear();
    listBox->addItems(lines);
    // The old row is kept within the new lines: row 5 of 3 lines becomes 2, and no row (-1)
    // becomes 0. The upper bound is applied last, so an empty list gives -1, which selects
    // nothing.
    listBox->setCurrentRow(std::min(std::max(row, 0), static_cast<int>(lines.size()) - 1));
    UpdateShowButton();
}

void QBObjectViewDlg::UpdateShowButton() {
    if (showButton == nullptr) {
        return;
    }
    const int line = SelectedLine();
    // The test of line comes first because At must not be asked for -1; without a selection the
    // button reads "Show".
    const bool hide = line >= 0 && objects->At(line)->IsShown();
    showButton->setText(hide ? tr("Hide") : tr("Show"));
}

// Gives an index that is valid for objects->At at the time of the call, or -1. Ask again after any
// change to the objects.
int QBObjectViewDlg::SelectedLine() const {
    if (listBox == nullptr) {
        return -1;
    }
    const int line = listBox->currentRow();
    // Another list of the same document may have changed the objects since this one
    // was filled; a line past the end names nothing.
    return line >= 0 && line < objects->Count() ? line : -1;
}

void QBObjectViewDlg::DeleteSelected() {
    const int line = SelectedLine();
    if (line < 0) {
        return;
    }
    // Taken before the object goes, as undo needs the content with the object still in it.
    ModelContent before = ModelContent::Take(*objects);
    const LObject& doomed = *objects->At(line);
    // Watchers are told while the object still exists, so they can compare and drop their
    // pointers. After DestroyAt the reference doomed must not be used.
    ForEachWatcher(*document,
                   [&doomed](ModelObjectWatcher& watcher) { watcher.ObjectDestroying(doomed); });
    objects->DestroyAt(line);
    RefreshList();
    // The second notice comes once the object is gone, so views that show objects by position can
    // read the new order and length.
    ForEachWatcher(*document, [](ModelObjectWatcher& watcher) { watcher.ObjectsChanged(); });
    ReportEdit(*document, std::move(before));
}

void QBObjectViewDlg::ToggleSelectedShown() {
    const int line = SelectedLine();
    if (line < 0) {
        return;
    }
    ModelContent before = ModelContent::Take(*objects);
    objects->At(line)->ToggleShown();
    ReportEdit(*document, std::move(before));
    RefreshList();
    // RefreshList has moved the selection to the first line; the remembered index puts it back,
    // which holds because showing or hiding leaves the object's position alone.
    listBox->setCurrentRow(line);
    UpdateShowButton();
}

void QBObjectViewDlg::resizeEvent(QResizeEvent* event) {
    platform::Dialog::resizeEvent(event);
    if (listBox != nullptr) {
        // A dialog of 300 by 200 gives a list box of 282 by 159; the lower bound keeps a very
        // small dialog from asking for a negative size.
        listBox->resize(std::max(width() - kListWidthMargin, 0),
                        std::max(height() - kListHeightMargin, 0));
    }
}

void QBObjectViewDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        // With the focus on a button Enter presses that button; anywhere else it closes the list.
        // Either way the key stops here and does not reach the base class.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            CloseList();
        }
        return;
    }
    platform::Dialog::keyPressEvent(event);
}

void QBObjectViewDlg::closeEvent(QCloseEvent* event) {
    event->accept();
}

void QBObjectViewDlg::CloseList() {
    // The list may sit several widgets below its frame, so the search climbs the parents. Closing
    // the frame takes the list with it, while hiding the list alone would leave an empty frame;
    // hide serves a list that has no frame.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
            frame->close();
            return;
        }
    }
    hide();
}
