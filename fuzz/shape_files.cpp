// Fuzzes shape and template files: the text imported into a drawing scene
// as a layer document's shapes are, with its bounds on points.
#include <cstddef>
#include <cstdint>

#include <QApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

namespace {

// Inputs that start with '[' go in as they are (any file text; the seeds
// are exported layer documents). Others are turned into well-formed
// documents, so that short inputs reach every kind's import: two bytes per
// shape (kind, point count), then points from the bytes that follow.
QString documentFrom(const std::uint8_t *data, std::size_t size)
{
    QJsonArray shapes;
    std::size_t at = 0;
    while (at + 2 <= size) {
        QJsonObject shape;
        const int kind = data[at] % 56 - 2;
        const int count = data[at + 1] % 80;
        at += 2;
        QJsonArray points;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t x = at < size ? data[at++] : std::uint8_t(i * 7);
            const std::uint8_t y = at < size ? data[at++] : std::uint8_t(i * 13);
            points.append(QJsonObject{{"x", x * 4.0 - 100}, {"y", y * 4.0 - 100}});
        }
        if (kind % 3 == 0)
            shape.insert("drawName", MainScene::drawTypeNames().value(kind, QStringLiteral("Unknown")));
        else
            shape.insert("type", kind);
        shape.insert("point", points);
        shape.insert("text", QStringLiteral("t%1").arg(kind));
        shape.insert("textOffsets", QJsonArray{QJsonObject{{"x", 3}, {"y", -4}}});
        shape.insert("LineColor", "#ff102030");
        shapes.append(shape);
    }
    return QString::fromUtf8(QJsonDocument(shapes).toJson(QJsonDocument::Compact));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        MainScene scene;
        if (size > 0 && data[0] == '[')
            scene.importItemsJson(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)), 1);
        else
            scene.importItemsJson(documentFrom(data, size), 1);
    }
    // No event loop runs here: what the scene handed to deleteLater and its
    // posted updates would pile up over a million runs.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
