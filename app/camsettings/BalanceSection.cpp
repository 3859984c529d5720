#include "camsettings/BalanceSection.h"

#include <QRadioButton>
#include <QSlider>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/RegionsSection.h"

namespace {
const Ctl kWbManualControls[] = {Ctl::wBTemperature_horizontalSlider, Ctl::wBTemperature_spinBox,
                                 Ctl::wBRed_horizontalSlider,         Ctl::wBRed_spinBox,
                                 Ctl::wBGreen_horizontalSlider,       Ctl::wBGreen_spinBox,
                                 Ctl::wBBlue_horizontalSlider,        Ctl::wBBlue_spinBox};
} // namespace

BalanceSection::BalanceSection(QObject *parent, CamSettingsForm *form, const PanelState &state,
                               RegionsSection *regions)
    : QObject(parent)
    , m_form(form)
    , m_state(state)
    , m_regions(regions)
{
    setObjectName(QStringLiteral("balanceSection"));
}

void BalanceSection::enableManualControls(bool enabled)
{
    for (Ctl id : kWbManualControls)
        m_form->control(id)->setEnabled(enabled);
}

void BalanceSection::applyWhiteBalance(const WhiteBalanceInfo &wb)
{
    if (!wb.supported) {
        m_form->hideControls({Ctl::generalWB_btn, Ctl::generalWBSettings_widget, Ctl::wB_btn, Ctl::wBSettings_widget,
                              Ctl::wB_line});
        return;
    }
    m_form->fillRange(Ctl::wBTemperature_horizontalSlider, Ctl::wBTemperature_spinBox, wb.temperature, false);
    m_form->fillRange(Ctl::wBRed_horizontalSlider, Ctl::wBRed_spinBox, wb.red, false);
    m_form->fillRange(Ctl::wBGreen_horizontalSlider, Ctl::wBGreen_spinBox, wb.green, false);
    m_form->fillRange(Ctl::wBBlue_horizontalSlider, Ctl::wBBlue_spinBox, wb.blue, false);
    m_regions->record(RegionKind::WhiteBalance) = wb.region;
    if (wb.region.enable) {
        (wb.region.check ? m_form->enableLocalWB_rBtn() : m_form->enableGlobalWB_rBtn())->setChecked(true);
        m_regions->showDisplayState(RegionKind::WhiteBalance);
    } else
        m_form->hideControls({Ctl::enableGlobalWB_rBtn, Ctl::enableLocalWB_rBtn, Ctl::displaylWBRegion_label,
                              Ctl::displaylWBRegion_checkBox, Ctl::localWBColor_tBtn, Ctl::localWBReset_btn});
    if (wb.settingsHidden)
        m_form->hideControls({Ctl::wB_btn, Ctl::wBSettings_widget, Ctl::wB_line});
    if (!wb.modeSelectable)
        m_form->hideControls({Ctl::wBAuto_rBtn, Ctl::wBManual_rBtn});
    selectMode(wb.mode);
    // The mode slots set the enabled states only on a change of mode.
    if (wb.mode == WbModeAuto || wb.mode == WbModeManual)
        enableManualControls(wb.mode == WbModeManual);
    m_form->fillRange(Ctl::wBRed_horizontalSlider, Ctl::wBRed_spinBox, wb.red, true);
    m_form->fillRange(Ctl::wBGreen_horizontalSlider, Ctl::wBGreen_spinBox, wb.green, true);
    m_form->fillRange(Ctl::wBBlue_horizontalSlider, Ctl::wBBlue_spinBox, wb.blue, true);
    if (wb.temperature.supported)
        m_form->fillRange(Ctl::wBTemperature_horizontalSlider, Ctl::wBTemperature_spinBox, wb.temperature, true);
    else
        m_form->hideControls({Ctl::wBTemperature_label, Ctl::wBTemperature_horizontalSlider, Ctl::wBTemperature_spinBox});
}

void BalanceSection::applyBlackBalance(const BlackBalanceInfo &bb)
{
    if (!bb.supported) {
        Q_EMIT setBlackBalanceRedValue(0, m_form->bBRed_horizontalSlider()->maximum());
        Q_EMIT setBlackBalanceGreenValue(0, m_form->bBGreen_horizontalSlider()->maximum());
        Q_EMIT setBlackBalanceBlueValue(0, m_form->bBBlue_horizontalSlider()->maximum());
        m_form->hideControls({Ctl::bB_btn, Ctl::bBSettings_widget, Ctl::bB_line});
        return;
    }
    m_form->fillRange(Ctl::bBRed_horizontalSlider, Ctl::bBRed_spinBox, bb.red, true);
    m_form->fillRange(Ctl::bBGreen_horizontalSlider, Ctl::bBGreen_spinBox, bb.green, true);
    m_form->fillRange(Ctl::bBBlue_horizontalSlider, Ctl::bBBlue_spinBox, bb.blue, true);
    m_regions->record(RegionKind::BlackBalance) = bb.region;
    if (bb.region.enable)
        (bb.region.check ? m_form->enableLocalBB_rBtn() : m_form->enableGlobalBB_rBtn())->setChecked(true);
    else
        m_form->hideControls({Ctl::displayBBRegion_label, Ctl::displayBBRegion_checkBox, Ctl::localBBColor_tBtn,
                              Ctl::enableGlobalBB_rBtn, Ctl::enableLocalBB_rBtn});
}

void BalanceSection::selectMode(int mode)
{
    if (mode == WbModeAuto)
        m_form->wBAuto_rBtn()->setChecked(true);
    else if (mode == WbModeManual)
        m_form->wBManual_rBtn()->setChecked(true);
}

void BalanceSection::automaticChosen(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraWbMode(WbModeAuto, m_state.sendValue);
    enableManualControls(false);
}

void BalanceSection::manualChosen(bool checked)
{
    if (!checked)
        return;
    CameraControlRegion &whiteBalance = m_regions->record(RegionKind::WhiteBalance);
    whiteBalance.prevCheckStatus = whiteBalance.check;
    Q_EMIT setCameraWbMode(WbModeManual, m_state.sendValue);
    enableManualControls(true);
}

void BalanceSection::once()
{
    m_form->wBManual_rBtn()->setChecked(true);
    Q_EMIT setCameraWhiteBalanceOnce();
}

void BalanceSection::blackLevelChanged(Ctl slider, int value)
{
    const int maximum = m_form->control<QSlider>(slider)->maximum();
    if (slider == Ctl::bBRed_horizontalSlider)
        Q_EMIT setBlackBalanceRedValue(value, maximum);
    else if (slider == Ctl::bBGreen_horizontalSlider)
        Q_EMIT setBlackBalanceGreenValue(value, maximum);
    else
        Q_EMIT setBlackBalanceBlueValue(value, maximum);
}

void BalanceSection::blackReset()
{
    m_form->enableGlobalBB_rBtn()->setChecked(true);
    Q_EMIT resetBlackBalance();
}
