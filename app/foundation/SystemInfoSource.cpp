// The Linux reads behind SystemInfoSource: sysfs for DMI and DRM devices,
// procfs for the kernel release, processors and memory, os-release for the
// distribution, the PCI id database for readable device names, and a hidden
// OpenGL context for the driver's version text. Missing files and failed
// probes give empty answers; the diagnostics decide the fallbacks.
#include "foundation/SystemInfoSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <algorithm>

#include <sys/utsname.h>

namespace {

// sysfs writes ids as "0x10de".
quint16 parseHexId(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const quint16 id = digits.toUShort(&ok, 16);
    return ok ? id : 0;
}

QString unquoteOsReleaseValue(const QString &value)
{
    if (value.isEmpty() || (value.at(0) != QLatin1Char('"') && value.at(0) != QLatin1Char('\'')))
        return value;
    const QChar quote = value.at(0);
    QString result;
    for (int i = 1; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == quote)
            break;
        // Only double quotes know shell escapes.
        if (quote == QLatin1Char('"') && c == QLatin1Char('\\') && i + 1 < value.size()) {
            result += value.at(++i);
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace

const SystemInfoSource &SystemInfoSource::system()
{
    static const LinuxSystemInfoSource source;
    return source;
}

LinuxSystemInfoSource::LinuxSystemInfoSource(const QString &rootFolder)
    : m_root(rootFolder.isEmpty() ? QStringLiteral("/") : rootFolder)
{
}

QString LinuxSystemInfoSource::filePath(const QString &relativePath) const
{
    return QDir(m_root).filePath(relativePath);
}

QString LinuxSystemInfoSource::readText(const QString &relativePath) const
{
    QFile file(filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool LinuxSystemInfoSource::isRealRoot() const
{
    return QDir(m_root).canonicalPath() == QLatin1String("/");
}

QString LinuxSystemInfoSource::dmiValue(const QString &name) const
{
    // An attribute name, never a path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return QString();
    return readText(QStringLiteral("sys/class/dmi/id/") + name).trimmed();
}

QMap<QString, QString> LinuxSystemInfoSource::parseOsRelease(const QString &text)
{
    QMap<QString, QString> values;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        values.insert(key, unquoteOsReleaseValue(line.mid(equals + 1).trimmed()));
    }
    return values;
}

QMap<QString, QString> LinuxSystemInfoSource::osRelease() const
{
    // /usr/lib/os-release is the vendor copy that /etc may lack.
    QFile etc(filePath(QStringLiteral("etc/os-release")));
    if (etc.exists())
        return parseOsRelease(readText(QStringLiteral("etc/os-release")));
    return parseOsRelease(readText(QStringLiteral("usr/lib/os-release")));
}

QString LinuxSystemInfoSource::kernelRelease() const
{
    const QString release = readText(QStringLiteral("proc/sys/kernel/osrelease")).trimmed();
    if (!release.isEmpty() || !isRealRoot())
        return release;
    struct utsname names {};
    if (uname(&names) != 0)
        return QString();
    return QString::fromLocal8Bit(names.release).trimmed();
}

QString LinuxSystemInfoSource::cpuInfoText() const
{
    return readText(QStringLiteral("proc/cpuinfo"));
}

quint64 LinuxSystemInfoSource::memTotalBytes() const
{
    const QStringList lines = readText(QStringLiteral("proc/meminfo")).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("MemTotal:")))
            continue;
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() < 2)
            return 0;
        bool ok = false;
        const quint64 amount = parts.at(1).toULongLong(&ok);
        if (!ok)
            return 0;
        // The kernel writes kB (meaning KiB); a bare number is bytes.
        if (parts.size() >= 3 && parts.at(2).compare(QLatin1String("kB"), Qt::CaseInsensitive) == 0)
            return amount * 1024;
        return amount;
    }
    return 0;
}

QList<GraphicsAdapterInfo> LinuxSystemInfoSource::graphicsAdapters() const
{
    // card0, card1 … are the devices; card0-HDMI-A-1 and renderD128 are
    // connectors and render nodes of the same devices.
    static const QRegularExpression cardName(QStringLiteral("^card(\\d+)$"));
    const QDir drm(filePath(QStringLiteral("sys/class/drm")));
    QList<QPair<int, QString>> cards;
    const QStringList names = drm.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = cardName.match(name);
        if (match.hasMatch())
            cards.append({match.captured(1).toInt(), name});
    }
    std::sort(cards.begin(), cards.end());

    QList<GraphicsAdapterInfo> adapters;
    for (const auto &card : qAsConst(cards)) {
        const QString device = QStringLiteral("sys/class/drm/%1/device/").arg(card.second);
        GraphicsAdapterInfo adapter;
        adapter.vendorId = parseHexId(readText(device + QStringLiteral("vendor")));
        adapter.deviceId = parseHexId(readText(device + QStringLiteral("device")));
        const QStringList uevent = readText(device + QStringLiteral("uevent")).split(QLatin1Char('\n'));
        for (const QString &line : uevent) {
            if (line.startsWith(QLatin1String("DRIVER=")))
                adapter.driver = line.mid(7).trimmed();
        }
        adapters.append(adapter);
    }
    lookUpPciNames(adapters);
    return adapters;
}

