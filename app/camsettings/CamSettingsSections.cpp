// CamSettings: the panel's slots that hand their work to a section, and
// the sections' requests passed on as the panel's own signals (a section
// knows its form, not the panel).
#include "camsettings/CamSettings.h"

#include "camsettings/BalanceSection.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/FlatFieldSection.h"
#include "camsettings/FocusSection.h"
#include "camsettings/GammaCurveSection.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/LedSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/PhotoResolutionSection.h"
#include "camsettings/RegionsSection.h"
#include "camsettings/SchemeApplySection.h"
#include "camsettings/SchemesSection.h"
#include "camsettings/RotationSection.h"
#include "camsettings/StreamSection.h"
#include "dialogs/SColorCurveChartView.h"
#include "dialogs/RoundButton.h"

// Joins the panel to its sections in both directions. Going out, connectSections ties the
// sections' signals to signals of the panel, so that outside code needs to know only the panel; a
// few are tied to panel slots instead, where the panel has work of its own to do. Coming in, the
// short slots and getters below pass a control's change, a camera reply or a question to the
// section that owns the matter, adding the preview size and rotation angle where the region of
// interest needs them. The section objects must exist before connectSections runs, and it must run
// once, since a second run would deliver each signal twice.
void CamSettings::connectSections()
{
    // A signal tied to a signal passes its arguments on unchanged with no panel code between. A
    // new section signal reaches listeners of the panel only after it gets a line like these.
    connect(m_regions, &RegionsSection::expRegionStatusChanged, this, &CamSettings::expRegionStatusChanged);
    connect(m_regions, &RegionsSection::wBRegionStatusChanged, this, &CamSettings::wBRegionStatusChanged);
    connect(m_regions, &RegionsSection::bBRegionStatusChanged, this, &CamSettings::bBRegionStatusChanged);
    connect(m_regions, &RegionsSection::roiRegionStatusChanged, this, &CamSettings::roiRegionStatusChanged);
    connect(m_regions, &RegionsSection::roiCropStatusChanged, this, &CamSettings::roiCropStatusChanged);
    connect(m_regions, &RegionsSection::setCameraRoiRegion, this, &CamSettings::setCameraRoiRegion);
    connect(m_regions, &RegionsSection::setCameraExpRegion, this, &CamSettings::setCameraExpRegion);
    connect(m_regions, &RegionsSection::setCameraWBRegion, this, &CamSettings::setCameraWBRegion);
    connect(m_regions, &RegionsSection::setBlackBalanceRegion, this, &CamSettings::setBlackBalanceRegion);
    connect(m_balance, &BalanceSection::setCameraWbMode, this, &CamSettings::setCameraWbMode);
    connect(m_balance, &BalanceSection::setCameraWhiteBalanceOnce, this, &CamSettings::setCameraWhiteBalanceOnce);
    connect(m_balance, &BalanceSection::setBlackBalanceRedValue, this, &CamSettings::setBlackBalanceRedValue);
    connect(m_balance, &BalanceSection::setBlackBalanceGreenValue, this, &CamSettings::setBlackBalanceGreenValue);
    connect(m_balance, &BalanceSection::setBlackBalanceBlueValue, this, &CamSettings::setBlackBalanceBlueValue);
    connect(m_balance, &BalanceSection::resetBlackBalance, this, &CamSettings::resetBlackBalance);
    connect(m_histogram, &HistogramSection::setHistogramBoundaries, this, &CamSettings::setHistogramBoundaries);
    connect(m_histogram, &HistogramSection::calcHistogramInfos, this, &CamSettings::calcHistogramInfos);
    connect(m_histogram, &HistogramSection::setHistogramStatus, this, &CamSettings::setHistogramStatus);
    connect(m_flatField, &FlatFieldSection::startFFCCapture, this, &CamSettings::startFFCCapture);
    connect(m_flatField, &FlatFieldSection::setFFCAverageFrame, this, &CamSettings::setFFCAverageFrame);
    connect(m_flatField, &FlatFieldSection::setFFCStatus, this, &CamSettings::setFFCStatus);
    connect(m_rotation, &RotationSection::signalVideoRotate, this, &CamSettings::signalVideoRotate);
    connect(m_rotation, &RotationSection::signalCurVideoRotate, this, &CamSettings::signalCurVideoRotate);
    connect(m_rotation, &RotationSection::videoRotateStatusChanged, this, &CamSettings::videoRotateStatusChanged);
    connect(m_exposure, &ExposureSection::setCameraExpTime, this, &CamSettings::setCameraExpTime);
    connect(m_exposure, &ExposureSection::setCameraLongExpTime, this, &CamSettings::setCameraLongExpTime);
    // resetControlValues emits this same panel signal itself, with 0.0, so listeners hear it from
    // two sources.
    connect(m_exposure, &ExposureSection::exposureTimeChanged, this, &CamSettings::exposureTimeChanged);
    connect(m_focus, &FocusSection::setCameraFocusMode, this, &CamSettings::setCameraFocusMode);
    connect(m_focus, &FocusSection::setCameraFocusOnce, this, &CamSettings::setCameraFocusOnce);
    connect(m_focus, &FocusSection::getCameraFocusValue, this, &CamSettings::getCameraFocusValue);
    connect(m_focus, &FocusSection::getCameraFocusState, this, &CamSettings::getCameraFocusState);
    connect(m_focus, &FocusSection::getCameraTofDistance, this, &CamSettings::getCameraTofDistance);
    connect(m_focus, &FocusSection::sendCameraFocusState, this, &CamSettings::sendCameraFocusState);
    connect(m_focus, &FocusSection::focusRegionChanged, this, &CamSettings::focusRegionChanged);
    connect(m_focus, &FocusSection::focusRegionV2StatusChanged, this, &CamSettings::focusRegionV2StatusChanged);
    connect(m_focus, &FocusSection::setFocusRegionFollowCursorPos, this, &CamSettings::setFocusRegionFollowCursorPos);
    connect(m_focus, &FocusSection::setFocusRegionUI, this, &CamSettings::setFocusRegionUI);
    connect(m_focus, &FocusSection::setCameraFocusRegion, this, &CamSettings::setCameraFocusRegion);
    connect(m_focus, &FocusSection::setQuickFocusBarColor, this, &CamSettings::setQuickFocusBarColor);
    // Ends in a panel slot, not a signal: the focus section's own choice of a local region takes
    // the same path as the scheme's choice, connected further down.
    connect(m_focus, &FocusSection::localRegionChosen, this, &CamSettings::on_enableLocalFocus_rBtn_toggled);
    connect(m_gamma, &GammaCurveSection::setGammaMode, this, &CamSettings::setGammaMode);
    connect(m_gamma, &GammaCurveSection::setCameraGammaBezierCurve, this, &CamSettings::setCameraGammaBezierCurve);
    connect(m_leds, &LedSection::setCameraAllLed, this, &CamSettings::setCameraAllLed);
    connect(m_photo, &PhotoResolutionSection::setPictureResolution, this, &CamSettings::setPictureResolution);
    // Choosing a size in the stream section only stores it and emits signalCurResolution. The
    // reset of the region of interest and previewResChanged belong to onRecvPreviewResChanged, the
    // reply slot.
    connect(m_stream, &StreamSection::previewSizeChosen, this, &CamSettings::setPreviewResolution);
    connect(m_nosepiece, &NosepieceSection::objectiveButtonClicked, this, &CamSettings::onObjectiveButtonClicked);
    connect(m_nosepiece, &NosepieceSection::signalNosepieceUiChanged, this, &CamSettings::signalNosepieceUiChanged);
    connect(m_nosepiece, &NosepieceSection::signalSendCurNosepieceIndex, this,
            &CamSettings::signalSendCurNosepieceIndex);
    connect(m_nosepiece, &NosepieceSection::signalCurCalibra, this, &CamSettings::signalCurCalibra);
    connect(m_nosepiece, &NosepieceSection::signalCalibrateData, this, &CamSettings::signalCalibrateData);
    connect(m_nosepiece, &NosepieceSection::signalSetDrawMode, this, &CamSettings::signalSetDrawMode);
    // A scheme chosen through the nosepiece runs the combo box's own slot, and so reaches
    // SchemeApplySection::apply in the same way as a choice in the list.
    connect(m_nosepiece, &NosepieceSection::schemeActivated, this, &CamSettings::on_presetConfig_comboBox_activated);
    connect(m_schemeApply, &SchemeApplySection::signalResetRotateState, this, &CamSettings::signalResetRotateState);
    connect(m_schemeApply, &SchemeApplySection::setCameraFocusValue, this, &CamSettings::setCameraFocusValue);
    connect(m_schemeApply, &SchemeApplySection::setCameraWbRedValue, this, &CamSettings::setCameraWbRedValue);
    connect(m_schemeApply, &SchemeApplySection::setCameraWbGreenValue, this, &CamSettings::setCameraWbGreenValue);
    connect(m_schemeApply, &SchemeApplySection::setCameraWbBlueValue, this, &CamSettings::setCameraWbBlueValue);
    // The gamma section feeds this panel signal too, as the focus section feeds setFocusRegionUI
    // below. A listener cannot tell an edited value from one that came with a scheme.
    connect(m_schemeApply, &SchemeApplySection::setCameraGammaBezierCurve, this,
            &CamSettings::setCameraGammaBezierCurve);
    connect(m_schemeApply, &SchemeApplySection::resetCameraBasicSettings, this, &CamSettings::resetCameraBasicSettings);
    connect(m_schemeApply, &SchemeApplySection::resetCameraAdvancedSettings, this,
            &CamSettings::resetCameraAdvancedSettings);
    connect(m_schemeApply, &SchemeApplySection::setFocusRegionUI, this, &CamSettings::setFocusRegionUI);
    connect(m_schemeApply, &SchemeApplySection::localFocusChosen, this, &CamSettings::on_enableLocalFocus_rBtn_toggled);
    // The last two go into panel slots, so the panel handles a scheme's focus region itself
    // instead of passing it straight out. The two entries are separate slots and must not be
    // swapped: one is for a region received, the other for one chosen.
    connect(m_schemeApply, &SchemeApplySection::focusRegionReceived, this, &CamSettings::onRecvCameraFocusRegion);
    connect(m_schemeApply, &SchemeApplySection::focusRegionChosen, this, &CamSettings::onSetFocusRegion);
}

