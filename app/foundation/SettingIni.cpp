// The settings store: group tables, defaults writers and the get/set rules
// shared by every group. Key texts are used only inside this class.
#include "foundation/SettingIni.h"

#include <cerrno>
#include <cstring>

#include "foundation/IniFileFormat.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "foundation/IniSettingsFile.h"
#include "foundation/SettingMetaTypes.h"

namespace {

#define NO_DEFAULT QVariant()

struct DrawKeyDef
{
    int number;
    const char *key;
    QVariant defaultValue;
};

const std::vector<DrawKeyDef> &drawKeyDefs()
{
    static const std::vector<DrawKeyDef> defs = {
#define DRAW_PROPERTY(name, number, ...) {number, #name, QVariant(__VA_ARGS__)},
#include "foundation/DrawPropertyTable.def"
#undef DRAW_PROPERTY
    };
    return defs;
}

const QMap<int, QString> &baseKeys()
{
    static const QMap<int, QString> keys = {
        {0, "UpgradeFilePath"},        {1, "OpenedImgPath"},
        {2, "SaveImgPath"},            {3, "SaveAsImgPath"},
        {4, "OpenedVideoPath"},        {5, "LastOpenedVideoPath"},
        {6, "UnlockPassword"},         {7, "StayUnlocked"},
        {8, "PasswordPrompt"},         {9, "exportFilePath"},
        {10, "BatchExportToAFile"},    {11, "MainInterfaceLeftPos"},
        {12, "MainInterfaceRightPos"}, {13, "InterfaceStyleProperty"},
        {14, "AppearanceScalingRules"}, {15, "CompressionEnabled"},
        {16, "VideoAntiAliasingMode"}, {17, "VideoAntiAliasingSamples"},
        {18, "VideoScaleMode"},        {19, "exportCalibrationFilePath"},
        {20, "exportGammaCurveFilePath"}, {21, "MinimizeTray"},
        {22, "RememberExitBehavior"},  {23, "LogLevel"},
    };
    return keys;
}

QMap<QPair<int, int>, std::function<QVariant()>> &startDefaults()
{
    static QMap<QPair<int, int>, std::function<QVariant()>> defaults;
    return defaults;
}

QString userLocation(QStandardPaths::StandardLocation location, bool withDisplayName)
{
    QString path = QStandardPaths::writableLocation(location);
    if (withDisplayName)
        path += "/" + QGuiApplication::applicationDisplayName();
    return path;
}

} // namespace

SettingIni *SettingIni::instance()
{
    static SettingIni store(dataFolder(), QCoreApplication::applicationDirPath());
    return &store;
}

void SettingIni::setStartDefault(DrawProperty property, std::function<QVariant()> value)
{
    if (value)
        startDefaults().insert({DrawGroup, static_cast<int>(property)}, std::move(value));
    else
        startDefaults().remove({DrawGroup, static_cast<int>(property)});
}

void SettingIni::setStartDefault(EdgeDetectProperty property, std::function<QVariant()> value)
{
    if (value)
        startDefaults().insert({EdgeDetectGroup, static_cast<int>(property)}, std::move(value));
    else
        startDefaults().remove({EdgeDetectGroup, static_cast<int>(property)});
}

QString SettingIni::dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

SettingIni::SettingIni(const QString &dataFolder, const QString &programFolder)
    : QObject(nullptr)
    , m_configPath(dataFolder + "/config.ini")
    , m_calibrationPath(dataFolder + "/calibration.ini")
    , m_configurationSchemePath(dataFolder + "/ConfigurationScheme.json")
    , m_cameraConfigurationPath(dataFolder + "/CameraConfiguration.json")
    , m_cameraZoomConfigurationPath(dataFolder + "/CameraZoomConfiguration.json")
    , m_wirelessPasswordsPath(dataFolder + "/WirelessPasswords.json")
    , m_userInfoPath(programFolder + "/customInformation/userInfo.ini")
{
    registerSettingMetaTypes();

    buildKeyTables();
    buildGroupKeyTables();

    // Before any default is written: a damaged settings file is moved aside
    // instead of being rewritten as escaped garbage plus defaults.
    for (const QString &path : {m_configPath, m_calibrationPath}) {
        const QString problem = IniSettingsFile::checkAtStart(path);
        if (!problem.isEmpty())
            m_startUpProblems.append(problem);
    }

    // A first start writes every group's defaults and its interface style:
    // gathered, then written in one go (each write of the file rewrites it
    // whole and waits for the disk).
    m_gatherDefaults = true;
    // The style is chosen before any display-option defaults exist, so that a
    // first start can tell old per-scene options from fresh ones.
    initInterfaceStyle();
    writeBaseDefaults();
    writeDisplayOptionDefaults();
    writeControlInterfaceStateDefaults();
    writeWatermarkDefaults();
    writeSnapDefaults();
    writeDrawDefaults();
    writeCameraDefaults();
    writeImageSortDefaults();
    writeVideoPlayDefaults();
    writeRecordDefaults();
    writeEdgeDetectDefaults();
    writeImageProcessDefaults();
    writeReportDefaults();
    writeNosepieceDefaults();
    m_gatherDefaults = false;
    writePendingDefaults();

    // Prime the caches of the main groups so that reads open no file.
    getBaseProperties();
    getDrawProperties();
    primeGroupCaches();
}

