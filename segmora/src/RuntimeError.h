// The exception type for errors that ONNX Runtime reports. The engine catches
// it around loads and runs and turns it into a debug message and a failed
// load or empty result; anything else passes on to the C interface.
#pragma once

#include <stdexcept>
#include <string>

struct OrtStatus;

namespace segmora {

class RuntimeError : public std::runtime_error
{
public:
    explicit RuntimeError(const std::string& message);

    // Throws the status's message (and releases the status) when it is an error.
    static void check(OrtStatus* status);
};

} // namespace segmora