// Works by the scheme's name, not its place in the list, so the order of the combo box does not
// matter here.
void CamSettings::on_presetConfig_comboBox_activated(const QString &schemeName) { m_schemeApply->apply(schemeName); }

// ---- histogram ----

std::vector<HistogramBoundaryInfo> CamSettings::histogramBoundaries() const { return m_histogram->boundaries(); }
// A toggled signal also comes when code changes the box. The camera's histogram reply and the
// untick in resetControlValues therefore end here as well, if they change the state.
void CamSettings::on_histogramEnable_checkBox_toggled(bool checked) { m_histogram->enableToggled(checked); }
// The new index is dropped in this slot and the next; the section is told only that the choice
// changed. Filling the lists in initPanelUi is done with signals blocked, so it does not count as
// a choice.
void CamSettings::on_histogramChannel_comboBox_currentIndexChanged(int) { m_histogram->channelChanged(); }
void CamSettings::on_histogramDisplayMode_comboBox_currentIndexChanged(int) { m_histogram->displayModeChanged(); }
void CamSettings::onHistogramHiddenStatusChanged(bool isHidden) { m_histogram->hiddenChanged(isHidden); }
// editingFinished carries no value and does not say which box it came from, so the box itself is
// handed over. Qt emits it on Enter and on loss of focus, so a call does not prove that the number
// changed.
void CamSettings::on_histogramLeft_spinBox_editingFinished() { m_histogram->boundsEdited(ui->histogramLeft_spinBox()); }
void CamSettings::on_histogramRight_spinBox_editingFinished() { m_histogram->boundsEdited(ui->histogramRight_spinBox()); }
void CamSettings::onHistogramCursorChanged(int index, bool leftCursor, double key)
{
    m_histogram->cursorChanged(index, leftCursor, key);
}
// Goes straight out as the panel's signal; the histogram section is not told about the click.
void CamSettings::on_histogramOnce_btn_clicked() { Q_EMIT setHistogramCalcBoundariesOnce(); }
void CamSettings::onRecvHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos)
{
    // The parameter is this slot's own copy, so its buffer can be handed on without copying the
    // list again. Nothing may read infos after this line.
    m_histogram->receiveBoundaries(std::move(infos));
}
void CamSettings::onRecvHistogramInfos(std::vector<HistogramChannelInfo> infos) { m_histogram->receiveHistograms(infos); }