// Nothing is left half done at the end: the fresh files are written.
SettingIni::~SettingIni() { settleFreshFiles(); }

void SettingIni::buildKeyTables()
{
    m_groups[BaseGroup].iniName = "base";
    m_groups[BaseGroup].keys = baseKeys();

    m_groups[DrawGroup].iniName = "draw";
    for (const DrawKeyDef &def : drawKeyDefs())
        m_groups[DrawGroup].keys.insert(def.number, QString::fromLatin1(def.key));
}

QString SettingIni::pathOf(File file) const
{
    switch (file) {
    case File::Config: return m_configPath;
    case File::Calibration: return m_calibrationPath;
    case File::UserInfo: return m_userInfoPath;
    }
    return m_configPath;
}

QString SettingIni::drawKey(DrawProperty property)
{
    static const QMap<int, QString> keys = [] {
        QMap<int, QString> k;
        for (const DrawKeyDef &def : drawKeyDefs())
            k.insert(def.number, QString::fromLatin1(def.key));
        return k;
    }();
    return keys.value(static_cast<int>(property));
}

QMap<int, QVariant> SettingIni::drawPropertiesFromKeys(const QMap<QString, QVariant> &values)
{
    QMap<int, QVariant> result;
    if (values.isEmpty())
        return result;
    for (const DrawKeyDef &def : drawKeyDefs()) {
        const auto it = values.constFind(QString::fromLatin1(def.key));
        if (it != values.constEnd())
            result.insert(def.number, it.value());
    }
    return result;
}

std::unique_ptr<QSettings> SettingIni::openFile(File file, bool utf8) const
{
    if (file == File::UserInfo) {
        // The customisation file of an installation, read with two codecs:
        // Qt's own reader decodes each group with the codec of the first
        // QSettings that reads it ("UserInfo" UTF-8, "CameraModelMap" none),
        // which a format that parses the whole file at once cannot do.
        auto settings = std::make_unique<QSettings>(m_userInfoPath, QSettings::IniFormat);
        if (utf8)
            settings->setIniCodec("UTF-8");
        return settings;
    }
    return std::make_unique<QSettings>(settled(file), IniFileFormat::format(utf8));
}

QString SettingIni::settled(File file) const
{
    // Held while waiting: no other thread opens the file before it is there.
    std::lock_guard<std::mutex> lock(m_freshMutex);
    const auto fresh = m_freshFiles.find(static_cast<int>(file));
    if (fresh != m_freshFiles.end()) {
        if (!IniSettingsFile::waitForFresh(fresh->second.write)) {
            // Written the ordinary way, which reports the fault as any write does.
            QSettings settings(pathOf(file), IniFileFormat::format());
            const QSettings::SettingsMap &values = fresh->second.values;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                settings.setValue(it.key(), it.value());
            settings.sync();
        }
        m_freshFiles.erase(fresh);
    }
    return pathOf(file);
}

void SettingIni::settleFreshFiles() const
{
    settled(File::Config);
    settled(File::Calibration);
}

bool SettingIni::freshContent(File file, QSettings::SettingsMap *content) const
{
    std::lock_guard<std::mutex> lock(m_freshMutex);
    const auto fresh = m_freshFiles.find(static_cast<int>(file));
    if (fresh == m_freshFiles.end())
        return false;
    *content = fresh->second.content;
    return true;
}

bool SettingIni::writeFreshFile(File file, const QSettings::SettingsMap &values)
{
    std::lock_guard<std::mutex> lock(m_freshMutex);
    if (m_freshFiles.count(static_cast<int>(file)))
        return false; // one write of a file at a time
    FreshFile fresh;
    fresh.write = IniSettingsFile::writeFreshInBackground(pathOf(file), values, &fresh.content);
    if (!fresh.write.valid())
        return false;
    fresh.values = values;
    m_freshFiles.emplace(static_cast<int>(file), std::move(fresh));
    return true;
}

