// The plug-in host: the manager's refusals (missing file, bad metadata, a
// second plug-in of a name, dependencies, a library that is no plug-in or
// fails to initialise) with stand-in plug-ins built beside the tests, the
// life cycle and message relay; and the main window with the real Tracebook
// plug-in: log-in as each role sets the page buttons by
// the permission map, log-out restores them, pictures saved while logged in
// reach "audit.db" and not before; without the plug-in one warning and no
// limits; the plug-in found while the window is built but loaded and
// started only once it is on the screen, or earlier when the title bar
// asks. Also the permission rules themselves as a table.
#include "mainwindow/MainWindow2.h"

#include "PluginMessageNames.h"
#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PluginManager.h"
#include "mainwindow/TitleBar.h"
#include "measure/MeasureWidget.h"
#include "reports/ReportWidget.h"
#include "view/VideoWidget.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "MainWindowTestSupport.h"
#include "testsupport/EventWait.h"
#include "testsupport/WindowStacking.h"

namespace {

QStringList logged(const QString &part)
{
    return testLog().filter(part);
}

QString testPlugin(const char *variant)
{
    return QStringLiteral(TEST_PLUGIN_DIR "/libtest_plugin_%1.so").arg(QLatin1String(variant));
}

const QString kAuditConnection = QStringLiteral("audit-check");

} // namespace

class MainWindowPluginsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void refusedLoads_data();
    void refusedLoads();
    void lifeCycleAndMessages();
    void missingPluginWarnsOnce();
    void permissionRules();
    void loginPermissionsAndAudit();
    void messagesToTheAuditPlugin_data();
    void messagesToTheAuditPlugin();
    void auditPluginStartsWithTheEventLoop_data();
    void auditPluginStartsWithTheEventLoop();

private:
    QStringList pageButtonsShown(MainWindow2 *window) const;
    bool login(MainWindow2 *window, const QString &name, const QString &password);
    QTemporaryDir m_dir;
};

void MainWindowPluginsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<PluginState>("PluginState");
    installTestLog();
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The plug-in's database starts afresh with its factory accounts.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/audit.db"));
    // No camera to open: this test is about the shell.
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("no-cameras.json")), R"({"cameras": []})"));
    SettingIni::instance()->setDrawProperty(DrawProperty::AutoSaveImage, true);
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionAuditModule, true);
}

void MainWindowPluginsTest::init() { testLog().clear(); }

void MainWindowPluginsTest::cleanup() { MainWindow2::setPluginFolder(QString()); }

QStringList MainWindowPluginsTest::pageButtonsShown(MainWindow2 *window) const
{
    QStringList shown;
    Ui::MainWindow2 *ui = window->form();
    for (QToolButton *b : {ui->capture_tBtn, ui->mesure_tBtn, ui->label_tBtn, ui->report_tBtn, ui->file_tBtn})
        if (!b->isHidden())
            shown << b->objectName();
    return shown;
}

bool MainWindowPluginsTest::login(MainWindow2 *window, const QString &name, const QString &password)
{
    QWidget *box = window->auditPlugin()->getMainWidget();
    if (!box || !box->isVisible())
        return false;
    box->findChild<QLineEdit *>(QStringLiteral("userName_lineEdit"))->setText(name);
    box->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))->setText(password);
    box->findChild<QPushButton *>(QStringLiteral("ok_pushButton"))->click();
    return window->userLoggedIn();
}

