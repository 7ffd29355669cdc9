#pragma once
// The About box, shown modally at start-up and by Help About.

#include "platform/dialog.h"

class QBAboutDlg : public platform::Dialog {
    Q_OBJECT
public:
    explicit QBAboutDlg(QWidget* parent);
};