void SettingIni::writeDefaults(Group group, const DefaultFor &defaultFor)
{
    const GroupState &g = m_groups[group];
    const auto &starts = startDefaults();
    writeDefaults(g.file, iniNameOf(group), g.keys, [&](int number) {
        const auto start = starts.constFind({group, number});
        return start != starts.cend() ? start.value()() : defaultFor(number);
    });
}

void SettingIni::writeDefaults(File file, const QString &iniName, const QMap<int, QString> &keys,
                               const DefaultFor &defaultFor)
{
    const bool gather = m_gatherDefaults && file == File::Config;
    const auto settings = openFile(file, false);
    // A file that does not exist yet takes its defaults in one write.
    const bool fresh = !gather && settings->allKeys().isEmpty();
    QSettings::SettingsMap freshValues;
    settings->beginGroup(iniName);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const QString pendingKey = iniName + QLatin1Char('/') + it.value();
        if (settings->contains(it.value()) || (gather && m_pendingDefaults.contains(pendingKey)))
            continue;
        const QVariant value = defaultFor(it.key());
        if (!value.isValid())
            continue;
        if (gather)
            m_pendingDefaults.insert(pendingKey, value);
        else if (fresh)
            freshValues.insert(pendingKey, value);
        else
            settings->setValue(it.value(), value);
    }
    settings->endGroup();
    if (gather || (fresh && writeFreshFile(file, freshValues)))
        return;
    for (auto it = freshValues.cbegin(); it != freshValues.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->sync();
}

void SettingIni::writePendingDefaults()
{
    if (m_pendingDefaults.isEmpty())
        return;
    const auto settings = openFile(File::Config, false);
    if (settings->allKeys().isEmpty() && writeFreshFile(File::Config, m_pendingDefaults)) {
        m_pendingDefaults.clear();
        return;
    }
    for (auto it = m_pendingDefaults.cbegin(); it != m_pendingDefaults.cend(); ++it)
        settings->setValue(it.key(), it.value());
    settings->sync();
    m_pendingDefaults.clear();
}

void SettingIni::writeBaseDefaults()
{
    const QString pictures = userLocation(QStandardPaths::PicturesLocation, true);
    const QString videos = userLocation(QStandardPaths::MoviesLocation, true);
    const QString documents = userLocation(QStandardPaths::DocumentsLocation, true);
    const QString desktop = userLocation(QStandardPaths::DesktopLocation, false);

    const QMap<int, QVariant> defaults = {
        {0, desktop},   {1, pictures},  {2, pictures}, {3, pictures},
        {4, videos},    {5, videos},    {7, false},    {9, documents},
        {10, false},    {14, 1},        {16, 0},       {17, 0},
        {18, 1},        {19, documents}, {21, false},  {22, false},
        {23, 1},
    };
    writeDefaults(BaseGroup, [&defaults](int number) { return defaults.value(number); });
}

void SettingIni::writeDrawDefaults()
{
    QMap<int, QVariant> defaults;
    for (const DrawKeyDef &def : drawKeyDefs())
        if (def.defaultValue.isValid())
            defaults.insert(def.number, def.defaultValue);
    writeDefaults(DrawGroup, [&defaults](int number) { return defaults.value(number); });
}

bool SettingIni::getOne(Group group, int number, QVariant &value)
{
    GroupState &g = m_groups[group];
    auto cached = g.cache.constFind(number);
    if (cached != g.cache.cend()) {
        value = cached.value();
        return true;
    }
    const QString key = g.keys.value(number);
    const QString iniName = iniNameOf(group);
    if (key.isEmpty() || iniName.isEmpty())
        return false;
    QSettings::SettingsMap fresh;
    if (freshContent(g.file, &fresh)) {
        const auto found = fresh.constFind(iniName + QLatin1Char('/') + key);
        if (found == fresh.cend())
            return false;
        value = found.value();
        g.cache.insert(number, value);
        return true;
    }
    const auto settings = openFile(g.file, g.utf8);
    settings->beginGroup(iniName);
    if (!settings->contains(key))
        return false;
    value = settings->value(key);
    g.cache.insert(number, value);
    return true;
}

