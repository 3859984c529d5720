// Fuzzes the picture files the program opens: the header's size checked
// against the limit before decoding, then, for small pictures, the decode.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "foundation/InputLimits.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const char *format : {"jpg", "png", "bmp", "tiff"}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        QSize announced;
        if (!InputLimits::pictureFits(reader, &announced))
            continue;
        // Decoding big (allowed) pictures only costs time here.
        if (announced.isValid() && qint64(announced.width()) * announced.height() <= (1 << 20))
            reader.read();
    }
    return 0;
}
