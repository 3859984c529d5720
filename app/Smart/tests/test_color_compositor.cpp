// ColorCompositor on its own work thread, driven as the image processing page
// drives it: sources arrive by queued signals and records are edited from the
// GUI thread. Every adjustment is pixel-checked against tables this test
// computes from the documented formulas; the pass rules count the passes.
#include "Smart/ColorCompositor.h"

#include <QImage>
#include <QThread>
#include <QtTest>

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

using Info = std::shared_ptr<CCProcessInfo>;

namespace {

// ---- Reference formulas -------------------------------------------------

uchar sat(float v)
{
    // Ties go to the even neighbour under the default rounding mode, so 12.5 gives 12 and 13.5
    // gives 14. The clamp must precede the cast, because converting a float outside 0..255 to
    // uchar is undefined.
    return static_cast<uchar>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

// Brightness offset for a value already in 0..100.
float brightnessBeta(int c, float gain)
{
    // The result is zero at 50 and grows evenly to both sides: 80 at full gain gives 30 / 50 × 128
    // = 76.8. The fraction is kept, and rounding happens once, when the caller adds it to the
    // pixel.
    return static_cast<float>(static_cast<double>(static_cast<float>(c - 50) * gain) / 50.0 * 128.0);
}

// Above 50 the result is how many input levels are cut off at each end; below 50 it is how many
// output levels stay unused at each end.
int contrastEdge(int c, float gain)
{
    // Gain shrinks the distance from 50, not the setting itself, so a weak dye pulls the contrast
    // towards neutral.
    const int d = std::abs(c - 50);
    if (c > 50) {
        // The scaled setting is truncated before the edge is rounded: c = 80 with dye 128 gives 30
        // × 0.502 + 50 = 65.06, so 65, and 65 × 1.92 - 96 = 28.8, so 29.
        const int k = static_cast<int>(static_cast<float>(d) * gain + 50.0f);
        return static_cast<int>(std::lround(k * 1.92 - 96.0));
    }
    // Truncation works against the lower side: c = 49 at any gain strictly between 0 and 1 already
    // lands on 49 and gives edge 1, while c = 51 at the same gain falls back to 50 and gives edge
    // 0.
    const int k = static_cast<int>(50.0f - static_cast<float>(d) * gain);
    return static_cast<int>(std::lround(55.0 - k * 1.1));
}

// Contrast table for a value already in 0..100.
std::array<uchar, 256> contrastTable(int c, float gain)
{
    std::array<uchar, 256> t{};
    const int edge = contrastEdge(c, gain);
    for (int i = 0; i < 256; ++i) {
        // The stretch uses integer division and drops the fraction: at edge 96, input 100 becomes
        // 255 × 4 / 63 = 16. With a gain of at most 1 the edge never passes 96, so the divisor
        // stays at 63 or more. The compressing branch rounds instead and then lifts the result by
        // the edge.
        if (c == 50)
            t[i] = static_cast<uchar>(i);
        else if (c > 50)
            t[i] = i < edge ? 0 : i > 255 - edge ? 255 : static_cast<uchar>(255 * (i - edge) / (255 - 2 * edge));
        else
            t[i] = static_cast<uchar>(static_cast<int>(std::round(i / (255.0 / (255 - 2 * edge))) + edge));
    }
    return t;
}

// Gamma exponent for a value already in 1..100.
float gammaExponent(int c, float gain)
{
    // Both branches reach exponent 1 when h is 50, but with different slopes: one step down adds
    // 0.08, one step up takes off 0.018. Exponents above 1 darken the mid-tones, those below 1
    // brighten them.
    if (c < 50) {
        const float h = 50.0f - static_cast<float>(50 - c) * gain;
        return std::clamp(static_cast<float>(5.0 - h * 0.08), 1.0f, 5.0f);
    }
    const float h = static_cast<float>(c - 50) * gain + 50.0f;
    return std::max(std::min(static_cast<float>(1.9 - h * 0.018), 1.0f), 0.1f);
}

std::array<uchar, 256> gammaTable(int c, float gain)
{
    std::array<uchar, 256> t{};
    const float e = gammaExponent(c, gain);
    // Entries are truncated, not rounded: at exponent 0.1 input 1 comes to about 146.5 and is
    // stored as 146. A product a hair under a whole number would lose a level, so the neutral
    // setting is copied straight through to be an exact identity.
    for (int i = 0; i < 256; ++i)
        t[i] = c == 50 ? static_cast<uchar>(i)
                       : static_cast<uchar>(static_cast<double>(std::pow(i * (1.0f / 255.0f), e)) * 255.0);
    return t;
}

// One plane value through tint and adjustments; values are the effective
// (already clamped) ones.
uchar referencePlane(uchar p, int dye, bool tint, int b, int c, int g)
{
    // The same gain tints the plane and weakens its three adjustments, so one setting can act
    // differently on the red, green and blue planes of a picture.
    const float gain = dye / 255.0f;
    float v = p;
    if (tint)
        v = sat(v * gain);
    // A plane with zero dye skips the adjustments. With tint it is already 0 here; without tint it
    // keeps its input values. Going on would send it through a gamma table of exponent 1, whose
    // truncation could still change a level.
    if (gain == 0.0f)
        return static_cast<uchar>(v);
    // The order is brightness, contrast, gamma, and the value is brought back to a whole 0..255
    // after each step. Swapping steps, or carrying fractions across them, would change the
    // expected pixels.
    if (b != 50)
        v = sat(v + brightnessBeta(b, gain));
    // Both tables are rebuilt for every value that gets here, which is affordable only because the
    // test pictures are small.
    v = contrastTable(c, gain)[static_cast<uchar>(v)];
    return gammaTable(g, gain)[static_cast<uchar>(v)];
}

// ---- Pictures -----------------------------------------------------------

// Every value 0..255 appears in every channel, each channel differently.
cv::Mat ramp(int rows = 3)
{
    // Multiplying by 7, which is odd, visits all 256 values once per row. The offset of 40 per row
    // makes the green rows differ, which is what reveals a vertical shift, as blue and red are the
    // same in every row.
    cv::Mat m(rows, 256, CV_8UC3);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 256; ++x)
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x), uchar((x * 7 + 40 * y) % 256), uchar(255 - x));
    return m;
}

