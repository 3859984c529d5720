// Sanitizer runs only (linked into the Xvfb tests by scripts/test.sh
// --sanitize): keeps Mesa's DRI driver mapped until the process ends.
// The driver holds a few blocks from its static data and is unloaded when Qt
// closes the X display, before LeakSanitizer looks; the blocks then read as a
// leak from an unknown module, which no suppression can name. Kept mapped,
// they stay reachable and every other leak is still reported.
#include <QCoreApplication>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {

int pinDriDriver(struct dl_phdr_info *info, size_t, void *)
{
    const char *name = info->dlpi_name;
    const size_t length = name ? std::strlen(name) : 0;
    constexpr char suffix[] = "_dri.so";
    constexpr size_t suffixLength = sizeof suffix - 1;
    // Only a driver already loaded is touched (RTLD_NOLOAD).
    if (length > suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0)
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// Post routines run in the application's destructor, before the platform
// plug-in closes the display.
void pinDriDrivers()
{
    dl_iterate_phdr(pinDriDriver, nullptr);
}

const struct Registration
{
    Registration() { qAddPostRoutine(pinDriDrivers); }
} registration;

} // namespace
