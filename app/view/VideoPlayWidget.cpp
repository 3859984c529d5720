// The video player tab: control bar, building and tearing down the player
// threads per file, and the slots of the bar and of the worker.
#include "view/VideoPlayWidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "foundation/XSlider.h"
#include "video/FFmpegSync.h"
#include "frame/VideoFrameConversions.h"
#include "video/VideoPlayWork.h"

namespace {
QIcon themeIcon(const char *file)
{
    return QIcon(ThemeIconPath + QString::fromLatin1(file));
}
} // namespace

// The control bar is built first because everything after it writes to its widgets. The stored
// volume then passes through the slider: a change runs onSoundControlSliderValueChanged, which
// takes the slider's value back into m_volume, so a stored 150 is clamped to 100 before it is
// shown.
VideoPlayWidget::VideoPlayWidget(QWidget *parent)
    : VideoWidget(parent, true)
{
    initControlBar();
    const QMap<int, QVariant> settings = SettingIni::instance()->getVideoPlayProperties();
    m_volume = settings.value(int(VideoPlayProperty::Sound), 50).toInt();
    m_volumeSlider->setValue(m_volume);
    // Set by hand, since the slider's slot writes this label only while a worker exists.
    m_volumeLabel->setText(QString::number(m_volume));
    m_playBtn->setToolTip(translated("id_play"));
    m_stopBtn->setToolTip(translated("id_stop"));
    m_openBtn->setToolTip(translated("id_open_video"));
    m_muteBtn->setToolTip(translated("id_mute"));
    addBottomWidget(m_controlBar);
    updateButtons();
}

// The threads are joined and their objects deleted while the widget is still whole. The slider's
// value is read before the bar goes, because the slider is the bar's child. Without a player, both
// teardown calls find null pointers and merely reset the bar.
VideoPlayWidget::~VideoPlayWidget()
{
    stop();
    onSendVideoPlayFinsh();
    SettingIni::instance()->setVideoPlayProperty(VideoPlayProperty::Sound, m_volumeSlider->value());
    delete m_controlBar;
    m_controlBar = nullptr;
}

void VideoPlayWidget::initControlBar()
{
    m_controlBar = new QFrame(this);
    m_controlBar->setObjectName(QStringLiteral("controlBar"));
    auto *layout = new QHBoxLayout(m_controlBar);
    // Returns a plain QWidget pointer, so that the list below has one element type although it
    // mixes labels, buttons and sliders.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    m_elapsedLabel = new QLabel(QStringLiteral("00:00"), m_controlBar);
    m_separatorLabel = new QLabel(QStringLiteral("/"), m_controlBar);
    m_totalLabel = new QLabel(QStringLiteral("00:00"), m_controlBar);
    m_positionSlider = new XSlider(m_controlBar);
    m_positionSlider->setOrientation(Qt::Horizontal);
    m_positionSlider->setSizePolicy(QSizePolicy::Expanding, m_positionSlider->sizePolicy().verticalPolicy());
    m_playBtn = new QPushButton(m_controlBar);
    m_stopBtn = new QPushButton(m_controlBar);
    m_stopBtn->setIcon(themeIcon("stop.svg"));
    m_openBtn = new QPushButton(m_controlBar);
    m_openBtn->setIcon(themeIcon("open.svg"));
    m_muteBtn = new QPushButton(m_controlBar);
    m_volumeSlider = new QSlider(Qt::Horizontal, m_controlBar);
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setPageStep(1);
    // No slot is connected yet, so neither this value nor the speed preset below triggers one.
    m_volumeSlider->setValue(m_volume);
    m_volumeLabel = new QLabel(QString::number(m_volume), m_controlBar);
    m_volumeLabel->setMinimumWidth(15);
    m_hiddenLabel = new QLabel(m_controlBar);
    m_hiddenLabel->hide();
    m_speedComboBox = new QComboBox(m_controlBar);
    m_speedComboBox->addItems({QStringLiteral("1.0"), QStringLiteral("2.0"), QStringLiteral("4.0"),
                               QStringLiteral("8.0")});
    m_speedComboBox->setCurrentIndex(1);
    m_speedComboBox->hide();

    // The order of this list is the order of the widgets in the bar.
    for (QWidget *w : {named(m_elapsedLabel, "elapsedLabel"), named(m_separatorLabel, "separatorLabel"),
                       named(m_totalLabel, "totalLabel"), named(m_positionSlider, "positionSlider"),
                       named(m_playBtn, "playBtn"), named(m_stopBtn, "stopBtn"), named(m_openBtn, "openBtn"),
                       named(m_muteBtn, "muteBtn"), named(m_volumeSlider, "volumeSlider"),
                       named(m_volumeLabel, "volumeLabel"), named(m_hiddenLabel, "hiddenLabel"),
                       named(m_speedComboBox, "speedComboBox")})
        layout->addWidget(w);

    connect(m_positionSlider, &XSlider::clicked, this, &VideoPlayWidget::onPositionSliderClicked);
    // sliderMoved comes from the user's dragging, not from setValue. With valueChanged instead,
    // each position shown during playback would ask the worker to seek to it.
    connect(m_positionSlider, &QSlider::sliderMoved, this, &VideoPlayWidget::onPositionSliderSliderMoved);
    connect(m_playBtn, &QPushButton::clicked, this, &VideoPlayWidget::onPlayBtnClicked);
    connect(m_stopBtn, &QPushButton::clicked, this, &VideoPlayWidget::onStopBtnClicked);
    connect(m_openBtn, &QPushButton::clicked, this, &VideoPlayWidget::onOpenBtnClicked);
    connect(m_muteBtn, &QPushButton::clicked, this, &VideoPlayWidget::onMuteBtnClicked);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &VideoPlayWidget::onSoundControlSliderValueChanged);
    connect(m_speedComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VideoPlayWidget::onSpeedComboBoxCurrentIndexChanged);
}

