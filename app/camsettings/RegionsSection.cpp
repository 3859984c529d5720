// RegionsSection: the local exposure, white-balance and black-balance
// regions and the region of interest, and the panel's slots that hand them
// their work.
#include "camsettings/RegionsSection.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtDebug>

#include <utility>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/RegionGeometry.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

constexpr int kRoiResetDelayMs = 150;

} // namespace

const RegionsSection::Controls &RegionsSection::controls(RegionKind kind)
{
    static const Controls regions[] = {
        {Ctl::enableLocalExp_rBtn, Ctl::enableGlobalExp_rBtn, Ctl::displayExpRegion_checkBox,
         Ctl::displayExpRegion_label, Ctl::localExpColor_tBtn, &CamSettings::expRegionStatusChanged},
        {Ctl::enableLocalWB_rBtn, Ctl::enableGlobalWB_rBtn, Ctl::displaylWBRegion_checkBox,
         Ctl::displaylWBRegion_label, Ctl::localWBColor_tBtn, &CamSettings::wBRegionStatusChanged},
        {Ctl::enableLocalBB_rBtn, Ctl::enableGlobalBB_rBtn, Ctl::displayBBRegion_checkBox, Ctl::displayBBRegion_label,
         Ctl::localBBColor_tBtn, &CamSettings::bBRegionStatusChanged},
    };
    return regions[int(kind)];
}

void RegionsSection::storeRectangle(CameraControlRegion &region, bool enable, int x, int y, int width, int height)
{
    if (enable) {
        region.x = x;
        region.y = y;
        region.width = width;
        region.height = height;
    }
    region.check = enable;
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
    m_form->control(names.show)->setEnabled(checked);
    m_form->control(names.showLabel)->setEnabled(checked);
    {
        auto *show = m_form->control<QCheckBox>(names.show);
        const QSignalBlocker block(show);
        show->setChecked(display);
    }
    m_form->control(names.colour)->setVisible(display);
    region.check = checked;
    tellView(kind);
    region.displayRegion = display;
}

void RegionsSection::show(RegionKind kind, bool checked)
{
    record(kind).displayRegion = checked;
    m_form->control(controls(kind).colour)->setVisible(checked);
    tellView(kind);
}

void RegionsSection::showDisplayState(RegionKind kind)
{
    const Controls &names = controls(kind);
    const CameraControlRegion &region = record(kind);
    auto *show = m_form->control<QCheckBox>(names.show);
    {
        const QSignalBlocker block(show);
        show->setChecked(region.displayRegion);
    }
    show->setEnabled(region.check);
    m_form->control(names.showLabel)->setEnabled(region.check);
    m_form->control(names.colour)->setVisible(region.displayRegion);
}

