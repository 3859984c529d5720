// CamSettings: the local focus region (the grid cell of older cameras, the
// rectangle of newer ones); the colour buttons of every local region, whose
// choice is RegionsSection's. Every
// change goes at once to the camera and to the camera tab's view, which
// draws the rectangles and sends back the ones dragged there. The exposure,
// white- and black-balance regions are RegionsSection's.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtDebug>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/FocusSection.h"
#include "camsettings/RegionGeometry.h"
#include "camsettings/RegionsSection.h"
#include "foundation/SettingIni.h"

// Focus regions.

void CamSettings::on_enableLocalFocus_rBtn_toggled(bool checked)
{
    // Local focus needs automatic focus as well as its own button. The region's check flag follows
    // the button alone, while the controls are enabled only when both hold.
    const bool automatic = focusAutoButton()->isChecked();
    const bool active = checked && automatic;
    // Version 2 is the rectangle and version 1 the grid cell. If the region of the version in use
    // is not enabled, nothing changes and nothing is sent.
    if (m_regions->focusRegionVersion() == 2 && m_regions->focusRegionV2().enable) {
        m_regions->focusRegionV2().check = checked;
        for (QWidget *control : QWidgetList{ui->displayFocusRegion_checkBox(), ui->displayFocusRegion_label(),
                                            ui->localFocusColor_tBtn(), ui->regionSizeEditable_label(),
                                            ui->regionSizeEditable_checkBox()})
            control->setEnabled(active);
        {
            auto *show = ui->displayFocusRegion_checkBox();
            // The stored choice is only being shown. Unblocked, a change of the box would run
            // on_displayFocusRegion_checkBox_toggled and send the region a second time.
            const QSignalBlocker block(show);
            show->setChecked(m_regions->focusRegionV2().displayRegion);
        }
        {
            auto *editable = ui->regionSizeEditable_checkBox();
            const QSignalBlocker block(editable);
            editable->setChecked(m_regions->focusRegionV2().sizeEditable);
        }
        ui->localFocusColor_tBtn()->setVisible(m_regions->focusRegionV2().displayRegion);
        // The camera reports when its focus run over the region ends.
        m_focus->setStatePolling(m_regions->focusRegionV2().check);
        // A copy is changed for the view, so the rectangle disappears while local focus is
        // inactive but the stored display choice survives. With the choice on and manual focus,
        // the view gets false and the record keeps true.
        CameraControlRegion shown = m_regions->focusRegionV2();
        shown.displayRegion = m_regions->focusRegionV2().displayRegion && checked && automatic;
        Q_EMIT focusRegionV2StatusChanged(shown);
    } else if (m_regions->focusRegionVersion() == 1 && m_regions->focusGrid().enable) {
        m_regions->focusGrid().check = checked;
        for (QWidget *control : QWidgetList{ui->focusRegionArea_comboBox(), ui->displayFocusRegion_checkBox(),
                                            ui->displayFocusRegion_label(), ui->localFocusColor_tBtn()})
            control->setEnabled(active);
        {
            auto *show = ui->displayFocusRegion_checkBox();
            const QSignalBlocker block(show);
            show->setChecked(m_regions->focusGrid().displayRegion);
        }
        ui->localFocusColor_tBtn()->setVisible(m_regions->focusGrid().displayRegion);
        const bool shown = m_regions->focusGrid().displayRegion && active;
        Q_EMIT setCameraFocusRegionStatus(checked);
        // For a legacy grid the first flag is false even when the region is displayed; the last
        // flag still carries the display state.
        Q_EMIT focusRegionChanged(shown && !m_regions->focusGrid().legacy, m_focus->areaIsLarge(), shown);
    }
}

// The rectangle version tells the view alone. The grid version also sends the camera a request,
// which carries the display flag together with the mode and the current cell. With any other
// version only the colour button changes.
void CamSettings::on_displayFocusRegion_checkBox_toggled(bool checked)
{
    ui->localFocusColor_tBtn()->setVisible(checked);
    if (m_regions->focusRegionVersion() == 2) {
        m_regions->focusRegionV2().displayRegion = checked;
        Q_EMIT focusRegionV2StatusChanged(m_regions->focusRegionV2());
    } else if (m_regions->focusRegionVersion() == 1) {
        m_regions->focusGrid().displayRegion = checked;
        const bool local = ui->enableLocalFocus_rBtn()->isChecked();
        Q_EMIT setCameraFocusRegion(checked, m_regions->focusGrid().mode, m_regions->focusCellX(),
                                    m_regions->focusCellY());
        Q_EMIT focusRegionChanged(local && !m_regions->focusGrid().legacy && checked, m_focus->areaIsLarge(), checked);
    }
}

// Only the rectangle has an editable size, so the grid version is left alone.
void CamSettings::on_regionSizeEditable_checkBox_toggled(bool checked)
{
    if (m_regions->focusRegionVersion() != 2)
        return;
    m_regions->focusRegionV2().sizeEditable = checked;
    Q_EMIT focusRegionV2StatusChanged(m_regions->focusRegionV2());
}

// Takes a rectangle changed in the view. It is stored and sent on to the camera, but not back to
// the view it came from.
void CamSettings::onFocusRegionV2Update(bool enable, int x, int y, int width, int height)
{
    RegionsSection::storeRectangle(m_regions->focusRegionV2(), enable, x, y, width, height);
    Q_EMIT setCameraFocusRegionV2(m_regions->focusRegionV2());
}

