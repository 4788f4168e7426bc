// A widget repainted synchronously at each step of a run (the analyzer's testfield) is painted
// alone: the widgets under it are not painted again, its frame is put down as a picture instead of
// being drawn again, and a result table changed by the same steps waits for the next turn of the
// event loop. What the window shows stays the same, pixel for pixel.
#include <algorithm>

#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPaintEngine>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "panel/list_box.h"
#include "support/event_counter.h"
#include "ui/list_box_view.h"
#include "ui/own_background.h"

namespace {

// What a window shows on screen: its backing store, not a fresh rendering of it.
QImage onScreen(const QWidget& window) {
    return window.windowHandle()->screen()->grabWindow(window.winId()).toImage();
}

// A white window, a tab widget and a field on its page, as the analyzer tab is laid out. The page
// fills itself with bands of colour, so that what shows at the field's corners is neither the
// window's white nor the same at another place.
struct FieldWindow {
    QMainWindow window;
    QWidget* page = nullptr;
    QVBoxLayout* column = nullptr;
    QLineEdit* field = nullptr;

    FieldWindow() {
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        auto* tabs = new QTabWidget(&window);
        page = new QWidget;
        // Bands 7 pixels high: a field moved by 25 pixels sits on other colours.
        QImage bands(1, 14, QImage::Format_RGB32);
        for (int y = 0; y < bands.height(); ++y) {
            bands.setPixelColor(0, y, y < 7 ? QColor(250, 250, 240) : QColor(120, 140, 160));
        }
        QPalette shaded = page->palette();
        shaded.setBrush(QPalette::Window, QBrush(bands));
        page->setPalette(shaded);
        page->setAutoFillBackground(true);
        column = new QVBoxLayout(page);
        field = new QLineEdit(page);
        column->addWidget(field);
        column->addStretch(1);
        tabs->addTab(page, QStringLiteral("Analyzer"));
        window.setCentralWidget(tabs);
        window.resize(400, 200);
        window.show();
    }
};

// Counts what a painter puts on it: pictures, shapes and lines, and text.
class CountingEngine final : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice* /*device*/) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& /*state*/) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF& /*r*/, const QPixmap& /*pm*/, const QRectF& /*sr*/) override {
        ++pictures;
    }
    void drawImage(const QRectF& /*r*/, const QImage& /*pm*/, const QRectF& /*sr*/,
                   Qt::ImageConversionFlags /*flags*/) override {
        ++pictures;
    }
    void drawPath(const QPainterPath& /*path*/) override { ++shapes; }
    void drawPolygon(const QPointF* /*points*/, int /*pointCount*/,
                     PolygonDrawMode /*mode*/) override {
        ++shapes;
    }
    void drawLines(const QLineF* /*lines*/, int /*lineCount*/) override { ++shapes; }
    void drawRects(const QRectF* /*rects*/, int /*rectCount*/) override { ++shapes; }
    void drawTextItem(const QPointF& /*p*/, const QTextItem& /*textItem*/) override { ++texts; }

    int pictures = 0;
    int shapes = 0;
    int texts = 0;
};

class CountingDevice final : public QPaintDevice {
public:
    // `size` in logical pixels; the device has `ratio` times as many.
    explicit CountingDevice(QSize size, int ratio = 1) : m_size(size * ratio), m_ratio(ratio) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable CountingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return m_ratio;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(m_ratio * devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    int m_ratio;
};

}  // namespace

class TestStepRepaint : public QObject {
    Q_OBJECT

private slots:
    void ownBackground_fieldRepaintsAlone_samePixels();
    void ownBackground_frameIsPutDownAsAPicture();
    void ownBackground_followsTheScreensPixelRatio();
    void listChanges_paintedAtNextTurn();
};

void TestStepRepaint::ownBackground_fieldRepaintsAlone_samePixels() {
    FieldWindow plain;
    FieldWindow alone;
    kvr::paintOwnBackground(alone.field);
    QVERIFY(QTest::qWaitForWindowExposed(&plain.window));
    QVERIFY(QTest::qWaitForWindowExposed(&alone.window));
    QCoreApplication::processEvents();
    kvr::test::EventCounter plainPage(QEvent::Paint, plain.page);
    kvr::test::EventCounter alonePage(QEvent::Paint, alone.page);

    // Each step repaints the field over what the previous step left: antialiased corners painted
    // over themselves would darken, a corner left unpainted would show the wrong colour.
    for (int step = 0; step < 12; ++step) {
        for (FieldWindow* w : {&plain, &alone}) {
            w->field->setText(QStringLiteral("940 %1 512").arg(step * 73));
            w->field->repaint();
        }
        QCOMPARE(onScreen(alone.window), onScreen(plain.window));
        if (step == 6) {
            // The field moves down, its size kept: what lies under its new place is taken again.
            for (FieldWindow* w : {&plain, &alone}) {
                QMargins margins = w->column->contentsMargins();
                margins.setTop(margins.top() + 25);
                w->column->setContentsMargins(margins);
                w->column->activate();
            }
            QCoreApplication::processEvents();
        }
        if (step == 9 || step == 10) {
            // The frame taken away and given back, the field's size and place kept: no event says
            // that the frame changed, and the picture of the frame follows all the same.
            for (FieldWindow* w : {&plain, &alone}) {
                w->field->setFixedHeight(w->field->height());
                w->field->setFrame(step == 10);
            }
        }
        if (step == 7) {
            // From here on every step is a plain repaint (the field's picture of what lies under
            // it is taken by rendering the page once, at the first paint after the move).
            plainPage.count = 0;
            alonePage.count = 0;
        }
    }
    QVERIFY2(plainPage.count > 0, "a plain field repaints the widgets under it");
    QCOMPARE(alonePage.count, 0);
    QCOMPARE(alone.window.grab().toImage(), plain.window.grab().toImage());
}

