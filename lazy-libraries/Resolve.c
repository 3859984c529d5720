/* The first call of a function reached through trampolines: opens its
 * library and fills the function's slot (see Trampolines.cmake). Compiled
 * once per group, with ORVANT_TRAMPOLINE_GROUP naming the slots and this
 * resolver as the group's trampolines.S does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>
#include <stdio.h>
#include <stdlib.h>

#define ORVANT_JOIN3(a, b, c) a##b##c
#define ORVANT_NAME(a, b, c) ORVANT_JOIN3(a, b, c)
#define ORVANT_SLOTS ORVANT_NAME(orvant_, ORVANT_TRAMPOLINE_GROUP, _slots)
#define ORVANT_RESOLVE ORVANT_NAME(orvant_, ORVANT_TRAMPOLINE_GROUP, _resolve)
#define ORVANT_TEXT2(x) #x
#define ORVANT_TEXT(x) ORVANT_TEXT2(x)
/* The program's set-up of the group's libraries, e.g. "orvant_ffmpeg_opened". */
#define ORVANT_OPENED_HOOK "orvant_" ORVANT_TEXT(ORVANT_TRAMPOLINE_GROUP) "_opened"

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

/* Once per copy of the trampolines, right after its first library is
 * opened and before the first call into it: the set-ups the program's
 * parts want for the group (FFmpeg's log callback and level), each an
 * ORVANT_OPENED_HOOK of its own shared object, run in load order (the
 * program's core before the camera library it needs, as their own start-up
 * calls ran). Every copy runs them when it first opens the group, so
 * whichever part opens it first, the set-ups come before its first call;
 * they set values and may run again. Calls they make through these
 * trampolines find the library open and do not come back here. */
enum { kMaxObjects = 512 };

struct Objects
{
    char *names[kMaxObjects];
    int count;
};

static int collect_object(struct dl_phdr_info *info, size_t size, void *data)
{
    (void)size;
    struct Objects *objects = data;
    if (objects->count < kMaxObjects)
        objects->names[objects->count++] = strdup(info->dlpi_name ? info->dlpi_name : "");
    return 0;
}

static void run_opened_hooks(void)
{
    static int done;
    if (__atomic_exchange_n(&done, 1, __ATOMIC_ACQ_REL))
        return;
    /* Names first: the loader's list is locked while it is walked. */
    struct Objects objects = {{0}, 0};
    dl_iterate_phdr(collect_object, &objects);
    void (*seen[kMaxObjects])(void);
    int seenCount = 0;
    for (int i = 0; i < objects.count; ++i) {
        const char *name = objects.names[i];
        /* The program itself has no name; its handle searches the process. */
        void *object = name && name[0] ? dlopen(name, RTLD_LAZY | RTLD_NOLOAD) : dlopen(NULL, RTLD_LAZY);
        free(objects.names[i]);
        if (!object)
            continue;
        void (*hook)(void) = (void (*)(void))dlsym(object, ORVANT_OPENED_HOOK);
        dlclose(object);
        int known = !hook;
        for (int j = 0; j < seenCount && !known; ++j)
            known = seen[j] == hook;
        if (known)
            continue;
        seen[seenCount++] = hook;
        hook();
    }
}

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
        run_opened_hooks();
    }
    void *address = function->version[0] ? dlvsym(library, function->name, function->version)
                                          : dlsym(library, function->name);
    if (!address) {
        fprintf(stderr, "Library %s has no %s@%s\n", kLibraries[function->library], function->name,
                function->version);
        abort();
    }
    __atomic_store_n(&ORVANT_SLOTS[index], address, __ATOMIC_RELEASE);
    return address;
}
