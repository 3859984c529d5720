// Counting benchmark: the counter's fast recount (mask, contours and
// measures, drawing, pixmap) per method at 1920x1080 and 3840x2160 with
// hundreds of blobs, beside bare OpenCV on the same picture (threshold,
// findContours, area, length, moments); and the cell measurements computed
// within each label's box beside the plain whole-image scans, at 100 and
// 2000 labels. Given segmora's plugin folder and a benchmark model made by
// segmora/tools/make_models.py (bench OUTDIR 512), it also runs the cell
// count: the model's own time beside the whole high-quality recount.
#include "Smart/automaticcounter/AutomaticCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// Odd on purpose of the median: with five sorted times the middle one, index 2, is a real
// measurement. The recount loop below also compares its image count with this number.
constexpr int kRuns = 5;

// Times each call separately and returns the middle time, so one slow first call or interruption
// does not shift the figure. With an even number of runs it gives the upper of the two middle
// times. `runs` must be at least 1, because an empty list has no middle element.
double medianMs(const std::function<void()> &run, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Green discs on black, in a grid of cells, radius varying.
QImage blobPicture(int width, int height, int blobs)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 200, 0));
    const int columns = static_cast<int>(std::ceil(std::sqrt(blobs * double(width) / height)));
    // Integer division rounded up, so the grid has room for each blob. 400 blobs at 1920x1080 give
    // 27 columns, then (400 + 26) / 27 = 15 rows, or 405 cells of 71x72 pixels.
    const int rows = (blobs + columns - 1) / columns;
    const int cw = width / columns, ch = height / rows;
    // The fixed seed repeats the same radii on each run of the benchmark, so timings stay
    // comparable.
    std::mt19937 random(7);
    for (int i = 0; i < blobs; ++i) {
        // The radius stays below half a cell, which keeps neighbouring discs apart and countable
        // one by one: 71 / 2 - 2 leaves 33, less 0 to 4, so 29 to 33. The floor of 3 keeps a disc
        // visible in tiny cells, where that separation no longer holds.
        const int r = std::max(3, std::min(cw, ch) / 2 - 2 - int(random() % 5));
        p.drawEllipse(QPoint((i % columns) * cw + cw / 2, (i / columns) * ch + ch / 2), r, r);
    }
    return image;
}

