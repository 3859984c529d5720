// The live view's OpenGL set-up ahead of its start: a hidden view inside a
// window is set up once the window is on screen (asked before or after the
// window shows), without being shown and without drawing; frames stay
// dropped but answered until the start, and the start then uses the same
// context, setting nothing up a second time. The start's OpenGL version
// check runs only once its first frame is on the screen. A view set up ahead
// makes its picture-size resources once, at the size the stream announces
// (or at its first frame's size), not first at a default size; the set-up
// leaves the view hidden where it was.
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cstdlib>

#include "frame/I420Buffer.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"

namespace {

std::atomic<int> g_initializeCount{0};
std::atomic<int> g_textureCount{0};
QtMessageHandler g_previousHandler = nullptr;
// Frames composed on the screen so far, and their number when the version
// check logged its line (-1 while it has not).
int g_framesSwapped = 0;
int g_framesAtVersionCheck = -1;
int g_versionChecks = 0;

// Counts the view's set-ups and version checks by their own log lines.
void countInitializations(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("InitializeGL"))
        ++g_initializeCount;
    if (message == QLatin1String("RecreateTextures"))
        ++g_textureCount;
    if (message.startsWith(QLatin1String("OpenGL Version: "))) {
        ++g_versionChecks;
        g_framesAtVersionCheck = g_framesSwapped;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

VideoFrame greyFrame(int w, int h)
{
    auto b = I420Buffer::Create(w, h);
    memset(b->MutableDataY(), 120, size_t(b->StrideY() * h));
    memset(b->MutableDataU(), 128, size_t(b->StrideU() * ((h + 1) / 2)));
    memset(b->MutableDataV(), 128, size_t(b->StrideV() * ((h + 1) / 2)));
    return VideoFrame(b, 1);
}

} // namespace

class LiveViewPrepareTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(countInitializations); }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }
    void preparedAheadOfStart_data();
    void preparedAheadOfStart();
    void versionCheckedAfterFirstFrameShown_data();
    void versionCheckedAfterFirstFrameShown();
    void sizeResourcesMadeOnceAtTheAnnouncedSize_data();
    void sizeResourcesMadeOnceAtTheAnnouncedSize();
};

void LiveViewPrepareTest::preparedAheadOfStart_data()
{
    QTest::addColumn<bool>("askedBeforeShow");
    QTest::newRow("asked before the window shows") << true;
    QTest::newRow("asked on a shown window") << false;
}

void LiveViewPrepareTest::preparedAheadOfStart()
{
    QFETCH(bool, askedBeforeShow);
    QWidget window;
    window.resize(320, 240);
    // As in the camera tab: a hidden child started explicitly.
    auto *view = new OpenGLVideoWidget(&window, true, true);
    view->resize(160, 90);
    view->hide();
    g_initializeCount = 0;

    if (askedBeforeShow) {
        view->prepareWhenShown();
        QTest::qWait(0);
        QVERIFY(!view->isInitialized());
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!askedBeforeShow) {
        view->prepareWhenShown();
        // Never inside the caller: the set-up takes a noticeable moment.
        QVERIFY(!view->isInitialized());
    }
    QTRY_VERIFY(view->isInitialized());
    QVERIFY(view->renderer()->isInitialized());
    QCOMPARE(g_initializeCount.load(), 1);
    QVERIFY(view->isHidden());
    QVERIFY(!view->isStarted());
    QCOMPARE(view->geometry(), QRect(0, 0, 160, 90));
    const QOpenGLContext *context = view->context();
    QVERIFY(context && context->isValid());

    // Before the start a frame is dropped, but answered.
    QSignalSpy rendered(view, &OpenGLVideoWidget::renderFrame);
    QSignalSpy done(view, &OpenGLVideoWidget::renderDone);
    view->onFrame(greyFrame(96, 64));
    QCOMPARE(rendered.count(), 0);
    QCOMPARE(done.count(), 1);

    // The start shows the view on the prepared context and draws frames.
    view->show();
    view->onStart();
    QVERIFY(view->isStarted());
    QCOMPARE(view->context(), context);
    QSignalSpy readBack(view, &OpenGLVideoWidget::sendRenderedFrame);
    Q_EMIT view->getRenderedFrame();
    view->onFrame(greyFrame(96, 64));
    QCOMPARE(rendered.count(), 1);
    QCOMPARE(readBack.count(), 1);
    const VideoFrame frame = readBack.at(0).at(0).value<VideoFrame>();
    QCOMPARE(frame.width(), 96);
    QCOMPARE(frame.height(), 64);
    QTest::qWait(0);
    QCOMPARE(g_initializeCount.load(), 1);
}

void LiveViewPrepareTest::versionCheckedAfterFirstFrameShown_data()
{
    QTest::addColumn<bool>("frameBufferMode");
    QTest::newRow("camera tab view") << true;
    QTest::newRow("preview") << false;
}

