// A V4L2 camera's control channel: the standard properties mapped to V4L2
// control ids (with their automatic companions, and the flags V4L2 has no
// control for kept here), and extension-unit transfers through uvcvideo's
// control query at the length the camera reports for each selector.
#pragma once

#include <map>

#include "DeviceControls.h"
#include "V4l2Io.h"

namespace kt {

class V4l2Controls : public DeviceControls
{
public:
    // Takes over fd (closed on destruction); io must outlive this object.
    V4l2Controls(V4l2Io *io, int fd, bool hasExtensionUnit, uint8_t unitId);
    ~V4l2Controls() override;

    bool hasCameraControl() const override { return m_hasCameraControl; }
    bool hasVideoProcAmp() const override { return m_hasVideoProcAmp; }
    bool hasExtensionUnit() const override { return m_hasExtensionUnit; }

    bool getProperty(Property p, int32_t *value, int32_t *flags) override;
    bool setProperty(Property p, int32_t value, int32_t flags) override;
    bool propertyRange(Property p, PropertyRange *range) override;

    bool xuGet(int selector, uint8_t *data, int length) override;
    bool xuSet(int selector, const uint8_t *data, int length) override;
    bool xuRange(int selector, XuRange *range) override;

private:
    bool getControl(uint32_t id, int32_t *value);
    bool setControl(uint32_t id, int32_t value);
    bool offers(uint32_t id);
    bool query(int selector, uint8_t request, uint8_t *data, uint16_t size);
    // The selector's length as the camera reports it; 0 when unknown.
    int selectorLength(int selector);

    V4l2Io *m_io;
    int m_fd;
    bool m_hasExtensionUnit;
    uint8_t m_unitId;
    bool m_hasCameraControl = false;
    bool m_hasVideoProcAmp = false;
    std::map<int, int> m_lengths;
    std::map<Property, int32_t> m_flags;       // flags of properties without an automatic control
    std::map<Property, int32_t> m_lastRelative; // relative moves cannot be read back from every camera
};

} // namespace kt
