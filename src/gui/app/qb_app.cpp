#include "gui/app/qb_app.h"

#include "gui/app/doc_templates.h"
#include "gui/app/qb_about_dlg.h"
#include "gui/app/qb_mdi_child.h"
#include "gui/app/qb_mdi_client.h"
#include "gui/app/qb_recovery.h"

#include "core/model/message_hook.h"
#include "gui/modeldoc/qbm_document.h"
#include "gui/povedit/qb_pov_edit_view.h"
#include "gui/povedit/qb_pov_render_dlg.h"
#include "platform/control_bar.h"
#include "platform/doc_manager.h"
#include "platform/help_viewer.h"
#include "platform/mdi_frame.h"
#include "platform/menu_builder.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/quit_signals.h"
#include "platform/recent_files.h"
#include "platform/resource_loader.h"
#include "platform/settings.h"
#include "platform/status_bar.h"
#include "platform/view.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// 900 x 680 where the screen has room for it. A scaled desktop can leave less: then the
// window takes the screen's free area, less room for the window manager's frame, so the
// control bars and the status bar stay on screen.
QSize FirstWindowSize(const QWidget& frame) {
    const QSize wanted(900, 680);
    const QScreen* screen =
        frame.screen() != nullptr ? frame.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return wanted;
    }
    const QSize decorations(16, 48);
    return wanted.boundedTo(screen->availableGeometry().size() - decorations);
}

#ifndef PEBBLE_VERSION
#error "the build defines PEBBLE_VERSION"
#endif
// The title carries the same version as --version, the package and the metainfo.
constexpr const char* kAppName = "Pebble Yard v" PEBBLE_VERSION;
constexpr const char* kStartupDocument = "TEMP.QMD";
// The desktop entry's name without ".desktop", and the name that becomes the class of the
// windows' WM_CLASS under X11: the entry's StartupWMClass, so that docks and launchers
// match the windows to the entry however the program was started.
constexpr const char* kDesktopFileName = "org.pebbleyard.PebbleYard";
constexpr const char* kWindowClass = "pebble-yard";
constexpr int kGadgetFontPoints = 10;

// Separators are six window-border widths (one pixel each) in size.
int SeparatorSize() {
    constexpr int kWindowBorder = 1;
    return 6 * kWindowBorder;
}

// What a screen reader says a view is, by its kind (the first character of its name).
QString ViewDescription(const platform::View& view) {
    const char* name = view.GetViewName();
    switch (name != nullptr ? name[0] : '\0') {
    case '0':
        return QCoreApplication::translate("QBApp", "POV-Ray scene script");
    case '1':
        return QCoreApplication::translate(
            "QBApp", "3D work view of the model: pick, turn, move and size its fields "
                     "with the tool chosen in the toolbox");
    case '2':
        return QCoreApplication::translate("QBApp", "Picture");
    default:
        return QString();
    }
}

// The menu descriptor a child frame gets for its view's kind (the first character of the
// view name); null for views that bring no menu.
std::unique_ptr<platform::MenuDescriptor> DescriptorForView(const platform::View& view) {
    const char* name = view.GetViewName();
    // A null or empty name gives '\0', which falls to the default case and so brings no menu.
    const char kind = name != nullptr ? name[0] : '\0';
    int menuId = 0;
    platform::MenuGroupCounts counts{};
    switch (kind) {
    case '0':
        menuId = res::kMenuScriptView;
        counts[platform::kGroupEdit] = 2;
        break;
    case '1':
        menuId = res::kMenuWorkView;
        counts[platform::kGroupEdit] = 6;
        break;
    case '2':
        menuId = res::kMenuImageView;
        break;
    default:
        return nullptr;
    }
    const res::MenuResource* menu = res::FindMenu(menuId);
    return menu != nullptr ? std::make_unique<platform::MenuDescriptor>(*menu, counts) : nullptr;
}

} // namespace

// Null when no application exists or when the current one is not a QBApp; callers have to check.
QBApp* TheApp() {
    return dynamic_cast<QBApp*>(platform::Application::Current());
}

