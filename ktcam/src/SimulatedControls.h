// A simulated camera's control channel: hands every request to the camera's
// in-memory model, which the backend keeps for as long as it lives.
#pragma once

#include <memory>

#include "DeviceControls.h"
#include "SimulatedDeviceModel.h"

namespace kt {

// Forwards each call unchanged to the shared SimulatedDeviceModel and returns the model's answer,
// keeping no camera state of its own. Several instances on one model therefore see each other's
// writes. The model takes its own lock in each call, so there is none here.
class SimulatedControls : public DeviceControls
{
public:
    // The pointer must not be null: each method dereferences it without a test.
    explicit SimulatedControls(std::shared_ptr<SimulatedDeviceModel> model) : m_model(std::move(model)) {}

    bool hasCameraControl() const override { return m_model->hasCameraControl(); }
    bool hasVideoProcAmp() const override { return m_model->hasVideoProcAmp(); }
    bool hasExtensionUnit() const override { return m_model->hasExtensionUnit(); }

    bool getProperty(Property p, int32_t *value, int32_t *flags) override
    {
        return m_model->getProperty(p, value, flags);
    }
    bool setProperty(Property p, int32_t value, int32_t flags) override
    {
        return m_model->setProperty(p, value, flags);
    }
    bool propertyRange(Property p, PropertyRange *range) override { return m_model->propertyRange(p, range); }

    bool xuGet(int selector, uint8_t *data, int length) override { return m_model->xuGet(selector, data, length); }
    bool xuSet(int selector, const uint8_t *data, int length) override
    {
        return m_model->xuSet(selector, data, length);
    }
    bool xuRange(int selector, XuRange *range) override { return m_model->xuRange(selector, range); }

private:
    // Shared ownership keeps the model alive while these controls exist, even if its other owners
    // let go first.
    std::shared_ptr<SimulatedDeviceModel> m_model;
};

} // namespace kt
