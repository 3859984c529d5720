// ReportWidget: the buttons that act on the report of the current
// report-editor tab (editing, saving, output and reset).
#include "reports/ReportWidget.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "reports/ReportEditor.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportHost.h"
#include "reports/ReportWidgetForm.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

// Slots for the buttons that work on the report in front. Each one looks up the current
// report-editor tab afresh, so the click applies to whatever tab is showing, and returns early
// when there is none. Editing hands the work to the tab's editor; saving goes through the tab,
// whose save error is read right after a failure. Save As also moves the tab to the new file and
// brings its title, its property and the template list into step. Cancel leaves edit mode only
// once the changes are saved or dropped.
ReportEditorTab *ReportWidget::currentReportTab() const
{
    QTabWidget *tabs = tabWidget();
    return tabs ? qobject_cast<ReportEditorTab *>(tabs->currentWidget()) : nullptr;
}

QList<int> ReportWidget::measurementTableFields()
{
    QList<int> fields{0, 1};
    const QMap<int, QVariant> shown = SettingIni::instance()->getMeasurementSheetProperties();
    // A QMap iterates in ascending key order, which gives the ascending columns without a sort.
    // Keys below 2 are passed over because 0 and 1 are already in the list. Settings {1: on, 2:
    // on, 3: off, 5: on} give 0, 1, 2, 5.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        if (it.key() >= 2 && it.value().toBool())
            fields << it.key();
    return fields;
}

void ReportWidget::on_editInsertImage_btn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || !tab->editor())
        return;
    int rows = 1;
    int columns = 1;
    if (selectImageSlotLayout(&rows, &columns))
        tab->editor()->insertImageSlots(rows, columns);
}

void ReportWidget::on_editInsertDate_btn_clicked()
{
    if (ReportEditorTab *tab = currentReportTab(); tab && tab->editor())
        tab->editor()->insertDatePlaceholder();
}

void ReportWidget::on_editInsertTable_btn_clicked()
{
    if (ReportEditorTab *tab = currentReportTab(); tab && tab->editor())
        tab->editor()->insertMeasurementTable(measurementTableFields());
}

void ReportWidget::on_editUpdateTable_btn_clicked()
{
    // Uses the same field list as inserting a table, read again from the settings, so columns
    // switched on or off since then are taken into account.
    if (ReportEditorTab *tab = currentReportTab(); tab && tab->editor())
        tab->editor()->updateMeasurementTables(measurementTableFields());
}

void ReportWidget::on_editSave_btn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    // Without a template path there is no file to write back to, so the click has no effect.
    if (!tab || tab->templatePath().isEmpty())
        return;
    if (!tab->saveReport(tab->templatePath()))
        warn(QStringLiteral("id_save_failed"), QStringLiteral("id_cannot_save_template_file"),
             tab->templatePath() + QLatin1Char('\n') + tab->saveError());
}

