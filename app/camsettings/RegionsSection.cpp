// RegionsSection: the local exposure, white-balance and black-balance
// regions, and the panel's slots that hand them their work.
#include "camsettings/RegionsSection.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"

namespace {

void storeRectangle(CameraControlRegion &region, bool enable, int x, int y, int width, int height)
{
    if (enable) {
        region.x = x;
        region.y = y;
        region.width = width;
        region.height = height;
    }
    region.check = enable;
}

} // namespace

const RegionsSection::Controls &RegionsSection::controls(RegionKind kind)
{
    static const Controls regions[] = {
        {"enableLocalExp_rBtn", "enableGlobalExp_rBtn", "displayExpRegion_checkBox", "displayExpRegion_label",
         "localExpColor_tBtn", &CamSettings::expRegionStatusChanged},
        {"enableLocalWB_rBtn", "enableGlobalWB_rBtn", "displaylWBRegion_checkBox", "displaylWBRegion_label",
         "localWBColor_tBtn", &CamSettings::wBRegionStatusChanged},
        {"enableLocalBB_rBtn", "enableGlobalBB_rBtn", "displayBBRegion_checkBox", "displayBBRegion_label",
         "localBBColor_tBtn", &CamSettings::bBRegionStatusChanged},
    };
    return regions[int(kind)];
}

RegionsSection::RegionsSection(CamSettings *panel, CamSettingsForm *form) : QObject(panel), m_panel(panel), m_form(form)
{
    setObjectName(QStringLiteral("regionsSection"));
}

CameraControlRegion &RegionsSection::record(RegionKind kind) { return m_regions[int(kind)]; }
const CameraControlRegion &RegionsSection::record(RegionKind kind) const { return m_regions[int(kind)]; }

void RegionsSection::tellView(RegionKind kind) { Q_EMIT(m_panel->*controls(kind).status)(record(kind)); }

void RegionsSection::toggle(RegionKind kind, bool checked)
{
    const Controls &names = controls(kind);
    CameraControlRegion &region = record(kind);
    // The view draws only a region that is both shown and in use; the show
    // preference itself survives switching to the whole picture.
    const bool display = region.displayRegion;
    region.displayRegion = display && checked;
    m_form->widget(QLatin1String(names.show))->setEnabled(checked);
    m_form->widget(QLatin1String(names.showLabel))->setEnabled(checked);
    {
        auto *show = m_form->get<QCheckBox>(names.show);
        const QSignalBlocker block(show);
        show->setChecked(display);
    }
    m_form->widget(QLatin1String(names.colour))->setVisible(display);
    region.check = checked;
    tellView(kind);
    region.displayRegion = display;
}

void RegionsSection::show(RegionKind kind, bool checked)
{
    record(kind).displayRegion = checked;
    m_form->widget(QLatin1String(controls(kind).colour))->setVisible(checked);
    tellView(kind);
}

void RegionsSection::showDisplayState(RegionKind kind)
{
    const Controls &names = controls(kind);
    const CameraControlRegion &region = record(kind);
    auto *show = m_form->get<QCheckBox>(names.show);
    {
        const QSignalBlocker block(show);
        show->setChecked(region.displayRegion);
    }
    show->setEnabled(region.check);
    m_form->widget(QLatin1String(names.showLabel))->setEnabled(region.check);
    m_form->widget(QLatin1String(names.colour))->setVisible(region.displayRegion);
}

void RegionsSection::receive(RegionKind kind, bool enable, int x, int y, int width, int height)
{
    storeRectangle(record(kind), enable, x, y, width, height);
    // The radio slot reports the region to the view.
    if (auto *button = m_form->get<QAbstractButton>(enable ? controls(kind).local : controls(kind).global))
        button->setChecked(true);
}

void RegionsSection::update(RegionKind kind, bool enable, int x, int y, int width, int height)
{
    CameraControlRegion &region = record(kind);
    storeRectangle(region, enable, x, y, width, height);
    // The given rectangle goes on even when the region is switched off.
    switch (kind) {
    case RegionKind::Exposure:
        Q_EMIT m_panel->setCameraExpRegion(enable, region.displayRegion, x, y, width, height);
        break;
    case RegionKind::WhiteBalance:
        Q_EMIT m_panel->setCameraWBRegion(enable, region.displayRegion, x, y, width, height);
        break;
    case RegionKind::BlackBalance:
        Q_EMIT m_panel->setBlackBalanceRegion(enable, region.displayRegion, x, y, width, height);
        break;
    }
}

void RegionsSection::mirror(bool horizontal, int rotation)
{
    for (const RegionKind kind : {RegionKind::Exposure, RegionKind::WhiteBalance, RegionKind::BlackBalance}) {
        if (!m_form->get<QRadioButton>(controls(kind).local)->isChecked())
            continue;
        CameraControlRegion &region = record(kind);
        const QRect m = m_panel->mirrorRegion(region.x, region.y, region.width, region.height, rotation, horizontal);
        region.x = m.x();
        region.y = m.y();
        region.width = m.width();
        region.height = m.height();
        tellView(kind);
    }
}

// ---- the panel's local-region slots ----

CameraControlRegion CamSettings::expRegion() const { return m_regions->record(RegionKind::Exposure); }
CameraControlRegion CamSettings::wbRegion() const { return m_regions->record(RegionKind::WhiteBalance); }
CameraControlRegion CamSettings::bbRegion() const { return m_regions->record(RegionKind::BlackBalance); }

void CamSettings::on_enableLocalExp_rBtn_toggled(bool checked) { m_regions->toggle(RegionKind::Exposure, checked); }
void CamSettings::on_enableLocalWB_rBtn_toggled(bool checked) { m_regions->toggle(RegionKind::WhiteBalance, checked); }
void CamSettings::on_enableLocalBB_rBtn_toggled(bool checked) { m_regions->toggle(RegionKind::BlackBalance, checked); }
void CamSettings::on_displayExpRegion_checkBox_toggled(bool checked) { m_regions->show(RegionKind::Exposure, checked); }
void CamSettings::on_displaylWBRegion_checkBox_toggled(bool checked)
{
    m_regions->show(RegionKind::WhiteBalance, checked);
}
void CamSettings::on_displayBBRegion_checkBox_toggled(bool checked)
{
    m_regions->show(RegionKind::BlackBalance, checked);
}

void CamSettings::onExpRegionUpdate(bool enable, int x, int y, int width, int height)
{
    m_regions->update(RegionKind::Exposure, enable, x, y, width, height);
}

void CamSettings::onWBRegionUpdate(bool enable, int x, int y, int width, int height)
{
    m_regions->update(RegionKind::WhiteBalance, enable, x, y, width, height);
}

void CamSettings::onBBRegionUpdate(bool enable, int x, int y, int width, int height)
{
    m_regions->update(RegionKind::BlackBalance, enable, x, y, width, height);
}

void CamSettings::onRecvCameraExpRegion(bool enable, int x, int y, int width, int height)
{
    m_regions->receive(RegionKind::Exposure, enable, x, y, width, height);
}

void CamSettings::onRecvCameraWBRegion(bool enable, int x, int y, int width, int height)
{
    m_regions->receive(RegionKind::WhiteBalance, enable, x, y, width, height);
}

void CamSettings::onRecvBlackBalanceRegion(bool enable, int x, int y, int width, int height)
{
    m_regions->receive(RegionKind::BlackBalance, enable, x, y, width, height);
}
