// CamSettings: the live-image corrections in force (black balance, dye,
// flat field, histogram stretch, negative), read by the main window when it
// opens a comparison view, so the new view starts as the live view looks.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/FlatFieldSection.h"
#include "camsettings/HistogramSection.h"

namespace {

// Shown by the visibility rules: made and not hidden itself. Folding hides
// only a section's body, and another tab on screen hides nothing itself, so
// neither turns a correction off.
bool offered(const QWidget *widget)
{
    return widget && !widget->isHidden();
}

} // namespace

void CamSettings::getBlackBalanceValues(int &red, int &green, int &blue, int &maximum) const
{
    if (!offered(ui->existing(Ctl::bB_btn)))
        return;
    const auto *r = ui->bBRed_horizontalSlider();
    red = r->value();
    green = ui->bBGreen_horizontalSlider()->value();
    blue = ui->bBBlue_horizontalSlider()->value();
    maximum = r->maximum();
}

void CamSettings::getDyeSettings(bool &enabled, int &value1, int &value2, int &value3, int &value4) const
{
    enabled = m_flags.dyeEnabled;
    // Values only once the dye tool sent them.
    if (m_flags.dyeValues.size() < 4)
        return;
    value1 = m_flags.dyeValues.at(0);
    value2 = m_flags.dyeValues.at(1);
    value3 = m_flags.dyeValues.at(2);
    value4 = m_flags.dyeValues.at(3);
}

void CamSettings::getFfcState(bool &enabled, VideoFrame &frame) const
{
    if (!offered(ui->existing(Ctl::ffc_btn)))
        return;
    enabled = ui->ffcEnable_cBox()->isChecked();
    frame = m_flatField->averageFrame();
}

void CamSettings::getHistogramState(bool &enabled, std::vector<HistogramBoundaryInfo> &boundaries,
                                    int &maximum) const
{
    if (!offered(ui->existing(Ctl::histogram_btn)))
        return;
    enabled = ui->histogramEnable_checkBox()->isChecked();
    boundaries = m_histogram->boundaries();
    maximum = ui->histogramLeft_spinBox()->maximum();
}

void CamSettings::getNegativeStatus(bool &negative) const
{
    const auto *button = qobject_cast<QAbstractButton *>(ui->existing(Ctl::activeNegative_rBtn));
    if (offered(button))
        negative = button->isChecked();
}
