/*
 * Builds a visible main frame with an MDI client and a command target at the end of its chain,
 * then wraps named views in child frames on request. AddChild activates each child before
 * returning it, and Flush lets posted commands and closed frames take effect. The fixture owns the
 * documents, because the views only refer to them.
 */
#pragma once
// A main frame with an MDI client and views of a chosen kind, for the widget tests.

#include "qt_app.h"

#include "platform/doc_manager.h"
#include "platform/document.h"
#include "platform/mdi_child.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "platform/view.h"

#include <QCoreApplication>

#include <memory>
#include <string>

class NamedView : public platform::WindowView {
public:
    NamedView(platform::Document& document, std::string name)
        : platform::WindowView(document, nullptr), name_(std::move(name)) {}
    const char* GetViewName() const override { return name_.c_str(); }

private:
    std::string name_;
};

struct FrameFixture {
    FrameFixture() {
        QtApp();
        client = new platform::MdiClient;
        frame = std::make_unique<platform::MdiFrame>("Frame", 100, client);
        frame->SetChainTail({&tail});
        frame->resize(800, 600);
        frame->show();
    }
    // The frame goes first and takes its views along, while the documents they refer to still
    // exist.
    ~FrameFixture() {
        frame.reset();
        documents.clear();
    }

    // A child frame around a new view of its own document; menuId 0: no descriptor.
    platform::MdiChild* AddChild(const std::string& viewName, int menuId, int editCount) {
        documents.push_back(std::make_unique<platform::Document>());
        documents.back()->SetDocPath(
            QString::fromStdString("doc" + std::to_string(documents.size())));
        auto* view = new NamedView(*documents.back(), viewName);
        auto* child = new platform::MdiChild(*client, QString(), view, false);
        if (menuId != 0) {
            platform::MenuGroupCounts counts{};
            counts[platform::kGroupEdit] = editCount;
            child->SetMenuDescriptor(
                std::make_unique<platform::MenuDescriptor>(*res::FindMenu(menuId), counts));
        }
        child->Create();
        client->setActiveSubWindow(child);
        // Lets the activation settle, so callers can check the menu bar at once.
        QCoreApplication::processEvents();
        return child;
    }

    // Delivers queued commands and the deferred deletions of closed frames.
    static void Flush() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletions outside a running event loop, so
        // closed frames need this extra call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::CommandTarget tail;
    platform::MdiClient* client;
    std::unique_ptr<platform::MdiFrame> frame;
    std::vector<std::unique_ptr<platform::Document>> documents;
};