// ---- flat field ----

VideoFrame CamSettings::ffcAverageFrame() const { return m_flatField->averageFrame(); }
bool CamSettings::ffcAvailable() const { return m_flatField->available(); }
void CamSettings::on_captureForFFC_btn_clicked() { m_flatField->capture(); }
void CamSettings::onRecvFFCCurrentCaptureNum(int ffcNum) { m_flatField->captureProgress(ffcNum); }
void CamSettings::onRecvFFCAverageFrame(VideoFrame frame) { m_flatField->receiveAverageFrame(frame); }
// The state is a Qt::CheckState passed on as a number: 0 is unchecked, 1 partly checked, 2
// checked. A plain tick therefore arrives as 2, and comparing it with 1 would miss it.
void CamSettings::on_ffcEnable_cBox_stateChanged(int state) { m_flatField->enableChanged(state); }
void CamSettings::onChangeFFCStatus(bool enable) { m_flatField->statusChanged(enable); }
void CamSettings::on_exportFFCData_btn_clicked() { m_flatField->exportFrame(); }
void CamSettings::on_importFFCData_btn_clicked() { m_flatField->importFrame(); }

// ---- gamma curve ----

SColorCurveChartView *CamSettings::gammaCurveView() const { return ui->gamma_graphicsView(); }
void CamSettings::on_gammaCurveEnable_cBox_toggled(bool checked) { m_gamma->enableToggled(checked); }
void CamSettings::onGammaCurvePointsChanged(QVector<QPointF> points) { m_gamma->pointsChanged(points); }
void CamSettings::onRecvCameraGammaBezierCurve(QVector<QPointF> points) { m_gamma->receiveCurve(points); }
void CamSettings::onRecvCameraGammaMode(GammaMode mode) { m_gamma->receiveMode(mode); }
void CamSettings::on_gammaReset_btn_clicked() { m_gamma->resetCurve(); }
void CamSettings::on_gammaCurveExport_btn_clicked() { m_gamma->exportCurve(); }
void CamSettings::on_gammaCurveImport_btn_clicked() { m_gamma->importCurve(); }

