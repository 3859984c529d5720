// UserMangerWidget, operation record page: the audit log as pages of 100
// rows with date, user and operation filters, and its PDF report.
#include "UserMangerWidget.h"

#include "AuditOperations.h"
#include "CalendarComboBox.h"
#include "DatabaseTime.h"
#include "DesktopServices.h"
#include "TracebookText.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/PdfTextMap.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"
#include "UserMangerWidgetPaging.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>

namespace {

const char *const kRecordHeaders[] = {"id_time", "id_username", "id_operation_type", "id_operation_details"};
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

struct Filters
{
    QDateTime start;
    QDateTime end;
    QString user;
    QString fourth;
};

Filters readFilters(const QString &startText, const QString &endText, const QString &user, const QString &fourth)
{
    return Filters{LogPaging::dateBound(startText, QTime(0, 0, 0)), LogPaging::dateBound(endText, QTime(23, 59, 59)),
                   user.trimmed(), fourth};
}

using LogPaging::cell;

} // namespace

void UserMangerWidget::initOperationRecordTable()
{
    ui->localData_rBtn->setChecked(true);
    m_operationRecordModel = new QStandardItemModel(this);
    m_operationRecordModel->setColumnCount(4);
    for (int i = 0; i < 4; ++i)
        m_operationRecordModel->setHeaderData(i, Qt::Horizontal, tbText(kRecordHeaders[i]));
    ui->operation_tableView->setModel(m_operationRecordModel);
    ui->operation_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->operation_tableView->horizontalHeader()->setStretchLastSection(false);
    ui->operation_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_operationCurrentPage = 1;
    m_operationTotalPages = 1;
    m_operationPageSize = 100;
    m_operationTotalCount = 0;
    updateOperationPageInfo();
}

void UserMangerWidget::initOperationTypeComboBox()
{
    ui->operation_comboBox->clear();
    ui->operation_comboBox->addItem(tbText("id_all_operations"), QString(""));
    for (const QString &code : operationCodes())
        ui->operation_comboBox->addItem(operationDisplayName(code), code);
}

QList<QVariantMap> UserMangerWidget::collectFilteredAuditLogs()
{
    const Filters f = readFilters(ui->start_comboBox->currentText(), ui->end_comboBox->currentText(),
                                  ui->userName_lineEdit->text(), ui->operation_comboBox->currentData().toString());
    return m_userService->getAuditLogs(0, -1, f.start, f.end, f.user, f.fourth);
}

void UserMangerWidget::loadOperationRecords()
{
    if (!m_currentUser)
        return;
    m_operationRecordModel->clear();
    m_operationRecordModel->setColumnCount(4);
    for (int i = 0; i < 4; ++i)
        m_operationRecordModel->setHeaderData(i, Qt::Horizontal, tbText(kRecordHeaders[i]));
    const Filters f = readFilters(ui->start_comboBox->currentText(), ui->end_comboBox->currentText(),
                                  ui->userName_lineEdit->text(), ui->operation_comboBox->currentData().toString());
    m_operationTotalCount = m_userService->getAuditLogCount(f.start, f.end, f.user, f.fourth);
    m_operationTotalPages = LogPaging::pageCount(m_operationTotalCount, m_operationPageSize);
    m_operationCurrentPage = LogPaging::clampPage(m_operationCurrentPage, m_operationTotalPages);
    for (const QVariantMap &row : m_userService->getAuditLogs(m_operationCurrentPage - 1, m_operationPageSize, f.start,
                                                              f.end, f.user, f.fourth)) {
        const QString user = row.value("username").toString();
        m_operationRecordModel->appendRow(
            {cell(DatabaseTime::toDateTime(row.value("timestamp")).toString(kTimeFormat)),
             cell(user.isEmpty() ? tbText("id_unknown_user") : user),
             cell(operationDisplayName(row.value("operation").toString())), cell(row.value("details").toString())});
    }
    m_operationRecordModel->sort(0, Qt::DescendingOrder);
    fitTableColumns(ui->operation_tableView);
    updateOperationPageInfo();
    ui->operationPrev_pushButton->setEnabled(m_operationCurrentPage > 1);
    ui->operationNext_pushButton->setEnabled(m_operationCurrentPage < m_operationTotalPages);
}

void UserMangerWidget::updateOperationPageInfo()
{
    LogPaging::showPageInfo(ui->operationRecordCount_label, ui->operationPage_label, ui->operationPage_spinbox,
                            m_operationCurrentPage, m_operationTotalPages, m_operationPageSize, m_operationTotalCount);
}

void UserMangerWidget::goToOperationPage(int page)
{
    if (LogPaging::moveTo(m_operationCurrentPage, m_operationTotalPages, page))
        loadOperationRecords();
}

void UserMangerWidget::on_operationPrev_pushButton_clicked()
{
    goToOperationPage(m_operationCurrentPage - 1);
}

void UserMangerWidget::on_operationNext_pushButton_clicked()
{
    goToOperationPage(m_operationCurrentPage + 1);
}

void UserMangerWidget::on_operationPage_spinbox_valueChanged(int value)
{
    goToOperationPage(value);
}

void UserMangerWidget::on_search_pushButton_clicked()
{
    m_operationCurrentPage = 1;
    loadOperationRecords();
}

void UserMangerWidget::on_clearSearch_pushButton_clicked()
{
    ui->start_comboBox->setCurrentText(QString());
    ui->end_comboBox->setCurrentText(QString());
    ui->userName_lineEdit->clear();
    ui->operation_comboBox->setCurrentIndex(0);
    m_operationCurrentPage = 1;
    loadOperationRecords();
}