void MainWindowPluginsTest::refusedLoads_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::newRow("no file") << QStringList() << m_dir.filePath("libNothing.so")
                             << "Plugin file does not exist: " + m_dir.filePath("libNothing.so") << QStringList();
    QTest::newRow("empty version") << QStringList() << testPlugin("no_version")
                                   << "Invalid plugin metadata: " + testPlugin("no_version") << QStringList();
    QTest::newRow("name taken") << QStringList{testPlugin("alpha")} << testPlugin("alpha_twin")
                                << "Plugin already loaded: Alpha" << QStringList{"Alpha"};
    QTest::newRow("missing dependency") << QStringList() << testPlugin("beta") << "Missing dependency: Alpha for plugin: Beta"
                                        << QStringList();
    QTest::newRow("dependency unloaded") << QStringList{testPlugin("alpha"), "state 0"} << testPlugin("beta")
                                         << "Dependency in invalid state: Alpha for plugin: Beta" << QStringList{"Alpha"};
    QTest::newRow("not a plug-in object") << QStringList() << testPlugin("not_iplugin")
                                          << "Plugin does not implement IPlugin interface: " + testPlugin("not_iplugin")
                                          << QStringList();
    QTest::newRow("initialisation fails") << QStringList() << testPlugin("init_fails")
                                          << "Failed to initialize plugin: Stubborn" << QStringList();
}

void MainWindowPluginsTest::refusedLoads()
{
    QFETCH(QStringList, before);
    QFETCH(QString, file);
    QFETCH(QString, warning);
    QFETCH(QStringList, namesAfter);
    PluginManager manager;
    for (const QString &step : before) {
        if (step.startsWith(QLatin1String("state ")))
            manager.sendMessageToPlugin(QStringLiteral("Alpha"), QStringLiteral("state"), step.mid(6).toInt());
        else
            QVERIFY(manager.loadPlugin(step));
    }
    testLog().clear();
    QVERIFY(!manager.loadPlugin(file));
    QVERIFY2(testLog().contains(QStringLiteral("W ") + warning), qPrintable(testLog().join('\n')));
    QCOMPARE(manager.loadedPluginNames(), namesAfter);
    // The first plug-in of a name stays as it was.
    if (!namesAfter.isEmpty())
        QCOMPARE(manager.pluginInfo(QStringLiteral("Alpha")).filePath, testPlugin("alpha"));
}

void MainWindowPluginsTest::lifeCycleAndMessages()
{
    PluginManager manager;
    manager.setLanguage(QStringLiteral("de"));
    QSignalSpy states(&manager, &PluginManager::pluginStateChanged);
    QSignalSpy messages(&manager, &PluginManager::messageFromPlugin);
    const QString alpha = QStringLiteral("Alpha");
    QVERIFY(manager.loadPlugin(testPlugin("alpha")));
    QVERIFY(manager.loadPlugin(testPlugin("beta"))); // its dependency is there and usable
    QCOMPARE(manager.loadedPluginNames(), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(manager.pluginInfo(alpha).state, Initialized);

    QVERIFY(manager.startPlugin(alpha));
    QVERIFY(manager.startPlugin(alpha)); // already running: not started again
    QVERIFY(!manager.startPlugin(QStringLiteral("Nobody")));
    QCOMPARE(manager.sendMessageToPlugin(alpha, QStringLiteral("calls"), QVariant()).toStringList(),
             (QStringList{"initialize", "applyLanguage de", "start"}));
    QVERIFY(!manager.sendMessageToPlugin(QStringLiteral("Nobody"), QStringLiteral("calls"), QVariant()).isValid());

    // Messages: relayed with a plug-in name, dropped without one or from an
    // object that is not a plug-in.
    manager.sendMessageToPlugin(alpha, QStringLiteral("send"), QStringLiteral("Alpha"));
    manager.sendMessageToPlugin(alpha, QStringLiteral("send"), QString());
    manager.handlePluginMessage(QStringLiteral("Alpha"), QStringLiteral("forged"));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages[0][0].toString(), alpha);
    QCOMPARE(messages[0][1].toString(), QStringLiteral("hello"));

    // Unloading a running plug-in: stop, then unload, then the library goes.
    states.clear();
    QVERIFY(manager.unloadPlugin(alpha));
    QList<QPair<QString, int>> seen;
    for (const QList<QVariant> &args : states)
        seen << qMakePair(args[0].toString(), int(args[1].value<PluginState>()));
    QCOMPARE(seen, (QList<QPair<QString, int>>{{alpha, Stopped}, {alpha, Stopped}, {alpha, Unloaded}}));
    QCOMPARE(manager.loadedPluginNames(), QStringList{"Beta"});
    QVERIFY(!manager.unloadPlugin(alpha));
}

