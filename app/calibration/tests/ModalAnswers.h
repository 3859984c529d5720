// Answers the modal dialogs and message boxes that a tested slot opens, in
// order, one handler per dialog. A modal that shows when no handler is left
// is rejected and counted, so that a wrong flow fails instead of hanging.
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

#include <functional>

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
            // Typed into the name field: a selection made while the dialog
            // still loads its folder can be lost.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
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
