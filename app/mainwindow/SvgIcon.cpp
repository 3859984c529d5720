// SvgIcon: an SVG file's icon from the SVG icon plug-in's own engine, given
// the file once.
#include "mainwindow/SvgIcon.h"

#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QPluginLoader>
#include <QtDebug>

namespace {

// The plug-in QIcon uses for SVG files (already loaded by the first SVG
// icon, else loaded now); null when it is not installed.
QIconEnginePlugin *svgIconPlugin()
{
    static QIconEnginePlugin *const plugin = [] {
        QPluginLoader loader(QStringLiteral("iconengines/libqsvgicon"));
        auto *found = qobject_cast<QIconEnginePlugin *>(loader.instance());
        if (!found)
            qWarning().noquote() << "SVG icon plug-in not found:" << loader.errorString();
        return found;
    }();
    return plugin;
}

} // namespace

void SvgIcon::loadPlugin() { svgIconPlugin(); }

QIcon SvgIcon::fromFile(const QString &path)
{
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QIcon(path);
    QIconEnginePlugin *plugin = svgIconPlugin();
    QIconEngine *engine = plugin ? plugin->create() : nullptr;
    if (!engine)
        return QIcon(path);
    engine->addFile(path, QSize(), QIcon::Normal, QIcon::Off);
    return QIcon(engine);
}
