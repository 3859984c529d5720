// The calibration export file: a raw little-endian byte sequence that carries
// a list of calibrations between installations. A 12-byte header (version 1,
// record count, data type 1) is followed by the records; strings are an int32
// UTF-8 byte count and the bytes. The import is bounded by the file's size so
// a damaged or hostile file can neither over-read nor force a huge allocation.
#include "foundation/AtomicFileWriter.h"
#include "foundation/SettingIni.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

#include <cstring>

#include "foundation/CalibrateData.h"
#include "foundation/LittleEndianReader.h"

namespace {

constexpr qint32 CalibrationFileVersion = 1;
constexpr qint32 CalibrationDataType = 1;
// Smallest record: five empty strings (their counts only), three doubles,
// the colour, three ints: 60 bytes.
constexpr qint64 MinimumRecordBytes = 5 * 4 + 3 * 8 + 4 + 3 * 4;
static_assert(MinimumRecordBytes == 60, "least calibration record size");
// No field of a calibration comes near this; a larger count is damage.
constexpr qint32 MaximumStringBytes = 1 << 20;

void appendInt32(QByteArray &out, qint32 value)
{
    uchar bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    out.append(reinterpret_cast<const char *>(bytes), 4);
}

void appendDouble(QByteArray &out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    uchar bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    out.append(reinterpret_cast<const char *>(bytes), 8);
}

void appendString(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendInt32(out, utf8.size());
    out.append(utf8);
}

void appendRecord(QByteArray &out, const CalibrateData &data)
{
    appendString(out, data.name);
    appendString(out, data.magnification);
    appendDouble(out, data.length);
    appendString(out, data.unit);
    appendDouble(out, data.real);
    appendDouble(out, data.pixel);
    appendString(out, data.resolution);
    out.append(static_cast<char>(data.scaleColor.red()));
    out.append(static_cast<char>(data.scaleColor.green()));
    out.append(static_cast<char>(data.scaleColor.blue()));
    out.append(static_cast<char>(data.scaleColor.alpha()));
    appendInt32(out, data.scaleLineWidth);
    appendInt32(out, data.scaleTextSize);
    appendString(out, data.scaleCurrentLength);
    appendInt32(out, data.scaleDecimalPrecision);
}

bool readString(LittleEndianReader &reader, QString &text)
{
    qint32 count = 0;
    if (!reader.readInt32(count) || count < 0 || count > MaximumStringBytes)
        return false;
    QByteArray bytes;
    if (!reader.readBytes(count, bytes))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

bool readRecord(LittleEndianReader &reader, CalibrateData &data)
{
    if (!readString(reader, data.name) || !readString(reader, data.magnification)
        || !reader.readDouble(data.length) || !readString(reader, data.unit)
        || !reader.readDouble(data.real) || !reader.readDouble(data.pixel)
        || !readString(reader, data.resolution))
        return false;
    quint8 rgba[4] = {};
    for (quint8 &component : rgba)
        if (!reader.readUInt8(component))
            return false;
    data.scaleColor = QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    return reader.readInt32(data.scaleLineWidth) && reader.readInt32(data.scaleTextSize)
        && readString(reader, data.scaleCurrentLength) && reader.readInt32(data.scaleDecimalPrecision);
}

} // namespace

bool SettingIni::exportCalibrations(const QString &path, const QList<CalibrateData> &list)
{
    QByteArray bytes;
    appendInt32(bytes, CalibrationFileVersion);
    appendInt32(bytes, list.size());
    appendInt32(bytes, CalibrationDataType);
    for (const CalibrateData &data : list)
        appendRecord(bytes, data);

    // Whole or not at all: a failed export leaves an earlier file as it was.
    AtomicFileWriter file(path);
    if (!file.open()) {
        qWarning() << "Unable to open file for writing";
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        qWarning() << "Unable to write the calibration file" << path << file.errorString();
        return false;
    }
    return true;
}

bool SettingIni::importCalibrations(const QString &path, QList<CalibrateData> &list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Unable to open file for reading";
        return false;
    }
    LittleEndianReader reader(file);
    qint32 version = 0, count = 0, dataType = 0;
    if (!reader.readInt32(version) || !reader.readInt32(count) || !reader.readInt32(dataType)) {
        qWarning() << "Calibration file is too short for its header:" << path;
        return false;
    }
    if (version != CalibrationFileVersion) {
        qDebug() << "Version check failed";
        return false;
    }
    if (dataType != CalibrationDataType) {
        qDebug() << "DataType check failed";
        return false;
    }
    if (count < 0 || count > reader.remaining() / MinimumRecordBytes) {
        qWarning() << "Calibration file announces" << count << "records, more than it can hold:" << path;
        return false;
    }

    // Records go into a list of their own; the caller's list changes only
    // when the whole file was read.
    QList<CalibrateData> records;
    for (qint32 i = 0; i < count; ++i) {
        CalibrateData data;
        if (!readRecord(reader, data)) {
            qWarning() << "Calibration file is truncated or damaged at record" << i << ":" << path;
            return false;
        }
        records.append(data);
    }
    list = records;
    return true;
}
