// WifiPasswordManagerDialog: table, modify and delete.
#include "dialogs/WifiPasswordManagerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

using FormHelpers::named;

namespace {
QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}
} // namespace

WifiPasswordManagerDialog::WifiPasswordManagerDialog(QWidget *parent)
    : QDialog(parent)
{
    initUi();
    loadPasswords();
}

WifiPasswordManagerDialog::~WifiPasswordManagerDialog() = default;

void WifiPasswordManagerDialog::initUi()
{
    setObjectName(QStringLiteral("WifiPasswordManagerDialog"));
    setWindowTitle(tr_("id_router_account_manager"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(560, 360);
    auto *layout = new QVBoxLayout(this);
    m_table = named(new QTableWidget(0, 2, this), "routerAccounts_table");
    m_table->setHorizontalHeaderLabels({tr_("id_router_name"), tr_("id_router_password")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);

    auto *row = new QHBoxLayout;
    m_showPasswords = named(new QCheckBox(tr_("id_show"), this), "showPasswords_checkBox");
    connect(m_showPasswords, &QCheckBox::toggled, this, &WifiPasswordManagerDialog::showPasswordColumn);
    row->addWidget(m_showPasswords);
    row->addStretch();
    auto *modify = named(new QPushButton(tr_("id_modify"), this), "modify_btn");
    auto *remove = named(new QPushButton(tr_("id_del"), this), "delete_btn");
    row->addWidget(modify);
    row->addWidget(remove);
    layout->addLayout(row);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setText(tr_("id_close"));
    layout->addWidget(box);

    connect(modify, &QPushButton::clicked, this, &WifiPasswordManagerDialog::onModifyClicked);
    connect(remove, &QPushButton::clicked, this, &WifiPasswordManagerDialog::onDeleteClicked);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void WifiPasswordManagerDialog::loadPasswords()
{
    m_passwords = SettingIni::instance()->getRouterPasswords();
    m_table->setRowCount(m_passwords.size());
    int row = 0;
    for (auto it = m_passwords.constBegin(); it != m_passwords.constEnd(); ++it, ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(it.key()));
        m_table->setItem(row, 1, new QTableWidgetItem);
    }
    showPasswordColumn();
}

void WifiPasswordManagerDialog::showPasswordColumn()
{
    const bool shown = m_showPasswords->isChecked();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString password = m_passwords.value(m_table->item(row, 0)->text());
        m_table->item(row, 1)->setText(shown ? password : QString(password.size(), QChar(0x25CF)));
    }
}

int WifiPasswordManagerDialog::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void WifiPasswordManagerDialog::warnNoSelection()
{
    QMessageBox::warning(this, tr_("id_warning"), tr_("id_select_router_account_first"));
}

void WifiPasswordManagerDialog::onModifyClicked()
{
    const int row = selectedRow();
    if (row < 0) {
        warnNoSelection();
        return;
    }
    const QString name = m_table->item(row, 0)->text();
    QInputDialog input(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    input.setWindowTitle(tr_("id_modify"));
    input.setLabelText(tr_("id_router_password"));
    input.setTextEchoMode(QLineEdit::Password);
    input.setTextValue(m_passwords.value(name));
    if (input.exec() != QDialog::Accepted)
        return;
    const QString password = input.textValue();
    if (password.size() < 8) {
        QMessageBox::warning(this, tr_("id_warning"), tr_("id_router_password_short"));
        return;
    }
    QString error;
    if (!SettingIni::instance()->saveRouterPassword(name, password, &error))
        QMessageBox::warning(this, tr_("id_save_failed"), tr_("id_password_not_saved").arg(name) + '\n' + error);
    loadPasswords();
}

void WifiPasswordManagerDialog::onDeleteClicked()
{
    const int row = selectedRow();
    if (row < 0) {
        warnNoSelection();
        return;
    }
    const QString name = m_table->item(row, 0)->text();
    if (QMessageBox::question(this, tr_("id_warning"), tr_("id_confirm_delete_selected_router_account"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString error;
    if (!SettingIni::instance()->removeRouterPassword(name, &error))
        QMessageBox::warning(this, tr_("id_save_failed"), tr_("id_password_not_removed").arg(name) + '\n' + error);
    loadPasswords();
}

#include "moc_WifiPasswordManagerDialog.cpp"
