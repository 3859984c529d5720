// Focus fusion benchmark: static series of 8 and 16 pictures at 1920x1080
// and 2592x1944, fused by both static methods of PicAnalyse and, on the same
// files, by enfuse with its focus-stacking options. Prints time, time ratio,
// and PSNR, SSIM and variance of the Laplacian against the all-in-focus
// picture, with the processor seconds beside the wall time (less disturbed
// by other load); then live frames per second of each live method at
// 1920x1080.
// Arguments: --quick (1920x1080 with 8 pictures only), --case WxHxN (that
// series only, e.g. 1920x1080x16), --no-enfuse (our methods alone, for
// profiling), --runs N (each static method N times: min / median / max),
// --all-cores (else bound to two cores, enfuse too).
#include "BenchTools.h"
#include "Smart/PicAnalyse.h"
#include "Smart/tests/FocusSeries.h"
#include "frame/RGB24Buffer.h"
#include "frame/MatConversions.h"
#include "frame/VideoFrameConversions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace focusseries;

namespace {

struct Quality
{
    double psnr, ssim, sharpness;
};

double ssim(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat x, y;
    cv::cvtColor(a, x, cv::COLOR_BGR2GRAY);
    cv::cvtColor(b, y, cv::COLOR_BGR2GRAY);
    x.convertTo(x, CV_32F);
    y.convertTo(y, CV_32F);
    const double c1 = 6.5025, c2 = 58.5225;
    cv::Mat mx, my, sxx, syy, sxy;
    const cv::Size k(11, 11);
    cv::GaussianBlur(x, mx, k, 1.5);
    cv::GaussianBlur(y, my, k, 1.5);
    cv::GaussianBlur(x.mul(x), sxx, k, 1.5);
    cv::GaussianBlur(y.mul(y), syy, k, 1.5);
    cv::GaussianBlur(x.mul(y), sxy, k, 1.5);
    sxx -= mx.mul(mx);
    syy -= my.mul(my);
    sxy -= mx.mul(my);
    cv::Mat num = (2 * mx.mul(my) + c1).mul(2 * sxy + c2);
    cv::Mat den = (mx.mul(mx) + my.mul(my) + c1).mul(sxx + syy + c2);
    cv::Mat map;
    cv::divide(num, den, map);
    return cv::mean(map)[0];
}

double laplacianVariance(const cv::Mat &picture)
{
    cv::Mat grey, lap;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::Laplacian(grey, lap, CV_64F);
    cv::Scalar mean, dev;
    cv::meanStdDev(lap, mean, dev);
    return dev[0] * dev[0];
}

Quality quality(const cv::Mat &fused, const cv::Mat &sharp)
{
    return {psnr(fused, sharp, 16), ssim(fused, sharp), laplacianVariance(fused)};
}


// One static run; the fused picture and the seconds it took.
cv::Mat runStatic(const std::vector<cv::Mat> &pictures, int method, double &seconds, double &cpu)
{
    const double cpu0 = bench::processCpuSeconds();
    PicAnalyse engine;
    cv::Mat fused;
    QObject::connect(&engine, &PicAnalyse::showDstPix,
                     [&](const QPixmap &p) { fused = QImageToMat(p.toImage()); });
    QElapsedTimer timer;
    timer.start();
    engine.setStaticImages(pictures);
    engine.setStaticFusionMethod(method);
    engine.setStaticFusion(1);
    engine.onStart();
    seconds = timer.nsecsElapsed() / 1e9;
    cpu = bench::processCpuSeconds() - cpu0;
    return fused;
}

// enfuse on the written files; the fused picture and the seconds it took.
cv::Mat runEnfuse(const QStringList &files, const QString &output, double &seconds, double &cpu)
{
    const double cpu0 = bench::childrenCpuSeconds();
    QStringList arguments{"--exposure-weight=0", "--saturation-weight=0", "--contrast-weight=1", "--hard-mask",
                          "-o", output};
    arguments += files;
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start("enfuse", arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "enfuse failed: %s\n", process.readAllStandardError().constData());
        seconds = 0;
        return {};
    }
    seconds = timer.nsecsElapsed() / 1e9;
    cpu = bench::childrenCpuSeconds() - cpu0;
    return cv::imread(output.toStdString(), cv::IMREAD_COLOR);
}

struct Options
{
    bool enfuse = true;
    int runs = 1;
};

// Seconds of runs repeated calls: min, median, max.
struct Times
{
    double min = 0, median = 0, max = 0;
};
Times times(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    if (seconds.empty())
        return {};
    return {seconds.front(), seconds[seconds.size() / 2], seconds.back()};
}

void printRow(const char *name, const Times &t, double reference, const Times &cpu, double cpuReference,
              const Quality &q, int runs)
{
    std::printf("  %-16s %8.2f s  %7.2fx  cpu %6.2f s %6.2fx  PSNR %6.2f dB  SSIM %.4f  var(Laplacian) %9.1f", name,
                t.median, t.median > 0 ? reference / t.median : 0.0, cpu.median,
                cpu.median > 0 ? cpuReference / cpu.median : 0.0, q.psnr, q.ssim, q.sharpness);
    if (runs > 1)
        std::printf("   (%d runs: min %.2f  median %.2f  max %.2f s)", runs, t.min, t.median, t.max);
    std::printf("\n");
}

