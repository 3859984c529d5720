// DiagnosticsCache: the twelve start-up facts about the computer, the system,
// the graphics and the program, gathered once per process and then handed out
// as copies. Start-up writes them to the log; the diagnosis dialog shows them.
// The free functions turn the raw facts of a SystemInfoSource into the texts
// shown, with their fallbacks, so that every value is a non-empty text.
#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>

#include "foundation/SystemInfoSource.h"

namespace spdlog {
class logger;
}

// One row: a text id of the language files and the value, already formatted.
struct DiagnosticEntry
{
    QString labelId;
    QString value;

    bool operator==(const DiagnosticEntry &other) const
    {
        return labelId == other.labelId && value == other.value;
    }
};
Q_DECLARE_TYPEINFO(DiagnosticEntry, Q_MOVABLE_TYPE);

class DiagnosticsCache
{
public:
    using Collector = std::function<QList<DiagnosticEntry>()>;

    // The process-wide cache; creating it collects nothing.
    static DiagnosticsCache *instance();

    // A cache that fills itself from collector; instance() uses
    // collectDiagnostics on the running system.
    explicit DiagnosticsCache(Collector collector);

    // Collects on the first call; later calls return at once. Concurrent
    // callers wait for the one collection.
    void ensureCollected();
    QList<DiagnosticEntry> entries();
    // One "label: value" line per entry, labels in the current language.
    QString formattedText();
    // One info message with the heading and the formatted entries.
    void logDiagnostics();
    void logDiagnostics(spdlog::logger &logger);

private:
    Q_DISABLE_COPY(DiagnosticsCache)

    Collector m_collector;
    QMutex m_mutex;
    QList<DiagnosticEntry> m_entries;
    bool m_collected = false;
};

// The twelve entries in display order; does not touch the cache.
QList<DiagnosticEntry> collectDiagnostics(const SystemInfoSource &source = SystemInfoSource::system());

// text trimmed, or "Unknown" when nothing is left.
QString valueOrUnknown(const QString &text);
// The first "major.minor" token of an OpenGL version text, or empty.
QString parseOpenGlVersion(const QString &text);

QString readComputerModel(const SystemInfoSource &source = SystemInfoSource::system());
QString readOsName(const SystemInfoSource &source = SystemInfoSource::system());
QString readOsVersion(const SystemInfoSource &source = SystemInfoSource::system());
QString readCpuName(const SystemInfoSource &source = SystemInfoSource::system());
QString readPhysicalMemory(const SystemInfoSource &source = SystemInfoSource::system());
QString readGraphicsAdapters(const SystemInfoSource &source = SystemInfoSource::system());
QString readOpenGlVersion(const SystemInfoSource &source = SystemInfoSource::system());
QString readDisplayColorDepth(const SystemInfoSource &source = SystemInfoSource::system());
QString softwareDescription();

// Physical cores and logical processors, never below 1.
int countPhysicalCores(const SystemInfoSource &source = SystemInfoSource::system());
int countLogicalProcessors(const SystemInfoSource &source = SystemInfoSource::system());
