// SoundOutputs over Qt Multimedia: the library's one instance.
#pragma once

#include "video/SoundOutputs.h"

class QtSoundOutputs final : public SoundOutputs
{
public:
    std::unique_ptr<SoundOutput> open(const QString &deviceName, int sampleRate, int channelCount, int sampleSize,
                                      QString *failure) override;
};
