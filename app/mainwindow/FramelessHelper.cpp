// The process-wide frameless helper: records per window, options, filter.
#include "mainwindow/FramelessHelper.h"

#include "mainwindow/WidgetData.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Keeps one WidgetData record per attached window and passes that window's mouse events to it. The
// title bar height and the move and resize switches are held once here, so they are shared by all
// attached windows. A record lives until its window or the helper is destroyed.
FramelessHelper *FramelessHelper::instance()
{
    static FramelessHelper *helper = nullptr;
    if (!helper) {
        helper = new FramelessHelper;
        // Gone with the application object, while the windows may still exist.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, [] {
                delete helper;
                helper = nullptr;
            });
    }
    return helper;
}

FramelessHelper::FramelessHelper() = default;

FramelessHelper::~FramelessHelper()
{
    // The table is emptied before the records are deleted, so a lookup made during the deletion
    // finds no half-destroyed record.
    const auto records = m_records;
    m_records.clear();
    qDeleteAll(records);
}

void FramelessHelper::attach(QWidget *window)
{
    // A second attach of the same window is ignored; it would otherwise replace the record and
    // double the connections.
    if (!window || m_records.contains(window))
        return;
    auto *record = new WidgetData(window);
    m_records.insert(window, record);
    connect(record, &WidgetData::windowMaximizedStateChange, this, &FramelessHelper::windowMaximizedStateChange);
    // A destroyed window leaves its record; the record's guarded pointer is
    // null then and it leaves the window alone.
    connect(window, &QObject::destroyed, this, [this, window] { delete m_records.take(window); });
    window->installEventFilter(this);
}

void FramelessHelper::setTitleBarHeight(int height)
{
    // Zero keeps the current height: after 30, a call with 0 still leaves 30.
    if (height != 0)
        m_titleBarHeight = height;
}

void FramelessHelper::setMovable(bool movable) { m_movable = movable; }
void FramelessHelper::setResizable(bool resizable) { m_resizable = resizable; }

void FramelessHelper::setWindowMaximized(QWidget *window, bool max)
{
    if (WidgetData *record = m_records.value(window))
        record->setMaximized(max);
}

bool FramelessHelper::isWindowMaximized(QWidget *window) const
{
    const WidgetData *record = m_records.value(window);
    return record && record->isMaximized();
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    // The cast pointer serves only as a lookup key, so an object without a record just yields
    // null.
    WidgetData *record = m_records.value(static_cast<QWidget *>(watched));
    if (record) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Leave:
        case QEvent::HoverMove:
            record->handleEvent(event);
            // Returning true ends delivery, so the window's own handlers don't get these events.
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_FramelessHelper.cpp"
