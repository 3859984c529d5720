// Opening liborvant_audio.so on first use (see SoundOutputs.h).
#include "video/SoundOutputs.h"

#include "foundation/LibraryOnDemand.h"

namespace {
const QString kFileName = QStringLiteral("liborvant_audio.so");
} // namespace

QString soundLibraryPath()
{
    return besideCoreLibrary(kFileName);
}

SoundOutputs *soundOutputs()
{
    // The library exports "orvantSoundOutputs", which returns its one instance.
    static SoundOutputs *const outputs =
        openLibraryInstance<SoundOutputs>(kFileName, "orvantSoundOutputs", QStringLiteral("Sound library"));
    return outputs;
}