// Takes a rectangle from the camera. It is stored first because the handler called at the end
// passes the stored region to the view.
void CamSettings::onRecvCameraFocusRegionV2(bool enable, int x, int y, int width, int height)
{
    RegionsSection::storeRectangle(m_regions->focusRegionV2(), enable, x, y, width, height);
    {
        auto *button = (enable ? ui->enableLocalFocus_rBtn() : ui->enableGlobalFocus_rBtn());
        button->setChecked(true);
    }
    // setChecked emits toggled only when the button's state changes. The direct call makes sure
    // the view also gets the new rectangle when the choice between local and global stays the
    // same. If the button did change, this run repeats the same state.
    on_enableLocalFocus_rBtn_toggled(enable);
}

// Changing the area starts over at the middle cell. Mode 0 has cells 0 to 16 by 0 to 14 with the
// middle at 8, 7; other modes have 0 to 4 both ways with the middle at 2, 2.
void CamSettings::on_focusRegionArea_comboBox_currentIndexChanged(int index)
{
    // The mode is the item's data, not its position. With no item selected (index -1) the data is
    // an invalid variant, which toInt turns into mode 0.
    const int mode = ui->focusRegionArea_comboBox()->itemData(index).toInt();
    m_regions->focusGrid().mode = mode;
    const int xMax = mode == 0 ? 16 : 4;
    const int yMax = mode == 0 ? 14 : 4;
    const int xDefault = mode == 0 ? 8 : 2;
    const int yDefault = mode == 0 ? 7 : 2;
    for (const auto &[slider, spin, maximum, value] :
         {std::make_tuple(Ctl::focusRegionX_horizontalSlider, Ctl::focusRegionX_spinBox, xMax, xDefault),
          std::make_tuple(Ctl::focusRegionY_horizontalSlider, Ctl::focusRegionY_spinBox, yMax, yDefault)}) {
        // The range must be set before the value. Going from mode 1 to mode 0, a slider still
        // limited to 4 would cut the new value 8 down to 4.
        ui->control<QAbstractSlider>(slider)->setRange(0, maximum);
        ui->control<QSpinBox>(spin)->setRange(0, maximum);
        ui->control<QAbstractSlider>(slider)->setValue(value);
    }
    m_regions->focusGrid().x.max = xMax;
    m_regions->focusGrid().x.defaultValue = m_regions->focusGrid().x.value = xDefault;
    m_regions->focusGrid().y.max = yMax;
    m_regions->focusGrid().y.defaultValue = m_regions->focusGrid().y.value = yDefault;
    // The current cell moves too, since the old one may not exist in the new grid: cell 12, 10 of
    // mode 0 lies outside the 0 to 4 of mode 1.
    m_regions->focusCellX() = xDefault;
    m_regions->focusCellY() = yDefault;
    const bool local = ui->enableLocalFocus_rBtn()->isChecked();
    const bool show = ui->displayFocusRegion_checkBox()->isChecked();
    Q_EMIT focusRegionChanged(local && !m_regions->focusGrid().legacy && show, mode == 1, show);
}

void CamSettings::onSetFocusRegion(int mode, int x, int y)
{
    m_regions->focusGrid().mode = mode;
    m_regions->focusAreaMode() = mode;
    m_regions->focusCellX() = x;
    m_regions->focusCellY() = y;
    ui->focusRegionX_horizontalSlider()->setValue(x);
    ui->focusRegionY_horizontalSlider()->setValue(y);
    // The record and the sliders keep the cell as it was given. Only the camera's request gets it
    // converted for the current rotation.
    const QPoint sensor = camsettings::focusCellToSensor(mode, x, y, rotateAngle());
    Q_EMIT setCameraFocusRegion(m_regions->focusGrid().displayRegion, mode, sensor.x(), sensor.y());
}

void CamSettings::onRecvCameraFocusRegion(int mode, int x, int y)
{
    auto *areas = ui->focusRegionArea_comboBox();
    // The area comes first because its index handler sets the slider ranges and moves the cell to
    // the middle. For mode 1 and cell 3, 1 it leaves 2, 2, and the lines below then put 3, 1 in
    // place. In the reverse order the reported cell would be lost.
    areas->setCurrentIndex(areas->findData(mode));
    ui->focusRegionX_horizontalSlider()->setValue(x);
    ui->focusRegionY_horizontalSlider()->setValue(y);
    // Written again after the handler, which stores the mode of the selected item. For a mode the
    // list does not have, findData gives -1 and the handler would leave mode 0.
    m_regions->focusGrid().mode = mode;
    m_regions->focusAreaMode() = mode;
    m_regions->focusCellX() = x;
    m_regions->focusCellY() = y;
    Q_EMIT setFocusRegionUI(mode, x, y);
    Q_EMIT setCameraFocusRegion(m_regions->focusGrid().displayRegion, mode, x, y);
}

void CamSettings::onRecvCameraFocusRegionStatus(bool enable)
{
    qInfo() << "onRecvCameraFocusRegionStatus:" << enable;
    // The rest is left to on_enableLocalFocus_rBtn_toggled, which runs only if this changes the
    // button's state.
    ui->enableLocalFocus_rBtn()->setChecked(enable);
}

// Colours.

void CamSettings::on_localFocusColor_tBtn_clicked() { m_regions->chooseFocusColour(); }
// These three kinds share one chooser and differ only in the RegionKind passed; the focus colour
// has a method of its own.
void CamSettings::on_localExpColor_tBtn_clicked() { m_regions->chooseColour(RegionKind::Exposure); }
void CamSettings::on_localWBColor_tBtn_clicked() { m_regions->chooseColour(RegionKind::WhiteBalance); }
void CamSettings::on_localBBColor_tBtn_clicked() { m_regions->chooseColour(RegionKind::BlackBalance); }
