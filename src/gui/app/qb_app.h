#pragma once
// The program's application object: builds the main window with its control bars and
// status bar, shows the About box at start-up and opens the start-up model, answers the
// Help menu and context help, opens dropped files and frames every new view.

#include "platform/application.h"

#include <QCursor>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QBMDIClient;
class QBRecovery;
class QKeyEvent;
class QMenu;
namespace platform {
class ControlBar;
class Document;
class Printer;
class QuitSignals;
class RecentFiles;
class StatusBar;
} // namespace platform

class QBApp : public platform::Application {
public:
    QBApp();
    ~QBApp() override;

    void BuildMainWindow() override;
    void StartInstance() override;
    bool ConfirmClose() override;
    bool FilterMessage(QObject* receiver, QEvent* event) override;

    void ShowAboutBox();
    // Qt's box with the version and licence of the Qt the program runs on.
    void ShowAboutQt();
    void ShowHelpContents();
    void ShowHelpOnHelp();
    void OpenDroppedFiles(const QStringList& paths);
    // The window of an open document comes forward: its frame active, on top, restored
    // if it was an icon, and the main window active.
    void BringDocumentForward(platform::Document& document);
    // Files named on the command line: opened as dropped files are, once the program has
    // started (after the About box and the start-up model); at once when it already has.
    void OpenStartupFiles(const QStringList& paths);

    // The File menu's recently used files, kept in the settings file.
    const platform::RecentFiles& RecentFileList() const { return *recentFiles_; }
    void NoteRecentFile(const platform::Document& document);
    // Opens entry index of the list; a file that no longer exists is reported and leaves
    // the list, one already open comes to the front.
    void OpenRecentFile(int index);
    // Writes what is remembered between runs: the main window's placement, the recent
    // files, the render dialog's choices.
    void SaveSettings() const;
    // The recovery copies of this run; null before StartInstance.
    QBRecovery* Recovery() const { return recovery_.get(); }
    // How long after a document's last change its recovery copy is written.
    int recoveryDelayMs;

    // Client window of the main frame, owned by the frame.
    QBMDIClient* mdiClient = nullptr;
    // Left and right control bars and the status bar, owned by the frame.
    platform::ControlBar* commandBar = nullptr;
    platform::ControlBar* toolBar = nullptr;
    platform::StatusBar* statusBar = nullptr;
    // Print or preview runs in progress; views paint for the printer only while not 0.
    int printingCount = 0;
    // The printer every print command shares: made on first need, rebuilt when the system's
    // default printer has changed (qb_app_printer.cpp).
    std::unique_ptr<platform::Printer> printer;
    platform::Printer& EnsurePrinter();
    void RefreshPrinter();
    // Whether the last help call of a Help menu command succeeded.
    bool helpOpened = false;
    bool contextHelpMode = false;
    std::optional<QCursor> contextHelpCursor;

protected:
    void OnViewCreated(platform::View& view) override;
    void OnViewClosed(platform::View& view) override;

private:
    void BuildCommandBar();
    void BuildToolBar();
    void StartContextHelp();
    void EndContextHelp(bool releaseCursor);
    bool FilterKey(QObject* receiver, QKeyEvent& event);
    // F1 over an open menu: closes the menus and shows the highlighted item's topic.
    void ShowMenuItemHelp(QMenu& menu);

    // SIGTERM, SIGHUP or SIGINT: the run ends without questions, the unsaved work kept as
    // recovery copies and the settings saved.
    void QuitAtSignal();
    void LoadSettings();
    void CloseStartupModelReplacedBy(const std::vector<platform::Document*>& recovered,
                                     bool filesOpened);
    // A note in the status bar's hint line, for what the user must know but need not answer;
    // empty: the note goes.
    void ShowNote(const QString& text);

    bool f1Down_ = false;
    bool cursorOverridden_ = false;
    bool started_ = false;
    QStringList startupFiles_;
    std::unique_ptr<platform::RecentFiles> recentFiles_;
    std::unique_ptr<QBRecovery> recovery_;
    std::unique_ptr<platform::QuitSignals> quitSignals_;
    QString recoveryNote_; // the note that copies cannot be written, while it is shown
};

// The application object while one exists.
QBApp* TheApp();
