// CPU corrections and frame statistics: the arithmetic of each correction
// step and their order, black balance over regions (including regions that
// cover no pixel), flat-field capture and use, histograms and automatic
// stretch bounds.
#include <QSignalSpy>
#include <QtTest>

#include <cstdint>
#include <vector>

#include "frame/I420Buffer.h"
#include "frame/ImageProcess.h"
#include "frame/RGB24Buffer.h"

// Lets std::vector<int> serve as a test data column in blackBalanceRegions_data(). The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A frame of w x h pixels, each (r, g, b) from the generator.
template<typename F>
VideoFrame makeRgb(int w, int h, F pixel)
{
    auto b = RGB24Buffer::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are addressed through the buffer's own stride, which can be wider than 3 * w.
            std::uint8_t *p = b->MutableData() + y * b->Stride() + 3 * x;
            const auto c = pixel(x, y);
            // Generator values must lie in 0 to 255; the cast would wrap anything else silently.
            p[0] = std::uint8_t(c[0]);
            p[1] = std::uint8_t(c[1]);
            p[2] = std::uint8_t(c[2]);
        }
    return VideoFrame(b, 1234);
}

VideoFrame solid(int w, int h, int r, int g, int b)
{
    return makeRgb(w, h, [=](int, int) { return std::array<int, 3>{r, g, b}; });
}

// The cast is unchecked, so the frame must hold RGB24 data. The pointer is good only as long as
// the frame lives, so callers keep the result in a local variable.
const std::uint8_t *pixelOf(const VideoFrame &f, int x, int y)
{
    const auto &b = static_cast<const RGB24BufferInterface &>(*f.videoFrameBuffer());
    return b.Data() + y * b.Stride() + 3 * x;
}

} // namespace

