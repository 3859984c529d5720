// The rights of the logged-in user in the running main window with the real
// Tracebook plug-in: over the seeded roles, with the feature permissions of
// some pages and of the layer operations narrowed, every way to a page (its
// button, even hidden, a result-table row, the scale bar of a picture, the
// hot keys and the interface-style menu)
// shows the page exactly when the role allows it, and the layer buttons and
// the result table's context menu offer and perform layer operations
// exactly when the role allows them, on tabs opened before and after the
// log-in. Logged out, the interface style's display options decide. Also,
// in the same running program: the periodic backup runs with the user
// manager never opened, the log-in window keeps no name or password after a
// log-in or a log-out, failed log-ins slow down and are recorded, and a
// rights change is an audit row that the backup carries.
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

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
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
    void periodicBackupWithoutUserManager();
    void loginWindowForgetsTheUser_data();
    void loginWindowForgetsTheUser();
    void failedLoginsSlowDown();
    void permissionChangeIsRecorded();

private:
    QVariant auditScalar(const QString &sql);
    void setAuditConfig(const QList<QPair<QString, QString>> &settings);
    // The periodic backup's files in folder once its check, brought forward, ran.
    QStringList awaitBackup(const QString &folder);
    QString closeMessageBoxes();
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
    QTRY_VERIFY_WITH_TIMEOUT(m_window->auditPlugin(), kEventWaitMs);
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

    // The menu: while someone is logged in, choosing another interface style
    // (whose display options would show other pages) and the page-edit
    // change it signals leave the rights as they are; logged out, the
    // current style is applied again.
    TitleBar *title = ui->titleBar;
    const int style = int(SettingIni::instance()->getUIStyle());
    for (QAction *action : title->uiStyleActions()) {
        if ((action->data().toInt() == style) == !who.role) {
            action->trigger();
            break;
        }
    }
    Q_EMIT title->signalPageEditSettingsChanged();
    QCOMPARE(int(SettingIni::instance()->getUIStyle()), style);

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

        // The hot keys that act on the shown tab (live view, hand mode, undo,
        // redo): none is a way to a page.
        ui->device_tBtn->click();
        int pressed = 0;
        for (QShortcut *key : m_window->findChildren<QShortcut *>()) {
            if (!QList<QKeySequence>{QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F9), QKeySequence(QStringLiteral("Ctrl+Z")),
                                     QKeySequence(QStringLiteral("Ctrl+Y"))}
                     .contains(key->key()))
                continue;
            tabs->setCurrentWidget(m_earlyTab);
            Q_EMIT key->activated();
            ++pressed;
            QVERIFY2(shown(page.button) == 0, qPrintable(key->key().toString()));
        }
        QCOMPARE(pressed, 4);
        tabs->setCurrentWidget(m_earlyTab);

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

// Due and switched on, the periodic backup is written with the user manager
// never opened in this program (its first check brought forward).
void MainWindowRightsTest::periodicBackupWithoutUserManager()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!top->inherits("UserMangerWidget"), "the user manager was opened");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    setAuditConfig({{QStringLiteral("system.auto.backup"), QStringLiteral("true")},
                    {QStringLiteral("system.default.backup_path"), folder.path()},
                    {QStringLiteral("system.last.backup_time"), QStringLiteral("2020-01-01 00:00:00")}});
    const QStringList files = awaitBackup(folder.path());
    QCOMPARE(files.size(), 1);
    const QFileInfo file(folder.filePath(files.first()));
    QVERIFY(file.size() > 0);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    QCOMPARE(file.permissions() & others, QFile::Permissions());
    QVERIFY(!QApplication::activeModalWidget()); // unattended
    setAuditConfig({{QStringLiteral("system.auto.backup"), QStringLiteral("false")}});
}

