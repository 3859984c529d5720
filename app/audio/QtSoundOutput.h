// A SoundOutput over Qt Multimedia's QAudioOutput in push mode.
#pragma once

#include "video/SoundOutput.h"

#include <memory>

class QAudioOutput;
class QIODevice;

class QtSoundOutput final : public SoundOutput
{
public:
    // Takes a started output and the device its start gave.
    QtSoundOutput(std::unique_ptr<QAudioOutput> output, QIODevice *device);
    ~QtSoundOutput() override;

    qint64 write(const QByteArray &bytes) override;
    void setVolume(int percent) override;

private:
    std::unique_ptr<QAudioOutput> m_output;
    QIODevice *m_device = nullptr;
};
