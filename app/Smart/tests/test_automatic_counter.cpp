// AutomaticCounter's fast count on synthetic blobs of known count, area and
// centre: every mask method in count and preview, the filters, the numbering,
// the rendered pixels, the histograms, the colour selection and the slot rules.
#include "Smart/automaticcounter/AutomaticCounter.h"

#include <QPainter>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <opencv2/core/mat.hpp>

#include <algorithm>

// Drives AutomaticCounter with small synthetic pictures and compares its signals, contour list and
// rendered pixels with values worked out from the geometry of the blobs. Most tests go through
// Harness, which keeps the counter in the test's own thread, so a slot's signals have arrived by
// the time the slot returns. The usual order is to store parameters while the counter is idle,
// call onStart, then read the spies or ask for the contour list. One test runs the counter in a
// worker thread with queued calls, and another replaces OpenCV's default allocator to make
// recounts fail.
Q_DECLARE_METATYPE(AutomaticCounter::Method)

namespace {

using Ranges = std::vector<HistogramBoundaryInfo>;

// At 200 this red has a grey value of about 60 (0.299 * 200), inside the grey range 50..70 used
// below, while the green has about 117 (0.587 * 200) and falls outside. Changing either colour
// shifts the expected blobs of the grey, RGB, HSV and colour tests.
const QColor kRed(200, 0, 0);
const QColor kGreen(0, 200, 0);
// Passed third to onSetCountProcessParams. In the rendered picture it fills the counted pixels,
// while kLabel draws both the contour lines and the numbers; renderedPixels() checks this.
const QColor kOutline(255, 255, 0);
const QColor kLabel(0, 0, 255);

// Blobs (pixels inclusive): a 21x21 red square (area 400, centre 30,30), a
// 31x31 green one (900, 115,55), an 11x11 red one (100, 205,105), a 41x41 red
// one with a 9x9 hole (1600, 60,140) and a one-pixel red line (area 0).
QImage blobs(bool inverted = false)
{
    // Contour areas are measured between pixel centres, so a square of n pixels gives (n - 1)
    // squared: 21 pixels give 20 * 20 = 400, with a perimeter of 80. The centre is the first pixel
    // plus half of n - 1, here 20 + 10 = 30.
    QImage image(300, 200, QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect(20, 20, 21, 21, kRed);
    p.fillRect(100, 40, 31, 31, kGreen);
    p.fillRect(200, 100, 11, 11, kRed);
    p.fillRect(40, 120, 41, 41, kRed);
    // Has to be painted after the red square it cuts. The expected area stays 1600, so the hole is
    // not subtracted from the blob's outer contour.
    p.fillRect(45, 125, 9, 9, Qt::black);
    // One pixel high, so its contour encloses no area. It still adds 100 red pixels to the mask
    // and to the histograms.
    p.fillRect(150, 185, 100, 1, kRed);
    p.end();
    if (inverted)
        image.invertPixels();
    return image;
}

// Sorted, so that comparisons don't depend on the order in which contours are found, and rounded,
// so that floating-point areas can be compared as integers.
std::vector<int> areas(const std::vector<AutomaticCounter::ContourInfo> &infos)
{
    std::vector<int> a;
    for (const auto &i : infos)
        a.push_back(qRound(i.area));
    std::sort(a.begin(), a.end());
    return a;
}

// An idle counter with a spy on five of its signals. The counter must stay the first member:
// members are built in declaration order, and the spies connect to it in their initialisers.
struct Harness
{
    AutomaticCounter counter;
    QSignalSpy pix{&counter, &AutomaticCounter::showDstPix};
    QSignalSpy stopped{&counter, &AutomaticCounter::signalStopCountDetecte};
    QSignalSpy failed{&counter, &AutomaticCounter::signalCountFailed};
    QSignalSpy histograms{&counter, &AutomaticCounter::sendHistogramInfo};
    QSignalSpy infos{&counter, &AutomaticCounter::sendContourInfos};

    // Leaves the counter idle with method, colours and picture stored and both filters
    // default-constructed. Tests add the ranges their method needs and call onStart themselves.
    explicit Harness(AutomaticCounter::Method method, const QImage &image = blobs())
    {
        counter.onSetMethod(method);
        counter.onSetCountProcessParams({}, {}, kOutline, kLabel);
        counter.onSetOriginImage(QPixmap::fromImage(image));
    }
    // The list comes back through a signal, not a return value. Reading infos.last() directly
    // after the call works because counter and spy share this thread.
    std::vector<AutomaticCounter::ContourInfo> result()
    {
        counter.onGetContourInfos();
        return infos.last().at(0).value<std::vector<AutomaticCounter::ContourInfo>>();
    }
    // Converted to RGB888, the format of blobs(), so that whole images can be compared with
    // QCOMPARE. Needs at least one picture in the spy.
    QImage lastImage() const { return pix.last().at(0).value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB888); }
    // Forgets the recorded signals but leaves the counter's own state alone, so the counts that
    // follow belong to the next call.
    void clear()
    {
        pix.clear();
        stopped.clear();
        failed.clear();
        histograms.clear();
        infos.clear();
    }
};

// Runs the machine out of picture memory on demand: while armed, every new
// OpenCV buffer fails exactly as OpenCV's own allocator fails when malloc
// does (cv::Exception, "Failed to allocate"); otherwise it hands over to the
// standard allocator. Installed for the life of the object.
class OutOfMemoryAllocator : public cv::MatAllocator
{
public:
    // It has to be the default allocator, not one set on a single matrix: cv::Mat retries a
    // failing allocator of its own with the default one, which would hide the failure. The
    // previous one is kept for forwarding and for the destructor to restore.
    OutOfMemoryAllocator() : m_previous(cv::Mat::getDefaultAllocator()) { cv::Mat::setDefaultAllocator(this); }
    ~OutOfMemoryAllocator() override { cv::Mat::setDefaultAllocator(m_previous); }
    // Starts false, so that installing the object changes nothing until a test arms it.
    bool armed = false;

    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override
    {
        // A non-null data pointer means the matrix wraps memory the caller already owns. No buffer
        // is needed then, so the call goes through even while armed.
        if (armed && !data) {
            // Element size times every dimension: a 200 x 300 matrix of three 8-bit channels asks
            // for 3 * 200 * 300 = 180000 bytes.
            size_t bytes = CV_ELEM_SIZE(type);
            for (int i = 0; i < dims; ++i)
                bytes *= static_cast<size_t>(sizes[i]);
            CV_Error_(cv::Error::StsNoMem, ("Failed to allocate %zu bytes", bytes));
        }
        return m_previous->allocate(dims, sizes, type, data, step, flags, usage);
    }
    bool allocate(cv::UMatData *data, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
    {
        return m_previous->allocate(data, flags, usage);
    }
    void deallocate(cv::UMatData *data) const override { m_previous->deallocate(data); }

private:
    cv::MatAllocator *m_previous;
};

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table for the
// function of the same name without that ending, which then runs once per row.
class TestAutomaticCounter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The spies store signal arguments as QVariants, so these vector types must be known to
        // the meta-type system before the first spy is made.
        qRegisterMetaType<std::vector<AutomaticCounter::ContourInfo>>();
        qRegisterMetaType<std::vector<HistogramChannelInfo>>();
    }