void RegionsSection::receive(RegionKind kind, bool enable, int x, int y, int width, int height)
{
    storeRectangle(record(kind), enable, x, y, width, height);
    // The radio slot reports the region to the view.
    if (auto *button = m_form->control<QAbstractButton>(enable ? controls(kind).local : controls(kind).global))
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
        if (!m_form->control<QRadioButton>(controls(kind).local)->isChecked())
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

// ---- the region of interest ----

CameraControlRegion RegionsSection::roiFromSpinBoxes() const
{
    const bool checked = m_form->chooseRoi_checkBox()->isChecked();
    CameraControlRegion region;
    region.enable = true;
    region.check = checked;
    region.prevCheckStatus = false;
    region.displayRegion = checked;
    region.sizeEditable = true;
    // The sensor reads whole pixel pairs and rows of eight.
    region.x = m_form->roiX_spinBox()->value() & ~1;
    region.y = m_form->roiY_spinBox()->value() & ~1;
    region.width = m_form->roiWidth_spinBox()->value() & ~7;
    region.height = m_form->roiHeight_spinBox()->value() & ~7;
    region.color = Qt::red;
    return region;
}

void RegionsSection::resetRoi(CameraResolution frame, int rotation)
{
    const bool checked = m_form->chooseRoi_checkBox()->isChecked();
    if (rotation == 90 || rotation == 270)
        std::swap(frame.width, frame.height);
    m_panel->setRoiWidgetState(checked, 0, 0, frame.width, frame.height);
    m_pendingRoiReset = roiFromSpinBoxes();
    m_pendingRoiReset.check = false;
    // A newer reset replaces one still waiting: only the last region goes.
    if (!m_roiResetTimer) {
        m_roiResetTimer = new QTimer(this);
        m_roiResetTimer->setSingleShot(true);
        m_roiResetTimer->setInterval(kRoiResetDelayMs);
        connect(m_roiResetTimer, &QTimer::timeout, this,
                [this] { Q_EMIT m_panel->setCameraRoiRegion(m_pendingRoiReset, m_pendingRoiReset); });
    }
    m_roiResetTimer->start();
}

void RegionsSection::roiToggled(bool checked, const CameraResolution &frame, int rotation)
{
    m_form->chooseRoi_widget()->setVisible(checked);
    m_form->roiRegion_ComboBox()->setVisible(checked);
    if (!m_roiFirstToggle) {
        CameraControlRegion region = roiFromSpinBoxes();
        region.check = false;
        Q_EMIT m_panel->roiRegionStatusChanged(region, region, false);
        return;
    }
    // The first toggle after a record restores the preset last chosen.
    const QVariant stored = SettingIni::instance()->getRoiRegionProperties().value(int(RoiRegionProperty::RoiRegionIndex));
    const int index = stored.isValid() ? stored.toInt() : 0;
    auto *presets = m_form->roiRegion_ComboBox();
    {
        const QSignalBlocker block(presets);
        presets->setCurrentIndex(index);
    }
    roiPresetChosen(index, frame, rotation);
    m_roiFirstToggle = false;
}

void RegionsSection::roiPresetChosen(int index, const CameraResolution &frame, int rotation)
{
    const QRect preset = camsettings::roiPreset(index, frame.width, frame.height, rotation);
    m_form->roiHeight_spinBox()->setValue(preset.height());
    m_form->roiWidth_spinBox()->setValue(preset.width());
    m_form->roiX_spinBox()->setValue(preset.x());
    m_form->roiY_spinBox()->setValue(preset.y());
    CameraControlRegion region = roiFromSpinBoxes();
    region.check = true;
    Q_EMIT m_panel->roiRegionStatusChanged(region, region, false);
    SettingIni::instance()->setRoiRegionProperty(RoiRegionProperty::RoiRegionIndex, index);
}

void RegionsSection::applyRoi()
{
    CameraControlRegion region = roiFromSpinBoxes();
    region.check = true;
    Q_EMIT m_panel->roiRegionStatusChanged(region, region, false);
}

void RegionsSection::cropRoi(const CameraResolution &frame, int rotation)
{
    CameraControlRegion region = roiFromSpinBoxes();
    if (region.width == 0 || region.height == 0)
        return;
    region.check = true;
    m_roi = region;
    Q_EMIT m_panel->roiCropStatusChanged(true);
    Q_EMIT m_panel->setCameraRoiRegion(region, camsettings::cropRegionToSensor(region, frame, rotation));
}

void RegionsSection::roiDefaults(const CameraResolution &preview, int rotation)
{
    resetRoi(preview, rotation);
    auto *presets = m_form->roiRegion_ComboBox();
    const QSignalBlocker block(presets);
    presets->setCurrentIndex(0);
}

void RegionsSection::roiUpdated(bool enable, int x, int y, int width, int height)
{
    if (!enable)
        return;
    m_form->roiX_spinBox()->setValue(x);
    m_form->roiY_spinBox()->setValue(y);
    m_form->roiWidth_spinBox()->setValue(width);
    m_form->roiHeight_spinBox()->setValue(height);
}

void RegionsSection::roiResult(bool success, const QString &errorMsg, const CameraControlRegion &region,
                               const CameraControlRegion &originalRegion)
{
    if (!success) {
        qWarning().noquote() << "ROI setting failed:" << errorMsg;
        QMessageBox::warning(m_panel, TranslationManager::instance()->translate(QStringLiteral("id_warning")), errorMsg,
                             QMessageBox::Ok);
        return;
    }
    m_form->roiX_spinBox()->setValue(region.x);
    m_form->roiY_spinBox()->setValue(region.y);
    m_form->roiWidth_spinBox()->setValue(region.width);
    m_form->roiHeight_spinBox()->setValue(region.height);
    m_roi = region;
    Q_EMIT m_panel->roiRegionStatusChanged(region, originalRegion, true);
}

// ---- the panel's region slots ----

CameraControlRegion CamSettings::roiRegion() const { return m_regions->roi(); }
int CamSettings::focusRegionVersion() const { return m_regions->focusRegionVersion(); }
CameraControlRegion CamSettings::focusRegionV2() const { return m_regions->focusRegionV2(); }
void CamSettings::resetRoiRegion() { m_regions->resetRoi(m_previewResolution, rotateAngle()); }
void CamSettings::on_chooseRoi_checkBox_toggled(bool checked)
{
    m_regions->roiToggled(checked, m_regions->frameResolution(m_previewResolution), rotateAngle());
}
void CamSettings::on_roiRegion_ComboBox_activated(int index)
{
    m_regions->roiPresetChosen(index, m_regions->frameResolution(m_previewResolution), rotateAngle());
}
void CamSettings::on_roiApply_btn_clicked() { m_regions->applyRoi(); }
void CamSettings::on_crop_btn_clicked()
{
    m_regions->cropRoi(m_regions->frameResolution(m_previewResolution), rotateAngle());
}
void CamSettings::on_roiDefaults_btn_clicked() { m_regions->roiDefaults(m_previewResolution, rotateAngle()); }
void CamSettings::onRoiRegionUpdate(bool enable, int x, int y, int width, int height)
{
    m_regions->roiUpdated(enable, x, y, width, height);
}
void CamSettings::onRecvRoiSettingResult(bool success, QString errorMsg, CameraControlRegion region,
                                         CameraControlRegion originalRegion)
{
    m_regions->roiResult(success, errorMsg, region, originalRegion);
}

// ---- the panel's local-region slots ----

CameraControlRegion CamSettings::expRegion() const { return m_regions->record(RegionKind::Exposure); }
CameraControlRegion CamSettings::wbRegion() const { return m_regions->record(RegionKind::WhiteBalance); }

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

// ---- Colours ----

void RegionsSection::pickColour(Ctl button, DrawProperty key,
                                const std::function<void(CameraInfo &, const QColor &)> &store)
{
    if (!m_panel->camera())
        return;
    const QColor colour = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!colour.isValid())
        return;
    m_form->control<QToolButton>(button)->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                                        .arg(colour.red())
                                                        .arg(colour.green())
                                                        .arg(colour.blue()));
    store(m_panel->m_camInfo, colour);
    m_panel->editCameraRecord([store, colour](CameraInfo &info) { store(info, colour); });
    SettingIni::instance()->setDrawProperty(key, colour);
}

