/*
 * Ties views to their document and their windows. A view attaches itself to its document for its
 * whole lifetime, and a window carries its view's address in a dynamic property, which leads from
 * a widget back to the view.
 */
#include "platform/view.h"

#include "platform/command_ids.h"
#include "platform/document.h"
#include "platform/resource_loader.h"

#include <QMdiSubWindow>
#include <QVariant>

namespace platform {

namespace {
constexpr const char* kViewProperty = "pebbleView";
}

View::View(Document& document) : document_(&document) {
    // The derived part is not built yet, so AttachView must not call the view's pure virtual
    // methods.
    document.AttachView(*this);
}

View::~View() {
    document_->DetachView(*this);
}

QString View::Caption() const {
    const Document& document = GetDocument();
    QString title = document.GetTitle().isEmpty() ? LoadString(kStrUntitled) : document.GetTitle();
    int listed = 0;
    int number = 0;
    for (const View* view : document.Views()) {
        if (view->IsListedWindow()) {
            ++listed;
            if (view == this) {
                number = listed;
            }
        }
    }
    // With listed, unlisted and listed views in that order, the captions end in ":1", nothing and
    // ":2".
    if (listed > 1 && number > 0) {
        title += QStringLiteral(":%1").arg(number);
    }
    return title;
}

View* View::FromWindow(const QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    // A window without the property yields 0, hence null.
    return reinterpret_cast<View*>(window->property(kViewProperty).value<quintptr>());
}

void View::RegisterWindow(QWidget* window, bool deleteWithWindow) {
    window->setProperty(kViewProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    if (deleteWithWindow) {
        // A WindowView passes false: it is the widget, already being destroyed when this signal
        // comes.
        QObject::connect(window, &QObject::destroyed, [this] { delete this; });
    }
}

WindowView::WindowView(Document& document, QWidget* parent) : QWidget(parent), View(document) {
    RegisterWindow(this, false);
}

void DestroyViewWindow(View& view) {
    QWidget* window = view.GetWindow();
    if (window == nullptr) {
        return;
    }
    for (QWidget* up = window->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
            delete frame;
            // Deleting the frame deletes the window inside it, so neither may be touched
            // afterwards.
            return;
        }
    }
    delete window;
}

} // namespace platform
