// FlatFieldSection: the flat-field section of the camera settings panel.
// The camera averages a number of frames of an empty, evenly lit field
// into an average frame; the section starts the capture, shows its
// progress, hands the frame back to the camera (and the view) as the
// reference, switches the correction and saves or loads the frame as a
// ".ffc" file. The panel owns it; requests leave as the panel's signals.
#pragma once

#include <QObject>
#include <QString>

#include "frame/VideoFrame.h"

class CamSettings;
class CamSettingsForm;

class FlatFieldSection : public QObject
{
    Q_OBJECT

public:
    FlatFieldSection(CamSettings *panel, CamSettingsForm *form);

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

private:
    void rememberDirectory(const QString &path, const char *what);

    CamSettings *m_panel;
    CamSettingsForm *m_form;
    QString m_directory;
    VideoFrame m_averageFrame;
    bool m_available = true;
};
