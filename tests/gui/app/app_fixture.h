#pragma once
// The program's QApplication for the shell tests, and a started QBApp whose About box
// is closed as soon as it shows.

#include "gui/app/qb_app.h"
#include "platform/doc_manager.h"
#include "platform/guarded_application.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline platform::GuardedApplication& QtApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return new platform::GuardedApplication(argc, argv);
    }();
    return *app;
}

inline void Flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Message {
    QString text, caption;
};

inline constexpr int kTestRecoveryDelayMs = 50;

// Points the user's config folder (settings, recovery copies) at a folder of its own for
// as long as it lives.
struct OwnConfigFolder {
    OwnConfigFolder() : previous(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    }
    ~OwnConfigFolder() { qputenv("XDG_CONFIG_HOME", previous); }
    QString Path() const { return folder.path(); }

    QTemporaryDir folder;
    QByteArray previous;
};

// Runs in an empty working directory, so a file the program might create shows, with a
// config folder of its own unless given one (a restart shares the last run's).
struct StartedApp {
    explicit StartedApp(const QString& configHome = QString(),
                        const QStringList& startupFiles = {}) {
        QtApp();
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME",
                (configHome.isEmpty() ? ownConfig.path() : configHome).toLocal8Bit());
        previousDir = QDir::currentPath();
        QDir::setCurrent(workDir.path());
        platform::SetMessageBoxHook([this](const QString& text, const QString& caption, unsigned) {
            messages.push_back({text, caption});
            return 1;
        });
        app = std::make_unique<QBApp>();
        // Recovery copies follow soon after an edit, so a test need not wait long.
        app->recoveryDelayMs = kTestRecoveryDelayMs;
        app->OpenStartupFiles(startupFiles);
        QTimer::singleShot(0, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            aboutShown = modal != nullptr && modal->objectName() == "aboutBox";
            documentsWhileAbout = app->GetDocManager().Documents().size();
            if (modal != nullptr) {
                modal->close();
            }
        });
        app->StartInstance();
        Flush();
    }
    ~StartedApp() {
        app.reset();
        Flush();
        platform::SetMessageBoxHook({});
        QDir::setCurrent(previousDir);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }
    platform::MdiFrame& Frame() const { return *app->GetMainWindow(); }

    QTemporaryDir workDir;
    QTemporaryDir ownConfig;
    QByteArray previousConfig;
    QString previousDir;
    std::unique_ptr<QBApp> app;
    bool aboutShown = false;
    std::size_t documentsWhileAbout = 99;
    std::vector<Message> messages;
};
