// Fuzzes the nosepiece protocols' reading of what the serial adapter hands
// over: the input, in pieces of a size it chooses, to each of the four
// models after their start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "calibration/TurntableProtocol.h"
#include "calibration/TurntableProtocolFactory.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The settings store writes its files below a throw-away home.
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static TurntableProtocol *protocols[4] = {};
    if (!protocols[0]) {
        const char *brands[] = {"KT9327", "KT1774R", "KT1774", "KT1774J"};
        for (int i = 0; i < 4; ++i)
            protocols[i] = TurntableProtocolFactory::instance()->createProtocol(QString::fromLatin1(brands[i]));
    }
    const int step = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    for (TurntableProtocol *p : protocols) {
        p->startCommunication();
        for (int at = 0; at < bytes.size(); at += step)
            p->processReceivedData(bytes.mid(at, step));
        p->stopCommunication();
    }
    return 0;
}
