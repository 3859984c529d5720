/* The first call of an FFmpeg function: opens its library and fills the
 * function's slot (see CMakeLists.txt and the generated trampolines). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

struct Function
{
    const char *name;
    const char *version;
    unsigned char library;
};

static const char *const kLibraries[] = {
#include "libraries.inc"
};
static const struct Function kFunctions[] = {
#include "functions.inc"
};
enum { kLibraryCount = sizeof kLibraries / sizeof kLibraries[0] };

/* Defined in trampolines.S, one slot per function, in the order above. */
extern void *orvant_ffmpeg_slots[];

/* Two threads may both take a first call: dlopen counts the second opening,
 * and both store the same address. */
void *orvant_ffmpeg_resolve(unsigned index)
{
    static void *handles[kLibraryCount];
    const struct Function *function = &kFunctions[index];
    void *library = __atomic_load_n(&handles[function->library], __ATOMIC_ACQUIRE);
    if (!library) {
        /* Never closed: FFmpeg keeps pointers into itself (codecs, formats). */
        library = dlopen(kLibraries[function->library], RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *error = dlerror();
            fprintf(stderr, "FFmpeg library %s cannot be opened (%s): %s needs it\n", kLibraries[function->library],
                    error ? error : "unknown error", function->name);
            abort();
        }
        __atomic_store_n(&handles[function->library], library, __ATOMIC_RELEASE);
    }
    void *address = dlvsym(library, function->name, function->version);
    if (!address) {
        fprintf(stderr, "FFmpeg library %s has no %s@%s\n", kLibraries[function->library], function->name,
                function->version);
        abort();
    }
    __atomic_store_n(&orvant_ffmpeg_slots[index], address, __ATOMIC_RELEASE);
    return address;
}