void UserMangerWidget::on_operation_tBtn_clicked()
{
    if (ui->stackedWidget->currentIndex() == 3) {
        loadOperationRecords();
        return;
    }
    ui->stackedWidget->setCurrentIndex(3);
    loadOperationRecords();
    record(AuditOperation::AuditView, tbText("id_view_audit_log"));
}

void UserMangerWidget::on_localData_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    ui->backupFilePath_lineEdit->setEnabled(false);
    ui->operationBrowsw_pushButton->setEnabled(false);
    ui->backupFilePath_lineEdit->clear();
    loadOperationRecords();
}

void UserMangerWidget::on_backupData_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    ui->backupFilePath_lineEdit->setEnabled(false);
    ui->operationBrowsw_pushButton->setEnabled(true);
    ui->backupFilePath_lineEdit->clear();
    on_operationBrowsw_pushButton_clicked();
}

void UserMangerWidget::on_export_pushButton_clicked()
{
    const QList<QVariantMap> rows = collectFilteredAuditLogs();
    if (rows.isEmpty()) {
        Desktop::information(tbText("id_export"), tbText("id_no_data_to_export"));
        return;
    }
    const QString proposed = QDir(fileDialogStartFolder())
                                 .filePath(QStringLiteral("AuditLog_%1.pdf")
                                               .arg(Desktop::now().toString(QStringLiteral("yyyyMMdd_hhmmss"))));
    const QString path = DesktopServices::instance().saveFileName(this, tbText("id_export_audit_log"), proposed,
                                                                  tbText("id_pdf_files_filter"));
    if (path.isEmpty())
        return;
    rememberFileDialogFolder(QFileInfo(path).absolutePath());

    // Whole or not at all: a PDF cut short by a full disk is not left
    // under the chosen name.
    AtomicFileWriter file(path);
    if (!file.open()) {
        Desktop::warning(tbText("id_export"), tbText("id_create_pdf_failed") + QLatin1Char('\n') + file.errorString());
        return;
    }
    // The pages are laid out in memory first: their text map is mended
    // before the file is written (see PdfTextMap).
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pages);
        writer.setResolution(100);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Point);
        writer.setTitle(tbText("id_audit_log_report"));
        QPainter painter(&writer);
        const int W = writer.width();
        const int H = writer.height();
        QFont titleFont(QStringLiteral("Arial"), 16, QFont::Bold);
        QFont headerFont(QStringLiteral("Arial"), 10, QFont::Bold);
        QFont bodyFont(QStringLiteral("Arial"), 9, QFont::Normal);

        painter.setFont(titleFont);
        painter.drawText(QRect(0, 0, W, 80), Qt::AlignCenter, tbText("id_audit_log_report"));
        painter.setFont(bodyFont);
        painter.drawText(QRect(0, 100, W, 40), Qt::AlignLeft | Qt::AlignVCenter,
                         tbText("id_export_time").arg(Desktop::now().toString(kTimeFormat)));

        const double shares[] = {0.08, 0.22, 0.18, 0.18};
        int widths[5];
        int used = 0;
        for (int i = 0; i < 4; ++i) {
            widths[i] = int(W * shares[i]);
            used += widths[i];
        }
        widths[4] = W - used;
        int xs[5];
        for (int i = 0, x = 0; i < 5; x += widths[i], ++i)
            xs[i] = x;

        const char *headers[] = {"id_number_label", "id_time", "id_username", "id_operation_type",
                                 "id_operation_details"};
        painter.setFont(headerFont);
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine));
        for (int i = 0; i < 5; ++i) {
            const QRect rect(xs[i], 160, widths[i], 40);
            painter.drawRect(rect);
            painter.drawText(rect.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, tbText(headers[i]));
        }

        painter.setFont(bodyFont);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        // Measured on the PDF itself: screen metrics differ from the
        // writer's resolution, and too low a row would cut its text off.
        const QFontMetrics metrics(bodyFont, &writer);
        int y = 200;
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantMap &row = rows.at(r);
            const QString texts[] = {QString::number(r + 1),
                                     DatabaseTime::toDateTime(row.value("timestamp")).toString(kTimeFormat),
                                     row.value("username").toString(),
                                     operationDisplayName(row.value("operation").toString()),
                                     row.value("details").toString()};
            int height = 40;
            for (int i = 0; i < 5; ++i) {
                const QRect bound = metrics.boundingRect(QRect(0, 0, widths[i] - 16, 100000),
                                                         Qt::TextWordWrap | Qt::AlignLeft, texts[i]);
                height = qMax(height, bound.height() + 16);
            }
            if (y + height > H) {
                writer.newPage();
                y = 0;
            }
            for (int i = 0; i < 5; ++i) {
                const QRect rect(xs[i], y, widths[i], height);
                painter.drawRect(rect);
                const int flags = i == 0 ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
                painter.drawText(rect.adjusted(8, 8, -8, -8), flags, texts[i]);
            }
            y += height;
        }
        painter.end();
    }
    QByteArray pdf = pages.data();
    QString mendError;
    if (!PdfTextMap::mendRadicals(&pdf, &mendError))
        qWarning().noquote() << "Audit log PDF text map left as written:" << mendError;
    file.write(pdf);
    if (!file.commit()) {
        qWarning().noquote() << "Audit log export failed:" << path << file.errorString();
        Desktop::warning(tbText("id_export"), tbText("id_create_pdf_failed") + QLatin1Char('\n') + file.errorString());
        return;
    }
    if (Desktop::question(tbText("id_export"), tbText("id_audit_log_exported").arg(rows.size()),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        DesktopServices::instance().openFile(path);
    record(AuditOperation::AuditExportLog, tbText("id_audit_log_exported_count").arg(rows.size()));
}
