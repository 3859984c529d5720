// DialogStacking: transient parent and raising of the program's dialogs.
#include "mainwindow/DialogStacking.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

DialogStacking::DialogStacking(QWidget *mainWindow)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
    qApp->installEventFilter(this);
}

DialogStacking::~DialogStacking()
{
    qApp->removeEventFilter(this);
}

bool DialogStacking::isDialogWindow(const QWidget *widget)
{
    if (!widget || !widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool || qobject_cast<const QDialog *>(widget);
}

void DialogStacking::raiseMainWindow()
{
    if (!m_mainWindow)
        return;
    m_mainWindow->raise();
    raiseDialogs();
}

void DialogStacking::raiseDialogs()
{
    m_raiseQueued = false;
    QWidget *modal = QApplication::activeModalWidget();
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        QWidget *w = *it;
        if (!w || !w->isVisible()) {
            it = m_shown.erase(it);
            continue;
        }
        if (w != modal)
            w->raise();
        ++it;
    }
    if (modal && modal != m_mainWindow && modal->isVisible())
        modal->raise();
}

void DialogStacking::queueRaise()
{
    // After the event that showed the window: the main window may still
    // raise itself in the same turn.
    if (m_raiseQueued)
        return;
    m_raiseQueued = true;
    QTimer::singleShot(0, this, &DialogStacking::raiseDialogs);
}

bool DialogStacking::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !m_mainWindow)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget == m_mainWindow) {
        queueRaise();
        return false;
    }
    if (!isDialogWindow(widget))
        return false;
    m_shown.removeAll(widget);
    m_shown.append(widget);
    // A parentless dialog belongs to the main window: the window system
    // keeps it above it and centres it on it. The window exists by now and
    // is mapped right after this event.
    QWindow *window = widget->windowHandle();
    QWindow *main = m_mainWindow->windowHandle();
    if (!widget->parentWidget() && window && main && window != main && !window->transientParent())
        window->setTransientParent(main);
    queueRaise();
    return false;
}

#include "moc_DialogStacking.cpp"
