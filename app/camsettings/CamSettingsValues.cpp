// CamSettings: the stream lists of the current capability, the gamma
// control enabling, region mirroring, the ROI spin boxes, the quick-focus
// bar colour and the nosepiece keys of a scheme.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtDebug>

#include "camsettings/CamSettingsForm.h"
#include "dialogs/SColorCurveChartView.h"
#include "foundation/GeometryHelpers.h"

namespace {

// Refills combo with the numbers of values, selecting current (the first
// item when current is not listed); no slot runs.
void refill(QComboBox *combo, const std::vector<int> &values, int current)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (int value : values)
        combo->addItem(QString::number(value));
    const int index = combo->findText(QString::number(current));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

void CamSettings::setFpsListforCurRes()
{
    qDebug() << "setFpsListforCurRes";
    const CaptureCapability &capability = m_camInfo.captureCapability;
    auto *fps = ui->fps_comboBox();
    refill(fps, capability.fpsList, capability.curFps);
    const bool shown = m_camInfo.fpsSelectable && capability.fpsList.size() > 1;
    fps->setVisible(shown);
    ui->fps_label()->setVisible(shown);
}

void CamSettings::setBitrateListforCurRes()
{
    qDebug() << "setBitrateListforCurRes";
    const CaptureCapability &capability = m_camInfo.captureCapability;
    refill(ui->bitrate_comboBox(), capability.bitrateList, capability.curBitrate);
}

void CamSettings::setGammaControlsEnabled(bool enable)
{
    const bool curve = m_camInfo.gammaModeSupported && ui->gammaCurveEnable_cBox()->isChecked();
    for (QWidget *control : QWidgetList{ui->gamma_label(), ui->gamma_horizontalSlider(), ui->gamma_spinBox()})
        control->setEnabled(enable && !curve);
    ui->gammaCurveEnable_cBox()->setEnabled(enable);
    for (QWidget *control : QWidgetList{ui->gamma_graphicsView(), ui->gammaReset_btn(), ui->gammaCurveExport_btn(),
                                        ui->gammaCurveImport_btn()})
        control->setEnabled(enable && curve);
}

QRect CamSettings::mirrorRegion(int x, int y, int width, int height, int angle, bool horizontal) const
{
    const int frameWidth = m_previewResolution.width;
    const int frameHeight = m_previewResolution.height;
    const QRect r = rotateRect(x, y, width, height, angle, frameWidth, frameHeight);
    int mx = r.x();
    int my = r.y();
    if (horizontal)
        mx = qBound(0, frameWidth - r.x() - r.width(), frameWidth);
    else
        my = qBound(0, frameHeight - r.y() - r.height(), frameHeight);
    return rotateRect(mx, my, r.width(), r.height(), -angle, frameWidth, frameHeight);
}

void CamSettings::setRoiWidgetState(bool state, int x, int y, int maxWidth, int maxHeight)
{
    qDebug().nospace() << "setRoiWidgetState, state=" << state << ", x=" << x << ", y=" << y
                       << ", maxWidth=" << maxWidth << ", maxHeight=" << maxHeight;
    auto *height = ui->roiHeight_spinBox();
    height->setRange(0, maxHeight);
    height->setValue(maxHeight);
    auto *width = ui->roiWidth_spinBox();
    width->setRange(0, maxWidth);
    width->setValue(maxWidth);
    auto *xBox = ui->roiX_spinBox();
    xBox->setRange(0, maxWidth);
    xBox->setValue(x);
    auto *yBox = ui->roiY_spinBox();
    yBox->setRange(0, maxHeight);
    yBox->setValue(y);
    ui->chooseRoi_checkBox()->setChecked(state);
}

void CamSettings::setQuickFocusBarColor(const QColor &color)
{
    const QString colour = QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
    ui->tof_progressBar()
        ->setStyleSheet(QStringLiteral("QProgressBar{border: none; border-radius: 5px; background: #B5B5B5;}"
                                       "QProgressBar::chunk{border-radius: 5px; background: %1;}")
                            .arg(colour));
}

void CamSettings::setNosepieceSchemeKeys(QJsonObject &object, bool isNosepiece, int slot)
{
    object.insert(QStringLiteral("isNosepiece"), isNosepiece);
    object.insert(QStringLiteral("nosepieceSlot"), slot);
}
