// UnlockDialog: form, and the password check through the access codes.
#include "foundation/UnlockDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

UnlockDialog::UnlockDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UnlockDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(250, 89);
    TranslationManager *tr = TranslationManager::instance();
    setWindowTitle(tr->translate(QStringLiteral("id_unlock")));
    auto *layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout"));
    auto *label = new QLabel(tr->translate(QStringLiteral("id_input_admin_password")), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password_lineEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setValidator(adminPasswordValidator(this));
    m_ok = new QPushButton(tr->translate(QStringLiteral("id_ok")), this);
    m_ok->setObjectName(QStringLiteral("ok_btn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr->translate(QStringLiteral("id_cancel")), this);
    m_cancel->setObjectName(QStringLiteral("cancel_btn"));
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(m_password, 1, 0, 1, 2);
    layout->addWidget(m_ok, 2, 0);
    layout->addWidget(m_cancel, 2, 1);
    QMetaObject::connectSlotsByName(this);
}

QValidator *UnlockDialog::adminPasswordValidator(QObject *parent)
{
    // Printable ASCII but space, double quote and slash.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[!#-.0-~]+$")), parent);
}

void UnlockDialog::on_ok_btn_clicked()
{
    const QString typed = m_password->text();
    m_password->clear();
    const AccessCodes codes(SettingIni::instance());
    if (!typed.isEmpty() && codes.acceptsAdministrator(typed)) {
        accept();
        return;
    }
    TranslationManager *tr = TranslationManager::instance();
    QMessageBox::warning(this, tr->translate(QStringLiteral("id_warning")),
                         tr->translate(typed.isEmpty() ? QStringLiteral("id_password_empty")
                                                       : QStringLiteral("id_password_wrong")));
}

void UnlockDialog::on_cancel_btn_clicked()
{
    m_password->clear();
    reject();
}

#include "moc_UnlockDialog.cpp"
