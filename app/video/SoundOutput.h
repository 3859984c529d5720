// One open sound output of the video player: a device taking PCM in push
// mode. Made by SoundOutputs (liborvant_audio.so); used and deleted on the
// thread that opened it. Deleting it stops the output.
#pragma once

#include <QByteArray>

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // Writes what the output can take now of bytes (the rest is dropped, as
    // a push-mode output does); the count written.
    virtual qint64 write(const QByteArray &bytes) = 0;
    // 0 to 100 on a logarithmic (perceived) scale.
    virtual void setVolume(int percent) = 0;
};
