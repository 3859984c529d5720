// IpSetting: the modal dialog in which the operator edits a network
// camera's addressing: its wired IPv4 settings and, for a camera with a
// wireless interface, its wireless IPv4 settings and Wi-Fi role ("AP": the
// camera's own hotspot; "STA": it joins a router). It talks to no camera:
// the panel hands it the camera's IpInfo and forwards what ipChanged
// carries. While shown it lists the Wi-Fi networks this computer sees as
// router names and remembers a password per router (the settings store's
// private file, never the log).
//
// Split by concern: form and showing a record (IpSetting.cpp), checks and
// OK (IpSettingChecks.cpp), Wi-Fi list and router passwords
// (IpSettingRouter.cpp).
#pragma once

#include <QDialog>
#include <QStringList>

#include "camera/IpInfo.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class WifiNetworkList;

class IpSetting : public QDialog
{
    Q_OBJECT

public:
    explicit IpSetting(QWidget *parent = nullptr);
    ~IpSetting() override;

    void setIpInfo(const IpInfo &info);
    IpInfo ipInfo() const { return m_ipInfo; }
    void retranslateTexts();

    // The field checks in their order; the first failure is shown in a
    // warning box and gives false.
    bool validateInputs();
    // The SSID cut to 17 units (ASCII 1, others 2).
    static QString limitSsid(const QString &text);
    // "Address rule" and "MAC rule" of the checks, on texts.
    static bool isIpv4Address(const QString &text);
    static bool isUnicastMac(const QString &text);

    WifiNetworkList *wifiNetworkList() const { return m_wifiList; }

Q_SIGNALS:
    void ipChanged(IpInfo info);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private Q_SLOTS:
    void on_ipv4_accept_clicked();
    void on_ipv4_reject_clicked();
    void on_dhcp_combobox_currentIndexChanged(int index);
    void on_wireless_dhcp_combobox_currentIndexChanged(int index);
    void on_wirelessType_combobox_currentIndexChanged(const QString &arg1);
    void on_wirelessRouterName_comboBox_currentTextChanged(const QString &text);
    void on_wirelessPasswordSet_btn_clicked();
    void onScanWirelessNetworks();
    void onWifiNetworksFound(const QStringList &names);

private:
    void buildForm();
    QWidget *buildAddressPage(const char *pageName, const char *gridName, const char *const names[14]);
    QWidget *buildWirelessSettingsPage();
    void setRouterWidgetsVisible(bool visible);
    bool routerWidgetsHidden() const;
    void showRouterPassword(const QString &name);
    bool warn(const char *textId);
    IpInfo collectRecord() const;

    IpInfo m_ipInfo;
    QTimer *m_scanTimer = nullptr;
    WifiNetworkList *m_wifiList = nullptr;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_wiredPage = nullptr;
    QWidget *m_wirelessAddressPage = nullptr;
    QWidget *m_wirelessSettingsPage = nullptr;
    // Wired page.
    QComboBox *m_dhcp = nullptr;
    QLineEdit *m_ip = nullptr, *m_netmask = nullptr, *m_gateway = nullptr, *m_dns1 = nullptr, *m_dns2 = nullptr,
              *m_mac = nullptr;
    // Wireless address page.
    QComboBox *m_wDhcp = nullptr;
    QLineEdit *m_wIp = nullptr, *m_wNetmask = nullptr, *m_wGateway = nullptr, *m_wDns1 = nullptr,
              *m_wDns2 = nullptr, *m_wMac = nullptr;
    // Wireless settings page.
    QComboBox *m_type = nullptr, *m_net = nullptr, *m_routerName = nullptr, *m_enc = nullptr;
    QLineEdit *m_routerPassword = nullptr, *m_ssid = nullptr, *m_ssidPassword = nullptr;
    QPushButton *m_passwordSet = nullptr;
    QToolButton *m_showRouterPassword = nullptr, *m_showSsidPassword = nullptr;
    QPushButton *m_accept = nullptr, *m_reject = nullptr;
};
