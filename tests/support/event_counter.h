// Counts the events of one type an object receives, or all objects of the application when none
// is named: a test's measure of how often something is painted or laid out.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace kvr::test {

class EventCounter final : public QObject {
public:
    explicit EventCounter(QEvent::Type type, QObject* watched = nullptr) : m_type(type) {
        (watched != nullptr ? watched : QCoreApplication::instance())->installEventFilter(this);
    }

    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == m_type) {
            ++count;
        }
        return false;
    }

private:
    QEvent::Type m_type;
};

}  // namespace kvr::test
