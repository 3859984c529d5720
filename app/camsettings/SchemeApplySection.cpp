// SchemeApplySection: applying a parameter scheme to the panel.
#include "camsettings/SchemeApplySection.h"

#include "camera/BaseCamera.h"
#include "camera/CameraInfo.h"
#include "dialogs/RoundButton.h"
#include "dialogs/SColorCurveChartView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QtDebug>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ControlBinder.h"
#include "camsettings/RotationSection.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/LedSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/RegionsSection.h"
#include "camsettings/CameraScheme.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/SettingIni.h"

namespace {

QString colourStyle(int r, int g, int b)
{
    return QStringLiteral("background-color: rgb(%1, %2, %3)").arg(r).arg(g).arg(b);
}

void selectData(QComboBox *box, int data, bool keepWhenMissing)
{
    const int index = box->findData(data);
    if (index >= 0 || !keepWhenMissing)
        box->setCurrentIndex(index);
}

} // namespace

SchemeApplySection::SchemeApplySection(QObject *parent, CamSettingsForm *form, const PanelState &state,
                                       bool &sendValue, const Sections &sections, std::function<QString()> cameraKey)
    : QObject(parent)
    , m_form(form)
    , m_state(state)
    , m_sendValue(sendValue)
    , m_sections(sections)
    , m_cameraKey(std::move(cameraKey))
{
    setObjectName(QStringLiteral("schemeApplySection"));
}

namespace {

// The scheme's white-balance gains: each shown on its slider and sent.
void sendWhiteBalanceGains(SchemeApplySection *panel, CamSettingsForm *form, const QJsonObject &s)
{
    const struct
    {
        const char *key;
        Ctl slider;
        void (SchemeApplySection::*send)(int);
    } gains[] = {{"WhiteBalanceRed", Ctl::wBRed_horizontalSlider, &SchemeApplySection::setCameraWbRedValue},
                 {"WhiteBalanceGreen", Ctl::wBGreen_horizontalSlider, &SchemeApplySection::setCameraWbGreenValue},
                 {"WhiteBalanceBlue", Ctl::wBBlue_horizontalSlider, &SchemeApplySection::setCameraWbBlueValue}};
    for (const auto &g : gains) {
        if (!s.contains(QLatin1String(g.key)))
            continue;
        const int value = s.value(QLatin1String(g.key)).toInt();
        form->control<QSlider>(g.slider)->setValue(value);
        Q_EMIT(panel->*g.send)(value);
    }
}

} // namespace

