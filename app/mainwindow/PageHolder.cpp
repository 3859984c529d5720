// A page built on first need in its stack's place.
#include "mainwindow/PageHolder.h"

#include <QStackedWidget>
#include <QtDebug>

PageHolder::PageHolder(QWidget *place, Factory factory, QObject *parent)
    : QObject(parent)
    , m_stack(place ? qobject_cast<QStackedWidget *>(place->parentWidget()) : nullptr)
    , m_place(place)
    , m_factory(std::move(factory))
{
    if (m_stack)
        connect(m_stack, &QStackedWidget::currentChanged, this, &PageHolder::onCurrentChanged);
    else
        qWarning("Page holder without a stacked widget: its page is built where it is asked for");
}

QWidget *PageHolder::page()
{
    if (m_page || m_building)
        return m_page;
    m_building = true;
    QWidget *page = m_factory(m_stack);
    m_page = page;
    if (m_stack && m_place) {
        page->setObjectName(m_place->objectName());
        const int index = m_stack->indexOf(m_place);
        const bool current = m_stack->currentWidget() == m_place;
        m_stack->insertWidget(index, page);
        if (current)
            m_stack->setCurrentWidget(page);
        m_stack->removeWidget(m_place);
        // The place may be in the middle of the stack's signal.
        m_place->deleteLater();
    }
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    m_building = false;
    Q_EMIT pageBuilt(page);
    return page;
}

void PageHolder::onCurrentChanged(int index)
{
    if (!m_page && m_place && m_stack->widget(index) == m_place)
        page();
}

#include "moc_PageHolder.cpp"
