// The video player tab under Xvfb: control bar and tool tips, time texts,
// mute and volume (stored at destruction), seeking without a file, a file
// played to its end, play after the end, signalVideoStarted once per file,
// and notices still queued from a player already torn down.
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include "testsupport/EventWait.h"
#include "testsupport/MediaTestSupport.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/XSlider.h"
#include "frame/I420Buffer.h"
#include "video/VideoPlayWork.h"
#include "view/VideoPlayWidget.h"

class VideoPlayerWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controlBar();
    void timeTexts_data();
    void timeTexts();
    void totalTime_data();
    void totalTime();
    void muteAndVolume();
    void sliderWithoutFile();
    void playsToTheEndAndAgain();
    void picturesSentBeforeTheEndAreShown();
    void noticesOfATornDownPlayerAreDropped();

private:
    template <class T>
    static T *child(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QString::fromLatin1(name));
    }
    QTemporaryDir m_dir;
};

void VideoPlayerWidgetTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QString error;
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", m_dir.filePath("clip.mp4")},
                       &error),
             qPrintable(error));
}

void VideoPlayerWidgetTest::controlBar()
{
    VideoPlayWidget player;
    const QStringList order{"elapsedLabel", "separatorLabel", "totalLabel", "positionSlider", "playBtn",
                            "stopBtn",      "openBtn",        "muteBtn",    "volumeSlider",   "volumeLabel",
                            "hiddenLabel",  "speedComboBox"};
    QWidget *bar = player.findChild<QWidget *>("controlBar");
    QVERIFY(bar);
    QLayout *layout = bar->layout();
    QCOMPARE(layout->count(), order.size());
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(layout->itemAt(i)->widget()->objectName(), order[i]);
    QCOMPARE(child<QLabel>(player, "elapsedLabel")->text(), QString("00:00"));
    QCOMPARE(child<QLabel>(player, "separatorLabel")->text(), QString("/"));
    QCOMPARE(child<QLabel>(player, "totalLabel")->text(), QString("00:00"));
    QVERIFY(child<XSlider>(player, "positionSlider"));
    // Tool tips through the translation.
    QCOMPARE(child<QPushButton>(player, "playBtn")->toolTip(), QString("Play"));
    QCOMPARE(child<QPushButton>(player, "stopBtn")->toolTip(), QString("Stop"));
    QCOMPARE(child<QPushButton>(player, "openBtn")->toolTip(), QString("Open Video"));
    QCOMPARE(child<QPushButton>(player, "muteBtn")->toolTip(), QString("Mute"));
    auto *volume = child<QSlider>(player, "volumeSlider");
    QCOMPARE(volume->minimum(), 0);
    QCOMPARE(volume->maximum(), 100);
    QCOMPARE(volume->pageStep(), 1);
    auto *speed = child<QComboBox>(player, "speedComboBox");
    QCOMPARE(speed->count(), 4);
    QCOMPARE(speed->itemText(3), QString("8.0"));
    QCOMPARE(speed->currentIndex(), 1);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QVERIFY(!speed->isVisible());
    QVERIFY(!child<QLabel>(player, "hiddenLabel")->isVisible());
    QVERIFY(bar->isVisible());
    QVERIFY(player.grabImage().isNull());
}

void VideoPlayerWidgetTest::timeTexts_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "00:00";
    QTest::newRow("short") << qint64(187999) << "03:07";
    QTest::newRow("long") << qint64(7530000) << "125:30";
}

void VideoPlayerWidgetTest::timeTexts()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(VideoPlayWidget::formatTime(ms), text);
}

void VideoPlayerWidgetTest::totalTime_data()
{
    QTest::addColumn<qlonglong>("duration");
    QTest::addColumn<QString>("total");
    QTest::newRow("59 s") << qlonglong(59000) << "01:00";
    QTest::newRow("57.5 s") << qlonglong(57500) << "01:00";
    QTest::newRow("61 s") << qlonglong(61000) << "01:01";
    QTest::newRow("56 s") << qlonglong(56999) << "00:56";
}

void VideoPlayerWidgetTest::totalTime()
{
    QFETCH(qlonglong, duration);
    QFETCH(QString, total);
    VideoPlayWidget player;
    player.onSendVideoDuration(duration);
    QCOMPARE(child<QLabel>(player, "totalLabel")->text(), total);
    QCOMPARE(child<QLabel>(player, "elapsedLabel")->text(), QString("00:00"));
    QCOMPARE(qlonglong(child<XSlider>(player, "positionSlider")->maximum()), duration);
    player.onSendVideoPosition(3500);
    QCOMPARE(child<QLabel>(player, "elapsedLabel")->text(), QString("00:03"));
}

void VideoPlayerWidgetTest::muteAndVolume()
{
    SettingIni::instance()->setVideoPlayProperty(VideoPlayProperty::Sound, 30);
    {
        VideoPlayWidget player;
        auto *volume = child<QSlider>(player, "volumeSlider");
        auto *mute = child<QPushButton>(player, "muteBtn");
        QCOMPARE(volume->value(), 30);
        QCOMPARE(mute->property("iconName").toString(), QString("sound.svg"));
        mute->click();
        QCOMPARE(volume->value(), 0);
        QCOMPARE(mute->property("iconName").toString(), QString("mute.svg"));
        mute->click();
        QCOMPARE(volume->value(), 30);
        volume->setValue(70);
        mute->click();
        QCOMPARE(volume->value(), 0);
    }
    // The slider's value is stored, 0 when muted.
    QCOMPARE(SettingIni::instance()->getVideoPlayProperties().value(int(VideoPlayProperty::Sound)).toInt(), 0);
}

