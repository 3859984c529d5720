// A camera's control channel as a backend offers it: the standard camera and
// image properties (numbered and flagged as the library's callers know them:
// automatic, manual, relative) and raw transfers on the vendor extension
// unit. The V4L2 backend maps them to V4L2 controls and uvcvideo queries, the
// simulated backend to an in-memory camera.
#pragma once

#include <cstdint>

#include "PropertyControls.h"

namespace kt {

// Standard properties, one a row of PropertyControls.h.
enum class Property
{
#define KT_PROPERTY_ID(property, ...) property,
    KT_PROPERTY_CONTROLS(KT_PROPERTY_ID)
#undef KT_PROPERTY_ID
};

#define KT_PROPERTY_ONE(...) +1
constexpr int kPropertyCount = 0 KT_PROPERTY_CONTROLS(KT_PROPERTY_ONE);
#undef KT_PROPERTY_ONE

// A property of the camera-control group; the others belong to the image
// (video-processing) group.
inline bool isCameraControl(Property p)
{
#define KT_PROPERTY_Camera true
#define KT_PROPERTY_Image false
#define KT_PROPERTY_GROUP(property, group, ...) KT_PROPERTY_##group,
    static constexpr bool kCameraGroup[kPropertyCount] = {KT_PROPERTY_CONTROLS(KT_PROPERTY_GROUP)};
#undef KT_PROPERTY_GROUP
#undef KT_PROPERTY_Camera
#undef KT_PROPERTY_Image
    return kCameraGroup[static_cast<int>(p)];
}

// Property flags.
constexpr int32_t kFlagAuto = 0x1;
constexpr int32_t kFlagManual = 0x2;
constexpr int32_t kFlagRelative = 0x10;

struct PropertyRange
{
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 0;
    int32_t def = 0;
    int32_t caps = 0; // flags the property accepts
};

// Range and default of an extension-unit selector, decoded at the
// selector's own width; a part the device did not give is marked absent.
struct XuRange
{
    bool hasRange = false;
    int32_t min = 0, max = 0, step = 0;
    bool hasDefault = false;
    int32_t def = 0;
};

class DeviceControls
{
public:
    virtual ~DeviceControls() = default;

    virtual bool hasCameraControl() const = 0;
    virtual bool hasVideoProcAmp() const = 0;
    virtual bool hasExtensionUnit() const = 0;

    virtual bool getProperty(Property p, int32_t *value, int32_t *flags) = 0;
    virtual bool setProperty(Property p, int32_t value, int32_t flags) = 0;
    virtual bool propertyRange(Property p, PropertyRange *range) = 0;

    // Exactly length bytes in or out of one selector; false when the device
    // refuses the transfer or the length does not fit the selector.
    virtual bool xuGet(int selector, uint8_t *data, int length) = 0;
    virtual bool xuSet(int selector, const uint8_t *data, int length) = 0;
    virtual bool xuRange(int selector, XuRange *range) = 0;

    // One range value of width bytes as the device sends it: 1 and 2 bytes
    // signed, 4 bytes as is, 8 bytes its low 32 bits; false for any other width.
    static bool decodeValue(const uint8_t *bytes, int width, int32_t *out)
    {
        switch (width) {
        case 1: *out = static_cast<int8_t>(bytes[0]); return true;
        case 2: *out = static_cast<int16_t>(bytes[0] | (bytes[1] << 8)); return true;
        case 4:
        case 8:
            *out = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                        (static_cast<uint32_t>(bytes[2]) << 16) |
                                        (static_cast<uint32_t>(bytes[3]) << 24));
            return true;
        default: return false;
        }
    }
};

} // namespace kt