// The colour arguments follow the BGR channel order, the reverse of record(), which takes red
// first.
cv::Mat solid(int rows, int cols, uchar b, uchar g, uchar r)
{
    return cv::Mat(rows, cols, CV_8UC3, cv::Scalar(b, g, r));
}

// A result image as BGR for comparison.
cv::Mat toMat(const QImage &image)
{
    // Converting first and reading through QRgb makes the comparison independent of the pixmap's
    // pixel format and row padding. The returned matrix owns its pixels.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    cv::Mat m(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(qBlue(c)), uchar(qGreen(c)), uchar(qRed(c)));
        }
    return m;
}

// Size and type are tested first because cv::norm raises an error on matrices that do not match. A
// largest absolute difference of 0 then means every channel value is equal.
bool same(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// Reads both matrices as three 8-bit channels, and the reported channel index is in BGR order, so
// 0 is blue. Equal pictures give an empty string.
QString firstDifference(const cv::Mat &got, const cv::Mat &want)
{
    if (got.size() != want.size())
        return QStringLiteral("size %1x%2, want %3x%4").arg(got.cols).arg(got.rows).arg(want.cols).arg(want.rows);
    for (int y = 0; y < got.rows; ++y)
        for (int x = 0; x < got.cols; ++x)
            for (int ch = 0; ch < 3; ++ch)
                if (got.at<cv::Vec3b>(y, x)[ch] != want.at<cv::Vec3b>(y, x)[ch])
                    return QStringLiteral("(%1,%2) channel %3: %4, want %5")
                        .arg(x).arg(y).arg(ch)
                        .arg(got.at<cv::Vec3b>(y, x)[ch]).arg(want.at<cv::Vec3b>(y, x)[ch]);
    return QString();
}

// Both arguments are expanded twice, so they must have no side effects. A failed check returns
// from the enclosing function, so use this only directly inside a test function.
#define COMPARE_MAT(got, want) QVERIFY2(same(got, want), qPrintable(firstDifference(got, want)))

// Builds a record with neutral adjustments and no shift, so the dye alone decides how the source
// changes.
Info record(const QString &name, int r = 255, int g = 255, int b = 255, bool enable = true)
{
    return std::make_shared<CCProcessInfo>(enable, false, r, g, b, false, 50, 50, 50, 0, 0, name, false);
}

// The page's side: signals queued to the engine on its work thread.
class Page : public QObject
{
    Q_OBJECT
signals:
    // The matrix travels by value, but a cv::Mat copy shares its pixels. A picture must therefore
    // not be written to after it has been emitted.
    void addCCImage(cv::Mat img, std::shared_ptr<CCProcessInfo> info);
    void removeCCImage(QString fileName);
    void updateCCImage(cv::Mat img, QString fileName);
    void removeCCAllImages();
    void ccUpdateResultImg();
};

// Runs one engine on its own thread and collects its results on the test's thread. Only the test's
// thread touches the results list, so it needs no lock, but new entries appear only when sync()
// delivers the posted calls.
struct Rig
{
    Rig()
    {
        // The engine has no parent, because Qt refuses to move an object with a parent to another
        // thread. The destructor therefore deletes it by hand.
        engine = new ColorCompositor;
        engine->moveToThread(&thread);
        // These connections become queued when a signal is emitted, since the engine then belongs
        // to another thread. Calls from the page reach it in the order they were emitted.
        QObject::connect(&page, &Page::addCCImage, engine, &ColorCompositor::onAddImage);
        QObject::connect(&page, &Page::removeCCImage, engine, &ColorCompositor::onRemoveImage);
        QObject::connect(&page, &Page::updateCCImage, engine, &ColorCompositor::onUpdateImage);
        QObject::connect(&page, &Page::removeCCAllImages, engine, &ColorCompositor::onRemoveAllImages);
        QObject::connect(&page, &Page::ccUpdateResultImg, engine, &ColorCompositor::onShouldUpdateResultImg);
        // Naming the page as context makes the lambda run on the page's thread. Without a context
        // object it would run on the work thread and race with the test over the results list.
        QObject::connect(engine, &ColorCompositor::showDstPix, &page,
                         [this](const QPixmap &pix) { results.push_back(toMat(pix.toImage())); });
        thread.start();
    }
    ~Rig()
    {
        // The event loop must have ended before the engine is deleted from this thread; otherwise
        // a slot could still be running on it.
        thread.quit();
        thread.wait();
        delete engine;
    }
    // Waits until the work thread has handled everything queued so far and
    // its results have reached this thread.
    void sync()
    {
        // The empty call queues up behind everything posted to the engine earlier, so its return
        // means those calls are done. It would deadlock if the engine lived on the calling thread.
        QMetaObject::invokeMethod(engine, [] {}, Qt::BlockingQueuedConnection);
        // The results are themselves queued calls to the page. No event loop runs inside a test
        // function, so they have to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    // Number of passes that ran during f.
    int passes(const std::function<void()> &f)
    {
        // The first sync takes in results still under way from earlier steps, so that they are not
        // counted against f. What is counted is emitted results: a pass that emits nothing adds 0.
        sync();
        const int before = results.size();
        f();
        sync();
        return results.size() - before;
    }
    // Does not wait for the engine, so call sync() or passes() first. Before any result it returns
    // an empty matrix, which fails a comparison with a real picture.
    cv::Mat last() const { return results.isEmpty() ? cv::Mat() : results.last(); }

    QThread thread;
    ColorCompositor *engine = nullptr;
    Page page;
    QVector<cv::Mat> results;
};

// Reference of one source (tint unless fromVideo or background).
cv::Mat referenceSource(const cv::Mat &in, int r, int g, int b, bool fromVideo, int br, int co, int ga)
{
    // The adjustments come in the order brightness, contrast, gamma, while onSetBGC takes gamma
    // before contrast, so callers swap the last two. The fromVideo flag only turns the tint off;
    // the dye still sets the strength of each adjustment.
    cv::Mat out(in.size(), CV_8UC3);
    const int dye[3] = {b, g, r};
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x)
            for (int ch = 0; ch < 3; ++ch)
                out.at<cv::Vec3b>(y, x)[ch] = referencePlane(in.at<cv::Vec3b>(y, x)[ch], dye[ch], !fromVideo, br, co, ga);
    return out;
}

// Positive dx moves the picture right and positive dy moves it up. With dx = 10, output column 10
// takes input column 0; with dy = 10, output row 0 takes input row 10. Pixels with no source stay
// black.
cv::Mat referenceShift(const cv::Mat &in, int dx, int dy)
{
    cv::Mat out = cv::Mat::zeros(in.size(), in.type());
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            const int sx = x - dx;
            const int sy = y + dy;
            if (sx >= 0 && sx < in.cols && sy >= 0 && sy < in.rows)
                out.at<cv::Vec3b>(y, x) = in.at<cv::Vec3b>(sy, sx);
        }
    return out;
}

} // namespace

