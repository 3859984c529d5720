// Stitching benchmark: one grid of tiles cut at known places from a
// specimen made at run time, stitched by our static pipeline with the page's
// SCAN and PANORAMA settings, by OpenCV's cv::Stitcher in SCANS mode, and by
// the live engine fed the tiles as frames. Prints each one's time and
// placement error (every tile located in the result against the truth, the
// mean offset removed: mean and worst, px), our time over OpenCV's and a
// checksum of our panorama's pixels (equal output, equal checksum); then
// live frames per second at 1920x1080 per mode beside the camera's 30, with
// the placement error of the pan's rests in the live panorama.
// --runs N repeats each static row and each live mode: min / median / max
// (a static row's stage times and processor times from its median run;
// beside a live mode's rate the processor time per frame of all threads,
// less disturbed by other load; beside our rows' stages the process's peak
// resident memory by the end of each, above its start, and the minor page
// faults of each (fresh memory first touched); with the environment
// variable BENCH_COMPOSE_PEAKS set also the peak before each picture is
// composed). The SCAN rows run by turns, OpenCV's and
// ours, and end with our time over OpenCV's run by run (wall and processor
// time: min / median / max).
// --adjuster: only the ray bundle adjustment of the PANORAMA settings on the
// grid's features, ours (with its iterations) and, with --library too,
// OpenCV's on the same cameras, with whether both refined them alike.
// --ours-only leaves OpenCV's cv::Stitcher rows out (no ratios then);
// --scan-only ends after the SCAN rows.
// --same-job: when SCANS at its defaults leaves tiles out or misplaces one
// by more than 5 px, OpenCV doing the same job (SCANS with more ORB
// features a tile, the fewest that keep every tile in place; or
// --orb-features N) by turns with ours.
// --matcher: only PANORAMA's pairwise matching of the grid's features (all
// pairs), OpenCV's best-of-two-nearest matcher (FLANN LSH for binary
// descriptors) beside ours (the exact two nearest): time, the pairs each
// joins and how far their confidences lie apart; with --ours-only, ours alone.
// --overlap P: the tiles overlap by P per cent (default 35); --natural: a
// photograph-like specimen, the tiles vignetted (25 % at the corners) and
// each with its own gain within +-4 %, as a stage scan's exposures give.
// After the SCAN rows, AKAZE feature finding alone on the tiles and then
// all pairs matched (the pipeline's fixed stages, library code) beside a
// third of OpenCV's time (--no-floor leaves that row out: matching all pairs
// of a large grid takes long). Last, our PANORAMA's time over our SCAN's.
//   bench_stitching [--cols N] [--rows N] [--tile WxH] [--runs N] [--static-only] [--live-only] [--all-cores]
//                   [--adjuster [--library]] [--matcher] [--ours-only] [--scan-only] [--no-floor] [--overlap P]
//                   [--natural] [--same-job [--orb-features N]]
#include "BenchTools.h"
#include "Smart/ExactNearestMatcher.h"
#include "Smart/PictureStitch.h"
#include "Smart/RayBundleAdjuster.h"
#include "Smart/tests/StitchPictures.h"

#include "frame/MatConversions.h"
#include "frame/VideoFrameConversions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <opencv2/features2d.hpp>
#include <opencv2/stitching.hpp>
#include <opencv2/stitching/detail/matchers.hpp>
#include <opencv2/stitching/detail/motion_estimators.hpp>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

using namespace StitchPictures;

