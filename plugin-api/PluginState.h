// Life-cycle state of a plug-in as both the program and its plug-ins see
// it. The numbers travel in signals between modules and must not change.
#pragma once

#include <QMetaType>

enum PluginState {
    Unloaded = 0,    // never initialised, or unloaded
    Initialized = 1, // set up; may still prepare its data in the background
    Running = 2,     // started; messages are served
    Stopped = 3      // stopped; can only be unloaded
};

Q_DECLARE_METATYPE(PluginState)