QBApp::QBApp()
    : platform::Application(QString::fromLatin1(kAppName)), recoveryDelayMs(kRecoveryDelayMs),
      recentFiles_(std::make_unique<platform::RecentFiles>()) {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    RegisterDocTemplates(GetDocManager());
    for (int i = 0; i < res::kRecentFileCommands; ++i) {
        OnCommand(res::kCmdRecentFile1 + i, [this, i] { OpenRecentFile(i); });
    }
    GetDocManager().documentSaved = [this](platform::Document& document) {
        NoteRecentFile(document);
    };
    GetDocManager().showOpenDocument = [this](platform::Document& document) {
        BringDocumentForward(document);
    };
    OnCommand(res::kCmdAbout, [this] { ShowAboutBox(); });
    OnCommand(res::kCmdAboutQt, [this] { ShowAboutQt(); });
    OnCommand(res::kCmdHelpContents, [this] { ShowHelpContents(); });
    OnCommand(res::kCmdHelpUsing, [this] { ShowHelpOnHelp(); });
    // The core's messages in the user's language, their arguments (numbers) filled in.
    SetModelMessageHook([this](const ModelMessage& message) {
        QString text = QCoreApplication::translate("ModelMessage", message.form.c_str());
        for (const std::string& argument : message.arguments) {
            text = text.arg(QString::fromStdString(argument));
        }
        platform::MessageBox(GetMainWindow(), text,
                             QCoreApplication::translate("ModelMessage", message.caption.c_str()),
                             platform::kMbOk | platform::kMbIconStop);
    });
    quitSignals_ = std::make_unique<platform::QuitSignals>([this](int) { QuitAtSignal(); });
}

QBApp::~QBApp() {
    platform::SetSettingsUnwritableNotice({});
    // Only a clean end takes the recovery copies away; a run left by an exception keeps
    // them for the next start.
    if (recovery_ && std::uncaught_exceptions() == 0) {
        recovery_->Finish();
    }
    recovery_.reset();
    quitSignals_.reset();
    SetModelMessageHook({});
    EndContextHelp(true);
    DestroyMainWindow();
}

void QBApp::BuildMainWindow() {
    mdiClient = new QBMDIClient;
    auto frame = std::make_unique<platform::MdiFrame>(Name(), res::kMenuMain, mdiClient);
    frame->setObjectName(QStringLiteral("mainFrame"));
    frame->setWindowIcon(platform::LoadIcon(res::kIconMainFrame));
    frame->SetAccelerators(platform::AcceleratorTable::FromResource(res::kAcceleratorsMain));
    frame->setAcceptDrops(true);
    frame->filesDropped = [this](const QStringList& paths) { OpenDroppedFiles(paths); };

    commandBar = new platform::ControlBar(Qt::Vertical, kGadgetFontPoints, frame.get());
    commandBar->setObjectName(QStringLiteral("commandBar"));
    commandBar->setProperty("windowId", res::kCommandBarId);
    commandBar->setWindowTitle(QCoreApplication::translate("QBApp", "Command Bar"));
    toolBar = new platform::ControlBar(Qt::Vertical, kGadgetFontPoints, frame.get());
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setWindowTitle(QCoreApplication::translate("QBApp", "Toolbox"));
    BuildCommandBar();
    BuildToolBar();
    frame->InsertBar(commandBar, Qt::LeftToolBarArea);
    frame->InsertBar(toolBar, Qt::RightToolBarArea);

    using platform::StatusMode;
    statusBar = new platform::StatusBar(
        {StatusMode::CapsLock, StatusMode::NumLock, StatusMode::ScrollLock, StatusMode::Overtype},
        kGadgetFontPoints, frame.get());
    frame->InsertStatusBar(statusBar);
    frame->resize(FirstWindowSize(*frame));
    frame->recentFiles = [this] { return recentFiles_->Paths(); };
    frame->recentFirstCommand = res::kCmdRecentFile1;
    if (const std::unique_ptr<QSettings> settings = platform::OpenSettings()) {
        platform::RestoreWindowPlacement(*settings, QStringLiteral("MainWindow/geometry"), *frame);
    }
    SetMainWindow(std::move(frame));
}

