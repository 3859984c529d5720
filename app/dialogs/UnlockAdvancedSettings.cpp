// UnlockAdvancedSettings: form, unlock, lock and the password change.
#include "dialogs/UnlockAdvancedSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/PasswordSettings.h"
#include "dialogs/DialogText.h"
#include "foundation/AccessCodes.h"
#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/UnlockDialog.h"

using FormHelpers::named;

using DialogText::tr_;
using DialogText::warn;

UnlockAdvancedSettings::UnlockAdvancedSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UnlockAdvancedSettings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(284, 140);
    auto *grid = named(new QGridLayout(this), "gridLayout");
    auto *label = named(new QLabel(tr_("id_input_admin_password"), this), "label");
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, 0, 1, 3);
    m_password = named(new QLineEdit(this), "password_lineEdit");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setValidator(UnlockDialog::adminPasswordValidator(this));
    grid->addWidget(m_password, 1, 0, 1, 3);
    m_promptLabel = named(new QLabel(this), "passwordPrompt_label");
    m_promptLabel->setAlignment(Qt::AlignCenter);
    m_promptLabel->setTextFormat(Qt::RichText);
    grid->addWidget(m_promptLabel, 2, 0, 1, 3);
    m_stayUnlockedBox = named(new QCheckBox(tr_("id_stay_unlocked"), this), "stayUnlocked_checkBox");
    grid->addWidget(m_stayUnlockedBox, 3, 0, 1, 2);
    grid->addWidget(named(new QPushButton(tr_("id_ok"), this), "ok_btn"), 4, 0);
    m_settings = named(new QPushButton(tr_("id_settings"), this), "settings_btn");
    grid->addWidget(m_settings, 4, 1);
    grid->addWidget(named(new QPushButton(tr_("id_cancel"), this), "cancel_btn"), 4, 2);
    setWindowTitle(tr_("id_unlock"));

    const QMap<int, QVariant> base = SettingIni::instance()->getBaseProperties();
    m_unlocked = m_stayUnlocked = base.value(int(BaseProperty::StayUnlocked), false).toBool();
    m_stayUnlockedBox->setChecked(m_stayUnlocked);
    m_prompt = base.value(int(BaseProperty::PasswordPrompt)).toString();
    refreshPrompt();
    QMetaObject::connectSlotsByName(this);
}

UnlockAdvancedSettings::~UnlockAdvancedSettings() = default;

void UnlockAdvancedSettings::refreshPrompt()
{
    m_promptLabel->setText(tr_("id_password_prompt_html").arg(m_prompt.toHtmlEscaped()));
}

void UnlockAdvancedSettings::setLockMode(bool unlockMode)
{
    m_unlockMode = unlockMode;
    setWindowTitle(tr_(unlockMode ? "id_unlock" : "id_lock"));
    m_stayUnlockedBox->setVisible(unlockMode);
    m_settings->setVisible(unlockMode);
}

void UnlockAdvancedSettings::on_ok_btn_clicked()
{
    if (m_unlockMode)
        unlock(m_password->text());
    else
        lock(m_password->text());
}

void UnlockAdvancedSettings::on_password_lineEdit_returnPressed() {}

void UnlockAdvancedSettings::unlock(const QString &typed)
{
    if (typed.isEmpty()) {
        warn("id_unlock_failed_empty");
        return;
    }
    const AccessCodes codes(SettingIni::instance());
    if (codes.isProductionTestCode(typed)) {
        // The factory code is not kept in the field.
        m_password->clear();
        Q_EMIT showProduceTestDialog();
        reject();
        return;
    }
    if (codes.acceptsAdministrator(typed)) {
        m_password->clear();
        if (m_stayUnlockedBox->isChecked()) {
            m_stayUnlocked = true;
            SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, true);
        }
        m_unlocked = true;
        accept();
        return;
    }
    warn("id_unlock_failed_wrong");
}

void UnlockAdvancedSettings::lock(const QString &typed)
{
    if (typed.isEmpty()) {
        warn("id_lock_failed_empty");
        return;
    }
    const AccessCodes codes(SettingIni::instance());
    if (codes.acceptsAdministrator(typed)) {
        m_password->clear();
        m_unlocked = m_stayUnlocked = false;
        SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, false);
        accept();
        return;
    }
    warn("id_lock_failed_wrong");
}

void UnlockAdvancedSettings::on_settings_btn_clicked()
{
    if (!m_passwordSettings) {
        m_passwordSettings = std::make_unique<PasswordSettings>();
        connect(m_passwordSettings.get(), &PasswordSettings::updatePasswordAndPrompt, this,
                &UnlockAdvancedSettings::onUpdatePasswordAndPrompt);
    }
    m_passwordSettings->exec();
}

void UnlockAdvancedSettings::on_cancel_btn_clicked()
{
    // A typed secret is not left in the hidden dialog.
    m_password->clear();
    reject();
}

void UnlockAdvancedSettings::onUpdatePasswordAndPrompt(const QString &password, const QString &prompt)
{
    m_prompt = prompt;
    refreshPrompt();
    AccessCodes(SettingIni::instance()).setAdminPassword(password);
    SettingIni::instance()->setBaseProperty(BaseProperty::PasswordPrompt, prompt);
}

void UnlockAdvancedSettings::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    m_password->clear();
}

#include "moc_UnlockAdvancedSettings.cpp"
