// The processing engines' inputs collected from the image tabs, the
// counting page's image choice and the comparison tabs.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "files/ContrastViewForm.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "processing/CapturePage.h"
#include "video/VideoWidget.h"

#include <QTabWidget>
#include <QtDebug>

namespace {
QString tr(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}
} // namespace

void MainWindow2::connectResultTabs()
{
    CapturePage *capture = ui->capturePage_widget;
    connect(capture, &CapturePage::getColorCompositeImages, this, &MainWindow2::onGetColorCompositeImages);
    connect(capture, &CapturePage::getStaticStitchImages, this, &MainWindow2::onGetStaticStitchImages);
    connect(capture, &CapturePage::getStaticFusionImages, this, &MainWindow2::onGetStaticFusionImages);
    connect(capture, &CapturePage::getCountImages, this, &MainWindow2::onGetCountImages);
    connect(capture, &CapturePage::countImageSelected, this, &MainWindow2::onShowCountImage);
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
    const QString title = tr("id_main_contrast_view") + QLatin1Char(' ') + QString::number(highest + 1);

    CamSettings *device = ui->devicePage_widget;
    connect(form, &ContrastViewForm::signalOpenImage, this, &MainWindow2::slotInsertThumbnailImageListItem);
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
