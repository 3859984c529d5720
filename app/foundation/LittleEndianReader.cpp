// Bounded little-endian reads over a random-access device.
#include "foundation/LittleEndianReader.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <limits>

LittleEndianReader::LittleEndianReader(QIODevice &device)
    : m_device(device)
{
}

qint64 LittleEndianReader::remaining() const
{
    // A position beyond the end would give a negative count; it is reported as 0, so that the
    // checks built on it refuse any read.
    const qint64 left = m_device.size() - m_device.pos();
    return left > 0 ? left : 0;
}

bool LittleEndianReader::readInto(char *data, qint64 count)
{
    if (count < 0 || count > remaining())
        return false;
    qint64 done = 0;
    // A device may deliver fewer bytes than asked for, so reading goes on until count is reached.
    // A failure midway leaves data partly filled and the position advanced.
    while (done < count) {
        const qint64 n = m_device.read(data + done, count - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool LittleEndianReader::readInt32(qint32 &value)
{
    uchar bytes[4];
    // On failure value keeps what it held before; the other typed reads do the same.
    if (!readInto(reinterpret_cast<char *>(bytes), sizeof bytes))
        return false;
    value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool LittleEndianReader::readDouble(double &value)
{
    uchar bytes[8];
    if (!readInto(reinterpret_cast<char *>(bytes), sizeof bytes))
        return false;
    // The byte order is settled on an integer of the same width, then the bits are copied, since a
    // pointer cast between the types would break the aliasing rules.
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool LittleEndianReader::readUInt8(quint8 &value)
{
    char byte = 0;
    if (!readInto(&byte, 1))
        return false;
    value = static_cast<quint8>(byte);
    return true;
}

bool LittleEndianReader::readBytes(qint64 count, QByteArray &out)
{
    // The size is checked before the buffer is allocated, and the int limit keeps the cast below
    // from truncating it.
    if (count < 0 || count > remaining() || count > std::numeric_limits<int>::max())
        return false;
    QByteArray bytes(static_cast<int>(count), Qt::Uninitialized);
    if (!readInto(bytes.data(), count))
        return false;
    out = bytes;
    return true;
}
