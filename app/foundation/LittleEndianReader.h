// LittleEndianReader: bounded reading of raw little-endian files (the
// calibration export file and the flat-field file). Every read checks what is
// left of the device first, so a count or size taken from a file never
// reserves more memory than the file holds and never reads past its end.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

class LittleEndianReader
{
public:
    explicit LittleEndianReader(QIODevice &device);

    // Bytes between the read position and the end of the device.
    qint64 remaining() const;

    bool readInt32(qint32 &value);
    bool readDouble(double &value);
    bool readUInt8(quint8 &value);
    // count bytes into out; refuses a negative count or one beyond remaining().
    bool readBytes(qint64 count, QByteArray &out);
    // count bytes into memory the caller owns; same refusals as readBytes.
    bool readInto(char *data, qint64 count);

private:
    QIODevice &m_device;
};
