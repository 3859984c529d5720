// Test helper: answers the next modal window that opens (polled, so that it
// also catches boxes opened inside nested event loops).
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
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

// Answers an open file dialog: keeps the name it proposed (when asked),
// cancels it for an empty name, else types the name and returns true; the
// caller accepts it.
inline bool fillFileDialog(QFileDialog *dialog, const QString &fileName, QString *proposed)
{
    if (proposed)
        *proposed = dialog->selectedFiles().value(0);
    if (fileName.isEmpty()) {
        dialog->reject();
        return false;
    }
    // Typed into the name field: selectFile() leaves a focused field as it is.
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(fileName);
    else
        dialog->selectFile(fileName);
    return true;
}
