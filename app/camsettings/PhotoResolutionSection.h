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
#include "camsettings/PanelState.h"

class CamSettingsForm;

class PhotoResolutionSection : public QObject
{
    Q_OBJECT

public:
    PhotoResolutionSection(QObject *parent, CamSettingsForm *form, const PanelState &state);

    // r enlarged by scale per mille (halves up); r itself up to 1000.
    static CameraResolution scaleResolution(const CameraResolution &r, int scale);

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

Q_SIGNALS:
    void setPictureResolution(CameraResolution resolution);

private:
    CamSettingsForm *m_form;
    PanelState m_state;
    int m_scale = 1000;
    QStringList m_texts;
};
