// PhotoResolutionSection: the photo-resolution list and super resolution.
#include "camsettings/PhotoResolutionSection.h"

#include <QComboBox>
#include <QPushButton>
#include <QVariant>

#include <cmath>

#include "camera/CameraInfo.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/StreamSection.h"
#include "foundation/SettingIni.h"

namespace {

// Halves go upwards: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

// Scales each side, so 1.414 about doubles the pixel count: 1920 x 1080 becomes 2715 x 1527.
CameraResolution scaled(const CameraResolution &r, double factor)
{
    return CameraResolution(roundHalfUp(r.width * factor), roundHalfUp(r.height * factor));
}

} // namespace

PhotoResolutionSection::PhotoResolutionSection(QObject *parent, CamSettingsForm *form, const PanelState &state)
    : QObject(parent), m_form(form), m_state(state)
{
    setObjectName(QStringLiteral("photoResolutionSection"));
    // m_scale is in thousandths, 1000 being the plain size; without a stored value it keeps its
    // initial one.
    QVariant value;
    if (SettingIni::instance()->getSnapProperty(SnapProperty::SuperResolutionScale, value))
        m_scale = value.toInt();
}

// Refills the list for a format. The wanted text wins if it is listed, then the enlarged size
// m_scale names, then the largest resolution. A format without capabilities leaves list and scale
// untouched.
void PhotoResolutionSection::fill(StreamFormat format, QString wanted)
{
    const auto it = m_state.record.captureCapabilities.find(format);
    if (it == m_state.record.captureCapabilities.end() || it->second.empty())
        return;
    auto *photos = m_form->photoRes_comboBox();
    // Read before clear() below, which would lose the current choice.
    if (wanted.isEmpty())
        wanted = photos->currentText();
    const CameraResolution largest = StreamSection::largestResolution(m_state.record, format);
    QString chosen = largest.text;
    const QSignalBlocker block(photos);
    photos->clear();
    m_texts.clear();
    for (const CaptureCapability &capability : it->second) {
        photos->addItem(capability.resolution.text);
        m_texts << capability.resolution.text;
    }
    // The early return above guarantees at least one entry here.
    if (!m_texts.contains(chosen))
        chosen = m_texts.last();
    if (m_form->superResolution_btn()->isChecked()) {
        const QString larger = scaled(largest, 1.414).text;
        const QString double_ = scaled(largest, 2.0).text;
        photos->addItem(larger);
        photos->addItem(double_);
        m_texts << larger << double_;
        // A wanted enlarged size overrides the scale held so far, in memory only; chosen() is what
        // stores it.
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

// With a scale in force the size is computed from the base resolution; otherwise the list's text
// is parsed.
CameraResolution PhotoResolutionSection::captureResolution() const
{
    if (m_form->superResolution_btn()->isChecked() && m_scale != 1000)
        return scaleResolution(StreamSection::photoResolution(m_state.record, *m_form), m_scale);
    return StreamSection::parseResolutionText(m_form->photoRes_comboBox()->currentText());
}

QString PhotoResolutionSection::startText(StreamFormat format, const QString &recordText) const
{
    if (m_form->superResolution_btn()->isChecked() && m_scale != 1000)
        return scaleResolution(StreamSection::largestResolution(m_state.record, format), m_scale).text;
    return recordText;
}

// The scale is recognised by comparing texts: with a base of 1920 x 1080, the text for 3840 x 2160
// gives 2000. Any text that matches neither enlarged size resets it to 1000.
void PhotoResolutionSection::chosen(const QString &text)
{
    const CameraResolution base = StreamSection::photoResolution(m_state.record, *m_form);
    Q_EMIT setPictureResolution(StreamSection::parseResolutionText(text));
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
    // fill() blocks the list's signals, so chosen() is called by hand to send and store the
    // outcome. After switching off, an enlarged size no longer listed gives way to the largest
    // resolution.
    fill(StreamSection::currentFormat(*m_form), QString());
    chosen(m_form->photoRes_comboBox()->currentText());
    SettingIni::instance()->setSnapProperty(SnapProperty::SuperResolutionEnabled, checked);
}

CameraResolution PhotoResolutionSection::scaleResolution(const CameraResolution &r, int scale)
{
    // Values up to 1000, including 0, mean no enlargement. 1414 gives the factor 1.414 that fill()
    // uses, so the texts agree.
    if (scale < 1001)
        return r;
    return scaled(r, scale / 1000.0);
}