void RegionsSection::chooseColour(RegionKind kind)
{
    static constexpr DrawProperty kKeys[] = {DrawProperty::LocalExpColor, DrawProperty::LocalWBColor,
                                             DrawProperty::LocalBBColor};
    const auto member = [kind](CameraInfo &info) -> QColor & {
        switch (kind) {
        case RegionKind::Exposure:
            return info.exposure.region.color;
        case RegionKind::WhiteBalance:
            return info.whiteBalance.region.color;
        case RegionKind::BlackBalance:
            break;
        }
        return info.blackBalance.region.color;
    };
    pickColour(controls(kind).colour, kKeys[int(kind)],
               [member](CameraInfo &info, const QColor &c) { member(info) = c; });
    // The record follows the panel's copy, chosen or not.
    record(kind).color = member(m_panel->m_camInfo);
}

void RegionsSection::chooseFocusColour()
{
    const int version = m_focusRegionVersion;
    pickColour(Ctl::localFocusColor_tBtn, DrawProperty::LocalFocusColor, [version](CameraInfo &info, const QColor &c) {
        if (version == 1)
            info.focus.region.color = c;
        else if (version == 2)
            info.focus.regionV2.color = c;
    });
    if (version == 1)
        m_focusGrid.color = m_panel->m_camInfo.focus.region.color;
    else if (version == 2)
        m_focusRegionV2.color = m_panel->m_camInfo.focus.regionV2.color;
}
