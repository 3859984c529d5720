// IpSetting: the Wi-Fi list as router names, and the router passwords.
#include "dialogs/IpSetting.h"

#include <QComboBox>
#include <QLineEdit>

#include "dialogs/WifiNetworkList.h"
#include "dialogs/WifiPasswordManagerDialog.h"
#include "foundation/SettingIni.h"

void IpSetting::onScanWirelessNetworks()
{
    m_wifiList->scan();
}

void IpSetting::showRouterPassword(const QString &name)
{
    QString password = SettingIni::instance()->getRouterPassword(name);
    if (password.isEmpty() && !name.isEmpty() && name == m_ipInfo.wirelessStaSsid)
        password = m_ipInfo.wirelessStaPasswd;
    m_routerPassword->setText(password);
}

void IpSetting::onWifiNetworksFound(const QStringList &names)
{
    QStringList old;
    for (int i = 0; i < m_routerName->count(); ++i)
        old << m_routerName->itemText(i);
    const QString current = m_routerName->currentText();
    if (names == old && (names.contains(current) || (current.isEmpty() && names.isEmpty())))
        return;
    const QString sta = m_ipInfo.wirelessStaSsid;
    int index = -1;
    if (!current.isEmpty() && names.contains(current))
        index = names.indexOf(current);
    else if (sta.isEmpty())
        index = names.isEmpty() ? -1 : 0;
    else
        index = names.indexOf(sta);
    {
        const QSignalBlocker block(m_routerName);
        m_routerName->clear();
        m_routerName->addItems(names);
        m_routerName->setCurrentIndex(index);
    }
    if (index >= 0)
        showRouterPassword(m_routerName->itemText(index));
    else
        m_routerPassword->clear();
}

void IpSetting::on_wirelessRouterName_comboBox_currentTextChanged(const QString &text)
{
    showRouterPassword(text);
}

void IpSetting::on_wirelessPasswordSet_btn_clicked()
{
    WifiPasswordManagerDialog manager;
    manager.exec();
    const QString router = m_routerName->currentText();
    if (!router.isEmpty())
        m_routerPassword->setText(SettingIni::instance()->getRouterPassword(router));
}
