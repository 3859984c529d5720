// The rights of the logged-in user in the running main window with the real
// Tracebook plug-in: over the seeded roles, with the feature permissions of
// some pages and of the layer operations narrowed, every way to a page (its
// button, even hidden, a result-table row and the scale bar of a picture)
// shows the page exactly when the role allows it, and the layer buttons and
// the result table's context menu offer and perform layer operations
// exactly when the role allows them, on tabs opened before and after the
// log-in. Logged out, the interface style's display options decide.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "constants/DrawType.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PluginManager.h"
#include "mainwindow/TitleBar.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "view/VideoWidget.h"

#include <QCryptographicHash>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "MainWindowTestSupport.h"
#include "testsupport/EventWait.h"
#include "testsupport/ViewMouse.h"

namespace {

const QString kAuditConnection = QStringLiteral("rights-check");

struct Account
{
    const char *name; // empty: nobody logged in
    const char *password;
    int role;
};

const Account kAccounts[] = {
    {"", "", 0}, {"admin", "pilot725#", 1}, {"sys", "pass#123", 2}, {"lead", "pass#123", 3}, {"op", "pass#123", 4},
};

// The least privileged role each narrowed element keeps (4: every role).
const QList<QPair<QString, int>> kNarrowed = {
    {QStringLiteral("EnableOptionMeasureModule"), 2}, {QStringLiteral("EnableOptionAnnotateModule"), 3},
    {QStringLiteral("EnableOptionReportModule"), 3},  {QStringLiteral("EnableOptionFoldersModule"), 1},
    {QStringLiteral("EnableOptionLayerOperation"), 2},
};

const Account &accountNamed(const QString &name)
{
    for (const Account &account : kAccounts)
        if (name == QLatin1String(account.name))
            return account;
    return kAccounts[0];
}

} // namespace

class MainWindowRightsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void pagesFollowTheRights_data();
    void pagesFollowTheRights();
    void layerOperationsFollowTheRights_data();
    void layerOperationsFollowTheRights();

private:
    void logInAs(const Account &account);
    VideoWidget *openPictureTab();
    // 1: the page of this button is shown, its button checked; 0: the
    // device page and its check mark stayed; -1: page and mark disagree.
    int shown(QToolButton *button) const;

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow2> m_window;
    VideoWidget *m_earlyTab = nullptr; // opened before any log-in
};

void MainWindowRightsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<PluginState>("PluginState");
    installTestLog();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    QFile::remove(data + QStringLiteral("/audit.db"));
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("no-cameras.json")), R"({"cameras": []})"));
    // Logged out, the interface style shows every page but Measure and no
    // layer operations.
    SettingIni *settings = SettingIni::instance();
    using P = DisplayOptionProperty;
    for (P key : {P::EnableOptionAuditModule, P::EnableOptionAcquisitionModule, P::EnableOptionStitching,
                  P::EnableOptionAnnotateModule, P::EnableOptionReportModule, P::EnableOptionFoldersModule})
        settings->setDisplayOptionProperty(key, true);
    settings->setDisplayOptionProperty(P::EnableOptionMeasureModule, false);
    settings->setDisplayOptionProperty(P::EnableOptionLayerOperation, false);

    MainWindow2::setPluginFolder(QStringLiteral(TRACEBOOK_PLUGIN_DIR));
    m_window = makeShownWindow();
    QVERIFY(m_window->auditPlugin());
    QTRY_COMPARE_WITH_TIMEOUT(m_window->pluginManager()->pluginInfo(QStringLiteral("Tracebook")).state, Running,
                              kEventWaitMs);

    // Accounts of roles 2 to 4 beside the factory administrator, and the
    // narrowed rights as the feature permissions page stores them.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kAuditConnection);
    db.setDatabaseName(data + QStringLiteral("/audit.db"));
    QVERIFY(db.open());
    for (const Account &account : kAccounts) {
        if (account.role < 2)
            continue;
        const QString salt = QStringLiteral("s4lt");
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO users (username, password_hash, salt, real_name, role, status) VALUES (?, ?, ?, ?, ?, 1)");
        insert.addBindValue(QString::fromLatin1(account.name));
        insert.addBindValue(QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(account.password) + salt.toLatin1(), QCryptographicHash::Sha256).toHex()));
        insert.addBindValue(salt);
        insert.addBindValue(QString::fromLatin1(account.name).toUpper());
        insert.addBindValue(account.role);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    for (const auto &narrowed : kNarrowed) {
        QSqlQuery update(db);
        update.prepare("UPDATE ui_permissions SET role = ? WHERE ui_element = ?");
        update.addBindValue(narrowed.second);
        update.addBindValue(narrowed.first);
        QVERIFY(update.exec());
        QCOMPARE(update.numRowsAffected(), 1);
    }
    db.close();

    m_earlyTab = openPictureTab();
    QVERIFY(m_earlyTab);
}

