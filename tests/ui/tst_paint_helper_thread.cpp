// Painting that Qt hands to its thread pool in pieces starts no thread on the painting thread once
// the paint helper is there: a tab page's frame, as the window's first paint draws it, and a line
// taller than a hundred pixels, which Qt always splits.
#include <filesystem>
#include <iterator>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QtTest>

#include "ui/paint_helper_thread.h"
#include "ui/window_picture.h"

namespace {

long threadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

}  // namespace

class TestPaintHelperThread : public QObject {
    Q_OBJECT

private slots:
    void piecesOfAFill_goToTheHelper_noThreadStartedByThePaint();
};

void TestPaintHelperThread::piecesOfAFill_goToTheHelper_noThreadStartedByThePaint() {
    kvr::startPaintHelperThread().reset();
    const long threadsBefore = threadsOfThisProcess();

    QTabWidget window;
    window.addTab(new QLabel(QStringLiteral("User Values")), QStringLiteral("User Values"));
    window.resize(832, 619);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage picture = kvr::windowPicture(window).toImage();
    QCOMPARE(picture.size(), window.size() * window.devicePixelRatio());

    QImage tall(40, 1000, QImage::Format_ARGB32_Premultiplied);
    tall.fill(Qt::white);
    {
        QPainter painter(&tall);
        painter.setPen(QColor(0, 0, 255, 128));
        painter.drawLine(20, 0, 20, 999);
    }
    QCOMPARE(tall.pixelColor(20, 500), QColor(127, 127, 255));
    QCOMPARE(tall.pixelColor(10, 500), QColor(Qt::white));

    QCOMPARE(threadsOfThisProcess(), threadsBefore);
}

QTEST_MAIN(TestPaintHelperThread)
#include "tst_paint_helper_thread.moc"
