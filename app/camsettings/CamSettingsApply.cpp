// CamSettings: applying a camera record to the panel. Every control is
// shown, then filled from the record in a fixed order, so that each slider
// reports exactly one value change (its slot sends the value back to the
// camera); sections the camera lacks are hidden as they are reached.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <iterator>
#include <utility>

#include "calibration/SObjectiveButton.h"
#include "camera/control/ControlSupport.h"
#include "camsettings/BalanceSection.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/RotationSection.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/FocusSection.h"
#include "camsettings/GammaCurveSection.h"
#include "camsettings/LedSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/PhotoResolutionSection.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/RegionsSection.h"
#include "camsettings/ZoomSection.h"
#include "foundation/SettingIni.h"
#include "video/CameraPlayThread.h"

namespace {

// Looks up one colour of the drawing settings. The fallback stands in for a missing key only, so a
// stored value is returned as it is, even when it holds no colour.
QColor drawColour(const QMap<QString, QVariant> &draw, const char *key, const QColor &fallback)
{
    const auto it = draw.constFind(QLatin1String(key));
    if (it == draw.constEnd())
        return fallback;
    return it->value<QColor>(); // a value that is no colour gives an invalid one
}

} // namespace

// The order matters. The sections are built first because the sweeps of showAllControls use
// findChildren, which finds only widgets that already exist. Filling then hides what this camera
// lacks, and refreshControlVisibility runs on the filled panel. The last two calls get the
// caller's record, not m_camInfo, so the region colours that initCameraInfo writes into its own
// copy are not in what they receive.
void CamSettings::applyCameraInfo(const CameraInfo &info)
{
    // A camera's record reaches every section: all of them are made now.
    ui->buildAllSections();
    // Undoes the hiding done for an earlier camera. Much of initCameraInfo only hides, so without
    // this step a control dropped for one camera would stay hidden for the next one that has it.
    showAllControls();
    initCameraInfo(info);
    refreshControlVisibility(info);
    m_nosepiece->applyRecord(info);
}

// Works in two stages: sweeps by widget type over the whole child tree, then single widgets by
// name. The named steps come second because some of them reverse what a sweep has just done.
void CamSettings::showAllControls()
{
    for (QWidget *widget : findChildren<QLabel *>())
        widget->show();
    for (QWidget *widget : findChildren<QGroupBox *>())
        widget->show();
    for (QWidget *widget : findChildren<QPushButton *>())
        widget->show();
    for (QWidget *widget : findChildren<QSlider *>())
        widget->show();
    for (QRadioButton *button : findChildren<QRadioButton *>()) {
        button->setEnabled(true);
        button->show();
    }
    // Not the tab bar's own scroll arrows: shown without a need they lie
    // over the first tab's title.
    for (QToolButton *button : findChildren<QToolButton *>())
        if (!button->objectName().isEmpty() && !tabBar()->isAncestorOf(button))
            button->show();
    // hidePopup closes a list that is still open, since initCameraInfo goes on to clear and refill
    // some of these combo boxes.
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        combo->show();
        combo->hidePopup();
    }
    // QAbstractSpinBox is the common base of QSpinBox and QDoubleSpinBox, so one sweep covers
    // both.
    for (QWidget *widget : findChildren<QAbstractSpinBox *>())
        widget->show();
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        box->setEnabled(true);
        box->show();
    }
    for (QProgressBar *bar : findChildren<QProgressBar *>()) {
        bar->setEnabled(true);
        bar->show();
    }
    // Must stay after the QCheckBox sweep, which enables each box it finds; placed earlier, this
    // box would end up enabled again.
    auto *ffc = ui->ffcEnable_cBox();
    ffc->setChecked(false);
    ffc->setEnabled(false);
    ui->exportFFCData_btn()->setEnabled(false);
    // The QLabel sweep may have shown this label, so it is hidden again here.
    ui->ffcCurrentNum_lab()->hide();
    for (QWidget *control : QWidgetList{ui->focus_line(), ui->nosepiece_line(), ui->zoom_line(), ui->exp_line(),
                                        ui->wB_line(), ui->bB_line(), ui->roi_line(), ui->ffc_line(),
                                        ui->histogram_line(), ui->gammaCurve_line(), ui->func_line(),
                                        ui->focusOnce_widget()})
        control->show();
    for (QWidget *control : QWidgetList{ui->focus_btn(), ui->exp_btn(), ui->wB_btn(), ui->generalWB_btn(),
                                        ui->func_btn(), ui->bB_btn(), ui->nosepiece_widget()})
        control->setEnabled(true);
    for (QWidget *control : QWidgetList{ui->focusSettings_widget(), ui->focusRegion_widget(), ui->zoom_btn(),
                                        ui->zoomSettings_widget(), ui->expSettings_widget(), ui->wBSettings_widget(),
                                        ui->generalWB_btn(), ui->generalWBSettings_widget(), ui->func_widget(),
                                        ui->bBSettings_widget(), ui->led_widget(), ui->ffc_widget(),
                                        ui->histogram_widget(), ui->nosepiece_widget()})
        control->show();
    ui->gamma_btn()->setEnabled(true);
    ui->gamma_widget()->show();
    ui->rotate_btn()->setEnabled(true);
    ui->rotate_widget()->show();
    ui->rotate_line()->show();
    // Kept last so that no sweep or named show above can bring these buttons back.
    m_nosepiece->hideButtons();
}

