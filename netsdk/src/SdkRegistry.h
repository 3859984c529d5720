// The SDK layer's process-wide state: configuration, discovery, sessions,
// decoders, firmware-upload jobs and the pictures handed out. One mutex
// guards the tables; the objects themselves are shared so that a call in
// progress keeps its object alive while another thread removes it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "SdkConfig.h"

namespace netsdk {

class Connection;
class Decoder;
class Discovery;
class UpgradeJob;
struct PictureHolder;

class SdkRegistry
{
public:
    static SdkRegistry &instance();

    std::mutex mutex;
    bool initialised = false;
    SdkConfig config;
    std::unique_ptr<Discovery> discovery;
    int nextSession = 1;
    std::map<int, std::shared_ptr<Connection>> sessions;
    std::map<int, std::shared_ptr<Decoder>> decoders;
    std::map<std::string, std::shared_ptr<UpgradeJob>> upgrades;

    void rememberPicture(PictureHolder *p);
    void forgetPicture(PictureHolder *p);
    // True (and forgotten) when p was handed out and not yet freed.
    bool takePicture(PictureHolder *p);

private:
    std::mutex m_pictureMutex;
    std::set<PictureHolder *> m_pictures;
};

} // namespace netsdk
