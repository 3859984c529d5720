// The interface functions for still images and recordings:
// ktcam_file_save_image and ktcam_record_start / _append_frame / _stop.
#include "CameraHandle.h"
#include "FrameSaver.h"
#include "Logger.h"
#include "VideoRecorder.h"
#include "ktcam.h"

extern "C" {

// The first argument is ignored because the request alone drives the save, and the saver's result
// is passed on unchanged.
int ktcam_file_save_image(void *, SaveImageRequest request)
{
    return kt::FrameSaver::save(request);
}

int ktcam_record_start(CameraHandle *h, const RecordParams *params)
{
    if (!h)
        return KTCAM_FAILED;
    if (!params || !params->path) {
        KT_ERROR("Start record failed, no record parameters!");
        return KTCAM_FAILED;
    }
    // The recorder is created on the first start and stays in the handle, so later recordings
    // reuse it.
    if (!h->recorder)
        h->recorder = new kt::VideoRecorder;
    kt::VideoRecorder *recorder = h->recorder;
    // This check precedes the failure paths below, whose StopRecord would otherwise end a
    // recording already running.
    if (recorder->isStarted())
        return KTCAM_FAILED;
    const kt::VideoCodecInfo info = kt::VideoRecorder::codecInfoFor(*params);
    KT_TRACE("SetSaveFilePath {}", params->path);
    recorder->SetSaveFilePath(params->path);
    if (!recorder->SetInternalEncoder(info)) {
        recorder->StopRecord(); // nothing half-made stays behind
        return KTCAM_FAILED;
    }
    if (recorder->StartRecord())
        return KTCAM_OK;
    recorder->StopRecord();
    return KTCAM_FAILED;
}

int ktcam_record_append_frame(CameraHandle *h, const SdkFrame *frame)
{
    if (!h || !h->recorder || !frame)
        return KTCAM_FAILED;
    kt::VideoRecorder *recorder = h->recorder;
    // Frames that arrive after a stop are dropped and reported as success, so a capture loop may
    // keep calling. Before the first start there is no recorder, and the check above returns
    // failure instead.
    if (!recorder->isStarted() || !recorder->hasEncoder())
        return KTCAM_OK;
    if (recorder->outOfSpace()) {
        // Finishes the file so that what was written stays playable.
        recorder->StopRecord();
        return KTCAM_OK;
    }
    recorder->pushFrame(frame);
    return KTCAM_OK;
}

int ktcam_record_stop(CameraHandle *h)
{
    // Fails only when no recorder was ever created. The object is kept after the stop for the next
    // start.
    if (!h || !h->recorder)
        return KTCAM_FAILED;
    h->recorder->StopRecord();
    return KTCAM_OK;
}

} // extern "C"
