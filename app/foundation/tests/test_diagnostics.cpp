// Tests of the start-up diagnostics without a display: the value rules with
// made-up machines, the cache's collect-once behaviour and its log message,
// and the Linux reads against a fake /sys, /proc and /etc tree. The real
// OpenGL probe is exercised by test_gui_diagnostics.
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>

#include "foundation/DiagnosticsCache.h"
#include "foundation/SystemInfoSource.h"
#include "foundation/TranslationManager.h"

// Lets a whole adapter list be a test data column. It has to come before the first addColumn or
// QFETCH with this type, and at global scope because it specialises a Qt template.
Q_DECLARE_METATYPE(QList<GraphicsAdapterInfo>)

namespace {

// A machine made of plain fields. Each getter returns its field as it is, without trimming or
// checks, so padded, blank and nonsensical values reach the functions under test unchanged. Fields
// may be altered between calls, which the cache test uses to notice a second collection.
class FakeSource : public SystemInfoSource
{
public:
    QMap<QString, QString> dmi;
    QMap<QString, QString> os;
    QString kernel;
    QString cpuInfo;
    // Zero stands for an unknown amount and is shown as "Unknown", not as "0G".
    quint64 memory = 0;
    QList<GraphicsAdapterInfo> adapters;
    QString glVersion;
    QString glRenderer;
    int depth = 0;
    QString host;
    QString pretty;
    QVersionNumber fallback;
    // The one default that is not an empty fact; tests of a missing thread count set it to 0
    // themselves.
    int threads = 1;

    // A name that was not inserted yields a null string, the same answer LinuxSystemInfoSource
    // gives for an absent file.
    QString dmiValue(const QString &name) const override { return dmi.value(name); }
    QMap<QString, QString> osRelease() const override { return os; }
    QString kernelRelease() const override { return kernel; }
    QString cpuInfoText() const override { return cpuInfo; }
    quint64 memTotalBytes() const override { return memory; }
    QList<GraphicsAdapterInfo> graphicsAdapters() const override { return adapters; }
    QString openGlVersionString() const override { return glVersion; }
    QString openGlRendererString() const override { return glRenderer; }
    int screenDepth() const override { return depth; }
    QString hostName() const override { return host; }
    QString prettyProductName() const override { return pretty; }
    QVersionNumber fallbackOsVersion() const override { return fallback; }
    int idealThreadCount() const override { return threads; }
};

// Expected order of the collected entries. The tests pair it with entries by index, so an inserted
// or moved entry has to be changed here too.
const QStringList kLabelIds = {
    QStringLiteral("id_diagnostic_computer"),  QStringLiteral("id_diagnostic_os"),
    QStringLiteral("id_diagnostic_version"),   QStringLiteral("id_diagnostic_cpu"),
    QStringLiteral("id_diagnostic_cores"),     QStringLiteral("id_diagnostic_threads"),
    QStringLiteral("id_diagnostic_memory"),    QStringLiteral("id_diagnostic_graphics"),
    QStringLiteral("id_diagnostic_opengl_version"), QStringLiteral("id_diagnostic_display"),
    QStringLiteral("id_diagnostic_software"),  QStringLiteral("id_diagnostic_sdk"),
};

// Builds one processor block as /proc/cpuinfo writes it, with tabs before the colon and an empty
// line at the end. A null argument leaves its line out, whereas a blank string writes the line
// with a blank value, so both cases can be tested.
QString cpuBlock(int index, const QString &physicalId, const QString &coreId,
                 const QString &modelName = QStringLiteral("Test CPU @ 3.00GHz"))
{
    QString block = QStringLiteral("processor\t: %1\nvendor_id\t: GenuineIntel\n").arg(index);
    if (!modelName.isNull())
        block += QStringLiteral("model name\t: %1\n").arg(modelName);
    if (!physicalId.isNull())
        block += QStringLiteral("physical id\t: %1\n").arg(physicalId);
    if (!coreId.isNull())
        block += QStringLiteral("core id\t\t: %1\n").arg(coreId);
    return block + QStringLiteral("flags\t\t: fpu vme\n\n");
}

// The product is cut to whole bytes. Halves such as 7.5 are exact in binary, so gib(7.5) is
// precisely 8053063680 and can serve as a rounding boundary.
quint64 gib(double amount)
{
    return quint64(amount * 1024.0 * 1024.0 * 1024.0);
}

// The names stay empty unless given, which is how an adapter missing from the id database looks.
GraphicsAdapterInfo adapter(quint16 vendor, quint16 device, const QString &driver,
                            const QString &vendorName = QString(), const QString &deviceName = QString())
{
    GraphicsAdapterInfo info;
    info.vendorId = vendor;
    info.deviceId = device;
    info.driver = driver;
    info.vendorName = vendorName;
    info.deviceName = deviceName;
    return info;
}

// Creates missing directories first, so a test can write any path of the fake tree directly. A
// failed open or a short write gives false, which callers wrap in QVERIFY to stop the test. The
// file is closed on return, so its content can be read at once.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Qt Test runs each slot that has a matching _data slot once per row. Every run builds its own
// source, cache or temporary directory, so rows do not depend on each other.
class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void valueOrUnknownTrims_data();
    void valueOrUnknownTrims();
    void computerModel_data();
    void computerModel();
    void osName_data();
    void osName();
    void osVersion_data();
    void osVersion();
    void processors_data();
    void processors();
    void physicalMemory_data();
    void physicalMemory();
    void graphicsAdapters_data();
    void graphicsAdapters();
    void openGlVersion_data();
    void openGlVersion();
    void displayColorDepth_data();
    void displayColorDepth();

