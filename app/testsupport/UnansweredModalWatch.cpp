// Linked into every GUI test (cmake/OrvantTesting.cmake): a modal dialog that
// nobody answers must not hold its test until the suite's time limit. A
// dialog in exec() runs its own event loop, inside which the test's waits
// never come back to check their deadlines; a warning box the program opens
// while a test waits for something else (a camera that failed to open under
// load, say) would hang it. Past kLimitMs the dialog is closed and the test
// fails, naming the dialog and its text: the wait that was stuck then comes
// back and fails on its own condition too.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Far above what a test leaves its own modals open, far below the test's
// time limit (ORVANT_TEST_TIMEOUT).
constexpr int kLimitMs = 90000;
constexpr int kPollMs = 500;

bool isBusyBox(const QWidget *w)
{
    return w->inherits("QProgressDialog") || qstrcmp(w->metaObject()->className(), "WaitDialog") == 0;
}

QString describe(QDialog *dialog)
{
    QString text = QString::fromLatin1(dialog->metaObject()->className()) + QLatin1String(" \"")
                   + dialog->windowTitle() + QLatin1Char('"');
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        text += QLatin1String(": ") + box->text();
    return text;
}

struct Shown
{
    QPointer<QDialog> dialog;
    QElapsedTimer since;
};

void check(QList<Shown> &shown)
{
    QList<Shown> still;
    QDialog *expired = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible() || dialog->windowModality() == Qt::NonModal || isBusyBox(dialog))
            continue;
        Shown entry{dialog, {}};
        for (const Shown &s : qAsConst(shown))
            if (s.dialog == dialog)
                entry.since = s.since;
        if (!entry.since.isValid())
            entry.since.start();
        if (!expired && entry.since.elapsed() > kLimitMs)
            expired = dialog;
        else
            still << entry;
    }
    shown = still;
    if (!expired)
        return;
    const QString what = QStringLiteral("a modal nobody answered stayed open %1 s and was closed: %2")
                             .arg(kLimitMs / 1000)
                             .arg(describe(expired));
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    else
        qWarning().noquote() << what;
    expired->done(QDialog::Rejected);
}

void watchModals()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QList<Shown> shown;
        check(shown);
    });
    timer->start(kPollMs);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchModals)
