// PasswordSettings: form and the checks of OK.
#include "dialogs/PasswordSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/DialogText.h"
#include "foundation/AccessCodes.h"
#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/UnlockDialog.h"

using FormHelpers::named;

using DialogText::tr_;
using DialogText::warn;

PasswordSettings::PasswordSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordSettings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(309, 251);
    auto *grid = named(new QGridLayout(this), "gridLayout");
    QValidator *validator = UnlockDialog::adminPasswordValidator(this);
    const char *labels[] = {"label", "label_2", "label_3", "label_4"};
    const char *fields[] = {"originalPwd_lineEdit", "newPwd_lineEdit", "confirmNewPwd_lineEdit", "pwdPrompt_lineEdit"};
    QLineEdit *edits[4];
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(named(new QLabel(this), labels[row]), row, 0);
        edits[row] = named(new QLineEdit(this), fields[row]);
        if (row < 3) {
            edits[row]->setEchoMode(QLineEdit::Password);
            edits[row]->setValidator(validator);
        }
        grid->addWidget(edits[row], row, 1, 1, 2);
    }
    m_original = edits[0];
    m_new = edits[1];
    m_confirm = edits[2];
    m_prompt = edits[3];
    grid->addWidget(named(new QPushButton(this), "ok_btn"), 4, 1);
    grid->addWidget(named(new QPushButton(this), "cancel_btn"), 4, 2);
    retranslateTexts();
    QMetaObject::connectSlotsByName(this);
}

void PasswordSettings::retranslateTexts()
{
    setWindowTitle(tr_("id_password_settings"));
    const std::pair<const char *, const char *> texts[] = {
        {"label", "id_original_password"},     {"label_2", "id_new_password"}, {"label_3", "id_confirm_new_password"},
        {"label_4", "id_password_prompt"},     {"ok_btn", "id_ok"},            {"cancel_btn", "id_cancel"}};
    for (const auto &[name, id] : texts) {
        QWidget *w = findChild<QWidget *>(QLatin1String(name));
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(tr_(id));
        else if (auto *button = qobject_cast<QPushButton *>(w))
            button->setText(tr_(id));
    }
}

void PasswordSettings::on_ok_btn_clicked()
{
    const QString original = m_original->text(), password = m_new->text(), confirm = m_confirm->text();
    if (original.isEmpty() || password.isEmpty() || confirm.isEmpty()) {
        warn("id_input_not_empty");
        return;
    }
    const AccessCodes codes(SettingIni::instance());
    if (!codes.acceptsAdministrator(original)) {
        warn("id_wrong_original_password");
        return;
    }
    if (password != confirm) {
        warn("id_password_mismatch");
        return;
    }
    const QString prompt = m_prompt->text();
    for (QLineEdit *field : {m_original, m_new, m_confirm, m_prompt})
        field->clear();
    Q_EMIT updatePasswordAndPrompt(password, prompt);
    accept();
}

void PasswordSettings::on_cancel_btn_clicked()
{
    reject();
}

#include "moc_PasswordSettings.cpp"
