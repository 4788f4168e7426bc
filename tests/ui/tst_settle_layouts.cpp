// A window whose building and opening sequence changed sizes deep in its pages is laid out before
// its first paint, so that paint is its only one: no layout request is left for later turns of the
// event loop, where the tab widget would repaint the whole window.
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "support/event_counter.h"
#include "ui/settle_layouts.h"

using kvr::test::EventCounter;

class TestSettleLayouts : public QObject {
    Q_OBJECT

private slots:
    void changedDeepInAPage_laidOutBeforeTheFirstPaint_data() {
        QTest::addColumn<bool>("settled");
        QTest::newRow("settled") << true;
        // The fault this guards against, shown: without settling, the tab widget paints again.
        QTest::newRow("not settled") << false;
    }

    void changedDeepInAPage_laidOutBeforeTheFirstPaint() {
        QFETCH(bool, settled);
        QMainWindow window;
        auto* tabs = new QTabWidget;
        auto* page = new QWidget;
        auto* box = new QGroupBox(QStringLiteral("Output"), page);
        auto* row = new QHBoxLayout(box);
        auto* reply = new QLabel(QStringLiteral("-"));
        row->addWidget(new QPushButton(QStringLiteral("Send")));
        row->addWidget(reply);
        (new QVBoxLayout(page))->addWidget(box);
        tabs->addTab(page, QStringLiteral("USB"));
        window.setCentralWidget(tabs);
        window.show();
        // As the opening sequence does once the window is shown: a text that changes a size hint.
        reply->setText(QStringLiteral("KVR-4100 v1.30, Kestrel Summit"));

        if (settled) {
            kvr::settlePendingLayouts();
        }
        const EventCounter tabPaints(QEvent::Paint, tabs);
        const EventCounter layoutRequests(QEvent::LayoutRequest, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int turn = 0; turn < 8; ++turn) {
            QCoreApplication::processEvents();
        }

        QCOMPARE(tabPaints.count == 1 && layoutRequests.count == 0, settled);
        QVERIFY(tabPaints.count >= 1);
        QVERIFY(reply->width() >= reply->sizeHint().width());
    }
};

QTEST_MAIN(TestSettleLayouts)
#include "tst_settle_layouts.moc"
