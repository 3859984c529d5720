// The report page's exports: a tab or several into an office template, and
// several tabs into one new workbook.
#include "reports/ReportWidget.h"

#include "foundation/DisplayNames.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "measure/ExpandableTableWidget.h"
#include "reports/OfficeReportFiller.h"
#include "reports/OoxmlWordDocument.h"
#include "reports/OoxmlWorkbook.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "reports/ReportTableData.h"
#include "reports/ReportTemplateNames.h"
#include "reports/ReportWidgetForm.h"
#include "reports/SpreadsheetBatchWriter.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtConcurrent>

namespace {

// Exports measurement tables and pictures in two ways. The template way fills a temporary copy of
// an office file on the GUI thread, view after view, and puts it in the target's place only when
// every step succeeded. The one-workbook way first reads all ticked tabs into plain data blocks on
// the GUI thread, then lets a worker thread write them and report back through signals. Both check
// that the target is not in use before they start, and both announce success with exportFinished.
constexpr int CameraTabKind = 0;

// The application-wide wait cursor while an export runs.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to an object's lifetime keeps it balanced on every return path.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The lock file an office program keeps beside a document it has open.
QString officeLockFile(const QString &path)
{
    // For "/data/report.docx" this gives "/data/.~lock.report.docx#".
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#');
}

} // namespace

bool ReportWidget::isFileInUse(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    // Tested before the rename, because on some systems an open file can be renamed and the rename
    // alone would not show that it is in use.
    if (QFileInfo::exists(officeLockFile(path)))
        return true;
    // The probe only adds a letter, "a.xlsx" to "a.xlsxx", so the file stays in its folder and the
    // rename moves no data.
    const QString probe = path + QLatin1Char('x');
    if (!QFile::rename(path, probe))
        return true;
    // The probe succeeded, so the file gets its own name back before the caller uses the path.
    QFile::rename(probe, path);
    return false;
}

bool ReportWidget::confirmOverwrite(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (!ask(QStringLiteral("id_file_exists_overwrite")))
        return false;
    // Asked after the user agreed to overwrite: a file held by another program could not be
    // replaced anyway.
    if (isFileInUse(path)) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_file_occupied"));
        return false;
    }
    // The file itself is replaced only when the new one is complete.
    return true;
}

QPixmap ReportWidget::tabImage(VideoWidget *view) const
{
    if (!view)
        return QPixmap();
    QPixmap image = view->grabImage();
    const QSharedPointer<CameraPlayThread> thread = mainWindow() ? mainWindow()->cameraPlayThread() : nullptr;
    // The live tab takes the thread's current frame instead of the grabbed view. A view without
    // this property reads as 0 and is therefore treated like the live tab.
    if (thread && view->property("OpenVideoWidgetType").toInt() == CameraTabKind)
        image = thread->currentPixmap();
    if (image.isNull())
        return image;
    // Drawn after the image source is chosen, so that the camera frame gets the shapes too. A null
    // image has already returned, and callers must expect one.
    view->drawGraphicsOnPixmap(image, true);
    return image;
}

ReportTableData ReportWidget::tableDataOf(VideoWidget *view) const
{
    return ReportTableData::fromTable(view ? view->tableWidget() : nullptr, view ? view->unitText() : QString());
}

bool ReportWidget::fillExcelTable(OfficeWorkbook *book, VideoWidget *view)
{
    // False also stands for a view without a results table; exportViewsToOffice can be told to
    // abort on it.
    if (!book || !view || !view->tableWidget())
        return false;
    return OfficeReportFiller::fillWorkbookTable(*book, tableDataOf(view), view->unitText(), translated("id_unit_label"),
                                                 QDateTime::currentDateTime());
}

void ReportWidget::fillExcelPictures(OfficeWorkbook *book, VideoWidget *view)
{
    if (book && view)
        OfficeReportFiller::fillWorkbookPictures(*book, tabImage(view).toImage());
}