void MainWindowRightsTest::loginWindowForgetsTheUser_data()
{
    QTest::addColumn<QString>("end"); // how the session ends; "login": the log-in itself
    QTest::addColumn<bool>("autoLogin");
    for (const char *end : {"login", "logout", "forced logout"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, automatic log-in off").arg(QLatin1String(end))))
            << QString::fromLatin1(end) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, automatic log-in ticked").arg(QLatin1String(end))))
            << QString::fromLatin1(end) << true;
    }
}

// After a log-in, a log-out from the title bar and the forced log-out of a
// password change, the log-in window holds no password and no name (the
// remembered name only with automatic log-in ticked), shows no password in
// clear, and Login pressed as it stands logs nobody in.
void MainWindowRightsTest::loginWindowForgetsTheUser()
{
    QFETCH(QString, end);
    QFETCH(bool, autoLogin);
    logInAs(kAccounts[0]);
    QWidget *box = m_window->auditPlugin()->getMainWidget();
    auto *name = box->findChild<QLineEdit *>(QStringLiteral("userName_lineEdit"));
    auto *password = box->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"));
    auto *eye = box->findChild<QToolButton *>(QStringLiteral("passwordShow_toolButton"));
    auto *remember = box->findChild<QCheckBox *>(QStringLiteral("autoLogin_checkBox"));
    QVERIFY(name && password && eye && remember);
    QToolButton *user = m_window->form()->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"));
    user->click();
    QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kEventWaitMs);
    if (remember->isChecked() != autoLogin)
        remember->click();
    name->setText(QStringLiteral("op"));
    password->setText(QStringLiteral("pass#123"));
    eye->click();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    box->findChild<QPushButton *>(QStringLiteral("ok_pushButton"))->click();
    QVERIFY(m_window->userLoggedIn());
    QVERIFY(!box->isVisible());
    if (end != QLatin1String("login")) {
        // The user menu's "switch user" shows the window again; typed into,
        // then the session ends.
        m_window->onAuditActionTriggered(QStringLiteral("showLogin"));
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kEventWaitMs);
        name->setText(QStringLiteral("someone"));
        password->setText(QStringLiteral("typed#123"));
        eye->click();
        if (end == QLatin1String("logout")) {
            m_window->onAuditActionTriggered(QStringLiteral("logout"));
        } else {
            // The user manager asks for the log-out after a password change.
            bool asked = false;
            QTimer::singleShot(0, this, [&asked] {
                if (QWidget *manager = QApplication::activeModalWidget()) {
                    asked = QMetaObject::invokeMethod(manager, "logoutRequested");
                    QMetaObject::invokeMethod(manager, "reject");
                }
            });
            user->click(); // logged in: the user manager, modal
            QVERIFY(asked);
            QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kEventWaitMs); // asked for the next log-in
        }
        QVERIFY(!m_window->userLoggedIn());
    }
    QCOMPARE(name->text(), autoLogin ? QStringLiteral("op") : QString());
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    if (!box->isVisible()) {
        // After the log-in: shown again as the user menu's "switch user" does.
        m_window->onAuditActionTriggered(QStringLiteral("showLogin"));
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kEventWaitMs);
        QCOMPARE(name->text(), autoLogin ? QStringLiteral("op") : QString());
        QVERIFY(password->text().isEmpty());
    }
    const bool wasLoggedIn = m_window->userLoggedIn();
    box->findChild<QPushButton *>(QStringLiteral("ok_pushButton"))->click();
    closeMessageBoxes();
    QCOMPARE(m_window->userLoggedIn(), wasLoggedIn); // nobody new logged in
    if (remember->isChecked())
        remember->click();
    static_cast<QDialog *>(box)->reject();
    logInAs(kAccounts[0]);
}

