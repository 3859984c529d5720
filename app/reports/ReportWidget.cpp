// The report page's interface towards the main window.
#include "reports/ReportWidget.h"

#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "reports/ReportEditor.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportHost.h"
#include "reports/ReportTemplateFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

ReportWidget::ReportWidget(QWidget *parent)
    : QWidget(parent)
    , m_exportDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
{
    // The report output buttons; the rest of the page's form joins them.
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    const auto button = [this, row](const char *name) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(QString::fromLatin1(name));
        row->addWidget(tool);
        return tool;
    };
    m_openButton = button("open_btn");
    m_exportPdfButton = button("exportReportPdfDoc_tBtn");
    m_printButton = button("Print_tBtn");
    m_printPreviewButton = button("printPreview_tBtn");
    column->addLayout(row);
    column->addStretch(1);
    connect(m_openButton, &QToolButton::clicked, this, &ReportWidget::on_open_btn_clicked);
    connect(m_exportPdfButton, &QToolButton::clicked, this, &ReportWidget::on_exportReportPdfDoc_tBtn_clicked);
    connect(m_printButton, &QToolButton::clicked, this, &ReportWidget::on_Print_tBtn_clicked);
    connect(m_printPreviewButton, &QToolButton::clicked, this, &ReportWidget::on_printPreview_tBtn_clicked);
    updateTranslations();
}

void ReportWidget::setMainWindow(ReportHost *window)
{
    m_mainWindow = window;
    m_mainWindowObject = dynamic_cast<QObject *>(window);
}

ReportHost *ReportWidget::mainWindow() const { return m_mainWindowObject ? m_mainWindow : nullptr; }

void ReportWidget::updateTranslations()
{
    m_openButton->setText(translated("id_open"));
    m_exportPdfButton->setText(translated("id_export_report"));
    m_printButton->setText(translated("id_print"));
    m_printPreviewButton->setText(translated("id_print_preview"));
}

ReportEditorTab *ReportWidget::currentReportTab() const
{
    ReportHost *host = mainWindow();
    QTabWidget *tabs = host ? host->videoTabWidget() : nullptr;
    auto *tab = tabs ? qobject_cast<ReportEditorTab *>(tabs->currentWidget()) : nullptr;
    return tab && tab->editor() ? tab : nullptr;
}

void ReportWidget::on_open_btn_clicked()
{
    ReportHost *host = mainWindow();
    if (!host)
        return;
    const QString folder = ReportTemplateFiles::folder();
    ReportTemplateFiles::generateBuiltins(folder);
    host->openReportEditorTab(ReportTemplateFiles::simplePath(folder));
}

namespace {
void warnNoTemplate(QWidget *parent)
{
    QMessageBox::warning(parent, translated("id_warning"), translated("id_please_select_template_first"),
                         QMessageBox::Ok);
}
} // namespace

void ReportWidget::on_Print_tBtn_clicked()
{
    if (ReportEditorTab *tab = currentReportTab())
        tab->editor()->printReport();
    else
        warnNoTemplate(this);
}

void ReportWidget::on_printPreview_tBtn_clicked()
{
    if (ReportEditorTab *tab = currentReportTab())
        tab->editor()->showPdfPreview();
    else
        warnNoTemplate(this);
}

void ReportWidget::on_exportReportPdfDoc_tBtn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab) {
        warnNoTemplate(this);
        return;
    }
    const QString proposed = m_exportDir + QLatin1Char('/') + translated("id_measurement_report_prefix")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))
                             + QStringLiteral(".pdf");
    QString filter = translated("id_pdf_files");
    QString fileName = getSaveFileName(nullptr, translated("id_save"), proposed, filter, &filter);
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    m_exportDir = QFileInfo(fileName).absolutePath();
    tab->editor()->exportPdf(fileName);
}

void ReportWidget::setCurrentTabName(const QString &text)
{
    m_currentTabName = text.endsWith(QLatin1Char('*')) ? text.chopped(1) : text;
}

void ReportWidget::on_refresh_btn_clicked() {}

#include "moc_ReportWidget.cpp"
