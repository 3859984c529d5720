// PageHolder: keeps a page's place in a stacked widget until the page is
// first needed, so that pages the window does not show at start cost
// nothing before it is on the screen. The page is built when its place
// becomes the stack's current widget or when page() is first asked, and
// then takes the place, at the same index, as if it had always been there.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QStackedWidget;
class QWidget;

class PageHolder : public QObject
{
    Q_OBJECT

public:
    // factory builds the page with the stack as its parent.
    using Factory = std::function<QWidget *(QStackedWidget *stack)>;

    // place: an empty widget already in its stack, named as the page will be.
    PageHolder(QWidget *place, Factory factory, QObject *parent = nullptr);

    // The page, built first when it does not exist yet.
    QWidget *page();
    // The page when it has been built, else null.
    QWidget *builtPage() const { return m_page; }

Q_SIGNALS:
    // Emitted once, right after the page has taken its place.
    void pageBuilt(QWidget *page);

private:
    void onCurrentChanged(int index);

    QStackedWidget *m_stack = nullptr;
    QPointer<QWidget> m_place;
    QPointer<QWidget> m_page;
    Factory m_factory;
    bool m_building = false;
};
