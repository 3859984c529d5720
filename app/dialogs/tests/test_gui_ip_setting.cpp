// The network settings dialog against simulated network cameras of both
// generations: every field check (a table of cases, each with the warning
// it must give or the settings that must reach the camera), the camera's
// answer with the new addressing, router passwords kept only where they
// are shown, masked secrets, and the route from the camera settings panel.
#include "dialogs/IpSetting.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "camera/tests/NetCameraTestSupport.h"
#include "camsettings/CamSettings.h"
#include "dialogs/WifiNetworkList.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

using namespace nettest;

namespace {

QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

// "name=value;name=value": line edits get the text, combo boxes the item.
void applyEdits(QWidget &dialog, const QString &edits)
{
    for (const QString &edit : edits.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = edit.indexOf(QLatin1Char('='));
        const QString name = edit.left(eq), value = edit.mid(eq + 1);
        QWidget *w = dialog.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->setText(value);
        else if (auto *box = qobject_cast<QComboBox *>(w))
            box->setCurrentText(value);
    }
}

// A member of the simulated camera's state as text.
QString stateText(netsim::SimNetCamera &sim, const std::string &key, const std::string &member)
{
    const json value = sim.state(key)[member];
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

// What the camera reports back of its addressing and Wi-Fi role.
QStringList addressing(const IpInfo &i)
{
    auto flag = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
    return {flag(i.dhcp),         i.ip,           i.netmask,      i.gateway,         flag(i.wirelessDhcp),
            i.wirelessIp,         i.wirelessNetmask, i.wirelessGateway, i.wirelessType, i.wirelessApSsid,
            i.wirelessStaSsid};
}

} // namespace

class IpSettingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void fieldChecksAndTheRecordSent_data();
    void fieldChecksAndTheRecordSent();
    void routerPasswordsKeptOnlyWhereShown();
    void secretsMaskedAndLimited();
    void pagesFollowTheCamera();
    void sameScanKeepsWhatWasTyped();
    void changeIpButtonOfThePanel();

private:
    netsim::SimNetCamera &sim(const QString &kind);
    // Reads the camera's settings, shows them in the dialog with the given
    // Wi-Fi list, and waits for the first scan.
    IpInfo readSettings(const QString &kind, BaseCamera &camera);
    QString scanFile(const QString &output);

    int m_port = 0;
    std::unique_ptr<netsim::SimNetCamera> m_wired, m_wifi, m_wifi2;
    std::map<std::string, json> m_defaults[3];
    QTemporaryDir m_dir;
};

void IpSettingTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    m_port = startSdkForTests();
    m_wired = startCamera("127.0.0.2", m_port);
    m_wifi = startCamera("127.0.0.3", m_port, [](auto &c) {
        c.model = "C674W_IPC";
        c.swVer = "1.8.1";
        c.wifi = true;
        c.modelSuffix = "W";
    });
    m_wifi2 = startSecondGenCamera("127.0.0.4", m_port, false, [](auto &c) { c.wifi = true; });
    netsim::SimNetCamera *all[] = {m_wired.get(), m_wifi.get(), m_wifi2.get()};
    for (int i = 0; i < 3; ++i) {
        // Reached over the wired address, so that every part is sent.
        json wired = all[i]->state("ipv4");
        wired["ip"] = all[i]->ip();
        all[i]->setState("ipv4", wired);
        for (const char *key : {"ipv4", "wireless_ipv4", "wireless"})
            m_defaults[i][key] = all[i]->state(key);
    }
}

void IpSettingTest::cleanupTestCase()
{
    NetCamera::stopNetworkSdk();
    m_wired.reset();
    m_wifi.reset();
    m_wifi2.reset();
}

void IpSettingTest::init()
{
    netsim::SimNetCamera *all[] = {m_wired.get(), m_wifi.get(), m_wifi2.get()};
    for (int i = 0; i < 3; ++i) {
        for (const auto &[key, value] : m_defaults[i])
            all[i]->setState(key, value);
        all[i]->clearRequests();
    }
    for (const QString &name : SettingIni::instance()->getRouterPasswords().keys())
        SettingIni::instance()->removeRouterPassword(name);
}

