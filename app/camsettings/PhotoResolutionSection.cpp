// PhotoResolutionSection: the photo-resolution list and super resolution,
// and the panel's slots and queries that hand them their work.
#include "camsettings/PhotoResolutionSection.h"

#include <QComboBox>
#include <QPushButton>
#include <QVariant>

#include <cmath>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"

namespace {

int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

CameraResolution scaled(const CameraResolution &r, double factor)
{
    return CameraResolution(roundHalfUp(r.width * factor), roundHalfUp(r.height * factor));
}

} // namespace

PhotoResolutionSection::PhotoResolutionSection(CamSettings *panel, CamSettingsForm *form)
    : QObject(panel), m_panel(panel), m_form(form)
{
    setObjectName(QStringLiteral("photoResolutionSection"));
    QVariant value;
    if (SettingIni::instance()->getSnapProperty(SnapProperty::SuperResolutionScale, value))
        m_scale = value.toInt();
}

void PhotoResolutionSection::fill(StreamFormat format, QString wanted)
{
    const auto it = m_panel->m_camInfo.captureCapabilities.find(format);
    if (it == m_panel->m_camInfo.captureCapabilities.end() || it->second.empty())
        return;
    auto *photos = m_form->photoRes_comboBox();
    if (wanted.isEmpty())
        wanted = photos->currentText();
    const CameraResolution largest = m_panel->largestCapabilityResolution(format);
    QString chosen = largest.text;
    const QSignalBlocker block(photos);
    photos->clear();
    m_texts.clear();
    for (const CaptureCapability &capability : it->second) {
        photos->addItem(capability.resolution.text);
        m_texts << capability.resolution.text;
    }
    if (!m_texts.contains(chosen))
        chosen = m_texts.last();
    if (m_form->superResolution_btn()->isChecked()) {
        const QString larger = scaled(largest, 1.414).text;
        const QString double_ = scaled(largest, 2.0).text;
        photos->addItem(larger);
        photos->addItem(double_);
        m_texts << larger << double_;
        if (wanted == larger)
            m_scale = 1414;
        else if (wanted == double_)
            m_scale = 2000;
        if (m_scale == 1414)
            chosen = larger;
        else if (m_scale == 2000)
            chosen = double_;
    }
    if (!wanted.isEmpty() && photos->findText(wanted) >= 0)
        chosen = wanted;
    photos->setCurrentIndex(photos->findText(chosen));
}

CameraResolution PhotoResolutionSection::captureResolution() const
{
    if (m_form->superResolution_btn()->isChecked() && m_scale != 1000)
        return CamSettings::scaleResolution(m_panel->currentPhotoResolution(), m_scale);
    return CamSettings::parseResolutionText(m_form->photoRes_comboBox()->currentText());
}

QString PhotoResolutionSection::startText(StreamFormat format, const QString &recordText) const
{
    if (m_form->superResolution_btn()->isChecked() && m_scale != 1000)
        return CamSettings::scaleResolution(m_panel->largestCapabilityResolution(format), m_scale).text;
    return recordText;
}

void PhotoResolutionSection::chosen(const QString &text)
{
    const CameraResolution base = m_panel->currentPhotoResolution();
    Q_EMIT m_panel->setPictureResolution(CamSettings::parseResolutionText(text));
    if (text == scaled(base, 1.414).text)
        m_scale = 1414;
    else if (text == scaled(base, 2.0).text)
        m_scale = 2000;
    else
        m_scale = 1000;
    SettingIni::instance()->setSnapProperty(SnapProperty::SuperResolutionScale, m_scale);
}

void PhotoResolutionSection::superResolutionClicked(bool checked)
{
    if (!checked)
        m_scale = 1000;
    fill(m_panel->currentStreamFormat(), QString());
    chosen(m_form->photoRes_comboBox()->currentText());
    SettingIni::instance()->setSnapProperty(SnapProperty::SuperResolutionEnabled, checked);
}

CameraResolution CamSettings::scaleResolution(const CameraResolution &r, int scale)
{
    if (scale < 1001)
        return r;
    return scaled(r, scale / 1000.0);
}

CameraResolution CamSettings::captureResolution() const { return m_photo->captureResolution(); }
void CamSettings::fillPhotoResolutions(StreamFormat format, QString wanted) { m_photo->fill(format, wanted); }
QStringList CamSettings::photoResolutionTexts() const { return m_photo->texts(); }
int CamSettings::superResolutionScale() const { return m_photo->scale(); }
void CamSettings::on_photoRes_comboBox_currentTextChanged(const QString &text) { m_photo->chosen(text); }
void CamSettings::on_superResolution_btn_clicked(bool checked) { m_photo->superResolutionClicked(checked); }
