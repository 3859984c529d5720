// UserMangerWidget, operation data page: the photo log as pages of 100
// rows with date, user and format filters; opening a photo with the
// desktop and copying photos out, never over an existing file.
#include "UserMangerWidget.h"

#include "AuditOperations.h"
#include "CalendarComboBox.h"
#include "DatabaseTime.h"
#include "DesktopServices.h"
#include "TracebookText.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"
#include "UserMangerWidgetPaging.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Same order as the cells appended in loadOperationData(). The open and export slots read columns
// 3 and 4 by number, so moving a column means changing all of them.
const char *const kDataHeaders[] = {"id_date", "id_name", "id_format", "id_file_name", "id_file_path"};

using LogPaging::cell;
using LogPaging::dateBound;

bool isPlainFile(const QString &path)
{
    // A folder, a missing file or an empty path gives false; a link to an existing file counts as
    // a file.
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The first free name in folder for the file: name, then name(1), name(2)...
QString freeTarget(const QString &folder, const QFileInfo &source)
{
    const QDir dir(folder);
    QString target = dir.filePath(source.fileName());
    // Everything before the last dot, so "a.tar.gz" splits into "a.tar" and "gz" and becomes
    // "a.tar(1).gz". A name without a dot, such as "scan", becomes "scan(1)".
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix();
    for (int counter = 1; QFileInfo::exists(target); ++counter) {
        target = dir.filePath(suffix.isEmpty() ? QStringLiteral("%1(%2)").arg(base).arg(counter)
                                               : QStringLiteral("%1(%2).%3").arg(base).arg(counter).arg(suffix));
    }
    // The name was free when tested but is not reserved. If another program takes it before the
    // copy, QFile::copy fails rather than replacing that file.
    return target;
}

} // namespace

void UserMangerWidget::initOperationDataTable()
{
    // Model and view are set up on the first call; a later call just resets the paging values
    // below.
    if (!m_operationDataModel) {
        m_operationDataModel = new QStandardItemModel(this);
        // Comes before the headers, because the model refuses header data for columns it does not
        // have.
        m_operationDataModel->setColumnCount(5);
        for (int i = 0; i < 5; ++i)
            m_operationDataModel->setHeaderData(i, Qt::Horizontal, tbText(kDataHeaders[i]));
        ui->operationData_tableView->setModel(m_operationDataModel);
        ui->operationData_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
        ui->operationData_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
        ui->operationData_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        // Hidden after setModel(), since the view has no such column before that. Hiding affects
        // the display alone: the path can still be read from the model.
        ui->operationData_tableView->setColumnHidden(4, true);
        ui->operationData_tableView->horizontalHeader()->setStretchLastSection(false);
    }
    m_dataCurrentPage = 1;
    m_dataTotalPages = 1;
    m_dataPageSize = 100;
    m_dataTotalCount = 0;
    updateOperationDataPageInfo();
}

void UserMangerWidget::initPhotoFormatComboBox()
{
    // Cleared first, so filling the box again does not double its entries.
    ui->operationDataFormat_comboBox->clear();
    // Must stay at index 0, which clearing the search selects. The filter is read from the item
    // data, not from the label, so the translated text never reaches the query.
    ui->operationDataFormat_comboBox->addItem(tbText("id_all_formats"), QString(""));
    for (const char *format : {"JPG", "PNG", "BMP", "TIFF"})
        ui->operationDataFormat_comboBox->addItem(QString::fromLatin1(format), QString::fromLatin1(format));
}