netsim::SimNetCamera &IpSettingTest::sim(const QString &kind)
{
    if (kind == QLatin1String("wired"))
        return *m_wired;
    return kind.startsWith(QLatin1String("gen2")) ? *m_wifi2 : *m_wifi;
}

QString IpSettingTest::scanFile(const QString &output)
{
    static int n = 0;
    const QString path = m_dir.filePath(QStringLiteral("scan%1.txt").arg(++n));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(output.toUtf8());
    return path;
}

IpInfo IpSettingTest::readSettings(const QString &kind, BaseCamera &camera)
{
    netsim::SimNetCamera &s = sim(kind);
    // The camera's Wi-Fi role for the case.
    if (kind.endsWith(QLatin1String("Sta")))
        s.setState("wireless", {{"type", "sta"}, {"net", "2.4G"}, {"enc", "wpa2"}, {"ap_ssid", "Camera-AP"},
                                {"ap_passwd", "ap-secret"}, {"sta_ssid", "Home"}, {"sta_passwd", "home-pass-1"}});
    if (kind == QLatin1String("single"))
        s.setState("wireless", {{"type", "sta"}, {"net", "2.4G"}, {"enc", "wpa2"}, {"ssid", "Home"},
                                {"passwd", "home-pass-1"}});
    if (kind == QLatin1String("apWiredDhcp") || kind == QLatin1String("apNoWiredMac")) {
        json wired = s.state("ipv4");
        if (kind == QLatin1String("apWiredDhcp"))
            wired["dhcp"] = true;
        else
            wired.erase("mac");
        s.setState("ipv4", wired);
    }
    CameraInfo info;
    camera.connectCamera(openParams(s));
    if (auto *net = qobject_cast<NetCamera *>(&camera))
        net->getNetSoftwareVer(info);
    QSignalSpy reported(&camera, &BaseCamera::sendIpInfo);
    camera.onGetIpInfo();
    s.clearRequests();
    return reported.isEmpty() ? IpInfo() : reported.at(0).at(0).value<IpInfo>();
}