// Draws filled discs whose pixel value is their label, 1 to `labels`, with 0 as background. The
// 16-bit pixels limit `labels` to 65535. For 2000 labels at 1920x1080 the cells are 32x31 pixels
// and the radius is 14.
cv::Mat labelPicture(int width, int height, int labels)
{
    cv::Mat m = cv::Mat::zeros(height, width, CV_16UC1);
    const int columns = static_cast<int>(std::ceil(std::sqrt(labels * double(width) / height)));
    const int rows = (labels + columns - 1) / columns;
    const int cw = width / columns, ch = height / rows;
    for (int i = 0; i < labels; ++i)
        cv::circle(m, {(i % columns) * cw + cw / 2, (i / columns) * ch + ch / 2}, std::min(cw, ch) / 2 - 1,
                   cv::Scalar(i + 1), cv::FILLED);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name when the application object is built, so this has to come first.
    // QPixmap in turn needs that object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const char *names[] = {"otsu dark", "otsu bright", "grey", "rgb", "hsv", "colour cube"};

    std::printf("fast recount, median of %d runs, ms\n", kRuns);
    std::printf("%-10s %-12s %10s %14s\n", "size", "method", "counter", "bare OpenCV");
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const QImage picture = blobPicture(size.width(), size.height(), 400);
        // Bare OpenCV: Otsu threshold, contours, area, length, moments.
        cv::Mat bgr(picture.height(), picture.width(), CV_8UC3);
        // The inner Mat only borrows the QImage's pixels, and the row stride is passed because
        // QImage may pad its rows. The conversion lies outside the timed part, so the bare figure
        // excludes it.
        cv::cvtColor(cv::Mat(picture.height(), picture.width(), CV_8UC3, const_cast<uchar *>(picture.constBits()),
                             picture.bytesPerLine()),
                     bgr, cv::COLOR_RGB2BGR);
        const double bare = medianMs([&] {
            cv::Mat grey, mask;
            cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
            cv::threshold(grey, mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
            std::vector<std::vector<cv::Point>> contours;
            cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
            // Summing the measures keeps their results in use, so the optimiser cannot drop the
            // work being timed. The sum is not negative, so the print below does not run.
            double sink = 0;
            for (const auto &c : contours)
                sink += cv::contourArea(c) + cv::arcLength(c, true) + cv::moments(c).m00;
            if (sink < 0)
                std::puts("");
        });
        for (int method = 0; method < 6; ++method) {
            AutomaticCounter counter;
            // Otsu dark counts the background, with the blobs as its holes.
            counter.onSetMethod(static_cast<AutomaticCounter::Method>(method));
            // The ranges are chosen around the disc colour (0, 200, 0): its grey level is about
            // 117, and in OpenCV's 8-bit HSV it is 60, 255, 200.
            counter.onSetGrayHistParams({{0, 100, 255}});
            counter.onSetRGBHistParams({{0, 0, 50}, {1, 150, 255}, {2, 0, 50}});
            counter.onSetHSVHistParams({{0, 50, 70}, {1, 100, 255}, {2, 100, 255}});
            counter.onSetColorBlockingParams({QColor(0, 200, 0), QColor(10, 10, 10), true});
            counter.onSetOriginImage(QPixmap::fromImage(picture));
            counter.onStart();
            int found = 0;
            // Connected only after the set-up calls, so images emitted during those are not
            // counted.
            QObject::connect(&counter, &AutomaticCounter::showDstPix, [&] { ++found; });
            const double ours = medianMs(
                [&] { counter.onSetCountProcessParams({}, {}, QColor(255, 255, 0), QColor(0, 0, 255)); });
            std::printf("%4dx%-5d %-12s %10.1f %14.1f\n", size.width(), size.height(), names[method], ours, bare);
            // One image per timed call is expected; any other count means the time above does not
            // stand for complete recounts.
            if (found != kRuns)
                std::printf("  (recount produced %d of %d images)\n", found, kRuns);
        }
    }

    std::printf("\ncell measurements, median of %d runs, ms (1920x1080 labels)\n", kRuns);
    std::printf("%-8s %14s %14s\n", "labels", "within boxes", "plain (1 run)");
    for (const int labels : {100, 2000}) {
        const cv::Mat m = labelPicture(1920, 1080, labels);
        const double boxes = medianMs([&] { AutomaticCounter::measureLabels(m, labels); });
        const double plain = medianMs([&] {
            std::vector<std::vector<cv::Point>> contours;
            AutomaticCounter::labelContours(m, labels, contours);
            AutomaticCounter::labelPerimeters(m, labels);
            AutomaticCounter::labelCentroids(m);
        }, 1);
        std::printf("%-8d %14.1f %14.1f\n", labels, boxes, plain);
    }

    if (argc < 3) {
        std::printf("\n(cell run skipped: bench_counting PLUGIN_DIR BENCH_MODEL_512)\n");
        return 0;
    }
    const QString folder = QCoreApplication::applicationDirPath();
    QDir().mkpath(folder + "/plugins");
    QDir().mkpath(folder + "/model");
    // QFile::copy does not overwrite, so an older copy must be removed first or it would stay in
    // use.
    for (const char *name : {"libsegmora.so", "libonnxruntime.so.1"}) {
        QFile::remove(folder + "/plugins/" + name);
        QFile::copy(QString(argv[1]) + "/" + name, folder + "/plugins/" + name);
    }
    QFile::remove(folder + "/model/dravik_cell.onnx");
    QFile::copy(argv[2], folder + "/model/dravik_cell.onnx");

    std::printf("\ncell run at 512x512 (the model's size), median of %d runs, ms\n", kRuns);
    std::printf("%-8s %10s %14s %10s %12s\n", "labels", "model", "whole recount", "measures", "of model");
    AutomaticCounter counter;
    // A second, separate loader lets the model be timed without the counter's work around it.
    Cyto3Loader loader;
    if (!counter.loadModel()
        || !loader.load(folder + "/model/dravik_cell.onnx", 4, QStringLiteral("cpu"))) {
        std::printf("model not loadable: %s\n", qPrintable(loader.lastError()));
        return 1;
    }
    counter.setCountBaseInfo({AutomaticCounter::HighQuality, 30.0, true});
    counter.onSetCountProcessParams({}, {}, QColor(255, 255, 0), QColor(0, 0, 255));
    for (const int labels : {100, 2000}) {
        // Labels drawn as red + 256 x green, which the model echoes.
        const cv::Mat m = labelPicture(512, 512, labels);
        cv::Mat rgb(512, 512, CV_8UC3, cv::Scalar(0, 0, 0));
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                // The label is split over two 8-bit channels: 300 becomes red 44 and green 1, and
                // 44 + 256 x 1 gives 300 again. Labels above 255 would not fit in one channel.
                const int l = m.at<ushort>(y, x);
                rgb.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(l % 256), uchar(l / 256), 0);
            }
        const QImage picture(rgb.data, 512, 512, int(rgb.step), QImage::Format_RGB888);
        // The QImage above only wraps the Mat's memory; the copy gives the pixmap a source with
        // its own pixels.
        const QPixmap pixmap = QPixmap::fromImage(picture.copy());
        cv::Mat out;
        const double model = medianMs([&] {
            loader.preprocess(rgb, out, {0.0, 0.0}, 30, 0.f, 200, 0.4f, 15);
        });
        counter.onStart();
        // Handing over the picture is what sets off the recount here, so each run passes the same
        // pixmap again.
        const double whole = medianMs([&] { counter.onSetOriginImage(pixmap); });
        const double measures = medianMs([&] { AutomaticCounter::measureLabels(m, labels); });
        std::printf("%-8d %10.1f %14.1f %10.1f %11.1f%%\n", labels, model, whole, measures, 100.0 * measures / model);
    }
    return 0;
}
