#pragma once
// The object list: one line per object of a model document, with Delete and Show. A
// modeless dialog that serves as the window of an object list view in a child frame;
// its list box follows the dialog's size.

#include "platform/dialog.h"

class LObjectList;
class QListWidget;
class QPushButton;
namespace platform {
class Document;
}

inline constexpr int kObjectViewDialogId = 6;

class QBObjectViewDlg : public platform::Dialog {
    Q_OBJECT
public:
    // objects is document's list of objects; neither is owned.
    QBObjectViewDlg(platform::Document& document, LObjectList& objects, QWidget* parent,
                    int resourceId = kObjectViewDialogId);

    // Rebuilds the lines from the document and selects the first.
    void RefreshList();
    // After an edit of the model, in this list or elsewhere: the lines are described again and,
    // where one changed, replaced, keeping the current line. Nothing happens when none changed.
    void UpdateDescriptions();
    // Destroys the object of the selected line; nothing without a selection.
    void DeleteSelected();
    // Shows a hidden object or hides a shown one, keeping its line selected.
    void ToggleSelectedShown();
    // The Show button names what it does for the selected line: "Show" or "Hide".
    void UpdateShowButton();

    platform::Document* document;
    LObjectList* objects;
    QPushButton* deleteButton;
    QListWidget* listBox;
    QPushButton* modifyButton;
    QPushButton* attrButton;
    QPushButton* showButton;

protected:
    void SetupWindow() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The frame that holds the list asks it first when it closes: the list agrees.
    void closeEvent(QCloseEvent* event) override;

private:
    // Enter and Escape close the list, with the frame that holds it.
    void CloseList();
    int SelectedLine() const;

    bool listSetUp_ = false;
};