// Copies the record into m_camInfo and fills the panel from that copy, section by section.
// sendValue is false from the first line to the last, so an early return added in between would
// leave it false for good.
void CamSettings::initCameraInfo(const CameraInfo &record)
{
    m_flags.sendValue = false;
    m_camInfo = record;

    // Region colours of the drawing settings.
    const QMap<QString, QVariant> draw = SettingIni::instance()->getDrawPropertiesByKey();
    // The colours go in before the camera gets the record, so the camera thread and the sections
    // see the same ones. Focus has two region records, and both take the one focus colour.
    const QColor focusColour = drawColour(draw, "LocalFocusColor", QColor(85, 0, 255));
    m_camInfo.focus.region.color = focusColour;
    m_camInfo.focus.regionV2.color = focusColour;
    m_camInfo.exposure.region.color = drawColour(draw, "LocalExpColor", QColor(0, 255, 0));
    m_camInfo.whiteBalance.region.color = drawColour(draw, "LocalWBColor", QColor(85, 255, 255));
    m_camInfo.blackBalance.region.color = drawColour(draw, "LocalBBColor", QColor(255, 255, 0));
    // The camera object's state belongs to its own thread: the record is
    // handed over through a queued assignment, never written from here.
    if (m_camera)
        m_camera->setCameraInfo(m_camInfo);

    // A reference to the member, not a second copy: it includes the colours set above, and a later
    // change to m_camInfo would show through it.
    const CameraInfo &info = m_camInfo;
    const CaptureCapability &selected = info.captureCapability;
    for (const auto &[format, list] : info.captureCapabilities)
        for (const CaptureCapability &capability : list)
            qDebug().noquote() << "CaptureCapability," << capability;
    qDebug().noquote() << "initCameraInfo selectCaptureCap:" << selected;

    // Stream format.
    {
        auto *formats = ui->format_comboBox();
        // clear and addItem move the current index; unblocked, each move would run the connected
        // slots on a half-filled list.
        const QSignalBlocker block(formats);
        formats->clear();
        // The number of the format travels as item data, so the selection below is found by value
        // and not by the displayed name.
        for (const auto &[format, list] : info.captureCapabilities)
            formats->addItem(CameraPlayThread::streamFormatName(format), int(format));
        // findData gives -1 for a format that is not in the list, and qMax turns that into 0, the
        // first entry. With an empty list the combo box simply has no selection.
        formats->setCurrentIndex(qMax(0, formats->findData(selected.format)));
    }
    // Preview resolution: the selected capture capability, which is also
    // what the capture thread opens the stream with.
    {
        auto *resolutions = ui->previewRes_comboBox();
        const QSignalBlocker block(resolutions);
        resolutions->clear();
        // A format without capabilities leaves the list empty, so the text parsed below is empty
        // too.
        const auto it = info.captureCapabilities.find(StreamFormat(selected.format));
        if (it == info.captureCapabilities.end())
            qWarning() << "initCameraInfo: no capabilities for the selected format" << selected.format;
        else
            for (const CaptureCapability &capability : it->second)
                if (!capability.superResolution)
                    resolutions->addItem(capability.resolution.text);
        // When the selected text is not listed, for example because its entry is a super
        // resolution one and was skipped, the combo box keeps the first item, which Qt selects
        // when an empty list gets its first entry.
        const int index = resolutions->findText(selected.resolution.text);
        if (index >= 0)
            resolutions->setCurrentIndex(index);
        // Read back from the combo box, not from the record, so the member matches what the list
        // really shows. It is set before the signal, so a directly connected slot already finds
        // the new value.
        m_previewResolution = parseResolutionText(resolutions->currentText());
        // The blocker silences only the combo box; this signal comes from the panel itself and
        // still goes out.
        Q_EMIT signalCurResolution(m_previewResolution);
    }
    // Photo resolution: the record's, or with super resolution the largest
    // capture size enlarged.
    fillPhotoResolutions(StreamFormat(selected.format),
                         m_photo->startText(StreamFormat(selected.format), info.snapResolution.text));
    setFpsListforCurRes();
    setBitrateListforCurRes();
    // The lists are filled first and hidden afterwards, so a hidden combo box still holds values
    // of the current camera.
    if (!info.resolutionSelectable)
        ui->hideControls({Ctl::previewRes_label, Ctl::previewRes_comboBox, Ctl::photoRes_label, Ctl::photoRes_comboBox,
                      Ctl::superResolution_btn});
    if (!info.fpsSelectable)
        ui->hideControls({Ctl::fps_label, Ctl::fps_comboBox});
    if (!info.bitrateSelectable)
        ui->hideControls({Ctl::bitrate_label, Ctl::bitrate_comboBox});
    if (!info.formatSelectable)
        ui->hideControls({Ctl::format_label, Ctl::format_comboBox});

    // Flip and mirror.
    if (info.flipMirrorSupported) {
        ui->horizontalFlip_rBtn()->setChecked(info.mirror);
        ui->verticalFlip_rBtn()->setChecked(info.flip);
    } else {
        ui->hideControls({Ctl::flip_label, Ctl::horizontalFlip_rBtn, Ctl::verticalFlip_rBtn});
    }

    // ROI availability.
    if (!info.roiRegion.enable) {
        ui->hideControls({Ctl::roi_btn, Ctl::roi_widget, Ctl::roi_line});
        // Unchecking also makes the visibility test below fail, whatever state the last camera
        // left in the box.
        ui->chooseRoi_checkBox()->setChecked(false);
    } else {
        ui->chooseRoi_checkBox()->setChecked(m_regions->savedRoiChecked());
    }
    // Set directly because setChecked emits toggled only on a change: a box already in the right
    // state would run no slot. With ROI available but unchecked, the chooser stays hidden.
    for (QWidget *control : QWidgetList{ui->chooseRoi_widget(), ui->roiRegion_ComboBox()})
        control->setVisible(info.roiRegion.enable && ui->chooseRoi_checkBox()->isChecked());
    resetRoiRegion();
    m_regions->restoreRoiPresetAtNextToggle();
    ui->montorCenter_btn()->setVisible(info.motorCenterSupported);
    m_focus->applyRecord(info);

    m_exposure->applyRecord(info.exposure);

    m_balance->applyWhiteBalance(info.whiteBalance);
    m_balance->applyBlackBalance(info.blackBalance);

    // Rotation.
    m_rotation->applyRecord(info);

    // Image adjustment. Filling a slider may send its value, so the
    // requests keep this order; a plain control of the form not listed here
    // follows in the form's order. Saturation has a handler of its own and
    // is no plain row.
    static const CameraControl kFillOrder[] = {
        CameraControl::Hue,       CameraControl::Saturation, CameraControl::Contrast, CameraControl::Sharpness,
        CameraControl::Gamma,     CameraControl::Drc,        CameraControl::CacLevel,
        CameraControl::ContrastEnhancement,
    };
    // A control without a range is not skipped: it goes through fillRange with a default
    // ControlRange.
    const auto fillPlain = [&](const CamSettingsForm::PlainControl &row) {
        const ControlSupport support = controlSupport(info, static_cast<CameraControl>(row.control));
        ui->fillRange(row, support.hasRange ? support.range : ControlRange(), true);
    };
    const std::vector<CamSettingsForm::PlainControl> &plainRows = CamSettingsForm::plainControls();
    // An id with no row in the form matches nothing and is passed over without error.
    for (CameraControl id : kFillOrder) {
        if (id == CameraControl::Saturation) {
            if (info.saturation.supported)
                ui->fillRange(Ctl::saturation_horizontalSlider, Ctl::saturation_spinBox, info.saturation, true);
            else
                ui->hideControls({Ctl::saturation_label, Ctl::saturation_horizontalSlider, Ctl::saturation_spinBox});
            continue;
        }
        for (const CamSettingsForm::PlainControl &row : plainRows)
            if (row.control == int(id))
                fillPlain(row);
    }
    // Second pass for rows not named in kFillOrder, so a row newly added to the form is filled
    // without an entry there. A plain row for Saturation would be filled by neither pass: the
    // first leaves it early, and this one finds its id in the list.
    for (const CamSettingsForm::PlainControl &row : plainRows)
        if (std::find(std::begin(kFillOrder), std::end(kFillOrder), CameraControl(row.control)) == std::end(kFillOrder))
            fillPlain(row);

    m_zoom->applyRecord(info);

    // Switches.
    if (info.monochromeSupported) {
        // Both buttons are blocked, since checking one of an exclusive pair unchecks the other and
        // each would emit toggled.
        auto *mono = ui->colorModeMono_rBtn();
        auto *rgb = ui->colorModeRGB_rBtn();
        const QSignalBlocker blockMono(mono);
        const QSignalBlocker blockRgb(rgb);
        (info.monochrome ? mono : rgb)->setChecked(true);
    } else {
        ui->hideControls({Ctl::colorMode_label, Ctl::colorModeRGB_rBtn, Ctl::colorModeMono_rBtn});
    }
    // True selects 50 Hz and false 60 Hz. Unlike the colour mode pair, these buttons are not
    // blocked, so a change of state reaches their slots.
    if (info.powerlineFrequencySupported)
        (info.powerlineFrequency ? ui->pLF50Hz_rBtn() : ui->pLF60Hz_rBtn())->setChecked(true);
    else
        ui->hideControls({Ctl::powerLineFrequency_label, Ctl::pLF50Hz_rBtn, Ctl::pLF60Hz_rBtn});
    // Not static, unlike kFillOrder: the rows hold values of this record, and a static table would
    // keep those of the first camera.
    const struct
    {
        bool supported, state;
        Ctl button, label;
    } switches[] = {
        {info.defogSupported, info.defog, Ctl::activeDefog_rBtn, Ctl::defog_label},
        {info.cacSupported, info.cac, Ctl::activeCAC_rBtn, Ctl::cAC_label},
        {info.ldciSupported, info.ldci, Ctl::activeLDCI_rBtn, Ctl::lDCI_label},
        {info.negativeSupported, info.negative, Ctl::activeNegative_rBtn, Ctl::negative_label},
        {info.sharpnessEnhancementSupported, info.sharpnessEnhancement, Ctl::shaEnhance_rBtn, Ctl::shaEnhance_label},
    };
    for (const auto &s : switches) {
        if (s.supported) {
            ui->control<QAbstractButton>(s.button)->setChecked(s.state);
        } else {
            // The button is only hidden and keeps its check state, so listeners are told
            // explicitly that negative is off.
            if (s.button == Ctl::activeNegative_rBtn)
                Q_EMIT setNegativeStatus(false);
            ui->hideControls({s.label, s.button});
        }
    }
    auto *highPerformance = highPerformanceCheckBox();
    if (info.highPerformanceSupported)
        highPerformance->setChecked(info.highPerformance);
    // Hidden whether supported or not. Support is kept in the dynamic property "Enable", which is
    // separate from Qt's own "enabled" property and does not change whether the box accepts input.
    highPerformance->hide();
    highPerformance->setProperty("Enable", info.highPerformanceSupported);
    m_flags.highPerformanceSwitching = false;
    if (info.pid > 0)
        ui->hideControls({Ctl::changeIP_btn});

    m_leds->applyRecord(info);
    m_histogram->applyRecord(info);
    if (!info.ffcSupported)
        ui->hideControls({Ctl::ffc_btn, Ctl::ffc_widget, Ctl::ffc_line});
    auto *ffcCount = ui->ffcNum_spinbox();
    // The range comes before the value because setValue clamps to it: a stored 150 becomes 99 and
    // a stored 0 becomes 1. With nothing stored, the count is 5.
    ffcCount->setRange(1, 99);
    const QVariant storedCount = SettingIni::instance()->getFFCProperties().value(int(FFCProperty::FFCNum));
    ffcCount->setValue(storedCount.isValid() ? storedCount.toInt() : 5);
    m_gamma->applyRecord(info);

    // One page is a twentieth of the slider's span, but at least 1: a range of 0 to 100 gives 5,
    // while 0 to 10 gives 10 / 20 = 0 and is raised to 1. It runs after the fills above because it
    // reads the ranges they set.
    for (QSlider *slider : findChildren<QSlider *>())
        slider->setPageStep(qMax(1, (slider->maximum() - slider->minimum()) / 20));
    m_focus->applyDistanceRecord(info);

    m_flags.sendValue = true;
}
