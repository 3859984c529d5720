// The main window's measurement relay: the measurement and annotation pages,
// the camera panel, the capture page and every tab's view only emit
// requests; these slots apply them to the current tab, to every tab or to
// the settings, and hand the tabs' results back to the pages. Also keeps the
// window's copy of the drawing settings up to date.
#include "mainwindow/MainWindow2.h"

#include "calibration/UnitConverter.h"
#include "camsettings/CamSettings.h"
#include "dialogs/DrawChangeDialog.h"
#include "foundation/SettingIni.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "foundation/ShellText.h"
#include "foundation/Utilities.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsItemBase.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtDebug>

namespace {

QMap<DrawProperty, QVariant> byProperty(const QMap<int, QVariant> &map)
{
    QMap<DrawProperty, QVariant> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(static_cast<DrawProperty>(it.key()), it.value());
    return out;
}

constexpr int PixelUnit = 1;

using ShellText::translated;

} // namespace

void MainWindow2::connectMeasureRelay()
{
    // The draw mode every tab starts with: click focus.
    m_mouseMode = DrawClickFocus;

    MeasureWidget *measure = ui->mesurePage_widget;
    CamSettings *device = ui->devicePage_widget;
    connect(measure, &MeasureWidget::signalSetDrawMode, this, &MainWindow2::slotSetMeasureDrawMode);
    connect(device, &CamSettings::signalSetDrawMode, this, &MainWindow2::slotSetMeasureDrawMode);
    connect(measure, &MeasureWidget::signalCalibrateData, this, &MainWindow2::onCalibrateData);
    connect(device, &CamSettings::signalCalibrateData, this, &MainWindow2::onCalibrateData);
    connect(measure, &MeasureWidget::signalUnitChange, this, &MainWindow2::slotUnitChange);
    connect(measure, &MeasureWidget::signalMeasureScaleChange, this, &MainWindow2::slotMeasureScaleChange);
    connect(measure, &MeasureWidget::signalSetMeasureScaleInfo, this, &MainWindow2::slotSetMeasureScaleInfo);
    connect(measure, &MeasureWidget::signalSetAllInterfacesMeasureScaleInfo, this,
            &MainWindow2::slotSetAllInterfacesMeasureScaleInfo);
    connect(measure, &MeasureWidget::signalSetMeasureScaleDefaultStyle, this,
            &MainWindow2::slotSetMeasureScaleDefaultStyle);
    connect(measure, &MeasureWidget::signalDrawChange, this, &MainWindow2::slotDrawChange);
    connect(measure, &MeasureWidget::signalAuxiliaryLineReset, this, &MainWindow2::slotAuxiliaryLineReset);
    connect(measure, &MeasureWidget::signalExportData, this, &MainWindow2::slotExportData);
    connect(measure, &MeasureWidget::signalExportTemplate, this, &MainWindow2::slotExportTemplate);
    connect(measure, &MeasureWidget::signalImportTemplate, this, &MainWindow2::slotImportTemplate);
    connect(SettingIni::instance(), &SettingIni::drawPropertyChanged, this, &MainWindow2::onDrawPropertyChanged);
    connect(measure, &MeasureWidget::signalDelAllItem, this, [this] {
        if (VideoWidget *view = currentTabView())
            view->on_delAll_btn_clicked();
    });
    connect(measure, &MeasureWidget::signalDrawChangeFromController, this, [this] {
        if (VideoWidget *view = currentTabView())
            view->setModified(true);
    });
}

