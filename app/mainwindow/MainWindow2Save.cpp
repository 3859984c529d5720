// Saving image tabs: save and quick save of one or all tabs (target path,
// name dialog, unique names, the tab's state afterwards) and the thumbnail
// row's "save as".
#include "mainwindow/MainWindow2.h"

#include "foundation/SettingIni.h"
#include "foundation/Utilities.h"
#include "files/PictureSaveAs.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "foundation/ShellText.h"
#include "view/VideoWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

#include <QMessageBox>
#include <QTabWidget>
#include <QtDebug>

using ShellText::translated;

namespace {
// An absent key reads as the store's default (a quality of 0 would spoil
// every picture).
QVariant snapSetting(SnapProperty key)
{
    QVariant value;
    if (!SettingIni::instance()->getSnapProperty(key, value))
        value = SettingIni::defaultSnapProperty(key);
    return value;
}
} // namespace

// Compares whole titles exactly and case-sensitively. Save and snap code pass this in as the check
// for names that open tabs already claim, since a picture in an unsaved tab has no file on disk
// that would reveal the clash.
bool MainWindow2::isTabFileNameTaken(const QString &fileName) const
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        // Only image tabs count, so a live or player page with the same title doesn't block a
        // name.
        if (!qobject_cast<VideoWidget *>(page) || page->property("OpenVideoWidgetType").toInt() != ImageTabKind)
            continue;
        QString title = tabs->tabText(i);
        // A trailing star marks unsaved changes and isn't part of the name: "a.png*" is compared
        // as "a.png".
        if (title.endsWith(QLatin1Char('*')))
            title.chop(1);
        if (title == fileName)
            return true;
    }
    return false;
}

void MainWindow2::on_savePic_btn_clicked() { saveTab(ui->video_tabWidget->currentIndex(), false); }

void MainWindow2::on_quickSave_btn_clicked() { saveTab(ui->video_tabWidget->currentIndex(), true); }

// The menu commands act on m_menuTabIndex, which need not be the tab in front.
void MainWindow2::onSaveCurrentTab() { saveTab(m_menuTabIndex, false); }

void MainWindow2::onQuickSaveCurrentTab() { saveTab(m_menuTabIndex, true); }

// No filter is needed here, because saveTab turns down pages that are not changed image tabs. Its
// result is ignored, so a cancelled dialog or a failed write doesn't end the round.
void MainWindow2::onSaveAllTabs()
{
    for (int i = 0; i < ui->video_tabWidget->count(); ++i)
        saveTab(i, false);
}

void MainWindow2::onQuickSaveAllTab()
{
    for (int i = 0; i < ui->video_tabWidget->count(); ++i)
        saveTab(i, true);
}

