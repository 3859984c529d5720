// RecordingFeed: what the recorder gets while recording. Every camera frame
// the capture thread reads comes here (queued, on the recorder's thread),
// gets the view's display corrections on the CPU and the watermark text
// burnt in as the view's first pass would draw them, and goes on to the
// encoder. The recording so keeps every frame of the camera, however slowly
// the view draws: a view slower than the camera only shows fewer of them.
#pragma once

#include <QObject>

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "frame/VideoFrame.h"
#include "video/RenderTextInfo.h"

class ImageProcess;

typedef struct FT_LibraryRec_ *FT_Library;
typedef struct FT_FaceRec_ *FT_Face;

class RecordingFeed : public QObject
{
    Q_OBJECT

public:
    explicit RecordingFeed(QObject *parent = nullptr);
    ~RecordingFeed() override;

    // The view's corrections (its renderer's CPU mirror), or none. Not
    // owned; it must outlive the feed's thread. Thread-safe itself.
    void setCorrections(ImageProcess *corrections);
    bool isRecording() const;

    // The feed that a video widget made for its recorder (its child), or null.
    static RecordingFeed *of(QObject *recorder);

    // One frame as recorded: corrected, with the watermark text. A frame
    // nothing changes comes back as it is, without a copy.
    VideoFrame compose(const VideoFrame &frame);

    // Frames that may wait for the feed (a quarter of a second of a 30 fps
    // camera, enough for the recorder to open its file); a feed further
    // behind the camera drops the oldest.
    static constexpr int MaxWaitingFrames = 8;
    int droppedFrames() const;

Q_SIGNALS:
    void sendFrameForRecording(VideoFrame frame);

public Q_SLOTS:
    // Thread-safe: the video widget calls them directly as it starts and
    // stops a recording.
    void onStart();
    void onStop();
    // Called on the capture thread (direct connection): the frame waits in
    // the feed's bounded queue, and the feed's own thread composes it.
    void onCameraFrame(VideoFrame frame);
    // Replaces the line with the same id, else appends it (as the view does).
    void onUpdateWatermarkText(RenderTextInfo info);

private:
    // A glyph's distance field at the renderer's pixel size and its metrics.
    struct Glyph
    {
        std::vector<std::uint8_t> field;
        int width = 0;
        int rows = 0;
        int bearingLeft = 0;
        int bearingTop = 0;
        int advance = 0; // 1/64 pixel
    };
    // One glyph's quad in image pixels, top-left origin.
    struct GlyphBox
    {
        const Glyph *glyph;
        float left;
        float top;
        float width;
        float height;
        QColor color;
    };

    void drain();
    const Glyph *glyph(char16_t code);
    bool loadFont();
    std::vector<GlyphBox> layOut(int width, int height);
    static void blend(std::uint8_t *rgb, int stride, int originX, int originY, int patchWidth, int patchHeight,
                      const std::vector<GlyphBox> &boxes);

    mutable std::mutex m_queueMutex;
    std::deque<VideoFrame> m_waiting;
    bool m_drainPosted = false;
    int m_dropped = 0;
    mutable std::mutex m_mutex;
    bool m_recording = false;
    ImageProcess *m_corrections = nullptr;
    std::vector<RenderTextInfo> m_texts;
    std::map<char16_t, Glyph> m_glyphs;
    FT_Library m_ftLibrary = nullptr;
    FT_Face m_ftFace = nullptr;
    QByteArray m_fontBytes;
    bool m_fontLoaded = false;
};