    void methods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<std::vector<int>>("expected");
        // Expected areas in ascending order, matching what areas() returns. The one-pixel line has
        // area 0 and is in neither list.
        const std::vector<int> all{100, 400, 900, 1600};
        const std::vector<int> red{100, 400, 1600};
        QTest::newRow("otsu bright") << 1 << false << all;
        // The inverted picture has dark blobs on white, so the dark variant must find the same
        // four blobs as the bright one does in the normal picture.
        QTest::newRow("otsu dark") << 0 << true << all;
        QTest::newRow("grey") << 2 << false << red;
        QTest::newRow("rgb") << 3 << false << red;
        // Pure green has hue 60 on OpenCV's scale, inside the range 50..70; red has hue 0 and
        // drops out, leaving the 900 blob.
        QTest::newRow("hsv") << 4 << false << std::vector<int>{900};
        QTest::newRow("colour cube") << 5 << false << std::vector<int>{900};
    }

    // Each method counts the expected blobs, numbers them 1..N with centres at
    // the blobs' middles, and its preview paints exactly the mask.
    void methods()
    {
        QFETCH(int, method);
        QFETCH(bool, inverted);
        QFETCH(std::vector<int>, expected);
        Harness h(static_cast<AutomaticCounter::Method>(method), blobs(inverted));
        // Parameters for every ranged or colour method are set in each row, so one body serves the
        // whole table. The counter is idle, so they are stored without a count.
        h.counter.onSetGrayHistParams({{0, 50, 70}});
        h.counter.onSetRGBHistParams({{0, 150, 255}, {1, 0, 50}, {2, 0, 50}});
        h.counter.onSetHSVHistParams({{0, 50, 70}, {1, 100, 255}, {2, 100, 255}});
        h.counter.onSetColorBlockingParams({QColor(0, 200, 0), QColor(10, 10, 10), true});
        QCOMPARE(h.pix.count(), 0); // not running yet
        h.counter.onStart();
        QCOMPARE(h.pix.count(), 1);
        QCOMPARE(h.stopped.count(), 1);
        QCOMPARE(h.failed.count(), 0);
        const auto infos = h.result();
        QCOMPARE(areas(infos), expected);
        // Keyed by area because the order of the list isn't fixed. The comparison of areas above
        // guarantees that every lookup with at() finds its key.
        const std::map<int, QPointF> centres{{100, {205, 105}}, {400, {30, 30}}, {900, {115, 55}}, {1600, {60, 140}}};
        for (int i = 0; i < int(infos.size()); ++i) {
            QCOMPARE(infos[i].index, i + 1);
            const QPointF c = centres.at(qRound(infos[i].area));
            QVERIFY(qAbs(infos[i].center.x - c.x()) < 0.01 && qAbs(infos[i].center.y - c.y()) < 0.01);
            // The fast count fills in the perimeter but leaves the contour points empty and the
            // radius at 0.
            QVERIFY(infos[i].perimeter > 0 && infos[i].contour.empty() && infos[i].radius == 0);
        }

        // Changing the shown image type while running renders again at once, hence the second
        // picture. The colour (1, 2, 3) occurs nowhere in the source, so finding it proves that
        // the mask was painted there.
        h.counter.onSetShownImgType(true, QColor(1, 2, 3));
        QCOMPARE(h.pix.count(), 2);
        const QImage preview = h.lastImage();
        const QImage source = blobs(inverted);
        // Inside the 900 blob and the background corner.
        const bool greenCounted = std::find(expected.begin(), expected.end(), 900) != expected.end();
        // The point (115, 55) is the middle of the green blob. It must be painted exactly when the
        // method is expected to count that blob, so one line covers both kinds of row.
        QCOMPARE(preview.pixelColor(115, 55) == QColor(1, 2, 3), greenCounted);
        QCOMPARE(preview.pixelColor(2, 2), source.pixelColor(2, 2));
        QCOMPARE(areas(h.result()), expected); // preview keeps the count
    }

    // Filter bounds are excluded; a zero-area contour is never counted.
    void filters_data()
    {
        QTest::addColumn<AutomaticCounter::FilterInfo>("area");
        QTest::addColumn<AutomaticCounter::FilterInfo>("perimeter");
        QTest::addColumn<std::vector<int>>("expected");
        // The bounds would drop the 100 and the 1600 blob if they applied, so this row shows that
        // the flag switches the filter off.
        QTest::newRow("disabled") << AutomaticCounter::FilterInfo{false, 100, 1600}
                                  << AutomaticCounter::FilterInfo{} << std::vector<int>{100, 400, 900, 1600};
        // Areas equal to a bound are dropped, which leaves 400 and 900. The next row widens each
        // bound by one and gets all four back.
        QTest::newRow("area bounds excluded") << AutomaticCounter::FilterInfo{true, 100, 1600}
                                              << AutomaticCounter::FilterInfo{} << std::vector<int>{400, 900};
        QTest::newRow("area open") << AutomaticCounter::FilterInfo{true, 99, 1601}
                                   << AutomaticCounter::FilterInfo{} << std::vector<int>{100, 400, 900, 1600};
        // Perimeters: 40, 80, 120, 160.
        QTest::newRow("perimeter bounds excluded") << AutomaticCounter::FilterInfo{}
                                                   << AutomaticCounter::FilterInfo{true, 40, 160}
                                                   << std::vector<int>{400, 900};
        // The area filter drops 1600 and the perimeter filter drops the 100 blob, whose perimeter
        // is 40. A blob has to pass both, so 400 and 900 remain.
        QTest::newRow("both") << AutomaticCounter::FilterInfo{true, 0, 1000}
                              << AutomaticCounter::FilterInfo{true, 50, 200} << std::vector<int>{400, 900};
    }

    void filters()
    {
        QFETCH(AutomaticCounter::FilterInfo, area);
        QFETCH(AutomaticCounter::FilterInfo, perimeter);
        QFETCH(std::vector<int>, expected);
        Harness h(AutomaticCounter::OtsuBright);
        h.counter.onStart();
        // Without this the stop signal of the first count would be added to the two expected
        // below.
        h.clear();
        h.counter.onSetCountProcessParams(area, perimeter, kOutline, kLabel);
        // While running, this setter recounts and then signals stop once more itself. The
        // "filters" row of failureStaysInTheSlot_data() relies on the same order.
        QCOMPARE(h.stopped.count(), 2); // the recount's and the setter's own
        const auto infos = h.result();
        QCOMPARE(areas(infos), expected);
        // Numbers are given after filtering: with the 100 and 1600 blobs gone the remaining two
        // are 1 and 2, without gaps.
        for (int i = 0; i < int(infos.size()); ++i)
            QCOMPARE(infos[i].index, i + 1);
    }

    // Fill colour on counted pixels, contour lines and numbers in the label
    // colour, holes and the dropped line left as they were.
    void renderedPixels()
    {
        Harness h(AutomaticCounter::OtsuBright);
        h.counter.onStart();
        const QImage out = h.lastImage();
        // Five pixels in from the blob's corner at (100, 40), clear of both the contour line and
        // the number at the centre (115, 55).
        QCOMPARE(out.pixelColor(105, 45), kOutline);  // inside the green blob
        QCOMPARE(out.pixelColor(100, 40), kLabel);    // its outline corner
        // The opposite corner: 100 + 31 - 1 = 130 and 40 + 31 - 1 = 70.
        QCOMPARE(out.pixelColor(130, 70), kLabel);
        QCOMPARE(out.pixelColor(47, 127), QColor(Qt::black)); // hole
        QCOMPARE(out.pixelColor(200, 185), kRed);     // zero-area line untouched
        QCOMPARE(out.pixelColor(2, 2), QColor(Qt::black));
        // Some label pixels near each centre (its number), none far outside.
        int numberPixels = 0;
        // This 11 x 11 window around the centre lies well inside the outline at 100..130 by
        // 40..70, so label-coloured pixels in it come from the number. The low limit below leaves
        // room for differences in how the digit is drawn.
        for (int y = 50; y <= 60; ++y)
            for (int x = 110; x <= 120; ++x)
                numberPixels += out.pixelColor(x, y) == kLabel;
        QVERIFY(numberPixels > 3);
    }

    void histograms()
    {
        Harness h(AutomaticCounter::RgbHistogram);
        h.counter.onStart();
        QCOMPARE(h.histograms.count(), 1);
        auto list = h.histograms.last().at(0).value<std::vector<HistogramChannelInfo>>();
        QCOMPARE(int(list.size()), 3);
        // 441 + 121 + 1681 - 81 + 100 = 2262 pixels. Unlike the contour areas, this counts whole
        // pixels, leaves out the hole and includes the line.
        const int red = 21 * 21 + 11 * 11 + 41 * 41 - 81 + 100;
        const int green = 31 * 31;
        const int total = 300 * 200;
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(list[c].channel, c);
            QCOMPARE(int(list[c].histogram.size()), 256);
            for (int i = 0; i < 256; ++i)
                QCOMPARE(list[c].histogram[i].first, double(i));
        }
        QCOMPARE(int(list[0].histogram[200].second), red);
        // Black and green pixels both have red value 0, so bin 0 holds the rest: 60000 - 2262 =
        // 57738.
        QCOMPARE(int(list[0].histogram[0].second), total - red);
        QCOMPARE(int(list[1].histogram[200].second), green);
        QCOMPARE(int(list[2].histogram[0].second), total);

        Harness hsv(AutomaticCounter::HsvHistogram);
        hsv.counter.onStart();
        list = hsv.histograms.last().at(0).value<std::vector<HistogramChannelInfo>>();
        QCOMPARE(int(list.size()), 3);
        QCOMPARE(int(list[0].histogram[60].second), green); // green hue on OpenCV's 0..179 scale
        // Hue has 256 bins like the other channels, though OpenCV's 8-bit hue ends at 179, so the
        // bins above that stay empty.
        QCOMPARE(int(list[0].histogram[200].second), 0);

        Harness grey(AutomaticCounter::GrayHistogram);
        grey.counter.onStart();
        list = grey.histograms.last().at(0).value<std::vector<HistogramChannelInfo>>();
        QCOMPARE(int(list.size()), 1);
        double sum = 0;
        for (const auto &p : list[0].histogram)
            sum += p.second;
        // The bins must add up to 300 * 200 = 60000, so no pixel is lost or counted twice.
        QCOMPARE(int(sum), total);

        Harness otsu(AutomaticCounter::OtsuBright);
        otsu.counter.onStart();
        // The Otsu methods take no ranges, and starting one sends no histogram.
        QCOMPARE(otsu.histograms.count(), 0);
    }

    // The colour selection grows and shrinks with picks and is cleared when a
    // picture of another size arrives.
    void colourSelection()
    {
        Harness h(AutomaticCounter::ColorCube);
        // The last argument chooses between adding the picked colour (true) and removing it
        // (false). Picks build on the selection left by earlier ones, so the order of the calls
        // below matters.
        h.counter.onSetColorBlockingParams({kGreen, QColor(10, 10, 10), false});
        h.counter.onStart();
        QCOMPARE(h.failed.count(), 0);
        QCOMPARE(areas(h.result()), std::vector<int>{}); // removing from nothing selects nothing
        h.counter.onSetColorBlockingParams({kRed, QColor(10, 10, 10), true});
        QCOMPARE(areas(h.result()), (std::vector<int>{100, 400, 1600}));
        h.counter.onSetColorBlockingParams({kGreen, QColor(10, 10, 10), true});
        QCOMPARE(areas(h.result()), (std::vector<int>{100, 400, 900, 1600}));
        h.counter.onSetColorBlockingParams({kRed, QColor(10, 10, 10), false});
        QCOMPARE(areas(h.result()), std::vector<int>{900});

        // A picture of another size: the old selection is dropped, not combined.
        QImage small(120, 80, QImage::Format_RGB888);
        small.fill(Qt::black);
        // The temporary painter ends with this statement, so the image is no longer being painted
        // on when it is converted to a pixmap.
        QPainter(&small).fillRect(10, 10, 21, 21, kGreen);
        h.clear();
        // A new picture while running recounts at once and applies the stored last pick again,
        // here the removal of red, to the emptied selection.
        h.counter.onSetOriginImage(QPixmap::fromImage(small));
        QCOMPARE(h.failed.count(), 0);
        QCOMPARE(h.pix.count(), 1);
        QCOMPARE(h.lastImage().size(), QSize(120, 80));
        QCOMPARE(areas(h.result()), std::vector<int>{}); // the last pick removed from nothing
        h.counter.onSetColorBlockingParams({kGreen, QColor(10, 10, 10), true});
        QCOMPARE(areas(h.result()), std::vector<int>{400});
    }

    void slotRules()
    {
        Harness h(AutomaticCounter::GrayHistogram);
        h.counter.onSetGrayHistParams({{0, 50, 70}});
        QCOMPARE(h.pix.count() + h.stopped.count(), 0); // idle: setters only store
        h.counter.onStart();
        QCOMPARE(h.histograms.count(), 1);
        QCOMPARE(h.pix.count(), 1);
        // A second start is ignored: no new histogram and no new picture. Counting again from the
        // beginning needs onStop first.
        h.counter.onStart(); // already running
        QCOMPARE(h.histograms.count(), 1);
        QCOMPARE(h.pix.count(), 1);
        h.counter.onSetMethod(AutomaticCounter::OtsuBright); // stored only
        QCOMPARE(h.pix.count(), 1);
        // These equal the counter's initial values, and an unchanged setting doesn't render again.
        // Tests that need a new picture from this slot must really change a value.
        h.counter.onSetShownImgType(false, QColor()); // unchanged values
        QCOMPARE(h.pix.count(), 1);
        h.counter.onSetMethod(AutomaticCounter::GrayHistogram);

        // Two grey ranges: the unmarked image, the list kept; the preview fails.
        h.counter.onSetGrayHistParams({{0, 50, 70}, {0, 0, 255}});
        // In the normal view an unusable set of ranges is not a failure: the plain picture is
        // shown and the list of the previous count survives. The preview with the same ranges does
        // report a failure.
        QCOMPARE(h.failed.count(), 0);
        QCOMPARE(h.lastImage(), blobs());
        QCOMPARE(areas(h.result()), (std::vector<int>{100, 400, 1600}));
        h.counter.onSetShownImgType(true, Qt::white);
        QCOMPARE(h.failed.count(), 1);

        // Three RGB ranges that do not name each channel once: empty mask.
        h.counter.onSetMethod(AutomaticCounter::RgbHistogram);
        h.counter.onSetShownImgType(false, Qt::white);
        // Channel 0 is named twice and channel 1 is missing. The next call names a channel 7,
        // which RGB doesn't have.
        h.counter.onSetRGBHistParams({{0, 150, 255}, {0, 0, 255}, {2, 0, 50}});
        QCOMPARE(h.lastImage(), blobs());
        h.counter.onSetRGBHistParams({{0, 150, 255}, {1, 0, 50}, {7, 0, 50}});
        QCOMPARE(h.lastImage(), blobs());
        QCOMPARE(areas(h.result()), (std::vector<int>{100, 400, 1600}));

        // An all-black picture: no contour, unmarked image, log line.
        QImage black(50, 50, QImage::Format_RGB888);
        black.fill(Qt::black);
        // Changing the method is only stored; the next setter call triggers the recount with the
        // single grey range.
        h.counter.onSetMethod(AutomaticCounter::GrayHistogram);
        h.counter.onSetGrayHistParams({{0, 50, 70}});
        // Must be announced before the call that logs it. Qt Test fails the function if the
        // message never appears, so this is also a check.
        QTest::ignoreMessage(QtDebugMsg, "Error: No contours found.");
        h.counter.onSetOriginImage(QPixmap::fromImage(black));
        QCOMPARE(h.lastImage(), black);

        // Stop keeps the last result; afterwards recounts are silent.
        h.counter.onSetOriginImage(QPixmap::fromImage(blobs()));
        h.counter.onStop();
        h.clear();
        QCOMPARE(areas(h.result()), (std::vector<int>{100, 400, 1600}));
        // The range 0..255 would change the result if it were counted, so silence shows that a
        // stopped counter merely stores it.
        h.counter.onSetGrayHistParams({{0, 0, 255}});
        h.counter.onSetCountProcessParams({}, {}, kOutline, kLabel);
        QCOMPARE(h.pix.count() + h.stopped.count() + h.failed.count(), 0);
    }

    // In the work thread, as the page uses it: queued slot calls in order,
    // the count base handed over from this thread.
    void queuedInWorkThread()
    {
        // Queued calls copy their arguments into an event, which requires the argument types to be
        // registered.
        qRegisterMetaType<AutomaticCounter::Method>();
        qRegisterMetaType<AutomaticCounter::FilterInfo>();
        QThread thread;
        // Created without a parent, because moveToThread refuses objects that have one. The
        // finished signal deletes it through deleteLater.
        auto *counter = new AutomaticCounter;
        counter->moveToThread(&thread);
        connect(&thread, &QThread::finished, counter, &QObject::deleteLater);
        thread.start();
        QSignalSpy pix(counter, &AutomaticCounter::showDstPix);
        QSignalSpy infos(counter, &AutomaticCounter::sendContourInfos);
        counter->setCountBaseInfo({AutomaticCounter::Fast, 0.0, false});
        QMetaObject::invokeMethod(counter, "onSetMethod", Qt::QueuedConnection,
                                  Q_ARG(AutomaticCounter::Method, AutomaticCounter::OtsuBright));
        QMetaObject::invokeMethod(counter, "onSetOriginImage", Qt::QueuedConnection,
                                  Q_ARG(QPixmap, QPixmap::fromImage(blobs())));
        QMetaObject::invokeMethod(counter, "onStart", Qt::QueuedConnection);
        const AutomaticCounter::FilterInfo areaFilter{true, 100, 1600}, noFilter;
        QMetaObject::invokeMethod(counter, "onSetCountProcessParams", Qt::QueuedConnection,
                                  Q_ARG(AutomaticCounter::FilterInfo, areaFilter),
                                  Q_ARG(AutomaticCounter::FilterInfo, noFilter),
                                  Q_ARG(QColor, kOutline), Q_ARG(QColor, kLabel));
        QMetaObject::invokeMethod(counter, "onGetContourInfos", Qt::QueuedConnection);
        // Queued calls run in the order they were posted and the list was asked for last. Once it
        // has arrived, both pictures, from the start and from the filter change, have been
        // emitted.
        QTRY_COMPARE_WITH_TIMEOUT(infos.count(), 1, 30000);
        QCOMPARE(pix.count(), 2);
        QCOMPARE(areas(infos.last().at(0).value<std::vector<AutomaticCounter::ContourInfo>>()),
                 (std::vector<int>{400, 900}));
        // The thread object lives on the stack and must have finished before it goes out of scope.
        thread.quit();
        QVERIFY(thread.wait(30000));
    }

    // An OpenCV error never leaves a slot: each slot that recounts reports the
    // failure (stop, then failed), logs it, and the counter counts again once
    // memory is back.
    void failureStaysInTheSlot_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QStringList>("expected");
        const QStringList failed{"stop", "failed"};
        QTest::newRow("start, with histogram") << 2 << "onStart" << failed;
        QTest::newRow("new picture") << 0 << "onSetOriginImage" << failed;
        QTest::newRow("grey ranges") << 2 << "onSetGrayHistParams" << failed;
        QTest::newRow("rgb ranges") << 3 << "onSetRGBHistParams" << failed;
        QTest::newRow("hsv ranges") << 4 << "onSetHSVHistParams" << failed;
        QTest::newRow("colour pick") << 5 << "onSetColorBlockingParams" << failed;
        QTest::newRow("preview") << 1 << "onSetShownImgType" << failed;
        // This setter signals stop once more after its recount, whether that succeeded or failed,
        // so a third entry follows.
        QTest::newRow("filters") << 1 << "onSetCountProcessParams" << (failed + QStringList{"stop"});
    }

    void failureStaysInTheSlot()
    {
        QFETCH(int, method);
        QFETCH(QString, slot);
        QFETCH(QStringList, expected);
        // Toggled at every call of onSetShownImgType, because the slot ignores unchanged values:
        // the failing call passes true and the later one false.
        bool preview = false;
        Harness h(static_cast<AutomaticCounter::Method>(method));
        h.counter.onSetGrayHistParams({{0, 50, 70}});
        h.counter.onSetRGBHistParams({{0, 150, 255}, {1, 0, 50}, {2, 0, 50}});
        h.counter.onSetHSVHistParams({{0, 50, 70}, {1, 100, 255}, {2, 100, 255}});
        h.counter.onSetColorBlockingParams({kGreen, QColor(10, 10, 10), true});
        // Setters recount only while the counter runs, so it is started first. onStart itself has
        // to be tested from idle, since it does nothing when already running.
        if (slot != "onStart")
            h.counter.onStart();
        // One list for three signals, because separate spies couldn't show that stop comes before
        // failed. It is connected after the set-up and so misses the signals of the first start.
        QStringList seen;
        connect(&h.counter, &AutomaticCounter::signalStopCountDetecte, this, [&] { seen << "stop"; });
        connect(&h.counter, &AutomaticCounter::signalCountFailed, this, [&] { seen << "failed"; });
        connect(&h.counter, &AutomaticCounter::showDstPix, this, [&] { seen << "picture"; });
        const auto call = [&] {
            if (slot == "onStart")
                h.counter.onStart();
            else if (slot == "onSetOriginImage")
                h.counter.onSetOriginImage(QPixmap::fromImage(blobs()));
            else if (slot == "onSetGrayHistParams")
                h.counter.onSetGrayHistParams({{0, 50, 70}});
            else if (slot == "onSetRGBHistParams")
                h.counter.onSetRGBHistParams({{0, 150, 255}, {1, 0, 50}, {2, 0, 50}});
            else if (slot == "onSetHSVHistParams")
                h.counter.onSetHSVHistParams({{0, 50, 70}, {1, 100, 255}, {2, 100, 255}});
            else if (slot == "onSetColorBlockingParams")
                h.counter.onSetColorBlockingParams({kGreen, QColor(10, 10, 10), true});
            else if (slot == "onSetShownImgType")
                h.counter.onSetShownImgType(preview = !preview, Qt::white); // a change each time
            else
                h.counter.onSetCountProcessParams({}, {}, kOutline, kLabel);
        };

        const QRegularExpression countFailed("^Count failed: .*Failed to allocate");
        {
            OutOfMemoryAllocator memory;
            memory.armed = true;
            // Starting a method with a histogram computes that histogram as well as the count.
            // Both fail and both log, so two warnings are expected in this row.
            if (slot == "onStart")
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Count histogram failed: .*Failed to allocate"));
            QTest::ignoreMessage(QtWarningMsg, countFailed);
            call();
            // Disarmed before the block ends; the destructor then puts the earlier allocator back
            // for the rest of the test.
            memory.armed = false;
        }
        QCOMPARE(seen, expected);

        // Memory is back: the same slot counts again.
        h.counter.onStop();
        // Set while stopped, so this only stores the picture; the recount comes from onStart or
        // from the slot under test.
        h.counter.onSetOriginImage(QPixmap::fromImage(blobs()));
        if (slot != "onStart")
            h.counter.onStart();
        seen.clear();
        call();
        QVERIFY2(seen.contains("picture") && !seen.contains("failed"), qPrintable(seen.join(' ')));
        // The rows use different methods, which count different areas in this picture, so the
        // check is only that something was counted.
        QVERIFY(!areas(h.result()).empty());
    }

    void highQualityWithoutModel()
    {
        Harness h(AutomaticCounter::OtsuBright);
        // Set directly, as in the queued test. With HighQuality chosen and no model available,
        // onStart logs a warning and signals stop, but sends neither a failure nor a picture.
        h.counter.setCountBaseInfo({AutomaticCounter::HighQuality, 30.0, true});
        QCOMPARE(h.counter.countBaseInfo().diameter, 30.0);
        QTest::ignoreMessage(QtWarningMsg, "No Model");
        h.counter.onStart();
        QCOMPARE(h.histograms.count(), 0);
        QCOMPARE(h.stopped.count(), 1);
        QCOMPARE(h.failed.count() + h.pix.count(), 0);
    }
};

// QTEST_MAIN also creates the application object, which must exist before any QPixmap is made. The
// moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAutomaticCounter)
#include "test_automatic_counter.moc"