    void collectFillsTwelveEntriesInOrder();
    void collectOnEmptyMachineHasNoEmptyValue();

    void cacheCollectsOnce();
    void concurrentCallersShareOneCollection();
    void formattedTextHasOneLinePerEntry();
    void logDiagnosticsWritesOneInfoMessage();

    void linuxSourceReadsFakeTree();
    void linuxSourceParsesOsRelease();
    void linuxSourceFallsBackToVendorOsRelease();
    void linuxSourceOnMissingRootGivesNothing();
    void linuxSourceBadMeminfo_data();
    void linuxSourceBadMeminfo();
};

void TestDiagnostics::valueOrUnknownTrims_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << "Unknown";
    QTest::newRow("white space only") << " \t\r\n " << "Unknown";
    // Only the ends are trimmed; the double space inside must survive.
    QTest::newRow("trimmed, inner space kept") << "  Dell  Inc. \n" << "Dell  Inc.";
}

void TestDiagnostics::valueOrUnknownTrims()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(valueOrUnknown(text), expected);
}

void TestDiagnostics::computerModel_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << "LENOVO" << "20XW0055GE" << "box" << "LENOVO 20XW0055GE";
    QTest::newRow("both padded") << " Dell Inc. \n" << "\tXPS 13 9310 " << "box" << "Dell Inc. XPS 13 9310";
    QTest::newRow("product only, no leading space") << QString() << "OptiPlex 7090" << "box" << "OptiPlex 7090";
    QTest::newRow("vendor only") << "ASUS" << QString() << "box" << "ASUS";
    QTest::newRow("neither: host name") << QString() << QString() << "lab-pc" << "lab-pc";
    // Blank strings must be trimmed before the choice is made; otherwise the model would be white
    // space and the host name would not be used.
    QTest::newRow("white space counts as empty") << "   " << "\t\n" << "lab-pc" << "lab-pc";
    QTest::newRow("empty host name") << QString() << QString() << QString() << "Unknown";
}

void TestDiagnostics::computerModel()
{
    QFETCH(QString, vendor);
    QFETCH(QString, product);
    QFETCH(QString, host);
    QFETCH(QString, expected);
    FakeSource source;
    // A null column leaves the key out of the map, while a blank one is inserted, so a missing
    // value and a blank value are separate cases.
    if (!vendor.isNull())
        source.dmi.insert(QStringLiteral("sys_vendor"), vendor);
    if (!product.isNull())
        source.dmi.insert(QStringLiteral("product_name"), product);
    source.host = host;
    // The result passes through valueOrUnknown, so the row without a host name fixes the combined
    // outcome and not what readComputerModel returns by itself.
    QCOMPARE(valueOrUnknown(readComputerModel(source)), expected);
}

