// CamSettings: the gamma control enabling, region mirroring, the ROI spin
// boxes, the quick-focus bar colour and the nosepiece keys of a scheme.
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
#include "camsettings/RegionsSection.h"
#include "camsettings/SchemesSection.h"
#include "dialogs/SColorCurveChartView.h"

// Sets control states and passes region, ROI and scheme work on to the sections that do it. The
// gamma slider group and the curve tools exclude each other, while the curve check box follows
// enable alone so the user can switch between them.
void CamSettings::setGammaControlsEnabled(bool enable)
{
    // The check box counts only if the camera supports gamma mode. With enable true and curve
    // true, the slider group is off and the curve tools on; with enable false both are off.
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
    // Mirrors within the current live resolution, so the result changes with it.
    return RegionsSection::mirrorRect(m_previewResolution, x, y, width, height, angle, horizontal);
}

void CamSettings::setRoiWidgetState(bool state, int x, int y, int maxWidth, int maxHeight)
{
    m_regions->showRoi(state, x, y, maxWidth, maxHeight);
}

void CamSettings::setQuickFocusBarColor(const QColor &color)
{
    // Alpha is dropped: pure red becomes "rgb(255, 0, 0)". Setting a style sheet replaces the old
    // one, so the fixed groove style is repeated each time.
    const QString colour = QStringLiteral("rgb(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
    ui->tof_progressBar()
        ->setStyleSheet(QStringLiteral("QProgressBar{border: none; border-radius: 5px; background: #B5B5B5;}"
                                       "QProgressBar::chunk{border-radius: 5px; background: %1;}")
                            .arg(colour));
}

void CamSettings::setNosepieceSchemeKeys(QJsonObject &object, bool isNosepiece, int slot)
{
    SchemesSection::setNosepieceKeys(object, isNosepiece, slot);
}
