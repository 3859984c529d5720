// Tests of the start-up diagnostics on a real display (Xvfb with Mesa): the
// hidden OpenGL probe, the screen depth, and the process-wide cache filled
// from the running system.
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "foundation/DiagnosticsCache.h"
#include "foundation/SystemInfoSource.h"

// The tests use real windows, screens and OpenGL contexts, so they need a running GUI application,
// and their results vary by machine. They therefore check the form of most values and not the
// values themselves.
class TestGuiDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void openGlProbeLeavesNothingBehind();
    void openGlProbeOffGuiThreadGivesUnknown();
    void displayDepthFromPrimaryScreen();
    void cacheHoldsTheRunningSystem();
};

void TestGuiDiagnostics::openGlProbeLeavesNothingBehind()
{
    // Counted before the probe, so that a helper window it failed to remove shows as a difference
    // at the end.
    const int windowsBefore = QGuiApplication::allWindows().size();
    const LinuxSystemInfoSource source;

    const QString raw = source.openGlVersionString();
    QVERIFY2(!raw.isEmpty(), "no OpenGL context on this display");
    const QString version = readOpenGlVersion(source);
    // The pattern is anchored at both ends: only major and minor number may remain, as in 4.5,
    // with the driver's further text cut off.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(version).hasMatch(), qPrintable(version));
    QVERIFY(raw.contains(version));
    QVERIFY(!source.openGlRendererString().isEmpty());

    // A context left current would affect later OpenGL code on this thread.
    QCOMPARE(QOpenGLContext::currentContext(), nullptr);
    QCOMPARE(QGuiApplication::allWindows().size(), windowsBefore);
}

void TestGuiDiagnostics::openGlProbeOffGuiThreadGivesUnknown()
{
    const LinuxSystemInfoSource source;
    QString offThread;
    // The lambda writes to a local variable by reference. That is sound because wait() returns
    // true only once the thread has finished, and offThread is read after that.
    std::unique_ptr<QThread> worker(QThread::create([&] { offThread = readOpenGlVersion(source); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QCOMPARE(offThread, QStringLiteral("Unknown"));

    // The refused attempt is not remembered as the answer.
    QVERIFY(readOpenGlVersion(source) != QStringLiteral("Unknown"));
}

void TestGuiDiagnostics::displayDepthFromPrimaryScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QVERIFY(screen->depth() >= 1);
    const QString text = readDisplayColorDepth();
    // Only these four depths are accepted; a screen with another one fails here.
    QVERIFY2(QRegularExpression(QStringLiteral("^GDI, (16|24|30|32) Bits$")).match(text).hasMatch(),
             qPrintable(text));
}

void TestGuiDiagnostics::cacheHoldsTheRunningSystem()
{
    DiagnosticsCache *cache = DiagnosticsCache::instance();
    QCOMPARE(DiagnosticsCache::instance(), cache);

    const QList<DiagnosticEntry> entries = cache->entries();
    // The order matters as much as the names, since the checks further down pick entries by index.
    // A new entry in the middle shifts them all.
    const QStringList labels = {
        QStringLiteral("id_diagnostic_computer"),  QStringLiteral("id_diagnostic_os"),
        QStringLiteral("id_diagnostic_version"),   QStringLiteral("id_diagnostic_cpu"),
        QStringLiteral("id_diagnostic_cores"),     QStringLiteral("id_diagnostic_threads"),
        QStringLiteral("id_diagnostic_memory"),    QStringLiteral("id_diagnostic_graphics"),
        QStringLiteral("id_diagnostic_opengl_version"), QStringLiteral("id_diagnostic_display"),
        QStringLiteral("id_diagnostic_software"),  QStringLiteral("id_diagnostic_sdk"),
    };
    // Must come before the loop, which uses one index for both lists; a mismatch ends the test
    // here.
    QCOMPARE(entries.size(), labels.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries.at(i).labelId, labels.at(i));
        QVERIFY2(!entries.at(i).value.trimmed().isEmpty(), qPrintable(labels.at(i)));
        // Values must already be trimmed when they are stored.
        QCOMPARE(entries.at(i).value, entries.at(i).value.trimmed());
    }

    // toInt() also returns 0 for text that is no number, so ok is what reveals a placeholder word.
    bool ok = false;
    const int cores = entries.at(4).value.toInt(&ok);
    QVERIFY(ok && cores >= 1);
    const int threads = entries.at(5).value.toInt(&ok);
    QVERIFY(ok && threads >= 1);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+G$")).match(entries.at(6).value).hasMatch());
    // A placeholder such as Unknown does not match, so the cache has to be filled where the OpenGL
    // probe works, on the GUI thread.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(entries.at(8).value).hasMatch());
    QVERIFY(entries.at(9).value.startsWith(QStringLiteral("GDI, ")));
    // The version is spelled out here and in the next check; both must change along with the
    // program's version.
    QCOMPARE(entries.at(10).value, QStringLiteral("Orvant, x64, 5.6.1"));
    QCOMPARE(entries.at(11).value, QStringLiteral("5.6.1"));

    // Every later request is the same list.
    QCOMPARE(cache->entries(), entries);
}

QTEST_MAIN(TestGuiDiagnostics)
#include "test_gui_diagnostics.moc"
