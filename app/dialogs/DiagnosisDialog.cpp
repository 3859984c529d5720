// The diagnosis table window.
#include "dialogs/DiagnosisDialog.h"

#include "foundation/DiagnosticsCache.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

DiagnosisDialog::DiagnosisDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DiagnosisDialog"));
    initUi();
    loadDiagnostics();
}

DiagnosisDialog::~DiagnosisDialog() = default;

void DiagnosisDialog::initUi()
{
    setWindowTitle(translated("id_diagnosis"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(750, 460);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 8, 8);
    layout->setSpacing(8);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("diagnosis_table"));
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({translated("id_diagnostic_property"), translated("id_diagnostic_value")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAlternatingRowColors(false);
    layout->addWidget(m_table, 1);

    auto *buttons = new QVBoxLayout;
    m_okButton = new QPushButton(translated("id_ok"), this);
    m_okButton->setObjectName(QStringLiteral("ok_btn"));
    m_copyButton = new QPushButton(translated("id_copy"), this);
    m_copyButton->setObjectName(QStringLiteral("copy_btn"));
    m_openLogButton = new QPushButton(translated("id_open_log_path"), this);
    m_openLogButton->setObjectName(QStringLiteral("openLog_btn"));
    for (QPushButton *b : {m_okButton, m_copyButton, m_openLogButton})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_copyButton, &QPushButton::clicked, this, &DiagnosisDialog::copyToClipboard);
    connect(m_openLogButton, &QPushButton::clicked, this, &DiagnosisDialog::openLogDirectory);
}

void DiagnosisDialog::loadDiagnostics()
{
    const QList<DiagnosticEntry> entries = DiagnosticsCache::instance()->entries();
    m_table->setRowCount(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        auto *label = new QTableWidgetItem(translated(entries[row].labelId));
        auto *value = new QTableWidgetItem(entries[row].value);
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, 0, label);
        m_table->setItem(row, 1, value);
    }
}

QString DiagnosisDialog::clipboardText() const
{
    QStringList lines;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *label = m_table->item(row, 0);
        const QTableWidgetItem *value = m_table->item(row, 1);
        lines << QStringLiteral("%1\t%2").arg(label ? label->text() : QString(), value ? value->text() : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

void DiagnosisDialog::copyToClipboard() { QApplication::clipboard()->setText(clipboardText()); }

QString DiagnosisDialog::logDirectory()
{
    return SettingIni::dataFolder() + QStringLiteral("/log");
}

void DiagnosisDialog::openLogDirectory()
{
    const QString folder = logDirectory();
    if (QDir(folder).exists()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::toNativeSeparators(folder)));
        return;
    }
    QMessageBox::warning(this, translated("id_warning"), translated("id_log_not_found"), QMessageBox::Ok);
}

#include "moc_DiagnosisDialog.cpp"
