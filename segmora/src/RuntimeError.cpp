// Turns ONNX Runtime status objects into RuntimeError exceptions.
#include "RuntimeError.h"

#include "OrtRuntime.h"

namespace segmora {

RuntimeError::RuntimeError(const std::string& message)
    : std::runtime_error(message)
{
}

void RuntimeError::check(OrtStatus* status)
{
    if (!status)
        return;
    const OrtApi& api = OrtRuntime::api();
    std::string message = api.GetErrorMessage(status);
    api.ReleaseStatus(status);
    throw RuntimeError(message);
}

} // namespace segmora
