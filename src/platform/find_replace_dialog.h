#pragma once
// The modeless Find and Replace dialogs of the edit view: the text to find (and to put
// in), match case, whole words, direction. The buttons only announce what was asked;
// the view searches.

#include "platform/text_search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Find, Replace };

    FindReplaceDialog(QWidget* parent, Kind kind, const SearchOptions& options);

    Kind GetKind() const { return kind_; }
    // The choices as the controls show them now.
    SearchOptions Options() const;

    QLineEdit* findEdit = nullptr;
    QLineEdit* replaceEdit = nullptr; // null in the Find dialog
    QCheckBox* matchCaseBox = nullptr;
    QCheckBox* wholeWordBox = nullptr;
    QRadioButton* upButton = nullptr;
    QRadioButton* downButton = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* replaceButton = nullptr;    // null in the Find dialog
    QPushButton* replaceAllButton = nullptr; // null in the Find dialog

signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();

private:
    void UpdateButtons();

    Kind kind_;
};

} // namespace platform