void MainWindowPluginsTest::missingPluginWarnsOnce()
{
    MainWindow2::setPluginFolder(m_dir.path());
    auto window = makeShownWindow();
    QCOMPARE(logged(QStringLiteral("W ")).filter(QStringLiteral("lugin")),
             QStringList{"W Tracebook plugin file not found: " + m_dir.filePath("libTracebook.so")});
    QVERIFY(!window->auditPlugin());
    QVERIFY(!window->isUserLoggedIn());
    QVERIFY(window->form()->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"))->isHidden());
    window->onAuditActionTriggered(QStringLiteral("showLogin")); // nothing to ask
    // Pictures are saved without an audit trail.
    QVERIFY(!feedPicture(window.get()).isEmpty());
    QVERIFY(window->userPermissions().isEmpty());
}

void MainWindowPluginsTest::permissionRules()
{
    MainWindow2::setPluginFolder(m_dir.path());
    auto window = makeShownWindow();
    Ui::MainWindow2 *ui = window->form();
    QPushButton *newLayer = window->liveView()->findChild<QPushButton *>(QStringLiteral("newLayer_btn"));
    QVERIFY(newLayer);
    struct Row
    {
        const char *name;
        QVariantMap permissions;
        QStringList shown;
        bool layers;
        bool photoAdvanced;
    };
    const Row rows[] = {
        {"capture and one function; unset pages hidden", {{"24", true}, {"25", true}}, {"capture_tBtn"}, true, true},
        {"capture off with every function on",
         {{"24", false}, {"25", true}, {"26", true}, {"27", true}, {"28", true}, {"29", true}},
         {"mesure_tBtn"}, true, true},
        {"empty map: pages hidden, the rest allowed", {}, {}, true, true},
        {"every page, layers and photo options off",
         {{"24", true}, {"28", true}, {"29", true}, {"31", true}, {"32", true}, {"38", true}, {"40", false}, {"41", false}},
         {"capture_tBtn", "mesure_tBtn", "label_tBtn", "report_tBtn", "file_tBtn"}, false, false},
        {"a key that is no number is skipped", {{"abc", true}, {"32", true}, {"3x1", true}}, {"report_tBtn"}, true, true},
    };
    for (const Row &row : rows) {
        testLog().clear();
        // The measure page allowed and made the current one.
        window->applyUiPermissions({{QStringLiteral("29"), true}});
        ui->mesure_tBtn->click();
        QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(ui->mesurePage_widget));
        window->applyUiPermissions(row.permissions);
        QVERIFY2(pageButtonsShown(window.get()) == row.shown, row.name);
        QCOMPARE(!newLayer->isHidden(), row.layers);
        QCOMPARE(window->photoAdvancedVisible(), row.photoAdvanced);
        const bool measureShown = row.shown.contains(QStringLiteral("mesure_tBtn"));
        QVERIFY2((ui->stackedWidget->currentWidget() == ui->devicePage_widget) == !measureShown, row.name);
        QVERIFY(!ui->device_tBtn->isHidden());
    }
    QCOMPARE(logged(QStringLiteral("无法解析权限key:")),
             (QStringList{"D 无法解析权限key: 3x1", "D 无法解析权限key: abc"}));
    QCOMPARE(window->userPermissions().keys(), QList<int>{32});
}