// Each button passes the same number twice, as its picture and as its command, so a new button
// here needs a bitmap stored under its command number.
void QBApp::BuildCommandBar() {
    const int gap = SeparatorSize();
    for (int command :
         {res::kCmdFileNew, res::kCmdFileOpen, res::kCmdFileSave, res::kCmdFileSaveAs}) {
        commandBar->AddButton(command, command);
    }
    commandBar->AddSeparator(gap);
    for (int command : {res::kCmdEditCut, res::kCmdEditCopy, res::kCmdEditPaste}) {
        commandBar->AddButton(command, command);
    }
    commandBar->AddSeparator(gap);
    commandBar->AddButton(res::kCmdEditUndo, res::kCmdEditUndo);
    commandBar->AddButton(res::kCmdEditRedo, res::kCmdEditRedo);
    commandBar->AddSeparator(gap);
    commandBar->AddButton(res::kCmdEditFind, res::kCmdEditFind);
    commandBar->AddButton(res::kCmdEditFindNext, res::kCmdEditFindNext);
    commandBar->AddSeparator(gap);
    commandBar->AddButton(res::kCmdFilePrint, res::kCmdFilePrint);
    commandBar->AddButton(res::kCmdFilePrintPreview, res::kCmdFilePrintPreview);
    commandBar->AddSeparator(gap);
    commandBar->AddButton(res::kCmdHelpContents, res::kCmdHelpContents);
}

void QBApp::BuildToolBar() {
    const int gap = SeparatorSize();
    toolBar->AddBitmap(res::kBitmapToolboxTitle)->setAccessibleName(toolBar->windowTitle());
    toolBar->AddSeparator(gap);
    toolBar->AddButton(res::kBitmapRender, res::kCmdRenderPovray);
    toolBar->AddSeparator(gap);
    toolBar->AddButton(res::kBitmapSelectTool, res::kCmdSelectTool);
    toolBar->AddButton(res::kBitmapRotateTool, res::kCmdRotateTool);
    toolBar->AddButton(res::kBitmapTranslateTool, res::kCmdTranslateTool);
    toolBar->AddButton(res::kBitmapSizerTool, res::kCmdSizerTool);
}

void QBApp::StartInstance() {
    platform::SetSettingsUnwritableNotice([this](const QString& path) {
        ShowNote(platform::LoadString(res::kStrSettingsUnwritable)
                     .replace(QLatin1String("%s"), QDir::toNativeSeparators(path)));
    });
    LoadSettings();
    platform::Application::StartInstance();
    recovery_ = std::make_unique<QBRecovery>(
        GetDocManager(), platform::ConfigFolder() + QStringLiteral("/recovery"), recoveryDelayMs);
    // A write waits while a mouse button is held, so that it never stalls a drag.
    recovery_->busy = [] { return QGuiApplication::mouseButtons() != Qt::NoButton; };
    // The user must know when work is unprotected or a setting will be forgotten.
    recovery_->copyUnwritable = [this](const platform::Document& document) {
        const QString name = document.HasOwnFile() ? QDir::toNativeSeparators(document.GetDocPath())
                                                   : (document.GetTitle().isEmpty()
                                                          ? platform::LoadString(res::kStrUntitled)
                                                          : document.GetTitle());
        recoveryNote_ =
            platform::LoadString(res::kStrRecoveryUnwritable).replace(QLatin1String("%s"), name);
        ShowNote(recoveryNote_);
    };
    recovery_->copiesWritableAgain = [this] {
        if (statusBar != nullptr && statusBar->Note() == recoveryNote_) {
            ShowNote(QString());
        }
    };
    ShowAboutBox();
    if (Ending()) {
        return; // a signal to quit came while the About box was up
    }
    platform::DocManager& manager = GetDocManager();
    const QString path = QString::fromLatin1(kStartupDocument);
    // The name only titles the document: it is made as a new model, so nothing is read,
    // and named afterwards without a file of its own, so that saving it asks for one
    // rather than overwriting whatever "TEMP.QMD" the working directory may hold.
    if (platform::DocTemplate* docTemplate = manager.MatchTemplate(path)) {
        platform::Document* document =
            manager.CreateDoc(*docTemplate, QString(), platform::kDtNewDocument);
        if (auto* model = dynamic_cast<QBMDocument*>(document)) {
            model->NameWithoutFile(path);
        }
    }
    started_ = true;
    const std::size_t beforeFiles = manager.Documents().size();
    OpenDroppedFiles(std::exchange(startupFiles_, {}));
    const bool filesOpened = manager.Documents().size() > beforeFiles;
    const std::vector<platform::Document*> recovered = recovery_->OfferOrphans(GetMainWindow());
    CloseStartupModelReplacedBy(recovered, filesOpened);
    IdleAction();
}

