// A tab's page built the first time its tab is chosen: the window opens sooner without the pages
// nobody has looked at yet, and a page built late binds to the panel model as it is then, so it
// shows what it would have shown had it been built at the start.
#pragma once

#include <functional>

#include <QWidget>

namespace kvr {

class LazyPage final : public QWidget {
    Q_OBJECT

public:
    using Build = std::function<QWidget*()>;

    explicit LazyPage(Build build, QWidget* parent = nullptr);

    // The page, built now if it was not yet.
    QWidget* page();
    bool isBuilt() const { return m_page != nullptr; }

private:
    Build m_build;
    QWidget* m_page = nullptr;
};

}  // namespace kvr
