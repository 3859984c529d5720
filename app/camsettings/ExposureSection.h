// ExposureSection: the exposure state of the camera settings panel. The
// record's exposure figures (time range and unit, long exposure) and the time
// steps the shutter slider walks, built from them; the section fills the
// exposure controls from a record and turns the shutter's moves into the time
// requests. The panel owns it; its exposure slots hand it the work, and
// requests leave as the section's signals, which the panel passes on as its
// own.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "camera/CameraInfo.h"

class CamSettingsForm;
class RegionsSection;

class ExposureSection : public QObject
{
    Q_OBJECT

public:
    // regions: the panel's regions, which keep the exposure region.
    ExposureSection(QObject *parent, CamSettingsForm *form, RegionsSection *regions);

    // A step of applying a record: the exposure controls' ranges, time
    // steps, region, mode and values (the section hidden without exposure).
    void applyRecord(const ExposureInfo &exposure);
    // The compensation in automatic exposure, time and gain in manual.
    void enableControls(bool manual);
    // The mode's radio button checked (automatic or manual; others ignored).
    void selectMode(int mode);
    // The gain unit chosen in its list when the list has it.
    void showGainUnit(ExposureGainUnit unit);

    // The shutter slider at a step: its time shown in the box.
    void showStep(int index);
    // A time shown in the box (the record's display unit): the slider's
    // step, and the time sent, the part over the short range as long
    // exposure on a camera that has it.
    void sendShownTime(double shown);
    // The camera's time (its own unit) shown in the box.
    void showCameraTime(int time);

    // The factor from the camera's time unit to the shown one.
    double displayFactor() const { return m_record.timeConvertRatio; }
    // The gain units' texts in the language of the panel's construction,
    // for a unit list made later.
    void setGainUnitTexts(const QStringList &texts) { m_gainUnitTexts = texts; }
    const QStringList &gainUnitTexts() const { return m_gainUnitTexts; }
    QList<int> times() const { return m_times; }

Q_SIGNALS:
    void setCameraExpTime(int time);
    void setCameraLongExpTime(int time);
    void exposureTimeChanged(double ms);

private:
    CamSettingsForm *m_form;
    RegionsSection *m_regions;
    ExposureInfo m_record;
    QList<int> m_times;
    QStringList m_gainUnitTexts;
};
