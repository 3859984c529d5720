// Test helper: answers the modal dialogs and message boxes a tested slot
// opens. Each answer names the dialog it is for by a text of its title or
// of its message (a message box's text, an input dialog's label), or a
// form without a title by its object name, so that
// another modal showing meanwhile (a busy box) is never taken instead.
// Modals are polled, so that boxes opened inside nested event loops are
// caught too.
//  - answerModal(text, answer): one answer for the modal that shows text.
//  - ModalAnswers: answers in order, one handler per modal, each for the
//    modal that shows its text; a dialog that no handler is for is
//    rejected and counted, so that a wrong flow fails instead of hanging.
//    Busy boxes (progress and wait dialogs) are left alone.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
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

// Whether a modal shows text in its title or its message; a form without
// a title of its own is named by its object name.
inline bool modalShows(QWidget *w, const QString &text)
{
    if (!w || text.isEmpty())
        return false;
    if (w->windowTitle().contains(text) || w->objectName() == text)
        return true;
    if (auto *box = qobject_cast<QMessageBox *>(w))
        return box->text().contains(text) || box->informativeText().contains(text);
    if (auto *input = qobject_cast<QInputDialog *>(w))
        return input->labelText().contains(text);
    return false;
}

// A busy box comes and goes by itself: never answered.
inline bool isBusyBox(QWidget *w)
{
    return w->inherits("QProgressDialog") || qstrcmp(w->metaObject()->className(), "WaitDialog") == 0;
}

// The shown modal windows, the top one first.
inline QList<QWidget *> shownModals()
{
    QList<QWidget *> modals;
    if (QWidget *top = QApplication::activeModalWidget())
        modals << top;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowModality() != Qt::NonModal && !modals.contains(w))
            modals << w;
    return modals;
}

inline void answerModal(const QString &text, std::function<void(QWidget *)> answer)
{
    // A child of the application: a deleteLater posted inside the box's own
    // loop may never run before the test ends.
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, text, answer] {
        for (QWidget *modal : shownModals()) {
            if (modalShows(modal, text)) {
                timer->stop();
                timer->deleteLater();
                answer(modal);
                return;
            }
        }
    });
    timer->start();
}

// For a form that has neither title nor object name: the modal of that class.
inline void answerModal(const QMetaObject *kind, std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, kind, answer] {
        for (QWidget *modal : shownModals()) {
            if (modal->metaObject()->inherits(kind)) {
                timer->stop();
                timer->deleteLater();
                answer(modal);
                return;
            }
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

    // The next answer: for the modal that shows text (title or message).
    void add(const QString &text, const Handler &handler) { m_handlers.append({text, nullptr, handler}); }
    // For a form with neither title nor object name: the modal of that class.
    void add(const QMetaObject *kind, const Handler &handler) { m_handlers.append({QString(), kind, handler}); }
    // A modal the test runs itself (the dialog under test, in exec()): never
    // answered. Without it a poll that comes before the dialog's own message
    // box refuses the dialog as unexpected (seen under load).
    void allow(QWidget *w) { m_handled.append(w); }
    int pending() const { return m_handlers.size(); }
    // The modals still awaited, in order, for a failure message.
    QString waitingFor() const
    {
        QStringList names;
        for (const Pending &p : m_handlers)
            names << (p.kind ? QString::fromLatin1(p.kind->className()) : QLatin1Char('"') + p.text + QLatin1Char('"'));
        return QStringLiteral("modals that did not show: %1; refused: %2")
            .arg(names.join(QLatin1String(", ")), m_refused.isEmpty() ? QStringLiteral("none") : refused());
    }
    int unexpected() const { return m_unexpected; }
    // The refused modals, as class, title and a box's text, for a failure message.
    QString refused() const { return m_refused.join(QLatin1String(", ")); }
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
    struct Pending
    {
        QString text;
        const QMetaObject *kind = nullptr;
        Handler handler;
    };

    static bool matches(QWidget *w, const Pending &p)
    {
        return p.kind ? w->metaObject()->inherits(p.kind) : modalShows(w, p.text);
    }

    void poll()
    {
        for (QWidget *w : shownModals()) {
            bool seen = false;
            for (const QPointer<QWidget> &done : qAsConst(m_handled))
                seen = seen || done == w;
            if (seen)
                continue;
            if (!m_handlers.isEmpty() && matches(w, m_handlers.first())) {
                m_handled.append(w);
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    m_texts << box->text();
                // Run the handler outside this timer's event: a timer does
                // not fire again while its own event runs, and the handler
                // may open nested modals that later handlers answer.
                const Handler handler = m_handlers.takeFirst().handler;
                QPointer<QWidget> target(w);
                QTimer::singleShot(0, this, [handler, target] {
                    if (target)
                        handler(target);
                });
                return;
            }
            auto *dialog = qobject_cast<QDialog *>(w);
            if (dialog && !isBusyBox(w)) {
                // A dialog nobody expected: refused, and the test learns of it.
                m_handled.append(w);
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    m_texts << box->text();
                QString what = QString::fromLatin1(w->metaObject()->className()) + QLatin1String(" \"")
                               + w->windowTitle() + QLatin1String("\"");
                if (auto *box = qobject_cast<QMessageBox *>(w))
                    what += QLatin1String(": ") + box->text();
                m_refused << what;
                ++m_unexpected;
                dialog->reject();
                return;
            }
        }
    }

    QTimer m_timer;
    QList<Pending> m_handlers;
    QList<QPointer<QWidget>> m_handled;
    QStringList m_texts;
    QStringList m_refused;
    int m_unexpected = 0;
};
