// The close prompt and the tray icon.
#include "dialogs/CloseAppDialog.h"

#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

CloseAppDialog::CloseAppDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CloseAppDialog"));
    m_minimizeRadio = new QRadioButton(this);
    m_minimizeRadio->setObjectName(QStringLiteral("minimizeTray_radioButton"));
    m_closeRadio = new QRadioButton(this);
    m_closeRadio->setObjectName(QStringLiteral("closeApp_radioButton"));
    m_closeRadio->setChecked(true);
    m_rememberBox = new QCheckBox(this);
    m_rememberBox->setObjectName(QStringLiteral("rememberChoice_checkBox"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_minimizeRadio);
    layout->addWidget(m_closeRadio);
    layout->addWidget(m_rememberBox);
    layout->addWidget(buttons);

    m_trayMenu = new QMenu(this);
    m_showAction = m_trayMenu->addAction(QString());
    m_quitAction = m_trayMenu->addAction(QString());
    connect(m_showAction, &QAction::triggered, this, [this] { Q_EMIT signalMenuTriggered(ShowMainInterface); });
    connect(m_quitAction, &QAction::triggered, this, [this] { Q_EMIT signalMenuTriggered(QuitApplication); });
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(QIcon(QCoreApplication::applicationDirPath()
                              + QStringLiteral("/customInformation/icon/logo.ico")));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CloseAppDialog::signalIconActivated);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
    retranslateTexts();
}

CloseAppDialog::~CloseAppDialog() = default;

bool CloseAppDialog::isRememberChecked() const { return m_rememberBox->isChecked(); }

void CloseAppDialog::setMinimizeSelected(bool minimize)
{
    m_minimizeRadio->setChecked(minimize);
    m_closeRadio->setChecked(!minimize);
}

int CloseAppDialog::chosenAction() const
{
    return (m_minimizeRadio->isChecked() && !m_closeRadio->isChecked()) ? 1 : 0;
}

bool CloseAppDialog::isTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable() && m_trayIcon->isVisible();
}

void CloseAppDialog::showTrayMessage(const QString &text)
{
    if (m_trayIcon->isVisible())
        m_trayIcon->showMessage(TranslationManager::instance()->translate(QStringLiteral("id_hint")), text);
}

void CloseAppDialog::retranslateTexts()
{
    TranslationManager *tr = TranslationManager::instance();
    setWindowTitle(tr->translate(QStringLiteral("id_hint")));
    m_minimizeRadio->setText(tr->translate(QStringLiteral("id_minimize_to_tray")));
    m_closeRadio->setText(tr->translate(QStringLiteral("id_completely_close_software")));
    m_rememberBox->setText(tr->translate(QStringLiteral("id_remember_my_choice")));
    m_showAction->setText(tr->translate(QStringLiteral("id_show_main_interface")));
    m_quitAction->setText(tr->translate(QStringLiteral("id_quit")));
}

#include "moc_CloseAppDialog.cpp"
