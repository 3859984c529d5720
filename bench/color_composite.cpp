// Colour-compositing benchmark: one composition pass with four sources (three
// tinted, adjusted and shifted fluorescence channels and the live frame) at
// 1920x1080 and 3840x2160, one source updated per pass as the live frame
// would be. Beside it runs the same work with bare OpenCV calls (split,
// convertTo, LUT, merge, warpAffine, add) on the same pictures. Target: one
// pass within a frame interval at 30 frames/s (33.3 ms) at 1920x1080 on two
// cores.
#include "BenchTools.h"

#include "Smart/ColorCompositor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPasses = 30;

cv::Mat noisePicture(int width, int height, int seed)
{
    cv::Mat m(height, width, CV_8UC3);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(m, m, cv::Size(9, 9), 0);
    return m;
}

struct Channel
{
    int red, green, blue;
    int brightness, gamma, contrast;
    int moveX, moveY;
    bool fromVideo;
};

const Channel kChannels[4] = {
    {0, 107, 255, 60, 45, 70, 3, -2, false}, // DAPI-like blue
    {29, 255, 0, 55, 60, 40, -4, 1, false},  // FITC-like green
    {255, 39, 0, 40, 55, 65, 0, 5, false},   // TRITC-like red
    {255, 255, 255, 52, 48, 55, 0, 0, true}, // the live frame
};

// The same arithmetic as one source's processing, written with the plain
// OpenCV calls and tables built once.
struct BareSource
{
    explicit BareSource(const Channel &c)
        : channel(c)
    {
        const float fractions[3] = {c.blue / 255.0f, c.green / 255.0f, c.red / 255.0f};
        for (int p = 0; p < 3; ++p) {
            gain[p] = fractions[p];
            beta[p] = static_cast<float>((c.brightness - 50) * gain[p] / 50.0 * 128.0);
            table[p] = cv::Mat(1, 256, CV_8U);
            for (int i = 0; i < 256; ++i) {
                // A contrast stretch followed by a gamma curve, folded in one table.
                const double stretched = std::clamp((i - 128) * (1.0 + (c.contrast - 50) / 100.0) + 128, 0.0, 255.0);
                table[p].at<uchar>(i) = cv::saturate_cast<uchar>(std::pow(stretched / 255.0, 50.0 / c.gamma) * 255.0);
            }
        }
        shift = cv::Matx23f(1, 0, float(c.moveX), 0, 1, float(-c.moveY));
    }
    cv::Mat run(const cv::Mat &image) const
    {
        std::vector<cv::Mat> planes;
        cv::split(image, planes);
        for (int p = 0; p < 3; ++p) {
            if (!channel.fromVideo)
                planes[p].convertTo(planes[p], -1, gain[p]);
            if (gain[p] == 0.0f)
                continue;
            planes[p].convertTo(planes[p], -1, 1.0, beta[p]);
            cv::LUT(planes[p], table[p], planes[p]);
        }
        cv::Mat merged, out;
        cv::merge(planes, merged);
        if (channel.moveX == 0 && channel.moveY == 0)
            return merged;
        cv::warpAffine(merged, out, shift, merged.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        return out;
    }
    Channel channel;
    float gain[3];
    float beta[3];
    cv::Mat table[3];
    cv::Matx23f shift;
};

void runSize(int width, int height)
{
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(noisePicture(width, height, i + 1));
    const cv::Mat frames[2] = {noisePicture(width, height, 11), noisePicture(width, height, 12)};

    // Ours: the engine, driven directly on this thread (its own signal runs
    // the pass synchronously), including the pixmap it emits.
    ColorCompositor engine;
    int emitted = 0;
    QObject::connect(&engine, &ColorCompositor::showDstPix, [&emitted](const QPixmap &) { ++emitted; });
    std::vector<std::shared_ptr<CCProcessInfo>> infos;
    for (int i = 0; i < 4; ++i) {
        const Channel &c = kChannels[i];
        infos.push_back(std::make_shared<CCProcessInfo>(true, false, c.red, c.green, c.blue, c.fromVideo,
                                                        c.brightness, c.gamma, c.contrast, c.moveX, c.moveY,
                                                        QStringLiteral("source%1").arg(i), i == 3));
        engine.onAddImage(pictures[i], infos.back());
    }
    int turn = 0;
    const double ours = bench::medianMs([&] {
        engine.onUpdateImage(frames[turn++ % 2], QStringLiteral("source3"));
    }, kPasses);

    // Reference: the live source reprocessed, the sum of the four, the
    // merged record's neutral copy, the BGR-to-RGB conversion of the result.
    std::vector<BareSource> bare;
    std::vector<cv::Mat> cached;
    for (int i = 0; i < 4; ++i) {
        bare.emplace_back(kChannels[i]);
        cached.push_back(bare.back().run(pictures[i]));
    }
    turn = 0;
    cv::Mat sum, rgb;
    const double reference = bench::medianMs([&] {
        cached[3] = bare[3].run(frames[turn++ % 2]);
        sum = cached[0].clone();
        for (int i = 1; i < 4; ++i)
            cv::add(sum, cached[i], sum);
        cv::cvtColor(sum, rgb, cv::COLOR_BGR2RGB);
    }, kPasses);

    std::printf("%4dx%-4d  ours %7.2f ms/pass   bare OpenCV %7.2f ms/pass   ratio %.2f   (%d results)\n", width,
                height, ours, reference, ours / reference, emitted);
    if (width == 1920)
        std::printf("           target 33.33 ms (30 frames/s): %s\n", ours <= 1000.0 / 30 ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::bindToTwoCores(app.arguments());
    std::printf("colour compositing: 4 sources, the live source updated every pass, median of %d passes\n", kPasses);
    runSize(1920, 1080);
    runSize(3840, 2160);
    return 0;
}
