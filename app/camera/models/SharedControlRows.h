// Rows that route a control id to a family's shared body. A model whose
// applyControl/queryControl sends some ids exactly as a family does lists
// those rows instead of repeating a case per id; the ids it sends its own
// way stay in its own code.
#pragma once

#include "camera/control/CameraControls.h"

#include <QVariant>

#include <initializer_list>

namespace models {

// A row's setter takes the value, or for a mode the value and the way it
// takes too (sent, or only recorded).
template <class Camera>
struct SharedSetter {
    using Set = void (*)(Camera &camera, const QVariant &value);
    using SetMode = void (*)(Camera &camera, const QVariant &value, ControlApply apply);
    constexpr SharedSetter(CameraControl id, Set set) : id(id), set(set) {}
    constexpr SharedSetter(CameraControl id, SetMode setMode) : id(id), setMode(setMode) {}

    CameraControl id;
    Set set = nullptr;
    SetMode setMode = nullptr;
};

template <class Camera>
struct SharedGetter {
    CameraControl id;
    void (*get)(Camera &camera);
};

template <class T>
struct Exactly {
    using type = T;
};

// Sends value through the row naming id, a mode the way apply says; false
// when no row does, so the caller goes on to its own cases or its parent.
template <class Camera>
bool applyShared(typename Exactly<Camera>::type &camera, CameraControl id, const QVariant &value,
                 ControlApply apply, std::initializer_list<SharedSetter<Camera>> rows)
{
    for (const SharedSetter<Camera> &row : rows) {
        if (row.id == id) {
            if (row.setMode)
                row.setMode(camera, value, apply);
            else
                row.set(camera, value);
            return true;
        }
    }
    return false;
}

// The rows of value and switch controls alone, which are always sent.
template <class Camera>
bool applyShared(typename Exactly<Camera>::type &camera, CameraControl id, const QVariant &value,
                 std::initializer_list<SharedSetter<Camera>> rows)
{
    return applyShared<Camera>(camera, id, value, ControlApply::Send, rows);
}

template <class Camera>
bool queryShared(typename Exactly<Camera>::type &camera, CameraControl id,
                 std::initializer_list<SharedGetter<Camera>> rows)
{
    for (const SharedGetter<Camera> &row : rows) {
        if (row.id == id) {
            row.get(camera);
            return true;
        }
    }
    return false;
}

} // namespace models
