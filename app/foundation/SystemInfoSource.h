// SystemInfoSource: the raw operating-system facts that the start-up
// diagnostics are built from, behind one small interface so that the
// diagnostics code holds no platform calls and tests can describe made-up
// machines. LinuxSystemInfoSource reads the file-based facts (DMI, os-release,
// kernel release, cpuinfo, meminfo, DRM devices) below a root folder, "/" in
// the program and a fake tree in tests; the facts that have no file (host
// name, OpenGL, screen depth, Qt's fallbacks) always come from the running
// system. Every read answers empty or 0 when the fact is not available.
#pragma once

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVersionNumber>
#include <QtGlobal>

// One graphics device as the kernel sees it.
struct GraphicsAdapterInfo
{
    quint16 vendorId = 0; // PCI ids, 0 when unknown
    quint16 deviceId = 0;
    QString vendorName;   // from the PCI id database when one is installed
    QString deviceName;
    QString driver;       // kernel driver bound to the device
};

class SystemInfoSource
{
public:
    virtual ~SystemInfoSource() = default;

    // The running system (a LinuxSystemInfoSource on "/"), shared by the
    // process; its OpenGL probe runs at most once.
    static const SystemInfoSource &system();

    // A DMI attribute such as "sys_vendor" or "product_name", trimmed.
    virtual QString dmiValue(const QString &name) const = 0;
    // The os-release keys with their values unquoted.
    virtual QMap<QString, QString> osRelease() const = 0;
    virtual QString kernelRelease() const = 0;
    virtual QString cpuInfoText() const = 0;
    // Total physical memory in bytes, 0 when unknown.
    virtual quint64 memTotalBytes() const = 0;
    // The graphics devices in the kernel's card order.
    virtual QList<GraphicsAdapterInfo> graphicsAdapters() const = 0;
    // GL_VERSION and GL_RENDERER of a default context, empty without one.
    virtual QString openGlVersionString() const = 0;
    virtual QString openGlRendererString() const = 0;
    // Bits per pixel of the primary screen, 0 without a screen.
    virtual int screenDepth() const = 0;
    virtual QString hostName() const = 0;
    virtual QString prettyProductName() const = 0;
    // The system's version numbers when nothing better is known.
    virtual QVersionNumber fallbackOsVersion() const = 0;
    virtual int idealThreadCount() const = 0;

protected:
    SystemInfoSource() = default;

private:
    Q_DISABLE_COPY(SystemInfoSource)
};

class LinuxSystemInfoSource : public SystemInfoSource
{
public:
    explicit LinuxSystemInfoSource(const QString &rootFolder = QStringLiteral("/"));

    QString dmiValue(const QString &name) const override;
    QMap<QString, QString> osRelease() const override;
    QString kernelRelease() const override;
    QString cpuInfoText() const override;
    quint64 memTotalBytes() const override;
    QList<GraphicsAdapterInfo> graphicsAdapters() const override;
    QString openGlVersionString() const override;
    QString openGlRendererString() const override;
    int screenDepth() const override;
    QString hostName() const override;
    QString prettyProductName() const override;
    QVersionNumber fallbackOsVersion() const override;
    int idealThreadCount() const override;

    // Parses the KEY=value lines of an os-release file.
    static QMap<QString, QString> parseOsRelease(const QString &text);

private:
    QString filePath(const QString &relativePath) const;
    QString readText(const QString &relativePath) const;
    bool isRealRoot() const;
    void lookUpPciNames(QList<GraphicsAdapterInfo> &adapters) const;
    void probeOpenGl() const;

    QString m_root;

    // The probe creates a context, so its answer is kept.
    mutable QMutex m_openGlMutex;
    mutable bool m_openGlProbed = false;
    mutable QString m_openGlVersion;
    mutable QString m_openGlRenderer;
};