void VideoPlayerWidgetTest::sliderWithoutFile()
{
    VideoPlayWidget player;
    auto *slider = child<XSlider>(player, "positionSlider");
    QSignalSpy seek(&player, &VideoPlayWidget::signalSetPosition);
    player.onPositionSliderClicked();
    player.onPositionSliderSliderMoved(500);
    QCOMPARE(seek.count(), 0);
    QVERIFY(!player.worker());
    QCOMPARE(slider->value(), 0);
    // Play with no file does nothing either.
    player.onPlayBtnClicked();
    QVERIFY(!player.worker());
}

void VideoPlayerWidgetTest::playsToTheEndAndAgain()
{
    VideoPlayWidget player;
    player.resize(480, 360);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QSignalSpy started(&player, &VideoPlayWidget::signalVideoStarted);
    auto *play = child<QPushButton>(player, "playBtn");
    auto *slider = child<XSlider>(player, "positionSlider");

    // Paused at its first picture, so the checks below do not race the end.
    // The worker holds on its own thread at once (a slow first paint must not
    // let the clip run out before the picture is shown), then the play button
    // takes the pause over.
    QMetaObject::Connection hold;
    QMetaObject::Connection pauseAtStart = connect(&player, &VideoPlayWidget::signalVideoStarted, &player, [&] {
        disconnect(hold);
        if (player.worker()) {
            player.worker()->resume();
            play->click();
        }
    });
    QVERIFY(player.openVideo(m_dir.filePath("clip.mp4")));
    // The worker is read through an atomic, not captured: the connection is
    // made while the worker may already emit, ordered by Qt's connection lock
    // that ThreadSanitizer does not see.
    static std::atomic<VideoPlayWork *> held;
    held = player.worker();
    QVERIFY(held.load());
    hold = connect(held.load(), &VideoPlayWork::signalSendVideoFrame, held.load(), [] { held.load()->pause(); },
                   Qt::DirectConnection);
    QCOMPARE(player.property("filePath").toString(), m_dir.filePath("clip.mp4"));
    QVERIFY(player.worker());
    QVERIFY(slider->isEnabled());
    QCOMPARE(play->toolTip(), QString("Pause"));
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
    disconnect(pauseAtStart);
    QVERIFY(player.worker()); // gone when the clip ended before the pause took
    QVERIFY(player.worker()->isPaused());
    QCOMPARE(play->toolTip(), QString("Play"));
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(player, "totalLabel")->text(), QString("00:03"), kEventWaitMs);
    QCOMPARE(slider->maximum(), 3000);
    const QPixmap shot = player.grabImage();
    QCOMPARE(shot.size(), QSize(160, 120));
    VideoFrame current;
    player.getCurrentFrame(current);
    QCOMPARE(current.width(), 160);
    play->click();
    QVERIFY(!player.worker()->isPaused());
    QCOMPARE(play->toolTip(), QString("Pause"));

    // At the end the player is torn down and the bar reset.
    QTRY_VERIFY_WITH_TIMEOUT(!player.worker(), 30000);
    QCOMPARE(started.count(), 1);
    QVERIFY(!slider->isEnabled());
    QCOMPARE(slider->value(), 0);
    QCOMPARE(child<QLabel>(player, "elapsedLabel")->text(), QString("00:00"));
    QCOMPARE(play->toolTip(), QString("Play"));
    QVERIFY(player.grabImage().isNull());

    // Play after the end starts the same file again.
    play->click();
    QVERIFY(player.worker());
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 30000);
    child<QPushButton>(player, "stopBtn")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!player.worker(), 30000);
    QCOMPARE(started.count(), 2);
}

// A busy GUI thread (a slow first paint, a loaded machine) may take the
// pictures only after the player reached the end: they are still shown.
void VideoPlayerWidgetTest::picturesSentBeforeTheEndAreShown()
{
    VideoPlayWidget player;
    player.resize(480, 360);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QSignalSpy started(&player, &VideoPlayWidget::signalVideoStarted);
    QVERIFY(player.openVideo(m_dir.filePath("clip.mp4")));
    // This thread handles no event until the whole clip was played.
    QDeadlineTimer deadline(60000);
    while (!player.worker()->isFinished() && !deadline.hasExpired())
        QThread::msleep(10);
    QVERIFY(player.worker()->isFinished());
    QTRY_VERIFY_WITH_TIMEOUT(!player.worker(), 30000);
    QCOMPARE(started.count(), 1);
}

// The end notice (worker thread) can overtake a last picture (pacing thread),
// so pictures may arrive after their player was torn down and its worker
// deleted: they are not shown and start nothing.
void VideoPlayerWidgetTest::noticesOfATornDownPlayerAreDropped()
{
    VideoPlayWidget player;
    player.resize(480, 360);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QSignalSpy started(&player, &VideoPlayWidget::signalVideoStarted);
    QVERIFY(player.openVideo(m_dir.filePath("clip.mp4")));
    VideoPlayWork *worker = player.worker();
    QVERIFY(worker);
    // No event is handled from here on until both notices below are queued.
    child<QPushButton>(player, "stopBtn")->click();
    std::thread([worker] {
        Q_EMIT worker->signalSendVideoPlayFinsh();
        Q_EMIT worker->signalSendVideoFrame(VideoFrame(I420Buffer::Create(64, 48), 0));
    }).join();
    QTRY_VERIFY_WITH_TIMEOUT(!player.worker(), 30000);
    QCoreApplication::sendPostedEvents(&player, QEvent::MetaCall);
    QCOMPARE(started.count(), 0);
    QVERIFY(player.grabImage().isNull());
    QCOMPARE(child<QLabel>(player, "elapsedLabel")->text(), QString("00:00"));
}

QTEST_MAIN(VideoPlayerWidgetTest)
#include "test_gui_video_player.moc"