void TestDiagnostics::osName_data()
{
    QTest::addColumn<QString>("prettyName");
    QTest::addColumn<QString>("qtName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("os-release") << " Debian GNU/Linux 12 (bookworm) " << "Linux 6.1"
                                << "Debian GNU/Linux 12 (bookworm)";
    // Blank counts as missing here as well, and the replacement name is trimmed too.
    QTest::newRow("blank PRETTY_NAME: Qt's name") << "  " << " Linux 6.1 " << "Linux 6.1";
    QTest::newRow("neither") << QString() << QString() << "Unknown";
}

void TestDiagnostics::osName()
{
    QFETCH(QString, prettyName);
    QFETCH(QString, qtName);
    QFETCH(QString, expected);
    FakeSource source;
    if (!prettyName.isNull())
        source.os.insert(QStringLiteral("PRETTY_NAME"), prettyName);
    source.pretty = qtName;
    // Compared without valueOrUnknown, so readOsName has to supply "Unknown" itself.
    QCOMPARE(readOsName(source), expected);
}

void TestDiagnostics::osVersion_data()
{
    QTest::addColumn<QString>("versionId");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QVersionNumber>("fallback");
    QTest::addColumn<QString>("expected");
    const QVersionNumber none;
    // The version is the release, one space and the kernel release. VERSION is given too but must
    // not appear, because VERSION_ID has priority.
    QTest::newRow("release and build") << "12" << "12 (bookworm)" << "6.1.0-13-amd64" << none
                                       << "12 6.1.0-13-amd64";
    QTest::newRow("VERSION when VERSION_ID is blank") << "  " << "12 (bookworm)" << "6.1.0" << none
                                                      << "12 (bookworm) 6.1.0";
    // A kernel release of white space must leave no trailing space behind the "12".
    QTest::newRow("release alone") << "12" << QString() << " \n" << none << "12";
    QTest::newRow("build alone") << QString() << QString() << " 6.1.0-13-amd64\n" << none << "6.1.0-13-amd64";
    QTest::newRow("nothing: fallback numbers") << QString() << QString() << QString()
                                               << QVersionNumber(5, 15, 2) << "5.15.2";
    // The fallback is written with three numbers, so 6 becomes 6.0.0. It is used only when both
    // release and kernel are missing.
    QTest::newRow("fallback pads missing numbers") << QString() << QString() << QString()
                                                   << QVersionNumber(6) << "6.0.0";
    // A null version number must not be padded to "0.0.0"; it counts as nothing known.
    QTest::newRow("nothing at all") << QString() << QString() << QString() << none << "Unknown";
}

void TestDiagnostics::osVersion()
{
    QFETCH(QString, versionId);
    QFETCH(QString, version);
    QFETCH(QString, kernel);
    QFETCH(QVersionNumber, fallback);
    QFETCH(QString, expected);
    FakeSource source;
    if (!versionId.isNull())
        source.os.insert(QStringLiteral("VERSION_ID"), versionId);
    if (!version.isNull())
        source.os.insert(QStringLiteral("VERSION"), version);
    source.kernel = kernel;
    source.fallback = fallback;
    QCOMPARE(valueOrUnknown(readOsVersion(source)), expected);
}

void TestDiagnostics::processors_data()
{
    QTest::addColumn<QString>("cpuInfo");
    QTest::addColumn<int>("idealThreads");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("threads");

    // Two packages of two cores with two hyper-threads each: core ids repeat
    // across packages and threads repeat the pair.
    QString twoSockets;
    // Numbers the eight blocks 0 to 7. The distinct package and core pairs are 0/0, 0/1, 1/0 and
    // 1/1, so 4 cores are expected. Counting core ids alone would give 2, and counting blocks
    // would give 8.
    int index = 0;
    for (const char *package : {"0", "1"}) {
        for (const char *core : {"0", "1", "0", "1"})
            twoSockets += cpuBlock(index++, QLatin1String(package), QLatin1String(core),
                                   QStringLiteral("Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz"));
    }
    QTest::newRow("two packages, hyper-threads") << twoSockets << 8
                                                 << "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz" << 4 << 8;

    const QString padded = cpuBlock(0, QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("  AMD Ryzen 7 5800X 8-Core Processor   "));
    QTest::newRow("name trimmed") << padded << 1 << "AMD Ryzen 7 5800X 8-Core Processor" << 1 << 1;

    // Without package ids the core ids 0, 1, 0, 1 are still compared with each other, which leaves
    // 2 cores for 4 threads.
    const QString noPackage = cpuBlock(0, QString(), QStringLiteral("0")) + cpuBlock(1, QString(), QStringLiteral("1"))
                              + cpuBlock(2, QString(), QStringLiteral("0")) + cpuBlock(3, QString(), QStringLiteral("1"));
    QTest::newRow("core ids without package") << noPackage << 4 << "Test CPU @ 3.00GHz" << 2 << 4;

    // ARM kernels write neither a model name nor core ids.
    const QString arm = QStringLiteral("processor\t: 0\nBogoMIPS\t: 48.00\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\n\n"
                                       "Hardware\t: BCM2835\n");
    // The text holds two processor blocks but the source reports 6 threads. Expecting 6 for both
    // counts shows that the core count falls back to the reported threads and not to the number of
    // blocks.
    QTest::newRow("no ids: thread count") << arm << 6 << "Unknown" << 6 << 6;
    // Neither count may fall below 1, even when the source reports 0 threads.
    QTest::newRow("no cpuinfo, no thread count") << QString() << 0 << "Unknown" << 1 << 1;
    // A blank name is treated like a missing one. The single block gives 1 core although the
    // source reports 2 threads.
    QTest::newRow("blank model name") << cpuBlock(0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("  "))
                                      << 2 << "Unknown" << 1 << 2;
}

void TestDiagnostics::processors()
{
    QFETCH(QString, cpuInfo);
    QFETCH(int, idealThreads);
    QFETCH(QString, name);
    QFETCH(int, cores);
    QFETCH(int, threads);
    FakeSource source;
    source.cpuInfo = cpuInfo;
    source.threads = idealThreads;
    // All three readers run on the same source, so each row checks that name, cores and threads
    // agree about one machine.
    QCOMPARE(readCpuName(source), name);
    QCOMPARE(countPhysicalCores(source), cores);
    QCOMPARE(countLogicalProcessors(source), threads);
}

void TestDiagnostics::physicalMemory_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown") << quint64(0) << "Unknown";
    QTest::newRow("16 GiB") << gib(16) << "16G";
    // Rounds to the nearest whole GiB, so 15.6 is shown as 16 and 7.4 as 7.
    QTest::newRow("15.6 GiB") << gib(15.6) << "16G";
    QTest::newRow("7.4 GiB") << gib(7.4) << "7G";
    QTest::newRow("7.5 GiB rounds up") << gib(7.5) << "8G";
    // 1024 bytes below the half must round down. A calculation that rounds to an intermediate unit
    // first, for example to tenths of a GiB, would reach 7.5 and show 8G.
    QTest::newRow("just under 7.5 GiB") << gib(7.5) - 1024 << "7G";
    // There is no step to a larger unit: 1 TiB stays 1024G.
    QTest::newRow("1 TiB") << gib(1024) << "1024G";
}

void TestDiagnostics::physicalMemory()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, expected);
    FakeSource source;
    source.memory = bytes;
    QCOMPARE(readPhysicalMemory(source), expected);
}

