#include "camsettings/ExposureSection.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtDebug>

#include <cmath>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureTimes.h"
#include "camsettings/RegionsSection.h"

ExposureSection::ExposureSection(QObject *parent, CamSettingsForm *form, RegionsSection *regions)
    : QObject(parent)
    , m_form(form)
    , m_regions(regions)
{
    setObjectName(QStringLiteral("exposureSection"));
}

void ExposureSection::enableControls(bool manual)
{
    for (QWidget *control : QWidgetList{m_form->brightness_horizontalSlider(), m_form->brightness_spinBox()})
        control->setEnabled(!manual);
    for (QWidget *control : QWidgetList{m_form->gain_horizontalSlider(), m_form->gain_spinBox(),
                                        m_form->shutter_horizontalSlider(), m_form->shutter_doubleSpinBox()})
        control->setEnabled(manual);
}

void ExposureSection::applyRecord(const ExposureInfo &exp)
{
    if (!exp.supported) {
        m_form->hideControls({Ctl::exp_btn, Ctl::expSettings_widget, Ctl::exp_line});
        return;
    }
    m_record = exp;
    RegionsSection &regions = *m_regions;
    regions.record(RegionKind::Exposure) = exp.region;
    m_form->fillRange(Ctl::brightness_horizontalSlider, Ctl::brightness_spinBox, exp.brightness, false);
    m_form->fillRange(Ctl::gain_horizontalSlider, Ctl::gain_spinBox, exp.gain, false);
    const bool longExposure = exp.longTime.supported;
    const int total = exp.time.max + (longExposure ? exp.longTime.max : 0);
    m_times = camsettings::buildExposureTimes(exp.time.min, exp.time.max, exp.time.step, longExposure,
                                              exp.longTime.min, total);
    m_form->shutter_horizontalSlider()->setRange(0, qMax(0, int(m_times.size()) - 1));
    auto *shutter = m_form->shutter_doubleSpinBox();
    const double factor = exp.timeConvertRatio;
    {
        const bool was = shutter->blockSignals(exp.time.min != exp.time.value);
        shutter->setRange(exp.time.min * factor, total * factor);
        shutter->setSingleStep(exp.time.step * factor);
        shutter->blockSignals(was);
    }
    shutter->setSuffix(exp.timeUnit == 1   ? QStringLiteral(" us")
                       : exp.timeUnit == 2 ? QStringLiteral(" ms")
                       : exp.timeUnit == 3 ? QStringLiteral(" s")
                                           : QString());
    if (!exp.region.enable)
        m_form->hideControls({Ctl::enableGlobalExp_rBtn, Ctl::enableLocalExp_rBtn, Ctl::displayExpRegion_label,
                               Ctl::displayExpRegion_checkBox, Ctl::localExpColor_tBtn});
    else
        (exp.region.check ? m_form->enableLocalExp_rBtn() : m_form->enableGlobalExp_rBtn())->setChecked(true);
    // A radio button already checked does not toggle: its slot would have
    // shown the display state.
    if (exp.region.enable)
        regions.showDisplayState(RegionKind::Exposure);
    selectMode(exp.mode);
    // The mode slots set the enabled states only on a change of mode.
    if (exp.mode == ExposureModeAuto || exp.mode == ExposureModeManual)
        enableControls(exp.mode == ExposureModeManual);
    m_form->gain_horizontalSlider()->setValue(qBound(exp.gain.min, exp.gain.value, qMax(exp.gain.min, exp.gain.max)));
    shutter->setValue((exp.longTime.value + exp.time.value) * factor);
    m_form->brightness_horizontalSlider()->setValue(
        qBound(exp.brightness.min, exp.brightness.value, qMax(exp.brightness.min, exp.brightness.max)));
    if (exp.gainUnitSupported)
        showGainUnit(ExposureGainUnit(exp.gainUnit));
    else
        m_form->hideControls({Ctl::gainUnit_comboBox});
}

void ExposureSection::showStep(int index)
{
    if (index < 0 || index >= m_times.size())
        return;
    m_form->shutter_doubleSpinBox()->setValue(m_times.at(index) * m_record.timeConvertRatio);
}

void ExposureSection::sendShownTime(double shown)
{
    const double factor = m_record.timeConvertRatio;
    if (factor <= 0.0) {
        qWarning() << "on_shutter_doubleSpinBox_valueChanged: time display factor" << factor << "is not usable";
        return;
    }
    const int raw = int(std::floor(shown / factor + 0.5));
    {
        auto *slider = m_form->shutter_horizontalSlider();
        const QSignalBlocker block(slider);
        slider->setValue(camsettings::exposureTimeIndex(m_times, raw));
    }
    const int maximum = m_record.time.max;
    if (m_record.longTime.supported && raw > maximum) {
        Q_EMIT setCameraExpTime(maximum);
        Q_EMIT setCameraLongExpTime(raw - maximum);
        Q_EMIT exposureTimeChanged(m_form->expManual_rBtn()->isChecked() ? shown : 0.0);
        return;
    }
    Q_EMIT setCameraExpTime(raw);
    // A camera without long exposure is not asked to clear it.
    if (m_record.longTime.supported)
        Q_EMIT setCameraLongExpTime(0);
    Q_EMIT exposureTimeChanged(0.0);
}

void ExposureSection::showCameraTime(int time)
{
    m_form->shutter_doubleSpinBox()->setValue(time * m_record.timeConvertRatio);
}

void ExposureSection::selectMode(int mode)
{
    if (mode == ExposureModeAuto)
        m_form->expAuto_rBtn()->setChecked(true);
    else if (mode == ExposureModeManual)
        m_form->expManual_rBtn()->setChecked(true);
}

void ExposureSection::showGainUnit(ExposureGainUnit unit)
{
    auto *units = m_form->gainUnit_comboBox();
    const int index = units->findData(QVariant::fromValue(unit));
    if (index >= 0)
        units->setCurrentIndex(index);
}
