// The main window, the dialogs and the help window open wholly on the screen's free area,
// and status-bar text never widens the window.
#include "app_fixture.h"

#include "platform/help_viewer.h"
#include "platform/settings.h"
#include "platform/status_bar.h"

#include <QDialog>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

QRect FreeArea(const QWidget& window) {
    return window.screen()->availableGeometry();
}

// The window with the frame that the window manager adds, or that a first start leaves
// room for while there is none.
QRect WithFrame(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    return frame != window.geometry() ? frame
                                      : window.geometry().marginsAdded(QMargins(8, 40, 8, 8));
}

} // namespace

TEST(WindowsOnScreen, ARememberedGeometryLargerThanTheScreenAndPastItsEdgeIsBroughtOnScreen) {
    QtApp();
    OwnConfigFolder config;
    {
        // As saved on a larger screen, or at a smaller scale factor.
        QWidget big;
        big.setGeometry(1500, 1200, 2400, 1800);
        const std::unique_ptr<QSettings> settings = platform::OpenSettings();
        platform::SaveWindowPlacement(*settings, QStringLiteral("MainWindow/geometry"), big);
    }
    StartedApp s(config.Path());
    EXPECT_TRUE(FreeArea(s.Frame()).contains(WithFrame(s.Frame())))
        << s.Frame().geometry().x() << "," << s.Frame().geometry().y() << " " << s.Frame().width()
        << "x" << s.Frame().height();
}

TEST(WindowsOnScreen, LongStatusTextNeverWidensTheWindow) {
    StartedApp s;
    const int width = s.Frame().width();
    const QString longText = QString(300, QLatin1Char('W'));
    s.app->statusBar->SetHintText(longText);
    s.app->statusBar->SetViewText(longText);
    Flush();
    EXPECT_EQ(s.Frame().width(), width);
    EXPECT_LE(s.Frame().minimumSizeHint().width(), FreeArea(s.Frame()).width())
        << "the window can still shrink to the screen";
}

TEST(WindowsOnScreen, ADialogThatFitsStaysWhereQtPutsIt) {
    StartedApp s;
    QDialog dialog(&s.Frame());
    dialog.resize(200, 100);
    dialog.show();
    Flush();
    const QPoint offCentre = dialog.geometry().center() - s.Frame().geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 60) << "centred over the main window";
}

TEST(WindowsOnScreen, AHelpWindowOrDialogTooLargeForTheScreenOpensWhollyOnIt) {
    StartedApp s;
    ASSERT_TRUE(s.app->Help().ShowContents());
    QWidget* help = s.app->Help().Window();
    help->hide();
    help->setGeometry(-300, 500, 3000, 2000);
    help->show();
    Flush();
    EXPECT_TRUE(FreeArea(*help).contains(WithFrame(*help)));

    QDialog dialog(&s.Frame());
    dialog.resize(2500, 100);
    dialog.show();
    Flush();
    EXPECT_TRUE(FreeArea(dialog).contains(WithFrame(dialog)));
}
