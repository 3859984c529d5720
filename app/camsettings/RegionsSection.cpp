// RegionsSection: the local exposure, white-balance and black-balance
// regions and the region of interest.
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

#include "camsettings/CamSettingsForm.h"
#include "foundation/GeometryHelpers.h"
#include "camsettings/RegionGeometry.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Interval of the single-shot timer in resetRoi; another reset within it starts the wait again.
constexpr int kRoiResetDelayMs = 150;

} // namespace

// The rows stand in the order of RegionKind, whose value is the index, so a new or moved
// enumerator needs the same change here, in m_regions and in the colour keys of chooseColour. The
// table is static, which keeps the returned reference valid after the call.
const RegionsSection::Controls &RegionsSection::controls(RegionKind kind)
{
    static const Controls regions[] = {
        {Ctl::enableLocalExp_rBtn, Ctl::enableGlobalExp_rBtn, Ctl::displayExpRegion_checkBox,
         Ctl::displayExpRegion_label, Ctl::localExpColor_tBtn, &RegionsSection::expRegionStatusChanged},
        {Ctl::enableLocalWB_rBtn, Ctl::enableGlobalWB_rBtn, Ctl::displaylWBRegion_checkBox,
         Ctl::displaylWBRegion_label, Ctl::localWBColor_tBtn, &RegionsSection::wBRegionStatusChanged},
        {Ctl::enableLocalBB_rBtn, Ctl::enableGlobalBB_rBtn, Ctl::displayBBRegion_checkBox, Ctl::displayBBRegion_label,
         Ctl::localBBColor_tBtn, &RegionsSection::bBRegionStatusChanged},
    };
    return regions[int(kind)];
}

void RegionsSection::storeRectangle(CameraControlRegion &region, bool enable, int x, int y, int width, int height)
{
    // A region switched off keeps its last rectangle, so switching it on again with toggle brings
    // that rectangle back.
    if (enable) {
        region.x = x;
        region.y = y;
        region.width = width;
        region.height = height;
    }
    region.check = enable;
}

// The panel serves twice: as QObject parent it deletes the section, and as a widget it is the
// parent of the warning in roiResult.
RegionsSection::RegionsSection(QWidget *panel, CamSettingsForm *form, const PanelState &state)
    : QObject(panel)
    , m_dialogParent(panel)
    , m_form(form)
    , m_state(state)
{
    setObjectName(QStringLiteral("regionsSection"));
}

CameraControlRegion &RegionsSection::record(RegionKind kind) { return m_regions[int(kind)]; }
const CameraControlRegion &RegionsSection::record(RegionKind kind) const { return m_regions[int(kind)]; }

// The signal is called through the member pointer of the region's row. It takes the region by
// value, so changes made to the record afterwards, as in toggle, do not reach the receivers.
void RegionsSection::tellView(RegionKind kind) { Q_EMIT(this->*controls(kind).status)(record(kind)); }

void RegionsSection::toggle(RegionKind kind, bool checked)
{
    const Controls &names = controls(kind);
    CameraControlRegion &region = record(kind);
    // The view draws only a region that is both shown and in use; the show
    // preference itself survives switching to the whole picture.
    const bool display = region.displayRegion;
    // Lowered just for the signal below: with the region shown and now switched off, the view gets
    // displayRegion false while the record gets true back at the end.
    region.displayRegion = display && checked;
    m_form->control(names.show)->setEnabled(checked);
    m_form->control(names.showLabel)->setEnabled(checked);
    {
        auto *show = m_form->control<QCheckBox>(names.show);
        // Without the block, setting the box could run its slot in the middle of the change, while
        // displayRegion holds the temporary value.
        const QSignalBlocker block(show);
        show->setChecked(display);
    }
    m_form->control(names.colour)->setVisible(display);
    // Has to be set before tellView, which sends the record as it stands.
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
        // The block ends with the braces, so a state taken from the record is not mistaken for a
        // click by the user.
        const QSignalBlocker block(show);
        show->setChecked(region.displayRegion);
    }
    show->setEnabled(region.check);
    m_form->control(names.showLabel)->setEnabled(region.check);
    m_form->control(names.colour)->setVisible(region.displayRegion);
}