namespace {


struct Figure
{
    double seconds = 0;
    double minSeconds = 0, maxSeconds = 0; // of a row's runs
    double cpuSeconds = 0; // of all threads
    double meanError = -1;
    double worstError = -1;
    unsigned long long checksum = 0; // of our panorama's pixels: equal output shows as equal
    int kept = -1;                   // tiles the stitcher put into its panorama (-1: not known)
    cv::Size size;                   // of the panorama
};

unsigned long long checksum(const cv::Mat &picture)
{
    unsigned long long h = 1469598103934665603ull; // FNV-1a
    for (int y = 0; y < picture.rows; ++y) {
        const uchar *p = picture.ptr<uchar>(y);
        for (std::size_t x = 0; x < picture.cols * picture.elemSize(); ++x)
            h = (h ^ p[x]) * 1099511628211ull;
    }
    return h;
}

// precise: the tiles located to a fraction of a pixel (the static rows),
// else to the pixel.
Figure placementError(const cv::Mat &pano, const std::vector<cv::Mat> &tiles, const std::vector<cv::Point> &truth,
                      bool precise = false)
{
    Figure f;
    if (pano.empty())
        return f;
    const std::vector<double> errors =
        precise ? precisePlacementErrors(pano, tiles, truth) : placementErrors(pano, tiles, truth);
    f.meanError = 0;
    f.worstError = 0;
    for (double e : errors) {
        f.meanError += e / errors.size();
        f.worstError = std::max(f.worstError, e);
    }
    return f;
}

// Stage ends of the run being timed: name, seconds since its start and
// processor seconds of all threads since its start (less disturbed by other
// load than the wall time).
struct StageEnd
{
    const char *name;
    double seconds;
    double cpuSeconds;
    double peakMB; // the process's peak resident memory so far, above its resident memory at the start
    long faults;   // the process's minor page faults since the start (fresh memory touched)
};
QElapsedTimer g_stageClock;
double g_stageCpu0 = 0;
double g_residentMB0 = 0;
long g_faults0 = 0;
std::vector<StageEnd> g_stages;

// The process's resident memory now and its peak (MB); the peak restarts
// from now with restartPeak() where the kernel allows it.
double residentMB(const char *field = "VmRSS:")
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kb = std::atof(line + std::strlen(field));
    std::fclose(f);
    return kb / 1024;
}
void restartPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The peak before each picture is composed (MB above the start).
std::vector<double> g_composePeaks;
void composing(int)
{
    g_composePeaks.push_back(residentMB("VmHWM:") - g_residentMB0);
}

void stageEnded(const char *stage)
{
    g_stages.push_back({stage, g_stageClock.nsecsElapsed() / 1e9, bench::processCpuSeconds() - g_stageCpu0,
                        residentMB("VmHWM:") - g_residentMB0, bench::processMinorFaults() - g_faults0});
}

Figure ours(const std::vector<cv::Mat> &tiles, const std::vector<cv::Point> &truth, bool scan)
{
    PictureStitch s(1);
    if (scan) {
        s.setEstimatorType(0);
        s.setBundleAdjust(0);
        s.setPanoramaStraighten(-1);
        s.setProjectionType(1);
    } // else the page's PANORAMA defaults: homography, ray, horizontal, cylindrical
    // Converted back after the clock stops: what the page gets is the image.
    QImage shown;
    QObject::connect(&s, &PictureStitch::showDstImg, [&](QImage img, QRect, bool) { shown = img; });
    int kept = 0;
    QObject::connect(&s, &PictureStitch::staticStitchImagesJoined, [&](QList<int> joined, int) { kept = joined.size(); });
    s.checkStaticInputs(tiles);
    g_stages.clear();
    PictureStitch::setStageProbe(stageEnded);
    PictureStitch::setComposeProbe(composing);
    g_composePeaks.clear();
    restartPeak();
    g_residentMB0 = residentMB();
    g_faults0 = bench::processMinorFaults();
    QElapsedTimer &t = g_stageClock;
    g_stageCpu0 = bench::processCpuSeconds();
    t.start();
    s.onStart();
    const double seconds = t.nsecsElapsed() / 1e9;
    const double cpuSeconds = bench::processCpuSeconds() - g_stageCpu0;
    PictureStitch::setStageProbe(nullptr);
    PictureStitch::setComposeProbe(nullptr);
    if (std::getenv("BENCH_COMPOSE_PEAKS")) {
        std::printf("peak memory before each picture composed (MB above the start):");
        for (double mb : g_composePeaks)
            std::printf(" %.0f", mb);
        std::printf("\n");
    }
    if (!g_stages.empty()) // the panorama handed to the page as a picture
        g_stages.push_back({"shown", seconds, cpuSeconds, residentMB("VmHWM:") - g_residentMB0,
                            bench::processMinorFaults() - g_faults0});
    const cv::Mat pano = shown.isNull() ? cv::Mat() : QImageToMat(shown);
    shown = QImage();
    Figure f = placementError(pano, tiles, truth, true);
    f.seconds = seconds;
    f.cpuSeconds = cpuSeconds;
    f.checksum = checksum(pano);
    f.size = pano.size();
    f.kept = kept;
    return f;
}

