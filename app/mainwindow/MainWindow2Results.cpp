// The processing engines' result tabs (stitching, fusion, colour
// compositing, counting), the collection of their input pictures from the
// image tabs, the comparison tabs, the crop into a new tab and the picture
// with burnt-in shapes.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "files/ContrastViewForm.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "foundation/ShellText.h"
#include "processing/CapturePage.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

#include <QTabWidget>
#include <QTimer>
#include <QtDebug>

using ShellText::translated;

VideoWidget *MainWindow2::stitchResultView() const { return m_stitchResultView; }
VideoWidget *MainWindow2::fusionResultView() const { return m_fusionResultView; }
VideoWidget *MainWindow2::colorCompositeResultView() const { return m_colorCompositeResultView; }
VideoWidget *MainWindow2::countResultView() const { return m_countResultView; }

void MainWindow2::connectResultTabs(CapturePage *capture)
{
    connect(capture, &CapturePage::showStitchDstImg, this, &MainWindow2::onShowStitchDstImg);
    connect(capture, &CapturePage::stitchEnd, this, &MainWindow2::onStitchEnd);
    connect(capture, &CapturePage::showStitchCurRect, this, &MainWindow2::onShowStitchCurRect);
    connect(capture, &CapturePage::showStitchRefRect, this, &MainWindow2::onShowStitchRefRect);
    connect(capture, &CapturePage::showFusionDstPix, this, &MainWindow2::onShowFusionDstPix);
    connect(capture, &CapturePage::fusionEnd, this, &MainWindow2::onFusionEnd);
    connect(capture, &CapturePage::showColorCompositeDstPix, this, &MainWindow2::onShowColorCompositeDstPix);
    connect(capture, &CapturePage::showCountDstPix, this, &MainWindow2::onShowCountDstPix);
    connect(capture, &CapturePage::getColorCompositeImages, this, &MainWindow2::onGetColorCompositeImages);
    connect(capture, &CapturePage::getStaticStitchImages, this, &MainWindow2::onGetStaticStitchImages);
    connect(capture, &CapturePage::getStaticFusionImages, this, &MainWindow2::onGetStaticFusionImages);
    connect(capture, &CapturePage::getCountImages, this, &MainWindow2::onGetCountImages);
    connect(capture, &CapturePage::countImageSelected, this, &MainWindow2::onShowCountImage);
    // The fusion's focus pick: the camera view, then the panel focuses once
    // and reports the position.
    connect(capture, &CapturePage::setFocusRegionAndGetValue, this, [this] {
        ui->video_tabWidget->setCurrentIndex(0);
        ui->devicePage_widget->onTriggerFocusOnceForFusion();
    });
}

VideoWidget *MainWindow2::addResultTab()
{
    auto *view = new VideoWidget(ui->video_tabWidget, false);
    if (addViewTab(view, QString(), ImageTabKind))
        return view;
    delete view;
    return nullptr;
}

void MainWindow2::onShowStitchDstImg(QImage img, QRect rect, bool globalRefresh, bool newWindow)
{
    if (newWindow) {
        m_stitchResultView = addResultTab();
        if (!m_stitchResultView) {
            emit stopStitch();
            showLowMemoryWarning(this);
            return;
        }
    }
    if (m_stitchResultView)
        m_stitchResultView->cropImageRect(img, rect, globalRefresh);
}

void MainWindow2::onShowStitchRefRect(QRect rect, QColor color)
{
    if (m_stitchResultView)
        m_stitchResultView->showStitchReferenceRect(rect, color);
}

void MainWindow2::onShowStitchCurRect(QRect rect, QColor color)
{
    if (m_stitchResultView)
        m_stitchResultView->showStitchCurrentRect(rect, color);
}

void MainWindow2::onStitchEnd()
{
    if (!m_stitchResultView)
        return;
    m_stitchResultView->restoreItemScale();
    m_stitchResultView->loadImageMetadata();
    m_stitchResultView->setMouseMode(53);
    m_stitchResultView->setMouseMode(m_mouseMode);
}

void MainWindow2::onShowFusionDstPix(QPixmap pix, bool newWindow)
{
    if (newWindow) {
        m_fusionResultView = addResultTab();
        if (!m_fusionResultView) {
            emit stopFusion();
            showLowMemoryWarning(this);
            return;
        }
    }
    if (m_fusionResultView)
        m_fusionResultView->setImage(pix, true);
}

void MainWindow2::onFusionEnd()
{
    if (m_fusionResultView)
        m_fusionResultView->loadImageMetadata();
}