void RegionsSection::receive(RegionKind kind, bool enable, int x, int y, int width, int height)
{
    // The record is filled before the radio button is checked, because the button's slot sends
    // what the record holds.
    storeRectangle(record(kind), enable, x, y, width, height);
    // The radio slot reports the region to the view.
    if (auto *button = m_form->control<QAbstractButton>(enable ? controls(kind).local : controls(kind).global))
        button->setChecked(true);
}

void RegionsSection::update(RegionKind kind, bool enable, int x, int y, int width, int height)
{
    // The display flag sent along comes from the record, since the caller passes just the in-use
    // state and the rectangle. The view is not told again.
    CameraControlRegion &region = record(kind);
    storeRectangle(region, enable, x, y, width, height);
    // The given rectangle goes on even when the region is switched off.
    switch (kind) {
    case RegionKind::Exposure:
        Q_EMIT setCameraExpRegion(enable, region.displayRegion, x, y, width, height);
        break;
    case RegionKind::WhiteBalance:
        Q_EMIT setCameraWBRegion(enable, region.displayRegion, x, y, width, height);
        break;
    case RegionKind::BlackBalance:
        Q_EMIT setBlackBalanceRegion(enable, region.displayRegion, x, y, width, height);
        break;
    }
}

void RegionsSection::mirror(bool horizontal, int rotation)
{
    for (const RegionKind kind : {RegionKind::Exposure, RegionKind::WhiteBalance, RegionKind::BlackBalance}) {
        // The radio button decides here, not the record's check flag. Regions set to the whole
        // picture keep their rectangle unmirrored.
        if (!m_form->control<QRadioButton>(controls(kind).local)->isChecked())
            continue;
        CameraControlRegion &region = record(kind);
        const QRect m = mirrorRect(m_state.preview, region.x, region.y, region.width, region.height, rotation, horizontal);
        region.x = m.x();
        region.y = m.y();
        region.width = m.width();
        region.height = m.height();
        // The mirrored rectangle goes to the view; no camera request is emitted from here.
        tellView(kind);
    }
}

// ---- the region of interest ----

CameraControlRegion RegionsSection::roiFromSpinBoxes() const
{
    // The box sets both check and displayRegion. Callers that need another in-use state overwrite
    // check and leave displayRegion as read.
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
    // Clearing the low bits rounds down, so 1083 becomes 1080 and a size below 8 becomes 0. The
    // spin boxes keep the unrounded number, so the region can be smaller than what they show.
    region.width = m_form->roiWidth_spinBox()->value() & ~7;
    region.height = m_form->roiHeight_spinBox()->value() & ~7;
    region.color = Qt::red;
    return region;
}

void RegionsSection::resetRoi(CameraResolution frame, int rotation)
{
    // Read first and handed back to showRoi, so a reset changes the rectangle but not whether the
    // region is switched on.
    const bool checked = m_form->chooseRoi_checkBox()->isChecked();
    if (rotation == 90 || rotation == 270)
        std::swap(frame.width, frame.height);
    showRoi(checked, 0, 0, frame.width, frame.height);
    // The region is captured now, not when the timer fires, so edits to the spin boxes during the
    // wait do not alter what is sent.
    m_pendingRoiReset = roiFromSpinBoxes();
    m_pendingRoiReset.check = false;
    // A newer reset replaces one still waiting: only the last region goes.
    if (!m_roiResetTimer) {
        // Created at the first reset and reused, which connects the signal once. Starting a
        // running timer restarts it: resets at 0 and 100 ms give one signal, at about 250 ms.
        m_roiResetTimer = new QTimer(this);
        m_roiResetTimer->setSingleShot(true);
        m_roiResetTimer->setInterval(kRoiResetDelayMs);
        connect(m_roiResetTimer, &QTimer::timeout, this,
                [this] { Q_EMIT setCameraRoiRegion(m_pendingRoiReset, m_pendingRoiReset); });
    }
    m_roiResetTimer->start();
}

