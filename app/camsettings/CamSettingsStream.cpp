// CamSettings: stream format, live resolution, frame rate and bitrate.
// These go to the capture thread as the camera record's current capture
// capability, not through the camera's slots. The photo sizes are the
// photo-resolution section's (PhotoResolutionSection.cpp).
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QPushButton>
#include <QtDebug>

#include <algorithm>

#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "video/CameraPlayThread.h"

CameraResolution CamSettings::largestCapabilityResolution(StreamFormat format) const
{
    const auto it = m_camInfo.captureCapabilities.find(format);
    if (it == m_camInfo.captureCapabilities.end() || it->second.empty())
        return CameraResolution(0, 0);
    const CaptureCapability *largest = &it->second.front();
    for (const CaptureCapability &capability : it->second)
        if (qint64(capability.resolution.width) * capability.resolution.height >
            qint64(largest->resolution.width) * largest->resolution.height)
            largest = &capability;
    return largest->resolution;
}

StreamFormat CamSettings::currentStreamFormat() const
{
    bool ok = false;
    const int format = ui->format_comboBox()->currentData().toInt(&ok);
    return StreamFormat(ok ? format : 0);
}

CameraResolution CamSettings::currentPhotoResolution() const
{
    const CameraResolution r = largestCapabilityResolution(currentStreamFormat());
    if (r.width != 0 && r.height != 0)
        return r;
    return parseResolutionText(ui->photoRes_comboBox()->currentText());
}

bool CamSettings::isPhotoResSameAsPreview() const
{
    return ui->photoRes_comboBox()->currentText() ==
           ui->previewRes_comboBox()->currentText();
}

void CamSettings::handCaptureCapability()
{
    if (m_captureThread)
        m_captureThread->setCaptureCap(m_camInfo.captureCapability);
}

bool CamSettings::fillPreviewResolutions(StreamFormat format)
{
    auto *previews = ui->previewRes_comboBox();
    const CameraResolution previous = parseResolutionText(previews->currentText());
    const QString previousPhoto = ui->photoRes_comboBox()->currentText();
    const qint64 previousArea = qint64(previous.width) * previous.height;
    {
        const QSignalBlocker block(previews);
        previews->clear();
        const auto it = m_camInfo.captureCapabilities.find(format);
        if (it == m_camInfo.captureCapabilities.end() || it->second.empty())
            return true;
        const std::vector<CaptureCapability> &list = it->second;
        const auto live = std::find_if(list.begin(), list.end(),
                                       [](const CaptureCapability &c) { return !c.superResolution; });
        const CaptureCapability *current = live != list.end() ? &*live : &list.front();
        for (const CaptureCapability &capability : list) {
            if (capability.superResolution)
                continue;
            if (qint64(capability.resolution.width) * capability.resolution.height <= previousArea)
                current = &capability;
            previews->addItem(capability.resolution.text);
        }
        previews->setCurrentIndex(previews->findText(current->resolution.text));
        m_camInfo.captureCapability = *current;
    }
    fillPhotoResolutions(format, previousPhoto);
    return true;
}

void CamSettings::on_format_comboBox_currentIndexChanged(int index)
{
    if (!m_captureThread)
        return;
    qDebug() << "on_format_comboBox_currentIndexChanged: " << index;
    fillPreviewResolutions(currentStreamFormat());
    setPreviewResolution(ui->previewRes_comboBox()->currentText());
    setFpsListforCurRes();
    setBitrateListforCurRes();
    handCaptureCapability();
}

void CamSettings::on_previewRes_comboBox_currentTextChanged(const QString &text)
{
    if (text.isEmpty() || !m_captureThread)
        return;
    const CameraResolution size = parseResolutionText(text);
    const auto it = m_camInfo.captureCapabilities.find(currentStreamFormat());
    if (it == m_camInfo.captureCapabilities.end() || it->second.empty())
        return;
    const auto match = std::find_if(it->second.begin(), it->second.end(), [&](const CaptureCapability &c) {
        return c.resolution.width == size.width && c.resolution.height == size.height && c.resolution.text == text;
    });
    m_camInfo.captureCapability = match != it->second.end() ? *match : it->second.front();
    setPreviewResolution(text);
    setFpsListforCurRes();
    setBitrateListforCurRes();
    handCaptureCapability();
}

void CamSettings::on_fps_comboBox_currentTextChanged(const QString &text)
{
    if (!m_captureThread)
        return;
    const int fps = text.toInt();
    const auto pick = [fps](CaptureCapability &c) {
        if (c.fpsList.empty())
            return;
        const bool listed = std::find(c.fpsList.begin(), c.fpsList.end(), fps) != c.fpsList.end();
        c.curFps = listed ? fps : c.fpsList.back();
    };
    CaptureCapability &current = m_camInfo.captureCapability;
    const auto it = m_camInfo.captureCapabilities.find(currentStreamFormat());
    if (it != m_camInfo.captureCapabilities.end())
        for (CaptureCapability &c : it->second)
            if (c.resolution.width == current.resolution.width && c.resolution.height == current.resolution.height) {
                pick(c);
                break;
            }
    pick(current);
    handCaptureCapability();
}

void CamSettings::on_bitrate_comboBox_currentTextChanged(const QString &text)
{
    if (!m_captureThread)
        return;
    const int bitrate = text.toInt();
    CaptureCapability &current = m_camInfo.captureCapability;
    const auto it = m_camInfo.captureCapabilities.find(currentStreamFormat());
    if (it != m_camInfo.captureCapabilities.end())
        for (CaptureCapability &c : it->second)
            if (c.resolution.width == current.resolution.width && c.resolution.height == current.resolution.height) {
                c.selectBitrate(bitrate);
                break;
            }
    current.selectBitrate(bitrate);
    handCaptureCapability();
}
