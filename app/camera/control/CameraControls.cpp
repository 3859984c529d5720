#include "camera/control/CameraControls.h"

#include <QMetaObject>
#include <QObject>

#include <cstring>

namespace {

// The record store's first argument is the member's name.
#define RANGE(member) #member
#define SWITCH(member, support) #member
#define FLAG(member, support) #member
#define KEPT(id) "controlRanges"
#define LACKED(setText, getText) setText, getText
#define LACKED_BY_NAME nullptr, nullptr
#define CAMERA_CONTROL_ROW(id, set, get, send, type, range, text, scheme, lacked, store, ...)                         \
    {CameraControl::id, #id, #set, #get, #send, store, ControlValueType::type, ControlRangeSource::range, text,    \
     scheme, lacked},

const CameraControlRow kRows[] = {CAMERA_CONTROLS(CAMERA_CONTROL_ROW)};

#undef CAMERA_CONTROL_ROW
#undef LACKED_BY_NAME
#undef LACKED
#undef KEPT
#undef FLAG
#undef SWITCH
#undef RANGE


} // namespace

const CameraControlRow *cameraControlRows()
{
    return kRows;
}

std::size_t cameraControlCount()
{
    return sizeof(kRows) / sizeof(kRows[0]);
}

const CameraControlRow *cameraControlRow(CameraControl id)
{
    const auto index = static_cast<std::size_t>(id);
    return index < cameraControlCount() ? &kRows[index] : nullptr;
}

const CameraControlRow *cameraControlByMember(const char *member)
{
    if (!member)
        return nullptr;
    for (const CameraControlRow &row : kRows)
        if (!std::strcmp(row.setSlot, member) || !std::strcmp(row.getSlot, member) ||
            !std::strcmp(row.sendSignal, member))
            return &row;
    return nullptr;
}

bool emitControlAnswer(QObject *camera, CameraControl id, int value)
{
    const CameraControlRow *row = cameraControlRow(id);
    if (!row || !camera)
        return false;
    if (row->type == ControlValueType::Bool)
        return QMetaObject::invokeMethod(camera, row->sendSignal, Qt::DirectConnection, Q_ARG(bool, value != 0));
    return QMetaObject::invokeMethod(camera, row->sendSignal, Qt::DirectConnection, Q_ARG(int, value));
}
