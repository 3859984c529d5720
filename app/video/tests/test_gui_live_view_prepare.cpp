// The live view's OpenGL set-up ahead of its start: a hidden view inside a
// window is set up once the window is on screen (asked before or after the
// window shows), without being shown and without drawing; frames stay
// dropped but answered until the start, and the start then uses the same
// context, setting nothing up a second time.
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

// Counts the view's set-ups by its own log line.
void countInitializations(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("InitializeGL"))
        ++g_initializeCount;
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

QTEST_MAIN(LiveViewPrepareTest)
#include "test_gui_live_view_prepare.moc"