void ReportWidget::fillWordTable(OfficeWordDocument *doc, VideoWidget *view)
{
    if (doc && view)
        OfficeReportFiller::fillDocumentTable(*doc, tableDataOf(view), view->unitText(), translated("id_unit"),
                                              QDateTime::currentDateTime());
}

void ReportWidget::fillWordPictures(OfficeWordDocument *doc, VideoWidget *view)
{
    if (doc && view)
        OfficeReportFiller::fillDocumentPictures(*doc, tabImage(view).toImage());
}

bool ReportWidget::exportViewsToOffice(const QString &templatePath, const QString &target,
                                       const QList<VideoWidget *> &views, bool stopOnTableFailure)
{
    WaitCursor wait;
    QString error;
    // An empty path means the copy failed and error holds the reason. From here on, ok carries the
    // result through all steps, and each later step runs only while it is true.
    const QString temp = ReportFiles::copyToTemporary(templatePath, target, &error);
    bool ok = !temp.isEmpty();
    const QString suffix = QFileInfo(templatePath).suffix();
    if (ok && suffix == QLatin1String("xlsx")) {
        std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(temp, &error);
        ok = book != nullptr;
        // All views go into the same opened workbook, one after the other; the first failure ends
        // the loop.
        for (int i = 0; ok && i < views.size(); ++i) {
            fillExcelPictures(book.get(), views.at(i));
            if (!fillExcelTable(book.get(), views.at(i)) && stopOnTableFailure) {
                error = translated("id_export_fail");
                ok = false;
            }
        }
        // close() stands on the left so that it runs after a failed fill as well, and it is told
        // the result so far. The "&& ok" keeps an earlier failure: a fill that failed stays failed
        // even if closing succeeds.
        if (book)
            ok = book->close(ok, &error) && ok;
    } else if (ok && suffix == QLatin1String("docx")) {
        std::unique_ptr<OoxmlWordDocument> doc = OoxmlWordDocument::open(temp, &error);
        ok = doc != nullptr;
        // The fill methods for documents return nothing, so on this branch only opening and
        // closing can fail; stopOnTableFailure has no effect here.
        for (int i = 0; ok && i < views.size(); ++i) {
            fillWordPictures(doc.get(), views.at(i));
            fillWordTable(doc.get(), views.at(i));
        }
        if (doc)
            ok = doc->close(ok, &error) && ok;
    }
    // The target is touched only now, with the office file closed. After an earlier failure the
    // temporary copy is removed and the old target stays as it was.
    if (ok)
        ok = ReportFiles::replaceFile(temp, target, &error);
    else if (!temp.isEmpty())
        QFile::remove(temp);
    if (!ok) {
        qWarning() << "Report export failed:" << target << error;
        warn(QStringLiteral("id_warning"), QStringLiteral("id_export_fail"), QStringLiteral("\n") + error);
        return false;
    }
    Q_EMIT exportFinished(target);
    return true;
}

void ReportWidget::on_exportReportExcel_tBtn_clicked()
{
    // The batch list takes over only if its check box is on and at least one row is ticked;
    // otherwise the current view is exported.
    if (m_ui->batchExport_checkBox->isChecked() && !checkedRows(m_ui->batchExport_tableWidget).isEmpty()) {
        exportCheckedRowsToOffice();
        return;
    }
    if (!mainWindow() || !mainWindow()->currentVideoWidget())
        return;
    const QString templatePath = selectedTemplate();
    if (templatePath.isEmpty()) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_current_template_empty"));
        return;
    }
    // The output has the template's type, so a "docx" template proposes a name such as
    // "20240305140709.docx".
    const QString suffix = QFileInfo(templatePath).suffix();
    QString filter = translated("id_files_pattern").arg(suffix);
    const QString target =
        getSaveFileName(nullptr, translated("id_camsetting_save"),
                        m_exportDir + QLatin1Char('/') + proposedExportName(QDateTime::currentDateTime(), suffix),
                        filter, &filter);
    if (target.isEmpty())
        return;
    // Fetched again because the save dialog runs its own event loop: the view seen before it may
    // have been closed meanwhile.
    VideoWidget *view = mainWindow() ? mainWindow()->currentVideoWidget() : nullptr;
    if (!view) {
        QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_window_closed"));
        box.addButton(translated("id_measureitem_yes"), QMessageBox::YesRole);
        box.exec();
        return;
    }
    if (isFileInUse(target)) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_file_occupied"));
        return;
    }
    m_exportDir = QFileInfo(target).absolutePath();
    exportViewsToOffice(templatePath, target, {view}, true);
}

