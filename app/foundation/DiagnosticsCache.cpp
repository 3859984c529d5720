// The start-up diagnostics: the process-wide cache of the twelve facts and
// the functions that turn the raw facts of a SystemInfoSource into their
// texts. All joins, trims, rounding and "Unknown" fallbacks live here, so
// they hold for every source; no step reports an error or logs.
#include "foundation/DiagnosticsCache.h"

#include "foundation/Logger.h"
#include "foundation/TranslationManager.h"

#include <QMutexLocker>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

#ifdef ORVANT_VERSION
const QString kProgramVersion = QStringLiteral(ORVANT_VERSION);
#else
const QString kProgramVersion = QStringLiteral("5.6.1");
#endif

const QString kUnknown = QStringLiteral("Unknown");

// The name="value" pairs of /proc/cpuinfo, one map per processor.
QList<QMap<QString, QString>> parseCpuInfo(const QString &text)
{
    QList<QMap<QString, QString>> processors;
    QMap<QString, QString> current;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                processors.append(current);
            current.clear();
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString key = line.left(colon).trimmed();
        if (!current.contains(key))
            current.insert(key, line.mid(colon + 1).trimmed());
    }
    if (!current.isEmpty())
        processors.append(current);
    return processors;
}

// Short names for the usual graphics vendors, for machines without the PCI
// id database.
QString knownVendorName(quint16 vendorId)
{
    switch (vendorId) {
    case 0x10de: return QStringLiteral("NVIDIA");
    case 0x1002:
    case 0x1022: return QStringLiteral("AMD");
    case 0x8086: return QStringLiteral("Intel");
    case 0x1a03: return QStringLiteral("ASPEED");
    case 0x102b: return QStringLiteral("Matrox");
    case 0x15ad: return QStringLiteral("VMware");
    case 0x80ee: return QStringLiteral("VirtualBox");
    case 0x1af4: return QStringLiteral("Red Hat");
    case 0x1234: return QStringLiteral("QEMU");
    default: return QString();
    }
}

// "NVIDIA Corporation GA106 [GeForce RTX 3060] (nvidia)" with the database,
// "NVIDIA [10de:2504] (nvidia)" without; empty when nothing is known.
QString describeAdapter(const GraphicsAdapterInfo &adapter)
{
    QString vendor = adapter.vendorName.trimmed();
    if (vendor.isEmpty())
        vendor = knownVendorName(adapter.vendorId);
    QString model = adapter.deviceName.trimmed();
    if (model.isEmpty() && (adapter.vendorId != 0 || adapter.deviceId != 0)) {
        model = QStringLiteral("[%1:%2]")
                    .arg(adapter.vendorId, 4, 16, QLatin1Char('0'))
                    .arg(adapter.deviceId, 4, 16, QLatin1Char('0'));
    }
    QStringList parts;
    if (!vendor.isEmpty())
        parts << vendor;
    if (!model.isEmpty())
        parts << model;
    const QString description = parts.join(QLatin1Char(' '));
    const QString driver = adapter.driver.trimmed();
    if (driver.isEmpty())
        return description;
    if (description.isEmpty())
        return driver;
    return QStringLiteral("%1 (%2)").arg(description, driver);
}

} // namespace

DiagnosticsCache *DiagnosticsCache::instance()
{
    static DiagnosticsCache cache([] { return collectDiagnostics(); });
    return &cache;
}

DiagnosticsCache::DiagnosticsCache(Collector collector)
    : m_collector(std::move(collector))
{
}

void DiagnosticsCache::ensureCollected()
{
    QMutexLocker locker(&m_mutex);
    if (m_collected)
        return;
    m_entries = m_collector ? m_collector() : QList<DiagnosticEntry>();
    m_collected = true;
}

QList<DiagnosticEntry> DiagnosticsCache::entries()
{
    ensureCollected();
    QMutexLocker locker(&m_mutex);
    return m_entries;
}

QString DiagnosticsCache::formattedText()
{
    const QList<DiagnosticEntry> list = entries();
    // Translating needs no lock: the copy is ours.
    const TranslationManager *translations = TranslationManager::instance();
    QStringList lines;
    lines.reserve(list.size());
    for (const DiagnosticEntry &entry : list)
        lines << QStringLiteral("%1: %2").arg(translations->translate(entry.labelId), entry.value);
    return lines.join(QLatin1Char('\n'));
}

void DiagnosticsCache::logDiagnostics()
{
    logDiagnostics(*Logger::instance()->logger());
}

void DiagnosticsCache::logDiagnostics(spdlog::logger &logger)
{
    ensureCollected();
    logger.info("Diagnostic information:\n{}", formattedText().toStdString());
}

QList<DiagnosticEntry> collectDiagnostics(const SystemInfoSource &source)
{
    const QString threads = QString::number(countLogicalProcessors(source));
    const QString computer = valueOrUnknown(readComputerModel(source));
    const QString osName = readOsName(source);
    const QString osVersion = valueOrUnknown(readOsVersion(source));
    const QString cpu = readCpuName(source);
    const QString cores = QString::number(countPhysicalCores(source));
    const QString memory = readPhysicalMemory(source);
    const QString graphics = readGraphicsAdapters(source);
    const QString openGl = readOpenGlVersion(source);
    const QString display = readDisplayColorDepth(source);

    return {
        {QStringLiteral("id_diagnostic_computer"), computer},
        {QStringLiteral("id_diagnostic_os"), osName},
        {QStringLiteral("id_diagnostic_version"), osVersion},
        {QStringLiteral("id_diagnostic_cpu"), cpu},
        {QStringLiteral("id_diagnostic_cores"), cores},
        {QStringLiteral("id_diagnostic_threads"), threads},
        {QStringLiteral("id_diagnostic_memory"), memory},
        {QStringLiteral("id_diagnostic_graphics"), graphics},
        {QStringLiteral("id_diagnostic_opengl_version"), openGl},
        {QStringLiteral("id_diagnostic_display"), display},
        {QStringLiteral("id_diagnostic_software"), softwareDescription()},
        {QStringLiteral("id_diagnostic_sdk"), kProgramVersion},
    };
}

