// Test helper: answers the modal dialogs and message boxes a tested slot
// opens. Modals are polled, so that boxes opened inside nested event loops
// are caught too.
//  - answerNextModal(): one answer for the next modal that shows.
//  - ModalAnswers: answers in order, one handler per modal; a modal that
//    shows when no handler is left is rejected and counted, so that a wrong
//    flow fails instead of hanging.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Types the file name into an open file dialog, into its name field: a
// selection made while the dialog still loads its folder can be lost, and
// selectFile() leaves a focused field as it is.
inline void typeFileName(QFileDialog *dialog, const QString &fileName)
{
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(fileName);
    else
        dialog->selectFile(fileName);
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
    typeFileName(dialog, fileName);
    return true;
}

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

class ModalAnswers : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;

    ModalAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::poll);
        m_timer.start(10);
    }

    void add(const Handler &handler) { m_handlers.append(handler); }
    int pending() const { return m_handlers.size(); }
    int unexpected() const { return m_unexpected; }
    QStringList texts() const { return m_texts; }

    // Message box answers: the button whose text is given, or the default.
    static Handler press(const QString &buttonText)
    {
        return [buttonText](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box)
                return;
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == buttonText) {
                    b->click();
                    return;
                }
            }
            box->reject();
        };
    }
    static Handler chooseFile(const QString &path)
    {
        return [path](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            typeFileName(dialog, path);
            QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog
        };
    }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        for (const QPointer<QWidget> &done : qAsConst(m_handled)) {
            if (done == w)
                return;
        }
        m_handled.append(w);
        if (auto *box = qobject_cast<QMessageBox *>(w))
            m_texts << box->text();
        if (m_handlers.isEmpty()) {
            ++m_unexpected;
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            return;
        }
        // Run the handler outside this timer's event: a timer does not fire
        // again while its own event runs, and the handler may open nested
        // modals that later handlers answer.
        const Handler handler = m_handlers.takeFirst();
        QPointer<QWidget> target(w);
        QTimer::singleShot(0, this, [handler, target] {
            if (target)
                handler(target);
        });
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_texts;
    int m_unexpected = 0;
};
