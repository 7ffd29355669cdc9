#pragma once
// The child frame of every view the program shows.

#include "platform/mdi_child.h"

class QBMDIChild : public platform::MdiChild {
    Q_OBJECT
public:
    QBMDIChild(platform::MdiClient& client, const QString& caption, QWidget* clientWindow,
               bool shrinkToClient = false);
    ~QBMDIChild() override;
};
