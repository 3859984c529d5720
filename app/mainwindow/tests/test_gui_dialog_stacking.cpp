// Dialogs in front of the main window on an X server without a window
// manager (Xvfb as the tests run it): a parentless box gets the main window
// as transient parent and is the top-most window when it opens; the main
// window raising itself after a picture keeps its open boxes in front, a
// modal one on top; a box opened before the main window is shown stays in
// front of it.
#include "mainwindow/DialogStacking.h"
#include "mainwindow/MainWindow2.h"

#include "foundation/TranslationManager.h"

#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "MainWindowTestSupport.h"
#include "testsupport/WindowStacking.h"

namespace {

QMessageBox *openBox(const QString &text, QWidget *parent = nullptr)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Info"), text, QMessageBox::Ok, parent);
    box->setObjectName(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return box;
}

// The stacking once the server has seen every request made so far.
QWidget *topWindow()
{
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    return windowsTopFirst().value(0);
}

} // namespace

class DialogStackingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boxesStayInFrontWhenThePictureRaisesTheWindow();
    void boxShownBeforeTheWindowStaysInFront();
};

void DialogStackingTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY2(QProcess::execute(QStringLiteral("xwininfo"), {QStringLiteral("-version")}) == 0,
             "xwininfo (x11-utils) is needed");
}

void DialogStackingTest::boxesStayInFrontWhenThePictureRaisesTheWindow()
{
    auto window = makeShownWindow();
    QTRY_COMPARE_WITH_TIMEOUT(topWindow(), static_cast<QWidget *>(window.get()), 10000);

    // A parentless box, as a series' "done" box was, and one with a parent.
    QPointer<QMessageBox> done = openBox(QStringLiteral("Continuous shooting done"));
    QTRY_VERIFY2_WITH_TIMEOUT(topWindow() == done, qPrintable(topWindowName()), 10000);
    QCOMPARE(done->windowHandle()->transientParent(), window->windowHandle());
    QPointer<QMessageBox> stopped = openBox(QStringLiteral("Stop Recording"), window.get());
    QTRY_VERIFY2_WITH_TIMEOUT(topWindow() == stopped, qPrintable(topWindowName()), 10000);

    // A picture arrives: the window comes to the front with its boxes still
    // in front of it, in the order they opened.
    feedPicture(window.get());
    topWindow();
    const QList<QWidget *> stacked = windowsTopFirst();
    QVERIFY2(stacked.size() >= 3, qPrintable(QString::number(stacked.size())));
    QCOMPARE(stacked.at(0), static_cast<QWidget *>(stopped.data()));
    QCOMPARE(stacked.at(1), static_cast<QWidget *>(done.data()));
    QCOMPARE(stacked.at(2), static_cast<QWidget *>(window.get()));

    // A modal box opened meanwhile stays on top of them all when the next
    // picture arrives inside its event loop.
    QWidget *modalTop = nullptr;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), 10000);
        QWidget *modal = QApplication::activeModalWidget();
        feedPicture(window.get());
        modalTop = topWindow();
        modal->close();
    });
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Overwrite?"),
                         QMessageBox::Yes | QMessageBox::No);
    question.exec();
    QCOMPARE(modalTop, static_cast<QWidget *>(&question));
    QCOMPARE(question.windowHandle()->transientParent(), window->windowHandle());
    delete done;
    delete stopped;
}

void DialogStackingTest::boxShownBeforeTheWindowStaysInFront()
{
    // The log-in window of a plug-in may open while the main window is not
    // shown yet.
    auto window = std::make_unique<MainWindow2>();
    QPointer<QMessageBox> login = openBox(QStringLiteral("Log in"), window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY2_WITH_TIMEOUT(topWindow() == login, qPrintable(topWindowName()), 10000);
    delete login;
}

QTEST_MAIN(DialogStackingTest)
#include "test_gui_dialog_stacking.moc"