void TestDiagnostics::graphicsAdapters_data()
{
    QTest::addColumn<QList<GraphicsAdapterInfo>>("adapters");
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("expected");

    // Carries both database names, so its description needs no ids. The next adapter has ids only
    // and shows the bracketed form.
    const GraphicsAdapterInfo nvidia = adapter(0x10de, 0x2504, QStringLiteral("nvidia"),
                                               QStringLiteral("NVIDIA Corporation"),
                                               QStringLiteral("GA106 [GeForce RTX 3060]"));
    const GraphicsAdapterInfo intel = adapter(0x8086, 0x46a6, QStringLiteral("i915"));
    const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");

    // A renderer is supplied here on purpose: it must not appear as long as a device can be
    // described.
    QTest::newRow("names from the id database")
        << QList<GraphicsAdapterInfo>{nvidia} << llvmpipe << "NVIDIA Corporation GA106 [GeForce RTX 3060] (nvidia)";
    QTest::newRow("ids only, known vendor")
        << QList<GraphicsAdapterInfo>{intel} << QString() << "Intel [8086:46a6] (i915)";
    // Ids are written as four lower-case hex digits, so device 0x0100 keeps its leading zero.
    // Without a driver there are no empty parentheses.
    QTest::newRow("ids only, unknown vendor, no driver")
        << QList<GraphicsAdapterInfo>{adapter(0x1b36, 0x0100, QString())} << QString() << "[1b36:0100]";
    // Ids of 0 mean that none were read, so no [0000:0000] is shown, and the driver stands without
    // parentheses when it is the only fact.
    QTest::newRow("driver only") << QList<GraphicsAdapterInfo>{adapter(0, 0, QStringLiteral("simpledrm"))}
                                 << QString() << "simpledrm";
    QTest::newRow("several in order found")
        << QList<GraphicsAdapterInfo>{intel, nvidia} << QString()
        << "Intel [8086:46a6] (i915) / NVIDIA Corporation GA106 [GeForce RTX 3060] (nvidia)";
    // The repeated adapter is dropped and the first position kept, so the order is that of first
    // appearance.
    QTest::newRow("same description listed once")
        << QList<GraphicsAdapterInfo>{nvidia, intel, nvidia} << QString()
        << "NVIDIA Corporation GA106 [GeForce RTX 3060] (nvidia) / Intel [8086:46a6] (i915)";
    QTest::newRow("no device: renderer") << QList<GraphicsAdapterInfo>{} << "  " + llvmpipe + " " << llvmpipe;
    // An adapter with no usable fact counts as no adapter, so the list being non-empty is not
    // enough to skip the renderer.
    QTest::newRow("device with nothing known: renderer")
        << QList<GraphicsAdapterInfo>{GraphicsAdapterInfo()} << llvmpipe << llvmpipe;
    QTest::newRow("nothing") << QList<GraphicsAdapterInfo>{GraphicsAdapterInfo()} << " " << "Unknown";
}

void TestDiagnostics::graphicsAdapters()
{
    QFETCH(QList<GraphicsAdapterInfo>, adapters);
    QFETCH(QString, renderer);
    QFETCH(QString, expected);
    FakeSource source;
    source.adapters = adapters;
    source.glRenderer = renderer;
    QCOMPARE(readGraphicsAdapters(source), expected);
}

void TestDiagnostics::openGlVersion_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("parsed");
    QTest::addColumn<QString>("shown");
    // Just the first two numbers are kept, so 4.6.0 becomes 4.6. The later token 537.13 would also
    // parse, which is why the search has to stop at the first match.
    QTest::newRow("NVIDIA") << "4.6.0 NVIDIA 537.13" << "4.6" << "4.6";
    QTest::newRow("OpenGL ES") << "OpenGL ES 3.2 Mesa 23.1" << "3.2" << "3.2";
    QTest::newRow("Mesa compatibility") << "4.5 (Compatibility Profile) Mesa 22.3.6" << "4.5" << "4.5";
    // "3.x" is rejected because its second piece is not a number. The search then goes on to 2.1
    // and stops before 9.9.
    QTest::newRow("first numeric token wins") << "3.x 2.1 9.9" << "2.1" << "2.1";
    QTest::newRow("empty piece is no number") << ".5 1.2" << "1.2" << "1.2";
    // The pieces are read as numbers and written back, which turns 04.06 into 4.6.
    QTest::newRow("leading zeros dropped") << "04.06" << "4.6" << "4.6";
    QTest::newRow("no token: raw trimmed") << "  Vendor driver build  " << QString() << "Vendor driver build";
    // A version needs at least two numbers joined by a dot. The parser returns nothing for "4",
    // and the display falls back to the raw text.
    QTest::newRow("single number is no version") << "4 NVIDIA" << QString() << "4 NVIDIA";
    QTest::newRow("no context") << QString() << QString() << "Unknown";
}

void TestDiagnostics::openGlVersion()
{
    QFETCH(QString, raw);
    QFETCH(QString, parsed);
    QFETCH(QString, shown);
    // The parser and the shown value are checked separately, because an empty parse result is
    // replaced by the trimmed raw string and then by "Unknown".
    QCOMPARE(parseOpenGlVersion(raw), parsed);
    FakeSource source;
    source.glVersion = raw;
    QCOMPARE(readOpenGlVersion(source), shown);
}

