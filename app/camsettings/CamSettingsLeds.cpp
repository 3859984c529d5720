// CamSettings: the LED section. The ring button switches the camera's four
// illumination segments (0 up, 1 left, 2 right, 3 down) and selects one; the
// slider sets the level of every segment that is on. Every change goes to
// the camera as one request with all four levels (-1 for a segment that is
// off) and is written into the camera object's own record, which keeps the
// states and levels for the camera's configuration.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "camsettings/CamSettingsForm.h"
#include "dialogs/RoundButton.h"
#include "dialogs/SColorCurveChartView.h"

RoundButton *CamSettings::ledRoundButton() const { return ui->ledControls_roundBtn(); }

// Either widget may be absent from the scope. qobject_cast gives null for a missing or differently
// typed widget, and its connections are then skipped.
void CamSettings::connectLedAndCurveControls(QWidget *scope)
{
    if (auto *ring = qobject_cast<RoundButton *>(ui->scoped("ledControls_roundBtn", scope))) {
        connect(ring, &RoundButton::signalValueChange, this, &CamSettings::slotLedControls);
        connect(ring, &RoundButton::signalBtnPress, this, &CamSettings::slotLedPress);
    }
    if (auto *curve = qobject_cast<SColorCurveChartView *>(ui->scoped("gamma_graphicsView", scope)))
        connect(curve, &SColorCurveChartView::onPointsChanged, this, &CamSettings::onGammaCurvePointsChanged);
}

// Runs the edit on the panel's own copy and then, unless requests are held, hands it on for the
// camera's record. The same function can therefore run on two records, so it must set absolute
// values and not toggle or add.
void CamSettings::editLedRecord(const std::function<void(LedInfo &)> &edit)
{
    edit(m_camInfo.led);
    // Held back with the request: the camera sends only what differs from
    // its record, so the record follows the request.
    if (m_holdLedRequests)
        return;
    editCameraRecord([edit](CameraInfo &info) { edit(info.led); });
}

void CamSettings::applyLedRecord(const CameraInfo &info)
{
    const bool supported = info.led.supported;
    for (const char *name : {"ledControls_btn", "led_widget", "led_line"})
        w(name)->setVisible(supported);
    if (!supported)
        return;
    auto *slider = ui->led_horizontalSlider();
    auto *spin = ui->led_spinBox();
    // Both blockers last to the end of the method. Without them, filling the controls would run
    // the slider's slot and send the camera a request for values that came from its own record.
    const QSignalBlocker blockSlider(slider);
    const QSignalBlocker blockSpin(spin);
    // The ranges come before the values because setValue clamps to the range in force.
    slider->setRange(info.led.level.min, info.led.level.max);
    spin->setRange(info.led.level.min, info.led.level.max);
    // This value stays only if the record lists no segments. Otherwise the loop below replaces it
    // with lastLevel.
    spin->setValue(100);
    slider->setValue(100);
    slider->setEnabled(false);
    spin->setEnabled(false);
    ui->ledSelectAll_checkBox()->setChecked(false);

    RoundButton *ring = ledRoundButton();
    int lit = 0;
    for (const LedPart &part : info.led.parts) {
        ring->setSectorValue(part.index, part.level);
        ring->setSectorEnabled(part.index, part.checked != 0);
        spin->setValue(info.led.lastLevel);
        slider->setValue(info.led.lastLevel);
        if (part.checked == 1) {
            slider->setEnabled(true);
            spin->setEnabled(true);
            ++lit;
            // The segment last adjusted is found by its level. If several lit segments have that
            // level, the last one listed wins: with levels 30, 60, 60 and lastLevel 60 it is the
            // third.
            if (part.level == info.led.lastLevel)
                ring->setCurrentSector(part.index);
        }
    }
    if (lit == 4)
        ui->ledSelectAll_checkBox()->setChecked(true);
}

// Builds the request from the ring and not from the record, so callers must bring the ring up to
// date first. Segments 0 and 2 on at 50 and 70, with the others off, give 50, -1, 70, -1. A
// segment the ring has no state for counts as off.
void CamSettings::sendAllLedFromRing()
{
    if (m_holdLedRequests)
        return;
    const QMap<int, int> levels = ledRoundButton()->sectorValues();
    const QMap<int, bool> states = ledRoundButton()->sectorEnabledMap();
    int v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = states.value(i, false) ? levels.value(i, 0) : -1;
    Q_EMIT setCameraAllLed(v[0], v[1], v[2], v[3]);
}