// Five failed log-ins of one account in the running program: the first two
// cost nothing more, then each wait doubles (short here, through the
// plug-in's configuration), the message says so, every failure and every
// refused try is an audit row, and the right password after the wait logs in.
void MainWindowRightsTest::failedLoginsSlowDown()
{
    logInAs(kAccounts[0]);
    IPlugin *plugin = m_window->auditPlugin();
    plugin->setConfig(QStringLiteral("login.first_delay_ms"), 400);
    plugin->setConfig(QStringLiteral("login.max_delay_ms"), 1000);
    QWidget *box = plugin->getMainWidget();
    auto *name = box->findChild<QLineEdit *>(QStringLiteral("userName_lineEdit"));
    auto *password = box->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"));
    m_window->form()->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kEventWaitMs);
    const int before = auditScalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM audit_logs")).toInt();
    auto attempt = [&](const char *secret) {
        name->setText(QStringLiteral("lead"));
        password->setText(QString::fromLatin1(secret));
        box->findChild<QPushButton *>(QStringLiteral("ok_pushButton"))->click();
        return closeMessageBoxes();
    };
    const QString invalid = QStringLiteral("Invalid username or password");
    const QString wait = QStringLiteral("Too many failed logins. Please wait 1 seconds before trying again.");
    QElapsedTimer clock;
    for (int failure = 1; failure <= 5; ++failure) {
        if (failure > 3) {
            // The right password during the wait is refused unchecked.
            QCOMPARE(attempt("pass#123"), wait);
            QVERIFY(!m_window->userLoggedIn());
            QTest::qWait(int(400 << (failure - 4)) + 50 - int(clock.elapsed()));
        }
        QCOMPARE(attempt("wrong#123"), failure < 3 ? invalid : invalid + QLatin1Char('\n') + wait);
        clock.start();
        QVERIFY(!m_window->userLoggedIn());
    }
    QCOMPARE(auditScalar(QStringLiteral("SELECT login_attempts FROM users WHERE username = 'lead'")).toInt(), 5);
    QCOMPARE(attempt("pass#123"), wait);
    QTest::qWait(1000 + 50 - int(clock.elapsed())); // the ceiling
    QCOMPARE(attempt("pass#123"), QString());
    QVERIFY(m_window->userLoggedIn());
    QCOMPARE(auditScalar(QStringLiteral("SELECT login_attempts FROM users WHERE username = 'lead'")).toInt(), 0);

    QStringList rows;
    QSqlDatabase db = QSqlDatabase::database(kAuditConnection);
    {
        QSqlQuery query(db);
        query.prepare("SELECT username, operation, details FROM audit_logs WHERE id > ? AND operation = 'user.login' "
                      "ORDER BY id");
        query.addBindValue(before);
        QVERIFY(query.exec());
        while (query.next())
            rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()}.join('|');
    }
    db.close();
    const QString failed = QStringLiteral("lead|user.login|Failed login for lead");
    const QString refused = QStringLiteral("lead|user.login|Login for lead refused during the wait after failed logins");
    QCOMPARE(rows, (QStringList{failed, failed, failed, refused, failed, refused, failed, refused,
                                QStringLiteral("lead|user.login|User lead logged")}));
    plugin->setConfig(QStringLiteral("login.first_delay_ms"), QVariant());
    plugin->setConfig(QStringLiteral("login.max_delay_ms"), QVariant());
    logInAs(kAccounts[0]);
}

