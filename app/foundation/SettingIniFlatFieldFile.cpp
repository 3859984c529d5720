// The flat-field file (".ffc"): the camera's flat-field average frame as a
// 20-byte header of five little-endian int32 values (version 1, header length
// 20, width, height, stride) followed by stride x height bytes of RGB24 rows,
// exactly the pixel block of the buffer. Sizes read from a file are checked
// against the file's length before any buffer is made for them.
#include "foundation/AtomicFileWriter.h"
#include "foundation/SettingIni.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include "foundation/LittleEndianReader.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"

namespace {
constexpr qint32 FlatFieldVersion = 1;
constexpr qint32 FlatFieldHeaderLength = 20;
} // namespace

VideoFrame SettingIni::readFFCAverageFrameFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Could not open the file for reading:" << path;
        return VideoFrame();
    }
    LittleEndianReader reader(file);

    qint32 version = 0, headerLength = 0;
    if (!reader.readInt32(version) || !reader.readInt32(headerLength)) {
        qDebug() << "Error occurred while reading the file:" << path;
        return VideoFrame();
    }
    qDebug() << "readFFCAverageFrameFromFile version=" << version << ", len=" << headerLength;
    if (version != FlatFieldVersion) {
        qDebug() << "Version check failed!";
        return VideoFrame();
    }
    if (headerLength != FlatFieldHeaderLength) {
        qDebug() << "headerLen check failed!";
        return VideoFrame();
    }

    qint32 width = 0, height = 0, stride = 0;
    if (!reader.readInt32(width) || !reader.readInt32(height) || !reader.readInt32(stride)) {
        qDebug() << "Error occurred while reading the file:" << path;
        return VideoFrame();
    }
    qDebug() << "readFFCAverageFrameFromFile width=" << width << ", height=" << height << ", stride=" << stride;

    if (width <= 0 || height <= 0 || qint64(stride) < 3 * qint64(width)) {
        qWarning() << "Flat-field file holds an invalid frame size" << width << "x" << height << "stride" << stride
                   << ":" << path;
        return VideoFrame();
    }
    // The pixel block must be in the file before a buffer is made for it.
    const qint64 pixelBytes = qint64(stride) * qint64(height);
    if (pixelBytes > reader.remaining()) {
        qDebug() << "Error occurred while reading the file:" << path;
        return VideoFrame();
    }

    std::shared_ptr<RGB24Buffer> buffer = RGB24Buffer::Create(width, height, stride);
    if (!buffer) {
        qWarning() << "No memory for a flat-field frame of" << pixelBytes << "bytes:" << path;
        return VideoFrame();
    }
    if (!reader.readInto(reinterpret_cast<char *>(buffer->MutableData()), pixelBytes)) {
        qDebug() << "Error occurred while reading the file:" << path;
        return VideoFrame();
    }
    VideoFrame frame;
    frame.setVideoFrameBuffer(buffer);
    return frame;
}

bool SettingIni::writeFFCAverageFrameToFile(const VideoFrame &frame, const QString &path)
{
    const auto buffer = std::dynamic_pointer_cast<RGB24BufferInterface>(frame.videoFrameBuffer());
    if (frame.isEmpty() || !buffer || !buffer->Data() || qint64(buffer->Stride()) < 3 * qint64(buffer->width())) {
        qWarning() << "writeFFCAverageFrameToFile: the frame holds no RGB24 picture; nothing written to" << path;
        return false;
    }

    // Whole or not at all: a failed write leaves an earlier file as it was.
    AtomicFileWriter file(path);
    if (!file.open()) {
        qDebug() << "Could not open the file for writing:" << path;
        return false;
    }
    const qint32 header[5] = {FlatFieldVersion, FlatFieldHeaderLength, buffer->width(), buffer->height(),
                              buffer->Stride()};
    uchar headerBytes[sizeof header];
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<qint32>(header[i], headerBytes + 4 * i);

    const qint64 pixelBytes = qint64(buffer->Stride()) * qint64(buffer->height());
    const bool written = file.write(reinterpret_cast<const char *>(headerBytes), sizeof headerBytes)
            == qint64(sizeof headerBytes)
        && file.write(reinterpret_cast<const char *>(buffer->Data()), pixelBytes) == pixelBytes;
    if (!written)
        file.fail(QStringLiteral("short write"));
    if (!file.commit()) {
        qWarning() << "writeFFCAverageFrameToFile: writing failed:" << path << file.errorString();
        return false;
    }
    return true;
}