void TestDiagnostics::displayColorDepth_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    QTest::newRow("32") << 32 << "GDI, 32 Bits";
    QTest::newRow("24") << 24 << "GDI, 24 Bits";
    // Zero and negative depths both drop the bit count, so "0 Bits" is never shown.
    QTest::newRow("no screen") << 0 << "GDI";
    QTest::newRow("nonsense") << -1 << "GDI";
}

void TestDiagnostics::displayColorDepth()
{
    QFETCH(int, depth);
    QFETCH(QString, expected);
    FakeSource source;
    source.depth = depth;
    QCOMPARE(readDisplayColorDepth(source), expected);
}

void TestDiagnostics::collectFillsTwelveEntriesInOrder()
{
    FakeSource source;
    source.dmi = {{QStringLiteral("sys_vendor"), QStringLiteral("Dell Inc.")},
                  {QStringLiteral("product_name"), QStringLiteral("Precision 3660")}};
    source.os = {{QStringLiteral("PRETTY_NAME"), QStringLiteral("Debian GNU/Linux 12 (bookworm)")},
                 {QStringLiteral("VERSION_ID"), QStringLiteral("12")}};
    source.kernel = QStringLiteral("6.1.0-13-amd64");
    // Three threads on two cores: the third block repeats package 0, core 0. The expected values
    // below are therefore 2 cores and 3 threads.
    source.cpuInfo = cpuBlock(0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Intel(R) Core(TM) i7"))
                     + cpuBlock(1, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Intel(R) Core(TM) i7"))
                     + cpuBlock(2, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Intel(R) Core(TM) i7"));
    source.threads = 3;
    // 31.8 GiB rounds to the expected 32G.
    source.memory = gib(31.8);
    source.adapters = {adapter(0x10de, 0x2504, QStringLiteral("nvidia"))};
    source.glVersion = QStringLiteral("4.6.0 NVIDIA 537.13");
    source.depth = 24;

    // The last two values, software and SDK, come from no field of the source; the empty machine
    // below expects the same texts.
    const QList<DiagnosticEntry> expected = {
        {QStringLiteral("id_diagnostic_computer"), QStringLiteral("Dell Inc. Precision 3660")},
        {QStringLiteral("id_diagnostic_os"), QStringLiteral("Debian GNU/Linux 12 (bookworm)")},
        {QStringLiteral("id_diagnostic_version"), QStringLiteral("12 6.1.0-13-amd64")},
        {QStringLiteral("id_diagnostic_cpu"), QStringLiteral("Intel(R) Core(TM) i7")},
        {QStringLiteral("id_diagnostic_cores"), QStringLiteral("2")},
        {QStringLiteral("id_diagnostic_threads"), QStringLiteral("3")},
        {QStringLiteral("id_diagnostic_memory"), QStringLiteral("32G")},
        {QStringLiteral("id_diagnostic_graphics"), QStringLiteral("NVIDIA [10de:2504] (nvidia)")},
        {QStringLiteral("id_diagnostic_opengl_version"), QStringLiteral("4.6")},
        {QStringLiteral("id_diagnostic_display"), QStringLiteral("GDI, 24 Bits")},
        {QStringLiteral("id_diagnostic_software"), QStringLiteral("Orvant, x64, 5.6.1")},
        {QStringLiteral("id_diagnostic_sdk"), QStringLiteral("5.6.1")},
    };
    const QList<DiagnosticEntry> entries = collectDiagnostics(source);
    // The sizes are compared first because the loop indexes both lists, and at() must not be
    // called beyond the end of a shorter one.
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(entries.at(i).labelId, expected.at(i).labelId);
        QCOMPARE(entries.at(i).value, expected.at(i).value);
    }
}

void TestDiagnostics::collectOnEmptyMachineHasNoEmptyValue()
{
    FakeSource source;
    // Replaces the default of 1, so the two expected "1" entries prove the lower bound and do not
    // merely repeat the input.
    source.threads = 0;
    const QStringList expected = {"Unknown", "Unknown", "Unknown", "Unknown", "1", "1",
                                  "Unknown", "Unknown", "Unknown", "GDI",
                                  "Orvant, x64, 5.6.1", "5.6.1"};
    const QList<DiagnosticEntry> entries = collectDiagnostics(source);
    QCOMPARE(entries.size(), 12);
    for (int i = 0; i < entries.size(); ++i) {
        // Labels are checked as well: an unknown fact keeps its place in the list and is not left
        // out.
        QCOMPARE(entries.at(i).labelId, kLabelIds.at(i));
        QCOMPARE(entries.at(i).value, expected.at(i));
    }
}

void TestDiagnostics::cacheCollectsOnce()
{
    FakeSource source;
    source.host = QStringLiteral("bench");
    int collections = 0;
    // The source is captured by reference, so a second collection would pick up the changed host
    // name below as well as raise the counter.
    DiagnosticsCache cache([&] {
        ++collections;
        return collectDiagnostics(source);
    });
    QCOMPARE(collections, 0); // creating collects nothing

    const QList<DiagnosticEntry> first = cache.entries();
    QCOMPARE(collections, 1);
    QCOMPARE(first.size(), 12);
    // With no vendor or product the computer entry is the host name, which makes the first entry a
    // convenient marker for when the list was gathered.
    QCOMPARE(first.first().value, QStringLiteral("bench"));

    // Later facts are not seen: the list is the one gathered first.
    source.host = QStringLiteral("changed");
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    spdlog::logger logger("diagnostics-test", sink);
    cache.logDiagnostics(logger);
    cache.ensureCollected();
    QCOMPARE(cache.entries(), first);
    QVERIFY(cache.formattedText().contains(QStringLiteral(": bench")));
    // Checked last, after logging, ensureCollected, entries and formattedText have all run, so a
    // second collection by any of them would show.
    QCOMPARE(collections, 1);
}

void TestDiagnostics::concurrentCallersShareOneCollection()
{
    FakeSource source;
    const QList<DiagnosticEntry> expected = collectDiagnostics(source);
    // Atomic because a cache that failed to share its work would run the collector on both
    // threads.
    std::atomic<int> collections{0};
    // Released by the collector once it is running. Waiting for it guarantees that the first
    // thread is inside the collection before the second thread starts.
    QSemaphore started;
    // Starts without a permit, so the collector blocks until the test releases it. One permit is
    // given in total, so a second collection would hang here and make a wait() below time out.
    QSemaphore gate;
    DiagnosticsCache cache([&] {
        ++collections;
        started.release();
        gate.acquire(); // hold the collection open while the second caller arrives
        return expected;
    });

    // Each thread writes its own list, and the test reads them after both waits have succeeded, so
    // they need no lock.
    QList<DiagnosticEntry> firstResult;
    QList<DiagnosticEntry> secondResult;
    std::unique_ptr<QThread> first(QThread::create([&] { firstResult = cache.entries(); }));
    first->start();
    QVERIFY(started.tryAcquire(1, 5000));
    std::unique_ptr<QThread> second(QThread::create([&] { secondResult = cache.entries(); }));
    second->start();
    // Gives the second thread time to reach the cache while the collection is still held open. The
    // delay does not decide the result: a late caller finds the finished list and the same checks
    // hold.
    QThread::msleep(20);
    gate.release();
    QVERIFY(first->wait(5000));
    QVERIFY(second->wait(5000));

    QCOMPARE(collections.load(), 1);
    QCOMPARE(firstResult, expected);
    QCOMPARE(secondResult, expected);
}

void TestDiagnostics::formattedTextHasOneLinePerEntry()
{
    FakeSource source;
    source.depth = 32;
    const QList<DiagnosticEntry> entries = collectDiagnostics(source);
    // The collector hands out a list prepared in advance, so the text can be compared with known
    // entries.
    DiagnosticsCache cache([&] { return entries; });

    const QString text = cache.formattedText();
    // A trailing line end would make the split below return 13 parts, the last one empty.
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 12);
    const TranslationManager *translations = TranslationManager::instance();
    for (int i = 0; i < lines.size(); ++i) {
        const QString label = translations->translate(kLabelIds.at(i));
        // Without this check a missing translation could pass, since both sides of the next
        // comparison would be built from the same empty label.
        QVERIFY(!label.isEmpty());
        QCOMPARE(lines.at(i), label + QStringLiteral(": ") + entries.at(i).value);
    }
    // Takes everything after the first separator of the tenth line, the display entry, and
    // compares it with a literal, independent of the entries list.
    QCOMPARE(lines.at(9).section(QStringLiteral(": "), 1), QStringLiteral("GDI, 32 Bits"));
}

void TestDiagnostics::logDiagnosticsWritesOneInfoMessage()
{
    FakeSource source;
    int collections = 0;
    DiagnosticsCache cache([&] {
        ++collections;
        return collectDiagnostics(source);
    });
    // Room for eight messages, so surplus messages would be kept and counted instead of pushing
    // each other out.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    // Level and text alone, without a time stamp, so the output can be compared as a whole and the
    // level checked with it.
    sink->set_pattern("%l|%v");
    spdlog::logger logger("diagnostics-log-test", sink);
    // The lowest level lets everything through; stray debug or trace messages would otherwise be
    // filtered and escape the count.
    logger.set_level(spdlog::level::trace);

    // Nothing has been collected at this point, so logging has to trigger the collection itself.
    cache.logDiagnostics(logger);

    QCOMPARE(collections, 1);
    const std::vector<std::string> messages = sink->last_formatted();
    QCOMPARE(messages.size(), size_t(1));
    const QString message = QString::fromStdString(messages.front());
    const QString expected = QStringLiteral("info|Diagnostic information:\n") + cache.formattedText();
    QCOMPARE(message.left(expected.size()), expected);
    QCOMPARE(message.mid(expected.size()).trimmed(), QString()); // only the sink's line end follows
    // The heading and twelve entries make 13 lines, joined by 12 line ends. The one the sink may
    // append is subtracted first.
    QCOMPARE(message.count(QLatin1Char('\n')) - (message.endsWith(QLatin1Char('\n')) ? 1 : 0), 12);
}

void TestDiagnostics::linuxSourceReadsFakeTree()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString r = root.path() + QLatin1Char('/');
    // Files under /sys and /proc end with a line feed. The comparisons below expect values without
    // it, so the readers have to trim.
    QVERIFY(writeFile(r + "sys/class/dmi/id/sys_vendor", "Micro-Star International Co., Ltd.\n"));
    QVERIFY(writeFile(r + "sys/class/dmi/id/product_name", "MS-7C56\n"));
    QVERIFY(writeFile(r + "proc/sys/kernel/osrelease", "6.1.0-13-amd64\n"));
    QVERIFY(writeFile(r + "etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\n"));
    // 16338624 kB is about 15.58 GiB, which is why 16G is expected further down.
    QVERIFY(writeFile(r + "proc/meminfo", "MemTotal:       16338624 kB\nMemFree:         1234567 kB\n"));
    // Three threads with package and core pairs 0/0, 0/1 and 0/0 again, hence 2 physical cores.
    const QByteArray cpuInfo = (cpuBlock(0, "0", "0", "AMD Ryzen 5 3600 6-Core Processor")
                                + cpuBlock(1, "0", "1", "AMD Ryzen 5 3600 6-Core Processor")
                                + cpuBlock(2, "0", "0", "AMD Ryzen 5 3600 6-Core Processor"))
                                   .toUtf8();
    QVERIFY(writeFile(r + "proc/cpuinfo", cpuInfo));

    // Cards in numeric order; connectors and render nodes are no devices.
    QVERIFY(writeFile(r + "sys/class/drm/card0/device/vendor", "0x10de\n"));
    QVERIFY(writeFile(r + "sys/class/drm/card0/device/device", "0x2504\n"));
    QVERIFY(writeFile(r + "sys/class/drm/card0/device/uevent", "DRIVER=nvidia\nPCI_CLASS=30000\n"));
    // Shares the card0 prefix, so matching names by prefix alone would count this connector as
    // another card.
    QVERIFY(writeFile(r + "sys/class/drm/card0-HDMI-A-1/status", "connected\n"));
    // Has a vendor file like a real card, so it has to be excluded by its name and not by missing
    // content.
    QVERIFY(writeFile(r + "sys/class/drm/renderD128/device/vendor", "0x10de\n"));
    // Sorted as text, card10 would come before card2. The expected order is card0, card2, card10.
    QVERIFY(writeFile(r + "sys/class/drm/card10/device/vendor", "0x8086\n"));
    QVERIFY(writeFile(r + "sys/class/drm/card10/device/device", "0x46a6\n"));
    QVERIFY(writeFile(r + "sys/class/drm/card10/device/uevent", "DRIVER=i915\n"));
    // No vendor or device file: the ids must come out as 0 and the adapter is described by its
    // driver alone.
    QVERIFY(writeFile(r + "sys/class/drm/card2/device/uevent", "DRIVER=simpledrm\n"));
    // Lines that could be mistaken for a match: a comment with the vendor id, the neighbouring
    // device 2503, a doubly indented sub-device, a vendor numbered like the wanted device, and a
    // class section. Device 46a8 is listed but 46a6 is not, so the last card gets a vendor name
    // without a device name.
    QVERIFY(writeFile(r + "usr/share/misc/pci.ids",
                      "# comment 10de  Not a vendor\n"
                      "10de  NVIDIA Corporation\n"
                      "\t2503  GA106 [GeForce RTX 3060]\n"
                      "\t2504  GA106 [GeForce RTX 3060 Lite Hash Rate]\n"
                      "\t\t1462 397d  Sub-device line\n"
                      "2504  Vendor with the device's number\n"
                      "8086  Intel Corporation\n"
                      "\t46a8  Alder Lake-UP3 GT2\n"
                      "C 03  Display controller\n"
                      "\t00  VGA compatible controller\n"));

    const LinuxSystemInfoSource source(root.path());
    QCOMPARE(source.dmiValue(QStringLiteral("product_name")), QStringLiteral("MS-7C56"));
    QCOMPARE(source.dmiValue(QStringLiteral("../../../proc/meminfo")), QString());
    QCOMPARE(valueOrUnknown(readComputerModel(source)), QStringLiteral("Micro-Star International Co., Ltd. MS-7C56"));
    QCOMPARE(readOsName(source), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(readOsVersion(source), QStringLiteral("12 6.1.0-13-amd64"));
    QCOMPARE(source.memTotalBytes(), quint64(16338624) * 1024);
    QCOMPARE(readPhysicalMemory(source), QStringLiteral("16G"));
    QCOMPARE(readCpuName(source), QStringLiteral("AMD Ryzen 5 3600 6-Core Processor"));
    QCOMPARE(countPhysicalCores(source), 2);

    const QList<GraphicsAdapterInfo> adapters = source.graphicsAdapters();
    // Five entries exist under drm, but the connector and the render node are left out.
    QCOMPARE(adapters.size(), 3);
    QCOMPARE(adapters.at(0).vendorId, quint16(0x10de));
    QCOMPARE(adapters.at(0).deviceId, quint16(0x2504));
    QCOMPARE(adapters.at(0).driver, QStringLiteral("nvidia"));
    QCOMPARE(adapters.at(0).vendorName, QStringLiteral("NVIDIA Corporation"));
    // Must come from the indented line under its own vendor. Taking the first line that starts
    // with 2504 at the outer level would give a vendor's name.
    QCOMPARE(adapters.at(0).deviceName, QStringLiteral("GA106 [GeForce RTX 3060 Lite Hash Rate]"));
    QCOMPARE(adapters.at(1).driver, QStringLiteral("simpledrm"));
    QCOMPARE(adapters.at(1).vendorId, quint16(0));
    QCOMPARE(adapters.at(2).vendorName, QStringLiteral("Intel Corporation"));
    QCOMPARE(adapters.at(2).deviceName, QString());
    // Joins the three forms: both names known, driver only, and a vendor name followed by ids
    // because the device is not listed.
    QCOMPARE(readGraphicsAdapters(source),
             QStringLiteral("NVIDIA Corporation GA106 [GeForce RTX 3060 Lite Hash Rate] (nvidia) / simpledrm"
                            " / Intel Corporation [8086:46a6] (i915)"));
}

void TestDiagnostics::linuxSourceParsesOsRelease()
{
    const QString text = QStringLiteral("# a comment\n"
                                        "\n"
                                        "PRETTY_NAME=\"Orvant \\\"Test\\\" Linux\"\n"
                                        "NAME='Single Quoted'\n"
                                        "ID=debian\n"
                                        "VERSION_ID=\"12\"   \n"
                                        "   VERSION = \"12 (bookworm)\"\n"
                                        "BROKEN LINE\n"
                                        "=no key\n"
                                        "EMPTY=\n");
    // Parsing needs no source object and no file, so odd lines can be passed in directly.
    const QMap<QString, QString> values = LinuxSystemInfoSource::parseOsRelease(text);
    // The outer quotes are removed and the escaped ones inside become plain quotes.
    QCOMPARE(values.value(QStringLiteral("PRETTY_NAME")), QStringLiteral("Orvant \"Test\" Linux"));
    QCOMPARE(values.value(QStringLiteral("NAME")), QStringLiteral("Single Quoted"));
    QCOMPARE(values.value(QStringLiteral("ID")), QStringLiteral("debian"));
    QCOMPARE(values.value(QStringLiteral("VERSION_ID")), QStringLiteral("12"));
    // Spaces before the key and around the equals sign are dropped, but the one inside the quotes
    // stays.
    QCOMPARE(values.value(QStringLiteral("VERSION")), QStringLiteral("12 (bookworm)"));
    // value() returns an empty string for a missing key too, so only contains() shows that an
    // empty value is kept.
    QVERIFY(values.contains(QStringLiteral("EMPTY")));
    // Six keys remain. The comment, the blank line, the line without an equals sign and the one
    // without a key must add nothing.
    QCOMPARE(values.size(), 6);
}

void TestDiagnostics::linuxSourceFallsBackToVendorOsRelease()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(writeFile(root.path() + "/usr/lib/os-release", "PRETTY_NAME=\"Vendor Copy\"\n"));
    const LinuxSystemInfoSource source(root.path());
    QCOMPARE(readOsName(source), QStringLiteral("Vendor Copy"));

    // /etc wins when both exist.
    QVERIFY(writeFile(root.path() + "/etc/os-release", "PRETTY_NAME=\"Local Copy\"\n"));
    // The same source object finds a file written after its first read, so os-release must be read
    // anew on each call and not remembered.
    QCOMPARE(readOsName(source), QStringLiteral("Local Copy"));
}