void QBApp::ShowNote(const QString& text) {
    if (statusBar != nullptr) {
        statusBar->SetNote(text);
    }
}

void QBApp::CloseStartupModelReplacedBy(const std::vector<platform::Document*>& recovered,
                                        bool filesOpened) {
    const QString name = QString::fromLatin1(kStartupDocument);
    const auto isStartupModel = [&name](const platform::Document* document) {
        return dynamic_cast<const QBMDocument*>(document) != nullptr && !document->HasOwnFile() &&
               document->GetTitle() == name;
    };
    if (!filesOpened && std::none_of(recovered.begin(), recovered.end(), isStartupModel)) {
        return;
    }
    // Files named on the command line, or a recovered start-up model, take the place of
    // the fresh one (so that only one "TEMP.QMD" stands open, and none that nobody asked
    // for); a fresh one already edited is left alone.
    platform::DocManager& manager = GetDocManager();
    for (const auto& document : manager.Documents()) {
        if (isStartupModel(document.get()) && !document->IsDirty() &&
            std::find(recovered.begin(), recovered.end(), document.get()) == recovered.end()) {
            manager.CloseDocument(*document);
            return;
        }
    }
}

void QBApp::QuitAtSignal() {
    if (Ending()) {
        return;
    }
    if (recovery_) {
        recovery_->KeepForNextStart();
        recovery_.reset();
    }
    SaveSettings();
    // The windows, the documents and every render with its folder go as the application
    // object is destroyed, without a question.
    EndRun(0);
}

// The base class decides first, and a refused close saves nothing. The settings are written here,
// while the main window still exists, because its placement is read from it.
bool QBApp::ConfirmClose() {
    const bool mayClose = platform::Application::ConfirmClose();
    if (mayClose) {
        SaveSettings();
    }
    if (mayClose && helpOpened) {
        Help().Quit();
    }
    return mayClose;
}

void QBApp::LoadSettings() {
    const std::unique_ptr<QSettings> settings = platform::OpenSettings();
    recentFiles_->Load(*settings);
    // A value outside the lists (a settings file edited by hand) keeps the default.
    bool ok = false;
    // A missing key or text that is no number sets ok to false, so it is not mistaken for a valid
    // 0. The largest index accepted is kPresetCount - 1.
    const int preset = settings->value(QStringLiteral("Render/preset")).toInt(&ok);
    if (ok && preset >= 0 && preset < QBPOVRenderDlg::kPresetCount) {
        QBPOVRenderDlg::presetIndex = preset;
    }
    const int quality = settings->value(QStringLiteral("Render/quality")).toInt(&ok);
    if (ok && quality >= 0 && quality < QBPOVRenderDlg::kQualityCount) {
        QBPOVRenderDlg::qualityIndex = quality;
    }
}