void ReportWidget::exportCheckedRowsToOffice()
{
    const QList<int> rows = checkedRows(m_ui->batchExport_tableWidget);
    if (rows.isEmpty())
        return;
    QString templatePath = selectedTemplate();
    if (templatePath.isEmpty()) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_current_template_empty"));
        return;
    }
    // One common workbook is xlsx whatever the selected template is, and it is based on the fixed
    // library file rather than on the selection. A template must still be selected to get this
    // far.
    const bool oneWorkbook = m_ui->exportToAFile_checkBox->isChecked();
    const QString suffix = oneWorkbook ? QStringLiteral("xlsx") : QFileInfo(templatePath).suffix();
    QString filter = translated("id_files_pattern").arg(suffix);
    const QString target =
        getSaveFileName(nullptr, translated("id_save"),
                        m_exportDir + QLatin1Char('/') + proposedExportName(QDateTime::currentDateTime(), suffix),
                        filter, &filter);
    if (target.isEmpty())
        return;
    // Leaves before the in-use test below, since exportRowsToOneWorkbook makes that test itself.
    if (oneWorkbook) {
        exportRowsToOneWorkbook(target, templateFolder() + QLatin1Char('/') + ReportTemplateFileName, rows);
        return;
    }
    if (isFileInUse(target)) {
        warn(QStringLiteral("id_file_in_use"), QStringLiteral("id_file_open_tip"));
        return;
    }
    QList<VideoWidget *> views;
    bool missing = false;
    // All rows are resolved before anything is written, so the questions about closed tabs come
    // first and a missing view can still stop the export.
    for (int row : rows) {
        VideoWidget *view = videoWidgetForBatchRow(row);
        missing = missing || !view;
        views << view;
    }
    // A workbook whose window is gone cannot be completed: nothing is
    // written (the word processor goes on with the other windows).
    if (missing && suffix == QLatin1String("xlsx")) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_export_fail"));
        return;
    }
    // Only the other file types get here with gaps; their lost views are dropped so that the rest
    // are exported.
    views.removeAll(nullptr);
    exportViewsToOffice(templatePath, target, views, true);
}

void ReportWidget::on_batchExport_btn_clicked()
{
    const QList<int> rows = checkedRows(m_ui->batchExport_tableWidget);
    if (rows.isEmpty())
        return;
    QString filter = translated("id_excel_files");
    const QString target = getSaveFileName(
        nullptr, translated("id_save"),
        m_exportDir + QLatin1Char('/') + proposedExportName(QDateTime::currentDateTime(), QStringLiteral("xlsx")),
        filter, &filter);
    if (target.isEmpty())
        return;
    // Reads the template built into the program's resources, so changes to the copy in the
    // template library do not affect this button.
    exportRowsToOneWorkbook(target, QStringLiteral(":/templates/") + ReportTemplateFileName, rows);
}