void TestStepRepaint::ownBackground_frameIsPutDownAsAPicture() {
    FieldWindow window;
    kvr::paintOwnBackground(window.field);
    window.field->setText(QStringLiteral("940 64 512"));
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));
    QCoreApplication::processEvents();

    CountingDevice device(window.field->size());
    window.field->render(&device);
    QVERIFY2(device.engine.texts > 0, "the field painted its text on the device");
    QVERIFY(device.engine.pictures > 0);
    // The frame's rounded outline, its shadow line and its filled inside are not drawn anew.
    QCOMPARE(device.engine.shapes, 0);

    // A plain field draws them.
    QLineEdit plain;
    plain.setText(window.field->text());
    plain.resize(window.field->size());
    CountingDevice plainDevice(plain.size());
    plain.render(&plainDevice);
    QVERIFY(plainDevice.engine.shapes > 0);
}

void TestStepRepaint::ownBackground_followsTheScreensPixelRatio() {
    FieldWindow moved;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto other = std::find_if(screens.begin(), screens.end(), [&moved](const QScreen* s) {
        return s->devicePixelRatio() != moved.window.devicePixelRatioF();
    });
    if (other == screens.end()) {
        // ctest gives this test a second screen at twice the pixels (tests/ui/two_screens.json).
        QSKIP("needs a second screen of another pixel ratio");
    }
    kvr::paintOwnBackground(moved.field);
    moved.field->setText(QStringLiteral("940 64 512"));
    QVERIFY(QTest::qWaitForWindowExposed(&moved.window));
    QCoreApplication::processEvents();

    // Dragged onto the other screen: the field neither moves nor changes size, only its pixel
    // ratio changes, and the pictures taken at the first screen's ratio are taken again.
    moved.window.windowHandle()->setScreen(*other);
    const qreal ratio = (*other)->devicePixelRatio();
    QCOMPARE(moved.field->devicePixelRatioF(), ratio);
    // A field first painted on that screen shows what the moved one must.
    FieldWindow fresh;
    fresh.window.windowHandle()->setScreen(*other);
    kvr::paintOwnBackground(fresh.field);
    fresh.field->setText(moved.field->text());
    QCOMPARE(fresh.field->size(), moved.field->size());
    QCOMPARE(moved.field->grab().toImage(), fresh.field->grab().toImage());

    // At that ratio the frame is still put down as a picture.
    CountingDevice device(moved.field->size(), static_cast<int>(ratio));
    moved.field->render(&device);
    QVERIFY(device.engine.pictures > 0);
    QCOMPARE(device.engine.shapes, 0);

    // On that screen it shows what a plain field shows.
    FieldWindow plain;
    plain.window.windowHandle()->setScreen(*other);
    plain.field->setText(moved.field->text());
    QVERIFY(QTest::qWaitForWindowExposed(&plain.window));
    QCoreApplication::processEvents();
    for (FieldWindow* w : {&moved, &plain}) {
        w->window.resize(300, 150);
    }
    QCoreApplication::processEvents();
    for (FieldWindow* w : {&moved, &plain}) {
        QCOMPARE(w->window.devicePixelRatioF(), ratio);
        w->field->repaint();
    }
    QCOMPARE(onScreen(moved.window), onScreen(plain.window));
}

void TestStepRepaint::listChanges_paintedAtNextTurn() {
    kvr::ListBox list(3);
    list.appendRow({"Black", "64", "64"});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    column->addWidget(field);
    kvr::ListBoxView::Options later;
    later.paintChangesAtNextTurn = true;
    auto* view = new kvr::ListBoxView(list, later, &window);
    column->addWidget(view);
    auto* reference = new kvr::ListBoxView(list, {}, &window);
    column->addWidget(reference);
    window.resize(300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const kvr::test::EventCounter viewPaints(QEvent::Paint, view->viewport());
    const kvr::test::EventCounter referencePaints(QEvent::Paint, reference->viewport());

    // A run's steps, the event loop held: a row added, a cell written, a reset, each followed by
    // the field's synchronous repaint.
    list.appendRow({"Gray 50", "", ""});
    field->repaint();
    list.setCell(1, 1, "502");
    field->repaint();
    QCOMPARE(view->model()->rowCount(), 2);
    QCOMPARE(view->model()->index(1, 1).data().toString(), QStringLiteral("502"));
    list.removeAllRows();
    list.appendRow({"White", "940", "940"});
    field->repaint();
    QVERIFY2(referencePaints.count > 0, "a view without the option is painted in the repaints");
    QCOMPARE(viewPaints.count, 0);

    // The next turn of the event loop paints the view, in that turn.
    QCoreApplication::processEvents();
    QVERIFY(viewPaints.count > 0);
    // On screen, the held view now shows what the view painted at once shows.
    const QImage screen = onScreen(window);
    const auto shown = [&screen, &window](const QWidget* viewport) {
        return screen.copy(QRect(viewport->mapTo(&window, QPoint(0, 0)), viewport->size()));
    };
    QCOMPARE(shown(view->viewport()), shown(reference->viewport()));
    QCOMPARE(view->model()->rowCount(), 1);
}

QTEST_MAIN(TestStepRepaint)
#include "tst_step_repaint.moc"
