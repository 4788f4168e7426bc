// A shown window's backing store brought into memory on another CPU before its first paint: every
// page of it is there once that work is done, and the paint draws the same picture as without.
#include <cstdint>

#include <QBackingStore>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

#include "ui/backing_store_fault_in.h"
#include "ui/window_picture.h"

namespace {

// A window like the program's: its own white background, a frame, text and a button.
class SmallWindow : public QMainWindow {
public:
    SmallWindow() {
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        auto* box = new QGroupBox(QStringLiteral("Output"));
        auto* column = new QVBoxLayout(box);
        column->addWidget(new QLabel(QStringLiteral("RGB-Video")));
        column->addWidget(new QPushButton(QStringLiteral("Quick Setup")));
        setCentralWidget(box);
        setFixedSize(832, 619);
    }

    const QImage* store() const {
        QPaintDevice* device = backingStore()->paintDevice();
        return device != nullptr && device->devType() == QInternal::Image
                   ? static_cast<const QImage*>(device)
                   : nullptr;
    }
};

// How many of the pages that hold the image's pixels are in memory, and how many there are.
std::pair<int, int> residentPages(const QImage& image) {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(image.constBits());
    const std::uintptr_t begin = first & ~(pageSize - 1);
    const std::uintptr_t end = first + static_cast<std::uintptr_t>(image.sizeInBytes());
    std::vector<unsigned char> resident((end - begin + pageSize - 1) / pageSize);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) {
        return {-1, -1};
    }
    const auto count = std::count_if(resident.begin(), resident.end(),
                                     [](unsigned char page) { return (page & 1) != 0; });
    return {static_cast<int>(count), static_cast<int>(resident.size())};
}

}  // namespace

class TestBackingStoreFaultIn : public QObject {
    Q_OBJECT

private slots:
    void beforeTheFirstPaint_everyPageInMemory_samePicture();
};

void TestBackingStoreFaultIn::beforeTheFirstPaint_everyPageInMemory_samePicture() {
    SmallWindow plain;
    SmallWindow faultedIn;
    plain.show();
    faultedIn.show();

    // Without it: the store, sized as the first paint sizes it, is fresh memory not yet touched.
    plain.backingStore()->resize(plain.size());
    QVERIFY(plain.store() != nullptr);
    const auto [plainResident, plainPages] = residentPages(*plain.store());
    QVERIFY(plainPages > 400);
    QVERIFY2(plainResident < plainPages / 2, "the test needs a store in fresh memory");

    auto bringingIn = kvr::faultInBackingStore(faultedIn);
    QVERIFY(bringingIn != nullptr);
    bringingIn.reset();
    QCOMPARE(faultedIn.backingStore()->size(), faultedIn.size());
    QVERIFY(faultedIn.store() != nullptr);
    const auto [resident, pages] = residentPages(*faultedIn.store());
    QCOMPARE(resident, pages);

    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(QTest::qWaitForWindowExposed(&faultedIn));
    QCOMPARE(kvr::windowPicture(faultedIn).toImage(), kvr::windowPicture(plain).toImage());
}

QTEST_MAIN(TestBackingStoreFaultIn)
#include "tst_backing_store_fault_in.moc"