void UserMangerWidget::loadOperationData()
{
    if (!m_currentUser)
        return;
    // The old rows go first, so a filter that matches nothing leaves an empty table rather than
    // the previous result.
    m_operationDataModel->removeRows(0, m_operationDataModel->rowCount());
    // The start takes the first second of its day and the end the last, so the same day in both
    // boxes covers that whole day.
    const QDateTime start = dateBound(ui->operationDataDateStart_comboBox->currentText(), QTime(0, 0, 0));
    const QDateTime end = dateBound(ui->operationDataDateEnd_comboBox->currentText(), QTime(23, 59, 59));
    const QString user = ui->operationDataUserName_lineEdit->text().trimmed();
    const QString format = ui->operationDataFormat_comboBox->currentData().toString().trimmed();
    // The order matters: the page count derives from this total, and the current page is fitted to
    // it before any rows are read. A narrower filter or a shrunken log can leave fewer pages than
    // the current page number.
    m_dataTotalCount = m_userService->getDataAccessLogCount(start, end, user, format);
    m_dataTotalPages = LogPaging::pageCount(m_dataTotalCount, m_dataPageSize);
    m_dataCurrentPage = LogPaging::clampPage(m_dataCurrentPage, m_dataTotalPages);
    // The service counts pages from 0, so page 3 as shown is requested as 2. The filters have to
    // be the same as in the count, or total and rows would not belong together.
    for (const QVariantMap &row :
         m_userService->getDataAccessLogs(m_dataCurrentPage - 1, m_dataPageSize, start, end, user, format)) {
        m_operationDataModel->appendRow(
            {cell(DatabaseTime::toDateTime(row.value("timestamp")).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
             cell(row.value("username").toString()), cell(row.value("photo_format").toString().toUpper()),
             cell(row.value("filename").toString()), cell(row.value("file_path").toString())});
    }
    fitTableColumns(ui->operationData_tableView);
    updateOperationDataPageInfo();
    // Set after each load, from the fitted page number. With a single page both buttons are off.
    ui->operationDataPrev_pushButton->setEnabled(m_dataCurrentPage > 1);
    ui->operationDataNext_pushButton->setEnabled(m_dataCurrentPage < m_dataTotalPages);
}

void UserMangerWidget::updateOperationDataPageInfo()
{
    LogPaging::showPageInfo(ui->operationDataCount_label, ui->operationDataPage_label, ui->operationDataPage_spinbox,
                            m_dataCurrentPage, m_dataTotalPages, m_dataPageSize, m_dataTotalCount);
}

void UserMangerWidget::goToDataPage(int page)
{
    // Previous, Next and the spin box all come through here; the log is read again just when
    // moveTo() reports true.
    if (LogPaging::moveTo(m_dataCurrentPage, m_dataTotalPages, page))
        loadOperationData();
}

void UserMangerWidget::on_operationDataPrev_pushButton_clicked()
{
    goToDataPage(m_dataCurrentPage - 1);
}

void UserMangerWidget::on_operationDataNext_pushButton_clicked()
{
    goToDataPage(m_dataCurrentPage + 1);
}

void UserMangerWidget::on_operationDataPage_spinbox_valueChanged(int value)
{
    goToDataPage(value);
}

void UserMangerWidget::on_operationDataSearch_pushButton_clicked()
{
    // A new filter gives a new result, so it is shown from its first page. The page is set
    // directly and the load called without goToDataPage(), so a search runs even when page 1 is
    // already showing.
    m_dataCurrentPage = 1;
    loadOperationData();
}

void UserMangerWidget::on_operationDataClearSearch_pushButton_clicked()
{
    ui->operationDataDateStart_comboBox->setCurrentText(QString());
    ui->operationDataDateEnd_comboBox->setCurrentText(QString());
    ui->operationDataUserName_lineEdit->clear();
    ui->operationDataFormat_comboBox->setCurrentIndex(0);
    // All filters are reset before the one load below, which then reads the log without the old
    // ones.
    m_dataCurrentPage = 1;
    loadOperationData();
}

void UserMangerWidget::on_operationData_tBtn_clicked()
{
    // A click while the page is already open just refreshes it; the viewing is recorded when the
    // user comes from another page.
    if (ui->stackedWidget->currentIndex() == 5) {
        loadOperationData();
        return;
    }
    ui->stackedWidget->setCurrentIndex(5);
    loadOperationData();
    record(AuditOperation::AuditView, tbText("id_view_operation_data_log"));
}

QList<int> UserMangerWidget::selectedDataRows() const
{
    QList<int> rows;
    // Asking for column 0 gives one index per selected row. The order follows the selection and
    // need not run from top to bottom. The view has a selection model once
    // initOperationDataTable() has set its model.
    for (const QModelIndex &index : ui->operationData_tableView->selectionModel()->selectedRows(0))
        rows << index.row();
    return rows;
}

void UserMangerWidget::on_operationDataOpen_pushButton_clicked()
{
    const QList<int> rows = selectedDataRows();
    if (rows.isEmpty()) {
        Desktop::information(tbText("id_no_select"), tbText("id_select_image_open"));
        return;
    }
    // Several rows may be selected, but one photo is opened: the first in the list, which need not
    // be the topmost.
    const QString path = m_operationDataModel->item(rows.first(), 4)->text();
    if (!isPlainFile(path)) {
        Desktop::warning(tbText("id_file_not_found"), tbText("id_image_missing").arg(path));
        return;
    }
    // Lower case makes "IMG.JPG" pass as "jpg". The suffix is tested before the file goes to the
    // desktop, so other file types listed in the log are not opened from here.
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList supported{"bmp", "jpg", "png", "tiff"};
    if (!supported.contains(suffix)) {
        Desktop::warning(tbText("id_unsupported_format"), tbText("id_format_unsupported").arg(suffix));
        return;
    }
    DesktopServices::instance().openFile(path);
    record(AuditOperation::AuditViewData, tbText("id_view_audit_data_file").arg(QFileInfo(path).fileName()));
}

void UserMangerWidget::on_operationDataExport_pushButton_clicked()
{
    const QList<int> rows = selectedDataRows();
    if (rows.isEmpty()) {
        Desktop::information(tbText("id_no_select"), tbText("id_select_image_export"));
        return;
    }
    const QString start = fileDialogStartFolder();
    // One photo gets a save dialog in which it can be renamed; several get a folder, where
    // freeTarget() picks the names.
    if (rows.size() == 1) {
        const QString source = m_operationDataModel->item(rows.first(), 4)->text();
        const QString name = m_operationDataModel->item(rows.first(), 3)->text();
        if (!isPlainFile(source)) {
            Desktop::warning(tbText("id_file_not_found"), tbText("id_source_image_missing").arg(source));
            return;
        }
        const QString target = DesktopServices::instance().saveFileName(
            this, tbText("id_export_image"), QDir(start).filePath(name), tbText("id_export_image_filter"));
        if (target.isEmpty())
            return;
        // Remembered before the copy, so the next dialog starts in this folder even if the copy
        // fails.
        rememberFileDialogFolder(QFileInfo(target).absolutePath());
        // QFile::copy never replaces an existing file.
        if (!QFile::copy(source, target)) {
            Desktop::critical(tbText("id_export_failed"), tbText("id_export_permission_error"));
            return;
        }
        Desktop::information(tbText("id_export_success"), tbText("id_export_success_to").arg(target));
        record(AuditOperation::AuditExportData, tbText("id_export_audit_data_file").arg(name));
        return;
    }

    const QString folder = DesktopServices::instance().existingDirectory(this, tbText("id_export_image"), start);
    if (folder.isEmpty())
        return;
    rememberFileDialogFolder(folder);
    // A failed file does not stop the loop; its name is kept for the message and the next one is
    // tried.
    QStringList failed;
    for (int row : rows) {
        const QString source = m_operationDataModel->item(row, 4)->text();
        if (!isPlainFile(source)) {
            failed << m_operationDataModel->item(row, 3)->text();
            continue;
        }
        // The name is looked up for each file after the earlier copies are done, so two photos
        // called "a.jpg" from different folders arrive as "a.jpg" and "a(1).jpg".
        if (!QFile::copy(source, freeTarget(folder, QFileInfo(source))))
            failed << QFileInfo(source).fileName();
    }
    if (!failed.isEmpty()) {
        // Say which files were not copied; the others were.
        Desktop::critical(tbText("id_export_failed"),
                          tbText("id_export_permission_error") + QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
        // With 5 photos selected and 2 failed, the 2 are listed and the export is still recorded,
        // since 3 were copied. With all 5 failed nothing left the log, so nothing is recorded.
        if (failed.size() == rows.size())
            return;
    } else {
        Desktop::information(tbText("id_export_success"), tbText("id_export_success"));
    }
    // One entry for the whole export, naming the folder rather than each file.
    record(AuditOperation::AuditExportData, tbText("id_export_audit_data_file").arg(folder));
}

void UserMangerWidget::on_operationDataArchive_pushButton_clicked()
{
}