// orbFeatures > 0: the stitcher's ORB finder keeps that many features a
// tile in place of its default 500.
Figure opencv(const std::vector<cv::Mat> &tiles, const std::vector<cv::Point> &truth, cv::Stitcher::Mode mode,
              int orbFeatures = 0)
{
    cv::Ptr<cv::Stitcher> stitcher = cv::Stitcher::create(mode);
    if (orbFeatures > 0)
        stitcher->setFeaturesFinder(cv::ORB::create(orbFeatures));
    cv::Mat pano;
    QElapsedTimer t;
    const double cpu0 = bench::processCpuSeconds();
    t.start();
    const auto status = stitcher->stitch(tiles, pano);
    const double seconds = t.nsecsElapsed() / 1e9;
    const double cpuSeconds = bench::processCpuSeconds() - cpu0;
    Figure f = placementError(status == cv::Stitcher::OK ? pano : cv::Mat(), tiles, truth, true);
    f.seconds = seconds;
    f.cpuSeconds = cpuSeconds;
    // A stitcher that leaves tiles out composes a smaller panorama: the
    // row says how many it kept.
    f.kept = status == cv::Stitcher::OK ? int(stitcher->component().size()) : 0;
    f.size = pano.size();
    return f;
}

// Feeds frames straight into the engine (no thread hop); returns the final
// panorama and the time taken. With truth (each frame's specimen position),
// the placements are checked against it: where each placed frame went on the
// canvas, relative to the first, against where it lies on the specimen.
cv::Mat feedLive(int mode, const std::vector<VideoFrame> &frames, double *seconds,
                 const std::vector<cv::Point> *truth = nullptr, Figure *placement = nullptr, int *placed = nullptr,
                 double *cpuSeconds = nullptr)
{
    PictureStitch s(0);
    s.setStitchMode(mode);
    cv::Mat pano;
    std::size_t current = 0;
    std::vector<std::pair<QPoint, cv::Point>> placements; // canvas, specimen
    QObject::connect(&s, &PictureStitch::showDstImg, [&](QImage img, QRect rect, bool) {
        if (rect.isNull())
            pano = QImageToMat(img);
        else if (truth)
            placements.emplace_back(rect.topLeft(), (*truth)[current]);
    });
    s.onStart();
    QElapsedTimer t;
    t.start();
    const double cpu0 = bench::processCpuSeconds();
    for (current = 0; current < frames.size(); ++current)
        s.onRecvVideoFrame(frames[current]);
    *seconds = t.nsecsElapsed() / 1e9;
    if (cpuSeconds)
        *cpuSeconds = bench::processCpuSeconds() - cpu0;
    s.onStop();
    if (placed)
        *placed = int(placements.size());
    if (placement && !placements.empty()) {
        placement->meanError = placement->worstError = 0;
        const QPoint canvas0 = placements[0].first;
        const cv::Point specimen0 = placements[0].second;
        for (const auto &p : placements) {
            const QPoint d = p.first - canvas0;
            const cv::Point e = p.second - specimen0;
            const double error = std::hypot(d.x() - e.x, d.y() - e.y);
            placement->meanError += error / placements.size();
            placement->worstError = std::max(placement->worstError, error);
        }
    }
    return pano;
}

void print(const char *name, const Figure &f, double reference)
{
    std::printf("%-28s %8.2f s   error mean %6.3f px  worst %6.3f px", name, f.seconds, f.meanError, f.worstError);
    if (reference > 0)
        std::printf("   ours/OpenCV %.2f", f.seconds / reference);
    if (f.checksum)
        std::printf("   panorama %016llx", f.checksum);
    if (!f.size.empty())
        std::printf("   %dx%d", f.size.width, f.size.height);
    if (f.kept >= 0)
        std::printf("   %d tiles kept", f.kept);
    std::printf("\n");
}

// Runs one static row `runs` times; prints min / median / max seconds and the
// worst error of all runs (with our pipeline also the median run's stages);
// returns the median run's figure.
Figure printRow(const char *name, double reference, const std::vector<Figure> &figures,
                const std::vector<std::vector<StageEnd>> &stages);

Figure staticRow(const char *name, int runs, double reference, const std::function<Figure()> &run)
{
    std::vector<Figure> figures;
    std::vector<std::vector<StageEnd>> stages;
    for (int i = 0; i < runs; ++i) {
        g_stages.clear();
        figures.push_back(run());
        stages.push_back(g_stages);
    }
    return printRow(name, reference, figures, stages);
}