void LinuxSystemInfoSource::lookUpPciNames(QList<GraphicsAdapterInfo> &adapters) const
{
    const bool anyId = std::any_of(adapters.cbegin(), adapters.cend(),
                                   [](const GraphicsAdapterInfo &a) { return a.vendorId != 0; });
    if (!anyId)
        return;

    // pciutils and hwdata install the database in different places.
    static const char *const candidates[] = {"usr/share/misc/pci.ids", "usr/share/hwdata/pci.ids",
                                             "usr/share/pci.ids"};
    QFile database;
    for (const char *candidate : candidates) {
        database.setFileName(filePath(QLatin1String(candidate)));
        if (database.open(QIODevice::ReadOnly))
            break;
    }
    if (!database.isOpen())
        return;

    // Vendor lines: "10de  NVIDIA Corporation"; device lines below them:
    // "\t2504  GA106 …"; sub-device lines have two tabs.
    int currentVendor = -1;
    while (!database.atEnd()) {
        const QByteArray line = database.readLine();
        if (line.isEmpty() || line.startsWith('#') || line.trimmed().isEmpty())
            continue;
        if (line.startsWith("\t\t"))
            continue;
        const bool deviceLine = line.startsWith('\t');
        const QByteArray entry = deviceLine ? line.mid(1) : line;
        if (!deviceLine && line.startsWith("C "))
            break; // the device-class tables follow the vendors
        bool ok = false;
        const int id = entry.left(4).toInt(&ok, 16);
        if (!ok)
            continue;
        const QString name = QString::fromUtf8(entry.mid(4)).trimmed();
        if (!deviceLine) {
            currentVendor = id;
            for (GraphicsAdapterInfo &adapter : adapters) {
                if (adapter.vendorId == id)
                    adapter.vendorName = name;
            }
        } else if (currentVendor >= 0) {
            for (GraphicsAdapterInfo &adapter : adapters) {
                if (adapter.vendorId == currentVendor && adapter.deviceId == id)
                    adapter.deviceName = name;
            }
        }
    }
}

void LinuxSystemInfoSource::probeOpenGl() const
{
    QMutexLocker locker(&m_openGlMutex);
    if (m_openGlProbed)
        return;
    // Surfaces and contexts belong to the GUI thread of a GUI application;
    // anywhere else there is nothing to probe with.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    m_openGlProbed = true;

    // The driver's default context, like any plain OpenGL program gets.
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create())
        return;

    // Never shown: an offscreen surface is a pbuffer or a hidden window.
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid())
        return;

    QOpenGLContext *previous = QOpenGLContext::currentContext();
    QSurface *previousSurface = previous ? previous->surface() : nullptr;
    if (!context.makeCurrent(&surface))
        return;
    QOpenGLFunctions *gl = context.functions();
    const auto text = [gl](GLenum name) {
        const GLubyte *value = gl->glGetString(name);
        return value ? QString::fromLatin1(reinterpret_cast<const char *>(value)).trimmed() : QString();
    };
    m_openGlVersion = text(GL_VERSION);
    m_openGlRenderer = text(GL_RENDERER);
    context.doneCurrent();
    // Leave the caller's context current as it was.
    if (previous && previousSurface)
        previous->makeCurrent(previousSurface);
}

QString LinuxSystemInfoSource::openGlVersionString() const
{
    probeOpenGl();
    QMutexLocker locker(&m_openGlMutex);
    return m_openGlVersion;
}

QString LinuxSystemInfoSource::openGlRendererString() const
{
    probeOpenGl();
    QMutexLocker locker(&m_openGlMutex);
    return m_openGlRenderer;
}

int LinuxSystemInfoSource::screenDepth() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

QString LinuxSystemInfoSource::hostName() const
{
    return QSysInfo::machineHostName();
}

QString LinuxSystemInfoSource::prettyProductName() const
{
    return QSysInfo::prettyProductName();
}

QVersionNumber LinuxSystemInfoSource::fallbackOsVersion() const
{
    // QOperatingSystemVersion knows only Windows, macOS and mobile systems;
    // on Linux its numbers are meaningless, so take the kernel's.
    if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Unknown) {
        const QOperatingSystemVersion current = QOperatingSystemVersion::current();
        return QVersionNumber(current.majorVersion(), current.minorVersion(), current.microVersion());
    }
    return QVersionNumber::fromString(QSysInfo::kernelVersion());
}

int LinuxSystemInfoSource::idealThreadCount() const
{
    return QThread::idealThreadCount();
}