// Fractions of a second are cut off, not rounded: 1999 gives "00:01" and 65000 gives "01:05".
// Hours run on in the minutes, so 3725000 gives "62:05".
QString VideoPlayWidget::formatTime(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Builds one player: a worker and two pacing objects, each in a thread of its own. A former player
// must be torn down first, since its pointers are overwritten here. The objects get no parent,
// because moveToThread refuses an object that has one; onSendVideoPlayFinsh deletes them.
void VideoPlayWidget::initPlayer()
{
    m_workThread = new QThread(this);
    m_worker = new VideoPlayWork;
    m_playerStopped = false;
    m_worker->moveToThread(m_workThread);

    m_videoSyncThread = new QThread(this);
    m_videoSync = new FFmpegSync(1, m_worker);
    m_videoSync->moveToThread(m_videoSyncThread);
    m_audioSyncThread = new QThread(this);
    m_audioSync = new FFmpegSync(0, m_worker);
    m_audioSync->moveToThread(m_audioSyncThread);
    m_worker->setSyncs(m_videoSync, m_audioSync);

    // Threads are deleted by the teardown once joined, never by deleteLater,
    // so that no object outlives the check of its thread.
    // Pictures and positions of a player this widget stopped or replaced are
    // not shown; those a player sent before reaching the end by itself are.
    const quint64 player = ++m_player;
    // The number is captured when the connection is made, but the test runs when the notice is
    // delivered in this widget's thread, so a position queued before stop() is still held back.
    connect(m_videoSync, &FFmpegSync::signalSendVideoPosition, this, [this, player](double position) {
        if (isCurrentPlayer(player) && !m_playerStopped)
            onSendVideoPosition(qlonglong(position));
    });
    connect(this, &VideoPlayWidget::signalVideoPlay, m_worker, &VideoPlayWork::onVideoPlay);
    connect(m_worker, &VideoPlayWork::signalSendVideoFrame, this, [this, player](const VideoFrame &frame) {
        if (isCurrentPlayer(player) && !m_playerStopped)
            onSendVideoFrame(frame);
    });
    connect(m_worker, &VideoPlayWork::signalSendVideoDuration, this, [this, player](qlonglong duration) {
        if (isCurrentPlayer(player))
            onSendVideoDuration(duration);
    });
    // A late end notice of a player already torn down changes nothing.
    connect(m_worker, &VideoPlayWork::signalSendVideoPlayFinsh, this, [this, player] {
        // m_playerStopped is not tested here: a player halted by the stop button still needs its
        // objects deleted and the bar reset.
        if (isCurrentPlayer(player))
            onSendVideoPlayFinsh();
    });
    connect(m_worker, &VideoPlayWork::signalVideoSync, m_videoSync, &FFmpegSync::onVideoSync);
    connect(m_worker, &VideoPlayWork::signalaudioSync, m_audioSync, &FFmpegSync::onVideoSync);
    connect(this, &VideoPlayWidget::signalSetPosition, m_worker, &VideoPlayWork::onStartTimer);

    // Started once all connections are made; the worker's thread then idles in its event loop
    // until signalVideoPlay reaches it.
    m_workThread->start(QThread::InheritPriority);
    m_videoSyncThread->start(QThread::InheritPriority);
    m_audioSyncThread->start(QThread::InheritPriority);
}

// Replaces the current player with a new one for the path and starts it. The result is true in
// every case: it says that a player was started, not that the file could be read.
bool VideoPlayWidget::openVideo(const QString &path)
{
    // After the stop button the thread is gone but the worker may remain, so either pointer calls
    // for a teardown.
    if (m_workThread || m_worker) {
        stop();
        onSendVideoPlayFinsh();
    }
    // Lets queued teardown work run.
    eventLoopDelay(200);
    onStart();
    initPlayer();
    m_filePath = path;
    // The path must be in the worker before signalVideoPlay, which carries no argument and whose
    // slot runs in the worker's thread.
    m_worker->setFilePath(path);
    setProperty("filePath", path);
    Q_EMIT signalVideoPlay();
    // If the slider already holds this value it emits nothing, so the new worker gets its volume
    // by the direct call.
    m_volumeSlider->setValue(m_volume);
    m_worker->setVolume(m_volume);
    m_positionSlider->setEnabled(true);
    updateButtons();
    return true;
}

// Ends and deletes a thread and nulls the caller's pointer, so a second call does nothing. It
// blocks the calling thread for up to waitMs, plus one second after a forced end.
void VideoPlayWidget::joinThread(QThread *&thread, int waitMs, const char *terminateWarning)
{
    if (!thread)
        return;
    if (thread->isRunning()) {
        // quit() only ends the event loop; a slot still running must return by itself. That is why
        // stop() tells the pacing objects and the worker to stop before it joins.
        thread->quit();
        if (!thread->wait(waitMs)) {
            qWarning("%s", terminateWarning);
            thread->terminate();
            thread->wait(1000);
        }
    }
    delete thread;
    thread = nullptr;
}

// Halts the player but leaves the worker, the pacing objects and the pacing threads in place;
// onSendVideoPlayFinsh removes those. It can be called repeatedly, as each pointer is tested.
void VideoPlayWidget::stop()
{
    qDebug("VideoPlayWidget::stop() start to stop");
    // Set before the join, so that pictures and positions already queued are dropped when they
    // arrive.
    m_playerStopped = true;
    m_currentFrame = VideoFrame();
    if (m_videoSync)
        m_videoSync->stop();
    if (m_audioSync)
        m_audioSync->stop();
    if (m_worker)
        m_worker->stop();
    joinThread(m_workThread, 5000, "VideoPlayWidget The thread cannot exit normally and is forcibly terminated");
    qDebug("VideoPlayWidget::stop() stop completing");
}

// Full teardown, reached when the worker reports its end, when another file is opened and from the
// destructor.
void VideoPlayWidget::onSendVideoPlayFinsh()
{
    stop();
    // Makes queued notices stale: if the player was number 3 this gives 4, and the next one built
    // gets 5, so a notice carrying 3 never matches again.
    ++m_player;
    m_positionSlider->setValue(0);
    m_positionSlider->setEnabled(false);
    m_elapsedLabel->setText(QStringLiteral("00:00"));
    onStop();
    update();
    // Each pacing object is deleted after its thread has ended, so none of its slots can be
    // running. The worker goes last, because both were built with a pointer to it.
    joinThread(m_videoSyncThread, 3000,
               "The video synchronization thread cannot exit normally and is forcibly terminated");
    delete m_videoSync;
    m_videoSync = nullptr;
    joinThread(m_audioSyncThread, 3000,
               "The audio synchronization thread cannot exit normally and is forcibly terminated");
    delete m_audioSync;
    m_audioSync = nullptr;
    delete m_worker;
    m_worker = nullptr;
    updateButtons();
}

void VideoPlayWidget::onSendVideoFrame(VideoFrame frame)
{
    // Read before it is overwritten: stop() empties the frame, so a width below 1 marks the first
    // picture of a player, and signalVideoStarted goes out for that one alone.
    const int previousWidth = m_currentFrame.width();
    m_currentFrame = frame;
    relayoutRegions(frame);
    if (previousWidth < 1)
        Q_EMIT signalVideoStarted();
}

// Rounds the shown total up to the full minute when it ends in 57, 58 or 59 seconds: 117500 reads
// "01:57", gets 3000 added and is shown as "02:00". The slider keeps the exact duration as its
// maximum, so seeking is not affected.
void VideoPlayWidget::onSendVideoDuration(qlonglong duration)
{
    const QStringList parts = formatTime(duration).split(QLatin1Char(':'));
    qlonglong shown = duration;
    const QString seconds = parts.value(1);
    if (seconds == QLatin1String("59"))
        shown += 1000;
    else if (seconds == QLatin1String("58"))
        shown += 2000;
    else if (seconds == QLatin1String("57"))
        shown += 3000;
    m_elapsedLabel->setText(QStringLiteral("00:00"));
    m_positionSlider->setValue(0);
    m_positionSlider->setMaximum(int(duration));
    m_totalLabel->setText(formatTime(shown));
}

void VideoPlayWidget::onSendVideoPosition(qlonglong position)
{
    m_positionSlider->setValue(int(position));
    m_elapsedLabel->setText(formatTime(position));
}

void VideoPlayWidget::onPositionSliderClicked()
{
    if (!m_worker)
        return;
    // The position is stored first; the signal without argument then makes the worker's own thread
    // act on it.
    m_worker->setPosition(m_positionSlider->value());
    Q_EMIT signalSetPosition();
}

void VideoPlayWidget::onPositionSliderSliderMoved(int position)
{
    if (!m_worker)
        return;
    m_worker->setPosition(position);
    Q_EMIT signalSetPosition();
}

// The entry's text is itself the factor, so every entry must parse as a number.
void VideoPlayWidget::onSpeedComboBoxCurrentIndexChanged(int index)
{
    if (m_worker)
        m_worker->setSpeed(m_speedComboBox->itemText(index).toDouble());
}

// With a running worker thread the button switches between pause and resume. Without one, as after
// the stop button, it starts the last file from a new player, provided the file still exists.
void VideoPlayWidget::onPlayBtnClicked()
{
    if (m_workThread && m_workThread->isRunning() && m_worker) {
        if (m_worker->isPaused())
            m_worker->resume();
        else
            m_worker->pause();
        updateButtons();
        return;
    }
    if (!m_filePath.isEmpty() && QFileInfo::exists(m_filePath)) {
        openVideo(m_filePath);
        updateButtons();
    }
}

void VideoPlayWidget::onStopBtnClicked()
{
    stop();
}

void VideoPlayWidget::onOpenBtnClicked()
{
    const QString path = getOpenFileName(this, translated("id_open"), QFileInfo(m_filePath).absolutePath(),
                                         QStringLiteral("Video (*.mp4)"));
    // An empty path means the dialog was cancelled, and the current player goes on.
    if (!path.isEmpty())
        openVideo(path);
}

void VideoPlayWidget::onSoundControlSliderValueChanged(int value)
{
    if (m_worker) {
        m_worker->setVolume(value);
        m_volumeLabel->setText(QString::number(value));
    }
    // Kept even without a worker, so that openVideo hands it to the next player.
    m_volume = value;
    updateButtons();
}

// At volume 70 the first click saves 70 and sets the slider to 0, and the next one restores 70. A
// slider dragged to 0 by hand counts as muted too and returns to the volume saved last, at first
// 50.
void VideoPlayWidget::onMuteBtnClicked()
{
    if (m_volumeSlider->value() == 0) {
        m_volumeSlider->setValue(m_savedVolume);
    } else {
        // Must precede setValue, whose slot overwrites m_volume with 0.
        m_savedVolume = m_volume;
        m_volumeSlider->setValue(0);
    }
}

void VideoPlayWidget::updateButtons()
{
    m_muteBtn->setIcon(themeIcon(m_volumeSlider->value() > 0 ? "sound.svg" : "mute.svg"));
    m_muteBtn->setProperty("iconName", m_volumeSlider->value() > 0 ? "sound.svg" : "mute.svg");
    // A null worker counts as not playing, so the button shows the play icon after a teardown.
    const bool playing = m_worker && !m_worker->isPaused() && !m_worker->isFinished();
    m_playBtn->setIcon(themeIcon(playing ? "pause.svg" : "play.svg"));
    m_playBtn->setProperty("iconName", playing ? "pause.svg" : "play.svg");
    m_playBtn->setToolTip(translated(playing ? "id_pause" : "id_play"));
}

// Converts the frame shown last; the result is a null pixmap before the first picture and after
// stop(), which empties the frame.
QPixmap VideoPlayWidget::grabImage()
{
    if (m_currentFrame.width() > 0 && m_currentFrame.height() > 0)
        return QPixmap::fromImage(videoFrameToQImage(m_currentFrame));
    return QPixmap();
}

// Leaves the caller's frame untouched when there is no picture, so the caller must be able to tell
// its own initial value from a real frame.
void VideoPlayWidget::getCurrentFrame(VideoFrame &frame) const
{
    if (m_currentFrame.width() > 0 && m_currentFrame.height() > 0)
        frame = m_currentFrame;
}

#include "moc_VideoPlayWidget.cpp"