void RegionsSection::roiToggled(bool checked, const CameraResolution &frame, int rotation)
{
    m_form->chooseRoi_widget()->setVisible(checked);
    m_form->roiRegion_ComboBox()->setVisible(checked);
    if (!m_roiFirstToggle) {
        // Later toggles leave the spin boxes alone and report what they hold. With check cleared,
        // the state of the box travels in displayRegion.
        CameraControlRegion region = roiFromSpinBoxes();
        region.check = false;
        Q_EMIT roiRegionStatusChanged(region, region, false);
        return;
    }
    // The first toggle after a record restores the preset last chosen.
    const QVariant stored = SettingIni::instance()->getRoiRegionProperties().value(int(RoiRegionProperty::RoiRegionIndex));
    // Without a stored index the whole frame, preset 0, is used.
    const int index = stored.isValid() ? stored.toInt() : 0;
    auto *presets = m_form->roiRegion_ComboBox();
    {
        // The combo box is set silently and the preset applied by the call below. That way it is
        // applied once, and also when the index was already current and no change would be
        // signalled.
        const QSignalBlocker block(presets);
        presets->setCurrentIndex(index);
    }
    roiPresetChosen(index, frame, rotation);
    m_roiFirstToggle = false;
}

void RegionsSection::roiPresetChosen(int index, const CameraResolution &frame, int rotation)
{
    const QRect preset = camsettings::roiPreset(index, frame.width, frame.height, rotation);
    // The region is read back from the boxes, not taken from the preset, so it obeys their ranges
    // and the rounding. Preset 3 of 1920x1080 is 240x135 at (840, 472) and goes out as 240x128.
    m_form->roiHeight_spinBox()->setValue(preset.height());
    m_form->roiWidth_spinBox()->setValue(preset.width());
    m_form->roiX_spinBox()->setValue(preset.x());
    m_form->roiY_spinBox()->setValue(preset.y());
    CameraControlRegion region = roiFromSpinBoxes();
    region.check = true;
    Q_EMIT roiRegionStatusChanged(region, region, false);
    SettingIni::instance()->setRoiRegionProperty(RoiRegionProperty::RoiRegionIndex, index);
}

// Reports the boxes to the view as a region in use, with the crop flag off; the camera gets no
// request until cropRoi.
void RegionsSection::applyRoi()
{
    CameraControlRegion region = roiFromSpinBoxes();
    region.check = true;
    Q_EMIT roiRegionStatusChanged(region, region, false);
}

void RegionsSection::cropRoi(const CameraResolution &frame, int rotation)
{
    CameraControlRegion region = roiFromSpinBoxes();
    // Sizes are already rounded here, so a width or height from 1 to 7 also counts as empty and
    // nothing is sent.
    if (region.width == 0 || region.height == 0)
        return;
    region.check = true;
    // Kept before the camera answers; a successful answer replaces it in roiResult.
    m_roi = region;
    Q_EMIT roiCropStatusChanged(true);
    // The region as shown goes along with the turned one, so the receiver has both.
    Q_EMIT setCameraRoiRegion(region, camsettings::cropRegionToSensor(region, frame, rotation));
}

void RegionsSection::roiDefaults(const CameraResolution &preview, int rotation)
{
    resetRoi(preview, rotation);
    auto *presets = m_form->roiRegion_ComboBox();
    // Showing the first entry silently keeps roiPresetChosen from being set off by it, so the
    // stored preset index survives for the next restore.
    const QSignalBlocker block(presets);
    presets->setCurrentIndex(0);
}

void RegionsSection::roiUpdated(bool enable, int x, int y, int width, int height)
{
    // A report of a region not in use leaves the boxes with their last values.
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
        QMessageBox::warning(m_dialogParent, TranslationManager::instance()->translate(QStringLiteral("id_warning")), errorMsg,
                             QMessageBox::Ok);
        // After a failure the boxes and m_roi stay as they were, and the view is not told.
        return;
    }
    // The boxes take the region the answer carries, which may differ from what they held, for
    // instance after rounding. The signal below has its crop flag on, unlike those of the presets
    // and applyRoi.
    m_form->roiX_spinBox()->setValue(region.x);
    m_form->roiY_spinBox()->setValue(region.y);
    m_form->roiWidth_spinBox()->setValue(region.width);
    m_form->roiHeight_spinBox()->setValue(region.height);
    m_roi = region;
    Q_EMIT roiRegionStatusChanged(region, originalRegion, true);
}