void TestDiagnostics::linuxSourceOnMissingRootGivesNothing()
{
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    // The parent directory is new and empty, so this path is certain not to exist.
    const LinuxSystemInfoSource source(parent.path() + QStringLiteral("/absent"));
    QCOMPARE(source.dmiValue(QStringLiteral("sys_vendor")), QString());
    QVERIFY(source.osRelease().isEmpty());
    QCOMPARE(source.kernelRelease(), QString());
    QCOMPARE(source.cpuInfoText(), QString());
    QCOMPARE(source.memTotalBytes(), quint64(0));
    QVERIFY(source.graphicsAdapters().isEmpty());
    QCOMPARE(readPhysicalMemory(source), QStringLiteral("Unknown"));
    QCOMPARE(readCpuName(source), QStringLiteral("Unknown"));
    // No exact number is expected, because no cpuinfo text is available to fix one; a count of at
    // least 1 must hold on any test machine.
    QVERIFY(countPhysicalCores(source) >= 1);
}

void TestDiagnostics::linuxSourceBadMeminfo_data()
{
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<quint64>("bytes");
    // The wanted line is the second, so it has to be found by its key. The kB unit multiplies by
    // 1024, giving 2097152 bytes.
    QTest::newRow("kB") << QByteArray("MemFree: 1 kB\nMemTotal:  2048 kB\n") << quint64(2048 * 1024);
    // Without a unit the number is taken as bytes and not multiplied.
    QTest::newRow("no unit: bytes") << QByteArray("MemTotal: 4096\n") << quint64(4096);
    // Text that cannot be converted gives 0, which readPhysicalMemory shows as "Unknown".
    QTest::newRow("not a number") << QByteArray("MemTotal: lots kB\n") << quint64(0);
    QTest::newRow("no value") << QByteArray("MemTotal:\n") << quint64(0);
    QTest::newRow("no MemTotal") << QByteArray("MemFree: 1 kB\n") << quint64(0);
    // The length is passed explicitly because the data starts with a zero byte, at which a plain C
    // string would end. The key is present here but has neither colon nor number.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe MemTotal", 12) << quint64(0);
}

void TestDiagnostics::linuxSourceBadMeminfo()
{
    QFETCH(QByteArray, meminfo);
    QFETCH(quint64, bytes);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(writeFile(root.path() + "/proc/meminfo", meminfo));
    // The source is a temporary built for this one read, after the file has been written.
    QCOMPARE(LinuxSystemInfoSource(root.path()).memTotalBytes(), bytes);
}

QTEST_MAIN(TestDiagnostics)
#include "test_diagnostics.moc"
