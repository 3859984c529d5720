// The store's side files: the JSON files of camera parameter schemes, camera
// configurations, camera zoom configurations and router passwords, the
// point-list JSON text, the camera-model map of "userInfo.ini" and the two
// single entries of "config.ini" outside the numbered groups. JSON files are
// read and written whole, under one lock, and replaced atomically; router
// passwords stay in a file only the user can read and never reach the log.
#include "foundation/SettingIni.h"

#include "foundation/IniFileFormat.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QPointF>
#include <QSettings>

#include "foundation/JsonSettingsFile.h"

namespace {

const QString AllCameraKey = QStringLiteral("AllCamera");
// The misspelt name under which older versions kept the schemes.
const QString LegacyAllCameraKey = QStringLiteral("AllCamear");

QString schemeTopKey(const QJsonObject &root)
{
    return root.contains(AllCameraKey) ? AllCameraKey : LegacyAllCameraKey;
}

QJsonObject readRoot(const QString &path)
{
    const JsonSettingsFile::Content content = JsonSettingsFile::read(path);
    if (content.state == JsonSettingsFile::State::Unreadable || content.state == JsonSettingsFile::State::Corrupt)
        qWarning().noquote() << "Settings file" << path << "cannot be used:" << content.error;
    return content.root;
}

} // namespace

// ---- camera parameter schemes ----

void SettingIni::getConfigurationSchemeNames(const QString &cameraKey, QStringList &names)
{
    QMutexLocker locker(&JsonSettingsFile::lock());
    const QJsonObject root = readRoot(m_configurationSchemePath);
    if (root.isEmpty())
        return;
    // QJsonObject keeps its members sorted, so the names come out ascending.
    names = root.value(schemeTopKey(root)).toObject().value(cameraKey).toObject().keys();
}

QJsonObject SettingIni::getConfigurationScheme(const QString &cameraKey, const QString &schemeName)
{
    if (cameraKey.isEmpty() || schemeName.isEmpty())
        return QJsonObject();
    QMutexLocker locker(&JsonSettingsFile::lock());
    const QJsonObject root = readRoot(m_configurationSchemePath);
    return root.value(schemeTopKey(root)).toObject().value(cameraKey).toObject().value(schemeName).toObject();
}

bool SettingIni::updateConfigurationSchemes(const QString &cameraKey,
                                            const std::function<void(QJsonObject &camera)> &change, QString *error)
{
    QMutexLocker locker(&JsonSettingsFile::lock());
    QJsonObject root;
    if (!JsonSettingsFile::readForUpdate(m_configurationSchemePath, root, false, error))
        return false;
    // An older file's schemes move from "AllCamear" to "AllCamera". When a
    // file holds both, "AllCamear" stays as it is rather than being dropped.
    const QString top = schemeTopKey(root);
    QJsonObject cameras = root.value(top).toObject();
    if (top == LegacyAllCameraKey)
        root.remove(LegacyAllCameraKey);
    QJsonObject camera = cameras.value(cameraKey).toObject();
    change(camera);
    cameras.insert(cameraKey, camera);
    root.insert(AllCameraKey, cameras);
    return JsonSettingsFile::write(m_configurationSchemePath, root, false, error);
}

bool SettingIni::saveConfigurationScheme(const QString &cameraKey, const QString &schemeName,
                                         const QJsonObject &scheme, QString *error)
{
    if (cameraKey.isEmpty() || schemeName.isEmpty() || scheme.isEmpty())
        return true;
    return updateConfigurationSchemes(
        cameraKey, [&](QJsonObject &camera) { camera.insert(schemeName, scheme); }, error);
}

bool SettingIni::saveConfigurationSchemes(const QString &cameraKey, const QMap<QString, QJsonObject> &schemes,
                                          QString *error)
{
    if (cameraKey.isEmpty())
        return true;
    return updateConfigurationSchemes(
        cameraKey,
        [&](QJsonObject &camera) {
            for (auto it = schemes.cbegin(); it != schemes.cend(); ++it)
                if (!it.key().isEmpty() && !it.value().isEmpty())
                    camera.insert(it.key(), it.value());
        },
        error);
}