void IpSettingTest::fieldChecksAndTheRecordSent_data()
{
    QTest::addColumn<QString>("kind");    // camera and its Wi-Fi role
    QTest::addColumn<QString>("scan");    // the Wi-Fi list of this computer
    QTest::addColumn<int>("tab");         // the page on screen at OK
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("warning"); // message id, empty for accepted
    QTest::addColumn<QString>("sent");    // "key.member=value;..." on the camera after OK
    QTest::addColumn<bool>("readBack");   // the camera reports the record it was sent

    // Wired camera: the address rule.
    QTest::newRow("wired, static address") << "wired" << "" << 0 << "IP_lineEdit=192.168.1.77" << ""
                                           << "ipv4.ip=192.168.1.77;ipv4.dhcp=false" << true;
    QTest::newRow("wired, two dots") << "wired" << "" << 0 << "IP_lineEdit=192.168.1" << "id_wired_ip_incorrect"
                                     << "" << false;
    QTest::newRow("wired, four dots") << "wired" << "" << 0 << "IP_lineEdit=1.2.3.4.5" << "id_wired_ip_incorrect"
                                      << "" << false;
    QTest::newRow("wired, 256") << "wired" << "" << 0 << "IP_lineEdit=256.1.1.1" << "id_wired_ip_incorrect" << ""
                                << false;
    QTest::newRow("wired, empty") << "wired" << "" << 0 << "IP_lineEdit=" << "id_wired_ip_incorrect" << "" << false;
    QTest::newRow("wired, netmask") << "wired" << "" << 0 << "netmask_lineEdit=255.255.255"
                                    << "id_wired_netmask_incorrect" << "" << false;
    QTest::newRow("wired, gateway") << "wired" << "" << 0 << "gateway_lineEdit=gw" << "id_wired_gateway_incorrect"
                                    << "" << false;
    QTest::newRow("wired, DHCP on passes what it disables")
        << "wired" << "" << 0 << "dhcp_combobox=True;IP_lineEdit=junk" << "" << "ipv4.dhcp=true" << true;

    // Wireless camera with hotspot and router, hotspot mode.
    QTest::newRow("AP, new hotspot password") << "ap" << "" << 2 << "wirelessPassword_lineEdit=new-ap-secret" << ""
                                              << "wireless.ap_passwd=new-ap-secret;wireless.type=ap" << true;
    QTest::newRow("AP, hotspot password of 7") << "ap" << "" << 2 << "wirelessPassword_lineEdit=1234567"
                                               << "id_ssid_password_short" << "" << false;
    QTest::newRow("AP, SSID of two spaces") << "ap" << "" << 2 << "wirelessSsid_lineEdit=  " << "id_ssid_name_empty"
                                            << "" << false;
    QTest::newRow("AP, SSID with a leading space") << "ap" << "" << 2 << "wirelessSsid_lineEdit= Cam"
                                                   << "id_ssid_name_blank" << "" << false;
    QTest::newRow("AP, SSID with an inner space") << "ap" << "" << 2 << "wirelessSsid_lineEdit=My Cam" << ""
                                                  << "wireless.ap_ssid=My Cam" << true;
    QTest::newRow("AP, wireless MAC odd first byte") << "ap" << "" << 1
                                                     << "wireless_mac_lineEdit=01:00:5E:00:00:01"
                                                     << "id_wireless_mac_incorrect" << "" << false;
    QTest::newRow("AP, wireless MAC lower case") << "ap" << "" << 1 << "wireless_mac_lineEdit=0a:bb:cc:dd:ee:ff"
                                                 << "" << "wireless_ipv4.mac=0a:bb:cc:dd:ee:ff" << true;
    QTest::newRow("AP, wired MAC with dots") << "ap" << "" << 0 << "mac_lineEdit=0011.2233.4455"
                                             << "id_wired_mac_incorrect" << "" << false;
    QTest::newRow("AP, wired MAC with dashes") << "ap" << "" << 0 << "mac_lineEdit=00-11-22-33-44-55"
                                               << "id_wired_mac_incorrect" << "" << false;
    // No wired MAC reported: its hidden row is not checked.
    QTest::newRow("AP, no wired MAC") << "apNoWiredMac" << "" << 0 << "" << "" << "wireless.type=ap" << true;
    // Wired DHCP on behind its hidden row: the wired settings go back unchanged.
    QTest::newRow("AP, wired DHCP kept") << "apWiredDhcp" << "" << 0 << "IP_lineEdit=junk" << ""
                                         << "ipv4.dhcp=true;ipv4.ip=127.0.0.3" << true;
    QTest::newRow("AP switched to STA, no router seen")
        << "ap" << "" << 2 << "wirelessType_combobox=STA" << "id_router_name_empty" << "" << false;

    // Hotspot and router, router mode (second generation too).
    QTest::newRow("STA, router found") << "apSta" << "Office\nHome\n" << 2
                                       << "wirelessRouterPassword_lineEdit=home-pass-2" << ""
                                       << "wireless.sta_ssid=Home;wireless.sta_passwd=home-pass-2;wireless.type=sta"
                                       << true;
    QTest::newRow("STA, router password of 7") << "apSta" << "Home\n" << 2
                                               << "wirelessRouterPassword_lineEdit=1234567"
                                               << "id_router_password_short" << "" << false;
    QTest::newRow("STA, router not seen") << "apSta" << "Office\n" << 2 << "" << "id_router_name_empty" << ""
                                          << false;
    QTest::newRow("STA, static wireless address")
        << "apSta" << "Home\n" << 1 << "wireless_dhcp_combobox=False;wireless_IP_lineEdit=192.168.3.20" << ""
        << "wireless_ipv4.dhcp=false;wireless_ipv4.ip=192.168.3.20" << true;
    QTest::newRow("STA, static wireless address, two dots")
        << "apSta" << "Home\n" << 1 << "wireless_dhcp_combobox=False;wireless_IP_lineEdit=192.168.3"
        << "id_wireless_ip_incorrect" << "" << false;
    QTest::newRow("STA, static wireless netmask")
        << "apSta" << "Home\n" << 1 << "wireless_dhcp_combobox=False;wireless_netmask_lineEdit=255.0"
        << "id_wireless_netmask_incorrect" << "" << false;
    QTest::newRow("STA, static wireless gateway")
        << "apSta" << "Home\n" << 1 << "wireless_dhcp_combobox=False;wireless_gateway_lineEdit="
        << "id_wireless_gateway_incorrect" << "" << false;
    QTest::newRow("gen 2, STA, router found") << "gen2Sta" << "Home\n" << 2
                                              << "wirelessRouterPassword_lineEdit=home-pass-3" << ""
                                              << "wireless.sta_passwd=home-pass-3;wireless.type=sta" << true;
    QTest::newRow("gen 2, AP, hotspot name") << "gen2" << "" << 2 << "wirelessSsid_lineEdit=Lab-Cam" << ""
                                             << "wireless.ap_ssid=Lab-Cam;wireless.type=ap" << true;

    // One network for both roles (no hotspot and router pair).
    QTest::newRow("single, nothing seen") << "single" << "" << 2 << "wirelessPassword_lineEdit=home-pass-2" << ""
                                          << "wireless.passwd=home-pass-2;wireless.ssid=Home" << true;
    QTest::newRow("single, password of 7") << "single" << "" << 2 << "wirelessPassword_lineEdit=1234567"
                                           << "id_ssid_password_short" << "" << false;
}

