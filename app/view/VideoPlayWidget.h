// VideoPlayWidget: the tab that plays a recorded video file. A video-mode
// VideoWidget with a control bar (times, position, play/pause, stop, open,
// mute, volume, a hidden speed selector); for every file it builds a worker
// thread with VideoPlayWork and two pacing threads, and tears them down when
// playback ends.
#pragma once

#include <QPointer>

#include "view/VideoWidget.h"

class FFmpegSync;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QThread;
class VideoPlayWork;
class XSlider;

class VideoPlayWidget : public VideoWidget
{
    Q_OBJECT

public:
    explicit VideoPlayWidget(QWidget *parent = nullptr);
    ~VideoPlayWidget() override;

    bool openVideo(const QString &path);
    void stop();
    QPixmap grabImage() override;
    void getCurrentFrame(VideoFrame &frame) const;
    // "mm:ss" with at least two digits each; minutes are not limited to 59.
    static QString formatTime(qint64 milliseconds);

    VideoPlayWork *worker() const { return m_worker; }
    QString filePath() const { return m_filePath; }

Q_SIGNALS:
    void signalVideoPlay();
    void signalSetPosition();
    void signalVideoStarted();

public Q_SLOTS:
    void onSendVideoFrame(VideoFrame frame);
    void onSendVideoPosition(qlonglong position);
    void onSendVideoDuration(qlonglong duration);
    void onSendVideoPlayFinsh();
    void onPositionSliderClicked();
    void onPositionSliderSliderMoved(int position);
    void onSpeedComboBoxCurrentIndexChanged(int index);
    void onPlayBtnClicked();
    void onStopBtnClicked();
    void onSoundControlSliderValueChanged(int value);
    void onMuteBtnClicked();
    void onOpenBtnClicked();

private:
    void initControlBar();
    void initPlayer();
    void updateButtons();
    void joinThread(QThread *&thread, int waitMs, const char *terminateWarning);
    // Whether a notice queued by the given player (see m_player) still
    // concerns the player this widget runs.
    bool isCurrentPlayer(quint64 player) const { return player == m_player && m_worker; }

    QThread *m_workThread = nullptr;
    QThread *m_videoSyncThread = nullptr;
    QThread *m_audioSyncThread = nullptr;
    VideoPlayWork *m_worker = nullptr;
    FFmpegSync *m_videoSync = nullptr;
    FFmpegSync *m_audioSync = nullptr;
    QString m_filePath;
    std::int32_t m_volume = 50;
    std::int32_t m_savedVolume = 50;
    QFrame *m_controlBar = nullptr;
    QLabel *m_elapsedLabel = nullptr;
    QLabel *m_separatorLabel = nullptr;
    QLabel *m_totalLabel = nullptr;
    XSlider *m_positionSlider = nullptr;
    QPushButton *m_playBtn = nullptr;
    QPushButton *m_stopBtn = nullptr;
    QPushButton *m_openBtn = nullptr;
    QPushButton *m_muteBtn = nullptr;
    QSlider *m_volumeSlider = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QLabel *m_hiddenLabel = nullptr;
    QComboBox *m_speedComboBox = nullptr;
    VideoFrame m_currentFrame;
    // Set once this widget has stopped the current player: its pictures still
    // on their way are not shown. A player that reached the end by itself
    // still has its last pictures shown.
    bool m_playerStopped = false;
    // Number of the player built last, raised again when it is torn down.
    // Each connection from a player carries the number it was built with, so
    // notices still queued from a torn-down player are told apart from the
    // current one's. sender() cannot do that: for a queued call whose worker
    // was deleted it is null, as for a direct call, and a new worker may have
    // the old one's address.
    quint64 m_player = 0;
};
