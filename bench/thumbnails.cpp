// Thumbnail benchmark of the browse tab: a folder of generated 1920x1080
// JPEG pictures and short H.264 videos (2000 and 20 by default; --pictures N
// and --videos N for a trial run). It prints, in the same run:
//  - the browser's time from choosing the folder until every cell shows its
//    picture, and the longest time the GUI thread went without serving its
//    event loop meanwhile (a 1 ms timer's longest gap, less 1 ms);
//  - a plain loop over the same files on as many threads as the browser
//    keeps loads running: pictures read with QImageReader::setScaledSize to
//    the thumbnail's fit, videos opened for their running time;
//  and the ratio of the two. Run on the offscreen platform unless
//  QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "BenchTools.h"
#include "files/ImageThumbnailPreview.h"
#include "files/ThumbnailCreator.h"

namespace {

int argValue(const QStringList &args, const QString &name, int fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

// A picture with detail everywhere, so that the decoder has real work.
void writePicture(const QString &path, int seed)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + seed) & 255, (y * 3) & 255, random.bounded(256));
    }
    QPainter painter(&image);
    painter.setFont(QFont("Sans", 120));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(seed));
    painter.end();
    image.save(path, "jpg", 90);
}

bool makeFolder(const QString &dir, int pictures, int videos)
{
    // A folder made by an earlier run with the same counts is used again.
    const QDir existing(dir);
    if (existing.entryList({"pic*.jpg"}, QDir::Files).size() == pictures
        && existing.entryList({"clip*.mp4"}, QDir::Files).size() == videos
        && existing.entryList(QDir::Files).size() == pictures + videos) {
        std::printf("using the %d pictures and %d videos in %s\n", pictures, videos, qPrintable(dir));
        return true;
    }
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    std::printf("generating %d pictures and %d videos in %s...\n", pictures, videos, qPrintable(dir));
    // Two threads: the machine is shared while the folder is made.
    QThreadPool makers;
    makers.setMaxThreadCount(2);
    for (int i = 0; i < pictures; ++i)
        makers.start([&dir, i] { writePicture(dir + QStringLiteral("/pic%1.jpg").arg(i, 5, 10, QLatin1Char('0')), i); });
    makers.waitForDone();
    for (int i = 0; i < videos; ++i) {
        const QString file = dir + QStringLiteral("/clip%1.mp4").arg(i, 3, 10, QLatin1Char('0'));
        if (bench::timeFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=3",
                               "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", file}) <= 0)
            return false;
    }
    return true;
}

struct BrowserRun
{
    double seconds = 0;
    double longestBlockMs = 0;
};

BrowserRun timeBrowser(const QString &dir, int files)
{
    ImageThumbnailPreview browser;
    browser.resize(1280, 900);
    browser.show();
    QCoreApplication::processEvents();

    QElapsedTimer gapClock;
    double longestGap = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, gapClock.nsecsElapsed() / 1e6);
        gapClock.restart();
    });
    QEventLoop loop;
    QObject::connect(&browser, &ImageThumbnailPreview::loadingProgress, &loop, [&](int loaded, int total) {
        if (total == files && loaded == files)
            loop.quit();
    });
    BrowserRun run;
    QElapsedTimer clock;
    beat.start();
    gapClock.start();
    clock.start();
    // Chosen from inside the event loop, as the folder tree does.
    QTimer::singleShot(0, &browser, [&] { browser.onFolderChanged(dir); });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    beat.stop();
    run.longestBlockMs = std::max(0.0, longestGap - 1.0);
    if (browser.loadedCount() != files)
        std::fprintf(stderr, "browser showed %d of %d pictures\n", browser.loadedCount(), files);
    return run;
}

double timePlainLoop(const QStringList &paths, int threads)
{
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::atomic<int> shown{0};
    const QSize box(140, 110);
    QElapsedTimer clock;
    clock.start();
    for (const QString &path : paths) {
        pool.start([path, box, &shown] {
            if (isVideoFile(path)) {
                if (!videoDurationText(path).isEmpty())
                    ++shown;
                return;
            }
            QImageReader reader(path);
            reader.setScaledSize(reader.size().scaled(box, Qt::KeepAspectRatio));
            if (!reader.read().isNull())
                ++shown;
        });
    }
    pool.waitForDone();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (shown != paths.size())
        std::fprintf(stderr, "plain loop read %d of %d files\n", int(shown), int(paths.size()));
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pictures = argValue(args, "--pictures", 2000);
    const int videos = argValue(args, "--videos", 20);
    const QString dir = QDir::tempPath() + "/orvant_bench_thumbnails";
    if (!makeFolder(dir, pictures, videos))
        return 1;
    QStringList paths;
    for (const QFileInfo &entry : QDir(dir).entryInfoList(QDir::Files, QDir::Name))
        paths << entry.absoluteFilePath();
    const int files = paths.size();

    // One warm-up pass of each reads the files into the page cache.
    timePlainLoop(paths, 2);
    const int threads = 2; // the browser keeps at most 2 loads running
    for (int round = 0; round < 2; ++round) {
        ThumbnailCache::clear();
        const BrowserRun browser = timeBrowser(dir, files);
        const double plain = timePlainLoop(paths, threads);
        std::printf("%d files (%d pictures 1920x1080, %d videos): browser %.3f s until all shown, "
                    "longest GUI-thread block %.1f ms; plain QImageReader loop on %d threads %.3f s; ratio %.3f\n",
                    files, pictures, videos, browser.seconds, browser.longestBlockMs, threads, plain,
                    browser.seconds / plain);
    }
    return 0;
}
