// Opening files into tabs: images through the dialog and the browse tab,
// the one video player tab, the browse tab, renamed files, copies of the
// current image and the report-editor tabs.
#include "mainwindow/MainWindow2.h"

#include "files/ImageThumbnailPreview.h"
#include "files/ThumbnailCreator.h"
#include "foundation/InputLimits.h"
#include "foundation/SettingIni.h"
#include "foundation/Utilities.h"
#include "mainwindow/CustomTableWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "foundation/ShellText.h"
#include "measure/MeasureTabState.h"
#include "measure/MeasureWidget.h"
#include "reports/ReportEditorTab.h"
#include "view/VideoPlayWidget.h"
#include "view/VideoWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QTabWidget>
#include <QtDebug>

using ShellText::translated;

void MainWindow2::on_openPic_btn_clicked() { openImages(); }

void MainWindow2::on_openVideo_btn_clicked() { openVideos(); }

void MainWindow2::openImages()
{
    const QStringList files = openFileNamesDialog(nullptr, translated("id_open_images"), m_lastOpenedImageFolder,
                                                  QStringLiteral("Images (*.bmp *.jpg *.jpeg *.png *.tiff *.tif)"));
    if (files.isEmpty())
        return;
    m_lastOpenedImageFolder = QFileInfo(files.first()).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::OpenedImgPath, m_lastOpenedImageFolder);
    for (const QString &file : files) {
        if (file.isEmpty())
            continue;
        openImageFile(file);
        QCoreApplication::processEvents();
        ui->thumbnailImageList_tableWidget->resizeColumnsToContents();
    }
}

VideoWidget *MainWindow2::addImageFileTab(const QString &path)
{
    auto *view = new VideoWidget(ui->video_tabWidget, false);
    view->setProperty("filePath", path);
    if (!addViewTab(view, QFileInfo(path).fileName(), ImageTabKind)) {
        delete view;
        showLowMemoryWarning(this);
        return nullptr;
    }
    const QPointer<VideoWidget> alive(view);
    view->openImage(path);
    if (!alive)
        return nullptr;
    if (view->imageWidth() <= 0) {
        // No tab shows a picture it does not have; the reader says why.
        closeTab(ui->video_tabWidget->indexOf(view), true, false);
        QImageReader reader(path);
        QImage probe;
        refuseFile(path, reader.read(&probe) ? QStringLiteral("No picture") : reader.errorString());
        return nullptr;
    }
    slotInsertThumbnailImageListItem(path);
    view->loadImageMetadata();
    return view;
}

void MainWindow2::refuseFile(const QString &path, const QString &reason)
{
    qWarning().noquote() << "Cannot open" << path << ":" << reason;
    // A file deleted meanwhile leaves the thumbnail strip.
    if (!QFileInfo::exists(path))
        removeImageFile(path);
    showWarningBoxOnce(translated("id_warning"), translated("id_open_file_error").arg(QDir::toNativeSeparators(path)),
                       reason);
}

bool MainWindow2::pictureSizeAccepted(const QString &path)
{
    // A few hundred bytes can announce a picture of gigabytes: the size in
    // the header is checked before anything is decoded, and the user told.
    for (const char *format : {"jpg", "png", "bmp", "tiff"}) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        QSize size;
        if (InputLimits::pictureFits(reader, &size))
            continue;
        const double megapixels = double(size.width()) * size.height() / 1e6;
        showWarningOnce(this, translated("id_warning"),
                        translated("id_picture_too_large")
                            .arg(QFileInfo(path).fileName())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(megapixels, 0, 'f', 0)
                            .arg(double(InputLimits::maxPicturePixels()) / 1e6, 0, 'f', 0));
        return false;
    }
    return true;
}

void MainWindow2::openImageFile(const QString &path)
{
    int index = -1;
    if (findImageTabByPath(path, index)) {
        ui->video_tabWidget->setCurrentIndex(index);
        return;
    }
    if (!pictureSizeAccepted(path))
        return;
    VideoWidget *view = addImageFileTab(path);
    if (!view)
        return;
    MeasureTabState state;
    view->saveCalibrationState(state);
    // A calibration the picture brought joins the page's list first, so the
    // page can show it as the picture's; the unit chosen then goes to the tab.
    MeasureWidget *measure = ui->mesurePage_widget;
    measure->reloadCalibrations(state);
    measure->setMeasureTabState(state);
    measure->on_unit_comboBox_currentIndexChanged(measure->measureTabState().unitIndex);
    view->setModified(false);
    QTabWidget *tabs = ui->video_tabWidget;
    index = tabs->indexOf(view);
    QString title = tabs->tabText(index);
    if (title.endsWith(QLatin1Char('*'))) {
        title.chop(1);
        tabs->setTabText(index, title);
    }
}

