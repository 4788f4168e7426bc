#include "app/qt_timer.h"

#include <QCoreApplication>

namespace kvr {

QtTimer::QtTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_due) {
            m_due();
        }
    });
}

void QtTimer::start(std::chrono::milliseconds delay, std::function<void()> due) {
    m_due = std::move(due);
    // Without an event loop (a headless check) nothing could fire it; the closing save remains.
    if (QCoreApplication::instance() != nullptr) {
        m_timer.start(delay);
    }
}

void QtTimer::stop() {
    m_timer.stop();
}

bool QtTimer::isActive() const {
    return m_timer.isActive();
}

}  // namespace kvr