// Each test drives an ImageProcess through its slots and plays the frame supplier:
// getVideoFrameForProcess is the request, and calling onRecvVideoFrameForProcess() is the answer.
// Signal spies record what comes out.
class ImageProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariant, so these types have to be registered
        // before a spy is attached to signals that carry them.
        qRegisterMetaType<std::vector<HistogramBoundaryInfo>>();
        qRegisterMetaType<std::vector<HistogramChannelInfo>>();
    }

    void nothingActiveSharesTheBuffer()
    {
        ImageProcess p;
        const VideoFrame in = solid(4, 4, 1, 2, 3);
        QCOMPARE(p.processVideoFrame(in).videoFrameBuffer(), in.videoFrameBuffer());
        // Factors of 1 change no value, but the step counts as active, so the result gets a buffer
        // of its own and the input stays untouched.
        p.onSetDye(true, 1.f, 1.f, 1.f);
        QVERIFY(p.processVideoFrame(in).videoFrameBuffer() != in.videoFrameBuffer());
        QCOMPARE(p.processVideoFrame(in).timestampUs(), qint64(1234));
    }

    // One step at a time on a single red byte: the input byte and the
    // expected output, the other two channels staying as they are.
    void singleSteps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        // 5 - 10 is held at 0 and does not wrap round to 251.
        QTest::newRow("black balance below offset") << "bb10" << 5 << 0;
        QTest::newRow("black balance above offset") << "bb10" << 200 << 190;
        QTest::newRow("negative") << "negative" << 200 << 55;
        QTest::newRow("stretch below lower") << "stretch50-200" << 40 << 0;
        // (125 - 50) / 150 * 255 = 127.5, and the fraction is cut off, not rounded.
        QTest::newRow("stretch middle") << "stretch50-200" << 125 << 127;
        QTest::newRow("stretch above upper") << "stretch50-200" << 210 << 255;
        // Equal bounds leave no span to divide by. The output is then 0, both above the bound and
        // exactly on it.
        QTest::newRow("stretch equal bounds") << "stretch90-90" << 150 << 0;
        QTest::newRow("stretch equal bounds at bound") << "stretch90-90" << 90 << 0;
        // 201 * 0.5 = 100.5 becomes 100, while in the next row 300 is capped at 255.
        QTest::newRow("dye factor") << "dye0.5" << 201 << 100;
        QTest::newRow("dye saturates") << "dye3" << 100 << 255;
    }
    void singleSteps()
    {
        QFETCH(QString, step);
        QFETCH(int, in);
        QFETCH(int, out);
        ImageProcess p;
        if (step == "bb10")
            p.onSetBlackBalance(10, 0, 0);
        else if (step == "negative")
            p.onSetNegative(true);
        else if (step.startsWith("stretch")) {
            // Skips the 7 letters of "stretch" and splits the rest, so "stretch50-200" gives the
            // bounds 50 and 200.
            const QStringList b = step.mid(7).split('-');
            // The entry holds channel, lower and upper. Only channel 0, red, gets bounds, which is
            // why green must stay at 77. Bounds take effect only with the status switched on as
            // well.
            p.onSetHistogramBoundaries({{0, b[0].toInt(), b[1].toInt()}});
            p.onSetHistogramStatus(true);
        } else if (step.startsWith("dye")) {
            p.onSetDye(true, step.mid(3).toFloat(), 1.f, 1.f);
        }
        const VideoFrame result = p.processVideoFrame(solid(3, 2, in, 77, 99));
        QCOMPARE(int(pixelOf(result, 2, 1)[0]), out);
        // Negative has no channel choice and inverts green too, 77 becoming 178. The other steps
        // are set up to touch red alone.
        const bool greenChanges = step == "negative";
        QCOMPARE(int(pixelOf(result, 2, 1)[1]), greenChanges ? 255 - 77 : 77);
    }

    void stepsApplyInOrder()
    {
        // Flat field, then black balance, negative, stretch, dye.
        ImageProcess p;
        p.onSetFFCAverageFrame(solid(2, 2, 100, 100, 100)); // means 100: factor 1
        p.onSetFFCStatus(true);
        p.onSetBlackBalance(20, 0, 0);
        p.onSetNegative(true);
        // The bounds are chosen so that order matters. Were the negative taken before the black
        // balance, 120 would go to 135, 115, 76 and end at 38 instead of 63.
        p.onSetHistogramBoundaries({{0, 55, 255}});
        p.onSetHistogramStatus(true);
        p.onSetDye(true, 0.5f, 1.f, 1.f);
        // 120 -> 100 -> 155 -> (100 / 200 * 255 = 127) -> 63
        const VideoFrame result = p.processVideoFrame(solid(2, 2, 120, 0, 0));
        QCOMPARE(int(pixelOf(result, 1, 1)[0]), 63);
    }

    void flatFieldUsesMeansOverAverage()
    {
        ImageProcess p;
        // Average frame: left column 50, right column 150 -> mean 100.
        p.onSetFFCAverageFrame(makeRgb(2, 1, [](int x, int) {
            // Green and blue are uniform in the average frame, so their factor is 1 and their
            // input value of 5 has to come out unchanged.
            return std::array<int, 3>{x ? 150 : 50, 10, 10};
        }));
        p.onSetFFCStatus(true);
        const VideoFrame result = p.processVideoFrame(solid(2, 1, 60, 5, 5));
        QCOMPARE(int(pixelOf(result, 0, 0)[0]), 120); // 60 * 100 / 50
        QCOMPARE(int(pixelOf(result, 1, 0)[0]), 40);  // 60 * 100 / 150
        QCOMPARE(int(pixelOf(result, 0, 0)[1]), 5);
        // An average of another size is not applied; the other steps still are.
        p.onSetNegative(true);
        // The frame is 3 by 1 and the average 2 by 1, so flat field is skipped and only the
        // negative acts: 255 - 60 = 195.
        const VideoFrame other = p.processVideoFrame(solid(3, 1, 60, 5, 5));
        QCOMPARE(int(pixelOf(other, 0, 0)[0]), 195);
    }

    void i420FramesAreConverted()
    {
        auto yuv = I420Buffer::Create(4, 4);
        // Luma 235 with both chroma planes at 128 is white in limited range video. The sizes use
        // the strides, and 4 rows of luma go with 2 rows of chroma.
        memset(yuv->MutableDataY(), 235, size_t(yuv->StrideY() * 4));
        memset(yuv->MutableDataU(), 128, size_t(yuv->StrideU() * 2));
        memset(yuv->MutableDataV(), 128, size_t(yuv->StrideV() * 2));
        ImageProcess p;
        p.onSetNegative(true);
        const VideoFrame result = p.processVideoFrame(VideoFrame(yuv, 5));
        QCOMPARE(result.bufferType(), 8);
        // Allows one step of rounding in the conversion from YUV.
        QVERIFY(pixelOf(result, 3, 3)[1] <= 1); // white inverted
    }

    void blackBalanceRegions_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::addColumn<std::vector<int>>("region");
        QTest::addColumn<std::vector<int>>("expected"); // empty: no signal
        // The region holds two pixels of (10, 20, 30) and two of (12, 22, 32), so the means are
        // 11, 21 and 31.
        QTest::newRow("region 2x2") << true << std::vector<int>{0, 0, 2, 2} << std::vector<int>{11, 21, 31};
        // Only pixel 3, 3 of the region lies inside the frame. The mean is taken over the pixels
        // covered, not over the nominal 25.
        QTest::newRow("region clipped at edge") << true << std::vector<int>{3, 3, 5, 5} << std::vector<int>{40, 40, 40};
        // Red sums to 12 * 40 + 44 = 524, and 524 / 16 = 32.75 is cut to 32. In the same way 35.25
        // gives 35 and 37.75 gives 37.
        QTest::newRow("whole frame") << false << std::vector<int>{0, 0, 0, 0} << std::vector<int>{32, 35, 37};
        // A negative origin rejects the region, unlike one that runs over the far edge, which is
        // clipped.
        QTest::newRow("negative origin") << true << std::vector<int>{-1, 0, 2, 2} << std::vector<int>{};
        QTest::newRow("zero width") << true << std::vector<int>{0, 0, 0, 2} << std::vector<int>{};
        QTest::newRow("outside the frame") << true << std::vector<int>{10, 10, 2, 2} << std::vector<int>{};
    }
    void blackBalanceRegions()
    {
        QFETCH(bool, enable);
        QFETCH(std::vector<int>, region);
        QFETCH(std::vector<int>, expected);
        // 4x4: the top-left 2x2 holds (10,20,30) and (12,22,32), the rest 40.
        const VideoFrame frame = makeRgb(4, 4, [](int x, int y) {
            if (x < 2 && y < 2)
                return (x + y) % 2 ? std::array<int, 3>{12, 22, 32} : std::array<int, 3>{10, 20, 30};
            return std::array<int, 3>{40, 40, 40};
        });
        ImageProcess p;
        QSignalSpy requests(&p, &ImageProcess::getVideoFrameForProcess);
        QSignalSpy sent(&p, &ImageProcess::sendBlackBalance);
        // With enable false the four numbers are not used, so the zeros in the whole frame row are
        // harmless.
        p.onSetBlackBalanceRegion(enable, region[0], region[1], region[2], region[3]);
        p.onCalcBlackBalance();
        // Calculating only asks for a frame. The means are worked out when the frame arrives in
        // the next call.
        QCOMPARE(requests.count(), 1);
        p.onRecvVideoFrameForProcess(frame);
        if (expected.empty()) {
            QCOMPARE(sent.count(), 0);
        } else {
            QCOMPARE(sent.count(), 1);
            QCOMPARE(sent[0][0].toInt(), expected[0]);
            QCOMPARE(sent[0][1].toInt(), expected[1]);
            QCOMPARE(sent[0][2].toInt(), expected[2]);
        }
        // The request is one-shot either way.
        p.onRecvVideoFrameForProcess(frame);
        QCOMPARE(sent.count(), expected.empty() ? 0 : 1);
    }

    void flatFieldCapture()
    {
        ImageProcess p;
        QSignalSpy requests(&p, &ImageProcess::getVideoFrameForProcess);
        QSignalSpy counts(&p, &ImageProcess::sendFFCCurrentCaptureNum);
        QSignalSpy averages(&p, &ImageProcess::sendFFCAverageFrame);
        p.onStartFFCCapture(3);
        // One row per captured frame, giving the top-left pixel. Red stays 0, green averages 60 /
        // 3 = 20 and blue 306 / 3 = 102.
        const int firstBytes[3][3] = {{0, 10, 100}, {0, 20, 101}, {0, 30, 105}};
        for (const auto &b : firstBytes)
            p.onRecvVideoFrameForProcess(makeRgb(2, 2, [&](int x, int y) {
                return x + y == 0 ? std::array<int, 3>{b[0], b[1], b[2]} : std::array<int, 3>{90, 90, 90};
            }));
        QCOMPARE(counts.count(), 3);
        QCOMPARE(counts.last()[0].toInt(), 3);
        QCOMPARE(requests.count(), 3); // start + after frames 1 and 2
        QCOMPARE(averages.count(), 1);
        const VideoFrame average = averages[0][0].value<VideoFrame>();
        // The average later serves as a divisor in the flat field step, so a zero has to be lifted
        // to 1.
        QCOMPARE(int(pixelOf(average, 0, 0)[0]), 1);  // 0 becomes 1
        QCOMPARE(int(pixelOf(average, 0, 0)[1]), 20);
        QCOMPARE(int(pixelOf(average, 0, 0)[2]), 102);
        // Capture over: further frames are ignored.
        p.onRecvVideoFrameForProcess(solid(2, 2, 0, 0, 0));
        QCOMPARE(counts.count(), 3);
    }

    void histogramsAndBounds()
    {
        ImageProcess p;
        QSignalSpy infos(&p, &ImageProcess::sendHistogramInfos);
        QSignalSpy bounds(&p, &ImageProcess::sendHistogramBoundaries);
        // 1000 x 1000: threshold 1000. 999 dark pixels of 5, the rest 60, and
        // 2000 bright pixels of 250 -> lower 60 (not 5), upper 250.
        const VideoFrame frame = makeRgb(1000, 1000, [](int x, int y) {
            const int i = y * 1000 + x;
            // Indices 998000 to 999999 make the 2000 bright pixels. The dark group is one pixel
            // short of the threshold, so it must not become the lower bound.
            const int v = i < 999 ? 5 : (i >= 998000 ? 250 : 60);
            return std::array<int, 3>{v, v, v};
        });
        p.onCalcHistogramBoundariesOnce();
        p.onRecvVideoFrameForProcess(frame);
        QCOMPARE(infos.count(), 1);
        const auto list = infos[0][0].value<std::vector<HistogramChannelInfo>>();
        QCOMPARE(int(list.size()), 3);
        // Entries come in the order 0, 2, 1, so a receiver has to go by the channel field and not
        // by the position in the list.
        QCOMPARE(list[0].channel, 0);
        QCOMPARE(list[1].channel, 2);
        QCOMPARE(list[2].channel, 1);
        QCOMPARE(int(list[0].histogram.size()), 3); // zero counts left out
        // Each pair holds the pixel value first and its count second, sorted by value.
        QCOMPARE(list[0].histogram[0], std::make_pair(5.0, 999.0));
        QCOMPARE(list[0].histogram[2], std::make_pair(250.0, 2000.0));
        QCOMPARE(bounds.count(), 1);
        const auto b = bounds[0][0].value<std::vector<HistogramBoundaryInfo>>();
        QCOMPARE(int(b.size()), 3);
        for (const auto &e : b) {
            QCOMPARE(e.lower, 60);
            QCOMPARE(e.upper, 250);
        }
        // Small frames have threshold 0: the full range whatever the content.
        p.onCalcHistogramBoundariesOnce();
        // 100 pixels against the 1000 that need a threshold of 1 give 0 in whole numbers. Even an
        // empty bin reaches that, so the bounds fall on 0 and 255.
        p.onRecvVideoFrameForProcess(solid(10, 10, 128, 128, 128));
        const auto small = bounds.last()[0].value<std::vector<HistogramBoundaryInfo>>();
        QCOMPARE(small[0].lower, 0);
        QCOMPARE(small[0].upper, 255);
    }

    void histogramSeesCorrectionsBeforeStretch()
    {
        ImageProcess p;
        QSignalSpy infos(&p, &ImageProcess::sendHistogramInfos);
        p.onSetNegative(true);
        p.onSetHistogramStatus(true);
        // With these narrow bounds the stretch would turn 55 into 255, so finding 55 in the
        // histogram proves that it was left out.
        p.onSetHistogramBoundaries({{0, 0, 10}});
        p.onCalcHistogramBoundariesOnce();
        p.onRecvVideoFrameForProcess(solid(4, 4, 200, 0, 0));
        const auto list = infos[0][0].value<std::vector<HistogramChannelInfo>>();
        QCOMPARE(list[0].histogram.front().first, 55.0); // negative applied, stretch not
    }

    void histogramTimerRequestsFrames()
    {
        ImageProcess p;
        QSignalSpy requests(&p, &ImageProcess::getVideoFrameForProcess);
        p.onCalcHistogramInfos(true, HistogramChannel::All, HistogramDisplayMode::Linear);
        // Polls while the event loop runs, so the timer can fire, and gives up after 2 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(requests.count() >= 1, 2000);
        // A pending request is not repeated until a frame answers it.
        QTest::qWait(800);
        QCOMPARE(requests.count(), 1);
        // Answering clears the pending request, which lets a later timer tick ask again.
        p.onRecvVideoFrameForProcess(solid(2, 2, 1, 1, 1));
        QTRY_VERIFY_WITH_TIMEOUT(requests.count() == 2, 2000);
        p.onCalcHistogramInfos(false, HistogramChannel::All, HistogramDisplayMode::Linear);
    }
};

// The timer test needs an application object with an event loop, which the macro sets up before it
// runs the slots.
QTEST_MAIN(ImageProcessTest)
#include "test_image_process.moc"
