// The sound card side of the video player: Qt Multimedia's audio output,
// which the program needs only when a video with sound plays. It lives in
// liborvant_audio.so beside the core library, opened on the first call, so
// that the program's start maps none of Qt Multimedia's libraries (the
// PulseAudio client with its sound-file codecs, GStreamer's tools).
#pragma once

#include <QString>

#include <memory>

class SoundOutput;

class SoundOutputs
{
public:
    virtual ~SoundOutputs() = default;

    // A started output for PCM of the given layout (sampleSize 8 unsigned,
    // 16 or 32 signed, little-endian) on the output device of that name, or
    // the default one when the name is empty or unknown; nullptr when none
    // opens, with the reason in failure.
    virtual std::unique_ptr<SoundOutput> open(const QString &deviceName, int sampleRate, int channelCount,
                                              int sampleSize, QString *failure) = 0;
};

// The outputs, loaded on the first call from any thread; nullptr when the
// library cannot be opened (logged once), and videos then play without sound.
SoundOutputs *soundOutputs();
// The library's file: liborvant_audio.so in the core library's folder.
QString soundLibraryPath();
