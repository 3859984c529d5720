// PluginManager: loading with its checks, the life cycle of registered
// plug-ins and the relay of their signals. Every failure is a log line and
// a false result; nothing is shown to the user.
#include "mainwindow/PluginManager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtDebug>

// Keeps the loaded plug-ins in a table keyed by the name in their metadata. loadPlugin adds a
// record once its checks have passed, startPlugin and stopPlugin switch it between Running and
// Stopped, and unloadPlugin takes it out. A state comes either from the manager after a successful
// call or from the plug-in's own signal, which handlePluginStateChanged matches to its record. The
// main window and the language have to be set before loadPlugin to reach a plug-in, since it hands
// them over there.
PluginManager::PluginManager(QObject *parent) : QObject(parent) {}

PluginManager::~PluginManager()
{
    // What is still registered goes without stop or unload of its own.
    for (PluginInfo &info : m_plugins) {
        // Deleting a QPluginLoader leaves its library loaded, so unload() has to come first. The
        // loaders are also children of the manager, but one deleted here leaves the child list and
        // is not deleted a second time by QObject.
        if (info.loader) {
            info.loader->unload();
            delete info.loader;
        }
    }
}

PluginMetadata PluginManager::parsePluginMetadata(const QJsonObject &metaData)
{
    // Qt puts the plug-in's JSON under "MetaData", and that JSON has a "MetaData" object of its
    // own, hence the two steps. A missing level gives an empty object, so a file that is no Qt
    // plug-in ends with an empty name, which isMetadataValid refuses.
    const QJsonObject fields = metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("MetaData")).toObject();
    PluginMetadata metadata;
    metadata.name = fields.value(QStringLiteral("name")).toString();
    metadata.version = fields.value(QStringLiteral("version")).toString();
    metadata.description = fields.value(QStringLiteral("description")).toString();
    metadata.author = fields.value(QStringLiteral("author")).toString();
    metadata.category = fields.value(QStringLiteral("category")).toString();
    for (const QJsonValue &dependency : fields.value(QStringLiteral("dependencies")).toArray())
        metadata.dependencies << dependency.toString();
    metadata.config = fields.value(QStringLiteral("config")).toObject();
    return metadata;
}

bool PluginManager::isMetadataValid(const PluginMetadata &metadata)
{
    return !metadata.name.isEmpty() && !metadata.version.isEmpty();
}

bool PluginManager::checkDependencies(const PluginMetadata &metadata) const
{
    // A dependency has to be registered already, so plug-ins must be loaded in dependency order.
    // It need not be running: Initialized and Stopped pass as well. An empty list passes.
    for (const QString &dependency : metadata.dependencies) {
        const auto it = m_plugins.constFind(dependency);
        if (it == m_plugins.constEnd()) {
            qWarning().noquote() << "Missing dependency:" << dependency << "for plugin:" << metadata.name;
            return false;
        }
        if (it->state == Unloaded) {
            qWarning().noquote() << "Dependency in invalid state:" << dependency << "for plugin:" << metadata.name;
            return false;
        }
    }
    return true;
}

bool PluginManager::loadPlugin(const QString &filePath)
{
    if (!QFileInfo::exists(filePath)) {
        qWarning().noquote() << "Plugin file does not exist:" << filePath;
        return false;
    }
    auto *loader = new QPluginLoader(filePath, this);
    // The metadata can be read without creating the plug-in's object, so a bad name, a duplicate
    // or a missing dependency is refused before instance() is called.
    const PluginMetadata metadata = parsePluginMetadata(loader->metaData());
    if (!isMetadataValid(metadata)) {
        qWarning().noquote() << "Invalid plugin metadata:" << filePath;
        delete loader;
        return false;
    }
    if (m_plugins.contains(metadata.name)) {
        qWarning().noquote() << "Plugin already loaded:" << metadata.name;
        delete loader;
        return false;
    }
    if (!checkDependencies(metadata)) {
        qWarning().noquote() << "Plugin dependencies not satisfied:" << metadata.name;
        delete loader;
        return false;
    }
    QObject *object = loader->instance();
    if (!object) {
        qWarning().noquote() << "Failed to load plugin:" << filePath << loader->errorString();
        delete loader;
        return false;
    }
    auto *plugin = qobject_cast<IPlugin *>(object);
    if (!plugin) {
        qWarning().noquote() << "Plugin does not implement IPlugin interface:" << filePath;
        loader->unload();
        delete loader;
        return false;
    }
    // The signals are connected further down, so what a plug-in emits while it initializes is not
    // relayed.
    if (!plugin->initialize(m_mainWindow)) {
        qWarning().noquote() << "Failed to initialize plugin:" << metadata.name;
        loader->unload();
        delete loader;
        return false;
    }
    // The record goes in before the connections and applyLanguage, so that a state change the
    // plug-in reports from then on finds its entry.
    m_plugins.insert(metadata.name, PluginInfo{filePath, loader, plugin, metadata, Initialized});
    connect(plugin, &IPlugin::stateChanged, this, &PluginManager::handlePluginStateChanged);
    connect(plugin, &IPlugin::sendMessage, this, &PluginManager::handlePluginMessage);
    if (!m_language.isEmpty())
        plugin->applyLanguage(m_language, QString());
    qDebug().noquote() << "Plugin loaded successfully:" << metadata.name;
    return true;
}

