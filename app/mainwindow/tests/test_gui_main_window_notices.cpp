// The notices the capture bar shows while the user works on (series stopped,
// recording stopped) appear beside the window under a real window manager
// without taking the keyboard from it, so the next hot key still reaches
// the window.
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "testsupport/WindowManager.h"

class MainWindowNoticesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stoppedSeriesNoticeLeavesTheKeyboard();
};

void MainWindowNoticesTest::stoppedSeriesNoticeLeavesTheKeyboard()
{
    WindowManager wm;
    const QString failed = wm.start();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    SettingIni *s = SettingIni::instance();
    s->setBurstModeProperty(BurstModeProperty::EnableTiming, false);
    s->setBurstModeProperty(BurstModeProperty::Number, 5);
    s->setBurstModeProperty(BurstModeProperty::Interval, 60);

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.get()));

    // A series started and stopped by the user: the notice says so.
    Ui::MainWindow2 *ui = window->form();
    ui->cPhotos_btn->setChecked(true);
    ui->cPhotos_btn->setChecked(false);
    const QString stopped = TranslationManager::instance()->translate(QStringLiteral("id_stop_continuous"));
    QPointer<QMessageBox> notice;
    QTRY_VERIFY([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text() == stopped)
                notice = box;
        return notice != nullptr;
    }());
    QVERIFY(QTest::qWaitForWindowExposed(notice));
    // Time for the window manager to hand the focus over, were it to.
    QTest::qWait(500);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.get()));
    QVERIFY(!notice->isActiveWindow());
    // The user can still close it.
    notice->buttons().value(0)->click();
    QTRY_VERIFY(!notice || !notice->isVisible()); // closed (and deleted)
}

QTEST_MAIN(MainWindowNoticesTest)
#include "test_gui_main_window_notices.moc"