void IpSettingTest::fieldChecksAndTheRecordSent()
{
    QFETCH(QString, kind);
    QFETCH(QString, scan);
    QFETCH(int, tab);
    QFETCH(QString, edits);
    QFETCH(QString, warning);
    QFETCH(QString, sent);
    QFETCH(bool, readBack);

    std::unique_ptr<NetCamera> camera;
    if (kind.startsWith(QLatin1String("gen2")))
        camera = std::make_unique<TestNewNetCamera>();
    else
        camera = std::make_unique<TestNetCamera>();
    const IpInfo reported = readSettings(kind, *camera);
    QVERIFY(!reported.ip.isEmpty());

    IpSetting dialog;
    dialog.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scanFile(scan)});
    QSignalSpy scanned(dialog.wifiNetworkList(), &WifiNetworkList::networksFound);
    dialog.setIpInfo(reported);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY_WITH_TIMEOUT(!scanned.isEmpty(), 20000);
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(tab);
    applyEdits(dialog, edits);

    QSignalSpy changed(&dialog, &IpSetting::ipChanged);
    ModalAnswers answers;
    if (!warning.isEmpty())
        answers.add(tr_(warning.toLatin1().constData()), ModalAnswers::press(tr_("id_ok")));
    dialog.findChild<QPushButton *>(QStringLiteral("ipv4_accept"))->click();
    if (!warning.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
        QCOMPARE(answers.texts(), QStringList{tr_(warning.toLatin1().constData())});
        QCOMPARE(changed.count(), 0);
        QVERIFY(dialog.isVisible());
        return;
    }
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!dialog.isVisible());
    const IpInfo record = changed.at(0).at(0).value<IpInfo>();

    // The record reaches the camera, which keeps it and reports it back.
    netsim::SimNetCamera &s = sim(kind);
    camera->onSetIp(record);
    for (const QString &check : sent.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int dot = check.indexOf(QLatin1Char('.')), eq = check.indexOf(QLatin1Char('='));
        QCOMPARE(stateText(s, check.left(dot).toStdString(), check.mid(dot + 1, eq - dot - 1).toStdString()),
                 check.mid(eq + 1));
    }
    if (readBack) {
        QSignalSpy again(camera.get(), &BaseCamera::sendIpInfo);
        camera->onGetIpInfo();
        QCOMPARE(again.count(), 1);
        QCOMPARE(addressing(again.at(0).at(0).value<IpInfo>()), addressing(record));
    }
}

