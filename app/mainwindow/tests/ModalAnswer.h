// Test helper: answers the next modal window that opens (polled, so that it
// also catches boxes opened inside nested event loops).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void answerNextModal(std::function<void(QWidget *)> answer)
{
    // A child of the application: a deleteLater posted inside the box's own
    // loop may never run before the test ends.
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}
