// The close prompt and the tray icon.
#include "dialogs/CloseAppDialog.h"

#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtDebug>

using FormHelpers::named;

namespace {
bool storedFlag(BaseProperty property)
{
    QVariant value;
    SettingIni::instance()->getBaseProperty(property, value);
    return value.toBool();
}
} // namespace

CloseAppDialog::CloseAppDialog(QWidget *parent, TrayIconTiming timing)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CloseAppDialog"));
    resize(477, 177);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_message = named(new QLabel(this), "message_lab");
    layout->addWidget(m_message);
    m_choices = named(new QGroupBox(this), "func_groupBox");
    auto *choices = new QVBoxLayout(m_choices);
    choices->setObjectName(QStringLiteral("verticalLayout"));
    m_closeApp = named(new QRadioButton(m_choices), "closeApp_radioButton");
    m_closeApp->setChecked(true);
    m_minimizeTray = named(new QRadioButton(m_choices), "minimizeTray_radioButton");
    choices->addWidget(m_closeApp);
    choices->addWidget(m_minimizeTray);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_buttonGroup->addButton(m_closeApp);
    m_buttonGroup->addButton(m_minimizeTray);
    layout->addWidget(m_choices);
    m_remember = named(new QCheckBox(this), "rememberChoice_checkBox");
    layout->addWidget(m_remember);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = named(new QPushButton(this), "ok_btn");
    m_cancel = named(new QPushButton(this), "cancel_btn");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);

    m_remember->setChecked(storedFlag(BaseProperty::RememberExitBehavior));
    initTrayIcon();
    if (timing == TrayIconNow)
        showTrayIcon();
    retranslateTexts();
}

CloseAppDialog::~CloseAppDialog() = default;

void CloseAppDialog::initTrayIcon()
{
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setToolTip(QCoreApplication::applicationName());

    auto *show = new QAction(translated("id_show_main_interface"), this);
    show->setProperty("State", int(ShowMainInterface));
    auto *quit = new QAction(translated("id_quit"), this);
    quit->setProperty("State", int(QuitApplication));
    m_trayMenu = new QMenu(this);
    m_trayMenu->addAction(show);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(quit);
    connect(m_trayMenu, &QMenu::triggered, this, &CloseAppDialog::onMenuTriggered);
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CloseAppDialog::onIconActivated);
}

void CloseAppDialog::showTrayIcon()
{
    if (m_trayIconShown)
        return;
    m_trayIconShown = true;
    const QString iconPath = QCoreApplication::applicationDirPath() + QStringLiteral("/customInformation/icon/logo.ico");
    if (QFileInfo::exists(iconPath)) {
        m_trayIcon->setIcon(QIcon(iconPath));
    } else {
        m_trayIcon->setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
        qDebug().noquote() << "Tray icon: no custom icon at" << iconPath << "- the standard icon is used";
    }
    m_trayIcon->show();
}

bool CloseAppDialog::isRememberChoiceChecked() const { return m_remember->isChecked(); }

void CloseAppDialog::selectStoredChoice()
{
    (storedFlag(BaseProperty::MinimizeTray) ? m_minimizeTray : m_closeApp)->setChecked(true);
}

bool CloseAppDialog::isMinimizeToTraySelected() const
{
    return !m_closeApp->isChecked() && m_minimizeTray->isChecked();
}

bool CloseAppDialog::isTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable() && m_trayIcon->isVisible();
}

void CloseAppDialog::showTrayMessage(const QString &message)
{
    m_trayIcon->showMessage(translated("id_hint"), message, QSystemTrayIcon::Information, 10000);
}

void CloseAppDialog::on_ok_btn_clicked()
{
    SettingIni *store = SettingIni::instance();
    store->setBaseProperty(BaseProperty::RememberExitBehavior, m_remember->isChecked());
    if (m_remember->isChecked())
        store->setBaseProperty(BaseProperty::MinimizeTray, m_minimizeTray->isChecked());
    accept();
}

void CloseAppDialog::on_cancel_btn_clicked() { reject(); }

void CloseAppDialog::onIconActivated(QSystemTrayIcon::ActivationReason reason) { Q_EMIT signalIconActivated(reason); }

void CloseAppDialog::onMenuTriggered(QAction *act)
{
    Q_EMIT signalMenuTriggered(MenuTriggeredState(act->property("State").toInt()));
}

void CloseAppDialog::retranslateTexts()
{
    setWindowTitle(translated("id_close_confirmation"));
    m_closeApp->setText(translated("id_completely_close_software"));
    m_minimizeTray->setText(translated("id_minimize_to_tray"));
    m_remember->setText(translated("id_remember_my_choice"));
    m_cancel->setText(translated("id_cancel"));
    m_message->setText(translated("id_minimize_to_tray_background_info"));
    m_ok->setText(translated("id_ok"));
    const QList<QAction *> entries = m_trayMenu->actions();
    entries[0]->setText(translated("id_show_main_interface"));
    entries[2]->setText(translated("id_quit"));
}

#include "moc_CloseAppDialog.cpp"
