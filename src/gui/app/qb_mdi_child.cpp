/*
 * Hands its arguments to platform::MdiChild unchanged; QBApp::OnViewCreated makes one for each
 * view.
 */
#include "gui/app/qb_mdi_child.h"

QBMDIChild::QBMDIChild(platform::MdiClient& client, const QString& caption, QWidget* clientWindow,
                       bool shrinkToClient)
    : platform::MdiChild(client, caption, clientWindow, shrinkToClient) {}

QBMDIChild::~QBMDIChild() = default;
