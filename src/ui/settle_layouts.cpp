#include "settle_layouts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace kvr {

namespace {

// Counts the layout requests delivered, so the settling stops once a pass finds none waiting.
class LayoutRequestCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++count;
        }
        return false;
    }
};

// Far more than the window's nesting is deep; a layout that kept asking again would otherwise
// hold the start for ever.
constexpr int kMaxPasses = 64;

}  // namespace

void settlePendingLayouts() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    LayoutRequestCounter counter;
    application->installEventFilter(&counter);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const int before = counter.count;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (counter.count == before) {
            break;
        }
    }
    application->removeEventFilter(&counter);
}

}  // namespace kvr
