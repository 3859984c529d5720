// StreamSection: the stream lists of the camera settings panel: format,
// live sizes, frame rates and bitrates, read from the record's capture
// capabilities. A choice selects the record's current capture capability,
// which goes to the capture thread, not through the camera's slots; the
// photo sizes follow the format (the photo-resolution section). The panel
// owns it; its stream slots hand it the work.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"
#include "camsettings/PanelState.h"

class CameraPlayThread;
class CamSettingsForm;
class PhotoResolutionSection;

class StreamSection : public QObject
{
    Q_OBJECT

public:
    // captureThread: the panel's, null while no camera plays.
    StreamSection(QObject *parent, CamSettingsForm *form, const PanelState &state,
                  const QSharedPointer<CameraPlayThread> &captureThread, PhotoResolutionSection *photo);

    // Width "x" height; 0 x 0 when the text is not of that form.
    static CameraResolution parseResolutionText(const QString &text);
    // The largest capture size of format in a record, 0 x 0 without one.
    static CameraResolution largestResolution(const CameraInfo &record, StreamFormat format);
    // The format chosen in the form's list (0 when none).
    static StreamFormat currentFormat(const CamSettingsForm &form);
    // The largest capture size of the chosen format, else the photo size
    // chosen in the list.
    static CameraResolution photoResolution(const CameraInfo &record, const CamSettingsForm &form);
    bool photoSameAsPreview() const;

    // Refills the live sizes of format and selects the capture capability
    // nearest the previous live size (not larger); the photo sizes follow.
    bool fillPreviews(StreamFormat format);
    // The frame rates and bitrates of the current capture capability.
    void fillFrameRates();
    void fillBitrates();
    // The record's current capture capability to the capture thread.
    void handCaptureCapability();

    void formatChosen(int index);
    void previewChosen(const QString &text);
    void frameRateChosen(const QString &text);
    void bitrateChosen(const QString &text);

Q_SIGNALS:
    // A live size in force: the panel's preview size, and the view told.
    void previewSizeChosen(const QString &text);

private:
    CamSettingsForm *m_form;
    PanelState m_state;
    const QSharedPointer<CameraPlayThread> &m_captureThread;
    PhotoResolutionSection *m_photo;
};