void SchemeApplySection::apply(const QString &schemeName)
{
    if (!m_state.camera)
        return;
    auto *schemes = m_form->presetConfig_comboBox();
    const bool factory = schemes->currentData().isValid() && schemes->currentData().toInt() == -1;
    m_form->basicSettingsSave_btn()->setEnabled(!factory);
    m_form->advancedSettingsSave_btn()->setEnabled(!factory);
    if (factory) {
        applyFactory(schemeName);
        return;
    }

    m_sendValue = false;
    schemes->setEnabled(false);
    SettingIni *store = SettingIni::instance();
    store->setCurrentConfigurationName(schemeName);
    const QJsonObject s = clampSchemeToCamera(store->getConfigurationScheme(m_cameraKey(), schemeName), m_state.record);
    const auto has = [&s](const char *key) { return s.contains(QLatin1String(key)); };
    const auto integer = [&s](const char *key) { return s.value(QLatin1String(key)).toInt(); };
    const auto flag = [&s](const char *key) { return s.value(QLatin1String(key)).toBool(); };
    const auto slider = [this](Ctl name) { return m_form->control<QSlider>(name); };
    // A plain control goes out once through the binder, as a change on the
    // panel does, and its widgets follow.
    ControlBinder *binder = ControlBinder::of(parent());
    // The scheme keeps it under the control's scheme key.
    const auto applyPlain = [&](CameraControl id) {
        const CameraControlRow *row = cameraControlRow(id);
        if (!binder || !has(row->schemeKey))
            return;
        binder->apply(id, row->type == ControlValueType::Bool ? QVariant(flag(row->schemeKey))
                                                              : QVariant(integer(row->schemeKey)));
    };

    // A switch already showing the scheme's state still tells its handler,
    // which sends it: the camera may hold another state than the panel.
    const auto setSwitch = [this](Ctl name, bool on) {
        auto *button = m_form->control<QAbstractButton>(name);
        if (button->isChecked() == on)
            Q_EMIT button->toggled(on);
        else
            button->setChecked(on);
    };
    if (has("FlipHor"))
        setSwitch(Ctl::horizontalFlip_rBtn, flag("FlipHor"));
    if (has("FlipVer"))
        setSwitch(Ctl::verticalFlip_rBtn, flag("FlipVer"));

    int rotation = 0;
    if (has("RotateAngle")) {
        rotation = integer("RotateAngle");
        m_sections.rotation->turnTo(rotation);
        Q_EMIT signalResetRotateState(rotation);
        if (rotation != 0) {
            m_form->buildSection(Ctl::rotate_widget);
            QAbstractButton *button = m_sections.rotation->button(rotation);
            if (!button)
                button = m_sections.rotation->button(0);
            const QSignalBlocker block(button);
            button->setChecked(true);
        }
    }

    if (has("FocusMode")) {
        const int mode = integer("FocusMode");
        if (mode >= FocusModeAuto && mode <= FocusModeOnce) {
            m_form->focusAuto_rBtn()->setChecked(mode == FocusModeAuto);
            m_form->focusManual_rBtn()->setChecked(mode == FocusModeManual);
            m_form->focusOnce_rBtn()->setChecked(mode == FocusModeOnce);
        }
    }
    // With a nosepiece the focus follows the objective, not the scheme.
    if (has("FocusValue") && !m_sections.nosepiece->curIsNosepiece()) {
        slider(Ctl::focusValue_horizontalSlider)->setValue(integer("FocusValue"));
        Q_EMIT setCameraFocusValue(integer("FocusValue"));
    }
    if (has("FocusSpeed"))
        selectData(m_form->focusSpeed_comboBox(), integer("FocusSpeed"), false);
    applyFocusRegion(s, rotation);

    if (has("OZoom"))
        slider(Ctl::zoom_horizontalSlider)->setValue(integer("OZoom"));
    if (has("DZoom"))
        slider(Ctl::digitalZoom_horizontalSlider)->setValue(integer("DZoom"));
    if (has("ZoomSpeed"))
        selectData(m_form->zoomSpeed_comboBox(), integer("ZoomSpeed"), true);

    // The camera takes the compensation only in automatic exposure and the
    // time and gain only in manual: each group goes out while the camera is
    // in the mode that takes it, on the one way from the mode it is in to the
    // scheme's. A mode nobody chose is never passed through: a group the
    // scheme's mode does not take, with the camera in that mode already,
    // stays with the camera.
    const int expMode = has("ExposureMode") ? integer("ExposureMode") : 0;
    // The camera's own modes: the panel's buttons may show a stale record.
    const CameraInfo held = m_state.camera->getCameraInfo();
    // A button already checked still tells its handler when the camera is in
    // the other mode.
    const auto selectMode = [this](Ctl autoName, Ctl manualName, bool manual, bool cameraManual) {
        auto *wanted = m_form->control<QAbstractButton>(manual ? manualName : autoName);
        if (wanted->isChecked() && cameraManual != manual)
            Q_EMIT wanted->toggled(true);
        m_form->control<QAbstractButton>(autoName)->setChecked(!manual);
        m_form->control<QAbstractButton>(manualName)->setChecked(manual);
    };
    const auto selectExposure = [&](int mode) {
        if (mode == ExposureModeAuto || mode == ExposureModeManual)
            selectMode(Ctl::expAuto_rBtn, Ctl::expManual_rBtn, mode == ExposureModeManual,
                       held.exposure.mode == ExposureModeManual);
    };
    // The value goes to the camera once, even when the control shows it
    // already: then the notification alone tells the handler.
    const auto notifySlider = [&slider](Ctl name, int value) {
        QSlider *control = slider(name);
        if (control->value() == qBound(control->minimum(), value, control->maximum()))
            Q_EMIT control->valueChanged(value);
        else
            control->setValue(value);
    };
    const double factor = m_sections.exposure->displayFactor();
    auto *shutter = m_form->shutter_doubleSpinBox();
    const auto sendCompensation = [&] { applyPlain(CameraControl::ExposureCompensation); };
    const auto sendTimeAndGain = [&] {
        if (has("ExposureTime")) {
            const double shown = integer("ExposureTime") * factor;
            Q_EMIT shutter->valueChanged(shown);
            shutter->setValue(shown);
        }
        if (has("LongExposureTime")) {
            const int total = integer("ExposureTime") + integer("LongExposureTime");
            if (total != 0) {
                Q_EMIT shutter->valueChanged(total * factor);
                shutter->setValue(total * factor);
            }
        }
        applyPlain(CameraControl::ExposureGain);
    };
    if (has("GainUnit"))
        selectData(m_form->gainUnit_comboBox(), integer("GainUnit"), false);
    const bool manualExposureNow = held.exposure.mode == ExposureModeManual;
    if (expMode == ExposureModeAuto) {
        if (manualExposureNow)
            sendTimeAndGain();
        selectExposure(ExposureModeAuto);
        sendCompensation();
    } else if (expMode == ExposureModeManual) {
        if (!manualExposureNow)
            sendCompensation();
        selectExposure(ExposureModeManual);
        sendTimeAndGain();
    } else {
        sendCompensation();
        sendTimeAndGain();
    }
    applyRegion(RegionKind::Exposure, s, "ExposureRegion", "ExposureRegionEnable", "ExposureDisplayRegion",
                      rotation);

    // The gains go out in manual white balance only, on the way to the
    // scheme's mode as above: an automatic scheme on a camera balancing
    // automatically already leaves the gains to the camera.
    const int wbMode = has("WhiteBalanceMode") ? integer("WhiteBalanceMode") : 0;
    const auto selectWhiteBalance = [&](int mode) {
        if (mode == WbModeAuto || mode == WbModeManual)
            selectMode(Ctl::wBAuto_rBtn, Ctl::wBManual_rBtn, mode == WbModeManual,
                       held.whiteBalance.mode == WbModeManual);
    };
    const auto sendGains = [this, &s] { sendWhiteBalanceGains(this, m_form, s); };
    const bool manualBalanceNow = held.whiteBalance.mode == WbModeManual;
    if (wbMode == WbModeAuto) {
        if (manualBalanceNow)
            sendGains();
        selectWhiteBalance(WbModeAuto);
    } else {
        selectWhiteBalance(wbMode);
        sendGains();
    }
    // After the mode: a switch to manual white balance ends a local region.
    applyRegion(RegionKind::WhiteBalance, s, "WhiteBalanceRegion", "WhiteBalanceRegionEnable",
                      "WhiteBalanceDisplayRegion", rotation);
    const std::pair<const char *, Ctl> blackLevels[] = {{"BlackBalanceRed", Ctl::bBRed_horizontalSlider},
                                                        {"BlackBalanceGreen", Ctl::bBGreen_horizontalSlider},
                                                        {"BlackBalanceBlue", Ctl::bBBlue_horizontalSlider}};
    for (const auto &[key, name] : blackLevels)
        if (has(key))
            notifySlider(name, integer(key));
    // The black-balance region keeps the sensor's orientation.
    applyRegion(RegionKind::BlackBalance, s, "BlackBalanceRegion", "BlackBalanceRegionEnable",
                      "BlackBalanceDisplayRegion", 0);
    applyPlain(CameraControl::Hue);
    // The saturation is no plain control: its handler also shows the colour
    // mode.
    if (has("Saturation"))
        notifySlider(Ctl::saturation_horizontalSlider, integer("Saturation"));
    for (CameraControl id :
         {CameraControl::Contrast, CameraControl::Sharpness, CameraControl::Gamma, CameraControl::Drc})
        applyPlain(id);
    // After the saturation, whose handler already shows the colour mode of a
    // consistent scheme; a checked button sends its mode.
    if (has("Monochrome"))
        m_form->control<QAbstractButton>(flag("Monochrome") ? Ctl::colorModeMono_rBtn : Ctl::colorModeRGB_rBtn)
            ->setChecked(true);
    if (has("PowerlineFrequency")) {
        setSwitch(flag("PowerlineFrequency") ? Ctl::pLF50Hz_rBtn : Ctl::pLF60Hz_rBtn, true);
        m_form->control<QAbstractButton>(flag("PowerlineFrequency") ? Ctl::pLF60Hz_rBtn : Ctl::pLF50Hz_rBtn)
            ->setChecked(false);
    }
    applyPlain(CameraControl::Defog);
    applyPlain(CameraControl::Cac);
    applyPlain(CameraControl::Ldci);
    if (has("Negative"))
        setSwitch(Ctl::activeNegative_rBtn, flag("Negative"));
    applyPlain(CameraControl::SharpnessEnhancement);
    applyPlain(CameraControl::CacLevel);
    if (has("SceneMode"))
        selectData(m_form->scene_comboBox(), integer("SceneMode"), true);
    applyPlain(CameraControl::ContrastEnhancement);

    applyLeds(s);
    applyCurves(s);

    schemes->setEnabled(!m_sections.nosepiece->curIsNosepiece());
    if (has("tofAuxiliaryObjectiveLensChecked"))
        m_form->auxiliaryObjectiveLens_checkBox()->setChecked(flag("tofAuxiliaryObjectiveLensChecked"));
    m_sendValue = true;
}