// ---- LEDs ----

RoundButton *CamSettings::ledRoundButton() const { return ui->ledControls_roundBtn(); }
void CamSettings::slotLedControls() { m_leds->ringChanged(); }
void CamSettings::slotLedPress() { m_leds->ringPressed(); }
// clicked comes from a press of the box, not from setChecked, so code can set the tick to match
// the LEDs without running this slot.
void CamSettings::on_ledSelectAll_checkBox_clicked(bool checked) { m_leds->selectAllClicked(checked); }
// initPanelUi switches slider tracking off, so dragging brings one call on release and not one for
// each step. A value set by code still arrives at once.
void CamSettings::on_led_horizontalSlider_valueChanged(int value) { m_leds->levelChanged(value); }
void CamSettings::onRecvCameraLedInfo(LedInfo info) { m_leds->receive(info); }
// Like the single histogram run, this is sent by the panel itself and leaves the LED section's
// state alone.
void CamSettings::on_ledReset_btn_clicked() { Q_EMIT resetCameraLed(); }

// ---- photo resolution ----

CameraResolution CamSettings::scaleResolution(const CameraResolution &r, int scale)
{
    // The calculation is a static function of the section class, so it uses no state of m_photo.
    return PhotoResolutionSection::scaleResolution(r, scale);
}
CameraResolution CamSettings::captureResolution() const { return m_photo->captureResolution(); }
void CamSettings::fillPhotoResolutions(StreamFormat format, QString wanted) { m_photo->fill(format, wanted); }
QStringList CamSettings::photoResolutionTexts() const { return m_photo->texts(); }
int CamSettings::superResolutionScale() const { return m_photo->scale(); }
void CamSettings::on_photoRes_comboBox_currentTextChanged(const QString &text) { m_photo->chosen(text); }
// Also a clicked slot: setting the button from code does not start a change of scale, only a press
// does.
void CamSettings::on_superResolution_btn_clicked(bool checked) { m_photo->superResolutionClicked(checked); }