bool SettingIni::renameConfigurationScheme(const QString &cameraKey, const QString &oldName, const QString &newName,
                                           QString *error)
{
    if (cameraKey.isEmpty() || oldName.isEmpty() || newName.isEmpty() || oldName == newName)
        return true;
    // One write of the whole new file: a disk too full for it keeps the
    // old file, and with it the scheme under its old name.
    return updateConfigurationSchemes(
        cameraKey,
        [&](QJsonObject &camera) {
            const QJsonObject scheme = camera.value(oldName).toObject();
            camera.remove(oldName);
            if (!scheme.isEmpty())
                camera.insert(newName, scheme);
        },
        error);
}

bool SettingIni::removeConfigurationScheme(const QString &cameraKey, const QStringList &schemeNames, QString *error)
{
    QMutexLocker locker(&JsonSettingsFile::lock());
    const JsonSettingsFile::Content content = JsonSettingsFile::read(m_configurationSchemePath);
    if (content.state != JsonSettingsFile::State::Ok) {
        if (content.state == JsonSettingsFile::State::Missing)
            return true;
        qWarning().noquote() << "Settings file" << m_configurationSchemePath
                             << "cannot be used, no scheme removed:" << content.error;
        if (error)
            *error = content.error;
        return false;
    }
    QJsonObject root = content.root;
    if (root.isEmpty())
        return true;
    const QString top = schemeTopKey(root);
    QJsonObject cameras = root.value(top).toObject();
    QJsonObject camera = cameras.value(cameraKey).toObject();
    for (const QString &name : schemeNames)
        camera.remove(name);
    cameras.insert(cameraKey, camera);
    root.insert(top, cameras);
    return JsonSettingsFile::write(m_configurationSchemePath, root, false, error);
}

// ---- per-camera configuration and zoom configuration ----

QJsonObject SettingIni::readCameraConfiguration(const QString &cameraName)
{
    if (cameraName.isEmpty()) {
        qWarning() << "readCameraConfiguration. cameraName is empty";
        return QJsonObject();
    }
    QMutexLocker locker(&JsonSettingsFile::lock());
    const JsonSettingsFile::Content content = JsonSettingsFile::read(m_cameraConfigurationPath);
    switch (content.state) {
    case JsonSettingsFile::State::Missing:
    case JsonSettingsFile::State::Unreadable:
        qWarning() << "readCameraConfiguration. Failed to open configuration file";
        return QJsonObject();
    case JsonSettingsFile::State::Corrupt:
        qWarning().noquote() << "readCameraConfiguration. Failed to parase camera configuration, error="
                    + content.error;
        return QJsonObject();
    case JsonSettingsFile::State::Ok:
        break;
    }
    return content.root.value(cameraName).toObject();
}

bool SettingIni::saveCameraConfiguration(const QString &cameraName, const QJsonObject &configuration)
{
    if (cameraName.isEmpty() || configuration.isEmpty())
        return false;
    QMutexLocker locker(&JsonSettingsFile::lock());
    QJsonObject root;
    if (!JsonSettingsFile::readForUpdate(m_cameraConfigurationPath, root))
        return false;
    root.insert(cameraName, configuration);
    if (!JsonSettingsFile::write(m_cameraConfigurationPath, root)) {
        qWarning() << "saveCameraConfiguration. Failed to write configuration file";
        return false;
    }
    return true;
}

QJsonObject SettingIni::readCameraZoomConfiguration(const QString &cameraName)
{
    if (cameraName.isEmpty())
        return QJsonObject();
    QMutexLocker locker(&JsonSettingsFile::lock());
    const JsonSettingsFile::Content content = JsonSettingsFile::read(m_cameraZoomConfigurationPath);
    switch (content.state) {
    case JsonSettingsFile::State::Missing:
        qDebug() << "[SettingIni] Configuration file not found:" << m_cameraZoomConfigurationPath;
        return QJsonObject();
    case JsonSettingsFile::State::Unreadable:
        qDebug() << "[SettingIni] Failed to open configuration file:" << content.error;
        return QJsonObject();
    case JsonSettingsFile::State::Corrupt:
        qDebug() << "[SettingIni] JSON Parse Error:" << content.error << "at offset:" << content.errorOffset;
        return QJsonObject();
    case JsonSettingsFile::State::Ok:
        break;
    }
    const QJsonValue camera = content.root.value(cameraName);
    if (!camera.isObject()) {
        qDebug() << "[SettingIni] No configuration found for camera:" << cameraName;
        return QJsonObject();
    }
    return camera.toObject();
}

