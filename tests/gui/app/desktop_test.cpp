// How the program meets the desktop: the entry docks match its windows to, and Qt's own
// About box.
#include "app_fixture.h"

#include "platform/menu_builder.h"

#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString DesktopEntryValue(const QString& key) {
    QFile entry(
        QStringLiteral(PEBBLE_SOURCE_DIR "/resources/desktop/org.pebbleyard.PebbleYard.desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return QString();
    }
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(entry.readAll())).captured(1);
}

} // namespace

TEST(Desktop, TheWindowsClassIsTheEntrysStartupWMClass) {
    StartedApp s;
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.pebbleyard.PebbleYard");
    // Under X11 the class of WM_CLASS is the application's name.
    EXPECT_EQ(QCoreApplication::applicationName(), "pebble-yard");
    EXPECT_EQ(DesktopEntryValue("StartupWMClass"), QCoreApplication::applicationName());
}

TEST(Desktop, AboutQtIsInTheHelpMenuAndShowsQtsOwnBox) {
    StartedApp s;
    QAction* item = platform::FindCommandItem(s.Frame().menuBar(), 2010);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "About &Qt...");
    EXPECT_TRUE(QFile::exists(":/help/2010.html"));
    QString shown;
    // Looks for the box until it is there: it opens once the command has been routed.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown, &closer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + "|" + box->text();
            closer.stop();
            box->accept();
        }
    });
    closer.start(10);
    s.Frame().PostCommand(2010);
    Flush();
    EXPECT_TRUE(shown.contains("Qt")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromLatin1(qVersion()))) << "the Qt it runs on";
}