void MainWindow2::connectViewRelay(VideoWidget *view)
{
    MeasureWidget *measure = ui->mesurePage_widget;
    // The camera tab's draw-mode requests come through its connection table.
    if (view->property("OpenVideoWidgetType").toInt() != CameraTabKind)
        connect(view, &VideoWidget::signalSetDrawMode, this, &MainWindow2::slotSetDrawMode);
    connect(view, &VideoWidget::caliOver, this, &MainWindow2::caliOver);
    connect(view, &VideoWidget::clearDrawType, this, &MainWindow2::clearDrawType);
    connect(view, &VideoWidget::changeProperty, this, &MainWindow2::drawPropertyChanged);
    connect(view, &VideoWidget::crossStatusChanged, this, &MainWindow2::crossStatusChanged);
    connect(view, &VideoWidget::signalInsertFirstOrDelAllGraphics, this,
            &MainWindow2::slotInsertFirstOrDelAllGraphics);
    connect(view, &VideoWidget::signalGetLineLength, this, &MainWindow2::onGetLineLength);
    connect(view, &VideoWidget::signalItemPropertyClick, measure, &MeasureWidget::slotItemPropertyClick);
    connect(view, &VideoWidget::signalItemPropertyMove, measure, &MeasureWidget::slotItemPropertyMove);
    connect(view, &VideoWidget::sendSelectionAvgColor, measure, &MeasureWidget::onGetSelectionAvgColorForEdge);
    connect(measure, &MeasureWidget::signalShowLastOnlyState, view, &VideoWidget::onShowLastOnlyState);
}

void MainWindow2::setDrawModeForAllTabs(DrawType mode)
{
    m_mouseMode = mode;
    for (VideoWidget *view : videoWidgetTabs())
        view->setMouseMode(mode);
}

// ---- draw modes ----

void MainWindow2::slotSetMeasureDrawMode(DrawType type)
{
    const QString from = sender() ? sender()->objectName() : QString();
    qDebug().noquote() << "obj name = " << from << "type name = " << int(type);
    m_nosepieceCalibration = from == QLatin1String("devicePage_widget");
    if (type != DrawCropRect)
        ui->cropImage_btn->setChecked(false);
    ui->AF_btn->setChecked(false);
    ui->hand_btn->setChecked(false);
    ui->track_btn->setChecked(false);
    ui->devicePage_widget->switchToManualFocus();
    setDrawModeForAllTabs(type);
    emit signalClearLabelDrawType();
}

void MainWindow2::slotSetLabelDrawMode(DrawType type)
{
    ui->AF_btn->setChecked(false);
    ui->hand_btn->setChecked(false);
    ui->track_btn->setChecked(false);
    ui->devicePage_widget->switchToManualFocus();
    setDrawModeForAllTabs(type);
    emit signalClearMeasureDrawType();
}

void MainWindow2::slotSetDrawMode(DrawType type)
{
    if (type == DrawClickFocus)
        ui->devicePage_widget->restoreFocusMode();
    else
        ui->devicePage_widget->switchToManualFocus();
    setDrawModeForAllTabs(type);
    emit signalClearMeasureDrawType();
    emit signalClearLabelDrawType();
    ui->mesurePage_widget->showToolPanel(type);
}

void MainWindow2::setToolModeForAllTabs(DrawType mode)
{
    ui->devicePage_widget->switchToManualFocus();
    setDrawModeForAllTabs(mode);
    emit signalClearMeasureDrawType();
    emit signalClearLabelDrawType();
}

void MainWindow2::on_hand_btn_clicked()
{
    ui->cropImage_btn->setChecked(false);
    ui->hand_btn->setChecked(true);
    ui->track_btn->setChecked(false);
    ui->AF_btn->setChecked(false);
    setToolModeForAllTabs(DrawSelect);
}

void MainWindow2::on_track_btn_clicked()
{
    ui->track_btn->setChecked(true);
    ui->AF_btn->setChecked(false);
    ui->hand_btn->setChecked(false);
    ui->cropImage_btn->setChecked(false);
    setToolModeForAllTabs(DrawTrack);
}

void MainWindow2::startButtonTool(bool checked, DrawType tool)
{
    if (!checked) {
        on_hand_btn_clicked();
        return;
    }
    setToolModeForAllTabs(DrawSelect);
    slotSetMeasureDrawMode(tool);
}

