// IpSetting: the form, showing a record and the enabling rules.
#include "dialogs/IpSetting.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/WifiNetworkList.h"
#include "foundation/FormHelpers.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

using FormHelpers::named;

namespace {

QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

// Label object names and their text ids.
struct LabelText
{
    const char *name;
    const char *id;
};
const LabelText kLabels[] = {
    {"label_67", "id_dhcp"},
    {"label_64", "id_ip_address"},
    {"label_63", "id_subnet_mask"},
    {"label_65", "id_default_gateway"},
    {"preferredDns_lab", "id_preferred_dns"},
    {"alternateDns_lab", "id_alternate_dns"},
    {"label_2", "id_mac"},
    {"label_75", "id_dhcp"},
    {"label_76", "id_ip_address"},
    {"label_79", "id_subnet_mask"},
    {"label_78", "id_default_gateway"},
    {"wirelessPreferredDns_lab", "id_preferred_dns"},
    {"wirelessAlternateDns_lab", "id_alternate_dns"},
    {"label", "id_mac"},
    {"label_36", "id_wireless_mode"},
    {"label_33", "id_frequency_band"},
    {"wirelessRouterName_lab", "id_router_name"},
    {"wirelessRouterPassword_lab", "id_router_password"},
    {"label_35", "id_ssid"},
    {"label_34", "id_ssid_password"},
    {"label_32", "id_encryption"},
};

// Labels and fields of an address page, in row order: label, field.
const char *const kWiredNames[14] = {"label_67",  "dhcp_combobox",   "label_64",         "IP_lineEdit",
                                     "label_63",  "netmask_lineEdit", "label_65",        "gateway_lineEdit",
                                     "preferredDns_lab", "dns1_lineEdit", "alternateDns_lab", "dns2_lineEdit",
                                     "label_2",   "mac_lineEdit"};
const char *const kWirelessNames[14] = {
    "label_75", "wireless_dhcp_combobox", "label_76", "wireless_IP_lineEdit", "label_79", "wireless_netmask_lineEdit",
    "label_78", "wireless_gateway_lineEdit", "wirelessPreferredDns_lab", "wireless_dns1_lineEdit",
    "wirelessAlternateDns_lab", "wireless_dns2_lineEdit", "label", "wireless_mac_lineEdit"};

QFont pointFont(QWidget *w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    return f;
}

QComboBox *comboBox(QWidget *parent, const char *name)
{
    auto *box = named(new QComboBox(parent), name);
    box->setView(new QListView(box));
    box->setFont(pointFont(box, 14));
    return box;
}

void setItems(QComboBox *box, std::initializer_list<const char *> ids)
{
    if (box->count() == 0) {
        for (const char *id : ids)
            box->addItem(tr_(id));
        return;
    }
    int i = 0;
    for (const char *id : ids)
        box->setItemText(i++, tr_(id));
}

void setRowVisible(QWidget *label, QWidget *field, bool visible)
{
    label->setVisible(visible);
    field->setVisible(visible);
}

// A password field's eye: shows the text while checked.
QToolButton *showButton(QLineEdit *field, const char *name)
{
    auto *button = named(new QToolButton(field->parentWidget()), name);
    button->setCheckable(true);
    QObject::connect(button, &QToolButton::toggled, field, [field](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    return button;
}

} // namespace

IpSetting::IpSetting(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_tabs->tabBar()->hide();
    m_wirelessAddressPage->hide();
    m_wirelessSettingsPage->hide();
    setRowVisible(findChild<QLabel *>(QStringLiteral("label_2")), m_mac, false);
    setRowVisible(findChild<QLabel *>(QStringLiteral("label_67")), m_dhcp, false);
    for (const char *name : {"preferredDns_lab", "alternateDns_lab", "wirelessPreferredDns_lab",
                             "wirelessAlternateDns_lab", "label_33", "label_32"})
        findChild<QLabel *>(QLatin1String(name))->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{m_dns1, m_dns2, m_wDns1, m_wDns2, m_net, m_enc})
        w->hide();

    auto *validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[a-zA-Z0-9!@#$%^&*()_+-=]*$")), this);
    for (QLineEdit *field : {m_routerPassword, m_ssidPassword}) {
        field->setMaxLength(20);
        field->setValidator(validator);
        // Secrets: hidden unless the operator asks to see them.
        field->setEchoMode(QLineEdit::Password);
    }
    connect(m_ssid, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString cut = limitSsid(text);
        if (cut != text) {
            const QSignalBlocker block(m_ssid);
            m_ssid->setText(cut);
        }
    });
    m_routerName->setEditable(false);

    m_scanTimer = new QTimer(this);
    m_scanTimer->setInterval(1500);
    connect(m_scanTimer, &QTimer::timeout, this, &IpSetting::onScanWirelessNetworks);
    m_wifiList = new WifiNetworkList(this);
    connect(m_wifiList, &WifiNetworkList::networksFound, this, &IpSetting::onWifiNetworksFound);
    m_tabs->setCurrentWidget(m_wiredPage);

    retranslateTexts();
    QMetaObject::connectSlotsByName(this);
}

IpSetting::~IpSetting()
{
    m_scanTimer->stop();
}

void IpSetting::buildForm()
{
    setObjectName(QStringLiteral("IpSetting"));
    resize(536, 347);
    auto *layout = named(new QVBoxLayout(this), "verticalLayout");
    m_tabs = named(new QTabWidget(this), "tabWidget");
    m_tabs->setFont(pointFont(m_tabs, 12));
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(m_tabs);

    m_wiredPage = buildAddressPage("wiredIpAddress_widget", "gridLayout_2", kWiredNames);
    m_wirelessAddressPage = buildAddressPage("wirelessIpAddress_widget", "gridLayout_3", kWirelessNames);
    m_wirelessSettingsPage = buildWirelessSettingsPage();
    m_tabs->addTab(m_wiredPage, QString());

    auto fieldOf = [this](const char *name) { return findChild<QLineEdit *>(QLatin1String(name)); };
    m_dhcp = findChild<QComboBox *>(QStringLiteral("dhcp_combobox"));
    m_ip = fieldOf("IP_lineEdit");
    m_netmask = fieldOf("netmask_lineEdit");
    m_gateway = fieldOf("gateway_lineEdit");
    m_dns1 = fieldOf("dns1_lineEdit");
    m_dns2 = fieldOf("dns2_lineEdit");
    m_mac = fieldOf("mac_lineEdit");
    m_wDhcp = findChild<QComboBox *>(QStringLiteral("wireless_dhcp_combobox"));
    m_wIp = fieldOf("wireless_IP_lineEdit");
    m_wNetmask = fieldOf("wireless_netmask_lineEdit");
    m_wGateway = fieldOf("wireless_gateway_lineEdit");
    m_wDns1 = fieldOf("wireless_dns1_lineEdit");
    m_wDns2 = fieldOf("wireless_dns2_lineEdit");
    m_wMac = fieldOf("wireless_mac_lineEdit");

    auto *buttons = named(new QHBoxLayout, "horizontalLayout");
    m_accept = named(new QPushButton(this), "ipv4_accept");
    m_reject = named(new QPushButton(this), "ipv4_reject");
    m_accept->setFixedWidth(75);
    m_reject->setFixedWidth(75);
    buttons->addItem(new QSpacerItem(113, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_accept);
    buttons->addItem(new QSpacerItem(116, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_reject);
    buttons->addItem(new QSpacerItem(113, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(buttons);
}

QWidget *IpSetting::buildAddressPage(const char *pageName, const char *gridName, const char *const names[14])
{
    auto *page = named(new QWidget(this), pageName);
    auto *grid = named(new QGridLayout(page), gridName);
    for (int row = 0; row < 7; ++row) {
        auto *label = named(new QLabel(page), names[2 * row]);
        label->setFont(pointFont(label, 14));
        grid->addWidget(label, row, 0);
        QWidget *field = nullptr;
        if (row == 0) {
            field = comboBox(page, names[1]);
        } else {
            field = named(new QLineEdit(page), names[2 * row + 1]);
            field->setFont(pointFont(field, 14));
        }
        grid->addWidget(field, row, 1, 1, 2);
    }
    return page;
}

QWidget *IpSetting::buildWirelessSettingsPage()
{
    auto *page = named(new QWidget(this), "wirelessSetting_widget");
    auto *grid = named(new QGridLayout(page), "gridLayout_4");
    auto label = [&](const char *name, int row) {
        auto *l = named(new QLabel(page), name);
        l->setFont(pointFont(l, 14));
        grid->addWidget(l, row, 0);
    };
    auto lineEdit = [&](const char *name) {
        auto *e = named(new QLineEdit(page), name);
        e->setFont(pointFont(e, 14));
        return e;
    };
    label("label_36", 0);
    m_type = comboBox(page, "wirelessType_combobox");
    grid->addWidget(m_type, 0, 1, 1, 2);
    label("label_33", 1);
    m_net = comboBox(page, "wirelessNet_combobox");
    grid->addWidget(m_net, 1, 1, 1, 2);
    label("wirelessRouterName_lab", 2);
    m_routerName = comboBox(page, "wirelessRouterName_comboBox");
    grid->addWidget(m_routerName, 2, 1, 1, 2);
    label("wirelessRouterPassword_lab", 3);
    m_routerPassword = lineEdit("wirelessRouterPassword_lineEdit");
    grid->addWidget(m_routerPassword, 3, 1);
    m_passwordSet = named(new QPushButton(page), "wirelessPasswordSet_btn");
    m_passwordSet->setFixedWidth(28);
    m_passwordSet->setFont(pointFont(m_passwordSet, 12));
    m_passwordSet->setIcon(QIcon(ThemeIconPath + QStringLiteral("set.svg")));
    m_passwordSet->setCheckable(false);
    grid->addWidget(m_passwordSet, 3, 2);
    m_showRouterPassword = showButton(m_routerPassword, "wirelessRouterPasswordShow_btn");
    grid->addWidget(m_showRouterPassword, 3, 3);
    label("label_35", 4);
    m_ssid = lineEdit("wirelessSsid_lineEdit");
    grid->addWidget(m_ssid, 4, 1, 1, 2);
    label("label_34", 6);
    m_ssidPassword = lineEdit("wirelessPassword_lineEdit");
    grid->addWidget(m_ssidPassword, 6, 1, 1, 2);
    m_showSsidPassword = showButton(m_ssidPassword, "wirelessPasswordShow_btn");
    grid->addWidget(m_showSsidPassword, 6, 3);
    label("label_32", 7);
    m_enc = comboBox(page, "wirelessEnc_combobox");
    grid->addWidget(m_enc, 7, 1, 1, 2);
    return page;
}

void IpSetting::retranslateTexts()
{
    setWindowTitle(tr_("id_net_settings"));
    for (const LabelText &l : kLabels) {
        if (auto *label = findChild<QLabel *>(QLatin1String(l.name)))
            label->setText(tr_(l.id));
    }
    m_tabs->setTabText(m_tabs->indexOf(m_wiredPage), tr_("id_wired_ip_address"));
    if (m_tabs->indexOf(m_wirelessAddressPage) >= 0)
        m_tabs->setTabText(m_tabs->indexOf(m_wirelessAddressPage), tr_("id_wireless_ip_address"));
    if (m_tabs->indexOf(m_wirelessSettingsPage) >= 0)
        m_tabs->setTabText(m_tabs->indexOf(m_wirelessSettingsPage), tr_("id_wireless_setting"));
    m_accept->setText(tr_("id_ok"));
    m_reject->setText(tr_("id_cancel"));
    setItems(m_dhcp, {"id_true", "id_false"});
    setItems(m_wDhcp, {"id_true", "id_false"});
    setItems(m_type, {"id_ap", "id_sta"});
    setItems(m_net, {"id_2_4g", "id_5g"});
    setItems(m_enc, {"id_wpa_wpa2psk", "id_wpa2Psk", "id_psk", "id_none_lower"});
    m_ssidPassword->setPlaceholderText(tr_("id_enter_ssid_password"));
    m_ssid->setPlaceholderText(tr_("id_enter_ssid_name"));
    m_routerPassword->setPlaceholderText(tr_("id_enter_router_password"));
    m_showRouterPassword->setText(tr_("id_show"));
    m_showSsidPassword->setText(tr_("id_show"));
}

QString IpSetting::limitSsid(const QString &text)
{
    int units = 0;
    for (int i = 0; i < text.size(); ++i) {
        units += text.at(i).unicode() < 128 ? 1 : 2;
        if (units > 17)
            return text.left(i);
    }
    return text;
}

void IpSetting::setIpInfo(const IpInfo &info)
{
    m_ipInfo = info;
    if (isVisible())
        onScanWirelessNetworks();
    setRowVisible(findChild<QLabel *>(QStringLiteral("label_2")), m_mac, !info.mac.isEmpty());
    setRowVisible(findChild<QLabel *>(QStringLiteral("label_75")), m_wDhcp, info.hasWireless);
    m_tabs->tabBar()->setVisible(info.hasWireless);
    setRowVisible(findChild<QLabel *>(QStringLiteral("label_67")), m_dhcp, !info.hasWireless);

    m_dhcp->setCurrentIndex(info.dhcp ? 0 : 1);
    m_ip->setText(info.ip);
    m_gateway->setText(info.gateway);
    m_netmask->setText(info.netmask);
    m_mac->setText(info.mac);
    // Every camera's own DNS servers, wired-only ones included, so that no
    // earlier camera's values are sent back.
    m_dns1->setText(info.dns1);
    m_dns2->setText(info.dns2);
    for (QLineEdit *field : {m_ip, m_netmask, m_gateway})
        field->setEnabled(!info.dhcp);

    if (info.hasWireless) {
        if (m_tabs->indexOf(m_wirelessAddressPage) < 0)
            m_tabs->insertTab(1, m_wirelessAddressPage, tr_("id_wireless_ip_address"));
        if (m_tabs->indexOf(m_wirelessSettingsPage) < 0)
            m_tabs->insertTab(2, m_wirelessSettingsPage, tr_("id_wireless_setting"));
        m_wDhcp->setCurrentIndex(info.wirelessDhcp ? 0 : 1);
        m_wIp->setText(info.wirelessIp);
        m_wGateway->setText(info.wirelessGateway);
        m_wNetmask->setText(info.wirelessNetmask);
        m_wDns1->setText(info.wirelessDns1);
        m_wDns2->setText(info.wirelessDns2);
        m_wMac->setText(info.wirelessMac);
        if (m_type->findText(info.wirelessType) >= 0)
            m_type->setCurrentText(info.wirelessType);
        if (m_net->findText(info.wirelessNet) >= 0)
            m_net->setCurrentText(info.wirelessNet);
        m_ssid->setText(info.wirelessSsid);
        m_ssidPassword->setText(info.wirelessPasswd);
        const bool pair = !info.wirelessApSsid.isEmpty();
        setRouterWidgetsVisible(pair);
        if (pair) {
            m_ssid->setText(info.wirelessApSsid);
            m_ssidPassword->setText(info.wirelessApPasswd);
            const QSignalBlocker block(m_routerName);
            const int index = m_routerName->findText(info.wirelessStaSsid, Qt::MatchExactly | Qt::MatchCaseSensitive);
            m_routerName->setCurrentIndex(index);
            if (index >= 0)
                showRouterPassword(m_routerName->itemText(index));
            else
                m_routerPassword->clear();
        }
        if (m_enc->findText(info.wirelessEnc) >= 0)
            m_enc->setCurrentText(info.wirelessEnc);
        on_wirelessType_combobox_currentIndexChanged(m_type->currentText());
    } else {
        m_tabs->removeTab(m_tabs->indexOf(m_wirelessSettingsPage));
        m_tabs->removeTab(m_tabs->indexOf(m_wirelessAddressPage));
        m_wirelessAddressPage->hide();
        m_wirelessSettingsPage->hide();
    }
    retranslateTexts();
    for (QWidget *w : std::initializer_list<QWidget *>{m_dns1, m_dns2, m_wDns1, m_wDns2})
        w->hide();
    for (const char *name :
         {"preferredDns_lab", "alternateDns_lab", "wirelessPreferredDns_lab", "wirelessAlternateDns_lab"})
        findChild<QLabel *>(QLatin1String(name))->hide();
}

void IpSetting::setRouterWidgetsVisible(bool visible)
{
    for (const char *name : {"wirelessRouterName_lab", "wirelessRouterPassword_lab"})
        findChild<QLabel *>(QLatin1String(name))->setVisible(visible);
    for (QWidget *w : std::initializer_list<QWidget *>{m_routerName, m_routerPassword, m_passwordSet,
                                                        m_showRouterPassword})
        w->setVisible(visible);
}

bool IpSetting::routerWidgetsHidden() const
{
    return m_routerName->isHidden();
}

void IpSetting::on_dhcp_combobox_currentIndexChanged(int index)
{
    for (QLineEdit *field : {m_ip, m_netmask, m_gateway})
        field->setEnabled(index == 1);
}

void IpSetting::on_wireless_dhcp_combobox_currentIndexChanged(int index)
{
    if (m_type->currentText() == QLatin1String("AP"))
        return;
    for (QLineEdit *field : {m_wIp, m_wNetmask, m_wGateway})
        field->setEnabled(index == 1);
}

void IpSetting::on_wirelessType_combobox_currentIndexChanged(const QString &arg1)
{
    const bool sta = arg1 == QLatin1String("STA");
    const bool ap = arg1 == QLatin1String("AP");
    if (!sta && !ap)
        return;
    for (QLineEdit *field : {m_wIp, m_wNetmask, m_wGateway})
        field->setEnabled(sta && m_wDhcp->currentIndex() == 1);
    for (QWidget *w : std::initializer_list<QWidget *>{m_routerName, m_routerPassword, m_passwordSet})
        w->setEnabled(sta);
    const bool pairShown = !routerWidgetsHidden();
    m_ssid->setEnabled(pairShown ? ap : sta);
    m_ssidPassword->setEnabled(pairShown ? ap : true);
}

void IpSetting::resizeEvent(QResizeEvent *event)
{
    m_tabs->tabBar()->setMinimumWidth(width());
    QDialog::resizeEvent(event);
}

void IpSetting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_scanTimer->isActive())
        m_scanTimer->start(1500);
    onScanWirelessNetworks();
}

void IpSetting::hideEvent(QHideEvent *event)
{
    m_scanTimer->stop();
    QDialog::hideEvent(event);
}

#include "moc_IpSetting.cpp"