void MainWindowPluginsTest::loginPermissionsAndAudit()
{
    MainWindow2::setPluginFolder(QStringLiteral(TRACEBOOK_PLUGIN_DIR));
    auto window = makeShownWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(window->auditPlugin(), kEventWaitMs);
    QVERIFY(logged(QStringLiteral("W ")).filter(QStringLiteral("lugin")).isEmpty());
    QVERIFY(window->pageEditAllowed());
    QToolButton *user = ui->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"));
    QVERIFY(!user->isHidden());

    // An account of each further role, and the report page kept for
    // administrators.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kAuditConnection);
    db.setDatabaseName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/audit.db"));
    QVERIFY(db.open());
    for (const auto &account : {qMakePair(QStringLiteral("sys"), 2), qMakePair(QStringLiteral("lead"), 3),
                                qMakePair(QStringLiteral("op"), 4)}) {
        const QString salt = QStringLiteral("s4lt");
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO users (username, password_hash, salt, real_name, role, status) VALUES (?, ?, ?, ?, ?, 1)");
        insert.addBindValue(account.first);
        insert.addBindValue(QString::fromLatin1(
            QCryptographicHash::hash(QByteArray("pass#123") + salt.toLatin1(), QCryptographicHash::Sha256).toHex()));
        insert.addBindValue(salt);
        insert.addBindValue(account.first.toUpper());
        insert.addBindValue(account.second);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QVERIFY(QSqlQuery(db).exec("UPDATE ui_permissions SET role = 2 WHERE ui_element = 'EnableOptionReportModule'"));
    auto photoRows = [&db] {
        QStringList rows;
        QSqlQuery query(db);
        query.exec("SELECT username || '|' || photo_format || '|' || file_path FROM data_access_logs ORDER BY id");
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    };

    // Nobody logged in: the display options decide and nothing is audited.
    const QStringList byDisplayOptions = pageButtonsShown(window.get());
    QVERIFY(!feedPicture(window.get()).isEmpty());
    QVERIFY(photoRows().isEmpty());

    struct Account
    {
        const char *name;
        const char *password;
        bool reportShown;
    };
    // Every role reaches the Acquire page, the super administrator included.
    for (const Account &account : {Account{"admin", "pilot725#", true}, Account{"sys", "pass#123", true},
                                   Account{"lead", "pass#123", false}, Account{"op", "pass#123", false}}) {
        ui->report_tBtn->click();
        QSignalSpy loginStatus(window.get(), &MainWindow2::auditUserLogin);
        user->click(); // the title bar asks the plug-in for its log-in window
        // In front of the window, with no window manager to put it there.
        QTRY_VERIFY2_WITH_TIMEOUT(windowsTopFirst().value(0) == window->auditPlugin()->getMainWidget(),
                                  qPrintable(topWindowName()), 10000);
        QVERIFY2(login(window.get(), account.name, account.password), account.name);
        QCOMPARE(loginStatus.count(), 1);
        QVERIFY(ui->titleBar->isLoggedIn());
        QVERIFY(!window->pageEditAllowed());
        QVERIFY(!window->userPermissions().isEmpty());

        // The page buttons follow the map the plug-in gives for this user.
        QMap<int, bool> map;
        const QVariantMap answer =
            window->auditPlugin()->handleMessage(PluginMessageNames::getUiPermissions, QVariant()).toMap();
        for (auto it = answer.cbegin(); it != answer.cend(); ++it)
            map.insert(it.key().toInt(), it.value().toBool());
        QCOMPARE(!ui->report_tBtn->isHidden(), account.reportShown);
        QCOMPARE(map.value(32), account.reportShown);
        QCOMPARE(!ui->mesure_tBtn->isHidden(), map.value(29));
        QCOMPARE(!ui->file_tBtn->isHidden(), map.value(38));
        QCOMPARE(!ui->capture_tBtn->isHidden(), map.value(24) && (map.value(25) || map.value(26) || map.value(27) || map.value(28)));
        QStringList pages = {"capture_tBtn", "mesure_tBtn", "label_tBtn", "report_tBtn", "file_tBtn"};
        if (!account.reportShown)
            pages.removeOne(QStringLiteral("report_tBtn"));
        QCOMPARE(pageButtonsShown(window.get()), pages);
        QCOMPARE(qobject_cast<ReportWidget *>(ui->stackedWidget->currentWidget()) != nullptr, account.reportShown);

        // A picture saved now reaches the audit trail under this user. The
        // report page brought its template's editor tab forward: the picture
        // is taken on the camera tab.
        window->videoTabWidget()->setCurrentIndex(0);
        const QString picture = feedPicture(window.get());
        QVERIFY(!picture.isEmpty());
        QCOMPARE(photoRows().last(),
                 QStringLiteral("%1|%2|%3").arg(account.name, QFileInfo(picture).suffix().toUpper(),
                                                QFileInfo(picture).absoluteFilePath()));

        // Log-out through the title bar's action: the display options again.
        window->onAuditActionTriggered(QStringLiteral("logout"));
        QVERIFY(!window->userLoggedIn());
        QVERIFY(!ui->titleBar->isLoggedIn());
        QVERIFY(window->userPermissions().isEmpty());
        QVERIFY(window->pageEditAllowed());
        QCOMPARE(pageButtonsShown(window.get()), byDisplayOptions);
    }
    QCOMPARE(photoRows().size(), 4);
    QVERIFY(!feedPicture(window.get()).isEmpty());
    QCOMPARE(photoRows().size(), 4);

    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(kAuditConnection);
    QSignalSpy unloaded(window->pluginManager(), &PluginManager::pluginStateChanged);
    window.reset(); // the plug-in is stopped and unloaded with the window
    QCOMPARE(unloaded.count(), 3);
    QCOMPARE(unloaded.last().at(1).value<PluginState>(), Unloaded);
}

void MainWindowPluginsTest::messagesToTheAuditPlugin_data()
{
    QTest::addColumn<bool>("auditModule");
    QTest::newRow("audit module on") << true;
    QTest::newRow("audit module off") << false;
}

// The window's own messages to the audit plug-in, through a stand-in that
// keeps them: the language switch, a tab written to disk while a user is
// logged in, and a change of the display options while logged in.
void MainWindowPluginsTest::messagesToTheAuditPlugin()
{
    QFETCH(bool, auditModule);
    const QString folder = m_dir.filePath(QStringLiteral("tabs"));
    SettingIni *settings = SettingIni::instance();
    settings->setDrawProperty(DrawProperty::QuickSavePath, folder);
    MainWindow2::setPluginFolder(QStringLiteral(TEST_PLUGIN_DIR "/recorder"));
    auto window = makeShownWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window->auditPlugin(), kEventWaitMs);
    auto messages = [&window] {
        const QStringList all = window->pluginManager()
                                    ->sendMessageToPlugin(QStringLiteral("Tracebook"), QStringLiteral("calls"), QVariant())
                                    .toStringList();
        return all.filter(QRegularExpression(QStringLiteral("^(languageChanged|logout|userPhoto|userOperation)")));
    };
    QCOMPARE(messages(), QStringList());

    window->slotLanguageChange(2);
    QCOMPARE(messages(), QStringList{"languageChanged language=2 languageString=zh_TW"});
    window->slotLanguageChange(0);

    // An untitled tab written by quick save: "userPhoto" alone, its suffix
    // in lower case.
    QTabWidget *tabs = window->videoTabWidget();
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    window->showImageInNewTab(QPixmap::fromImage(image));
    const int index = tabs->currentIndex();
    QVERIFY(window->saveTab(index, true));
    const QFileInfo saved(qobject_cast<VideoWidget *>(tabs->widget(index))->property("filePath").toString());
    QVERIFY(saved.exists());
    QCOMPARE(messages().mid(2),
             QStringList{QStringLiteral("userPhoto fileName=%1 filePath=%2 fileSize=%3 format=%4")
                             .arg(saved.completeBaseName(), saved.absoluteFilePath())
                             .arg(saved.size())
                             .arg(saved.suffix().toLower())});
    QVERIFY(saved.suffix() == saved.suffix().toLower());

    // Logged in, the display options change: only with the audit module
    // switched off is the user logged out.
    window->onPluginMessageReceived(QStringLiteral("Tracebook"), QStringLiteral("userLogin"),
                                    QVariantMap{{QStringLiteral("username"), QStringLiteral("op")}});
    QVERIFY(window->userLoggedIn());
    settings->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionAuditModule, auditModule);
    window->onPageEditSettingsChanged();
    settings->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionAuditModule, true);
    QCOMPARE(messages().filter(QStringLiteral("logout")), auditModule ? QStringList() : QStringList{"logout"});
    window.reset();
}

