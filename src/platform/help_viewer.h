#pragma once
// The help viewer: a window of our own showing HTML help topics, reached by command
// number, with a contents page and a page on using help.

#include <QRect>
#include <QString>

#include <memory>

class QTextBrowser;
class QWidget;

namespace platform {

// Where a window whose frame wants `wanted` goes so that it lies wholly within `available`
// (a screen's free area): a little below and right of `near` (the window it is opened
// from; when invalid, in the middle of the area), shrunk where the area is smaller, and
// moved in from any edge it would cross.
QRect PlaceWholly(const QRect& available, const QRect& near, const QSize& wanted);

class HelpViewer {
public:
    HelpViewer();
    ~HelpViewer();

    // Each shows its page and returns whether it could; false leaves the viewer as it was.
    bool ShowTopic(int commandId);
    bool ShowContents();
    bool ShowHelpOnHelp();
    // Closes the viewer window (the help system's quit request).
    void Quit();

    bool IsOpen() const;
    // The page shown last ("" before any).
    QString CurrentPage() const { return currentPage_; }
    QWidget* Window() const;

private:
    bool ShowPage(const QString& path);
    void KeepAboveMainWindow();

    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    QString currentPage_;
};

} // namespace platform