void benchStatic(cv::Size size, int count, const QTemporaryDir &dir, const Options &options)
{
    const cv::Mat sharp = sharpPicture(size);
    const std::vector<cv::Mat> pictures = series(sharp, depthMap(size), count);
    QStringList files;
    if (options.enfuse)
        for (int i = 0; i < count; ++i) {
            const QString file = dir.filePath(QString("p%1_%2.tif").arg(size.width).arg(i));
            cv::imwrite(file.toStdString(), pictures[i]);
            files << file;
        }
    std::printf("%dx%d, %d pictures (all-in-focus reference; time ratio = enfuse / ours, medians)\n", size.width,
                size.height, count);
    double best = 0;
    for (const cv::Mat &p : pictures)
        best = std::max(best, psnr(p, sharp, 16));
    std::printf("  best single picture: PSNR %.2f dB\n", best);

    double enfuseTime = 0, enfuseCpu = 0;
    if (options.enfuse) {
        std::vector<double> seconds, cpus;
        cv::Mat enfused;
        for (int run = 0; run < options.runs; ++run) {
            double t = 0, c = 0;
            enfused = runEnfuse(files, dir.filePath("enfuse.tif"), t, c);
            if (enfused.empty())
                break;
            seconds.push_back(t);
            cpus.push_back(c);
        }
        if (!enfused.empty()) {
            const Times t = times(seconds), c = times(cpus);
            enfuseTime = t.median;
            enfuseCpu = c.median;
            printRow("enfuse", t, enfuseTime, c, enfuseCpu, quality(enfused, sharp), options.runs);
        }
    }
    const struct
    {
        const char *name;
        int method;
    } methods[] = {{"guided filter", 0}, {"multi-scale", 3}};
    for (const auto &m : methods) {
        std::vector<double> seconds, cpus;
        cv::Mat fused;
        for (int run = 0; run < options.runs; ++run) {
            double t = 0, c = 0;
            fused = runStatic(pictures, m.method, t, c);
            seconds.push_back(t);
            cpus.push_back(c);
        }
        printRow(m.name, times(seconds), enfuseTime, times(cpus), enfuseCpu, quality(fused, sharp), options.runs);
    }
}

void benchLive(cv::Size size)
{
    const cv::Mat sharp = sharpPicture(size);
    const cv::Mat depth = depthMap(size);
    const int frames = 12;
    QVector<VideoFrame> videoFrames;
    for (int k = 0; k < frames; ++k) {
        const cv::Mat f = focusPicture(sharp, depth, float(k) / (frames - 1));
        auto buffer = RGB24Buffer::Create(size.width, size.height);
        cv::Mat rgb(size.height, size.width, CV_8UC3, buffer->MutableData(), buffer->Stride());
        cv::cvtColor(f, rgb, cv::COLOR_BGR2RGB);
        videoFrames.append(VideoFrame(buffer, 0));
    }
    std::printf("live, direct mode, %dx%d, %d frames\n", size.width, size.height, frames);
    const char *names[] = {"fast", "medium", "slow"};
    for (int method = 0; method < 3; ++method) {
        for (bool align : {false, true}) {
            PicAnalyse engine;
            engine.setImgFilterMode(0);
            engine.setFusionMode(method);
            engine.setImgAlign(align);
            cv::Mat last;
            QObject::connect(&engine, &PicAnalyse::showDstPix,
                             [&](const QPixmap &p) { last = QImageToMat(p.toImage()); });
            engine.onStart();
            engine.onRecvVideoFrame(videoFrames[0]);
            QElapsedTimer timer;
            timer.start();
            for (int k = 1; k < frames; ++k)
                engine.onRecvVideoFrame(videoFrames[k]);
            const double seconds = timer.nsecsElapsed() / 1e9;
            engine.onStop();
            std::printf("  %-7s%-9s %6.2f frames/s  PSNR %6.2f dB\n", names[method], align ? " aligned" : "",
                        (frames - 1) / seconds, psnr(last, sharp, 16));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The engine's per-frame debug lines would drown the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const QStringList args = app.arguments();
    bench::bindToTwoCores(args);
    const bool quick = args.contains("--quick");
    Options options;
    options.enfuse = !args.contains("--no-enfuse");
    const int r = args.indexOf("--runs");
    if (r >= 0 && r + 1 < args.size())
        options.runs = std::max(1, args[r + 1].toInt());
    int onlyW = 0, onlyH = 0, onlyN = 0;
    const int c = args.indexOf("--case");
    if (c >= 0 && c + 1 < args.size()) {
        const QStringList whn = args[c + 1].split('x');
        if (whn.size() == 3) {
            onlyW = whn[0].toInt();
            onlyH = whn[1].toInt();
            onlyN = whn[2].toInt();
        }
        if (onlyW <= 0 || onlyH <= 0 || onlyN < 2) {
            std::fprintf(stderr, "--case wants WxHxN, e.g. 1920x1080x16\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (onlyN > 0) {
        benchStatic(cv::Size(onlyW, onlyH), onlyN, dir, options);
        return 0;
    }
    const cv::Size sizes[] = {{1920, 1080}, {2592, 1944}};
    for (const cv::Size &size : sizes) {
        for (int count : {8, 16}) {
            if (quick && (size.width != 1920 || count != 8))
                continue;
            benchStatic(size, count, dir, options);
        }
    }
    benchLive(cv::Size(1920, 1080));
    return 0;
}
