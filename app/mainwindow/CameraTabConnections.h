// CameraTabConnections: the signal and slot pairs that tie the camera tab's
// view to the camera panel, the capture page and the main window. Kept as
// data: each row names its sender, signal, receiver and slot by name.
#pragma once

#include <cstddef>

namespace CameraTabConnections {

enum Party { Panel, View, Window, Capture };

struct Row
{
    Party sender;
    const char *signal;
    Party receiver;
    const char *method; // a slot or a signal of the receiver
};

extern const Row kRows[];
extern const std::size_t kRowCount;

} // namespace CameraTabConnections