// OpenCV's row and ours run by turns (OpenCV, ours, OpenCV, ...), so that
// a load that changes during the bench weighs on both alike; after both
// rows, our time over OpenCV's run by run: min / median / max, of the wall
// time and of the processor time of all threads.
// Returns our row's figure; the reference row's goes to *referenceRow.
Figure pairedRows(const char *referenceName, const char *name, int runs, const std::function<Figure()> &reference,
                  const std::function<Figure()> &run, Figure *referenceRow)
{
    std::vector<Figure> theirs, figures;
    std::vector<std::vector<StageEnd>> noStages, stages;
    for (int i = 0; i < runs; ++i) {
        g_stages.clear();
        theirs.push_back(reference());
        noStages.emplace_back();
        g_stages.clear();
        figures.push_back(run());
        stages.push_back(g_stages);
    }
    const Figure ref = printRow(referenceName, 0, theirs, noStages);
    if (referenceRow)
        *referenceRow = ref;
    const Figure f = printRow(name, ref.seconds, figures, stages);
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        wall.push_back(figures[i].seconds / theirs[i].seconds);
        cpu.push_back(figures[i].cpuSeconds / theirs[i].cpuSeconds);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-28s wall min %.2f  median %.2f  max %.2f   processor min %.2f  median %.2f  max %.2f\n",
                "  ours/OpenCV by run:", wall.front(), wall[wall.size() / 2], wall.back(), cpu.front(),
                cpu[cpu.size() / 2], cpu.back());
    return f;
}

Figure printRow(const char *name, double reference, const std::vector<Figure> &figures,
                const std::vector<std::vector<StageEnd>> &stages)
{
    std::vector<int> order(figures.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return figures[a].seconds < figures[b].seconds; });
    const int median = order[order.size() / 2];
    Figure f = figures[median];
    f.minSeconds = figures[order.front()].seconds;
    f.maxSeconds = figures[order.back()].seconds;
    for (const Figure &g : figures) {
        f.worstError = std::max(f.worstError, g.worstError);
        if (g.worstError < 0)
            f.worstError = f.meanError = -1; // a failed run shows as failed
    }
    print(name, f, reference);
    if (figures.size() > 1)
        std::printf("%-28s min %.2f s  median %.2f s  max %.2f s\n", "", figures[order.front()].seconds,
                    figures[median].seconds, figures[order.back()].seconds);
    if (!stages[median].empty()) {
        std::printf("%-28s", "");
        double previous = 0;
        for (const auto &stage : stages[median]) {
            std::printf(" %s %.2f", stage.name, stage.seconds - previous);
            previous = stage.seconds;
        }
        std::printf(" (s)\n%-28s", "  processor time:");
        previous = 0;
        for (const auto &stage : stages[median]) {
            std::printf(" %s %.2f", stage.name, stage.cpuSeconds - previous);
            previous = stage.cpuSeconds;
        }
        std::printf(" (s, all threads)\n%-28s", "  peak memory by then:");
        for (const auto &stage : stages[median])
            std::printf(" %s %.0f", stage.name, stage.peakMB);
        std::printf(" (MB above the start)\n%-28s", "  page faults:");
        long previousFaults = 0;
        for (const auto &stage : stages[median]) {
            std::printf(" %s %ld", stage.name, (stage.faults - previousFaults) / 1000);
            previousFaults = stage.faults;
        }
        std::printf(" (thousands, minor: fresh memory touched)\n");
    }
    return f;
}

// Whether a stitcher's panorama holds every tile where it belongs: a tile
// left out or placed off by more than this is a panorama that is wrong.
constexpr double kSameJobWorstPx = 5.0;
bool doesTheJob(const Figure &f, int tiles)
{
    return f.kept == tiles && f.worstError >= 0 && f.worstError <= kSameJobWorstPx;
}

