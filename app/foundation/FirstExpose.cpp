// Running a task once a window has first been painted.
#include "foundation/FirstExpose.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// Watches a shown window for its first expose and runs the task once, one
// event-loop pass later (the expose has painted the window by then).
class FirstExposeWatcher : public QObject
{
public:
    FirstExposeWatcher(QWidget *window, std::function<void()> task, int fallbackMs)
        : QObject(window)
        , m_task(std::move(task))
    {
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { fire(); });
        }
        return false;
    }

private:
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        m_task();
        deleteLater();
    }

    std::function<void()> m_task;
    bool m_fired = false;
};
} // namespace

void runAfterFirstExpose(QWidget *window, std::function<void()> task, int fallbackMs)
{
    if (!window) {
        task();
        return;
    }
    new FirstExposeWatcher(window, std::move(task), fallbackMs);
}
