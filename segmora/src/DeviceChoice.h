// Reads the device text that a model load is given: "cpu" runs on the
// processor without the runtime's memory arena, "cuda:<n>" asks for GPU n,
// anything else leaves the runtime's defaults.
#pragma once

#include <string>

namespace segmora {

class DeviceChoice
{
public:
    enum class Kind { RuntimeDefault, CpuWithoutArena, Cuda };

    // Throws std::invalid_argument("invalid stoi argument") when "cuda:" is
    // followed by no number and std::out_of_range("stoi argument out of range")
    // when the number does not fit 32 bits.
    static DeviceChoice parse(const std::string& text);

    Kind kind() const { return m_kind; }
    int cudaDevice() const { return m_cudaDevice; }

private:
    DeviceChoice(Kind kind, int cudaDevice) : m_kind(kind), m_cudaDevice(cudaDevice) {}

    Kind m_kind;
    int m_cudaDevice;
};

} // namespace segmora