void MainWindowRightsTest::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(kAuditConnection);
    m_window.reset();
}

void MainWindowRightsTest::logInAs(const Account &account)
{
    if (m_window->userLoggedIn())
        m_window->onAuditActionTriggered(QStringLiteral("logout"));
    QVERIFY(!m_window->userLoggedIn());
    if (account.role == 0)
        return;
    m_window->form()->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"))->click();
    QWidget *box = m_window->auditPlugin()->getMainWidget();
    QTRY_VERIFY_WITH_TIMEOUT(box && box->isVisible(), kEventWaitMs);
    box->findChild<QLineEdit *>(QStringLiteral("userName_lineEdit"))->setText(QString::fromLatin1(account.name));
    box->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))->setText(QString::fromLatin1(account.password));
    box->findChild<QPushButton *>(QStringLiteral("ok_pushButton"))->click();
    QVERIFY2(m_window->userLoggedIn(), account.name);
    QVERIFY(!m_window->userPermissions().isEmpty());
}

// A picture tab with one rectangle (a result-table row) and its scale bar.
VideoWidget *MainWindowRightsTest::openPictureTab()
{
    QPixmap picture(640, 480);
    picture.fill(QColor(90, 90, 90));
    m_window->showImageInNewTab(picture);
    auto *view = qobject_cast<VideoWidget *>(m_window->videoTabWidget()->currentWidget());
    if (!view)
        return nullptr;
    const QJsonArray points{QJsonObject{{"x", 100}, {"y", 100}}, QJsonObject{{"x", 300}, {"y", 200}}};
    view->scene()->importItemsJson(
        QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"type", 17}, {"point", points}}}).toJson()), 1);
    view->setMeasureScaleInfo(true, false);
    return view;
}

int MainWindowRightsTest::shown(QToolButton *button) const
{
    Ui::MainWindow2 *ui = m_window->form();
    const bool onDevice = ui->stackedWidget->currentWidget() == ui->devicePage_widget;
    if (button->isChecked() && !onDevice)
        return 1;
    // Refused: the device page stays, and so does its check mark.
    if (ui->device_tBtn->isChecked() && onDevice)
        return 0;
    return -1; // page and check mark disagree
}

void MainWindowRightsTest::pagesFollowTheRights_data()
{
    QTest::addColumn<QString>("account");
    for (const Account &account : kAccounts)
        QTest::newRow(account.role ? account.name : "nobody logged in") << QString::fromLatin1(account.name);
}

void MainWindowRightsTest::pagesFollowTheRights()
{
    QFETCH(QString, account);
    const Account &who = accountNamed(account);
    logInAs(who);
    Ui::MainWindow2 *ui = m_window->form();
    struct Page
    {
        QToolButton *button;
        int leastRole;       // logged in: shown for roles up to this one
        bool byStyle;        // logged out: the interface style's switch
    };
    const Page pages[] = {
        {ui->capture_tBtn, 4, true}, {ui->mesure_tBtn, 2, false}, {ui->label_tBtn, 3, true},
        {ui->report_tBtn, 3, true},  {ui->file_tBtn, 1, true},
    };
    QTabWidget *tabs = m_window->videoTabWidget();
    tabs->setCurrentWidget(m_earlyTab);
    for (const Page &page : pages) {
        const bool allowed = who.role ? who.role <= page.leastRole : page.byStyle;
        const QByteArray name = page.button->objectName().toLatin1();
        QCOMPARE(!page.button->isHidden(), allowed);

        // Its button, shown or hidden.
        ui->device_tBtn->click();
        page.button->click();
        QVERIFY2(shown(page.button) == int(allowed), name);
        if (page.button != ui->mesure_tBtn)
            continue;

        // A row of the result table.
        ui->device_tBtn->click();
        ExpandableTableWidget *table = m_earlyTab->tableWidget();
        table->clearSelection();
        int row = 0;
        while (row < table->rowCount() && !table->isItemRow(row))
            ++row;
        QVERIFY(row < table->rowCount());
        table->selectRow(row);
        QVERIFY2(shown(page.button) == int(allowed), "result-table row");
        table->clearSelection();

        // The scale bar, with the select tool.
        ui->device_tBtn->click();
        GraphicsMeasureScaleItem *bar = m_earlyTab->scene()->measureScaleItem();
        QVERIFY(bar);
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kEventWaitMs);
        m_earlyTab->setMouseMode(DrawSelect);
        QSignalSpy clicked(m_earlyTab, &VideoWidget::signalItemPropertyClick);
        clickAt(m_earlyTab, bar->scenePoints().first());
        QTRY_VERIFY_WITH_TIMEOUT(!clicked.isEmpty(), kEventWaitMs);
        QVERIFY2(shown(page.button) == int(allowed), "scale bar");
        clickAt(m_earlyTab, QPointF(600, 30)); // off the bar again
    }
    ui->device_tBtn->click(); // never withheld
    QVERIFY(ui->device_tBtn->isChecked());
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(ui->devicePage_widget));
}

