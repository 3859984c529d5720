// The OpenGL video view on screen: a started view shows a frame (its
// framebuffer grabbed and checked pixel by pixel), frames before the start
// are dropped but still answered (so the capture thread never waits for its
// watchdog), a stopped preview clears to black, and the version check passes
// on this driver and fails without a context.
#include <QSignalSpy>
#include <QtTest>

#include "frame/I420Buffer.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"

namespace {
// Left half red, right half blue, as I420.
VideoFrame halves(int w, int h)
{
    auto b = I420Buffer::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->MutableDataY()[y * b->StrideY() + x] = x < w / 2 ? 82 : 41;
    for (int y = 0; y < (h + 1) / 2; ++y)
        for (int x = 0; x < (w + 1) / 2; ++x) {
            b->MutableDataU()[y * b->StrideU() + x] = x < w / 4 ? 90 : 240;
            b->MutableDataV()[y * b->StrideV() + x] = x < w / 4 ? 240 : 110;
        }
    return VideoFrame(b, 0);
}
} // namespace

class VideoViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsFrames_data()
    {
        QTest::addColumn<bool>("frameBufferMode");
        QTest::newRow("main view") << true;
        QTest::newRow("preview") << false;
    }
    void showsFrames()
    {
        QFETCH(bool, frameBufferMode);
        OpenGLVideoWidget view(nullptr, frameBufferMode, frameBufferMode);
        QSignalSpy done(&view, &OpenGLVideoWidget::renderDone);
        QSignalSpy drawn(&view, &OpenGLVideoWidget::renderFrame);
        view.onFrame(halves(64, 32)); // before the first show: dropped, answered
        QCOMPARE(done.count(), 1);
        view.resize(128, 64);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.renderer()->isInitialized());
        if (frameBufferMode) {
            view.onFrame(halves(64, 32)); // shown but not started: dropped, answered
            QCOMPARE(done.count(), 2);
            view.onStart();
        }
        QCOMPARE(drawn.count(), 0);
        const int answered = done.count();
        QVERIFY(view.isStarted());
        view.onFrame(halves(64, 32));
        QCOMPARE(done.count(), answered + 1);
        QCOMPARE(drawn.count(), 1);
        const QImage shot = view.grabFramebuffer();
        const qreal ratio = view.devicePixelRatioF();
        const QRgb left = shot.pixel(int(20 * ratio), int(32 * ratio));
        const QRgb right = shot.pixel(int(108 * ratio), int(32 * ratio));
        QVERIFY2(qRed(left) > 180 && qBlue(left) < 60, qPrintable(QString::number(left, 16)));
        QVERIFY2(qBlue(right) > 180 && qRed(right) < 60, qPrintable(QString::number(right, 16)));

        view.onStop();
        QVERIFY(!view.isStarted());
        view.onFrame(halves(64, 32));
        QCOMPARE(done.count(), answered + 2);
        QCOMPARE(drawn.count(), 1);
        const QImage stopped = view.grabFramebuffer();
        if (!frameBufferMode) // a stopped preview paints nothing over its black
            QCOMPARE(qRed(stopped.pixel(int(20 * ratio), int(32 * ratio))), 0);
    }

    void versionCheck()
    {
        OpenGLVideoWidget view(nullptr, false, false);
        QTest::ignoreMessage(QtWarningMsg, "OpenGLVideoWidget::checkOpenGLVersion: current context is null");
        QVERIFY(!view.checkOpenGLVersion(3.3f));
        view.resize(32, 32);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(view.renderer()->isInitialized());
        view.makeCurrent();
        QVERIFY(view.checkOpenGLVersion(3.3f)); // llvmpipe: 4.5
        view.doneCurrent();
    }

    void transformWithoutChangeIsIdentity()
    {
        OpenGLVideoWidget view(nullptr, true, false);
        const ViewTransform t = view.viewTransform();
        QCOMPARE(t.scale, 1.f);
        QCOMPARE(t.fitScale, 1.f);
        QVERIFY(view.renderer()->cameraMatrix().isIdentity());
    }
};

QTEST_MAIN(VideoViewTest)
#include "test_gui_video_view.moc"
