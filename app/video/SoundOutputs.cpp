// Opening liborvant_audio.so on first use (see SoundOutputs.h).
#include "video/SoundOutputs.h"

#include "foundation/LibraryOnDemand.h"

namespace {
// The entry point the library exports; it returns its one instance.
using EntryPoint = SoundOutputs *(*)();
const char *const kEntryPoint = "orvantSoundOutputs";

SoundOutputs *load()
{
    const auto entry = reinterpret_cast<EntryPoint>(
        openLibraryEntry(soundLibraryPath(), kEntryPoint, QStringLiteral("Sound library")));
    return entry ? entry() : nullptr;
}
} // namespace

QString soundLibraryPath()
{
    return besideCoreLibrary(QStringLiteral("liborvant_audio.so"));
}

SoundOutputs *soundOutputs()
{
    static SoundOutputs *const outputs = load();
    return outputs;
}