void ReportWidget::exportRowsToOneWorkbook(const QString &target, const QString &templatePath,
                                           const QList<int> &rows)
{
    if (isFileInUse(target)) {
        warn(QStringLiteral("id_file_in_use"), QStringLiteral("id_file_open_tip"));
        return;
    }
    // Everything the worker needs of the tabs is read here, on the GUI
    // thread, where the views live and the questions can be asked.
    const bool compress = m_ui->compressionEnabled_checkBox->isChecked();
    QVector<SpreadsheetBatchWriter::Block> blocks;
    for (int row : rows) {
        VideoWidget *view = videoWidgetForBatchRow(row);
        // A tab that is gone is left out and the others are still exported, unlike a template
        // export to xlsx, which stops.
        if (!view)
            continue;
        SpreadsheetBatchWriter::Block block;
        QImage image = tabImage(view).toImage();
        // Fits the picture into 800 x 600 and keeps its proportions: 1920 x 1080 becomes 800 x
        // 450. Smaller pictures are enlarged to the same box.
        if (compress && !image.isNull())
            image = image.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        block.image = image;
        const ExpandableTableWidget *table = view->tableWidget();
        // Starts at row 1, so row 0 is not exported. A view without a table yields a block with
        // just its picture.
        for (int t = 1; table && t < table->rowCount(); ++t) {
            SpreadsheetBatchWriter::Row out;
            if (table->isLayerRow(t)) {
                // A layer heading is written only when something below it is ticked. It carries a
                // name and no cell parts.
                if (!table->layerHasCheckedItems(t))
                    continue;
                out.layer = true;
                out.layerName = table->layerName(t);
                block.rows << out;
                continue;
            }
            // One entry per table column, so an entry's position equals its column number even
            // where cells are empty.
            out.parts.resize(table->columnCount());
            bool skip = false;
            for (int c = 0; c < table->columnCount() && !skip; ++c) {
                QString text;
                if (c == 0 && table->hasRowBox(t)) {
                    // An unticked or disabled box drops the whole row, and the loop condition then
                    // ends the scan at once. Rows without a box are kept.
                    skip = !table->isRowBoxChecked(t) || !table->isRowBoxEnabled(t);
                    text = table->rowBoxText(t);
                } else if (const QTableWidgetItem *item = table->item(t, c)) {
                    text = item->text();
                }
                // One row per shape: several values of a cell stay in it.
                out.parts[c] = QStringList{ReportTableData::cellParts(text).join(QStringLiteral(", "))};
            }
            if (!skip)
                block.rows << out;
        }
        blocks << block;
    }
    QMap<QString, QString> labels;
    for (auto it = m_columnIndex.cbegin(); it != m_columnIndex.cend(); ++it) {
        // The first character of the key is cut off before translation, while the map keeps the
        // full key. Translating here means the worker receives finished texts.
        QString label = it.key().mid(1);
        translateDisplayName(label);
        labels.insert(it.key(), label);
    }
    m_progressDialog.reset();
    m_progressDialog.setRange(0, rows.size());
    m_progressDialog.setValue(0);
    m_progressDialog.show();
    // A copy for the worker, so it does not read the member while the GUI thread may use it.
    const QMap<QString, int> columns = m_columnIndex;
    const int count = rows.size();
    // Everything is captured by value; the page itself is used only to emit signals, which Qt
    // queues for receivers living in the GUI thread. The future is kept so that the running export
    // can be waited for.
    m_batchFuture = QtConcurrent::run([this, target, templatePath, blocks, columns, labels, count] {
        SpreadsheetBatchWriter writer(columns, labels);
        const QString error = writer.write(target, templatePath, blocks, [this](int done) {
            Q_EMIT signalSetProgress(done);
        });
        // An error ends the export with exportFailed alone: neither the final progress value nor
        // exportFinished follows.
        if (!error.isEmpty()) {
            Q_EMIT exportFailed(target, error);
            return;
        }
        // The bar's maximum is the number of ticked rows, but there may be fewer blocks: 5 rows
        // with one tab gone give 4. Sending the full count brings the bar to its end.
        Q_EMIT signalSetProgress(count);
        Q_EMIT exportFinished(target);
    });
}
