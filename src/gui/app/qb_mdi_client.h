#pragma once
// The main frame's client area. Files dropped on it are handed to the main frame, where
// the application opens them. It prints, sets up the printer for and previews the view of
// the active child frame (qb_mdi_client_print.cpp).

#include "platform/mdi_client.h"

class QBMDIClient : public platform::MdiClient {
    Q_OBJECT
public:
    explicit QBMDIClient(QWidget* parent = nullptr);
    ~QBMDIClient() override;

    void PrintActiveView();
    void SetupPrinter();
    void PreviewActiveView();
    void EnablePrintCommands(platform::CommandEnabler& enabler);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void RegisterPrintCommands();
};
