// The live view's OpenGL set-up ahead of its start: a hidden view inside a
// window is set up once the window is on screen (asked before or after the
// window shows), without being shown and without drawing; frames stay
// dropped but answered until the start, and the start then uses the same
// context, setting nothing up a second time. The start's OpenGL version
// check runs only once its first frame is on the screen.
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

#include "frame/I420Buffer.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"

namespace {

std::atomic<int> g_initializeCount{0};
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

QTEST_MAIN(LiveViewPrepareTest)
#include "test_gui_live_view_prepare.moc"