QMap<int, QVariant> SettingIni::getAll(Group group)
{
    GroupState &g = m_groups[group];
    if (!g.cache.isEmpty())
        return g.cache;
    QMap<int, QVariant> result;
    const QString iniName = iniNameOf(group);
    if (iniName.isEmpty())
        return result;
    QSettings::SettingsMap fresh;
    if (freshContent(g.file, &fresh)) {
        for (auto it = g.keys.cbegin(); it != g.keys.cend(); ++it) {
            const auto found = fresh.constFind(iniName + QLatin1Char('/') + it.value());
            if (found != fresh.cend())
                result.insert(it.key(), found.value());
            else if (g.absentValue.isValid())
                result.insert(it.key(), g.absentValue);
        }
        g.cache = result;
        return result;
    }
    const auto settings = openFile(g.file, g.utf8);
    settings->beginGroup(iniName);
    for (auto it = g.keys.cbegin(); it != g.keys.cend(); ++it) {
        if (settings->contains(it.value()))
            result.insert(it.key(), settings->value(it.value()));
        else if (g.absentValue.isValid())
            result.insert(it.key(), g.absentValue);
    }
    g.cache = result;
    return result;
}

bool SettingIni::setOneIn(QSettings &settings, Group group, int number, const QVariant &value,
                          const Emitter &emitter)
{
    GroupState &g = m_groups[group];
    auto cached = g.cache.constFind(number);
    if (cached != g.cache.cend() && cached.value() == value)
        return false;
    g.cache.insert(number, value);
    const QString iniName = iniNameOf(group);
    settings.beginGroup(iniName);
    const QString key = g.keys.value(number);
    if (!key.isEmpty() && !iniName.isEmpty())
        settings.setValue(key, g.writeAsFlag ? QVariant(value.toBool()) : value);
    settings.endGroup();
    if (emitter)
        emitter(number, value);
    return true;
}

bool SettingIni::setOne(Group group, int number, const QVariant &value, const Emitter &emitter)
{
    const auto settings = openFile(m_groups[group].file, m_groups[group].utf8);
    // Written after the signal; an unchanged value writes nothing.
    return !setOneIn(*settings, group, number, value, emitter) || finishWrite(*settings);
}

bool SettingIni::finishWrite(QSettings &settings)
{
    IniFileFormat::clearWriteError();
    errno = 0;
    settings.sync();
    const int failure = errno;
    if (settings.status() == QSettings::NoError)
        return true;
    // The writer's reason; else the system's for what failed before it was
    // reached (the lock file Qt writes first, the folder).
    QString reason = IniFileFormat::writeError();
    if (reason.isEmpty() && failure != 0)
        reason = QString::fromLocal8Bit(std::strerror(failure));
    if (reason.isEmpty())
        reason = QStringLiteral("the file cannot be replaced");
    qWarning().noquote() << "Settings file" << settings.fileName() << "not written:" << reason;
    Q_EMIT settingNotSaved(settings.fileName(), reason);
    return false;
}

// ---- base group ----

bool SettingIni::getBaseProperty(BaseProperty property, QVariant &value)
{
    return getOne(BaseGroup, static_cast<int>(property), value);
}

QMap<int, QVariant> SettingIni::getBaseProperties()
{
    return getAll(BaseGroup);
}

bool SettingIni::setBaseProperty(BaseProperty property, const QVariant &value)
{
    return setOne(BaseGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT basePropertyChanged(static_cast<BaseProperty>(n), v);
    });
}

// ---- drawing group ----

bool SettingIni::getDrawProperty(DrawProperty property, QVariant &value)
{
    return getOne(DrawGroup, static_cast<int>(property), value);
}

QMap<int, QVariant> SettingIni::getDrawProperties()
{
    return getAll(DrawGroup);
}

QMap<QString, QVariant> SettingIni::getDrawPropertiesByKey()
{
    QSettings settings(settled(File::Config), IniFileFormat::format());
    settings.beginGroup(m_groups[DrawGroup].iniName);
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        m_drawCacheByKey.insert(key, settings.value(key));
    return m_drawCacheByKey;
}

bool SettingIni::setDrawProperty(DrawProperty property, const QVariant &value)
{
    return setOne(DrawGroup, static_cast<int>(property), value, [this](int n, const QVariant &v) {
        Q_EMIT drawPropertyChanged(static_cast<DrawProperty>(n), v);
    });
}

bool SettingIni::setDrawProperties(const QMap<int, QVariant> &values)
{
    QSettings settings(settled(File::Config), IniFileFormat::format());
    bool changed = false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        changed = setOneIn(settings, DrawGroup, it.key(), it.value(), [this](int n, const QVariant &v) {
            Q_EMIT drawPropertyChanged(static_cast<DrawProperty>(n), v);
        }) || changed;
    }
    return !changed || finishWrite(settings);
}

#include "moc_SettingIni.cpp"
