// SvgIcon: an SVG file's icon from the SVG icon plug-in's own engine, given
// the file once, when the icon is first used.
#include "foundation/SvgIcon.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QPluginLoader>
#include <QtDebug>

#include <memory>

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

// The plug-in's engine given the file when the icon is first drawn or
// asked about: the plug-in's engine parses a file it is given only to check
// it, and parses it again to draw, so an icon made before the window shows
// is parsed once, when it is painted.
class DeferredSvgEngine : public QIconEngine
{
public:
    DeferredSvgEngine(QIconEnginePlugin *plugin, const QString &path)
        : m_plugin(plugin)
        , m_path(path)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        engine()->paint(painter, rect, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return engine()->actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return engine()->pixmap(size, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        engine()->addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        engine()->addFile(fileName, size, mode, state);
    }
    QString key() const override { return engine()->key(); }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredSvgEngine(m_plugin, m_path);
        if (m_engine)
            copy->m_engine.reset(m_engine->clone());
        return copy;
    }
    bool read(QDataStream &in) override { return engine()->read(in); }
    bool write(QDataStream &out) const override { return engine()->write(out); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        return engine()->availableSizes(mode, state);
    }
    QString iconName() const override { return engine()->iconName(); }
    void virtual_hook(int id, void *data) override
    {
        // A button asks whether its icon is null while it is laid out: the
        // plug-in's engine answers no for any file that exists.
        if (id == IsNullHook && !m_engine && QFileInfo::exists(m_path)) {
            *static_cast<bool *>(data) = false;
            return;
        }
        engine()->virtual_hook(id, data);
    }

private:
    QIconEngine *engine() const
    {
        if (!m_engine) {
            m_engine.reset(m_plugin->create());
            m_engine->addFile(m_path, QSize(), QIcon::Normal, QIcon::Off);
        }
        return m_engine.get();
    }

    QIconEnginePlugin *m_plugin;
    QString m_path;
    mutable std::unique_ptr<QIconEngine> m_engine;
};

} // namespace

void SvgIcon::loadPlugin() { svgIconPlugin(); }

QIcon SvgIcon::fromFile(const QString &path)
{
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QIcon(path);
    QIconEnginePlugin *plugin = svgIconPlugin();
    if (!plugin)
        return QIcon(path);
    return QIcon(new DeferredSvgEngine(plugin, path));
}