void QBApp::SaveSettings() const {
    const std::unique_ptr<QSettings> settings = platform::OpenSettings();
    if (GetMainWindow() != nullptr) {
        platform::SaveWindowPlacement(*settings, QStringLiteral("MainWindow/geometry"),
                                      *GetMainWindow());
    }
    recentFiles_->Save(*settings);
    settings->setValue(QStringLiteral("Render/preset"), QBPOVRenderDlg::presetIndex);
    settings->setValue(QStringLiteral("Render/quality"), QBPOVRenderDlg::qualityIndex);
    platform::StoreSettings(*settings);
}

void QBApp::NoteRecentFile(const platform::Document& document) {
    if (!document.HasOwnFile() || !QFileInfo(document.GetDocPath()).isFile()) {
        return;
    }
    recentFiles_->Add(document.GetDocPath());
    const std::unique_ptr<QSettings> settings = platform::OpenSettings();
    recentFiles_->Save(*settings);
    platform::StoreSettings(*settings);
}

void QBApp::OpenRecentFile(int index) {
    const QStringList& paths = recentFiles_->Paths();
    if (index < 0 || index >= paths.size()) {
        return;
    }
    const QString path = paths[index];
    platform::DocManager& manager = GetDocManager();
    if (platform::Document* open = manager.FindDocument(path)) {
        BringDocumentForward(*open);
        return;
    }
    if (!QFileInfo::exists(path)) {
        platform::MessageBox(GetMainWindow(),
                             platform::LoadString(res::kStrRecentFileMissing)
                                 .replace(QLatin1String("%s"), QDir::toNativeSeparators(path)),
                             Name(), platform::kMbOk | platform::kMbIconExclamation);
        recentFiles_->Remove(path);
        const std::unique_ptr<QSettings> settings = platform::OpenSettings();
        recentFiles_->Save(*settings);
        platform::StoreSettings(*settings);
        return;
    }
    if (platform::DocTemplate* docTemplate = manager.MatchTemplate(path)) {
        manager.CreateDoc(*docTemplate, path, 0);
    }
}

void QBApp::OpenStartupFiles(const QStringList& paths) {
    if (!started_) {
        // Appended, so that several calls before the start keep their order.
        startupFiles_ += paths;
        return;
    }
    OpenDroppedFiles(paths);
}

void QBApp::ShowAboutBox() {
    QBAboutDlg about(GetMainWindow());
    about.Execute();
}

void QBApp::ShowAboutQt() {
    // Qt's own title, so that Qt's translations name it.
    QMessageBox::aboutQt(GetMainWindow());
}

void QBApp::ShowHelpContents() {
    // The result is kept because ConfirmClose quits the help viewer only when helpOpened is true.
    helpOpened = Help().ShowContents();
}

void QBApp::ShowHelpOnHelp() {
    helpOpened = Help().ShowHelpOnHelp();
}

void QBApp::OpenDroppedFiles(const QStringList& paths) {
    platform::DocManager& manager = GetDocManager();
    for (const QString& path : paths) {
        // A file already open brings its window forward; a path that no template takes is
        // passed over silently.
        if (platform::Document* open = manager.FindDocument(path)) {
            BringDocumentForward(*open);
        } else if (platform::DocTemplate* docTemplate = manager.MatchTemplate(path)) {
            manager.CreateDoc(*docTemplate, path, 0);
        }
    }
}

void QBApp::BringDocumentForward(platform::Document& document) {
    if (document.Views().empty() || mdiClient == nullptr) {
        return;
    }
    if (mdiClient->BringForwardFrameOf(document.Views().front()->GetWindow())) {
        if (platform::MdiFrame* frame = GetMainWindow()) {
            frame->raise();
            frame->activateWindow();
        }
    }
}

void QBApp::OnViewCreated(platform::View& view) {
    if (GetMainWindow() == nullptr || mdiClient == nullptr) {
        return;
    }
    if (view.GetDocument().Views().size() == 1) {
        NoteRecentFile(view.GetDocument());
    }
    if (QWidget* window = view.GetWindow(); window != nullptr) {
        window->setAccessibleDescription(ViewDescription(view));
    }
    auto* child = new QBMDIChild(*mdiClient, QString(), view.GetWindow(), false);
    child->SetMenuDescriptor(DescriptorForView(view));
    child->setWindowIcon(platform::LoadIcon(res::kIconChildFrame));
    child->Create();
}