QString valueOrUnknown(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? kUnknown : trimmed;
}

QString parseOpenGlVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('.'), Qt::KeepEmptyParts);
        if (pieces.size() < 2)
            continue;
        bool majorOk = false;
        bool minorOk = false;
        const int major = pieces.at(0).toInt(&majorOk, 10);
        const int minor = pieces.at(1).toInt(&minorOk, 10);
        if (majorOk && minorOk)
            return QStringLiteral("%1.%2").arg(major).arg(minor);
    }
    return QString();
}

QString readComputerModel(const SystemInfoSource &source)
{
    QStringList parts;
    const QString vendor = source.dmiValue(QStringLiteral("sys_vendor")).trimmed();
    const QString product = source.dmiValue(QStringLiteral("product_name")).trimmed();
    if (!vendor.isEmpty())
        parts << vendor;
    if (!product.isEmpty())
        parts << product;
    if (!parts.isEmpty())
        return parts.join(QLatin1Char(' '));
    return source.hostName();
}

QString readOsName(const SystemInfoSource &source)
{
    QString name = source.osRelease().value(QStringLiteral("PRETTY_NAME")).trimmed();
    if (name.isEmpty())
        name = source.prettyProductName().trimmed();
    return valueOrUnknown(name);
}

QString readOsVersion(const SystemInfoSource &source)
{
    const QMap<QString, QString> osRelease = source.osRelease();
    QString release = osRelease.value(QStringLiteral("VERSION_ID")).trimmed();
    if (release.isEmpty())
        release = osRelease.value(QStringLiteral("VERSION")).trimmed();
    const QString build = source.kernelRelease().trimmed();

    if (!release.isEmpty())
        return build.isEmpty() ? release : QStringLiteral("%1 %2").arg(release, build);
    if (!build.isEmpty())
        return build;
    const QVersionNumber fallback = source.fallbackOsVersion();
    if (fallback.isNull())
        return QString();
    return QStringLiteral("%1.%2.%3")
        .arg(fallback.majorVersion())
        .arg(fallback.minorVersion())
        .arg(fallback.microVersion());
}

QString readCpuName(const SystemInfoSource &source)
{
    const QList<QMap<QString, QString>> processors = parseCpuInfo(source.cpuInfoText());
    for (const auto &processor : processors) {
        const QString name = processor.value(QStringLiteral("model name")).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return kUnknown;
}

int countLogicalProcessors(const SystemInfoSource &source)
{
    return std::max(1, source.idealThreadCount());
}

int countPhysicalCores(const SystemInfoSource &source)
{
    // A core is one (package, core) pair; its hyper-threads repeat the pair.
    QSet<QPair<QString, QString>> cores;
    const QList<QMap<QString, QString>> processors = parseCpuInfo(source.cpuInfoText());
    for (const auto &processor : processors) {
        const auto coreId = processor.constFind(QStringLiteral("core id"));
        if (coreId == processor.constEnd())
            continue;
        cores.insert({processor.value(QStringLiteral("physical id")), coreId.value()});
    }
    const int count = cores.isEmpty() ? source.idealThreadCount() : cores.size();
    return std::max(1, count);
}

QString readPhysicalMemory(const SystemInfoSource &source)
{
    const quint64 bytes = source.memTotalBytes();
    if (bytes == 0)
        return kUnknown;
    const double gibibytes = double(bytes) / 1024.0 / 1024.0 / 1024.0;
    // Halves round up.
    const quint64 rounded = quint64(gibibytes + 0.5);
    return QStringLiteral("%1G").arg(rounded);
}

QString readGraphicsAdapters(const SystemInfoSource &source)
{
    QStringList unique;
    const QList<GraphicsAdapterInfo> adapters = source.graphicsAdapters();
    for (const GraphicsAdapterInfo &adapter : adapters) {
        const QString description = describeAdapter(adapter);
        if (!description.isEmpty() && !unique.contains(description))
            unique << description;
    }
    // Without a describable DRM device (containers, some virtual machines)
    // the OpenGL renderer names what draws.
    if (unique.isEmpty()) {
        const QString renderer = source.openGlRendererString().trimmed();
        if (!renderer.isEmpty())
            unique << renderer;
    }
    return unique.isEmpty() ? kUnknown : unique.join(QStringLiteral(" / "));
}

QString readOpenGlVersion(const SystemInfoSource &source)
{
    const QString raw = source.openGlVersionString().trimmed();
    const QString parsed = parseOpenGlVersion(raw);
    return valueOrUnknown(parsed.isEmpty() ? raw : parsed);
}

QString readDisplayColorDepth(const SystemInfoSource &source)
{
    // The text keeps the name of the Windows drawing interface it has always
    // shown, so logs from every platform read alike.
    const int depth = source.screenDepth();
    if (depth < 1)
        return QStringLiteral("GDI");
    return QStringLiteral("GDI, %1 Bits").arg(depth);
}

QString softwareDescription()
{
    return QStringLiteral("%1, %2, %3").arg(QStringLiteral("Orvant"), QStringLiteral("x64"), kProgramVersion);
}
