// liborvant_audio.so: the video player's sound output over Qt Multimedia
// (see video/SoundOutputs.h). The core library opens it on first use
// through the one exported entry point at the end.
#include "audio/QtSoundOutputs.h"
#include "audio/QtSoundOutput.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QDebug>

// Opens little-endian PCM playback on the named or the default device and returns a QtSoundOutput
// that owns the started QAudioOutput. Failure comes back as null with a text in *failure, so that
// pointer must be valid.
std::unique_ptr<SoundOutput> QtSoundOutputs::open(const QString &deviceName, int sampleRate, int channelCount,
                                                  int sampleSize, QString *failure)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channelCount);
    format.setSampleSize(sampleSize);
    format.setCodec(QStringLiteral("audio/pcm"));
    // Eight-bit samples are taken as unsigned and other sizes as signed: 16 gives SignedInt.
    format.setSampleType(sampleSize == 8 ? QAudioFormat::UnSignedInt : QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);

    // A name that matches no available device leaves the default one in force.
    QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (!deviceName.isEmpty()) {
        for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput))
            if (info.deviceName() == deviceName)
                device = info;
    }
    if (device.isNull()) {
        *failure = QStringLiteral("no audio output device");
        return nullptr;
    }
    auto output = std::make_unique<QAudioOutput>(device, format);
    QIODevice *started = output->start();
    if (!started || output->error() != QAudio::NoError) {
        QDebug(failure) << "the audio output cannot be opened:" << output->error();
        output->stop();
        return nullptr;
    }
    // The QIODevice belongs to the output, so moving the output in keeps it alive.
    return std::make_unique<QtSoundOutput>(std::move(output), started);
}

extern "C" Q_DECL_EXPORT SoundOutputs *orvantSoundOutputs()
{
    // Made on the first call and kept for the process; callers must not delete it.
    static QtSoundOutputs outputs;
    return &outputs;
}
