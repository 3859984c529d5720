// IpSetting: the field checks and OK. Only what the operator can see is
// checked and sent (a hidden wired MAC or router name is not checked): wired settings behind a hidden DHCP row go back to the
// camera as it reported them, and a router password is stored only when
// its field is shown and holds one.
#include "dialogs/IpSetting.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QtDebug>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Passes when hidden or disabled: a field the operator cannot edit.
bool addressFieldPasses(const QLineEdit *field)
{
    return field->isHidden() || !field->isEnabled() || IpSetting::isIpv4Address(field->text());
}

} // namespace

bool IpSetting::isIpv4Address(const QString &text)
{
    if (text.count(QLatin1Char('.')) != 3)
        return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

bool IpSetting::isUnicastMac(const QString &text)
{
    static const QRegularExpression mac(QStringLiteral(
        "^([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2}):([0-9A-Fa-f]{2})$"));
    const QRegularExpressionMatch match = mac.match(text);
    if (!match.hasMatch())
        return false;
    if (match.captured(1).toInt(nullptr, 16) % 2 != 0) {
        qDebug() << "First byte's last binary bit is not 0!";
        return false;
    }
    return true;
}

bool IpSetting::warn(const char *textId)
{
    TranslationManager *tr = TranslationManager::instance();
    QMessageBox box(QMessageBox::Warning, tr->translate(QStringLiteral("id_warning")),
                    tr->translate(QLatin1String(textId)), QMessageBox::NoButton);
    box.addButton(tr->translate(QStringLiteral("id_ok")), QMessageBox::AcceptRole);
    box.exec();
    return false;
}

bool IpSetting::validateInputs()
{
    if (!addressFieldPasses(m_ip))
        return warn("id_wired_ip_incorrect");
    if (!addressFieldPasses(m_netmask))
        return warn("id_wired_netmask_incorrect");
    if (!addressFieldPasses(m_gateway))
        return warn("id_wired_gateway_incorrect");
    if (!m_ipInfo.hasWireless)
        return true;
    if (!addressFieldPasses(m_wIp))
        return warn("id_wireless_ip_incorrect");
    if (!addressFieldPasses(m_wNetmask))
        return warn("id_wireless_netmask_incorrect");
    if (!addressFieldPasses(m_wGateway))
        return warn("id_wireless_gateway_incorrect");
    if (m_wMac->isVisible() && !isUnicastMac(m_wMac->text()))
        return warn("id_wireless_mac_incorrect");
    // The wired MAC row is shown only when the camera reported one.
    if (!m_mac->isHidden() && !isUnicastMac(m_mac->text()))
        return warn("id_wired_mac_incorrect");
    const QString router = m_routerName->currentText();
    // A hidden router box (one network for both roles) is not checked.
    if (m_routerName->isEnabled() && !routerWidgetsHidden() && router.trimmed().isEmpty())
        return warn("id_router_name_empty");
    if (m_routerName->isVisible()
        && (router.startsWith(QLatin1Char(' ')) || router.endsWith(QLatin1Char(' '))))
        return warn("id_router_name_blank");
    const QString ssid = m_ssid->text();
    if (m_ssid->isVisible() && ssid.trimmed().isEmpty())
        return warn("id_ssid_name_empty");
    if (m_ssid->isVisible() && (ssid.startsWith(QLatin1Char(' ')) || ssid.endsWith(QLatin1Char(' '))))
        return warn("id_ssid_name_blank");
    if (!m_ipInfo.wirelessApSsid.isEmpty() && m_type->currentText() == QLatin1String("STA")
        && m_routerPassword->text().size() < 8)
        return warn("id_router_password_short");
    if (m_ssidPassword->text().size() < 8)
        return warn("id_ssid_password_short");
    return true;
}

IpInfo IpSetting::collectRecord() const
{
    IpInfo r;
    r.hasWireless = m_ipInfo.hasWireless;
    const bool wiredDhcpShown = !m_dhcp->isHidden();
    r.dhcp = wiredDhcpShown ? m_dhcp->currentIndex() == 0 : m_ipInfo.dhcp;
    if (!wiredDhcpShown && m_ipInfo.dhcp) {
        // The wired address is not the operator's to edit here: unchanged.
        r.ip = m_ipInfo.ip;
        r.gateway = m_ipInfo.gateway;
        r.netmask = m_ipInfo.netmask;
    } else {
        r.ip = m_ip->text();
        r.gateway = m_gateway->text();
        r.netmask = m_netmask->text();
    }
    r.dns1 = m_dns1->text();
    r.dns2 = m_dns2->text();
    r.mac = m_mac->isHidden() ? m_ipInfo.mac : m_mac->text();
    if (!r.hasWireless) {
        // A wired camera's wireless members go back as they came.
        const IpInfo &o = m_ipInfo;
        r.wirelessDhcp = o.wirelessDhcp;
        r.wirelessIp = o.wirelessIp;
        r.wirelessGateway = o.wirelessGateway;
        r.wirelessNetmask = o.wirelessNetmask;
        r.wirelessDns1 = o.wirelessDns1;
        r.wirelessDns2 = o.wirelessDns2;
        r.wirelessMac = o.wirelessMac;
        r.wirelessType = o.wirelessType;
        r.wirelessNet = o.wirelessNet;
        r.wirelessSsid = o.wirelessSsid;
        r.wirelessPasswd = o.wirelessPasswd;
        r.wirelessApSsid = o.wirelessApSsid;
        r.wirelessApPasswd = o.wirelessApPasswd;
        r.wirelessStaSsid = o.wirelessStaSsid;
        r.wirelessStaPasswd = o.wirelessStaPasswd;
        r.wirelessEnc = o.wirelessEnc;
        return r;
    }
    r.wirelessDhcp = m_wDhcp->currentIndex() == 0;
    r.wirelessIp = m_wIp->text();
    r.wirelessGateway = m_wGateway->text();
    r.wirelessNetmask = m_wNetmask->text();
    r.wirelessDns1 = m_wDns1->text();
    r.wirelessDns2 = m_wDns2->text();
    r.wirelessMac = m_wMac->text();
    r.wirelessType = m_type->currentText();
    r.wirelessNet = m_net->currentText();
    r.wirelessEnc = m_enc->currentText();
    if (routerWidgetsHidden()) {
        // One network for both roles.
        r.wirelessSsid = m_ssid->text();
        r.wirelessPasswd = m_ssidPassword->text();
    } else {
        r.wirelessApSsid = m_ssid->text();
        r.wirelessApPasswd = m_ssidPassword->text();
        r.wirelessStaSsid = m_routerName->currentText();
        r.wirelessStaPasswd = m_routerPassword->text();
    }
    return r;
}

void IpSetting::on_ipv4_accept_clicked()
{
    if (!validateInputs())
        return;
    const IpInfo record = collectRecord();
    const QString router = m_routerName->currentText();
    QString error;
    // The camera still gets its settings; only remembering the password failed.
    if (m_ipInfo.hasWireless && !routerWidgetsHidden() && !router.isEmpty() && !m_routerPassword->text().isEmpty() &&
        !SettingIni::instance()->saveRouterPassword(router, m_routerPassword->text(), &error))
        QMessageBox::warning(this, translated("id_save_failed"), translated("id_password_not_saved").arg(router) + '\n' + error);
    Q_EMIT ipChanged(record);
    accept();
}

void IpSetting::on_ipv4_reject_clicked()
{
    reject();
}