void IpSettingTest::routerPasswordsKeptOnlyWhereShown()
{
    // Hotspot mode with the camera's router selected and no password for
    // it: nothing is stored. Router mode with one typed: stored, in the
    // user's private file, and never logged.
    for (const bool routerMode : {false, true}) {
        TestNetCamera camera;
        IpInfo reported = readSettings(routerMode ? QStringLiteral("apSta") : QStringLiteral("ap"), camera);
        if (!routerMode)
            reported.wirelessStaSsid = QStringLiteral("Home");
        IpSetting dialog;
        dialog.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scanFile(QStringLiteral("Home\n"))});
        dialog.setIpInfo(reported);
        dialog.show();
        auto *router = dialog.findChild<QComboBox *>(QStringLiteral("wirelessRouterName_comboBox"));
        QTRY_COMPARE_WITH_TIMEOUT(router->currentText(), QStringLiteral("Home"), 20000);
        auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("wirelessRouterPassword_lineEdit"));
        // The camera's own router password shows while none is stored.
        QCOMPARE(password->text(), routerMode ? QStringLiteral("home-pass-1") : QString());
        if (routerMode)
            password->setText(QStringLiteral("router-secret-7"));
        LogCapture log;
        ModalAnswers answers;
        dialog.findChild<QPushButton *>(QStringLiteral("ipv4_accept"))->click();
        QCOMPARE(answers.unexpected(), 0);
        QVERIFY(!dialog.isVisible());
        const QMap<QString, QString> stored = SettingIni::instance()->getRouterPasswords();
        if (!routerMode) {
            QVERIFY(stored.isEmpty());
            continue;
        }
        QCOMPARE(stored, (QMap<QString, QString>{{QStringLiteral("Home"), QStringLiteral("router-secret-7")}}));
        const QString file = QFileInfo(SettingIni::instance()->configFilePath()).absolutePath()
            + QStringLiteral("/WirelessPasswords.json");
        QCOMPARE(int(QFile::permissions(file) & 0x7777),
                 int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("router-secret-7")), qPrintable(line));
    }
}

void IpSettingTest::secretsMaskedAndLimited()
{
    IpSetting dialog;
    dialog.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scanFile(QString())});
    TestNetCamera camera;
    dialog.setIpInfo(readSettings(QStringLiteral("apSta"), camera));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
    dialog.findChild<QComboBox *>(QStringLiteral("wirelessType_combobox"))->setCurrentText(QStringLiteral("AP"));
    struct Secret
    {
        const char *field;
        const char *show;
    };
    for (const Secret &s : {Secret{"wirelessPassword_lineEdit", "wirelessPasswordShow_btn"},
                            Secret{"wirelessRouterPassword_lineEdit", "wirelessRouterPasswordShow_btn"}}) {
        auto *field = dialog.findChild<QLineEdit *>(QLatin1String(s.field));
        auto *show = dialog.findChild<QToolButton *>(QLatin1String(s.show));
        QVERIFY(field && show);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        show->setChecked(true);
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        show->setChecked(false);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        // Typed: '>' and space refused, ',' and '=' taken, at most 20.
        field->setEnabled(true);
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("ab> c,=d"));
        QCOMPARE(field->text(), QStringLiteral("abc,=d"));
        QTest::keyClicks(field, QString(20, QLatin1Char('x')));
        QCOMPARE(field->text().size(), 20);
    }
    // The SSID: 17 units, ASCII 1 and others 2.
    auto *ssid = dialog.findChild<QLineEdit *>(QStringLiteral("wirelessSsid_lineEdit"));
    const QString cjk = QString::fromUtf8("\u6d4b\u8bd5\u7f51\u7edc\u76f8\u673a\u663e\u5fae\u955c");
    const std::pair<QString, QString> cuts[] = {
        {cjk, cjk.left(8)},
        {QStringLiteral("abcdefghi") + cjk.left(4), QStringLiteral("abcdefghi") + cjk.left(4)},
        {QString(18, QLatin1Char('a')), QString(17, QLatin1Char('a'))},
    };
    for (const auto &[typed, kept] : cuts) {
        ssid->setText(typed);
        QCOMPARE(ssid->text(), kept);
    }
}

