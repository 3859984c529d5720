// AudioPlayer: plays the video file player's PCM sound through a sound
// output (SoundOutputs.h: Qt Multimedia, opened on first use) on a thread
// of its own, and changes its tempo (keeping the pitch) through sonic when
// the playback speed is not 1.0.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QThread;
class SoundOutput;

class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void openAudioOutput(const QString &deviceName, int sampleRate, int channelCount, int sampleSize);
    // Takes its own copy of the bytes, so the caller's buffer may be reused.
    Q_INVOKABLE void playAudioData(const QByteArray &data);

    void setSpeedChange(bool enable, int sampleRate, int channelCount, float speed, float pitch, float rate,
                        float volume);
    void setVolume(int volume);
    int volume() const { return m_volume.load(); }
    int bufferSamples() const { return m_bufferSamples; }

Q_SIGNALS:
    // The bytes just handed to the output device.
    void audioWritten(QByteArray data);
    // The output could not be opened (no sound device).
    void outputFailed();

private:
    void releaseOutput();
    void releaseTempo();
    void applyVolume();
    void stopThread(int waitMs, const char *terminateWarning);

    std::atomic<int> m_volume{100};
    QThread *m_thread = nullptr;
    std::unique_ptr<SoundOutput> m_output;
    std::int32_t m_sampleSize = 16;
    std::int32_t m_channelCount = 1;
    std::int32_t m_bufferSamples = 9600;
    // Tempo buffer and sonic stream; set up by one thread, used by the audio
    // thread, hence the lock.
    QMutex m_tempoMutex;
    std::vector<float> m_tempoBuffer;
    void *m_sonic = nullptr;
};
