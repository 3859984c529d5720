/* The first call of a function reached through trampolines: opens its
 * library and fills the function's slot (see Trampolines.cmake). Compiled
 * once per group, with ORVANT_TRAMPOLINE_GROUP naming the slots and this
 * resolver as the group's trampolines.S does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#define ORVANT_JOIN3(a, b, c) a##b##c
#define ORVANT_NAME(a, b, c) ORVANT_JOIN3(a, b, c)
#define ORVANT_SLOTS ORVANT_NAME(orvant_, ORVANT_TRAMPOLINE_GROUP, _slots)
#define ORVANT_RESOLVE ORVANT_NAME(orvant_, ORVANT_TRAMPOLINE_GROUP, _resolve)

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
extern void *ORVANT_SLOTS[];

void *ORVANT_RESOLVE(unsigned index);

/* Two threads may both make a first call: dlopen counts the second opening,
 * and both store the same address. */
void *ORVANT_RESOLVE(unsigned index)
{
    static void *handles[kLibraryCount];
    const struct Function *function = &kFunctions[index];
    void *library = __atomic_load_n(&handles[function->library], __ATOMIC_ACQUIRE);
    if (!library) {
        /* Never closed: the libraries keep pointers into themselves
         * (FFmpeg's codecs and formats, OpenSSL's providers). */
        library = dlopen(kLibraries[function->library], RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char *error = dlerror();
            fprintf(stderr, "Library %s cannot be opened (%s): %s needs it\n", kLibraries[function->library],
                    error ? error : "unknown error", function->name);
            abort();
        }
        __atomic_store_n(&handles[function->library], library, __ATOMIC_RELEASE);
    }
    void *address = dlvsym(library, function->name, function->version);
    if (!address) {
        fprintf(stderr, "Library %s has no %s@%s\n", kLibraries[function->library], function->name,
                function->version);
        abort();
    }
    __atomic_store_n(&ORVANT_SLOTS[index], address, __ATOMIC_RELEASE);
    return address;
}
