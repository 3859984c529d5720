// Device backend of simulated cameras, for tests, CI and runs without a
// camera. The declarations are re-read at each enumeration; cameras that
// "disappeared" through an injected fault stay gone for this backend's life.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "DeviceBackend.h"
#include "SimulatedCameraFile.h"
#include "SimulatedDeviceModel.h"

namespace kt {

class SimulatedBackend : public DeviceBackend, public std::enable_shared_from_this<SimulatedBackend>
{
public:
    explicit SimulatedBackend(std::string source);

    std::vector<BackendDevice> enumerate() override;
    std::unique_ptr<PacketSource> createSource() override;
    std::unique_ptr<DeviceControls> openControls(const std::string &uniqueName) override;

    // The in-memory controls of a present camera, kept for this backend's
    // life so that settings survive closing and reopening; null when absent.
    std::shared_ptr<SimulatedDeviceModel> deviceModel(const std::string &path);

    // The declaration of a present camera with this unique name.
    bool find(const std::string &path, SimulatedCamera *camera);
    void markGone(const std::string &path);

private:
    std::vector<SimulatedCamera> present();

    std::string m_source;
    std::mutex m_mutex;
    std::set<std::string> m_gone;
    std::map<std::string, std::shared_ptr<SimulatedDeviceModel>> m_models;
};

} // namespace kt