void MainWindowPluginsTest::auditPluginStartsWithTheEventLoop_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("database"); // bytes written over "audit.db" first; none: kept
    QTest::newRow("window shown") << true << QByteArray();
    QTest::newRow("title bar asks before the event loop runs") << false << QByteArray();
    QTest::newRow("database corrupt") << false << QByteArray(2048, '#');
}

void MainWindowPluginsTest::auditPluginStartsWithTheEventLoop()
{
    QFETCH(bool, shown);
    QFETCH(QByteArray, database);
    const QString file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/audit.db");
    if (!database.isEmpty()) {
        QFile::remove(file);
        QFile corrupt(file);
        QVERIFY(corrupt.open(QIODevice::WriteOnly) && corrupt.write(database) == database.size());
    }
    MainWindow2::setPluginFolder(QStringLiteral(TRACEBOOK_PLUGIN_DIR));
    auto window = std::make_unique<MainWindow2>();
    QToolButton *user = window->form()->titleBar->findChild<QToolButton *>(QStringLiteral("titleUser_btn"));
    // Found, not loaded: the user button is part of the first picture, the
    // library and its database come after it.
    QVERIFY(!window->auditPlugin());
    QVERIFY(window->pluginManager()->loadedPluginNames().isEmpty());
    QVERIFY(!user->isHidden());
    if (shown) {
        window->show();
        QVERIFY(!window->auditPlugin());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    if (!database.isEmpty()) {
        // Loaded once the event loop has run a while; the plug-in goes again:
        // the window works on as without it.
        QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("W Failed to start Tracebook plugin!")).size(), 1,
                                  kEventWaitMs);
        QVERIFY(!window->auditPlugin());
        QVERIFY(user->isHidden());
        QVERIFY(window->pluginManager()->loadedPluginNames().isEmpty());
        window->onAuditActionTriggered(QStringLiteral("showLogin"));
        QVERIFY(!window->isUserLoggedIn());
        window.reset();
        QVERIFY(QFile::remove(file));
        return;
    }
    if (shown) {
        QTRY_VERIFY_WITH_TIMEOUT(window->auditPlugin(), kEventWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window->pluginManager()->pluginInfo(QStringLiteral("Tracebook")).state, Running,
                                  kEventWaitMs);
    }
    // The log-in works and its permissions apply as with a plug-in started
    // while the window was built; asked before the window is on the screen,
    // the title bar's request loads and starts the plug-in itself.
    user->click();
    QCOMPARE(window->pluginManager()->pluginInfo(QStringLiteral("Tracebook")).state, Running);
    QVERIFY(login(window.get(), QStringLiteral("admin"), QStringLiteral("pilot725#")));
    QVERIFY(window->form()->titleBar->isLoggedIn());
    QVERIFY(!window->pageEditAllowed());
    QVERIFY(!window->userPermissions().isEmpty());
    window->onAuditActionTriggered(QStringLiteral("logout"));
    QVERIFY(!window->userLoggedIn());
}

QTEST_MAIN(MainWindowPluginsTest)
#include "test_gui_main_window_plugins.moc"
