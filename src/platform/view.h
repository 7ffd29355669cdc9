#pragma once
// Views of documents. A view is a command target (first in the command chain while its
// frame is active) with a window. A WindowView is its own window; any other view names
// a window and lives as long as that window does.

#include "platform/command_target.h"

#include <QWidget>

namespace platform {

class Document;

class View : public CommandTarget {
public:
    explicit View(Document& document);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Document& GetDocument() const { return *document_; }

    // The view's kind; the application picks a child frame's menu by its first character.
    virtual const char* GetViewName() const = 0;
    virtual QWidget* GetWindow() = 0;
    // False when the view could not be made; it is then not shown.
    virtual bool IsOK() const { return true; }
    // Asked before this view's frame closes while other views keep the document open.
    virtual bool CanClose() { return true; }

    // The caption of the view's frame: the document's title, numbered when the document
    // has several listed views. A view may add to it (an editor marks unsaved changes).
    virtual QString Caption() const;
    // A window of the document itself: numbered in captions and listed in the Window
    // menu. A tool window over the document (an object list) is neither.
    virtual bool IsListedWindow() const { return true; }

    // What the status bar's view pane shows while this view is active (a picture's size
    // and zoom); empty for none. Asked at idle time.
    virtual QString StatusText() const { return QString(); }

    // The view whose window is window, or null.
    static View* FromWindow(const QWidget* window);

protected:
    // Links window to this view. A view that is not itself a widget is deleted with it.
    void RegisterWindow(QWidget* window, bool deleteWithWindow);

private:
    Document* document_;
};

class WindowView : public QWidget, public View {
    Q_OBJECT
public:
    WindowView(Document& document, QWidget* parent);
    QWidget* GetWindow() override { return this; }
};

// Closes the frame that holds view's window (or the window itself when it has no frame),
// which destroys the view.
void DestroyViewWindow(View& view);

} // namespace platform