void MainWindow2::on_cropImage_btn_clicked(bool checked) { startButtonTool(checked, DrawCropRect); }

// 52: the line whose length the processing page asks for.
void MainWindow2::onGetCellLength(bool checked) { startButtonTool(checked, static_cast<DrawType>(52)); }

void MainWindow2::onGetLineLength(double length)
{
    capturePage()->setCellLength(length);
    on_hand_btn_clicked();
}

void MainWindow2::clearDrawType() { on_hand_btn_clicked(); }

// ---- calibration, unit, scale bar ----

void MainWindow2::caliOver(double value)
{
    VideoWidget *view = currentTabView();
    if (!view)
        return;
    QSize size;
    if (view->isVideoMode()) {
        // The open camera's frames; a player without a camera: its own frames.
        if (view == m_liveView && m_cameraPlayThread)
            size = m_cameraPlayThread->currentPixmap().size();
        if (size.isEmpty())
            size = QSize(view->imageWidth(), view->imageHeight());
    } else {
        size = view->grabImage().size();
    }
    const double sceneWidth = view->sceneWidth();
    if (size.isEmpty() || sceneWidth <= 0) {
        qWarning() << "Calibration line ignored: no picture size";
        return;
    }
    const double length = size.width() * value / sceneWidth;
    MeasureWidget *measure = ui->mesurePage_widget;
    measure->setResolution(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    if (m_nosepieceCalibration)
        measure->requestNosepieceCalibration(length, currentDrawMode());
    else
        measure->openCalibrationDialog(length, currentDrawMode());
}

void MainWindow2::onCalibrateData(QString key, CalibrateData calibration)
{
    UnitConverter *units = UnitConverter::instance();
    const int unit = units->unitId(calibration.unit);
    const bool isPixel = unit == PixelUnit;
    const bool hasStored = !SettingIni::instance()->getCalibrations(false).isEmpty();
    const QString text = calibrateDisplayText(calibration);
    QObject *from = sender();
    const QString firstKey = from ? from->property("firstAddedCalibrateKey").toString() : QString();
    const bool fromPage = from && from == ui->mesurePage_widget;
    const bool keyChanged = fromPage && !key.isEmpty() && key != text;
    const bool firstAdded = fromPage && !firstKey.isEmpty() && firstKey == text;

    VideoWidget *current = currentTabView();
    if (keyChanged || firstAdded) {
        for (VideoWidget *view : videoWidgetTabs()) {
            if (!firstAdded && calibrateDisplayText(view->calibration()) != key)
                continue;
            if ((view->isVideoMode() && isPixel && hasStored) || (!hasStored && keyChanged))
                view->setUnit(unit);
            view->setCalibration(calibration, true);
            updateZoomCalibrationTip(view);
            view->setModified(true);
        }
    } else if (current) {
        if (calibration.isNosepiece && !current->isVideoMode()) {
            current->setModified(true);
        } else {
            if (current->isVideoMode() && isPixel && hasStored)
                current->setUnit(unit);
            current->setCalibration(calibration, true);
            current->setModified(true);
        }
    }

    m_currentCalibration = calibration;
    m_calibrationRatio = calibration.real;
    if (isPixel)
        m_currentUnit = unit;
    refreshWatermarkMagnification(); // the overlay follows the applied objective
    if (current) {
        syncMeasurePageToTab(current); // with the zoom-calibration tip
        if (current->isVideoMode()) {
            QPointer<VideoWidget> view(current);
            QTimer::singleShot(100, current, [view] {
                if (view)
                    view->setMeasureScaleDefaultStyle();
            });
        }
    }
}

void MainWindow2::updateZoomCalibrationTip(VideoWidget *view)
{
    if (!view->isVideoMode())
        return;
    bool mismatch = false;
    const QString calibrated = view->calibration().magnification;
    if (m_zoomMagnification && !calibrated.isEmpty()) {
        const double zoom = parseMagnificationText(m_cameraMagnificationText);
        const double value = parseMagnificationText(calibrated);
        mismatch = zoom > 0 && value > 0 && qAbs(zoom - value) > 0.0005;
    }
    view->setCalibrationMismatch(mismatch);
}

void MainWindow2::slotUnitChange(QString unitText)
{
    m_currentUnit = UnitConverter::instance()->unitId(unitText);
    VideoWidget *view = currentTabView();
    if (!view)
        return;
    view->setModified(true);
    view->setUnit(m_currentUnit);
    if (view->isVideoMode())
        SettingIni::instance()->setCalibrateProperty(CalibrateProperty::Unit,
                                                     ui->mesurePage_widget->measureTabState().unitIndex);
}

void MainWindow2::slotMeasureScaleChange(QMap<DrawProperty, QVariant> drawMap, CalibrateData calibration)
{
    for (auto it = drawMap.cbegin(); it != drawMap.cend(); ++it)
        m_drawProperties.insert(int(it.key()), it.value());
    const QString text = calibrateDisplayText(calibration);
    for (VideoWidget *view : videoWidgetTabs()) {
        if (calibrateDisplayText(view->calibration()) == text)
            view->setCalibration(calibration, false);
    }
}

void MainWindow2::applyScaleInfoTo(VideoWidget *view, bool scaleShown, bool magnificationShown)
{
    view->setMeasureScaleInfo(scaleShown, magnificationShown);
    view->setModified(true);
}

void MainWindow2::storeScaleInfo(bool scaleShown, bool magnificationShown)
{
    SettingIni *settings = SettingIni::instance();
    QMap<int, QVariant> all = settings->getDrawProperties();
    all.insert(int(DrawProperty::MeasureScaleShow), scaleShown);
    all.insert(int(DrawProperty::MeasureScaleShowMagnification), magnificationShown);
    settings->setDrawProperties(all);
}

void MainWindow2::slotSetMeasureScaleInfo()
{
    VideoWidget *view = currentTabView();
    if (!view)
        return;
    const QPair<bool, bool> flags = ui->mesurePage_widget->scaleDisplayState();
    applyScaleInfoTo(view, flags.first, flags.second);
    if (view->isVideoMode())
        storeScaleInfo(flags.first, flags.second);
}

void MainWindow2::slotSetAllInterfacesMeasureScaleInfo()
{
    const QPair<bool, bool> flags = ui->mesurePage_widget->scaleDisplayState();
    for (VideoWidget *view : videoWidgetTabs())
        applyScaleInfoTo(view, flags.first, flags.second);
    storeScaleInfo(flags.first, flags.second);
}

void MainWindow2::slotSetMeasureScaleDefaultStyle()
{
    VideoWidget *view = currentTabView();
    if (!view)
        return;
    view->setMeasureScaleDefaultStyle();
    slotMeasureScaleChange(byProperty(SettingIni::instance()->getDrawProperties()), view->calibration());
}

// ---- drawing settings, auxiliary lines, attribute dialogs ----

void MainWindow2::slotDrawChange(QMap<DrawProperty, QVariant> drawMap)
{
    for (auto it = drawMap.cbegin(); it != drawMap.cend(); ++it)
        m_drawProperties.insert(int(it.key()), it.value());
    const QMap<DrawProperty, QVariant> copy = byProperty(m_drawProperties);
    for (VideoWidget *view : videoWidgetTabs())
        view->applyDrawProperties(copy);
}

void MainWindow2::slotEnableGridlines(DrawType kind, int hLine, int vLine, bool enable)
{
    if (kind == 37) { // cross marker
        const QMap<DrawProperty, QVariant> copy = byProperty(m_drawProperties);
        for (VideoWidget *view : videoWidgetTabs()) {
            view->setGridLinesEnabled(enable);
            view->setDrawSettings(copy);
        }
    } else if (kind == 38) { // grid lines
        for (VideoWidget *view : videoWidgetTabs()) {
            m_drawProperties = SettingIni::instance()->getDrawProperties();
            view->setDrawSettings(byProperty(m_drawProperties));
            view->setGridLinesVisible(enable);
            view->setGridRowCount(hLine);
            view->setGridColumnCount(vLine);
        }
    }
}

void MainWindow2::slotAuxiliaryLineReset(DrawType kind)
{
    // The scale bar (46) is reset by the view, which owns its style; grid
    // lines (38) and other auxiliary lines go to the scene.
    VideoWidget *view = currentTabView();
    if (!view)
        return;
    if (kind == DrawMeasureScale)
        view->applyScaleBarSettings();
    else
        view->scene()->scaleBarFromSettings(kind);
}

void MainWindow2::drawPropertyChanged(void *item)
{
    if (!item)
        return;
    // Mode 0 shows a default pen and edits nothing: the item is not read.
    DrawChangeDialog dialog(nullptr, 0, nullptr);
    dialog.exec();
}

void MainWindow2::crossStatusChanged(void *item)
{
    if (!item)
        return;
    // The scene announces its grid and marker lines as GraphicsCross.
    DrawChangeDialog dialog(static_cast<GraphicsCross *>(item), 1, nullptr);
    dialog.exec();
}

void MainWindow2::slotInsertFirstOrDelAllGraphics(bool insertOrDel)
{
    ui->fusionGraphics_btn->setVisible(insertOrDel);
}

// ---- export and import ----

QString MainWindow2::measureFileName(bool save, const char *captionId, const char *filterId)
{
    QVariant folder;
    SettingIni::instance()->getBaseProperty(BaseProperty::exportFilePath, folder);
    const QString caption = translated(captionId);
    const QString filter = translated(filterId);
    if (m_measureFileDialog)
        return m_measureFileDialog(save, caption, folder.toString(), filter);
    if (!save)
        return QFileDialog::getOpenFileName(nullptr, caption, folder.toString(), filter);
    QString selected = filter;
    return getSaveFileName(nullptr, caption, folder.toString(), filter, &selected);
}

void MainWindow2::exportCurrentTab(const char *filterId, bool (VideoWidget::*write)(const QString &))
{
    QPointer<VideoWidget> view = currentTabView();
    if (!view)
        return;
    if (!view->hasTableData()) {
        QMessageBox box(QMessageBox::Information, translated("id_notice_title"), translated("id_no_primitive"),
                        QMessageBox::NoButton, nullptr);
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        return;
    }
    const QString name = measureFileName(true, "id_save", filterId);
    // The tab may have been closed while the dialog was open.
    if (name.isEmpty() || !view)
        return;
    SettingIni::instance()->setBaseProperty(BaseProperty::exportFilePath, QFileInfo(name).absolutePath());
    (view->*write)(name);
}

void MainWindow2::slotExportData() { exportCurrentTab("id_csv_file", &VideoWidget::exportMeasurementCsv); }

void MainWindow2::slotExportTemplate() { exportCurrentTab("id_template_file", &VideoWidget::exportLayersJson); }

void MainWindow2::slotImportTemplate()
{
    QPointer<VideoWidget> view = currentTabView();
    if (!view)
        return;
    const QString name = measureFileName(false, "id_open", "id_template_file");
    if (name.isEmpty() || !view)
        return;
    view->importLayersFile(name);
    ui->hand_btn->click();
}

// ---- the mirror of the drawing settings ----

void MainWindow2::onDrawPropertyChanged(DrawProperty property, QVariant value)
{
    const int key = int(property);
    switch (property) {
    case DrawProperty::QuickSavePath:
    case DrawProperty::PhotoFormat:
        if (m_drawProperties.value(key) != value)
            m_snap->fileName().setRescan();
        break;
    case DrawProperty::PrefixData:
        m_snap->fileName().setRescan();
        break;
    case DrawProperty::SaveType:
        m_snap->fileName().clearPendingCode();
        break;
    default:
        break;
    }
    m_drawProperties.insert(key, value);
}
