// Fetches ONNX Runtime's function table at library load and hands it out.
#include "OrtRuntime.h"

#include "RuntimeError.h"

namespace segmora {

namespace {
// Asked for once, while the library is being loaded.
const OrtApi* const g_api = OrtGetApiBase()->GetApi(OrtRuntime::kApiVersion);
} // namespace

const OrtApi& OrtRuntime::api()
{
    if (!g_api)
        throw RuntimeError("ONNX Runtime " + std::string(OrtGetApiBase()->GetVersionString())
                           + " does not offer API version 22");
    return *g_api;
}

void OrtRuntime::ValueDeleter::operator()(OrtValue* v) const noexcept
{
    g_api->ReleaseValue(v);
}

void OrtRuntime::TypeInfoDeleter::operator()(OrtTypeInfo* t) const noexcept
{
    g_api->ReleaseTypeInfo(t);
}

void OrtRuntime::TensorInfoDeleter::operator()(OrtTensorTypeAndShapeInfo* t) const noexcept
{
    g_api->ReleaseTensorTypeAndShapeInfo(t);
}

} // namespace segmora
