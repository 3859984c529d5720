// The frame of the C interface: library lifetime, enumeration, opening and
// closing a camera, starting capture, handing out frames and the region of
// interest, plus the frame pacing derived from the exposure cache.
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <dlfcn.h>

#include <atomic>

#include "CameraConfigurator.h"
#include "CameraHandle.h"
#include "ControlDevice.h"
#include "DeviceBackend.h"
#include "DeviceDirectory.h"
#include "FramePacing.h"
#include "FramePool.h"
#include "Logger.h"
#include "VideoCaptureDS.h"
#include "VideoRecorder.h"
#include "ktcam.h"

namespace {

void fillExposureCache(CameraHandle *h)
{
    ktcam_get_exposure_mode(h, &h->exposureMode);
    ktcam_get_exposure_time_range(h, &h->exposureMin, &h->exposureMax, &h->exposureDefault, &h->exposureStep);
    ktcam_get_exposure_time(h, &h->exposureTime);
    h->pacingFactor = 0.25f;
    ktcam_get_long_exposure_time_range(h, &h->longExposureMin, &h->longExposureMax, &h->longExposureDefault,
                                       &h->longExposureStep);
    ktcam_get_long_exposure_time(h, &h->longExposureTime);
}

// Asked for by ktcam_api_init; applied when FFmpeg is opened.
std::atomic<bool> g_quietFfmpeg{false};

} // namespace

extern "C" {

// Run by the trampolines right after FFmpeg's first library is opened.
__attribute__((visibility("default"))) void orvant_ffmpeg_opened(void)
{
    if (g_quietFfmpeg.load())
        av_log_set_level(AV_LOG_QUIET);
}

int ktcam_api_init(void)
{
    // FFmpeg's device inputs are registered when a real camera is first
    // opened (DeviceInputs.h), not here: the program starts without them.
    // Its log is silenced now when it is loaded, else when it is opened.
    g_quietFfmpeg = true;
    if (void *avutil = dlopen("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(avutil);
        av_log_set_level(AV_LOG_QUIET);
    }
    KT_TRACE("{}", "ktcam_control_api_init_win");
    return KTCAM_OK;
}

int ktcam_api_destroy(void)
{
    KT_TRACE("{}", "ktcam_control_api_destroy_win");
    return KTCAM_OK;
}

int ktcam_enum_devices(DeviceList *list)
{
    return kt::DeviceDirectory(kt::DeviceBackend::current()).enumerate(list);
}

int ktcam_open(const char *devicePath, CameraHandle **out)
{
    if (!devicePath || !out)
        return KTCAM_FAILED;
    auto *h = static_cast<CameraHandle *>(std::calloc(1, sizeof(CameraHandle)));
    if (!h)
        return KTCAM_FAILED;
    std::unique_ptr<kt::ControlDevice> control;
    if (kt::ControlDevice::open(devicePath, kt::DeviceBackend::current(), &control) != KTCAM_OK) {
        std::free(h);
        return KTCAM_FAILED;
    }
    h->control = control.release();
    *out = h;
    if (kt::FramePacing::isPacedModel(h->control->pid()))
        fillExposureCache(h);
    return KTCAM_OK;
}

int ktcam_close(CameraHandle *h)
{
    if (!h)
        return KTCAM_FAILED;
    if (h->capture) {
        h->capture->stopCapture();
        // The model's region comes back next time; a failed save is logged there.
        const kt::CameraConfig config = h->capture->config();
        kt::CameraConfigurator::instance().saveCameraConfig(config.pid, &config);
        delete h->capture;
    }
    delete h->control;
    if (h->recorder) {
        h->recorder->StopRecord(); // drains the encoder and finishes the file
        delete h->recorder;
    }
    std::free(h);
    return KTCAM_OK;
}

int ktcam_get_capture_capabilities(CameraHandle *h, SdkCaptureCapabilityTable *table)
{
    if (!h || !h->control || !table)
        return KTCAM_FAILED;
    KT_TRACE("{}", "ktcam_get_capture_capabilities_win");
    *table = h->control->capabilities();
    if (h->control->pid() == 0x1878) {
        for (int i = 0; i < table->count; ++i) {
            SdkCaptureCapability &c = table->capabilities[i];
            if (c.format == KTCAM_CAPTURE_NV12 && c.width == 1920)
                c.height = 1080;
        }
    }
    return KTCAM_OK;
}

int ktcam_set_capture_context(CameraHandle *h, const CaptureContext *context)
{
    if (!h || !context || !h->control)
        return KTCAM_FAILED;
    if (!h->capture) {
        char name[sizeof context->deviceName + 1];
        std::memcpy(name, context->deviceName, sizeof context->deviceName);
        name[sizeof context->deviceName] = '\0';
        h->capture = new kt::VideoCaptureDS(name, h->control->backend());
    }
    h->capture->stopCapture();
    kt::CaptureRegion region;
    const uint16_t pid = h->control->pid();
    kt::FramePacing::update(h);
    if (pid == 0x1878 && context->format == KTCAM_CAPTURE_NV12 && context->width == 1920) {
        // This model reports 1080 rows but sends more; open the real height
        // and deliver the bottom rows.
        CaptureContext copy = *context;
        const SdkCaptureCapabilityTable &table = h->control->capabilities();
        region.enable = true;
        for (int i = 0; i < table.count; ++i) {
            const SdkCaptureCapability &c = table.capabilities[i];
            if (c.format == KTCAM_CAPTURE_NV12 && c.width == 1920) {
                region.y = c.height - context->height;
                region.width = context->width;
                region.height = context->height;
                copy.height = c.height;
            }
        }
        h->capture->setOutputRegion(region);
        return h->capture->startCapture(copy);
    }
    h->capture->setOutputRegion(region);
    return h->capture->startCapture(*context);
}

int ktcam_read_frame(CameraHandle *h, SdkFrame *frame)
{
    if (!h || !h->capture)
        return KTCAM_FAILED;
    return h->capture->readFrame(frame);
}

// The block goes back to the frame pool for a later frame (not to free());
// a decoder's picture goes back once the decoder has let go of it too. This
// is safe at any time and on any thread, also after the frame's camera has
// been closed.
int ktcam_free_frame(SdkFrame *frame)
{
    if (!frame)
        return KTCAM_OK;
    kt::FramePool::instance().release(frame->data[0]);
    std::memset(frame, 0, sizeof *frame);
    return KTCAM_OK;
}

int ktcam_set_roi_region(CameraHandle *h, int enable, int x, int y, int width, int height)
{
    if (!h || !h->capture || h->capture->isStopped())
        return KTCAM_FAILED;
    kt::CaptureRegion region{enable != 0, x, y, width, height};
    return h->capture->setRoiRegion(region);
}

int ktcam_get_roi_region(CameraHandle *h, int *enable, int *x, int *y, int *width, int *height)
{
    if (!h || !h->capture || h->capture->isStopped())
        return KTCAM_FAILED;
    return h->capture->getRoiRegion(enable, x, y, width, height);
}

} // extern "C"