bool PluginManager::startPlugin(const QString &name)
{
    const auto it = m_plugins.find(name);
    if (it == m_plugins.end()) {
        qWarning().noquote() << "Plugin not found:" << name;
        return false;
    }
    if (it->state == Running) {
        qDebug().noquote() << "Plugin already running:" << name;
        return true;
    }
    if (!it->instance) {
        qWarning().noquote() << "Plugin instance is null:" << name;
        return false;
    }
    if (!it->instance->start()) {
        qWarning().noquote() << "Failed to start plugin:" << name;
        return false;
    }
    // The plug-in's own stateChanged may have touched the table meanwhile.
    m_plugins[name].state = Running;
    Q_EMIT pluginStateChanged(name, Running);
    qDebug().noquote() << "Plugin started:" << name;
    return true;
}

void PluginManager::stopPlugin(const QString &name)
{
    const auto it = m_plugins.find(name);
    if (it == m_plugins.end()) {
        qWarning().noquote() << "Plugin not found:" << name;
        return;
    }
    if (it->state != Running) {
        qDebug().noquote() << "Plugin not running:" << name;
        return;
    }
    if (IPlugin *plugin = it->instance) {
        plugin->stop();
        m_plugins[name].state = Stopped;
        Q_EMIT pluginStateChanged(name, Stopped);
        qDebug().noquote() << "Plugin stopped:" << name;
    }
}

bool PluginManager::unloadPlugin(const QString &name)
{
    if (!m_plugins.contains(name)) {
        qWarning().noquote() << "Plugin not found:" << name;
        return false;
    }
    // stopPlugin changes the state in the table, so the copy below is taken after it.
    if (m_plugins.value(name).state == Running)
        stopPlugin(name);
    PluginInfo info = m_plugins.value(name);
    if (info.instance) {
        // The plug-in is still connected and registered here, so a state it reports while
        // unloading is passed on. The loader's unload() below destroys the instance, so everything
        // that uses the pointer comes before it.
        info.instance->unload();
        disconnect(info.instance, &IPlugin::stateChanged, this, &PluginManager::handlePluginStateChanged);
        disconnect(info.instance, &IPlugin::sendMessage, this, &PluginManager::handlePluginMessage);
    }
    if (info.loader) {
        info.loader->unload();
        delete info.loader;
    }
    m_plugins.remove(name);
    qDebug().noquote() << "Plugin unloaded:" << name;
    return true;
}

IPlugin *PluginManager::getPlugin(const QString &name) const
{
    // An unknown name yields a default record, whose instance is null.
    return m_plugins.value(name).instance;
}

QVariant PluginManager::sendMessageToPlugin(const QString &name, const QString &message, const QVariant &data)
{
    IPlugin *plugin = getPlugin(name);
    return plugin ? plugin->handleMessage(message, data) : QVariant();
}

void PluginManager::handlePluginStateChanged(PluginState state)
{
    auto *plugin = qobject_cast<IPlugin *>(sender());
    if (!plugin)
        return;
    // The signal carries no name, so the record is found by the sender's pointer. The loop ends
    // right after the emit, because a connected slot may have changed the table and made the
    // iterator invalid.
    for (auto it = m_plugins.begin(); it != m_plugins.end(); ++it) {
        if (it->instance == plugin) {
            it->state = state;
            Q_EMIT pluginStateChanged(it.key(), state);
            return;
        }
    }
}

void PluginManager::handlePluginMessage(QString pluginName, QString message, QVariant data)
{
    if (!qobject_cast<IPlugin *>(sender()) || pluginName.isEmpty())
        return;
    Q_EMIT messageFromPlugin(pluginName, message, data);
}

#include "moc_PluginManager.cpp"
