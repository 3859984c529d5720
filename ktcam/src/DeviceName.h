// Unique device names in the shape the rest of the program expects of a USB
// camera path ("usb#vid_xxxx&pid_xxxx&mi_xx#..."), and the reading of the
// vendor and product id back out of such a name.
#pragma once

#include <cstdint>
#include <string>

namespace kt {

class DeviceName
{
public:
    // Lower-case name, stable for the same USB port and interface, below 128
    // bytes, whose tail holds no run of four hexadecimal characters (the
    // camera factory would read such a run as a model number).
    static std::string synthesise(uint16_t vid, uint16_t pid, int interfaceNumber, const std::string &port,
                                  int nodeIndex);

    // Vendor id from the first "vid_", product id from the first "pid_",
    // each up to four leading hexadecimal digits. False unless both markers
    // are present; a marker without digits leaves vid 0 / pid 0xffff.
    static bool parseVidPid(const char *path, uint16_t *vid, uint16_t *pid);

    // True when text holds four or more hexadecimal characters in a row.
    static bool hasHexRun(const std::string &text, size_t runLength = 4);
};

} // namespace kt