void MainWindowRightsTest::layerOperationsFollowTheRights_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("tabAfterLogin");
    for (const Account &account : kAccounts) {
        const QByteArray who = account.role ? account.name : "nobody logged in";
        QTest::newRow(who + ", tab opened before") << QString::fromLatin1(account.name) << false;
        QTest::newRow(who + ", tab opened after") << QString::fromLatin1(account.name) << true;
    }
}

void MainWindowRightsTest::layerOperationsFollowTheRights()
{
    QFETCH(QString, account);
    QFETCH(bool, tabAfterLogin);
    const Account &who = accountNamed(account);
    logInAs(who);
    const bool allowed = who.role && who.role <= 2; // logged out: the style's switch is off
    VideoWidget *view = tabAfterLogin ? openPictureTab() : m_earlyTab;
    QVERIFY(view);
    m_window->videoTabWidget()->setCurrentWidget(view);
    ExpandableTableWidget *table = view->tableWidget();
    auto *newLayer = view->findChild<QPushButton *>(QStringLiteral("newLayer_btn"));
    auto *deleteLayer = view->findChild<QPushButton *>(QStringLiteral("deleteLayer_btn"));
    QVERIFY(newLayer && deleteLayer);
    for (const char *name : {"newLayer_btn", "deleteLayer_btn", "modifyLayerName_btn"})
        QVERIFY2(!view->findChild<QPushButton *>(QString::fromLatin1(name))->isHidden() == allowed, name);

    // The context menu on a layer row: new, rename, delete and clear layers.
    int layerRow = 1;
    while (layerRow < table->rowCount() && !table->isLayerRow(layerRow))
        ++layerRow;
    QVERIFY(layerRow < table->rowCount());
    table->selectRow(layerRow);
    view->menuRequest(QPoint(5, table->rowViewportPosition(layerRow) + 2));
    QMenu *menu = view->tableMenu();
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kEventWaitMs);
    for (int action : {0, 1, 3, 6})
        QVERIFY2(menu->actions().at(action)->isEnabled() == allowed, qPrintable(menu->actions().at(action)->text()));
    menu->hide();

    // Performed: a new layer is named in its dialog; without the right no
    // dialog comes and nothing changes, from the menu or the hidden buttons.
    const QStringList before = table->layerNames();
    QStringList dialogs;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&dialogs] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            dialogs << dialog->windowTitle();
            dialog->setTextValue(QStringLiteral("Layer 42"));
            dialog->accept();
        } else if (QWidget *other = QApplication::activeModalWidget()) {
            dialogs << other->windowTitle();
            other->close();
        }
    });
    answer.start(20);
    menu->actions().at(0)->trigger();
    if (allowed) {
        QCOMPARE(table->layerNames().size(), before.size() + 1);
        QVERIFY(table->layerNames().contains(QStringLiteral("Layer 42")));
        view->on_undo_btn_clicked();
    } else {
        newLayer->click();
        table->selectRow(layerRow);
        deleteLayer->click();
        menu->actions().at(3)->trigger();
        QTest::qWait(60);
        QCOMPARE(dialogs, QStringList());
    }
    answer.stop();
    QCOMPARE(table->layerNames(), before);
    table->clearSelection();
}

QTEST_MAIN(MainWindowRightsTest)
#include "test_gui_main_window_rights.moc"
