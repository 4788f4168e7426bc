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

protected:
    // Built as the tab's stack shows it, before the stack moves the focus onto the page, so that
    // the focus goes where it would go on a page built at the start.
    void showEvent(QShowEvent* event) override;

private:
    void placeInFocusChain();

    Build m_build;
    QWidget* m_page = nullptr;
};

}  // namespace kvr