void LiveViewPrepareTest::versionCheckedAfterFirstFrameShown()
{
    QFETCH(bool, frameBufferMode);
    QWidget window;
    window.resize(320, 240);
    auto *view = new OpenGLVideoWidget(&window, frameBufferMode, frameBufferMode);
    view->resize(160, 90);
    connect(view, &QOpenGLWidget::frameSwapped, [] { ++g_framesSwapped; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->prepareWhenShown();
    QTRY_VERIFY(view->isInitialized());

    g_versionChecks = 0;
    g_framesAtVersionCheck = -1;
    if (frameBufferMode)
        view->onStart(); // a preview started by being shown
    QVERIFY(view->isStarted());
    // Started, painted, but no frame yet: no check.
    view->update();
    const int framesBefore = g_framesSwapped;
    QTRY_VERIFY(g_framesSwapped > framesBefore);
    QCoreApplication::processEvents();
    QCOMPARE(g_versionChecks, 0);

    const int framesBeforeFirst = g_framesSwapped;
    view->onFrame(greyFrame(96, 64));
    QTRY_COMPARE(g_versionChecks, 1);
    // The frame was composed on the screen before the check ran.
    QVERIFY(g_framesAtVersionCheck > framesBeforeFirst);

    // Later frames of the same start check nothing again; the next start does.
    for (int i = 0; i < 3; ++i) {
        view->onFrame(greyFrame(96, 64));
        QCoreApplication::processEvents();
    }
    QCOMPARE(g_versionChecks, 1);
    view->onStop();
    view->onStart();
    view->onFrame(greyFrame(96, 64));
    QTRY_COMPARE(g_versionChecks, 2);
}

void LiveViewPrepareTest::sizeResourcesMadeOnceAtTheAnnouncedSize_data()
{
    QTest::addColumn<QSize>("announced");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<int>("texturesAtStart");
    QTest::addColumn<int>("texturesAfterFrame");
    QTest::newRow("announced size") << QSize(96, 64) << QSize(96, 64) << 1 << 1;
    QTest::newRow("frames of another size") << QSize(128, 80) << QSize(96, 64) << 1 << 2;
    QTest::newRow("nothing announced") << QSize() << QSize(96, 64) << 0 << 1;
}

void LiveViewPrepareTest::sizeResourcesMadeOnceAtTheAnnouncedSize()
{
    QFETCH(QSize, announced);
    QFETCH(QSize, frameSize);
    QFETCH(int, texturesAtStart);
    QFETCH(int, texturesAfterFrame);
    QWidget window;
    window.resize(320, 240);
    auto *view = new OpenGLVideoWidget(&window, true, true);
    view->resize(160, 90);
    view->hide();
    g_textureCount = 0;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->prepareWhenShown();
    QTRY_VERIFY(view->isInitialized());
    // Set up ahead of any stream: nothing made at a size of its own.
    QCOMPARE(g_textureCount.load(), 0);
    QVERIFY(!view->renderer()->hasSizeResources());

    view->show();
    view->onStart();
    if (announced.isValid()) {
        view->onVideoSizeAnnounced(announced.width(), announced.height());
        QVERIFY(view->renderer()->hasSizeResources());
        QCOMPARE(view->renderer()->videoWidth(), announced.width());
        QCOMPARE(view->renderer()->lumaTextureWidth(), announced.width());
    }
    QCOMPARE(g_textureCount.load(), texturesAtStart);

    // The first frame is drawn whole, at its own size.
    QSignalSpy readBack(view, &OpenGLVideoWidget::sendRenderedFrame);
    Q_EMIT view->getRenderedFrame();
    view->onFrame(greyFrame(frameSize.width(), frameSize.height()));
    QCOMPARE(g_textureCount.load(), texturesAfterFrame);
    QCOMPARE(readBack.count(), 1);
    const VideoFrame frame = readBack.at(0).at(0).value<VideoFrame>();
    QCOMPARE(QSize(frame.width(), frame.height()), frameSize);
    const QImage picture = view->grabFramebuffer();
    QVERIFY(!picture.isNull());
    const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 2);
    // Grey 120 in limited range: neither the black of an empty view nor a colour.
    QVERIFY2(qGray(middle) > 100 && qGray(middle) < 140, qPrintable(QString::number(middle, 16)));
    QVERIFY(std::abs(qRed(middle) - qBlue(middle)) <= 4);

    // Later frames of that size make nothing again.
    view->onFrame(greyFrame(frameSize.width(), frameSize.height()));
    QCOMPARE(g_textureCount.load(), texturesAfterFrame);
}

QTEST_MAIN(LiveViewPrepareTest)
#include "test_gui_live_view_prepare.moc"
