// A tab's page built the first time its tab is chosen: the window opens sooner without the pages
// nobody has looked at yet, and a page built late binds to the panel model as it is then, so it
// shows what it would have shown had it been built at the start.
#pragma once

#include <functional>

#include <QMetaObject>
#include <QString>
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

    // A request to focus the page's widget of this name, made before the page exists. A page built
    // at the start would keep that widget as its focus child: the focus goes there when the
    // keyboard or a click brings it from another page to this one, and while the window is not
    // active, as though the widget had been given the focus then. The focus the user sees now
    // stays where it is. A later focus inside the page replaces the request.
    void focusOnArrival(const QString& objectName);

protected:
    // Built as the tab's stack shows it, before the stack moves the focus onto the page, so that
    // the focus goes where it would go on a page built at the start.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInFocusChain();
    void watchForArrival(bool watch);
    void giveFocusIfArriving();
    void forgetFocusRequest();

    Build m_build;
    QWidget* m_page = nullptr;
    QString m_focusOnArrival;
    // The focus was inside another page of the stack as that page was hidden: the stack is
    // switching to this one and will carry the focus over.
    bool m_focusLeavingSibling = false;
    QMetaObject::Connection m_focusWatch;
};

}  // namespace kvr
