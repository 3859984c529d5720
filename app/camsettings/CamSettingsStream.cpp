// CamSettings: stream format, live resolution, frame rate and bitrate, the
// stream section's (StreamSection.cpp); the photo sizes are the
// photo-resolution section's (PhotoResolutionSection.cpp).
#include "camsettings/CamSettings.h"

#include "camsettings/CamSettingsForm.h"
#include "camsettings/StreamSection.h"

// Passes the panel's stream questions and combo box signals on to StreamSection and keeps no state
// of its own. Calls that need just the capability record m_camInfo, the form or a text go to
// static functions and work without a section object. The rest go through m_stream unchecked, so
// the section must exist before any of them is called.
CameraResolution CamSettings::largestCapabilityResolution(StreamFormat format) const
{
    return StreamSection::largestResolution(m_camInfo, format);
}
StreamFormat CamSettings::currentStreamFormat() const { return StreamSection::currentFormat(*ui); }
CameraResolution CamSettings::currentPhotoResolution() const { return StreamSection::photoResolution(m_camInfo, *ui); }
bool CamSettings::isPhotoResSameAsPreview() const { return m_stream->photoSameAsPreview(); }
void CamSettings::handCaptureCapability() { m_stream->handCaptureCapability(); }
bool CamSettings::fillPreviewResolutions(StreamFormat format) { return m_stream->fillPreviews(format); }
void CamSettings::setFpsListforCurRes() { m_stream->fillFrameRates(); }
void CamSettings::setBitrateListforCurRes() { m_stream->fillBitrates(); }
// The format goes on by its position in the list, the other three choices by their shown text, so
// changing how an item reads changes what those handlers receive.
void CamSettings::on_format_comboBox_currentIndexChanged(int index) { m_stream->formatChosen(index); }
void CamSettings::on_previewRes_comboBox_currentTextChanged(const QString &text) { m_stream->previewChosen(text); }
void CamSettings::on_fps_comboBox_currentTextChanged(const QString &text) { m_stream->frameRateChosen(text); }
void CamSettings::on_bitrate_comboBox_currentTextChanged(const QString &text) { m_stream->bitrateChosen(text); }
CameraResolution CamSettings::parseResolutionText(const QString &text) { return StreamSection::parseResolutionText(text); }