// Works out a path for the tab and leaves the writing to saveTabToPath. False covers a refusal, a
// cancelled dialog and a failure, but also a tab that had nothing to save.
bool MainWindow2::saveTab(int index, bool quick)
{
    QTabWidget *tabs = ui->video_tabWidget;
    QWidget *page = tabs->widget(index);
    auto *view = qobject_cast<VideoWidget *>(page);
    // An index out of range gives a null page. The cast then yields null, and !view ends the test
    // before page is used.
    if (!view || page->property("OpenVideoWidgetType").toInt() != ImageTabKind || !view->isModified())
        return false;

    // For a result view the matching stop signal goes out before saveTabToPath grabs the image.
    if (view == m_stitchResultView) {
        emit stopStitch();
    } else if (view == m_fusionResultView) {
        emit stopFusion();
    } else if (view == m_colorCompositeResultView) {
        emit stopColorComposite();
    } else if (view == m_countResultView) {
        // The null receiver cuts every connection to this signal of the view, whoever made it.
        disconnect(view, &VideoWidget::sendVideoMouseMovePos, nullptr, nullptr);
        disconnect(view, &VideoWidget::sendVideoMousePressedPos, nullptr, nullptr);
        emit stopCount();
    }

    // saveTabToPath clears tempFile after a successful save, so a tab is untitled only until then.
    const bool untitled = page->property("tempFile").toBool();
    // Barcode naming has no code for a picture already taken: a quick save
    // is refused; a Save asks for the name, so the picture is never lost.
    if (untitled && quick && m_drawProperties.value(static_cast<int>(DrawProperty::SaveType), 1).toInt() == 0) {
        QMessageBox box(QMessageBox::Warning, translated("id_barcode_mode"), translated("id_barcode_cannot_save"), QMessageBox::NoButton,
                        this);
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        return false;
    }

    // The setting is a date format, so "yyyy" gives one folder per year. The slash is added only
    // to a non-empty result, which keeps the paths below free of an empty level.
    QString subFolder = QDateTime::currentDateTime().toString(snapSetting(SnapProperty::SubFolder).toString());
    if (!subFolder.isEmpty())
        subFolder += QLatin1Char('/');

    // A tab that already has a file keeps its path, and none of the naming below applies to it.
    QString proposed = page->property("filePath").toString();
    QString title = tabs->tabText(index);
    if (proposed.isEmpty()) {
        if (untitled && quick) {
            proposed = m_snap->fileName().compose(false, [this](const QString &name) { return isTabFileNameTaken(name); });
        } else if (untitled) {
            // The star has to go before the extension is appended, or it would end up inside the
            // file name.
            title.chop(1);
            const int format = m_drawProperties.value(static_cast<int>(DrawProperty::PhotoFormat), 0).toInt();
            proposed = m_lastSaveFolder + QLatin1Char('/') + subFolder + title + photoExtension(format);
        } else {
            const QString folder = quick ? m_drawProperties.value(static_cast<int>(DrawProperty::QuickSavePath)).toString()
                                         : m_lastSaveFolder;
            // The title ends the string, so chopping one character removes its star: folder
            // "/pics", sub-folder "x/" and title "a.png*" give "/pics/x/a.png".
            proposed = folder + QLatin1Char('/') + subFolder + title;
            proposed.chop(1);
        }
    }
    return saveTabToPath(proposed, index, quick);
}

// Writes the tab's picture and, only once that has worked, updates title, path and flags. After a
// failure or a cancelled dialog the tab is still modified and can be saved again.
bool MainWindow2::saveTabToPath(const QString &path, int index, bool quick)
{
    QTabWidget *tabs = ui->video_tabWidget;
    auto *view = qobject_cast<VideoWidget *>(tabs->widget(index));
    if (path.isEmpty() || index < 0 || index >= tabs->count() || !view)
        return false;

    const QString folder = QFileInfo(path).absolutePath();
    // Made before the name dialog opens, so the proposed folder exists by then.
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    QString target = path;
    // A tab with a file of its own is written back to it without a dialog or a duplicate check.
    // Only a first save has to settle the name.
    if (view->property("filePath").toString().isEmpty()) {
        if (quick) {
            // A quick save never asks, so an existing file is avoided by a new name, which is also
            // checked against the open tabs.
            if (QFile::exists(target))
                target = resolveDuplicateName(target,
                                              duplicateSuffixFormat(snapSetting(SnapProperty::DuplicateFileNamingFormat)),
                                              [this](const QString &name) { return isTabFileNameTaken(name); });
        } else {
            target = askPictureFileName(path);
            if (target.isEmpty())
                return false;
        }
    }

    const bool ok = view->saveImage(target, view->grabImage());
    if (isUserLoggedIn() && ok)
        reportSavedPicture(target, PhotoReport::TabSaved);
    qDebug().noquote() << "Save pic, ret=" << ok << ", path=" << target;
    if (!ok) {
        // The box is shown once per title and text, so several failures in a row while saving all
        // tabs don't pile up; the open box keeps the details of the first.
        showWarningBoxOnce(translated("id_warning"), translated("id_save_failed"),
                           QDir::toNativeSeparators(target) + QLatin1Char('\n') + view->lastSaveError());
        return false;
    }

    slotInsertThumbnailImageListItem(target);
    QString title = QFileInfo(target).fileName();
    // fileName() is empty when the path ends in a slash; the old title without its star then
    // stays.
    if (title.isEmpty()) {
        title = tabs->tabText(tabs->indexOf(view));
        title.chop(1);
    }
    // The position is looked up by view instead of reusing index, so the title reaches the right
    // tab even if tabs have moved.
    tabs->setTabText(tabs->indexOf(view), title);

    // Other tabs showing the file now show stale content: close those
    // without changes; ask for those with changes instead of dropping them.
    for (int i = tabs->count() - 1; i >= 1; --i) {
        auto *other = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (!other || other == view || !samePath(other->property("filePath").toString(), target))
            continue;
        closeTab(i, !other->isModified(), false);
    }

    // From here on saveTab finds filePath set and writes to the same file, and it skips the tab
    // until it is modified again.
    view->setProperty("filePath", target);
    view->setObjectName(title);
    view->setModified(false);
    view->setProperty("tempFile", false);
    return true;
}

