// FFmpeg's device inputs (video4linux2) live in libavdevice, which pulls in
// libavfilter and some eighty libraries of its own (SDL, JACK, OpenAL, ...).
// Only capturing from a real camera needs them, so libavdevice is opened
// then, not when the library is loaded.
#pragma once

namespace kt {

// Opens libavdevice and registers its inputs, once per process; false (with
// an error line) when it cannot be opened or lacks its registration call.
bool registerDeviceInputs();

} // namespace kt
