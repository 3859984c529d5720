// Writes the fuzzers' seed files as the program and the devices make them:
// pictures saved by the program's image writers, the nosepieces' replies as
// their serial adapters hand them over, and layer documents exported from
// shapes of every kind. Usage: fuzz_seed_maker <seed folder>.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool makePictures(const QDir &folder)
{
    bool ok = true;
    int n = 0;
    for (const QSize size : {QSize(16, 9), QSize(64, 48), QSize(333, 127)}) {
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8}) {
            QImage picture(size, format);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setPen(QPen(QColor(200, 30, 40), 2));
            painter.drawEllipse(QRect(QPoint(1, 1), size / 2));
            painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Orvant"));
            painter.end();
            for (const char *type : {"jpg", "png", "bmp", "tiff"}) {
                const QString path = folder.filePath(QStringLiteral("picture%1.%2").arg(n++).arg(QLatin1String(type)));
                ok = picture.save(path, type, 80) && ok;
            }
        }
    }
    return ok;
}

// The first byte chooses the size of the pieces the harness cuts the rest
// into, as an adapter splits and merges replies.
bool makeNosepieceReplies(const QDir &folder)
{
    const QList<QByteArray> replies{
        // KT1774R / KT1774: position replies and the status frame.
        QByteArray::fromHex("5AA503824F4B01"), QByteArray::fromHex("5AA503824F4B035AA503824F4B06"),
        QByteArray::fromHex("5AA50482010100") + QByteArray::fromHex("5AA503824F4B02"),
        // KT1774J: its text answers.
        QByteArrayLiteral("STATE WJ:2\r\n"), QByteArrayLiteral("STATE WJ:5\nSTATE WJ:1\r\n"),
        // KT9327: command accepted, position reached, a position report.
        QByteArray::fromHex("FF010001000002"), QByteArray::fromHex("FF01004F000050FF01005F04E246"),
        QByteArray::fromHex("FF01004FFFFF4E"),
    };
    bool ok = true;
    int n = 0;
    for (const QByteArray &reply : replies)
        for (const char step : {char(0), char(2), char(6), char(15)})
            ok = writeFile(folder.filePath(QStringLiteral("reply%1").arg(n++)), step + reply) && ok;
    return ok;
}

// Every kind the scene imports, built from a few points and exported.
bool makeLayerDocuments(const QDir &folder)
{
    MainScene scene;
    QJsonArray all;
    const QMap<int, QString> &names = MainScene::drawTypeNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        for (int count : {2, 3, 4, 7}) {
            QJsonArray points;
            for (int i = 0; i < count; ++i) {
                const double a = i * 2 * M_PI / count;
                points.append(QJsonObject{{"x", 200 + 80 * std::cos(a)}, {"y", 150 + 60 * std::sin(a)}});
            }
            const QJsonObject shape{{"drawName", it.value()}, {"point", points}, {"text", "Mark"},
                                    {"LayerName", "Layer 1"}, {"LineColor", "#ff00aa00"}};
            scene.importItemsJson(QString::fromUtf8(QJsonDocument(QJsonArray{shape}).toJson()), 1);
        }
    }
    bool ok = true;
    int n = 0;
    for (GraphicsItemBase *shape : scene.shapeList()) {
        const QJsonObject object = shape->toJson(1.0);
        all.append(object);
        ok = writeFile(folder.filePath(QStringLiteral("shape%1.json").arg(n++)),
                       QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact)) && ok;
    }
    ok = writeFile(folder.filePath(QStringLiteral("all-kinds.json")), QJsonDocument(all).toJson()) && ok;
    std::printf("%d shapes exported\n", n);
    return ok && n > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const char *sub : {"picture_headers", "nosepiece_frames", "shape_files"})
        ok = root.mkpath(QLatin1String(sub)) && ok;
    ok = makePictures(QDir(root.filePath("picture_headers"))) && ok;
    ok = makeNosepieceReplies(QDir(root.filePath("nosepiece_frames"))) && ok;
    ok = makeLayerDocuments(QDir(root.filePath("shape_files"))) && ok;
    return ok ? 0 : 1;
}