void SchemeApplySection::applyFocusRegion(const QJsonObject &s, int rotation)
{
    const auto integer = [&s](const char *key) { return s.value(QLatin1String(key)).toInt(); };
    const auto flag = [&s](const char *key) { return s.value(QLatin1String(key)).toBool(); };
    const auto colour = [this, &s, integer](const char *prefix, QColor &target) {
        const QString p = QLatin1String(prefix);
        if (!s.contains(p + QLatin1String("R")))
            return;
        const int r = integer(qPrintable(p + QLatin1String("R"))), g = integer(qPrintable(p + QLatin1String("G"))),
                  b = integer(qPrintable(p + QLatin1String("B")));
        target = QColor(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        m_form->localFocusColor_tBtn()->setStyleSheet(colourStyle(target.red(), target.green(), target.blue()));
        SettingIni::instance()->setDrawProperty(DrawProperty::LocalFocusColor, target);
        // The camera's record keeps the colour for the next scheme saved.
        const bool grid = m_sections.regions->focusRegionVersion() == 1;
        const QColor c = target;
        (grid ? m_state.record.focus.region.color : m_state.record.focus.regionV2.color) = c;
        m_state.editCameraRecord([grid, c](CameraInfo &info) { (grid ? info.focus.region.color : info.focus.regionV2.color) = c; });
    };
    const auto checkRadio = [this](bool check) {
        (check ? m_form->enableLocalFocus_rBtn() : m_form->enableGlobalFocus_rBtn())->setChecked(true);
    };
    if (m_sections.regions->focusRegionVersion() == 1 && s.contains(QStringLiteral("FocusRegionEnable"))) {
        const bool check = flag("FocusRegionEnable");
        m_sections.regions->focusGrid().check = check;
        m_sections.regions->focusGrid().displayRegion = flag("FocusRegionDisplay");
        const int mode = integer("FocusRegionMode");
        int x = integer("FocusRegionX"), y = integer("FocusRegionY");
        colour("FocusRegionColor", m_sections.regions->focusGrid().color);
        // The camera takes a cell and its display only while the region is
        // on: the cell goes out with the region on, then the scheme's switch.
        Q_EMIT localFocusChosen(true);
        if (rotation < 1) {
            Q_EMIT focusRegionReceived(mode, x, y);
        } else {
            const FocusGridRegion &grid = m_sections.regions->focusGrid();
            const QRect turned = rotateRect(x, y, 0, 0, -rotation, grid.x.max, grid.y.max);
            x = turned.x();
            y = turned.y();
            Q_EMIT setFocusRegionUI(mode, x, y);
            Q_EMIT focusRegionChosen(mode, x, y);
        }
        Q_EMIT localFocusChosen(check);
        checkRadio(check);
    } else if (m_sections.regions->focusRegionVersion() == 2 && s.contains(QStringLiteral("FocusRegionV2Enable"))) {
        CameraControlRegion &r = m_sections.regions->focusRegionV2();
        r.check = flag("FocusRegionV2Enable");
        r.displayRegion = flag("FocusRegionV2DisplayRegion");
        r.sizeEditable = flag("FocusRegionV2SizeEditable");
        r.x = integer("FocusRegionV2X");
        r.y = integer("FocusRegionV2Y");
        r.width = integer("FocusRegionV2Width");
        r.height = integer("FocusRegionV2Height");
        colour("FocusRegionV2Color", r.color);
        if (!r.check) {
            BaseCamera::defaultFocusRegion(m_state.preview, r);
            r.displayRegion = true;
        }
        if (rotation > 0) {
            const QRect turned = rotateRect(r.x, r.y, r.width, r.height, -rotation, m_state.preview.width,
                                            m_state.preview.height);
            r.x = turned.x();
            r.y = turned.y();
            r.width = turned.width();
            r.height = turned.height();
        }
        Q_EMIT localFocusChosen(r.check);
        checkRadio(r.check);
    }
}

void SchemeApplySection::applyRegion(RegionKind kind, const QJsonObject &s, const char *prefix, const char *enableKey,
                                    const char *displayKey, int rotation)
{
    if (!s.contains(QLatin1String(enableKey)))
        return;
    const QString p = QLatin1String(prefix);
    const auto integer = [&s, &p](const char *suffix) { return s.value(p + QLatin1String(suffix)).toInt(); };
    CameraControlRegion &r = m_sections.regions->record(kind);
    r.check = s.value(QLatin1String(enableKey)).toBool();
    r.displayRegion = s.value(QLatin1String(displayKey)).toBool();
    r.x = integer("X");
    r.y = integer("Y");
    r.width = integer("Width");
    r.height = integer("Height");
    if (!r.check) {
        if (kind == RegionKind::Exposure)
            BaseCamera::defaultExposureRegion(r);
        else if (kind == RegionKind::WhiteBalance)
            BaseCamera::defaultWhiteBalanceRegion(r);
        else
            BaseCamera::defaultBlackBalanceRegion(r);
        r.displayRegion = true;
    }
    if (rotation > 0) {
        const QRect turned =
            rotateRect(r.x, r.y, r.width, r.height, -rotation, m_state.preview.width, m_state.preview.height);
        r.x = turned.x();
        r.y = turned.y();
        r.width = turned.width();
        r.height = turned.height();
    }
    const RegionsSection::Controls &names = RegionsSection::controls(kind);
    if (s.contains(p + QLatin1String("ColorR"))) {
        r.color = QColor(qBound(0, integer("ColorR"), 255), qBound(0, integer("ColorG"), 255),
                         qBound(0, integer("ColorB"), 255));
        m_form->control(names.colour)->setStyleSheet(colourStyle(r.color.red(), r.color.green(), r.color.blue()));
        const DrawProperty key = kind == RegionKind::Exposure       ? DrawProperty::LocalExpColor
                                 : kind == RegionKind::WhiteBalance ? DrawProperty::LocalWBColor
                                                                    : DrawProperty::LocalBBColor;
        SettingIni::instance()->setDrawProperty(key, r.color);
        // The camera's record keeps the colour for the next scheme saved.
        const QColor c = r.color;
        const auto store = [kind, c](CameraInfo &info) {
            (kind == RegionKind::Exposure       ? info.exposure.region.color
             : kind == RegionKind::WhiteBalance ? info.whiteBalance.region.color
                                                : info.blackBalance.region.color) = c;
        };
        store(m_state.record);
        m_state.editCameraRecord(store);
    }
    const bool check = r.check;
    m_sections.regions->toggle(kind, check);
    m_form->control<QAbstractButton>(check ? names.local : names.global)->setChecked(true);
    m_sections.regions->tellView(kind);
}

void SchemeApplySection::applyLeds(const QJsonObject &s)
{
    // The sectors as stored, then the press handler shows them as a press
    // would; the level to the LED slider and its spin box. The camera gets
    // the outcome in one request: the press sends only to a camera that
    // takes all segments at once, and a slider already at the level sends
    // nothing, so the scheme's levels would stop at the panel.
    RoundButton *ring = m_form->ledControls_roundBtn();
    m_sections.leds->setHold(true);
    for (int n = 0; n < 4; ++n) {
        const QString level = QStringLiteral("LEDPart%1").arg(n + 1), checked = QStringLiteral("LED%1Checked").arg(n + 1);
        if (s.contains(level))
            ring->setSectorValue(n, s.value(level).toInt());
        if (s.contains(checked))
            ring->setSectorEnabled(n, s.value(checked).toInt() != 0);
    }
    m_sections.leds->ringPressed();
    const int last = s.value(QStringLiteral("LastLedLevel")).toInt();
    m_form->led_horizontalSlider()->setValue(last);
    m_form->led_spinBox()->setValue(last);
    m_sections.leds->setHold(false);
    if (!m_state.camera || !m_state.record.led.supported)
        return;
    m_sections.leds->sendAll();
    // Then the record: the ring's levels and states (a slider already at the
    // level did not hand them on) and the scheme's level rather than the one
    // the press showed.
    const QMap<int, int> levels = ring->sectorValues();
    const QMap<int, bool> states = ring->sectorEnabledMap();
    for (LedPart &part : m_state.record.led.parts) {
        if (levels.contains(part.index))
            part.level = levels.value(part.index);
        part.checked = states.value(part.index, false) ? 1 : 0;
    }
    m_state.record.led.lastLevel = last;
    const LedInfo led = m_state.record.led;
    m_state.editCameraRecord([led](CameraInfo &info) {
        for (LedPart &part : info.led.parts) {
            for (const LedPart &shown : led.parts) {
                if (shown.index == part.index) {
                    part.level = shown.level;
                    part.checked = shown.checked;
                }
            }
        }
        info.led.lastLevel = led.lastLevel;
    });
}

void SchemeApplySection::applyCurves(const QJsonObject &s)
{
    if (s.contains(QStringLiteral("Histogram"))) {
        const QJsonObject h = s.value(QStringLiteral("Histogram")).toObject();
        std::vector<HistogramBoundaryInfo> list;
        for (const QJsonValue &v : h.value(QStringLiteral("Boundaries")).toArray()) {
            const QJsonObject b = v.toObject();
            HistogramBoundaryInfo info;
            info.channel = b.value(QStringLiteral("Channel")).toInt();
            // Boundaries are grey levels of one channel.
            if (info.channel < 0 || info.channel > 2)
                continue;
            info.lower = qBound(0, b.value(QStringLiteral("Lower")).toInt(), 255);
            info.upper = qBound(info.lower, b.value(QStringLiteral("Upper")).toInt(), 255);
            list.push_back(info);
        }
        m_form->histogramEnable_checkBox()->setChecked(h.value(QStringLiteral("Enable")).toBool());
        m_sections.histogram->receiveBoundaries(std::move(list));
    }
    if (s.contains(QStringLiteral("Gamma"))) {
        const QJsonObject g = s.value(QStringLiteral("Gamma")).toObject();
        const int mode = g.value(QStringLiteral("Mode")).toInt();
        QVector<QPointF> points;
        for (const QJsonValue &v : g.value(QStringLiteral("Points")).toArray()) {
            const QJsonObject p = v.toObject();
            points.append(QPointF(qBound(0.0, p.value(QStringLiteral("X")).toDouble(), 255.0),
                                  qBound(0.0, p.value(QStringLiteral("Y")).toDouble(), 255.0)));
        }
        // The check box sends the mode, the curve view's change signal the
        // points (when the curve is in use).
        m_form->gammaCurveEnable_cBox()->setChecked(mode == GammaModeCurve);
        m_form->gamma_graphicsView()->setCurvePoints(points);
        // The points also when the view showed them already or the curve is
        // not in use: the camera keeps the scheme's curve either way.
        if (points.size() >= 2)
            Q_EMIT setCameraGammaBezierCurve(points);
    }
}

void SchemeApplySection::applyFactory(const QString &schemeName)
{
    Q_EMIT resetCameraAdvancedSettings();
    Q_EMIT resetCameraBasicSettings();
    m_form->buildSection(Ctl::rotate_widget);
    if (QAbstractButton *upright = m_sections.rotation->button(0))
        upright->click();
    m_form->gamma_graphicsView()->resetCurve(false);
    {
        auto *presets = m_form->roiRegion_ComboBox();
        const QSignalBlocker block(presets);
        presets->setCurrentIndex(0);
    }
    m_sections.regions->resetRoi(m_state.preview, m_sections.rotation->angle());
    SettingIni::instance()->setCurrentConfigurationName(schemeName);
    const CameraInfo record = m_state.camera->getCameraInfo();
    if (record.focus.value.supported) {
        m_form->regionSizeEditable_checkBox()->setChecked(record.focus.regionV2.enable);
        m_form->displayFocusRegion_checkBox()
            ->setChecked(record.focus.regionV2.enable || record.focus.region.enable);
    }
    if (record.tofSupported)
        m_form->auxiliaryObjectiveLens_checkBox()->setChecked(false);
}
