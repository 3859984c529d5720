// The camera's vendor controls beyond the standard image controls: metering
// and white-balance regions, processing switches, LEDs and the E5xx ring
// light, ids and names, gamma curves, GPIO, temperatures, external exposure,
// distance and the feature-support list. Every operation needs the camera's
// extension unit, logs under its own name and returns 0 or KTCAM_FAILED.
#pragma once

#include "ControlDevice.h"
#include "SelectorControls.h"

namespace kt {

class ExtensionControls
{
public:
    // Values read from a selector-16 word (low 26 bits).
    // Values carried in a selector-7 block of fixed length, one a row of SelectorControls.h.
#define KT_BLOCK_FEATURE(feature, ...) feature,
    enum BlockFeature { KT_BLOCK_CONTROLS(KT_BLOCK_FEATURE) BlockFeatureCount };
#undef KT_BLOCK_FEATURE
    // The two kinds of region: automatic exposure and automatic white balance.
    enum Region { ExposureRegion, WhiteBalanceRegion };

    // A command word of customType, sub-function 0; name is the operation's log name.
    static int getWord(ControlDevice *d, int customType, const char *name, int *value);
    // Writes value in the feature's coding; setName is the operation's log name.
    static int setBlock(ControlDevice *d, BlockFeature f, const char *format, const char *setName, int value);
    static int getBlock(ControlDevice *d, BlockFeature f, int *value);
    static int getBlockRange(ControlDevice *d, BlockFeature f, int *min, int *max, int *def, int *step);

    static int setRegion(ControlDevice *d, Region r, int x, int y, int w, int h);
    static int getRegion(ControlDevice *d, Region r, int *x, int *y, int *w, int *h);
    static int setRegionV2(ControlDevice *d, Region r, int enable, int x, int y, int w, int h);
    static int getRegionV2(ControlDevice *d, Region r, int *enable, int *x, int *y, int *w, int *h);

    static int getModelSuffix(ControlDevice *d, char *suffix);
    static int getGpio(ControlDevice *d, int line, int *value);
    static int getSupport(ControlDevice *d, int *count, void *bytes);

    static int setLed(ControlDevice *d, int ledIndex, int partIndex, int level);
    static int getLed(ControlDevice *d, int ledIndex, int partIndex, int *level);
    static int getLedInfo(ControlDevice *d, int *ledCount, int *partCount, int *min, int *max, int *def, int *step);
    static int getE5xxAllLed(ControlDevice *d, int *up, int *left, int *right, int *down);
    static int setE5xxLed(ControlDevice *d, int index, int on, int level);
    static int getE5xxLed(ControlDevice *d, int index, int *on, int *level);

    static int getUniqueId(ControlDevice *d, void *buf, int capacity, int *length);
    static int setGammaMode(ControlDevice *d, int mode);
    static int getGammaMode(ControlDevice *d, int *mode);
    static int setGammaBezierCurve(ControlDevice *d, const void *points, int count);
    static int getGammaBezierCurve(ControlDevice *d, void *points, int capacity, int *count);
    // Block types 3 (sharpness enhancement) and 4 (high-performance mode).
    static int setByteBlock(ControlDevice *d, int type, int value);
    static int getByteBlock(ControlDevice *d, int type, int *value);

    static int setDeviceName(ControlDevice *d, const char *name);

    static bool isE5xx(uint16_t pid) { return (pid & 0xFF00) == 0xE500; }

private:
    static int setByteBlockNamed(ControlDevice *d, const char *name, int type, int value);
};

} // namespace kt
