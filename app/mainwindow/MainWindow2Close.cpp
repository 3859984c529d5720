// Closing tabs: one at a time with the unsaved-changes question, in bulk
// through the unsaved-files dialog, and the thumbnail list's close and
// delete buttons.
#include "mainwindow/MainWindow2.h"

#include "files/ContrastViewForm.h"
#include "files/ImageThumbnailPreview.h"
#include "files/ThumbnailImageListItem.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "foundation/ShellText.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportWidget.h"
#include "view/VideoPlayWidget.h"
#include "view/VideoWidget.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtDebug>

#include <set>

using ShellText::translated;

namespace {
// Single closes and bulk closes all end in closeTab, which picks the way out by the type of page
// and removes the tab before it releases the page. A bulk close first gathers the modified views
// into a dialog, whose answer comes back through onShouldSavePicTabsForClose and decides tab by
// tab whether to save. A cancelled or failed save leaves its tab open, and bulkCloseLeftNoTab
// reads the outcome from the tabs that remain. The flag m_closeOthersMode must be set before
// closeTabs, because every step of the bulk close consults it. The thumbnail buttons work from
// paths instead of tab indexes.
QString withoutTrailingStar(QString title)
{
    if (title.endsWith(QLatin1Char('*')))
        title.chop(1);
    return title;
}
} // namespace

void MainWindow2::on_video_tabWidget_tabCloseRequested(int index) { closeTab(index, false, false); }

void MainWindow2::onCloseCurrentTab() { closeTab(m_menuTabIndex, false, false); }

void MainWindow2::onCloseOtherTabs()
{
    m_closeOthersMode = true;
    closeTabs();
}

void MainWindow2::onCloseAllTabs()
{
    // The flag keeps its value between calls, so it is reset here; left over from closing the
    // others, it would spare a tab.
    m_closeOthersMode = false;
    closeTabs();
}

