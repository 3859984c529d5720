// The per-process store of camera configuration records: one JSON file below
// the user's data folder holding, per USB product id, the region of interest
// and the video size it was chosen for. Every read and write of the file goes
// through the one CameraConfigurator and is serialised by its lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "CameraConfig.h"

namespace kt {

class CameraConfigurator
{
public:
    // The process-wide store on "<data folder>/ktcam_sdk/camera_configuration.json".
    static CameraConfigurator &instance();

    // A store on an explicit file; an empty path gives a store whose every
    // read and write fails. Creates the folder and an empty file when missing.
    explicit CameraConfigurator(std::string filePath);
    virtual ~CameraConfigurator() = default;

    CameraConfigurator(const CameraConfigurator &) = delete;
    CameraConfigurator &operator=(const CameraConfigurator &) = delete;

    // Fills the record's video size and region from the product id's entry
    // (pid is left alone). True when the entry exists.
    bool getCameraConfig(uint16_t pid, CameraConfig *config);
    // Replaces the product id's entry, keeping every other one. True only
    // when the new file text is in place. Never throws.
    bool saveCameraConfig(uint16_t pid, const CameraConfig *config);

    const std::string &filePath() const { return m_configFilePath; }

    // The file's key of a product id: lower-case hexadecimal, at least two digits.
    static std::string keyOf(uint16_t pid);
    // "$XDG_DATA_HOME/ktcam_sdk/camera_configuration.json", XDG_DATA_HOME
    // defaulting to ~/.local/share; empty when neither is known.
    static std::string defaultFilePath();

private:
    bool setAside(const std::string &reason);

    std::mutex m_mutex;
    std::string m_configFilePath;
};

} // namespace kt