void QBApp::OnViewClosed(platform::View&) {}

// Can be called again while the mode is on, for example by a second Shift+F1. Qt stacks override
// cursors, so cursorOverridden_ allows one push only; with two pushes, the single restore in
// EndContextHelp would leave the help cursor showing.
void QBApp::StartContextHelp() {
    contextHelpMode = true;
    if (!contextHelpCursor) {
        contextHelpCursor = platform::LoadCursor(res::kCursorContextHelp);
    }
    if (!cursorOverridden_) {
        QApplication::setOverrideCursor(*contextHelpCursor);
        cursorOverridden_ = true;
    }
}

// Does no harm when the mode is off, so the destructor calls it unconditionally. With
// releaseCursor false the loaded cursor is kept for the next Shift+F1; with true it is dropped and
// loaded again when needed.
void QBApp::EndContextHelp(bool releaseCursor) {
    contextHelpMode = false;
    if (cursorOverridden_) {
        QApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
    }
    if (releaseCursor) {
        contextHelpCursor.reset();
    }
}

void QBApp::ShowMenuItemHelp(QMenu& menu) {
    // The highlighted item's topic, grayed or not, by its command; a popup item's by its
    // hint number (the Window popup's 24360). Nothing highlighted: the contents.
    const QAction* item = menu.activeAction();
    int topic = 0;
    if (item != nullptr) {
        // The topic is read before the menus close, since a closing menu can lose its active item.
        topic = item->menu() != nullptr ? platform::HintOf(item) : platform::CommandOf(item);
    }
    // Every open menu closes, as when an item is chosen.
    for (int open = 0; open < 16; ++open) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) {
            break;
        }
        popup->close();
    }
    if (topic == 0 || !Help().ShowTopic(topic)) {
        Help().ShowContents();
    }
}

// Returning true swallows the key. F1 is swallowed in all three cases, Escape only while context
// help is on, so that dialogs and menus otherwise still receive it.
bool QBApp::FilterKey(QObject*, QKeyEvent& event) {
    if (event.key() == Qt::Key_F1) {
        // Stays set until the key is released, so a command chosen with F1 held down shows its
        // help in FilterMessage.
        f1Down_ = true;
        // The key reaches the menu's window before the menu itself, so the open menu is
        // looked up rather than taken from the receiver.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            ShowMenuItemHelp(*menu);
        } else if ((event.modifiers() & Qt::ShiftModifier) != 0) {
            StartContextHelp();
        } else {
            Help().ShowContents();
        }
        return true;
    }
    if (event.key() == Qt::Key_Escape && contextHelpMode) {
        EndContextHelp(true);
        return true;
    }
    return false;
}

// Returning true keeps an event from its receiver. Key releases and deactivation only update
// f1Down_ and are passed on.
bool QBApp::FilterMessage(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return FilterKey(receiver, *static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        // A held key can produce automatic releases between its repeats; counting those would end
        // the held state while F1 is still down.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            f1Down_ = false;
        }
        return false;
    case QEvent::ApplicationDeactivate:
        // A release that went to another program's window must not leave F1 held.
        f1Down_ = false;
        return false;
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
        // The cursor stays the context-help cursor; menus still track the pointer.
        return contextHelpMode && qobject_cast<QMenu*>(receiver) == nullptr;
    default:
        break;
    }
    // The command is swallowed and its number used as the help topic. With F1 held, choosing File
    // Open shows the topic of kCmdFileOpen and opens no file. Context help ends after this one
    // command, but its cursor stays loaded.
    if (event->type() == platform::CommandEvent::EventType() && (contextHelpMode || f1Down_)) {
        const int command = static_cast<platform::CommandEvent*>(event)->Command();
        EndContextHelp(false);
        Help().ShowTopic(command);
        return true;
    }
    return false;
}
