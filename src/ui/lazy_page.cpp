#include "lazy_page.h"

#include <utility>
#include <vector>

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

void LazyPage::showEvent(QShowEvent* event) {
    page();
    QWidget::showEvent(event);
}

}  // namespace kvr
