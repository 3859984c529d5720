// FlatFieldSection: the flat-field section of the camera settings panel. The
// camera averages a number of frames of an empty, evenly lit field into an
// average frame; the section starts the capture, shows its progress, hands
// the frame back to the camera (and the view) as the reference, switches the
// correction and saves or loads the frame as a ".ffc" file. The panel owns
// it; requests leave as the section's signals, which the panel passes on as
// its own.
#pragma once

#include <QObject>
#include <QString>

#include "frame/VideoFrame.h"

class CamSettingsForm;
struct CameraResolution;

class FlatFieldSection : public QObject
{
    Q_OBJECT

public:
    // preview: the panel's preview size, read when a frame is imported.
    FlatFieldSection(QObject *parent, CamSettingsForm *form, const CameraResolution &preview);

    // The last average frame captured by the camera or imported.
    VideoFrame averageFrame() const { return m_averageFrame; }
    // False once the camera or the view switched the correction off.
    bool available() const { return m_available; }

    void capture();
    void captureProgress(int count);
    void receiveAverageFrame(const VideoFrame &frame);
    void enableChanged(int state);
    void statusChanged(bool enable);
    void exportFrame();
    void importFrame();

Q_SIGNALS:
    void startFFCCapture(int num);
    void setFFCAverageFrame(VideoFrame frame);
    void setFFCStatus(bool enable);

private:
    void rememberDirectory(const QString &path, const char *what);

    CamSettingsForm *m_form;
    const CameraResolution &m_preview;
    QString m_directory;
    VideoFrame m_averageFrame;
    bool m_available = true;
};