// ---- router passwords: secrets, so the file is the user's alone and
// neither passwords nor network names are logged ----

QString SettingIni::getRouterPassword(const QString &ssid)
{
    if (ssid.isEmpty())
        return QString();
    QMutexLocker locker(&JsonSettingsFile::lock());
    return readRoot(m_wirelessPasswordsPath).value(ssid).toString();
}

QMap<QString, QString> SettingIni::getRouterPasswords()
{
    QMutexLocker locker(&JsonSettingsFile::lock());
    const QJsonObject root = readRoot(m_wirelessPasswordsPath);
    QMap<QString, QString> passwords;
    for (auto it = root.constBegin(); it != root.constEnd(); ++it)
        if (it.value().isString())
            passwords.insert(it.key(), it.value().toString());
    return passwords;
}

bool SettingIni::saveRouterPassword(const QString &ssid, const QString &password, QString *error)
{
    if (ssid.isEmpty())
        return true;
    QMutexLocker locker(&JsonSettingsFile::lock());
    QJsonObject root;
    if (!JsonSettingsFile::readForUpdate(m_wirelessPasswordsPath, root, true, error))
        return false;
    root.insert(ssid, password);
    if (!JsonSettingsFile::write(m_wirelessPasswordsPath, root, true, error)) {
        qWarning() << "saveRouterPassword. Failed to write file:" << m_wirelessPasswordsPath;
        return false;
    }
    return true;
}

bool SettingIni::removeRouterPassword(const QString &ssid, QString *error)
{
    if (ssid.isEmpty())
        return true;
    QMutexLocker locker(&JsonSettingsFile::lock());
    const JsonSettingsFile::Content content = JsonSettingsFile::read(m_wirelessPasswordsPath);
    if (content.state == JsonSettingsFile::State::Missing ||
        (content.state == JsonSettingsFile::State::Ok && !content.root.contains(ssid)))
        return true;
    if (content.state != JsonSettingsFile::State::Ok) {
        if (error)
            *error = content.error;
        return false;
    }
    QJsonObject root = content.root;
    root.remove(ssid);
    if (!JsonSettingsFile::write(m_wirelessPasswordsPath, root, true, error)) {
        qWarning() << "removeRouterPassword. Failed to write file:" << m_wirelessPasswordsPath;
        return false;
    }
    return true;
}

// ---- point lists as compact JSON text ----

QString SettingIni::pointsToJson(const QList<QPointF> &points)
{
    QJsonArray array;
    for (const QPointF &point : points)
        array.append(QJsonObject{{"x", point.x()}, {"y", point.y()}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<QPointF> SettingIni::pointsFromJson(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    QList<QPointF> points;
    if (!document.isArray())
        return points;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        points.append(QPointF(object.value("x").toDouble(0), object.value("y").toDouble(0)));
    }
    return points;
}

// ---- userInfo.ini camera-model map ----

QMap<QString, QString> SettingIni::getCameraModelMap()
{
    if (!m_cameraModelMap.isEmpty())
        return m_cameraModelMap;
    // Read without a text codec, unlike the "UserInfo" group of the same file.
    const auto settings = openFile(File::UserInfo, false);
    settings->beginGroup("CameraModelMap");
    QMap<QString, QString> map;
    const QStringList keys = settings->allKeys();
    for (const QString &key : keys)
        map.insert(key, settings->value(key).toString());
    m_cameraModelMap = map;
    return map;
}

// ---- single entries of config.ini ----

void SettingIni::getCommonTools(QMap<QString, QVariant> &tools)
{
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup("CommonTool");
    tools = settings.value("commontool").toMap();
}

bool SettingIni::setCommonTools(const QMap<QString, QVariant> &tools)
{
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup("CommonTool");
    settings.setValue("commontool", tools);
    settings.endGroup();
    return finishWrite(settings);
}

void SettingIni::getCurrentConfigurationName(QString &name)
{
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup("CurConfigurationName");
    name = settings.value("CurConfigurationName").toString();
}

bool SettingIni::setCurrentConfigurationName(const QString &name)
{
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup("CurConfigurationName");
    settings.setValue("CurConfigurationName", name);
    settings.endGroup();
    return finishWrite(settings);
}
