#pragma once
// A child frame in the MDI client. Its client window is a view's window; its caption is
// composed from the view's document. A child may carry a menu descriptor that merges
// into the main frame's menu bar while it is active.

#include "platform/command_target.h"
#include "platform/menu_descriptor.h"

#include <QMdiSubWindow>

#include <memory>

namespace platform {

class MdiClient;
class View;

class MdiChild : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    // An empty caption takes the caption of clientWindow's view. With shrinkToClient the
    // frame fits the client window's size; otherwise it gets a default size.
    MdiChild(MdiClient& client, const QString& caption, QWidget* clientWindow, bool shrinkToClient);
    ~MdiChild() override;

    MdiClient& Client() const { return *client_; }
    // The view shown in this frame, or null.
    View* GetView() const;

    void SetMenuDescriptor(std::unique_ptr<MenuDescriptor> descriptor);
    const MenuDescriptor* GetMenuDescriptor() const { return menuDescriptor_.get(); }

    // Shows the frame in its client.
    void Create();
    // Refreshes the caption from the view's document.
    void UpdateCaption();
    // Closes the frame without asking its view or document: the caller has asked them.
    void CloseAsked();
    // The frame's close was accepted; it is deleted at the next turn of the event loop.
    bool IsClosed() const { return closed_; }
    // The child frame that holds window, or null.
    static MdiChild* Holding(const QWidget* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void KeepInsideClient();

    MdiClient* client_;
    QString caption_;
    bool shrinkToClient_;
    std::unique_ptr<MenuDescriptor> menuDescriptor_;
    bool closed_ = false;
    bool asked_ = false;
};

} // namespace platform
