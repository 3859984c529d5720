// Access to ONNX Runtime's C function table, fetched once when the library is
// loaded, and owning pointers that give runtime objects back through it.
#pragma once

#include <onnxruntime_c_api.h>

#include <memory>

namespace segmora {

class OrtRuntime
{
public:
    // The table version the library is written against; the header we build
    // with may be older, the table is a compatible superset.
    static constexpr uint32_t kApiVersion = 22;

    // The table; throws RuntimeError when the runtime does not offer kApiVersion.
    static const OrtApi& api();

    struct ValueDeleter { void operator()(OrtValue* v) const noexcept; };
    struct TypeInfoDeleter { void operator()(OrtTypeInfo* t) const noexcept; };
    struct TensorInfoDeleter { void operator()(OrtTensorTypeAndShapeInfo* t) const noexcept; };
};

using ValuePtr = std::unique_ptr<OrtValue, OrtRuntime::ValueDeleter>;
using TypeInfoPtr = std::unique_ptr<OrtTypeInfo, OrtRuntime::TypeInfoDeleter>;
using TensorInfoPtr = std::unique_ptr<OrtTensorTypeAndShapeInfo, OrtRuntime::TensorInfoDeleter>;

} // namespace segmora
