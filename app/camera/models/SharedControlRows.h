// Rows that route a control id to a family's shared body. A model whose
// applyControl/queryControl sends some ids exactly as a family does lists
// those rows instead of repeating a case per id; the ids it sends its own
// way stay in its own code.
#pragma once

#include "camera/control/CameraControls.h"

#include <QVariant>

#include <initializer_list>

namespace models {

template <class Camera>
struct SharedSetter {
    CameraControl id;
    void (*set)(Camera &camera, const QVariant &value);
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

// Sends value through the row naming id; false when no row does, so the
// caller goes on to its own cases or its parent.
template <class Camera>
bool applyShared(typename Exactly<Camera>::type &camera, CameraControl id, const QVariant &value,
                 std::initializer_list<SharedSetter<Camera>> rows)
{
    for (const SharedSetter<Camera> &row : rows) {
        if (row.id == id) {
            row.set(camera, value);
            return true;
        }
    }
    return false;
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