void ReportWidget::on_editSaveAs_btn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || tab->templatePath().isEmpty())
        return;
    // A copy of the old path: it is still needed for the same-file test and the list lookup.
    const QString current = tab->templatePath();
    // The page asks its own overwrite question, and only for another file.
    QString chosen = QFileDialog::getSaveFileName(this, translated("id_save_as"), QFileInfo(current).absolutePath(),
                                                  translated("id_rpt_file_filter"), nullptr,
                                                  QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    // Done before the existence test, so that the overwrite question concerns the name really
    // written: "a" becomes "a.rpt", while "a.RPT" stays as it is.
    if (!chosen.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        chosen += QLatin1String(".rpt");
    // Both paths are normalized first, so two spellings of one existing file count as the same
    // file and no overwrite question appears.
    const bool sameFile = normalizedPath(chosen) == normalizedPath(current);
    if (QFileInfo::exists(chosen) && !sameFile && !ask(QStringLiteral("id_file_exists_overwrite")))
        return;
    // On failure the tab keeps its old path and title, and the list is left alone.
    if (!tab->saveReport(chosen)) {
        warn(QStringLiteral("id_save_as"), QStringLiteral("id_saveas_failed_colon"),
             chosen + QLatin1Char('\n') + tab->saveError());
        return;
    }
    QComboBox *list = m_ui->templateList_comboBox;
    if (sameFile) {
        const int index = list->findData(current);
        if (index >= 0)
            list->setCurrentIndex(index);
        return;
    }
    // Another tab showing the chosen file would now show a stale copy.
    QTabWidget *tabs = tabWidget();
    // The start value -1 skips the loop when there is no tab widget. The loop ends at the first
    // match, so the shifted indexes after the removal do no harm.
    for (int i = tabs ? tabs->count() - 1 : -1; i >= 0; --i) {
        auto *other = qobject_cast<ReportEditorTab *>(tabs->widget(i));
        if (other && other != tab && normalizedPath(other->templatePath()) == normalizedPath(chosen)) {
            tabs->removeTab(i);
            // removeTab() only takes the page out of the tab widget; the page itself has to be
            // deleted separately.
            other->deleteLater();
            break;
        }
    }
    // The path is kept twice, in the tab and in its dynamic property; both must change together.
    tab->setTemplatePath(chosen);
    tab->setProperty("kt_template_path", chosen);
    // The index is looked up only now, because removing another tab may have shifted it.
    if (tabs && tabs->indexOf(tab) >= 0)
        tabs->setTabText(tabs->indexOf(tab), QFileInfo(chosen).completeBaseName());
    int index = list->findData(chosen, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        list->addItem(QFileInfo(chosen).fileName(), chosen);
        index = list->count() - 1;
    }
    // Selected last, when the tab already carries the new path, so handlers of the index change
    // find both in agreement.
    list->setCurrentIndex(index);
}

void ReportWidget::on_editCancel_btn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || tab->templatePath().isEmpty())
        return;
    if (!tab->isModified()) {
        leaveEditMode();
        return;
    }
    QMessageBox box(QMessageBox::Question, translated("id_unsaved_changes"), translated("id_template_modified_unsaved"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    // Closing the box with Escape counts as Cancel, so edit mode and the changes stay.
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel)
        return;
    if (answer == QMessageBox::Save) {
        if (!tab->saveReport(tab->templatePath())) {
            warn(QStringLiteral("id_save_failed"), QStringLiteral("id_cannot_save_template_file"),
                 tab->templatePath() + QLatin1Char('\n') + tab->saveError());
            // A failed save keeps edit mode on, so the unsaved changes are not lost.
            return;
        }
    } else {
        // Reached only for Discard: the template is reloaded before edit mode ends.
        tab->reloadTemplate();
    }
    leaveEditMode();
}

void ReportWidget::on_exportReportPdfDoc_tBtn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || !tab->editor()) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_please_select_template_first"));
        return;
    }
    // The name is the translated prefix plus the time in 24-hour form: 5 March 2024, 14:07:09
    // gives "20240305140709.pdf" after the prefix.
    const QString proposed = m_exportDir + QLatin1Char('/') + translated("id_measurement_report_prefix") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                             QStringLiteral(".pdf");
    QString filter = translated("id_pdf_files");
    QString chosen = getSaveFileName(nullptr, translated("id_save"), proposed, filter, &filter);
    if (chosen.isEmpty())
        return;
    if (!chosen.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        chosen += QLatin1String(".pdf");
    // Remembered before the export runs, so the next dialog starts in this folder even if writing
    // fails. The office exports propose the same folder.
    m_exportDir = QFileInfo(chosen).absolutePath();
    if (!tab->editor()->exportPdf(chosen))
        warn(QStringLiteral("id_warning"), QStringLiteral("id_export_fail"),
             QLatin1Char('\n') + tab->editor()->fileError());
}

void ReportWidget::on_Print_tBtn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || !tab->editor()) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_please_select_template_first"));
        return;
    }
    tab->editor()->printReport();
}

void ReportWidget::on_printPreview_tBtn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || !tab->editor()) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_please_select_template_first"));
        return;
    }
    tab->editor()->showPdfPreview();
}

void ReportWidget::on_reset_tBtn_clicked()
{
    ReportEditorTab *tab = currentReportTab();
    if (!tab || !tab->editor() || tab->templatePath().isEmpty() || !QFileInfo::exists(tab->templatePath()))
        return;
    // The slot images are reset only after the template has loaded; if loading fails they are left
    // as they are.
    if (tab->editor()->loadReport(tab->templatePath()))
        tab->editor()->resetSlotImages();
}