void CamSettings::slotLedControls()
{
    if (!m_camera)
        return;
    sendAllLedFromRing();
    const RoundButton *ring = ledRoundButton();
    const QMap<int, int> levels = ring->sectorValues();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    const int level = levels.value(ring->currentSector(), 0);
    auto *slider = ui->led_horizontalSlider();
    {
        // Unblocked, the slider's slot would give this one level to every lit segment. With the
        // current segment at 40 and another at 70, both would end at 40.
        const QSignalBlocker block(slider);
        slider->setValue(level);
        ui->led_spinBox()->setValue(level);
    }
    // Segments that are off keep their stored level. lastLevel takes the current segment's level,
    // which applyLedRecord later uses to select the segment again.
    editLedRecord([levels, states, level](LedInfo &led) {
        for (LedPart &part : led.parts)
            if (states.value(part.index, false))
                part.level = levels.value(part.index, 0);
        led.lastLevel = level;
    });
}

void CamSettings::slotLedPress()
{
    if (!m_camera)
        return;
    const RoundButton *ring = ledRoundButton();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    const int current = ring->currentSector();
    auto *slider = ui->led_horizontalSlider();
    auto *spin = ui->led_spinBox();
    // If the current segment has just gone off, the slider keeps its position, and that position
    // is what is stored as lastLevel below.
    if (states.value(current, false)) {
        const int level = ring->sectorValues().value(current, 0);
        const QSignalBlocker block(slider);
        slider->setValue(level);
        spin->setValue(level);
    }
    int lit = 0;
    for (int i = 0; i < 4; ++i)
        lit += states.value(i, false) ? 1 : 0;
    slider->setEnabled(lit > 0);
    spin->setEnabled(lit > 0);
    // setChecked does not emit clicked, so on_ledSelectAll_checkBox_clicked does not run from
    // here.
    ui->ledSelectAll_checkBox()->setChecked(lit == 4);
    // The camera first: it sends only what differs from its record.
    if (m_camInfo.led.allSegments)
        sendAllLedFromRing();
    const int lastLevel = slider->value();
    // Only the on/off flags and lastLevel change. The stored levels stay, including those of
    // segments now off.
    editLedRecord([states, lastLevel](LedInfo &led) {
        for (LedPart &part : led.parts)
            part.checked = states.value(part.index, false) ? 1 : 0;
        led.lastLevel = lastLevel;
    });
}

void CamSettings::on_ledSelectAll_checkBox_clicked(bool checked)
{
    if (!m_camera)
        return;
    auto *slider = ui->led_horizontalSlider();
    // The ring still has its old states here, so the slider's slot writes the level only to
    // segments already on.
    if (checked)
        slider->setValue(ledRoundButton()->sectorValues().value(0, 0)); // the slider's slot runs first
    slider->setEnabled(checked);
    ui->led_spinBox()->setEnabled(checked);
    ledRoundButton()->setAllSectorsEnabled(checked);
    // Must follow the change of the ring's states, which it reads. Clearing the box sends -1 four
    // times.
    sendAllLedFromRing();
    editLedRecord([checked](LedInfo &led) {
        for (LedPart &part : led.parts)
            part.checked = checked ? 1 : 0;
    });
}

// Gives the new level to the lit segments in the ring, then sends, then records. The ring must
// change first because sendAllLedFromRing reads it. The states are taken once, so ring and record
// change for the same segments.
void CamSettings::on_led_horizontalSlider_valueChanged(int value)
{
    if (!m_camera)
        return;
    RoundButton *ring = ledRoundButton();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    for (int i = 0; i < 4; ++i)
        if (states.value(i, false))
            ring->setSectorValue(i, value);
    sendAllLedFromRing();
    editLedRecord([states, value](LedInfo &led) {
        for (LedPart &part : led.parts)
            if (part.index >= 0 && part.index <= 3 && states.value(part.index, false))
                part.level = value;
    });
}

void CamSettings::on_ledReset_btn_clicked() { Q_EMIT resetCameraLed(); }

void CamSettings::onRecvCameraLedInfo(LedInfo info)
{
    if (!m_camera)
        return;
    RoundButton *ring = ledRoundButton();
    // A segment that the report does not list is sent as 0, not as off.
    int v[4] = {0, 0, 0, 0};
    for (const LedPart &part : info.parts) {
        ring->setSectorValue(part.index, part.level);
        // The index comes from the report, so it is checked before it is used on the four-element
        // array.
        if (part.index >= 0 && part.index <= 3)
            v[part.index] = part.checked ? part.level : -1;
    }
    Q_EMIT setCameraAllLed(v[0], v[1], v[2], v[3]);
    ui->ledSelectAll_checkBox()->setChecked(true);
    // Called directly because setChecked emits no clicked signal. It turns all the segments on,
    // whatever the report said of them, and the call below then levels them: first entry 30 and
    // second 60 end with both at 30.
    on_ledSelectAll_checkBox_clicked(true);
    // As if the slider reported the first entry's level, without moving it:
    // every segment that is on takes that level.
    if (!info.parts.empty())
        on_led_horizontalSlider_valueChanged(info.parts.front().level);
}
