#pragma once
// The main frame's client area. Files dropped on it are handed to the main frame, where
// the application opens them.

#include "platform/mdi_client.h"

class QBMDIClient : public platform::MdiClient {
    Q_OBJECT
public:
    explicit QBMDIClient(QWidget* parent = nullptr);
    ~QBMDIClient() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
