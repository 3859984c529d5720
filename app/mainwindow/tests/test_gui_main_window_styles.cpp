// MainWindow2's page-edit settings per interface style on a fresh home: the
// style chosen in the title bar's menu decides, through the defaults the
// settings store writes for that style, which page buttons and whether the
// audit button the running window offers.
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"

#include <QAction>
#include <QToolButton>
#include <QtTest>

#include <memory>

class MainWindowStylesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageButtonsFollowTheStyle_data();
    void pageButtonsFollowTheStyle();
};

void MainWindowStylesTest::pageButtonsFollowTheStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("auditShown");
    const QStringList concise{"device_tBtn", "capture_tBtn", "mesure_tBtn", "label_tBtn", "report_tBtn"};
    // Professional first: the window starts in another style than the one chosen.
    QTest::newRow("professional") << 1 << (concise + QStringList{"file_tBtn"}) << true;
    QTest::newRow("concise") << 0 << concise << false;
}

void MainWindowStylesTest::pageButtonsFollowTheStyle()
{
    QFETCH(int, style);
    QFETCH(QStringList, shown);
    QFETCH(bool, auditShown);
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Ui::MainWindow2 *ui = window->form();
    ui->titleBar->setAuditPluginLoaded(true); // the audit button needs the plug-in too

    const QList<QAction *> styles = ui->titleBar->uiStyleActions();
    QVERIFY(styles.size() > style);
    styles.at(style)->trigger();

    const QList<QToolButton *> pageButtons{ui->device_tBtn, ui->capture_tBtn, ui->mesure_tBtn,
                                           ui->label_tBtn,  ui->report_tBtn,  ui->file_tBtn};
    for (QToolButton *button : pageButtons)
        QVERIFY2(button->isHidden() != shown.contains(button->objectName()), qPrintable(button->objectName()));
    QCOMPARE(ui->titleBar->userButton()->isHidden(), !auditShown);
}

QTEST_MAIN(MainWindowStylesTest)
#include "test_gui_main_window_styles.moc"