// noPrompt silences the question for picture views only: a modified report editor still asks, even
// in a bulk close. saveFirst counts when no question is asked, since an answer overwrites it.
void MainWindow2::closeTab(int index, bool noPrompt, bool saveFirst)
{
    QTabWidget *tabs = ui->video_tabWidget;
    // Tab 0 is the live view and is refused here, as are indexes past the end.
    if (index <= 0 || index >= tabs->count())
        return;
    QWidget *page = tabs->widget(index);

    if (auto *editor = qobject_cast<ReportEditorTab *>(page)) {
        if (editor->isModified()) {
            QMessageBox box(QMessageBox::Question, translated("id_unsaved_changes"),
                            translated("id_template_modified_param").arg(withoutTrailingStar(tabs->tabText(index))),
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
            box.setDefaultButton(QMessageBox::Save);
            const int answer = box.exec();
            // Cancel, Escape and closing the box all keep the tab.
            if (answer != QMessageBox::Save && answer != QMessageBox::Discard)
                return;
            if (answer == QMessageBox::Save && !editor->saveReport(editor->templatePath())) {
                QMessageBox::warning(this, translated("id_save_failed"), translated("id_cannot_save_template") + editor->templatePath());
                return;
            }
        }
        // removeTab takes the page out but does not delete it, so the editor is released
        // separately, once control is back in the event loop.
        tabs->removeTab(index);
        editor->deleteLater();
        return;
    }
    // The preview page is not deleted: m_thumbnailPreview still points to it.
    if (page == m_thumbnailPreview) {
        tabs->removeTab(index);
        return;
    }
    if (auto *contrast = qobject_cast<ContrastViewForm *>(page)) {
        contrast->disconnect();
        disconnect(this, nullptr, contrast, nullptr);
        tabs->removeTab(index);
        contrast->deleteLater();
        return;
    }
    // Players are dealt with ahead of the general view branch, so they get no save question.
    if (auto *player = qobject_cast<VideoPlayWidget *>(page)) {
        player->stop();
        disconnect(player, nullptr, this, nullptr);
        disconnect(this, nullptr, player, nullptr);
        tabs->removeTab(index);
        player->deleteLater();
        // With a camera open the capture buttons keep their state.
        if (!m_cameraPlayThread)
            setCaptureButtonsEnabled(false);
        return;
    }
    auto *view = qobject_cast<VideoWidget *>(page);
    if (!view)
        return;
    if (!noPrompt && view->isModified()) {
        QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_exit_without_saving"),
                        QMessageBox::NoButton, this);
        QPushButton *save = box.addButton(translated("id_save"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(translated("id_dont_save"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(translated("id_cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        // Escape acts as Cancel, so it reaches the last branch below and the tab stays.
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save)
            saveFirst = true;
        else if (box.clickedButton() == discard)
            saveFirst = false;
        else
            return;
    }
    if (saveFirst && !saveTab(index, false))
        return;
    // The save may have closed other tabs showing the same file.
    index = tabs->indexOf(view);
    // indexOf gives -1 when the view is no longer a tab, and then there is nothing left to remove.
    if (index <= 0)
        return;
    disconnect(view, nullptr, this, nullptr);
    disconnect(this, nullptr, view, nullptr);
    // Each result pointer is cleared before its stop signal, so directly connected slots no longer
    // find the closing view, and no pointer outlives it.
    if (view == m_fusionResultView) {
        m_fusionResultView = nullptr;
        emit stopFusion();
    } else if (view == m_stitchResultView) {
        m_stitchResultView = nullptr;
        emit stopStitch();
    } else if (view == m_colorCompositeResultView) {
        m_colorCompositeResultView = nullptr;
        emit stopColorComposite();
    } else if (view == m_countResultView) {
        m_countResultView = nullptr;
        emit stopCount();
    }
    tabs->removeTab(index);
    view->deleteLater();
    if (auto *report = static_cast<ReportWidget *>(m_reportPageHolder->builtPage()))
        report->on_refresh_btn_clicked();
}

bool MainWindow2::skipsInBulkClose(int index) const { return m_closeOthersMode && index == m_menuTabIndex; }

// Returns 1 when nothing unsaved was kept, 0 when the dialog was dismissed or a tab with unsaved
// work remains.
int MainWindow2::closeTabs()
{
    QTabWidget *tabs = ui->video_tabWidget;
    std::vector<UnsavedFilesDialog::UnsavedFileInfo> infos;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (skipsInBulkClose(i) || !view || view->isVideoMode() || !view->isModified())
            continue;
        QString name = tabs->tabText(i);
        name.chop(1);
        infos.push_back({i, name, view->property("filePath").toString()});
    }
    if (infos.empty()) {
        // Runs downward because removing a tab renumbers those after it: closing 3 leaves 1 and 2
        // where they were.
        for (int i = tabs->count() - 1; i >= 1; --i)
            if (!skipsInBulkClose(i))
                closeTab(i, true, false);
        return bulkCloseLeftNoTab() ? 1 : 0;
    }
    // Created and connected once, then reused; connecting at each call would run the slot several
    // times per answer.
    if (!m_unsavedFilesDialog) {
        m_unsavedFilesDialog = new UnsavedFilesDialog(this);
        connect(m_unsavedFilesDialog, &UnsavedFilesDialog::sendShouldSaveFileInfos, this,
                &MainWindow2::onShouldSavePicTabsForClose);
    }
    m_unsavedFilesDialog->setFileInfos(infos);
    if (m_unsavedFilesDialog->exec() != QDialog::Accepted)
        return 0;
    // A save that failed or was cancelled kept its tab: the caller stays.
    return bulkCloseLeftNoTab() ? 1 : 0;
}

bool MainWindow2::bulkCloseLeftNoTab() const
{
    // A tab still open after the bulk close was kept by a cancelled or
    // failed save; pages the close leaves alone hold nothing to lose.
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 1; i < tabs->count(); ++i) {
        if (skipsInBulkClose(i))
            continue;
        QWidget *page = tabs->widget(i);
        // Needs no isModified test: closeTab removes an unmodified editor without asking.
        if (qobject_cast<ReportEditorTab *>(page))
            return false;
        auto *view = qobject_cast<VideoWidget *>(page);
        if (view && !qobject_cast<VideoPlayWidget *>(view) && !view->isVideoMode() && view->isModified())
            return false;
    }
    return true;
}

// Listed tabs are saved and closed, the others closed with their changes dropped. With tabs 1 to 3
// and only 2 listed, 3 and 1 go unsaved.
void MainWindow2::onShouldSavePicTabsForClose(std::vector<UnsavedFilesDialog::UnsavedFileInfo> infos)
{
    for (int i = ui->video_tabWidget->count() - 1; i >= 1; --i) {
        if (skipsInBulkClose(i))
            continue;
        auto found = std::find_if(infos.begin(), infos.end(),
                                  [i](const UnsavedFilesDialog::UnsavedFileInfo &info) { return info.tabIndex == i; });
        if (found != infos.end()) {
            infos.erase(found);
            closeTab(i, true, true);
        } else {
            closeTab(i, true, false);
        }
    }
}

void MainWindow2::on_close_btn_clicked() { closeSelectedThumbnails(false); }

void MainWindow2::on_del_btn_clicked() { closeSelectedThumbnails(true); }

void MainWindow2::closeSelectedThumbnails(bool deleteFiles)
{
    CustomTableWidget *list = ui->thumbnailImageList_tableWidget;
    // The selection holds one index per cell, so a row selected across several columns would
    // otherwise count repeatedly.
    std::set<int> rows;
    for (const QModelIndex &cell : list->selectionModel()->selectedIndexes())
        rows.insert(cell.row());
    if (rows.empty())
        return;
    QMessageBox box(QMessageBox::Question, translated("id_notice_title"),
                    translated(deleteFiles ? "id_confirm_delete_image" : "id_confirm_close_image"), QMessageBox::NoButton);
    QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
    box.addButton(translated("id_no"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() != yes)
        return;
    // Paths are collected before the first removal, since row numbers may not survive changes to
    // the list.
    QStringList paths;
    for (int row : rows)
        if (auto *item = qobject_cast<ThumbnailImageListItem *>(list->cellWidget(row, 0)))
            paths.append(item->nativeFilePath());
    for (const QString &native : paths) {
        removeImageFile(native);
        const QString file = QDir::fromNativeSeparators(native);
        // QFile::remove deletes from disk and does not use the recycle bin.
        if (deleteFiles && QFile::exists(file))
            QFile::remove(file);
    }
}
