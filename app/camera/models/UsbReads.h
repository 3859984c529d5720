// Reads of one USB control value that the USB model classes share.
#pragma once

#include <QDebug>
#include <QString>

#include "camera/CameraInfo.h"
#include "camera/ControlRange.h"
#include "camera/models/ModelFrame.h"
#include "ktcam.h"

namespace models {

using UsbGetter = int (*)(CameraHandle *, int *);

// A control read: its supported flag from the call, its value only when
// the call succeeded (a failed read keeps the previous value).
inline bool readRange(CameraHandle *handle, UsbGetter getter, ControlRange &range)
{
    int value = 0;
    range.supported = getter(handle, &value) == KTCAM_OK;
    if (range.supported)
        range.value = value;
    return range.supported;
}

// A switch read as on only when the camera says exactly 1; kept when the
// read fails. True when it succeeded.
inline bool readOnSwitch(CameraHandle *handle, UsbGetter getter, bool &on)
{
    int value = 0;
    const bool ok = getter(handle, &value) == KTCAM_OK;
    if (ok)
        on = value == 1;
    return ok;
}

// The exposure mode and, when the camera has exposure, its compensation,
// time and gain. True when it has exposure.
inline bool readExposure(CameraHandle *handle, ExposureInfo &e)
{
    int mode = 0;
    e.supported = ktcam_get_exposure_mode(handle, &mode) == KTCAM_OK;
    if (e.supported) {
        e.mode = mode == 1 ? ExposureModeAuto : ExposureModeManual;
        readRange(handle, ktcam_get_exposure_compensation, e.brightness);
        readRange(handle, ktcam_get_exposure_time, e.time);
        readRange(handle, ktcam_get_exposure_gain, e.gain);
    }
    return e.supported;
}

// The scene the camera is in (kept when the read fails) and every preset
// from industry to the previous defaults offered.
inline void readScenePresets(CameraHandle *handle, CameraInfo &info)
{
    int scene = info.sceneMode;
    info.sceneSupported = ktcam_get_scene(handle, &scene) == KTCAM_OK;
    if (info.sceneSupported)
        info.sceneMode = scene;
    for (int preset = DisplayModeIndustry; preset <= DisplayModePreviousDefault; ++preset)
        info.sceneModeAvailable[preset] = true;
}

// How much of the model suffix the camera reports a model shows.
enum class SuffixForm { FirstLetter, Whole };

// The model suffix (read from the firmware version gate on, else empty)
// and the version text made of it, both into info; the text is also
// returned for the model's own copy. logLabel, when given, starts the
// log line of the suffix.
inline QString readVersionAndSuffix(CameraHandle *handle, CameraInfo &info, int suffixGate, SuffixForm form,
                                    const char *logLabel)
{
    info.modelSuffix.clear();
    if (info.firmwareVersion >= suffixGate) {
        char suffix[16] = {};
        if (ktcam_get_model_suffix(handle, suffix) == KTCAM_OK && suffix[0] != 0)
            info.modelSuffix =
                form == SuffixForm::Whole ? QString::fromLatin1(suffix) : QString(QChar::fromLatin1(suffix[0]));
    }
    if (logLabel)
        qDebug().noquote() << logLabel << info.modelSuffix;
    info.versionText = firmwareVersionText(info.firmwareVersion, info.modelSuffix);
    return info.versionText;
}

} // namespace models