void MainWindow2::onShowColorCompositeDstPix(QPixmap pix, bool newWindow)
{
    if (newWindow) {
        m_colorCompositeResultView = addResultTab();
        if (!m_colorCompositeResultView) {
            // Deferred: the engine's queued call returns before it is told
            // to stop.
            QTimer::singleShot(0, this, [this] {
                emit stopColorComposite();
                showLowMemoryWarning(this);
            });
            return;
        }
        m_colorCompositeResultView->loadImageMetadata();
    }
    if (m_colorCompositeResultView)
        m_colorCompositeResultView->setImage(pix, newWindow);
}

void MainWindow2::onShowCountDstPix(QPixmap pix, bool newWindow)
{
    if (newWindow) {
        if (m_countResultView) {
            disconnect(m_countResultView, &VideoWidget::sendVideoMouseMovePos, nullptr, nullptr);
            disconnect(m_countResultView, &VideoWidget::sendVideoMousePressedPos, nullptr, nullptr);
        }
        m_countResultView = addResultTab();
        if (!m_countResultView) {
            emit stopCount();
            showLowMemoryWarning(this);
            return;
        }
        // Colour readout and colour picking on the counted picture.
        connect(m_countResultView, &VideoWidget::sendVideoMouseMovePos, capturePage(),
                &CapturePage::onRecvCountMouseMovePos);
        connect(m_countResultView, &VideoWidget::sendVideoMousePressedPos, capturePage(),
                &CapturePage::onRecvCountMousePressedPos);
    }
    if (m_countResultView) {
        m_countResultView->setImage(pix, true);
        m_countResultView->loadImageMetadata();
    }
}

void MainWindow2::onShowCountImage(QString imageName)
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (!qobject_cast<VideoWidget *>(page) || page->property("OpenVideoWidgetType").toInt() != ImageTabKind)
            continue;
        if (page->objectName() == imageName || tabs->tabText(i) == imageName) {
            tabs->setCurrentIndex(i);
            return;
        }
    }
}

QMap<QString, QPixmap> MainWindow2::collectImageTabs() const
{
    QMap<QString, QPixmap> images;
    QTabWidget *tabs = ui->video_tabWidget;
    auto *reference = qobject_cast<VideoWidget *>(tabs->currentWidget());
    if (reference && reference->isVideoMode())
        reference = nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (!view || view->isVideoMode() || view->objectName().contains(QLatin1String("Tab")))
            continue;
        if (!reference)
            reference = view;
        if (view->imageWidth() == reference->imageWidth() && view->imageHeight() == reference->imageHeight())
            images.insert(view->objectName(), view->grabImage());
    }
    return images;
}

void MainWindow2::onGetStaticStitchImages() { emit sendStaticStitchImages(collectImageTabs()); }

void MainWindow2::onGetStaticFusionImages() { emit sendStaticFusionImages(collectImageTabs()); }

void MainWindow2::onGetColorCompositeImages() { emit sendColorCompositeImages(collectImageTabs()); }

void MainWindow2::onGetCountImages()
{
    QMap<QString, QPixmap> images;
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (view && !view->isVideoMode() && !view->objectName().contains(QLatin1String("Tab")))
            images.insert(view->objectName(), view->grabImage());
    }
    emit sendCountImages(images);
}

void MainWindow2::on_contrastView_btn_clicked()
{
    QTabWidget *tabs = ui->video_tabWidget;
    auto *form = new ContrastViewForm(tabs);
    form->setProperty("OpenVideoWidgetType", ContrastTabKind);
    int highest = 0;
    for (int i = 0; i < tabs->count(); ++i)
        if (qobject_cast<ContrastViewForm *>(tabs->widget(i)))
            highest = qMax(highest, tabs->tabText(i).section(QLatin1Char(' '), -1).toInt());
    const QString title = translated("id_main_contrast_view") + QLatin1Char(' ') + QString::number(highest + 1);

    CamSettings *device = ui->devicePage_widget;
    connect(form, &ContrastViewForm::signalOpenImage, this, &MainWindow2::slotInsertThumbnailImageListItem);
    connect(form, &ContrastViewForm::signalSnapImage, this, &MainWindow2::onContrastViewSnap);
    connect(form, &ContrastViewForm::signalStartGetVideoFrame, this, &MainWindow2::slotStartGetVideoFrame);
    // The corrections in force now, then every later change.
    {
        int red = 0, green = 0, blue = 0, maximum = 255;
        device->getBlackBalanceValues(red, green, blue, maximum);
        if (maximum > 0) {
            form->onSetBlackBalanceRedValue(red, maximum);
            form->onSetBlackBalanceGreenValue(green, maximum);
            form->onSetBlackBalanceBlueValue(blue, maximum);
        }
        bool negative = false;
        device->getNegativeStatus(negative);
        form->onSetNegativeStatus(negative);
        bool ffc = false;
        VideoFrame average;
        device->getFfcState(ffc, average);
        form->onSetFFCStatus(ffc);
        if (!average.isEmpty())
            form->onSetFFCAverageFrame(average);
        bool histogram = false;
        std::vector<HistogramBoundaryInfo> boundaries;
        int histogramMax = 255;
        device->getHistogramState(histogram, boundaries, histogramMax);
        form->onSetHistogramStatus(histogram);
        if (histogramMax > 0)
            form->onSetHistogramBoundaries(boundaries, histogramMax);
        bool dye = false;
        int dyeRed = 255, dyeGreen = 255, dyeBlue = 255, dyeMax = 255;
        device->getDyeSettings(dye, dyeRed, dyeGreen, dyeBlue, dyeMax);
        if (dyeMax > 0)
            form->onSetDye(dye, dyeRed, dyeGreen, dyeBlue, dyeMax);
    }
    connect(device, &CamSettings::setBlackBalanceRedValue, form, &ContrastViewForm::onSetBlackBalanceRedValue);
    connect(device, &CamSettings::setBlackBalanceGreenValue, form, &ContrastViewForm::onSetBlackBalanceGreenValue);
    connect(device, &CamSettings::setBlackBalanceBlueValue, form, &ContrastViewForm::onSetBlackBalanceBlueValue);
    connect(device, &CamSettings::setNegativeStatus, form, &ContrastViewForm::onSetNegativeStatus);
    connect(device, &CamSettings::setHistogramStatus, form, &ContrastViewForm::onSetHistogramStatus);
    connect(device, &CamSettings::setHistogramBoundaries, form, &ContrastViewForm::onSetHistogramBoundaries);
    connect(device, &CamSettings::setFFCStatus, form, &ContrastViewForm::onSetFFCStatus);
    connect(device, &CamSettings::setFFCAverageFrame, form, &ContrastViewForm::onSetFFCAverageFrame);
    connect(device, &CamSettings::setDye, form, &ContrastViewForm::onSetDye);
    tabs->setCurrentIndex(tabs->addTab(form, title));
}

