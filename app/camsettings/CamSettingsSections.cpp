// CamSettings: the panel's slots that hand their work to a section, and
// the sections' requests passed on as the panel's own signals (a section
// knows its form, not the panel).
#include "camsettings/CamSettings.h"

#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/FlatFieldSection.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/RotationSection.h"

void CamSettings::connectSections()
{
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
    connect(m_exposure, &ExposureSection::exposureTimeChanged, this, &CamSettings::exposureTimeChanged);
}

// ---- histogram ----

std::vector<HistogramBoundaryInfo> CamSettings::histogramBoundaries() const { return m_histogram->boundaries(); }
void CamSettings::on_histogramEnable_checkBox_toggled(bool checked) { m_histogram->enableToggled(checked); }
void CamSettings::on_histogramChannel_comboBox_currentIndexChanged(int) { m_histogram->channelChanged(); }
void CamSettings::on_histogramDisplayMode_comboBox_currentIndexChanged(int) { m_histogram->displayModeChanged(); }
void CamSettings::onHistogramHiddenStatusChanged(bool isHidden) { m_histogram->hiddenChanged(isHidden); }
void CamSettings::on_histogramLeft_spinBox_editingFinished() { m_histogram->boundsEdited(ui->histogramLeft_spinBox()); }
void CamSettings::on_histogramRight_spinBox_editingFinished() { m_histogram->boundsEdited(ui->histogramRight_spinBox()); }
void CamSettings::onHistogramCursorChanged(int index, bool leftCursor, double key)
{
    m_histogram->cursorChanged(index, leftCursor, key);
}
void CamSettings::on_histogramOnce_btn_clicked() { Q_EMIT setHistogramCalcBoundariesOnce(); }
void CamSettings::onRecvHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos)
{
    m_histogram->receiveBoundaries(std::move(infos));
}
void CamSettings::onRecvHistogramInfos(std::vector<HistogramChannelInfo> infos) { m_histogram->receiveHistograms(infos); }


// ---- flat field ----

VideoFrame CamSettings::ffcAverageFrame() const { return m_flatField->averageFrame(); }
bool CamSettings::ffcAvailable() const { return m_flatField->available(); }
void CamSettings::on_captureForFFC_btn_clicked() { m_flatField->capture(); }
void CamSettings::onRecvFFCCurrentCaptureNum(int ffcNum) { m_flatField->captureProgress(ffcNum); }
void CamSettings::onRecvFFCAverageFrame(VideoFrame frame) { m_flatField->receiveAverageFrame(frame); }
void CamSettings::on_ffcEnable_cBox_stateChanged(int state) { m_flatField->enableChanged(state); }
void CamSettings::onChangeFFCStatus(bool enable) { m_flatField->statusChanged(enable); }
void CamSettings::on_exportFFCData_btn_clicked() { m_flatField->exportFrame(); }
void CamSettings::on_importFFCData_btn_clicked() { m_flatField->importFrame(); }