// ---- parameter schemes ----

bool CamSettings::saveCurrentScheme(const QString &name) { return m_schemes->saveCurrent(name); }
void CamSettings::refreshSchemeList() { m_schemes->refreshList(); }
ConfigurationSchemeDialog *CamSettings::schemeDialog() { return m_schemes->dialog(); }
bool CamSettings::renameScheme(const QString &oldName, const QString &newName)
{
    return m_schemes->rename(oldName, newName);
}
bool CamSettings::exportConfigurations(const QStringList &configurationNames, const QString &filePath)
{
    return m_schemes->exportTo(configurationNames, filePath);
}
bool CamSettings::handleImportConfigurations(const QString &filePath) { return m_schemes->importFrom(filePath); }
void CamSettings::on_basicSettingsAdd_btn_clicked() { m_schemes->add(); }
// The save buttons of both tabs make the same call with no argument, so the section cannot tell
// which tab the press came from.
void CamSettings::on_basicSettingsSave_btn_clicked() { m_schemes->saveSelected(); }
void CamSettings::on_advancedSettingsSave_btn_clicked() { m_schemes->saveSelected(); }
void CamSettings::on_presetSettings_btn_clicked() { m_schemes->openManager(); }

// ---- regions ----

CameraControlRegion CamSettings::roiRegion() const { return m_regions->roi(); }
int CamSettings::focusRegionVersion() const { return m_regions->focusRegionVersion(); }
CameraControlRegion CamSettings::focusRegionV2() const { return m_regions->focusRegionV2(); }
// Hands over the stored preview size as it is, so m_previewResolution must be up to date before
// this is called. The toggle, preset and crop slots below ask the section for the frame instead.
void CamSettings::resetRoiRegion() { m_regions->resetRoi(m_previewResolution, rotateAngle()); }
void CamSettings::on_chooseRoi_checkBox_toggled(bool checked)
{
    // onResolutionChange gives the section a frame size of its own; frameResolution is asked here
    // so that the section decides which frame counts, with the preview size as its input. The
    // angle is read at the moment of the call, so a rotation made since the last change is taken
    // into account.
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
// Uses the plain preview size, as resetRoiRegion does, and not the section's frame.
void CamSettings::on_roiDefaults_btn_clicked() { m_regions->roiDefaults(m_previewResolution, rotateAngle()); }
void CamSettings::onRoiRegionUpdate(bool enable, int x, int y, int width, int height)
{
    m_regions->roiUpdated(enable, x, y, width, height);
}
void CamSettings::onRecvRoiSettingResult(bool success, QString errorMsg, CameraControlRegion region,
                                         CameraControlRegion originalRegion)
{
    // Both the region and the original region are passed on whether or not the setting succeeded,
    // so the section must look at success before it relies on them.
    m_regions->roiResult(success, errorMsg, region, originalRegion);
}

// Exposure, white balance and black balance share one set of methods in the section, and
// RegionKind picks the one meant. A wrong kind still compiles and would act on another region, so
// check it first when copying one of these slots.
CameraControlRegion CamSettings::expRegion() const { return m_regions->record(RegionKind::Exposure); }
CameraControlRegion CamSettings::wbRegion() const { return m_regions->record(RegionKind::WhiteBalance); }

void CamSettings::on_enableLocalExp_rBtn_toggled(bool checked) { m_regions->toggle(RegionKind::Exposure, checked); }
void CamSettings::on_enableLocalWB_rBtn_toggled(bool checked) { m_regions->toggle(RegionKind::WhiteBalance, checked); }
void CamSettings::on_enableLocalBB_rBtn_toggled(bool checked) { m_regions->toggle(RegionKind::BlackBalance, checked); }
// Showing a region and switching it on are separate calls: this one goes to show, the local
// exposure button to toggle.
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
    // update is for a region changed on the panel's side, receive below for one that came as a
    // camera reply. Both take the same arguments, so the compiler will not notice if they are
    // mixed up.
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
    // The enable flag and the rectangle travel together in one call, so the section never sees a
    // new rectangle with an old flag.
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
