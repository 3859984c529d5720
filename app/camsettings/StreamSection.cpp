/*
 * Turns the record's capture capabilities into lists of live sizes, frame rates and bitrates, and
 * the user's choices into the record's current capture capability. Choosing a format or a live
 * size sets that capability first, then refills the rate lists that read it, and hands it to the
 * capture thread last. Choosing a frame rate or bitrate changes the listed capability as well as
 * the current one. These three lists are refilled with their signals blocked, so a refill does not
 * come back as a user's choice. Without a capture thread the choice methods return at once.
 */
#include "camsettings/StreamSection.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QtDebug>

#include <algorithm>

#include "camera/CameraInfo.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/PhotoResolutionSection.h"
#include "video/CameraPlayThread.h"

namespace {

// Refills combo with the numbers of values, selecting current (the first
// item when current is not listed); no slot runs.
void refill(QComboBox *combo, const std::vector<int> &values, int current)
{
    // After clear() the first item added becomes the current one, which is why an unlisted value
    // needs no branch of its own below.
    const QSignalBlocker block(combo);
    combo->clear();
    for (int value : values)
        combo->addItem(QString::number(value));
    const int index = combo->findText(QString::number(current));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// Applies change to the listed capability of the current size in format's
// list (so a later size switch keeps it) and to the current capability.
template <class Change>
void changeCapability(CameraInfo &record, StreamFormat format, const Change &change)
{
    // The current capability is a copy, not a reference into the list, so both have to be changed.
    // Only the first entry of the same width and height is touched.
    CaptureCapability &current = record.captureCapability;
    const auto it = record.captureCapabilities.find(format);
    if (it != record.captureCapabilities.end())
        for (CaptureCapability &c : it->second)
            if (c.resolution.width == current.resolution.width && c.resolution.height == current.resolution.height) {
                change(c);
                break;
            }
    change(current);
}

} // namespace

// captureThread is kept as a reference, so the section sees when the panel sets or clears its
// pointer. The panel's pointer must therefore outlive this object.
StreamSection::StreamSection(QObject *parent, CamSettingsForm *form, const PanelState &state,
                             const QSharedPointer<CameraPlayThread> &captureThread, PhotoResolutionSection *photo)
    : QObject(parent)
    , m_form(form)
    , m_state(state)
    , m_captureThread(captureThread)
    , m_photo(photo)
{
    setObjectName(QStringLiteral("streamSection"));
}

CameraResolution StreamSection::parseResolutionText(const QString &text)
{
    // The pattern covers the whole text and allows spaces around the numbers: "1920 x 1080" gives
    // 1920 and 1080, while an empty text or one with a trailing word gives 0 x 0. Being static, it
    // is built only once.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*x\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return CameraResolution(0, 0);
    return CameraResolution(match.captured(1).toInt(), match.captured(2).toInt());
}

CameraResolution StreamSection::largestResolution(const CameraInfo &record, StreamFormat format)
{
    const auto it = record.captureCapabilities.find(format);
    if (it == record.captureCapabilities.end() || it->second.empty())
        return CameraResolution(0, 0);
    const CaptureCapability *largest = &it->second.front();
    // Areas are multiplied in 64 bits so that large sizes cannot overflow int. The strict
    // comparison keeps the first of several sizes with equal area.
    for (const CaptureCapability &capability : it->second)
        if (qint64(capability.resolution.width) * capability.resolution.height >
            qint64(largest->resolution.width) * largest->resolution.height)
            largest = &capability;
    return largest->resolution;
}

StreamFormat StreamSection::currentFormat(const CamSettingsForm &form)
{
    bool ok = false;
    const int format = form.format_comboBox()->currentData().toInt(&ok);
    return StreamFormat(ok ? format : 0);
}

CameraResolution StreamSection::photoResolution(const CameraInfo &record, const CamSettingsForm &form)
{
    const CameraResolution r = largestResolution(record, currentFormat(form));
    if (r.width != 0 && r.height != 0)
        return r;
    return parseResolutionText(form.photoRes_comboBox()->currentText());
}

bool StreamSection::photoSameAsPreview() const
{
    // Compares the texts shown, not parsed sizes, so two empty selections also count as the same.
    return m_form->photoRes_comboBox()->currentText() == m_form->previewRes_comboBox()->currentText();
}

void StreamSection::handCaptureCapability()
{
    if (m_captureThread)
        m_captureThread->setCaptureCap(m_state.record.captureCapability);
}

bool StreamSection::fillPreviews(StreamFormat format)
{
    CameraInfo &record = m_state.record;
    auto *previews = m_form->previewRes_comboBox();
    // Both selections are read before the lists are refilled. A live size that cannot be parsed
    // gives area 0, and then the default chosen below stays.
    const CameraResolution previous = parseResolutionText(previews->currentText());
    const QString previousPhoto = m_form->photoRes_comboBox()->currentText();
    const qint64 previousArea = qint64(previous.width) * previous.height;
    {
        const QSignalBlocker block(previews);
        previews->clear();
        const auto it = record.captureCapabilities.find(format);
        if (it == record.captureCapabilities.end() || it->second.empty())
            return true;
        const std::vector<CaptureCapability> &list = it->second;
        const auto live = std::find_if(list.begin(), list.end(),
                                       [](const CaptureCapability &c) { return !c.superResolution; });
        // Starts with the first entry that is not super resolution. If there is none, the front
        // entry still becomes the record's capability, though no row is added for it.
        const CaptureCapability *current = live != list.end() ? &*live : &list.front();
        for (const CaptureCapability &capability : list) {
            if (capability.superResolution)
                continue;
            // The last listed entry that is not above the previous area wins. With 640x480,
            // 1280x720 and 1920x1080 listed in that order and 1280x720 before, the first two pass
            // and 1280x720 is chosen.
            if (qint64(capability.resolution.width) * capability.resolution.height <= previousArea)
                current = &capability;
            previews->addItem(capability.resolution.text);
        }
        previews->setCurrentIndex(previews->findText(current->resolution.text));
        record.captureCapability = *current;
    }
    m_photo->fill(format, previousPhoto);
    return true;
}

void StreamSection::fillFrameRates()
{
    qDebug() << "setFpsListforCurRes";
    const CaptureCapability &capability = m_state.record.captureCapability;
    auto *fps = m_form->fps_comboBox();
    refill(fps, capability.fpsList, capability.curFps);
    // A list with a single rate offers no choice, so it is hidden with its label, though it is
    // still filled.
    const bool shown = m_state.record.fpsSelectable && capability.fpsList.size() > 1;
    fps->setVisible(shown);
    m_form->fps_label()->setVisible(shown);
}

void StreamSection::fillBitrates()
{
    qDebug() << "setBitrateListforCurRes";
    const CaptureCapability &capability = m_state.record.captureCapability;
    refill(m_form->bitrate_comboBox(), capability.bitrateList, capability.curBitrate);
}

void StreamSection::formatChosen(int index)
{
    if (!m_captureThread)
        return;
    qDebug() << "on_format_comboBox_currentIndexChanged: " << index;
    fillPreviews(currentFormat(*m_form));
    // fillPreviews() selects the size with signals blocked, so previewChosen() does not run and
    // the size is announced by hand.
    Q_EMIT previewSizeChosen(m_form->previewRes_comboBox()->currentText());
    fillFrameRates();
    fillBitrates();
    handCaptureCapability();
}

void StreamSection::previewChosen(const QString &text)
{
    if (text.isEmpty() || !m_captureThread)
        return;
    CameraInfo &record = m_state.record;
    const CameraResolution size = parseResolutionText(text);
    const auto it = record.captureCapabilities.find(currentFormat(*m_form));
    if (it == record.captureCapabilities.end() || it->second.empty())
        return;
    const auto match = std::find_if(it->second.begin(), it->second.end(), [&](const CaptureCapability &c) {
        // The text is compared too, which separates entries of equal size but different label.
        // Without a match the format's first entry is taken.
        return c.resolution.width == size.width && c.resolution.height == size.height && c.resolution.text == text;
    });
    record.captureCapability = match != it->second.end() ? *match : it->second.front();
    Q_EMIT previewSizeChosen(text);
    fillFrameRates();
    fillBitrates();
    handCaptureCapability();
}

void StreamSection::frameRateChosen(const QString &text)
{
    if (!m_captureThread)
        return;
    const int fps = text.toInt();
    changeCapability(m_state.record, currentFormat(*m_form), [fps](CaptureCapability &c) {
        if (c.fpsList.empty())
            return;
        // A rate that is not listed becomes the last one: with 15, 25 and 30 listed, 20 gives 30.
        // A capability without rates stays as it is.
        const bool listed = std::find(c.fpsList.begin(), c.fpsList.end(), fps) != c.fpsList.end();
        c.curFps = listed ? fps : c.fpsList.back();
    });
    handCaptureCapability();
}

void StreamSection::bitrateChosen(const QString &text)
{
    if (!m_captureThread)
        return;
    const int bitrate = text.toInt();
    changeCapability(m_state.record, currentFormat(*m_form),
                     [bitrate](CaptureCapability &c) { c.selectBitrate(bitrate); });
    handCaptureCapability();
}
