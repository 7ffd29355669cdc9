// A run of the program for the recovery tests to kill: the real application object and
// event loop, an edit made through the windows' own input (a drag in the work view, or
// typing in a script), and once the recovery copy of that edit is on disk, one line on
// standard output: "READY <the copy's content in base64>". Then it runs until killed.
//
//   recovery_child <config folder> model
//   recovery_child <config folder> script <file.POV>

#include "gui/app/qb_app.h"
#include "gui/workview/qbqbm_work_view.h"
#include "platform/doc_manager.h"
#include "platform/document.h"
#include "platform/edit_view.h"
#include "platform/guarded_application.h"
#include "platform/mdi_frame.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

namespace {

void Mouse(QWidget& view, QEvent::Type type, int x, int y) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), view.mapToGlobal(QPointF(x, y)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

// Drags the field under the window's centre with the Select tool.
bool EditModel(QBApp& app) {
    auto* view = dynamic_cast<QBQBMWorkView*>(app.ActiveView());
    if (view == nullptr || view->RenderCount() == 0) {
        return false;
    }
    app.GetMainWindow()->ExecuteCommand(9);
    const int x = view->width() / 2, y = view->height() / 2;
    Mouse(*view, QEvent::MouseButtonPress, x, y);
    Mouse(*view, QEvent::MouseMove, x + 20, y - 10);
    Mouse(*view, QEvent::MouseMove, x + 40, y - 20);
    Mouse(*view, QEvent::MouseButtonRelease, x + 40, y - 20);
    return view->GetDocument().IsDirty();
}

bool EditScript(QBApp& app) {
    auto* editor = dynamic_cast<platform::EditView*>(app.ActiveView());
    if (editor == nullptr) {
        return false;
    }
    for (const QChar c : QStringLiteral("// kept through a kill\n")) {
        const bool newLine = c == QLatin1Char('\n');
        QKeyEvent press(QEvent::KeyPress, newLine ? Qt::Key_Return : 0, Qt::NoModifier,
                        newLine ? QStringLiteral("\r") : QString(c));
        QCoreApplication::sendEvent(editor, &press);
    }
    return editor->GetDocument().IsDirty();
}

bool CopyWritten() {
    const QDir root(platform::ConfigFolder() + QStringLiteral("/recovery"));
    for (const QString& run : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QDir(root.filePath(run))
                 .entryList({QStringLiteral("*.json")}, QDir::Files)
                 .isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: recovery_child <config folder> model|script [file]\n", stderr);
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", argv[1]);
    const bool model = qstrcmp(argv[2], "model") == 0;
    platform::GuardedApplication qt(argc, argv);
    QBApp app;
    app.recoveryDelayMs = 100;
    if (!model && argc > 3) {
        app.OpenStartupFiles({QString::fromLocal8Bit(argv[3])});
    }
    bool edited = false;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close(); // the About box
            return;
        }
        if (app.Recovery() == nullptr) {
            return;
        }
        if (!edited) {
            edited = model ? EditModel(app) : EditScript(app);
            return;
        }
        if (CopyWritten()) {
            step.stop();
            QByteArray bytes;
            app.ActiveView()->GetDocument().RecoveryBytes(bytes);
            std::printf("READY %s\n", bytes.toBase64().constData());
            std::fflush(stdout);
        }
    });
    step.start(20);
    return app.Run();
}
