// The player's output device (see QtSoundOutput.h).
#include "audio/QtSoundOutput.h"

#include <QAudio>
#include <QAudioOutput>
#include <QIODevice>

QtSoundOutput::QtSoundOutput(std::unique_ptr<QAudioOutput> output, QIODevice *device)
    : m_output(std::move(output))
    , m_device(device)
{
}

QtSoundOutput::~QtSoundOutput()
{
    m_output->reset();
    m_output->stop();
}

qint64 QtSoundOutput::write(const QByteArray &bytes)
{
    // Never more than the output has room for, and nothing when it is full:
    // Qt's PulseAudio output, below full volume, fails a write it cannot
    // place and keeps the sound server's lock, and the server's thread
    // aborts once the writing thread has ended.
    const qint64 count = qMin<qint64>(bytes.size(), m_output->bytesFree());
    return count > 0 ? m_device->write(bytes.constData(), count) : 0;
}

void QtSoundOutput::setVolume(int percent)
{
    m_output->setVolume(QAudio::convertVolume(percent / 100.0, QAudio::LogarithmicVolumeScale,
                                              QAudio::LinearVolumeScale));
}
