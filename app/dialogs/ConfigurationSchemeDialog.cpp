// ConfigurationSchemeDialog: form, table and the four requests.
#include "dialogs/ConfigurationSchemeDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/FormHelpers.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

using FormHelpers::named;

namespace {

QString text(const char *id) { return TranslationManager::instance()->translate(QLatin1String(id)); }

void message(QMessageBox::Icon icon, const char *title, const char *body)
{
    QMessageBox box(icon, text(title), text(body), QMessageBox::Ok);
    box.exec();
}

} // namespace

ConfigurationSchemeDialog::ConfigurationSchemeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigurationSchemeDialog"));
    resize(372, 424);
    auto *outer = named(new QVBoxLayout(this), "verticalLayout");
    outer->setContentsMargins(0, 0, 0, 0);

    auto *buttons = named(new QHBoxLayout(), "horizontalLayout_2");
    buttons->setContentsMargins(10, 10, 10, 0);
    for (const char *name : {"rename_btn", "delete_btn", "import_btn", "export_btn"}) {
        auto *button = named(new QPushButton(this), name);
        button->setFixedSize(80, 30);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);

    auto *tableBox = named(new QVBoxLayout(), "verticalLayout_2");
    tableBox->setContentsMargins(10, 0, 10, 0);
    m_table = named(new QTableWidget(this), "tableWidget");
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableBox->addWidget(m_table);
    outer->addLayout(tableBox);

    auto *bottom = named(new QWidget(this), "widget");
    auto *row = named(new QHBoxLayout(bottom), "horizontalLayout");
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(named(new QPushButton(bottom), "ok_btn"));
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(named(new QPushButton(bottom), "cancel_btn"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addWidget(bottom);

    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_table->setColumnCount(2);
    m_table->setRowCount(0);
    m_table->horizontalHeader()->setVisible(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setDefaultSectionSize(25);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    retranslateTexts();
}

ConfigurationSchemeDialog::~ConfigurationSchemeDialog() { m_table->clear(); }

void ConfigurationSchemeDialog::retranslateTexts()
{
    setWindowTitle(text("id_configuration_scheme_settings"));
    const std::pair<const char *, const char *> buttons[] = {{"rename_btn", "id_rename"}, {"delete_btn", "id_del"},
                                                             {"import_btn", "id_import"}, {"export_btn", "id_export"},
                                                             {"ok_btn", "id_ok"},         {"cancel_btn", "id_cancel"}};
    for (const auto &[name, id] : buttons)
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setText(text(id));
    m_table->setHorizontalHeaderLabels({text("id_id"), text("id_name")});
}

void ConfigurationSchemeDialog::setSchemes(const QStringList &names)
{
    m_table->clearContents();
    m_table->setRowCount(names.size());
    for (int i = 0; i < names.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_table->setItem(i, 1, new QTableWidgetItem(names.at(i)));
    }
}

QStringList ConfigurationSchemeDialog::schemeNames() const
{
    QStringList names;
    for (int row = 0; row < m_table->rowCount(); ++row)
        names << (m_table->item(row, 1) ? m_table->item(row, 1)->text() : QString());
    return names;
}

QList<int> ConfigurationSchemeDialog::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

void ConfigurationSchemeDialog::renumber()
{
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
}

void ConfigurationSchemeDialog::on_delete_btn_clicked()
{
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    if (QMessageBox::question(nullptr, text("id_confirm_deletion"), text("id_confirm_delete_selected_configs"),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QStringList names;
    for (int row : qAsConst(rows))
        names << m_table->item(row, 1)->text();
    Q_EMIT signalRemoveConfigurationScheme(names);
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows))
        m_table->removeRow(row);
    renumber();
}

void ConfigurationSchemeDialog::on_rename_btn_clicked()
{
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->item(row, 1))
        return;
    m_currentName = m_table->item(row, 1)->text();
    bool ok = false;
    const QString name =
        QInputDialog::getText(nullptr, text("id_info"), text("id_enter_new_config_name"), QLineEdit::Normal,
                              m_currentName, &ok, Qt::Dialog | Qt::WindowCloseButtonHint);
    if (!ok || name.isEmpty() || name == m_currentName)
        return;
    if (schemeNames().contains(name)) {
        message(QMessageBox::Warning, "id_warning", "id_name_exists");
        return;
    }
    m_table->item(row, 1)->setText(name);
    Q_EMIT signalRenameConfigurationScheme(m_currentName, name);
    message(QMessageBox::Information, "id_info", "id_rename_success");
}

void ConfigurationSchemeDialog::on_export_btn_clicked()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        message(QMessageBox::Warning, "id_error", "id_no_configs_to_export");
        return;
    }
    QStringList names;
    for (int row : rows)
        names << m_table->item(row, 1)->text();
    QString filter = text("id_json_files_filter");
    const QString path = getSaveFileName(nullptr, text("id_save_configurations"), QString(), filter, &filter);
    if (!path.isEmpty())
        Q_EMIT signalExportConfigurationSchemes(names, path);
}

void ConfigurationSchemeDialog::on_import_btn_clicked()
{
    const QString path = getOpenFileName(nullptr, text("id_open_configuration"), QString(), text("id_json_files_filter"));
    if (!path.isEmpty())
        Q_EMIT signalImportConfigurations(path);
}

void ConfigurationSchemeDialog::on_ok_btn_clicked() { accept(); }

void ConfigurationSchemeDialog::on_cancel_btn_clicked() { reject(); }

#include "moc_ConfigurationSchemeDialog.cpp"