void MainWindow2::onImageSelected(const QString &path)
{
    if (path.isEmpty())
        return;
    QTabWidget *tabs = ui->video_tabWidget;
    int index = -1;
    if (!isVideoFilePath(path)) {
        if (findImageTabByPath(path, index)) {
            tabs->setCurrentIndex(index);
            return;
        }
        qDebug().noquote() << "filepath = " << path;
        if (!pictureSizeAccepted(path))
            return;
        VideoWidget *view = addImageFileTab(path);
        if (!view)
            return;
        syncMeasurePageToTab(view);
        QCoreApplication::processEvents();
        ui->thumbnailImageList_tableWidget->resizeColumnsToContents();
        return;
    }
    if (const QString problem = videoReadProblem(path); !problem.isEmpty()) {
        refuseFile(path, problem);
        return;
    }
    if (findVideoPlayerTab(path, index)) {
        tabs->setCurrentIndex(index);
        auto *player = qobject_cast<VideoPlayWidget *>(tabs->widget(index));
        if (player && player->property("filePath").toString() != path) {
            player->setProperty("filePath", path);
            tabs->setTabText(index, QFileInfo(path).fileName());
            player->openVideo(path);
            slotInsertThumbnailImageListItem(path);
        }
        return;
    }
    auto *player = new VideoPlayWidget(tabs);
    player->setProperty("filePath", path);
    if (!addViewTab(player, QFileInfo(path).fileName(), VideoPlayerTabKind)) {
        delete player;
        return;
    }
    player->openVideo(path);
    QCoreApplication::processEvents();
    ui->thumbnailImageList_tableWidget->resizeColumnsToContents();
}

void MainWindow2::openVideos()
{
    const QString file =
        getOpenFileName(nullptr, translated("id_open_video"), m_lastVideoPath, QStringLiteral("Video (*.mp4 *.avi)"));
    if (file.isEmpty())
        return;
    m_lastVideoPath = QFileInfo(file).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::LastOpenedVideoPath, m_lastVideoPath);
    if (const QString problem = videoReadProblem(file); !problem.isEmpty()) {
        refuseFile(file, problem);
        return;
    }

    QTabWidget *tabs = ui->video_tabWidget;
    VideoPlayWidget *player = nullptr;
    int index = -1;
    if (findVideoPlayerTab(file, index) && index >= 1) {
        tabs->setCurrentIndex(index);
        tabs->setTabText(index, QFileInfo(file).fileName());
        player = qobject_cast<VideoPlayWidget *>(tabs->widget(index));
        if (!player)
            return;
    } else {
        player = new VideoPlayWidget(tabs);
        if (!addViewTab(player, QFileInfo(file).fileName(), VideoPlayerTabKind)) {
            delete player;
            return;
        }
        if (!player->property("playStartedCalibrationConnected").toBool()) {
            connect(player, &VideoPlayWidget::signalVideoStarted, this, [this, player] { onVideoPlayStarted(player); });
            player->setProperty("playStartedCalibrationConnected", true);
        }
    }
    player->setProperty("filePath", file);
    player->openVideo(file);
}

void MainWindow2::onVideoPlayStarted(VideoWidget *view)
{
    // The calibration step of the recording control follows here once the
    // camera handling provides it.
    view->loadImageMetadata();
}

void MainWindow2::onFolderSelected(const QString &)
{
    QTabWidget *tabs = ui->video_tabWidget;
    const int index = tabs->indexOf(thumbnailPreview());
    if (index >= 0) {
        tabs->setCurrentIndex(index);
        return;
    }
    tabs->setCurrentIndex(tabs->addTab(thumbnailPreview(), translated("id_browse")));
}

void MainWindow2::onImageRenamed(const QString &oldPath, const QString &newPath)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (view && view->property("filePath").toString() == oldPath) {
            view->setProperty("filePath", newPath);
            tabs->setTabText(i, QFileInfo(newPath).fileName());
            return;
        }
    }
}

void MainWindow2::copyCurrentImage()
{
    VideoWidget *source = currentVideoWidget();
    if (!source || source->isVideoMode())
        return;
    const QPixmap picture = source->grabImage();
    if (picture.isNull())
        return;
    const QString name =
        m_snap->fileName().compose(false, [this](const QString &fileName) { return isTabFileNameTaken(fileName); });
    if (name.isEmpty())
        return;
    auto *view = new VideoWidget(ui->video_tabWidget, false);
    view->setModified(true);
    if (!addViewTab(view, QFileInfo(name).fileName() + QLatin1Char('*'), ImageTabKind)) {
        delete view;
        showLowMemoryWarning(this);
        return;
    }
    QByteArray layers;
    source->layersToJson(layers);
    view->setImage(picture, true);
    view->loadGraphics(QString::fromUtf8(layers));
    view->loadImageMetadata();
}

void MainWindow2::openReportEditorTab(const QString &path)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(i));
        if (editor && editor->templatePath() == path) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
    auto *editor = new ReportEditorTab(path, tabs);
    editor->setProperty("kt_template_path", path);
    tabs->setCurrentIndex(tabs->addTab(editor, QFileInfo(path).completeBaseName()));
    connect(editor, &ReportEditorTab::signalModifiedChanged, this, [tabs, editor](bool modified) {
        const int index = tabs->indexOf(editor);
        if (index < 0)
            return;
        QString title = tabs->tabText(index);
        if (modified && !title.endsWith(QLatin1Char('*')))
            tabs->setTabText(index, title + QLatin1Char('*'));
        else if (!modified && title.endsWith(QLatin1Char('*')))
            tabs->setTabText(index, title.left(title.size() - 1));
    });
}

void MainWindow2::closeReportEditorTab(const QString &path)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = tabs->count() - 1; i >= 0; --i) {
        auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(i));
        if (editor && editor->templatePath() == path) {
            tabs->removeTab(i);
            editor->deleteLater();
            return;
        }
    }
}
