// Pacing rules of the player with an injected clock: the first packet after
// a reset, the tolerances at double speed, packets without time, jumps in
// the packet times, position reports; and the tempo buffer sizes.
#include <QtTest>

#include "video/AudioPlayer.h"
#include "video/FFmpegSync.h"

class PlaybackPacingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPacketAfterResetIsDue();
    void toleranceAtDoubleSpeed_data();
    void toleranceAtDoubleSpeed();
    void packetWithoutTimeIsDue();
    void gapMovesTheClock();
    void shortGapsAreWaited_data();
    void shortGapsAreWaited();
    void backwardJumpMovesTheClock();
    void positionReports();
    void tempoBufferSize_data();
    void tempoBufferSize();
};

namespace {
struct FakeClock
{
    std::int64_t nowUs = 1000000000;
    FFmpegSync::Clock clock()
    {
        return [this] { return nowUs; };
    }
};
} // namespace

void PlaybackPacingTest::firstPacketAfterResetIsDue()
{
    for (int kind : {0, 1}) {
        FakeClock fake;
        FFmpegSync sync(kind, nullptr);
        sync.setClock(fake.clock());
        sync.resetClock();
        QVERIFY(sync.isPacketDue(7.5e6, 1.0));
        // The clock now runs 100 ms ahead of that packet (from -1).
        QCOMPARE(sync.clockUs(), std::int64_t(7600001));
        sync.resetClock();
        QVERIFY(sync.isPacketDue(42.0e6, 1.0));
    }
}

void PlaybackPacingTest::toleranceAtDoubleSpeed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("notDueAfterUs");
    QTest::addColumn<int>("dueAfterUs");
    // 40 ms ahead, the clock gains 2 ms per ms: video is due at a 5 ms gap
    // (17.5 ms), audio at a 1 ms gap (19.5 ms).
    QTest::newRow("video") << 1 << 17400 << 17500;
    QTest::newRow("audio") << 0 << 19400 << 19500;
}

void PlaybackPacingTest::toleranceAtDoubleSpeed()
{
    QFETCH(int, kind);
    QFETCH(int, notDueAfterUs);
    QFETCH(int, dueAfterUs);
    FakeClock fake;
    FFmpegSync sync(kind, nullptr);
    sync.setClock(fake.clock());
    sync.resetClock();
    QVERIFY(sync.isPacketDue(1.0e6, 2.0));
    const double next = double(sync.clockUs()) + 40000;
    QVERIFY(!sync.isPacketDue(next, 2.0));
    fake.nowUs += notDueAfterUs;
    QVERIFY(!sync.isPacketDue(next, 2.0));
    fake.nowUs += dueAfterUs - notDueAfterUs;
    QVERIFY(sync.isPacketDue(next, 2.0));
}

void PlaybackPacingTest::packetWithoutTimeIsDue()
{
    FakeClock fake;
    FFmpegSync sync(1, nullptr);
    sync.setClock(fake.clock());
    sync.resetClock();
    QVERIFY(sync.isPacketDue(5.0e6, 1.0));
    QVERIFY(sync.isPacketDue(0.0, 1.0));
    QVERIFY(sync.isPacketDue(-1.0, 1.0));
}

void PlaybackPacingTest::gapMovesTheClock()
{
    FakeClock fake;
    FFmpegSync sync(1, nullptr);
    sync.setClock(fake.clock());
    sync.resetClock();
    // As after a seek: the first packet lies 10 s into the file.
    QVERIFY(sync.isPacketDue(10.0e6, 1.0));
    fake.nowUs += 20000;
    const std::int64_t before = sync.clockUs() + 20000;
    // 60 ms ahead waits; 3 s ahead (a gap in the file) moves the clock to
    // 100 ms past that packet.
    QVERIFY(!sync.isPacketDue(double(before) + 160000 - 100000, 1.0));
    QCOMPARE(sync.clockUs(), before);
    QVERIFY(sync.isPacketDue(double(before) + 3.0e6, 1.0));
    QCOMPARE(sync.clockUs(), before + 3000000 + 100000);
}

void PlaybackPacingTest::shortGapsAreWaited_data()
{
    QTest::addColumn<int>("gapUs");
    // Gaps between frames of a recording made on a busy machine.
    QTest::newRow("150 ms") << 150000;
    QTest::newRow("400 ms") << 400000;
    QTest::newRow("1.9 s") << 1900000;
}

void PlaybackPacingTest::shortGapsAreWaited()
{
    QFETCH(int, gapUs);
    FakeClock fake;
    FFmpegSync sync(1, nullptr);
    sync.setClock(fake.clock());
    sync.resetClock();
    QVERIFY(sync.isPacketDue(1.0e6, 1.0));
    const std::int64_t start = sync.clockUs();
    // The packet after the gap waits for the clock: it is due only once the
    // wall clock has covered the gap (less the 5 ms tolerance).
    const double next = double(start) + gapUs;
    QVERIFY(!sync.isPacketDue(next, 1.0));
    QCOMPARE(sync.clockUs(), start);
    fake.nowUs += gapUs - 6000;
    QVERIFY(!sync.isPacketDue(next, 1.0));
    fake.nowUs += 1000;
    QVERIFY(sync.isPacketDue(next, 1.0));
    QCOMPARE(sync.clockUs(), start + gapUs - 5000);
}

void PlaybackPacingTest::backwardJumpMovesTheClock()
{
    FakeClock fake;
    FFmpegSync sync(1, nullptr);
    sync.setClock(fake.clock());
    sync.resetClock();
    QVERIFY(sync.isPacketDue(10.0e6, 1.0));
    // The stamps restart at 1 s: the clock follows, so the packets after it
    // are paced again instead of all being released at once.
    QVERIFY(sync.isPacketDue(1.0e6, 1.0));
    QCOMPARE(sync.clockUs(), std::int64_t(1100000));
    QVERIFY(!sync.isPacketDue(1.3e6, 1.0));
    fake.nowUs += 195000;
    QVERIFY(sync.isPacketDue(1.3e6, 1.0));
}

void PlaybackPacingTest::positionReports()
{
    FFmpegSync sync(1, nullptr);
    const QList<QPair<double, bool>> steps{{100000, false}, {200000, false}, {250000, true},
                                           {400000, false}, {460000, true},  {500000, false}};
    for (const auto &step : steps)
        QCOMPARE(sync.takePositionReport(step.first), step.second);
}

void PlaybackPacingTest::tempoBufferSize_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("samples");
    QTest::newRow("48k stereo") << 48000 << 2 << 9600;
    QTest::newRow("8k mono") << 8000 << 1 << 4800;
    QTest::newRow("192k 8ch") << 192000 << 8 << 48000;
}

void PlaybackPacingTest::tempoBufferSize()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, samples);
    AudioPlayer player;
    player.setSpeedChange(true, rate, channels, 2.0f, 1.0f, 1.0f, 1.0f);
    QCOMPARE(player.bufferSamples(), samples);
}

QTEST_GUILESS_MAIN(PlaybackPacingTest)
#include "test_playback_pacing.moc"
