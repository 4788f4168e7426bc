#include "lazy_page.h"

#include <utility>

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
    if (isVisible()) {
        m_page->show();
    }
    return m_page;
}

}  // namespace kvr
