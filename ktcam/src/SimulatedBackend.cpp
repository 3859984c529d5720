// Simulated cameras: listing and stream creation.
#include "SimulatedBackend.h"

#include "Logger.h"
#include "SimulatedControls.h"
#include "SimulatedSource.h"

namespace kt {

SimulatedBackend::SimulatedBackend(std::string source) : m_source(std::move(source)) {}

// The source is loaded again on each call, so a listing follows changes to it. Paths marked gone
// are then left out.
std::vector<SimulatedCamera> SimulatedBackend::present()
{
    std::string error;
    std::vector<SimulatedCamera> cameras = SimulatedCameraFile::load(m_source, &error);
    if (!error.empty())
        KT_ERROR("Simulated cameras from {} not usable: {}", m_source, error);
    // The lock is taken only after loading, so reading the source does not hold up other users of
    // the mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<SimulatedCamera> out;
    for (SimulatedCamera &c : cameras)
        if (!m_gone.count(c.device.path))
            out.push_back(std::move(c));
    return out;
}

std::vector<BackendDevice> SimulatedBackend::enumerate()
{
    std::vector<BackendDevice> devices;
    for (SimulatedCamera &c : present())
        devices.push_back(std::move(c.device));
    return devices;
}

// The first match wins if a path occurs twice, and *camera is left untouched when nothing matches.
bool SimulatedBackend::find(const std::string &path, SimulatedCamera *camera)
{
    for (SimulatedCamera &c : present()) {
        if (c.device.path == path) {
            *camera = std::move(c);
            return true;
        }
    }
    return false;
}

// Marking a path twice has no further effect, since m_gone is a set.
void SimulatedBackend::markGone(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gone.insert(path);
}

// shared_from_this needs the backend to be owned by a shared_ptr already. The source then shares
// that ownership.
std::unique_ptr<PacketSource> SimulatedBackend::createSource()
{
    return std::make_unique<SimulatedSource>(shared_from_this());
}

std::shared_ptr<SimulatedDeviceModel> SimulatedBackend::deviceModel(const std::string &path)
{
    SimulatedCamera camera;
    // The lookup must come before the lock: find() reaches present(), which locks the same
    // non-recursive mutex.
    if (!find(path, &camera))
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A reference into the map, so assigning to it below also stores the model. Later calls for
    // this path get the same object, with its settings, and the camera's xu values are applied
    // only when it is first built.
    std::shared_ptr<SimulatedDeviceModel> &model = m_models[path];
    if (!model) {
        model = std::make_shared<SimulatedDeviceModel>(camera.pid);
        for (const auto &p : camera.xuPlain)
            model->putPlain(p.first, p.second);
        for (const auto &w : camera.xuWords)
            model->putWord(w.first.first, w.first.second, w.second);
        for (const auto &b : camera.xuBlocks)
            model->putBlock(b.first, b.second);
    }
    return model;
}

std::unique_ptr<DeviceControls> SimulatedBackend::openControls(const std::string &uniqueName)
{
    std::shared_ptr<SimulatedDeviceModel> model = deviceModel(uniqueName);
    return model ? std::make_unique<SimulatedControls>(std::move(model)) : nullptr;
}

} // namespace kt