// When SCANS at its defaults leaves tiles out or misplaces them (a scan
// with narrow overlaps), its time is that of a wrong panorama. The same
// job by OpenCV: SCANS with more ORB features a tile, the fewest of a
// ladder that keep every tile within kSameJobWorstPx (one run each), or
// orbFeatures given; then that stitcher and ours by turns.
void sameJobRows(const std::vector<cv::Mat> &tiles, const std::vector<cv::Point> &truth, int runs,
                 const Figure &defaults, const std::function<Figure()> &oursScan, int orbFeatures)
{
    const int n = int(tiles.size());
    if (doesTheJob(defaults, n) && orbFeatures <= 0) {
        std::printf("cv::Stitcher SCANS at its defaults keeps every tile within %.0f px: the rows above compare "
                    "the same job\n",
                    kSameJobWorstPx);
        return;
    }
    if (orbFeatures <= 0) {
        for (int count : {1000, 1500, 2000, 3000, 4000, 6000}) {
            const Figure f = opencv(tiles, truth, cv::Stitcher::SCANS, count);
            std::printf("  SCANS with %4d ORB features: %6.2f s, %d of %d tiles kept, worst %.3f px%s\n", count,
                        f.seconds, f.kept, n, f.worstError, doesTheJob(f, n) ? ": the same job" : "");
            if (doesTheJob(f, n)) {
                orbFeatures = count;
                break;
            }
        }
        if (orbFeatures <= 0) {
            std::printf("cv::Stitcher SCANS keeps every tile with none of those feature counts\n");
            return;
        }
    }
    char name[64];
    std::snprintf(name, sizeof name, "cv::Stitcher SCANS, %d ORB", orbFeatures);
    pairedRows(name, "ours SCAN", runs, [&] { return opencv(tiles, truth, cv::Stitcher::SCANS, orbFeatures); },
               oursScan, nullptr);
}

