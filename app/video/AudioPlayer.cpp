// The player's sound output: its thread, the push-mode output, the tempo
// change through sonic and the volume.
#include "video/AudioPlayer.h"
#include "video/SoundOutput.h"
#include "video/SoundOutputs.h"

#include <QDebug>
#include <QThread>

#include <sonic.h>

#include <cstring>

namespace {
sonicStream asSonic(void *stream)
{
    return static_cast<sonicStream>(stream);
}
} // namespace

AudioPlayer::AudioPlayer(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<const char *>("const char *");
}

AudioPlayer::~AudioPlayer()
{
    qDebug("AudioPlayer::~AudioPlayer() Start the destruction");
    stopThread(3000, "AudioPlayer: The thread cannot exit normally and is forcibly terminated");
    releaseOutput();
    releaseTempo();
    delete m_thread;
    m_thread = nullptr;
    qDebug("AudioPlayer::~AudioPlayer() The destruction is completed.");
}

void AudioPlayer::open()
{
    if (m_thread)
        return;
    // Without a parent: the thread object must not move with the player; it
    // is deleted by close or the destructor.
    m_thread = new QThread;
    m_thread->start(QThread::InheritPriority);
    moveToThread(m_thread);
    qDebug("AudioPlayer::open() The audio thread has been started");
}

void AudioPlayer::stopThread(int waitMs, const char *terminateWarning)
{
    if (!m_thread || !m_thread->isRunning())
        return;
    if (QThread::currentThread() == m_thread) {
        // Called on its own thread: the caller's thread joins it later.
        m_thread->quit();
        return;
    }
    m_thread->quit();
    if (!m_thread->wait(waitMs)) {
        qWarning("%s", terminateWarning);
        m_thread->terminate();
        m_thread->wait(1000);
    }
}

void AudioPlayer::close()
{
    qDebug("AudioPlayer::close() Start turning off the audio player");
    if (m_thread && m_thread->isRunning()) {
        // The output belongs to the audio thread: release it there first.
        if (QThread::currentThread() != m_thread)
            QMetaObject::invokeMethod(this, [this] { releaseOutput(); }, Qt::BlockingQueuedConnection);
        qDebug("AudioPlayer::close() Stop the audio thread");
        stopThread(5000, "AudioPlayer: The thread failed to exit normally and was forcibly terminated");
        qDebug("AudioPlayer::close() The audio thread has stopped");
    }
    releaseOutput();
    releaseTempo();
    delete m_thread;
    m_thread = nullptr;
    qDebug("AudioPlayer::close() Completed");
}

void AudioPlayer::releaseOutput()
{
    // The output's thread has ended (or is this one): delete it now.
    m_output.reset();
}

void AudioPlayer::releaseTempo()
{
    QMutexLocker lock(&m_tempoMutex);
    if (m_sonic)
        sonicDestroyStream(asSonic(m_sonic));
    m_sonic = nullptr;
    m_tempoBuffer.clear();
    m_tempoBuffer.shrink_to_fit();
}

void AudioPlayer::applyVolume()
{
    if (m_output)
        m_output->setVolume(m_volume.load());
}

void AudioPlayer::openAudioOutput(const QString &deviceName, int sampleRate, int channelCount, int sampleSize)
{
    releaseOutput();
    m_sampleSize = sampleSize;
    m_channelCount = channelCount;
    SoundOutputs *outputs = soundOutputs();
    if (!outputs) {
        qWarning("AudioPlayer: no sound library, playing without sound");
        Q_EMIT outputFailed();
        return;
    }
    QString failure;
    m_output = outputs->open(deviceName, sampleRate, channelCount, sampleSize, &failure);
    if (!m_output) {
        qWarning().noquote() << "AudioPlayer:" << failure + QStringLiteral(", playing without sound");
        Q_EMIT outputFailed();
        return;
    }
    applyVolume();
}

void AudioPlayer::playAudioData(const QByteArray &data)
{
    if (!m_output)
        return;
    QMutexLocker lock(&m_tempoMutex);
    if (!m_sonic) {
        lock.unlock();
        m_output->write(data);
        Q_EMIT audioWritten(data);
        return;
    }
    const int frameBytes = m_channelCount * m_sampleSize / 8;
    if (frameBytes <= 0)
        return;
    const int framesIn = data.size() / frameBytes;
    const int maxFrames = m_bufferSamples / m_channelCount;
    int framesOut = 0;
    QByteArray out;
    if (m_sampleSize == 32) {
        std::vector<float> in(std::size_t(framesIn) * m_channelCount);
        std::memcpy(in.data(), data.constData(), in.size() * sizeof(float));
        sonicWriteFloatToStream(asSonic(m_sonic), in.data(), framesIn);
        framesOut = sonicReadFloatFromStream(asSonic(m_sonic), m_tempoBuffer.data(), maxFrames);
        out = QByteArray(reinterpret_cast<const char *>(m_tempoBuffer.data()), framesOut * frameBytes);
    } else if (m_sampleSize == 16) {
        std::vector<short> in(std::size_t(framesIn) * m_channelCount);
        std::memcpy(in.data(), data.constData(), in.size() * sizeof(short));
        std::vector<short> scratch(static_cast<std::size_t>(m_bufferSamples));
        sonicWriteShortToStream(asSonic(m_sonic), in.data(), framesIn);
        framesOut = sonicReadShortFromStream(asSonic(m_sonic), scratch.data(), maxFrames);
        out = QByteArray(reinterpret_cast<const char *>(scratch.data()), framesOut * frameBytes);
    } else if (m_sampleSize == 8) {
        std::vector<unsigned char> in(data.begin(), data.begin() + framesIn * m_channelCount);
        std::vector<unsigned char> scratch(static_cast<std::size_t>(m_bufferSamples));
        sonicWriteUnsignedCharToStream(asSonic(m_sonic), in.data(), framesIn);
        framesOut = sonicReadUnsignedCharFromStream(asSonic(m_sonic), scratch.data(), maxFrames);
        out = QByteArray(reinterpret_cast<const char *>(scratch.data()), framesOut * frameBytes);
    } else {
        return;
    }
    lock.unlock();
    if (framesOut > 0) {
        m_output->write(out);
        Q_EMIT audioWritten(out);
    }
}

void AudioPlayer::setSpeedChange(bool enable, int sampleRate, int channelCount, float speed, float pitch, float rate,
                                 float volume)
{
    releaseTempo();
    if (!enable || sampleRate <= 0 || channelCount <= 0)
        return;
    QMutexLocker lock(&m_tempoMutex);
    m_bufferSamples = qBound(4800, sampleRate * channelCount / 10, 48000);
    m_tempoBuffer.assign(std::size_t(m_bufferSamples), 0.0f);
    sonicStream stream = sonicCreateStream(sampleRate, channelCount);
    if (!stream) {
        qWarning("AudioPlayer: the speed change cannot be set up");
        m_tempoBuffer.clear();
        return;
    }
    sonicSetSpeed(stream, speed);
    sonicSetPitch(stream, pitch);
    sonicSetRate(stream, rate);
    sonicSetVolume(stream, volume);
    m_sonic = stream;
}

void AudioPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    // The output lives on the audio thread.
    QMetaObject::invokeMethod(this, [this] { applyVolume(); }, Qt::AutoConnection);
}

#include "moc_AudioPlayer.cpp"