void IpSettingTest::pagesFollowTheCamera()
{
    IpInfo wireless;
    wireless.hasWireless = true;
    wireless.dns1 = QStringLiteral("10.0.0.1");
    wireless.wirelessType = QStringLiteral("AP");
    IpInfo wired;
    wired.dns1 = QStringLiteral("10.9.9.9");
    IpSetting dialog;
    dialog.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scanFile(QString())});
    dialog.show();
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *wiredDhcp = dialog.findChild<QComboBox *>(QStringLiteral("dhcp_combobox"));
    auto *dns1 = dialog.findChild<QLineEdit *>(QStringLiteral("dns1_lineEdit"));
    for (const IpInfo &info : {wireless, wired, wireless}) {
        dialog.setIpInfo(info);
        QCOMPARE(tabs->count(), info.hasWireless ? 3 : 1);
        QCOMPARE(tabs->tabBar()->isVisible(), info.hasWireless);
        QCOMPARE(wiredDhcp->isVisible(), !info.hasWireless);
        // Each camera's own DNS servers go back to it, never an earlier one's.
        QCOMPARE(dns1->text(), info.dns1);
        QVERIFY(dns1->isHidden());
    }
    QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("wirelessIpAddress_widget"));
    QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("wirelessSetting_widget"));
}

void IpSettingTest::sameScanKeepsWhatWasTyped()
{
    TestNetCamera camera;
    IpSetting dialog;
    dialog.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scanFile(QStringLiteral("Office\nHome\n"))});
    QSignalSpy scanned(dialog.wifiNetworkList(), &WifiNetworkList::networksFound);
    dialog.setIpInfo(readSettings(QStringLiteral("apSta"), camera));
    dialog.show();
    auto *router = dialog.findChild<QComboBox *>(QStringLiteral("wirelessRouterName_comboBox"));
    auto *password = dialog.findChild<QLineEdit *>(QStringLiteral("wirelessRouterPassword_lineEdit"));
    QTRY_COMPARE_WITH_TIMEOUT(router->currentText(), QStringLiteral("Home"), 20000);
    password->setText(QStringLiteral("typed-pass-4"));
    const int before = scanned.count();
    QTRY_VERIFY_WITH_TIMEOUT(scanned.count() > before, 20000); // the timer's next scan
    QCOMPARE(router->currentText(), QStringLiteral("Home"));
    QCOMPARE(password->text(), QStringLiteral("typed-pass-4"));
    // A list without it: nothing selected, the field emptied.
    dialog.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scanFile(QStringLiteral("Office\n"))});
    QTRY_COMPARE_WITH_TIMEOUT(router->count(), 1, 20000);
    QCOMPARE(router->currentIndex(), -1);
    QVERIFY(password->text().isEmpty());
}

void IpSettingTest::changeIpButtonOfThePanel()
{
    // The real route: the panel's change-IP button asks the open camera,
    // the dialog shows its answer, OK sends the edited record to it.
    CamSettings panel;
    CameraOpenParams params = openParams(*m_wifi2);
    // A model no class is written for: the generic second-generation class.
    params.model = QStringLiteral("Z674W_IPC");
    QVERIFY(panel.openCamera(params));
    CameraInfo info;
    QVERIFY(panel.camera()->fillCameraInfo(info));
    ModalAnswers answers;
    QString shownSsid;
    answers.add(QStringLiteral("IpSetting"), [&shownSsid](QWidget *w) {
        auto *ssid = w->findChild<QLineEdit *>(QStringLiteral("wirelessSsid_lineEdit"));
        shownSsid = ssid->text();
        w->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
        ssid->setText(QStringLiteral("Bench-7"));
        w->findChild<QPushButton *>(QStringLiteral("ipv4_accept"))->click();
    });
    panel.on_changeIP_btn_clicked();
    QTRY_COMPARE_WITH_TIMEOUT(stateText(*m_wifi2, "wireless", "ap_ssid"), QStringLiteral("Bench-7"), 20000);
    QCOMPARE(shownSsid, QStringLiteral("Camera-AP"));
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(panel.ipSettingDialog());
    panel.closeAllCameras();
}

QTEST_MAIN(IpSettingTest)
#include "test_gui_ip_setting.moc"
