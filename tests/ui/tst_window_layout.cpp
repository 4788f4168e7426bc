// The window's place and its command log dock as the user left them, across a restart, and a window
// whose monitor is gone brought back where it can be seen and dragged.
#include <functional>

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/controller.h"
#include "support/fake_clock.h"
#include "support/fake_dialogs.h"
#include "support/fake_port.h"
#include "ui/command_log_dock.h"
#include "ui/main_window.h"

namespace {

// One run of the program on the preferences folder: the window is shown, handed to the check, and
// closed the way the user closes it.
void runWindow(const QString& folder, const std::function<void(kvr::MainWindow&)>& check) {
    kvr::test::FakeClock clock;
    kvr::test::FakePort port{clock};
    kvr::test::FakeDialogs dialogs;
    kvr::Controller controller{port, clock, dialogs, folder.toStdString()};
    kvr::MainWindow window{controller};
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    check(window);
    window.close();
}

bool titleBarOnAScreen(const kvr::MainWindow& window) {
    const QRect frame = window.frameGeometry();
    const QPoint grip(frame.center().x(), frame.top() + 8);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(grip)) {
            return true;
        }
    }
    return false;
}

}  // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void placeAndDock_rememberedAcrossRestart();
    void monitorGone_windowComesBackOnScreen();
};

void TestWindowLayout::placeAndDock_rememberedAcrossRestart() {
    QTemporaryDir preferences;
    const QPoint place(37, 21);
    runWindow(preferences.path(), [&](kvr::MainWindow& window) {
        QCOMPARE(window.dockWidgetArea(window.commandLogDock()), Qt::BottomDockWidgetArea);
        QVERIFY(window.pos() != place);
        window.move(place);
        window.commandLogDock()->toggleViewAction()->trigger();
        window.addDockWidget(Qt::RightDockWidgetArea, window.commandLogDock());
    });
    runWindow(preferences.path(), [&](kvr::MainWindow& window) {
        QCOMPARE(window.pos(), place);
        QCOMPARE(window.dockWidgetArea(window.commandLogDock()), Qt::RightDockWidgetArea);
        QVERIFY(window.commandLogDock()->isVisible());
        // Shown by the restored layout, the dock has its table, built before it was shown.
        QVERIFY(window.commandLogDock()->findChild<QTableView*>("CommandLogView") != nullptr);
        // Hidden again from the View menu: the next start follows that, not the older layout.
        window.commandLogDock()->toggleViewAction()->trigger();
    });
    runWindow(preferences.path(), [&](kvr::MainWindow& window) {
        QCOMPARE(window.pos(), place);
        QVERIFY(!window.commandLogDock()->isVisible());
    });
}

void TestWindowLayout::monitorGone_windowComesBackOnScreen() {
    QTemporaryDir preferences;
    // Left on a second monitor far to the right and below, which is gone at the next start.
    runWindow(preferences.path(), [](kvr::MainWindow& window) { window.move(6000, 4000); });
    runWindow(preferences.path(), [](kvr::MainWindow& window) {
        QVERIFY2(titleBarOnAScreen(window), qPrintable(QStringLiteral("window at %1,%2")
                                                           .arg(window.frameGeometry().x())
                                                           .arg(window.frameGeometry().y())));
    });
}

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