void MainWindow2::slotStartGetVideoFrame()
{
    auto *form = qobject_cast<ContrastViewForm *>(ui->video_tabWidget->currentWidget());
    CameraPlayThread *thread = m_cameraPlayThread.data();
    if (!form || !thread)
        return;
    disconnect(thread, &CameraPlayThread::putVideoFrame, form, &ContrastViewForm::onRecvPrevFrame);
    disconnect(form, &ContrastViewForm::frameRendered, thread, &CameraPlayThread::onFrameRendered);
    connect(thread, &CameraPlayThread::putVideoFrame, form, &ContrastViewForm::onRecvPrevFrame);
    // The panes ask for the next frame as the main live view does.
    connect(form, &ContrastViewForm::frameRendered, thread, &CameraPlayThread::onFrameRendered);
}

void MainWindow2::slotRecvCropRect(QRectF rect)
{
    qDebug() << "slotRecvCropRect" << rect;
    QWidget *page = ui->video_tabWidget->currentWidget();
    auto *source = qobject_cast<VideoWidget *>(page);
    if (!source)
        return;
    const int w = static_cast<int>(rect.width());
    const int h = static_cast<int>(rect.height());
    const int x = static_cast<int>(rect.x() + (w < 0 ? w : 0));
    const int y = static_cast<int>(rect.y() + (h < 0 ? h : 0));
    QPixmap picture;
    const int kind = page->property("OpenVideoWidgetType").toInt();
    if (kind == ImageTabKind)
        picture = source->grabImage();
    else if (kind == CameraTabKind && m_cameraPlayThread)
        picture = m_cameraPlayThread->currentPixmap();
    if (picture.isNull())
        return;
    const QPixmap part = picture.copy(x, y, qAbs(w), qAbs(h));
    VideoWidget *view = addResultTab();
    if (!view) {
        showLowMemoryWarning(this);
        return;
    }
    view->setImage(part, true);
    view->setScaleRatio(source->scaleRatio());
    view->setCalibrationSyncFlag(true);
    giveCalibrationTo(view);
    view->loadImageMetadata();
}

void MainWindow2::on_fusionGraphics_btn_clicked()
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    auto *view = qobject_cast<VideoWidget *>(page);
    if (!view)
        return;
    const int kind = page->property("OpenVideoWidgetType").toInt();
    QPixmap picture;
    if (kind == CameraTabKind) {
        if (!m_cameraPlayThread)
            return;
        // With the watermark burnt into pictures the rendered frame is the
        // picture; it is completed when it arrives.
        QVariant fuse;
        SettingIni::instance()->getWatermarkProperty(WatermarkProperty::FuseToPic, fuse);
        if (fuse.toBool()) {
            requestFusedGraphicsFrame();
            return;
        }
        picture = m_cameraPlayThread->currentPixmap();
    } else if (kind == ImageTabKind) {
        picture = view->grabImage();
    }
    view->drawGraphicsOnPixmap(picture, true);
    showImageInNewTab(picture);
}
