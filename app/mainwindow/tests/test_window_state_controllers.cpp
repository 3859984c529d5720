// The counting of the main window's snap and recording state: a countdown
// runs out after as many ticks as its seconds (one tick for a shorter
// wait), a series shoots every interval seconds until its number is taken,
// its ticks timed from its start, and the recording timer shows the delay,
// starts, shows the duration and stops; an open recording shows its elapsed
// time.
#include "foundation/TranslationManager.h"
#include "mainwindow/RecordingController.h"
#include "mainwindow/SnapController.h"

#include <QtTest>

class WindowStateControllersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }

    void countdownRunsOutAfterItsSeconds_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("three seconds") << qint64(3000) << 3 << 1000;
        QTest::newRow("part of a second") << qint64(400) << 1 << 400;
        QTest::newRow("two and a half seconds") << qint64(2500) << 3 << 1000;
        QTest::newRow("nothing to wait") << qint64(0) << 1 << 1;
    }
    void countdownRunsOutAfterItsSeconds()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(int, ticks);
        QFETCH(int, intervalMs);
        SnapController snap;
        snap.startPhotoCountdown(remainingMs);
        QVERIFY(snap.timedPhotoTimer()->isActive());
        QCOMPARE(snap.timedPhotoTimer()->interval(), intervalMs);
        QCOMPARE(snap.photoCountdownMs(), remainingMs);
        for (int i = 1; i < ticks; ++i)
            QVERIFY(!snap.photoCountdownTick());
        QVERIFY(snap.photoCountdownTick());
        // The series countdown counts alike on its own timer.
        snap.startSeriesCountdown(remainingMs);
        QVERIFY(snap.timedContinuousTimer()->isActive());
        for (int i = 1; i < ticks; ++i)
            QVERIFY(!snap.seriesCountdownTick());
        QVERIFY(snap.seriesCountdownTick());
    }

    void tickLengthOverridesTheIntervals()
    {
        SnapController snap;
        snap.setSeriesClock([] { return qint64(0); });
        snap.setTickIntervalMs(60000);
        snap.startPhotoCountdown(3000);
        snap.startSeries(2, 1);
        QCOMPARE(snap.timedPhotoTimer()->interval(), 60000);
        QCOMPARE(snap.continuousTimer()->interval(), 60000);
    }

    void seriesShootsEveryIntervalUntilItsNumber()
    {
        SnapController snap;
        snap.setSeriesClock([] { return qint64(0); });
        snap.startSeries(2, 3);
        QVERIFY(snap.seriesRunning());
        QCOMPARE(snap.continuousTimer()->interval(), 1000);
        QString steps;
        for (int i = 0; i < 7; ++i) {
            const SnapController::SeriesStep step = snap.seriesTick();
            if (step == SnapController::SeriesStep::Shoot)
                snap.countSeriesShot();
            steps += step == SnapController::SeriesStep::Wait ? QLatin1Char('w')
                     : step == SnapController::SeriesStep::Shoot ? QLatin1Char('s')
                                                                 : QLatin1Char('d');
        }
        QCOMPARE(steps, QStringLiteral("wswswsd"));
        QCOMPARE(snap.seriesTaken(), 3);
        QCOMPARE(snap.seriesNumber(), 3);
    }

    // Each tick sets the timer for the next whole second from the start:
    // early and late ticks do not move the ones after them, and ticks
    // overdue by more than a second follow at once.
    void seriesTicksKeepTheScheduleFromItsStart()
    {
        qint64 now = 5000;
        SnapController snap;
        snap.setSeriesClock([&now] { return now; });
        snap.startSeries(1, 6);
        QCOMPARE(snap.continuousTimer()->timerType(), Qt::PreciseTimer);
        QCOMPARE(snap.continuousTimer()->interval(), 1000);
        struct Tick
        {
            qint64 at; // ms after the start
            int nextInMs;
        };
        const Tick ticks[] = {{1300, 700}, {1950, 1050}, {3400, 600}, {4000, 1000}, {6500, 0}, {6510, 490}};
        for (const Tick &t : ticks) {
            now = 5000 + t.at;
            QCOMPARE(snap.seriesTick(), SnapController::SeriesStep::Shoot);
            snap.countSeriesShot();
            QVERIFY(snap.continuousTimer()->isActive());
            QCOMPARE(snap.continuousTimer()->interval(), t.nextInMs);
            QCOMPARE(snap.seriesElapsedMs(), t.at);
        }
        QCOMPARE(snap.seriesTick(), SnapController::SeriesStep::Done);
        QCOMPARE(snap.seriesTaken(), 6);
        // A stopped series is not set going again by a tick.
        snap.startSeries(1, 2);
        snap.continuousTimer()->stop();
        now += 1000;
        QCOMPARE(snap.seriesTick(), SnapController::SeriesStep::Shoot);
        QVERIFY(!snap.continuousTimer()->isActive());
    }

    void timedRecordingShowsDelayStartsShowsDurationAndStops()
    {
        using Action = RecordingController::TickAction;
        RecordingController recording;
        QString text;
        QCOMPARE(recording.tick(text), Action::None);
        recording.startTimed(2000, 1000);
        QVERIFY(recording.isCounting());
        QCOMPARE(recording.tick(text), Action::ShowText);
        QCOMPARE(text, QStringLiteral("After 0 hours, 0 minutes and 2 seconds, start recording"));
        QCOMPARE(recording.tick(text), Action::ShowText);
        QCOMPARE(text, QStringLiteral("After 0 hours, 0 minutes and 1 seconds, start recording"));
        QCOMPARE(recording.tick(text), Action::StartRecording);
        recording.setRecording(true);
        QCOMPARE(recording.tick(text), Action::ShowText);
        QCOMPARE(text, QStringLiteral("After 0 hours, 0 minutes and 1 seconds, stop recording"));
        QCOMPARE(recording.tick(text), Action::StopRecording);
        recording.stopCounting();
        QVERIFY(!recording.isCounting());
        QCOMPARE(recording.tick(text), Action::None);
    }

    void openRecordingShowsElapsedTime()
    {
        using Action = RecordingController::TickAction;
        RecordingController recording;
        recording.setTickIntervalMs(250);
        recording.startElapsed();
        recording.setRecording(true);
        recording.startTicks();
        QCOMPARE(recording.timer()->interval(), 250);
        for (const char *expected : {"Recording duration: 00:00:00", "Recording duration: 00:00:01",
                                     "Recording duration: 00:00:02"}) {
            QString text;
            QCOMPARE(recording.tick(text), Action::ShowText);
            QCOMPARE(text, QString::fromLatin1(expected));
        }
    }
};

QTEST_GUILESS_MAIN(WindowStateControllersTest)
#include "test_window_state_controllers.moc"