void MainWindow2::saveThumbnailImageAs(const QString &path)
{
    const QString source = QDir::fromNativeSeparators(path);
    if (!QFile::exists(source))
        return;
    const QString suffix = QFileInfo(source).suffix();
    // Preselects the filter of the source's own type, for example ".png" for "a.png".
    QString selected = translated("id_file_filter_images_with_suffix").arg(QLatin1Char('.') + suffix);
    const QString chosen =
        getSaveFileName(nullptr, translated("id_save_as"), m_lastSaveAsFolder, translated("id_file_filter_images"), &selected);
    // Read again on each call, so a quality changed in the settings applies to the next write.
    m_saveQuality = snapSetting(SnapProperty::SaveImageQuality).toInt();
    // Choosing the source itself would only write the picture over itself, so it counts as a
    // cancel.
    if (chosen.isEmpty() || samePath(chosen, source))
        return;
    // This folder is kept apart from m_lastSaveFolder, so exporting from the thumbnails doesn't
    // move the folder proposed for tabs. It is stored even if the write then fails.
    m_lastSaveAsFolder = QFileInfo(chosen).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::SaveAsImgPath, m_lastSaveAsFolder);
    qDebug().noquote() << "saveThumbnailImageListImage, newFilePath=" << chosen;

    // A failed write leaves an existing file as it was.
    if (!savePictureAs(nullptr, source, chosen, m_saveQuality))
        return;
    slotInsertThumbnailImageListItem(chosen);
    // Raises the table's double-click signal for the new file, so its receivers react as they do
    // to a row.
    emit ui->thumbnailImageList_tableWidget->signalDoubleClick(chosen);
}

void MainWindow2::showBarcodeModeHint()
{
    // The naming by a scanned code outlives restarts and refuses quick saves
    // of new pictures: the status line says when it is on.
    auto *hint = ui->widget_3->findChild<QLabel *>(QStringLiteral("barcodeMode_label"));
    // The label is created on the first call and found by its object name later, so the connection
    // below is made only once.
    if (!hint) {
        hint = new QLabel(ui->widget_3);
        hint->setObjectName(QStringLiteral("barcodeMode_label"));
        ui->horizontalLayout_2->insertWidget(ui->horizontalLayout_2->indexOf(ui->info_lab), hint);
        // With the label as context object the connection ends when the label is destroyed.
        connect(SettingIni::instance(), &SettingIni::drawPropertyChanged, hint, [this](DrawProperty property, QVariant) {
            if (property == DrawProperty::SaveType)
                showBarcodeModeHint();
        });
    }
    const int saveType = SettingIni::instance()->getDrawProperties().value(int(DrawProperty::SaveType), 1).toInt();
    hint->setText(translated("id_barcode_mode"));
    // The hint shows for 0 and for any value with bit 8 set: 9 & 8 is 8, so 9 shows it, while 1
    // hides it.
    hint->setVisible(saveType == 0 || (saveType & 8) != 0);
}
