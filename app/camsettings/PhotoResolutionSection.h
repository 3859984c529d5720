// PhotoResolutionSection: the photo-resolution list of the camera settings
// panel and its super-resolution switch. The list holds the capture sizes
// of the stream format; with super resolution on, also the largest size
// enlarged 1.414 and 2 times, whose factor (per mille, 1000 for none) the
// section keeps and stores. The panel owns it and hands it its slots.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"

class CamSettings;
class CamSettingsForm;

class PhotoResolutionSection : public QObject
{
    Q_OBJECT

public:
    PhotoResolutionSection(CamSettings *panel, CamSettingsForm *form);

    int scale() const { return m_scale; }
    QStringList texts() const { return m_texts; }
    // Refills the photo sizes of format, selecting wanted when offered.
    void fill(StreamFormat format, QString wanted);
    CameraResolution captureResolution() const;
    // The photo size a record starts with: the record's, or with super
    // resolution the largest capture size of format enlarged.
    QString startText(StreamFormat format, const QString &recordText) const;
    void chosen(const QString &text);
    void superResolutionClicked(bool checked);

private:
    CamSettings *m_panel;
    CamSettingsForm *m_form;
    int m_scale = 1000;
    QStringList m_texts;
};
