#include "lazy_page.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kvr {

LazyPage::LazyPage(Build build, QWidget* parent) : QWidget(parent), m_build(std::move(build)) {}

QWidget* LazyPage::page() {
    if (m_page != nullptr) {
        return m_page;
    }
    m_page = std::exchange(m_build, nullptr)();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_page);
    // Laid out and shown at once, not at the next turn of the event loop, so that whatever chose
    // the tab (a click, the keyboard, a picture of the window) finds the page in place.
    fill->activate();
    placeInFocusChain();
    if (isVisible()) {
        m_page->show();
    }
    giveFocusIfArriving();
    return m_page;
}

void LazyPage::placeInFocusChain() {
    // A widget made late joins the end of the window's focus chain, after the pages of the tabs
    // to the right and the dock; the Tab key and the focus that follows a change of tab must meet
    // the page where a page built at the start sits: right after this placeholder.
    std::vector<QWidget*> focusable;
    for (QWidget* w = m_page; w == m_page || m_page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() != Qt::NoFocus) {
            focusable.push_back(w);
        }
    }
    // setTabOrder moves focusable widgets only; the placeholder is one for as long as it takes.
    setFocusPolicy(Qt::TabFocus);
    QWidget* before = this;
    for (QWidget* w : focusable) {
        setTabOrder(before, w);
        before = w;
    }
    setFocusPolicy(Qt::NoFocus);
}

void LazyPage::focusOnArrival(const QString& objectName) {
    if (isBuilt()) {
        return;
    }
    m_focusOnArrival = objectName;
    watchForArrival(true);
}

void LazyPage::watchForArrival(bool watch) {
    if (parentWidget() != nullptr) {
        for (QObject* sibling : parentWidget()->children()) {
            if (sibling != this && sibling->isWidgetType()) {
                if (watch) {
                    sibling->installEventFilter(this);
                } else {
                    sibling->removeEventFilter(this);
                }
            }
        }
    }
    QObject::disconnect(m_focusWatch);
    if (watch) {
        // Any focus that reaches the page otherwise (a click on one of its widgets, the Tab key)
        // is the page's focus child from then on.
        m_focusWatch =
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                if (m_page != nullptr && now != nullptr && m_page->isAncestorOf(now)) {
                    forgetFocusRequest();
                }
            });
    }
}

bool LazyPage::eventFilter(QObject* watched, QEvent* event) {
    // The stack hides the page it leaves before it shows the next, and moves the focus away from
    // the hidden page only after this event: this is the last moment the focus is seen there.
    if (event->type() == QEvent::Hide && !m_focusOnArrival.isEmpty()) {
        const QWidget* focus = QApplication::focusWidget();
        const auto* sibling = qobject_cast<QWidget*>(watched);
        if (focus != nullptr && sibling != nullptr && sibling->isAncestorOf(focus)) {
            m_focusLeavingSibling = true;
            // Good for the switch under way only: its showing of this page follows at once.
            QTimer::singleShot(0, this, [this] { m_focusLeavingSibling = false; });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LazyPage::giveFocusIfArriving() {
    if (m_page == nullptr || m_focusOnArrival.isEmpty()) {
        return;
    }
    if (!m_focusLeavingSibling && window()->isActiveWindow()) {
        return;
    }
    auto* target = m_page->findChild<QWidget*>(m_focusOnArrival);
    forgetFocusRequest();
    if (target != nullptr) {
        target->setFocus();
    }
}

void LazyPage::forgetFocusRequest() {
    m_focusOnArrival.clear();
    m_focusLeavingSibling = false;
    watchForArrival(false);
}

void LazyPage::showEvent(QShowEvent* event) {
    page();
    giveFocusIfArriving();
    QWidget::showEvent(event);
}

}  // namespace kvr