// A rights change saved on the Feature Permissions page of the running
// program is an audit row (who, which element, old and new role), and the
// next periodic backup carries it.
void MainWindowRightsTest::permissionChangeIsRecorded()
{
    logInAs(kAccounts[2]); // a system administrator
    QString boxText;
    QTimer::singleShot(0, this, [&boxText] {
        QWidget *manager = QApplication::activeModalWidget();
        if (!manager)
            return;
        manager->findChild<QToolButton *>(QStringLiteral("featurePermissions_tBtn"))->click();
        auto *tree = manager->findChild<QTreeWidget *>(QStringLiteral("permission_treeWidget"));
        for (QTreeWidgetItem *item : tree->findItems(QStringLiteral("Histogram"), Qt::MatchExactly | Qt::MatchRecursive, 0))
            item->setText(1, QStringLiteral("System Administrator"));
        QTimer::singleShot(0, manager, [&boxText] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->accept();
            }
        });
        manager->findChild<QPushButton *>(QStringLiteral("permissions_pushButton"))->click();
        QMetaObject::invokeMethod(manager, "reject");
    });
    m_window->form()->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"))->click();
    QCOMPARE(boxText, QStringLiteral("UI permission settings have been successfully saved."));
    const QString row = QStringLiteral("sys|permission.update|Administrator changed permission EnableOptionHistogram "
                                       "from Operator to System Administrator");
    QCOMPARE(auditScalar(QStringLiteral("SELECT username || '|' || operation || '|' || details FROM audit_logs "
                                        "WHERE operation = 'permission.update'"))
                 .toString(),
             row);

    // The periodic backup's copy of the log holds it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    setAuditConfig({{QStringLiteral("system.auto.backup"), QStringLiteral("true")},
                    {QStringLiteral("system.default.backup_path"), folder.path()},
                    {QStringLiteral("system.last.backup_time"), QStringLiteral("2020-01-01 00:00:00")}});
    const QStringList files = awaitBackup(folder.path());
    QCOMPARE(files.size(), 1);
    setAuditConfig({{QStringLiteral("system.auto.backup"), QStringLiteral("false")}});
    QFile file(folder.filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject backup = QJsonDocument::fromJson(qUncompress(file.readAll())).object();
    QStringList inBackup;
    for (const QJsonValue &entry : backup.value(QStringLiteral("audit_logs")).toArray()) {
        const QJsonObject log = entry.toObject();
        if (log.value(QStringLiteral("operation")).toString() == QLatin1String("permission.update"))
            inBackup << QStringList{log.value(QStringLiteral("username")).toString(),
                                    log.value(QStringLiteral("operation")).toString(),
                                    log.value(QStringLiteral("details")).toString()}
                            .join('|');
    }
    QCOMPARE(inBackup, QStringList{row});
    logInAs(kAccounts[0]);
}

QVariant MainWindowRightsTest::auditScalar(const QString &sql)
{
    QVariant value;
    QSqlDatabase db = QSqlDatabase::database(kAuditConnection);
    {
        QSqlQuery query(db);
        if (query.exec(sql) && query.next())
            value = query.value(0);
    }
    db.close();
    return value;
}

void MainWindowRightsTest::setAuditConfig(const QList<QPair<QString, QString>> &settings)
{
    QSqlDatabase db = QSqlDatabase::database(kAuditConnection);
    QVERIFY(db.isOpen());
    {
        for (const auto &setting : settings) {
            QSqlQuery query(db);
            query.prepare("INSERT OR REPLACE INTO system_configs (config_key, config_value, config_type, category) "
                          "VALUES (?, ?, 'string', 'System')");
            query.addBindValue(setting.first);
            query.addBindValue(setting.second);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
    }
    db.close();
}

QStringList MainWindowRightsTest::awaitBackup(const QString &folder)
{
    IPlugin *plugin = m_window->auditPlugin();
    plugin->setConfig(QStringLiteral("backup.first_check_ms"), 20);
    QStringList files;
    QElapsedTimer clock;
    clock.start();
    while (files.isEmpty() && clock.elapsed() < kEventWaitMs) {
        QTest::qWait(20);
        files = QDir(folder).entryList({QStringLiteral("auto_backup_*.dat")}, QDir::Files);
    }
    plugin->setConfig(QStringLiteral("backup.first_check_ms"), QVariant());
    return files;
}

// The texts of the log-in failure boxes shown since the last call, closed.
QString MainWindowRightsTest::closeMessageBoxes()
{
    QString text;
    for (QMessageBox *shown : m_window->findChildren<QMessageBox *>()) {
        text = shown->text();
        delete shown;
    }
    return text;
}

QTEST_MAIN(MainWindowRightsTest)
#include "test_gui_main_window_rights.moc"
