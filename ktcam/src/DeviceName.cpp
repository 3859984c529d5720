// Synthesised USB device names and their vendor/product id fields.
#include "DeviceName.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace kt {

namespace {
bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// A port text such as "1-2.3" normally has short numbers; should a part ever
// grow long enough to look like a model number, write its digits as the
// letters g..p instead, which keeps the name unique and stable.
std::string safeTail(const std::string &text)
{
    std::string out;
    for (char c : text) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out += (std::isalnum(static_cast<unsigned char>(l)) || l == '-' || l == '.' || l == '_') ? l : '_';
    }
    if (!DeviceName::hasHexRun(out))
        return out;
    for (char &c : out) {
        if (c >= '0' && c <= '9')
            c = static_cast<char>('g' + (c - '0'));
        else if (c >= 'a' && c <= 'f')
            c = static_cast<char>('q' + (c - 'a'));
    }
    return out;
}

uint16_t leadingHex(const char *p, bool *any)
{
    unsigned value = 0;
    int n = 0;
    while (n < 4 && isHex(p[n])) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[n])));
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++n;
    }
    *any = n > 0;
    return static_cast<uint16_t>(value);
}
} // namespace

bool DeviceName::hasHexRun(const std::string &text, size_t runLength)
{
    size_t run = 0;
    for (char c : text) {
        run = isHex(c) ? run + 1 : 0;
        if (run >= runLength)
            return true;
    }
    return false;
}

std::string DeviceName::synthesise(uint16_t vid, uint16_t pid, int interfaceNumber, const std::string &port,
                                   int nodeIndex)
{
    char head[48];
    std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x&mi_%02x#", vid, pid, interfaceNumber & 0xff);
    std::string name = head;
    name += "port_" + safeTail(port);
    name += "&index_" + safeTail(std::to_string(nodeIndex));
    if (name.size() > 127)
        name.resize(127);
    return name;
}

bool DeviceName::parseVidPid(const char *path, uint16_t *vid, uint16_t *pid)
{
    if (!path)
        return false;
    const char *v = std::strstr(path, "vid_");
    const char *p = std::strstr(path, "pid_");
    if (!v || !p)
        return false;
    bool any = false;
    const uint16_t vv = leadingHex(v + 4, &any);
    *vid = any ? vv : 0;
    const uint16_t pp = leadingHex(p + 4, &any);
    *pid = any ? pp : 0xFFFF;
    return true;
}

} // namespace kt
