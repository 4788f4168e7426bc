// The picture of the window saved by the screenshot aid: read back from what the window drew, yet
// the same pixels as a fresh drawing of it, including a change it has not painted yet.
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "ui/window_picture.h"

namespace {

// What drawing the window anew gives, the picture's reference.
QImage drawnAnew(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage pictureOf(QWidget& window) {
    return kvr::windowPicture(window).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TestWindowPicture : public QObject {
    Q_OBJECT

private slots:
    void shownWindow_isWhatItDrew_evenWithARepaintPending() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("Output: 1080p60"));
        layout->addWidget(label);
        window.resize(320, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage first = pictureOf(window);
        QCOMPARE(first.size(), window.size() * window.devicePixelRatio());
        QCOMPARE(first, drawnAnew(window));

        // Not painted yet when the picture is asked for: it must show it all the same.
        label->setText(QStringLiteral("Output: 2160p24"));
        const QImage changed = pictureOf(window);
        QVERIFY(changed != first);
        QCOMPARE(changed, drawnAnew(window));
    }

    void windowNotShown_isDrawnForThePicture() {
        QWidget window;
        window.resize(200, 100);
        window.setStyleSheet(QStringLiteral("background: rgb(10, 200, 30)"));
        const QImage picture = pictureOf(window);
        QCOMPARE(picture.size(), QSize(200, 100));
        QCOMPARE(picture.pixelColor(100, 50), QColor(10, 200, 30));
    }
};

QTEST_MAIN(TestWindowPicture)
#include "tst_window_picture.moc"