// The floor that the fixed stages set: AKAZE alone on every tile reduced to
// the pipeline's 0.6 MP work scale (the tiles spread over the threads as the
// pipeline spreads them), then the SCAN matcher on all pairs of those
// features; library code only. Beside them a third of OpenCV's SCANS time,
// the time that a 3x faster pipeline would have in all.
void stagesFloorRow(const std::vector<cv::Mat> &tiles, int runs, double stitcherSeconds)
{
    const double scale = std::min(1.0, std::sqrt(0.6e6 / tiles[0].size().area()));
    const int count = int(tiles.size());
    std::vector<double> findSeconds, matchSeconds;
    for (int run = 0; run < runs; ++run) {
        std::vector<cv::detail::ImageFeatures> features(count);
        QElapsedTimer t;
        t.start();
#pragma omp parallel for
        for (int i = 0; i < count; ++i) {
            cv::Mat work;
            cv::resize(tiles[i], work, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
            cv::detail::computeImageFeatures(cv::AKAZE::create(), work, features[i]);
            features[i].img_idx = i;
        }
        findSeconds.push_back(t.nsecsElapsed() / 1e9);
        t.restart();
        std::vector<cv::detail::MatchesInfo> pairwise;
        cv::detail::AffineBestOf2NearestMatcher(false, false, 0.65f, 6)(features, pairwise);
        matchSeconds.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(findSeconds.begin(), findSeconds.end());
    std::sort(matchSeconds.begin(), matchSeconds.end());
    const double find = findSeconds[findSeconds.size() / 2], match = matchSeconds[matchSeconds.size() / 2];
    std::printf("%-28s %8.2f s   (min %.2f  max %.2f)\n", "AKAZE features alone", find, findSeconds.front(),
                findSeconds.back());
    std::printf("%-28s %8.2f s   (min %.2f  max %.2f)", "+ all pairs matched", find + match, matchSeconds.front(),
                matchSeconds.back());
    if (stitcherSeconds > 0)
        std::printf("   cv::Stitcher SCANS / 3 = %.2f s: 3x %s", stitcherSeconds / 3,
                    find > stitcherSeconds / 3         ? "out of reach by AKAZE alone"
                        : find + match > stitcherSeconds / 3 ? "out of reach by AKAZE and all-pairs matching"
                                                             : "not ruled out by these stages");
    std::printf("\n");
}

// The ray adjustment of a PANORAMA run on its own: features at the
// pipeline's work scale, all pairs matched, the biggest component kept,
// rotations estimated; then our adjuster timed `runs` times and, with
// `library`, OpenCV's once on the same start.
void adjusterRow(const std::vector<cv::Mat> &tiles, int runs, bool library)
{
    using namespace cv::detail;
    const double scale = std::min(1.0, std::sqrt(0.6e6 / tiles[0].size().area()));
    std::vector<ImageFeatures> features(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        cv::Mat work;
        cv::resize(tiles[i], work, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
        computeImageFeatures(cv::AKAZE::create(), work, features[i]);
        features[i].img_idx = int(i);
    }
    std::vector<MatchesInfo> pairwise;
    BestOf2NearestMatcher(false, 0.65f, 6, 6)(features, pairwise);
    leaveBiggestComponent(features, pairwise, 1.0f);
    std::vector<CameraParams> start;
    if (!HomographyBasedEstimator()(features, pairwise, start)) {
        std::printf("adjuster: estimation failed\n");
        return;
    }
    for (auto &c : start) {
        cv::Mat r;
        c.R.convertTo(r, CV_32F);
        c.R = r;
    }
    std::vector<double> seconds;
    std::vector<CameraParams> ours;
    int iterations = 0;
    for (int run = 0; run < runs; ++run) {
        ours = start;
        RayBundleAdjuster adjuster;
        adjuster.setConfThresh(1.0);
        QElapsedTimer t;
        t.start();
        adjuster(features, pairwise, ours);
        seconds.push_back(t.nsecsElapsed() / 1e9);
        iterations = adjuster.iterations();
    }
    std::sort(seconds.begin(), seconds.end());
    auto medianFocal = [](const std::vector<CameraParams> &cameras) {
        std::vector<double> f;
        for (const auto &c : cameras)
            f.push_back(c.focal);
        std::sort(f.begin(), f.end());
        return f[f.size() / 2];
    };
    std::printf("ray adjuster, ours          %8.2f s   (min %.2f  max %.2f)  %d images, %d iterations, median focal"
                " %.0f -> %.0f px (work scale)\n",
                seconds[seconds.size() / 2], seconds.front(), seconds.back(), int(features.size()), iterations,
                medianFocal(start), medianFocal(ours));
    if (!library)
        return;
    std::vector<CameraParams> theirs = start;
    BundleAdjusterRay reference;
    reference.setConfThresh(1.0);
    QElapsedTimer t;
    t.start();
    reference(features, pairwise, theirs);
    const double librarySeconds = t.nsecsElapsed() / 1e9;
    bool same = true;
    for (std::size_t i = 0; i < ours.size(); ++i)
        same = same && ours[i].focal == theirs[i].focal && cv::norm(ours[i].R, theirs[i].R, cv::NORM_INF) == 0;
    std::printf("ray adjuster, OpenCV's      %8.2f s   cameras %s\n", librarySeconds,
                same ? "bit-equal" : "DIFFER");
}

// PANORAMA's matching on its own: AKAZE at the pipeline's work scale, all
// pairs matched `runs` times by OpenCV's matcher and by ours, the library's
// random generator seeded as the pipeline seeds it.
void matcherRow(const std::vector<cv::Mat> &tiles, int runs, bool oursOnly)
{
    using namespace cv::detail;
    const double scale = std::min(1.0, std::sqrt(0.6e6 / tiles[0].size().area()));
    const int count = int(tiles.size());
    std::vector<ImageFeatures> features(count);
#pragma omp parallel for
    for (int i = 0; i < count; ++i) {
        cv::Mat work;
        cv::resize(tiles[i], work, cv::Size(), scale, scale, cv::INTER_LINEAR_EXACT);
        computeImageFeatures(cv::AKAZE::create(), work, features[i]);
        features[i].img_idx = i;
    }
    std::vector<MatchesInfo> library, exact;
    std::vector<double> librarySeconds, exactSeconds;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        if (!oursOnly) {
            cv::setRNGSeed(0);
            t.start();
            BestOf2NearestMatcher(false, 0.65f, 6, 6)(features, library);
            librarySeconds.push_back(t.nsecsElapsed() / 1e9);
        }
        cv::setRNGSeed(0);
        t.start();
        ExactNearestMatcher(0.65f, 6, 6)(features, exact);
        exactSeconds.push_back(t.nsecsElapsed() / 1e9);
    }
    std::sort(exactSeconds.begin(), exactSeconds.end());
    const double e = exactSeconds[exactSeconds.size() / 2];
    if (oursOnly) {
        std::printf("%-28s %8.2f s   (min %.2f  max %.2f)  %d pairs\n", "pairs, exact two nearest", e,
                    exactSeconds.front(), exactSeconds.back(), count * (count - 1) / 2);
        return;
    }
    std::sort(librarySeconds.begin(), librarySeconds.end());
    int both = 0, onlyLibrary = 0, onlyOurs = 0, sameMatches = 0;
    double farthest = 0;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const MatchesInfo &a = library[i * count + j], &b = exact[i * count + j];
            both += a.confidence > 1 && b.confidence > 1;
            onlyLibrary += a.confidence > 1 && b.confidence <= 1;
            onlyOurs += a.confidence <= 1 && b.confidence > 1;
            farthest = std::max(farthest, std::abs(a.confidence - b.confidence));
            bool same = a.matches.size() == b.matches.size();
            for (std::size_t m = 0; same && m < a.matches.size(); ++m)
                same = a.matches[m].queryIdx == b.matches[m].queryIdx && a.matches[m].trainIdx == b.matches[m].trainIdx;
            sameMatches += same;
        }
    const double l = librarySeconds[librarySeconds.size() / 2];
    std::printf("%-28s %8.2f s   (min %.2f  max %.2f)  %d pairs\n", "pairs, OpenCV's matcher", l,
                librarySeconds.front(), librarySeconds.back(), count * (count - 1) / 2);
    std::printf("%-28s %8.2f s   (min %.2f  max %.2f)  ours/OpenCV %.2f\n", "pairs, exact two nearest", e,
                exactSeconds.front(), exactSeconds.back(), e / l);
    std::printf("%-28s joined by both %d, OpenCV's only %d, ours only %d; matches alike in %d pairs;"
                " confidences at most %.3f apart\n",
                "", both, onlyLibrary, onlyOurs, sameMatches, farthest);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    auto option = [&](const char *name, int fallback) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    bench::bindToTwoCores(args);
#ifdef _OPENMP
    std::printf("threads: OpenMP %d, OpenCV %d\n", omp_get_max_threads(), cv::getNumThreads());
#endif
    const int cols = option("--cols", 3), rows = option("--rows", 3);
    int tileW = 1280, tileH = 960;
    const int t = args.indexOf("--tile");
    if (t >= 0 && t + 1 < args.size()) {
        const QStringList wh = args[t + 1].split('x');
        if (wh.size() == 2 && wh[0].toInt() > 0 && wh[1].toInt() > 0) {
            tileW = wh[0].toInt();
            tileH = wh[1].toInt();
        }
    }
    const int overlap = std::clamp(option("--overlap", 35), 5, 60);
    const bool natural = args.contains("--natural");
    const int stepX = tileW * (100 - overlap) / 100, stepY = tileH * (100 - overlap) / 100;
    const bool liveOnly = args.contains("--live-only");
    const bool staticOnly = args.contains("--static-only");
    const int runs = std::max(1, option("--runs", 1));

    const int specimenW = tileW + stepX * (cols - 1) + 400, specimenH = tileH + stepY * (rows - 1) + 400;
    const cv::Mat source = natural ? naturalSpecimen(specimenW, specimenH) : specimen(specimenW, specimenH);
    std::vector<cv::Mat> tiles;
    std::vector<cv::Point> truth;
    cv::RNG gains(5);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            truth.emplace_back(200 + c * stepX, 200 + r * stepY);
            TileOptions o{0, 1.5, 0, 0, unsigned(r * cols + c)};
            if (natural) {
                o.vignette = 0.25;
                o.gain = gains.uniform(0.96, 1.04);
            }
            tiles.push_back(tile(source, truth.back().x, truth.back().y, tileW, tileH, o));
        }
    std::printf("static: %d tiles of %dx%d, %d %% overlap%s\n", cols * rows, tileW, tileH, overlap,
                natural ? ", photograph-like, vignetted, gains within 4 %" : "");
    if (args.contains("--adjuster")) {
        adjusterRow(tiles, runs, args.contains("--library"));
        return 0;
    }
    if (args.contains("--matcher")) {
        matcherRow(tiles, runs, args.contains("--ours-only"));
        return 0;
    }
    if (!liveOnly) {
        const bool oursOnly = args.contains("--ours-only");
        Figure reference, scan;
        const auto oursScan = [&] { return ours(tiles, truth, true); };
        if (oursOnly)
            scan = staticRow("ours SCAN", runs, 0, oursScan);
        else
            scan = pairedRows(
                "cv::Stitcher SCANS", "ours SCAN", runs, [&] { return opencv(tiles, truth, cv::Stitcher::SCANS); },
                oursScan, &reference);
        if (!oursOnly && args.contains("--same-job"))
            sameJobRows(tiles, truth, runs, reference, oursScan, option("--orb-features", 0));
        if (!args.contains("--no-floor"))
            stagesFloorRow(tiles, runs, reference.seconds);
        if (args.contains("--scan-only"))
            return 0;
        const Figure panorama = oursOnly ? Figure() : staticRow("cv::Stitcher PANORAMA", runs, 0, [&] {
            return opencv(tiles, truth, cv::Stitcher::PANORAMA);
        });
        const Figure ourPanorama =
            staticRow("ours PANORAMA (defaults)", runs, panorama.seconds, [&] { return ours(tiles, truth, false); });
        if (scan.seconds > 0)
            std::printf("%-28s min %.2f  median %.2f  max %.2f (of the rows' min, median, max)\n", "  PANORAMA/SCAN:",
                        ourPanorama.minSeconds / scan.minSeconds, ourPanorama.seconds / scan.seconds,
                        ourPanorama.maxSeconds / scan.maxSeconds);
        if (staticOnly)
            return 0;

        // The live engine on the same tiles, in serpentine order, each tile sent
        // twice so that it counts as still.
        std::vector<VideoFrame> frames;
        std::vector<cv::Mat> order;
        std::vector<cv::Point> orderTruth;
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                const int c = r % 2 ? cols - 1 - k : k;
                const int i = r * cols + c;
                order.push_back(tiles[i]);
                orderTruth.push_back(truth[i]);
                frames.push_back(toVideoFrame(tiles[i], BufferKind::I420));
                const cv::Mat again = tile(source, truth[i].x, truth[i].y, tileW, tileH, {0, 1.5, 0, 0, 999u + i});
                frames.push_back(toVideoFrame(again, BufferKind::I420));
            }
        for (int mode : {int(PictureStitch::HIGH_QUALITY), int(PictureStitch::FAST)}) {
            double seconds = 0;
            const cv::Mat pano = feedLive(mode, frames, &seconds);
            Figure f = placementError(pano, order, orderTruth);
            f.seconds = seconds;
            print(mode == PictureStitch::FAST ? "live FAST on the tiles" : "live HIGH_QUALITY on the tiles", f,
                  reference.seconds);
        }
    }

    // Live frames per second at 1920x1080: a pan that starts at rest, then
    // goes through rests 0.4 frame apart, each reached through a moving
    // (smeared) frame and held for two still frames. The error is that of the
    // placements against the specimen (px).
    const int w = 1920, h = 1080;
    const cv::Mat wide = specimen(w * 5, h * 2);
    std::vector<VideoFrame> pan;
    std::vector<cv::Point> panTruth;
    for (int i = 0; i < 8; ++i) {
        const int x = 300 + i * (w * 2 / 5);
        if (i > 0) {
            pan.push_back(toVideoFrame(tile(wide, x - w / 10, 300, w, h, {0, 2, 0, 15, unsigned(3 * i)}),
                                       BufferKind::I420));
            panTruth.emplace_back(x - w / 10, 300);
        }
        for (unsigned k = 1; k <= 2; ++k) {
            pan.push_back(toVideoFrame(tile(wide, x, 300, w, h, {0, 2, 0, 0, 3 * i + k}), BufferKind::I420));
            panTruth.emplace_back(x, 300);
        }
    }
    for (int mode : {int(PictureStitch::FAST), int(PictureStitch::HIGH_QUALITY)}) {
        std::vector<double> fps, cpuMs;
        Figure f;
        int placed = 0;
        for (int run = 0; run < runs; ++run) {
            double seconds = 0, cpu = 0;
            feedLive(mode, pan, &seconds, &panTruth, &f, &placed, &cpu);
            fps.push_back(pan.size() / seconds);
            cpuMs.push_back(cpu * 1000 / pan.size());
        }
        std::sort(fps.begin(), fps.end());
        std::sort(cpuMs.begin(), cpuMs.end());
        std::printf("live %-13s 1920x1080 %6.1f frames/s (camera: 30)  cpu %5.1f ms/frame   %d frames placed, error mean"
                    " %5.2f px  worst %5.2f px",
                    mode == PictureStitch::FAST ? "FAST" : "HIGH_QUALITY", fps[fps.size() / 2],
                    cpuMs[cpuMs.size() / 2], placed, f.meanError, f.worstError);
        if (runs > 1)
            std::printf("   (%d runs: min %.1f  median %.1f  max %.1f frames/s)", runs, fps.front(),
                        fps[fps.size() / 2], fps.back());
        std::printf("\n");
    }
    return 0;
}