// ---- Colours ----

void RegionsSection::pickColour(Ctl button, DrawProperty key,
                                const std::function<void(CameraInfo &, const QColor &)> &store)
{
    if (!m_state.camera)
        return;
    const QColor colour = QColorDialog::getColor(Qt::white, nullptr, QString());
    // A cancelled dialog returns an invalid colour, and nothing has been changed up to this point.
    if (!colour.isValid())
        return;
    m_form->control<QToolButton>(button)->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                                        .arg(colour.red())
                                                        .arg(colour.green())
                                                        .arg(colour.blue()));
    // The same function writes the colour twice, first into the panel's copy and then into the
    // camera's record. The lambda holds copies of store and colour, so it does not depend on this
    // call's references.
    store(m_state.record, colour);
    m_state.editCameraRecord([store, colour](CameraInfo &info) { store(info, colour); });
    SettingIni::instance()->setDrawProperty(key, colour);
}

void RegionsSection::chooseColour(RegionKind kind)
{
    // Indexed by RegionKind, so the order has to match the enumerators.
    static constexpr DrawProperty kKeys[] = {DrawProperty::LocalExpColor, DrawProperty::LocalWBColor,
                                             DrawProperty::LocalBBColor};
    // Returns a reference, so one selector serves both to write the chosen colour and to read it
    // back below. Black balance leaves the switch for the final return, which gives every path a
    // result.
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
    record(kind).color = member(m_state.record);
}

void RegionsSection::chooseFocusColour()
{
    // Copied so that the lambda and the read-back below use the same version. For a version other
    // than 1 or 2 no focus record changes, though a chosen colour still reaches the button and the
    // settings.
    const int version = m_focusRegionVersion;
    pickColour(Ctl::localFocusColor_tBtn, DrawProperty::LocalFocusColor, [version](CameraInfo &info, const QColor &c) {
        if (version == 1)
            info.focus.region.color = c;
        else if (version == 2)
            info.focus.regionV2.color = c;
    });
    if (version == 1)
        m_focusGrid.color = m_state.record.focus.region.color;
    else if (version == 2)
        m_focusRegionV2.color = m_state.record.focus.regionV2.color;
}

QRect RegionsSection::mirrorRect(const CameraResolution &frame, int x, int y, int width, int height, int angle,
                                 bool horizontal)
{
    const int frameWidth = frame.width;
    const int frameHeight = frame.height;
    // The rectangle is turned by angle, mirrored there and turned back by -angle, so the mirror
    // axis follows the turned picture. In a frame 1920 wide, x 100 with width 300 moves to 1520; a
    // rectangle reaching past the edge, x 1800 with width 300, would give -180 and is held at 0.
    const QRect r = rotateRect(x, y, width, height, angle, frameWidth, frameHeight);
    int mx = r.x();
    int my = r.y();
    if (horizontal)
        mx = qBound(0, frameWidth - r.x() - r.width(), frameWidth);
    else
        my = qBound(0, frameHeight - r.y() - r.height(), frameHeight);
    return rotateRect(mx, my, r.width(), r.height(), -angle, frameWidth, frameHeight);
}

void RegionsSection::showRoi(bool state, int x, int y, int maxWidth, int maxHeight)
{
    qDebug().nospace() << "setRoiWidgetState, state=" << state << ", x=" << x << ", y=" << y
                       << ", maxWidth=" << maxWidth << ", maxHeight=" << maxHeight;
    auto *height = m_form->roiHeight_spinBox();
    // A spin box cuts its value to its range, so the range comes first: with an old maximum of
    // 480, a height of 1080 set earlier would end as 480.
    height->setRange(0, maxHeight);
    height->setValue(maxHeight);
    auto *width = m_form->roiWidth_spinBox();
    width->setRange(0, maxWidth);
    width->setValue(maxWidth);
    auto *xBox = m_form->roiX_spinBox();
    xBox->setRange(0, maxWidth);
    xBox->setValue(x);
    auto *yBox = m_form->roiY_spinBox();
    yBox->setRange(0, maxHeight);
    yBox->setValue(y);
    // Set last, so a slot that runs on the toggle finds the boxes already filled.
    m_form->chooseRoi_checkBox()->setChecked(state);
}
