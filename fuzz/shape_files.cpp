// Fuzzes shape and template files: the text imported into a drawing scene
// as a layer document's shapes are, with its bounds on points.
#include <cstddef>
#include <cstdint>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "foundation/SettingIni.h"
#include "scene/MainScene.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Small bounds: the fuzzer reaches them with short inputs.
    QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    config.setValue(QStringLiteral("limits/MaxShapePoints"), 64);
    config.setValue(QStringLiteral("limits/MaxDocumentPoints"), 256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MainScene scene;
    scene.importItemsJson(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)), 1);
    return 0;
}