// Expected pictures come from the reference functions above, and referenceAnchors() pins those to
// literal values. Each test that needs an engine builds its own Rig, so no sources or results
// carry over between tests.
class TestColorCompositor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Queued arguments are copied through Qt's meta-type system, so the types must be
        // registered before the first emit. The spellings with & register the same types under
        // their reference names.
        qRegisterMetaType<cv::Mat>("cv::Mat");
        qRegisterMetaType<cv::Mat>("cv::Mat&");
        qRegisterMetaType<std::shared_ptr<CCProcessInfo>>("std::shared_ptr<CCProcessInfo>");
        qRegisterMetaType<std::shared_ptr<CCProcessInfo>>("std::shared_ptr<CCProcessInfo>&");
    }

    // The reference formulas reproduce the documented anchor values.
    void referenceAnchors()
    {
        const struct { int c; int edge; } contrast[] = {{100, 96}, {0, 55}, {51, 2}, {49, 1}};
        for (const auto &row : contrast)
            QCOMPARE(contrastEdge(row.c, 1.0f), row.edge);
        const struct { int c; float e; } gamma[] = {{100, 0.1f}, {51, 0.982f}, {49, 1.08f}, {1, 4.92f}};
        // QCOMPARE compares floats with a small relative tolerance, so these exponents need not
        // match to the last bit.
        for (const auto &row : gamma)
            QCOMPARE(gammaExponent(row.c, 1.0f), row.e);
        QCOMPARE(brightnessBeta(0, 1.0f), -128.0f);
        QCOMPARE(brightnessBeta(100, 1.0f), 128.0f);
        // With edge 96, input 95 is just inside the black cut and 160 is the first value above 255
        // - 96 = 159, so both clipping limits are checked.
        const auto stretch = contrastTable(100, 1.0f);
        QCOMPARE(int(stretch[95]), 0);
        QCOMPARE(int(stretch[160]), 255);
        const auto compress = contrastTable(0, 1.0f);
        QCOMPARE(int(compress[0]), 55);
        QCOMPARE(int(compress[255]), 200);
    }

    void sourceAdjustments_data()
    {
        // The bgc and effective columns differ only where a setting is out of range: brightness
        // and contrast are held to 0..100, gamma to 1..100.
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("fromVideo");
        QTest::addColumn<QVector<int>>("bgc");      // brightness, gamma, contrast as set
        QTest::addColumn<QVector<int>>("effective"); // the same after clamping
        QTest::addColumn<QVector<int>>("dye");       // colour the reference uses

        using V = QVector<int>;
        QTest::newRow("neutral") << 255 << 255 << 255 << false << false << V{50, 50, 50} << V{50, 50, 50} << V{255, 255, 255};
        QTest::newRow("tint") << 255 << 128 << 0 << false << false << V{50, 50, 50} << V{50, 50, 50} << V{255, 128, 0};
        QTest::newRow("brightness up") << 255 << 255 << 255 << false << false << V{80, 50, 50} << V{80, 50, 50} << V{255, 255, 255};
        QTest::newRow("brightness 150 is 100") << 255 << 255 << 255 << false << false << V{150, 50, 50} << V{100, 50, 50} << V{255, 255, 255};
        QTest::newRow("brightness -7 is 0") << 255 << 255 << 255 << false << false << V{-7, 50, 50} << V{0, 50, 50} << V{255, 255, 255};
        QTest::newRow("contrast stretch 100") << 255 << 255 << 255 << false << false << V{50, 50, 100} << V{50, 50, 100} << V{255, 255, 255};
        QTest::newRow("contrast 51") << 255 << 255 << 255 << false << false << V{50, 50, 51} << V{50, 50, 51} << V{255, 255, 255};
        QTest::newRow("contrast 49") << 255 << 255 << 255 << false << false << V{50, 50, 49} << V{50, 50, 49} << V{255, 255, 255};
        QTest::newRow("contrast -5 is 0") << 255 << 255 << 255 << false << false << V{50, 50, -5} << V{50, 50, 0} << V{255, 255, 255};
        QTest::newRow("gamma 100") << 255 << 255 << 255 << false << false << V{50, 100, 50} << V{50, 100, 50} << V{255, 255, 255};
        QTest::newRow("gamma 51") << 255 << 255 << 255 << false << false << V{50, 51, 50} << V{50, 51, 50} << V{255, 255, 255};
        QTest::newRow("gamma 49") << 255 << 255 << 255 << false << false << V{50, 49, 50} << V{50, 49, 50} << V{255, 255, 255};
        QTest::newRow("gamma 0 is 1") << 255 << 255 << 255 << false << false << V{50, 0, 50} << V{50, 1, 50} << V{255, 255, 255};
        QTest::newRow("gamma 130 is 100") << 255 << 255 << 255 << false << false << V{50, 130, 50} << V{50, 100, 50} << V{255, 255, 255};
        // Unequal dyes must give each channel its own strength: brightness 70 adds about 40.2 to
        // red (dye 200) but only about 12.9 to green (dye 64).
        QTest::newRow("partial dye, all three") << 200 << 64 << 128 << false << false << V{70, 30, 80} << V{70, 30, 80} << V{200, 64, 128};
        QTest::newRow("partial dye, darker") << 90 << 255 << 10 << false << false << V{20, 90, 10} << V{20, 90, 10} << V{90, 255, 10};
        QTest::newRow("black dye") << 0 << 0 << 0 << false << false << V{100, 10, 90} << V{100, 10, 90} << V{0, 0, 0};
        // Untinted and with zero gain, this source must come through unchanged despite its strong
        // settings, whereas the row above turns black.
        QTest::newRow("black dye, fromVideo") << 0 << 0 << 0 << false << true << V{100, 10, 90} << V{100, 10, 90} << V{0, 0, 0};
        // No tint is applied, yet the dye still scales the adjustments: red gets them in full,
        // green not at all. For blue, contrast 70 shrinks to 60 and its edge from 38 to 19.
        QTest::newRow("fromVideo, gains") << 255 << 0 << 128 << false << true << V{80, 40, 70} << V{80, 40, 70} << V{255, 0, 128};
        // A background source counts as white whatever colour is stored, so the reference uses 255
        // for all three dyes and applies no tint.
        QTest::newRow("background, stored green") << 0 << 255 << 0 << true << false << V{30, 60, 70} << V{30, 60, 70} << V{255, 255, 255};
    }

    void sourceAdjustments()
    {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(bool, background);
        QFETCH(bool, fromVideo);
        QFETCH(QVector<int>, bgc);
        QFETCH(QVector<int>, effective);
        QFETCH(QVector<int>, dye);

        Rig rig;
        const cv::Mat in = ramp();
        auto info = std::make_shared<CCProcessInfo>(true, background, red, green, blue, fromVideo, 50, 50, 50, 0, 0,
                                                    QStringLiteral("src"), false);
        QCOMPARE(rig.passes([&] { emit rig.page.addCCImage(in, info); }), 1);
        // The settings arrive as an edit from the GUI thread, as the page makes them.
        const bool neutral = bgc == QVector<int>{50, 50, 50};
        // Setting the values a record already holds is no change, so the neutral rows expect no
        // further pass.
        QCOMPARE(rig.passes([&] { info->onSetBGC(bgc[0], bgc[1], bgc[2]); }), neutral ? 0 : 1);
        const cv::Mat want = referenceSource(in, dye[0], dye[1], dye[2], fromVideo || background, effective[0],
                                             effective[2], effective[1]);
        COMPARE_MAT(rig.last(), want);
        // This check does not go through the reference formulas: a white, neutral source has to
        // come out exactly as it went in.
        if (neutral && dye == QVector<int>{255, 255, 255})
            COMPARE_MAT(rig.last(), in);
    }

    void mergedAdjustments_data()
    {
        QTest::addColumn<QVector<int>>("bgc");
        QTest::addColumn<QVector<int>>("effective");
        using V = QVector<int>;
        QTest::newRow("brightness 0") << V{0, 50, 50} << V{0, 50, 50};
        QTest::newRow("brightness 200 is 100") << V{200, 50, 50} << V{100, 50, 50};
        QTest::newRow("contrast stretch") << V{50, 50, 85} << V{50, 50, 85};
        QTest::newRow("contrast -1 is 0") << V{50, 50, -1} << V{50, 50, 0};
        QTest::newRow("gamma 0 is 1") << V{50, 0, 50} << V{50, 1, 50};
        QTest::newRow("all three") << V{65, 35, 20} << V{65, 35, 20};
    }

    void mergedAdjustments()
    {
        QFETCH(QVector<int>, bgc);
        QFETCH(QVector<int>, effective);
        Rig rig;
        const cv::Mat in = ramp();
        // This add is not counted below, because passes() syncs before it starts counting.
        emit rig.page.addCCImage(in, record(QStringLiteral("src")));
        const Info merged = rig.engine->getMergedProcessInfo();
        QVERIFY(merged);
        QCOMPARE(rig.passes([&] { merged->onSetBGC(bgc[0], bgc[1], bgc[2]); }), 1);
        // The merged record works on the finished sum, so the reference uses no tint and full gain
        // in all channels.
        COMPARE_MAT(rig.last(), referenceSource(in, 255, 255, 255, true, effective[0], effective[2], effective[1]));
    }

    void shifts_data()
    {
        QTest::addColumn<bool>("merged");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("source right") << false << 10 << 0;
        QTest::newRow("source up") << false << 0 << 10;
        QTest::newRow("source left down") << false << -7 << -2;
        QTest::newRow("merged right up") << true << 3 << 4;
    }

    void shifts()
    {
        QFETCH(bool, merged);
        QFETCH(int, dx);
        QFETCH(int, dy);
        Rig rig;
        // A shift of 10 rows needs a picture taller than that; the default 3 rows would leave
        // nothing but black to compare.
        const cv::Mat in = ramp(20);
        const Info info = record(QStringLiteral("src"));
        emit rig.page.addCCImage(in, info);
        const Info target = merged ? rig.engine->getMergedProcessInfo() : info;
        QCOMPARE(rig.passes([&] { target->onSetMove(dx, dy); }), 1);
        const cv::Mat want = referenceShift(in, dx, dy);
        COMPARE_MAT(rig.last(), want);
        // The uncovered band is black.
        if (dx > 0)
            QCOMPARE(cv::countNonZero(rig.last().colRange(0, dx).reshape(1)), 0);
        // Moving up uncovers the bottom rows. The reshape to one channel is needed because
        // countNonZero accepts only single-channel input.
        if (dy > 0)
            QCOMPARE(cv::countNonZero(rig.last().rowRange(in.rows - dy, in.rows).reshape(1)), 0);
    }

    void sumSaturates()
    {
        Rig rig;
        emit rig.page.addCCImage(solid(4, 5, 200, 200, 200), record(QStringLiteral("a")));
        emit rig.page.addCCImage(solid(4, 5, 100, 150, 200), record(QStringLiteral("b"), 255, 0, 255));
        rig.sync();
        // Blue is 200 + 100 and red 200 + 200, both held at 255. Green stays at 200 because the
        // second source has no green dye.
        COMPARE_MAT(rig.last(), solid(4, 5, 255, 200, 255));
    }

    void passRules()
    {
        Rig rig;
        // No sources: nothing is emitted.
        QCOMPARE(rig.passes([&] { emit rig.page.ccUpdateResultImg(); }), 0);

        // None enabled and no earlier result: one black pixel.
        const Info a = record(QStringLiteral("a"), 255, 255, 255, false);
        // A source that is present but disabled still leads to an emitted result, unlike an empty
        // list.
        QCOMPARE(rig.passes([&] { emit rig.page.addCCImage(solid(6, 8, 10, 20, 30), a); }), 1);
        COMPARE_MAT(rig.last(), solid(1, 1, 0, 0, 0));

        // A disabled source edited while disabled is reprocessed once enabled.
        QCOMPARE(rig.passes([&] { a->onSetRGB(255, 0, 0); }), 1);
        COMPARE_MAT(rig.last(), solid(1, 1, 0, 0, 0));
        QCOMPARE(rig.passes([&] { a->onSetEnable(true); }), 1);
        // The red dye set while the source was disabled has taken effect: blue 10 and green 20
        // drop to 0, red 30 stays.
        COMPARE_MAT(rig.last(), solid(6, 8, 0, 0, 30));

        // Disabled again: black at the previous result's size.
        QCOMPARE(rig.passes([&] { a->onSetEnable(false); }), 1);
        COMPARE_MAT(rig.last(), solid(6, 8, 0, 0, 0));
        a->onSetEnable(true);

        // A source of another size than the first enabled one is left out,
        // until the first one is disabled.
        const Info big = record(QStringLiteral("big"));
        emit rig.page.addCCImage(solid(9, 9, 1, 2, 3), big);
        rig.sync();
        COMPARE_MAT(rig.last(), solid(6, 8, 0, 0, 30));
        QCOMPARE(rig.passes([&] { a->onSetEnable(false); }), 1);
        // With the first source off, the 9 × 9 one is now the first enabled source and sets the
        // output size.
        COMPARE_MAT(rig.last(), solid(9, 9, 1, 2, 3));

        // One pass per change; unchanged values and the live marker make none.
        QCOMPARE(rig.passes([&] {
                     big->onSetBGC(50, 50, 50);
                     big->onSetRGB(255, 255, 255);
                     big->setSelected(true);
                 }),
                 0);
        // Quick edits are not merged into one: three changes in a row give three results.
        QCOMPARE(rig.passes([&] {
                     big->onSetBGC(60, 50, 50);
                     big->onSetBGC(61, 50, 50);
                     big->onSetMove(1, 0);
                 }),
                 3);
    }

    void removeAndUpdateByName()
    {
        Rig rig;
        const Info first = record(QStringLiteral("dup"), 255, 0, 0);
        const Info second = record(QStringLiteral("dup"), 0, 255, 0);
        const Info other = record(QStringLiteral("other"), 0, 0, 255);
        emit rig.page.addCCImage(solid(2, 3, 100, 100, 100), first);
        emit rig.page.addCCImage(solid(2, 3, 100, 100, 100), second);
        emit rig.page.addCCImage(solid(2, 3, 100, 100, 100), other);
        rig.sync();
        // Each source contributes one channel: the first red, the second green, the third blue.
        // Later checks can therefore read from the colour which sources are still there.
        COMPARE_MAT(rig.last(), solid(2, 3, 100, 100, 100));

        // Update replaces the first match only; empty inputs run no pass, an
        // unknown name still does.
        QCOMPARE(rig.passes([&] { emit rig.page.updateCCImage(solid(2, 3, 50, 50, 50), QStringLiteral("dup")); }), 1);
        // Only red falls to 50. Green would fall too if the update had reached the second source
        // of that name.
        COMPARE_MAT(rig.last(), solid(2, 3, 100, 100, 50));
        QCOMPARE(rig.passes([&] { emit rig.page.updateCCImage(cv::Mat(), QStringLiteral("dup")); }), 0);
        QCOMPARE(rig.passes([&] { emit rig.page.updateCCImage(solid(2, 3, 9, 9, 9), QString()); }), 0);
        // Names are matched with case. The unknown name still costs a pass, but the picture stays
        // the same.
        QCOMPARE(rig.passes([&] { emit rig.page.updateCCImage(solid(2, 3, 9, 9, 9), QStringLiteral("DUP")); }), 1);
        COMPARE_MAT(rig.last(), solid(2, 3, 100, 100, 50));

        // Removal takes every source of the name; an empty name runs no pass.
        QCOMPARE(rig.passes([&] { emit rig.page.removeCCImage(QString()); }), 0);
        QCOMPARE(rig.passes([&] { emit rig.page.removeCCImage(QStringLiteral("nothing")); }), 1);
        QCOMPARE(rig.passes([&] { emit rig.page.removeCCImage(QStringLiteral("dup")); }), 1);
        COMPARE_MAT(rig.last(), solid(2, 3, 100, 0, 0));
        // A removed record no longer recomposes.
        QCOMPARE(rig.passes([&] { first->onSetRGB(1, 2, 3); }), 0);

        // Removing the last source keeps the last result: no pass emits.
        QCOMPARE(rig.passes([&] { emit rig.page.removeCCImage(QStringLiteral("other")); }), 0);
        // The new source's own result is taken in by the sync at the start of the next passes()
        // call, so only the two calls inside it are counted.
        emit rig.page.addCCImage(solid(2, 3, 7, 7, 7), record(QStringLiteral("x")));
        QCOMPARE(rig.passes([&] {
                     emit rig.page.removeCCAllImages();
                     emit rig.page.ccUpdateResultImg();
                 }),
                 0);
    }

    void otherSourceTypesBecomeBgr_data()
    {
        QTest::addColumn<cv::Mat>("source");
        QTest::addColumn<cv::Mat>("asBgr");
        QTest::newRow("grey") << cv::Mat(2, 3, CV_8UC1, cv::Scalar(77)) << solid(2, 3, 77, 77, 77);
        // 2570 is 10 × 257 and 65535 is 255 × 257, so scaling the full 16-bit range to 8 bits
        // gives exactly 10 and 255.
        QTest::newRow("16-bit") << cv::Mat(2, 3, CV_16UC3, cv::Scalar(0, 257 * 10, 65535)) << solid(2, 3, 0, 10, 255);
        // The fourth channel is dropped and does not affect the other three.
        QTest::newRow("four channels") << cv::Mat(2, 3, CV_8UC4, cv::Scalar(1, 2, 3, 4)) << solid(2, 3, 1, 2, 3);
    }

    void otherSourceTypesBecomeBgr()
    {
        QFETCH(cv::Mat, source);
        QFETCH(cv::Mat, asBgr);
        Rig rig;
        QCOMPARE(rig.passes([&] { emit rig.page.addCCImage(source, record(QStringLiteral("odd"))); }), 1);
        COMPARE_MAT(rig.last(), asBgr);
        // An update has to convert the picture just as an add does, so the same source must give
        // the same result by both routes.
        QCOMPARE(rig.passes([&] { emit rig.page.updateCCImage(source.clone(), QStringLiteral("odd")); }), 1);
        COMPARE_MAT(rig.last(), asBgr);
    }

    void mergedRecordSwap()
    {
        Rig rig;
        emit rig.page.addCCImage(solid(2, 2, 40, 40, 40), record(QStringLiteral("src")));
        rig.sync();
        const Info original = rig.engine->getMergedProcessInfo();
        Info latest;
        // The page reads the pointer while the work thread replaces it.
        for (int i = 0; i < 200; ++i) {
            latest = std::make_shared<CCProcessInfo>(true, false, 255, 255, 255, false, 50, 50, 50, 0, 0, QString(), false);
            // The lambda holds its own shared pointer, which keeps the record alive until the work
            // thread runs the call, even though the loop has already replaced the local one.
            QMetaObject::invokeMethod(rig.engine, [engine = rig.engine, latest] { engine->onSetMergedProcessInfo(latest); });
            QVERIFY(rig.engine->getMergedProcessInfo());
        }
        rig.sync();
        // Queued calls run in order, so after the sync the last record posted must be the one in
        // place.
        QCOMPARE(rig.engine->getMergedProcessInfo(), latest);
        // A replaced record must be cut off from the engine; an edit to it that still caused a
        // pass would show up here.
        QCOMPARE(rig.passes([&] { original->onSetBGC(0, 50, 50); }), 0);
        QCOMPARE(rig.passes([&] { latest->onSetBGC(100, 50, 50); }), 1);
        // Brightness 100 adds 128 to the source's 40.
        COMPARE_MAT(rig.last(), solid(2, 2, 168, 168, 168));
    }

    void recordSignals()
    {
        CCProcessInfo info(true, false, 10, 20, 30, false, 50, 50, 50, 0, 0, QStringLiteral("n"), false);
        QStringList log;
        connect(&info, &CCProcessInfo::processInfoChanged, this, [&] { log << QStringLiteral("changed"); });
        connect(&info, &CCProcessInfo::rgbChanged, this,
                [&](int r, int g, int b) { log << QStringLiteral("rgb %1 %2 %3").arg(r).arg(g).arg(b); });
        connect(&info, &CCProcessInfo::backgroundChanged, this,
                [&](bool on) { log << QStringLiteral("background %1").arg(on); });
        // This also clears the initial flag. Left set, it would make the first case below, which
        // expects no change, fail.
        QVERIFY(info.takeDirty()); // dirty from construction

        // The cases share one record and depend on their order: the colour set by the "rgb" case
        // is the one that "background off" announces again.
        const struct
        {
            const char *name;
            std::function<void()> act;
            QStringList expected;
        } cases[] = {
            {"enable same", [&] { info.onSetEnable(true); }, {}},
            {"enable", [&] { info.onSetEnable(false); }, {"changed"}},
            {"rgb same", [&] { info.onSetRGB(10, 20, 30); }, {}},
            {"rgb", [&] { info.onSetRGB(1, 2, 3); }, {"changed", "rgb 1 2 3"}},
            {"move same", [&] { info.onSetMove(0, 0); }, {}},
            {"move", [&] { info.onSetMove(0, 4); }, {"changed"}},
            {"bgc same", [&] { info.onSetBGC(50, 50, 50); }, {}},
            {"bgc", [&] { info.onSetBGC(50, 50, 51); }, {"changed"}},
            {"background same", [&] { info.onSetBackground(false); }, {}},
            {"background on", [&] { info.onSetBackground(true); }, {"changed", "background 1"}},
            {"background off", [&] { info.onSetBackground(false); }, {"changed", "background 0", "rgb 1 2 3"}},
            {"selected", [&] { info.setSelected(true); }, {}},
        };
        for (const auto &c : cases) {
            log.clear();
            c.act();
            QVERIFY2(log == c.expected, qPrintable(QStringLiteral("%1: %2").arg(c.name, log.join(", "))));
            // The flag must be set exactly when signals are expected, and taking it resets it for
            // the next case.
            QVERIFY2(info.takeDirty() == !c.expected.isEmpty(), c.name);
        }
        QVERIFY(info.isSelected());

        // Being a background only hides the stored colour: white is reported while it is on, and
        // the earlier 1, 2, 3 returns once it is off.
        int r = 0, g = 0, b = 0;
        info.onSetBackground(true);
        info.getRGB(r, g, b);
        QCOMPARE(QVector<int>({r, g, b}), QVector<int>({255, 255, 255}));
        info.onSetBackground(false);
        info.getRGB(r, g, b);
        QCOMPARE(QVector<int>({r, g, b}), QVector<int>({1, 2, 3}));
    }
};

// The macro supplies the application object that QPixmap and posted events need. The moc file is
// included after the classes because they declare Q_OBJECT in this source file.
QTEST_MAIN(TestColorCompositor)
#include "test_color_compositor.moc"
