// liborvant_panorama.so: the functions of Smart/PanoramaFunctions.h over
// OpenCV's stitching, calib3d and features2d modules. The static run stitches
// a list of stills with the stitching detail classes (features, pairwise
// matching, camera estimation and refinement, wave correction, warping,
// exposure compensation, seams, blending), telling its progress and failures
// as it goes. The core library opens it on first use through the one
// exported entry point at the end.
#include "Smart/PanoramaFunctions.h"
#include "Smart/ParallelFailure.h"

#include "Smart/AxisMaskWarp.h"
#include "Smart/BandBlender.h"
#include "Smart/ExactNearestMatcher.h"
#include "Smart/FlatScanFocal.h"
#include "Smart/GainTable.h"
#include "Smart/GraphCutSeams.h"
#include "Smart/RayBundleAdjuster.h"
#include "Smart/ScanEstimator.h"
#include "Smart/ScanPairSearch.h"

#include <QDebug>
#include <QtGlobal>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/stitching/detail/blenders.hpp>
#include <opencv2/stitching/detail/camera.hpp>
#include <opencv2/stitching/detail/exposure_compensate.hpp>
#include <opencv2/stitching/detail/matchers.hpp>
#include <opencv2/stitching/detail/motion_estimators.hpp>
#include <opencv2/stitching/detail/seam_finders.hpp>
#include <opencv2/stitching/detail/warpers.hpp>
#include <opencv2/stitching/warpers.hpp>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

using namespace cv;
using namespace cv::detail;

namespace {

// The share of AKAZE's detector threshold (the library's default 0.001)
// at which a scan's features are found again when its first features leave
// tiles apart. The detector's response goes with the square of the
// contrast, so a quarter finds in a border half as bright (vignetting) what
// the default finds in the middle. Half of it was not enough on 3 x 3 scans
// of 640 x 480 tiles at 15 % overlap or vignetted by 45 %; a quarter joins
// those and the 6 x 6 scan of 1280 x 960 tiles at 15 % overlap, where the
// default joins 7 of the 36 tiles.
constexpr double kAgainThresholdShare = 0.25;

Ptr<Feature2D> makeFinder(int type)
{
    switch (type) {
    case 0:
        return ORB::create();
    case 1:
        return SIFT::create();
    case 2:
        return AKAZE::create();
    default:
        qDebug().nospace() << "Unknown 2D features type: " << type << ", using the default feature type: AKAZE.";
        return AKAZE::create();
    }
}

Ptr<WarperCreator> makeWarperCreator(int type)
{
    switch (type) {
    case 0:
        return makePtr<cv::PlaneWarper>();
    case 1:
        return makePtr<cv::AffineWarper>();
    case 2:
        return makePtr<cv::CylindricalWarper>();
    case 3:
        return makePtr<cv::SphericalWarper>();
    case 4:
        return makePtr<cv::FisheyeWarper>();
    default:
        return nullptr;
    }
}

Ptr<SeamFinder> makeSeamFinder(int type)
{
    switch (type) {
    case 0:
        return makePtr<NoSeamFinder>();
    case 1:
        return makePtr<VoronoiSeamFinder>();
    case 2:
        return makePtr<GraphCutSeams>(GraphCutSeamFinderBase::COST_COLOR, 10000.f, 1000.f);
    case 3:
        return makePtr<GraphCutSeams>(GraphCutSeamFinderBase::COST_COLOR_GRAD, 10000.f, 1000.f);
    case 4:
        return makePtr<DpSeamFinder>(DpSeamFinder::COLOR);
    case 5:
        return makePtr<DpSeamFinder>(DpSeamFinder::COLOR_GRAD);
    default:
        return nullptr;
    }
}

// A picture and its all-255 mask warped with one pair of maps, as the
// library's warp would warp each (bilinear with reflected borders, nearest
// with a constant border) but without building the maps twice. The affine
// warper's maps are an affine map of the pixel: it is warped by that map
// directly, without maps of every pixel. Returns the corner.
Point warpWithMask(RotationWarper &warper, const Mat &image, const Mat &K, const Mat &R, OutputArray warped,
                   OutputArray maskWarped)
{
    if (dynamic_cast<cv::detail::AffineWarper *>(&warper)) {
        const Rect roi = warper.warpRoi(image.size(), K, R);
        const Size size = roi.size(); // warpRoi's box already takes the maps' extra row and column
        // Where the warped picture's origin and a far point on each axis
        // come from in the picture (far points: the axes' steps precise).
        const Point2f origin = warper.warpPointBackward(Point2f(roi.tl()), K, R);
        const Point2f alongX = warper.warpPointBackward(Point2f(roi.tl()) + Point2f(float(size.width), 0.f), K, R);
        const Point2f alongY = warper.warpPointBackward(Point2f(roi.tl()) + Point2f(0.f, float(size.height)), K, R);
        const Matx23d back((alongX.x - origin.x) / size.width, (alongY.x - origin.x) / size.height, origin.x,
                           (alongX.y - origin.y) / size.width, (alongY.y - origin.y) / size.height, origin.y);
        warpAffine(image, warped, back, size, INTER_LINEAR | WARP_INVERSE_MAP, BORDER_REFLECT);
        if (!warpMaskByAxes(back, image.size(), size, maskWarped))
            warpAffine(Mat(image.size(), CV_8U, Scalar::all(255)), maskWarped, back, size,
                       INTER_NEAREST | WARP_INVERSE_MAP, BORDER_CONSTANT);
        return roi.tl();
    }
    const Mat mask(image.size(), CV_8U, Scalar::all(255));
    UMat xmap, ymap;
    const Rect roi = warper.buildMaps(image.size(), K, R, xmap, ymap);
    warped.create(roi.height + 1, roi.width + 1, image.type());
    remap(image, warped, xmap, ymap, INTER_LINEAR, BORDER_REFLECT);
    maskWarped.create(roi.height + 1, roi.width + 1, CV_8U);
    remap(mask, maskWarped, xmap, ymap, INTER_NEAREST, BORDER_CONSTANT);
    return roi.tl();
}

// A static run: false after an error status, else the 8-bit panorama.
bool staticRun(const std::vector<Mat> &images, const PictureStitch::StaticParams &p,
               PanoramaFunctions::Progress &progress, Mat &panorama)
{
    qDebug().nospace() << "Static Stitch FeatureType:" << p.featureType << ", EstimatorType=" << p.estimatorType
                       << ", Panorama Straighten=" << p.waveCorrectType << ", Projection Type=" << p.warperType
                       << ", Seam Finder=" << p.seamFinderType << ", Exposure Compensation=" << p.exposureType
                       << ", Blundle Adjust=" << p.bundleAdjustType << ", Match Confidence=" << p.matchConfidence
                       << ", Panorama Confidence=" << p.panoramaConfidence << ", Blend Strength=" << p.blendStrength;
    setRNGSeed(0);

    // One finder per image (a finder is not shared between threads); the
    // images are independent, so they are described in parallel.
    const int count = static_cast<int>(images.size());
    std::vector<Ptr<Feature2D>> finders(count);
    const int knownType = p.featureType >= 0 && p.featureType <= 2 ? p.featureType : 2;
    for (int i = 0; i < count; ++i)
        finders[i] = i == 0 ? makeFinder(p.featureType) : makeFinder(knownType);
    std::vector<ImageFeatures> features(count);
    std::vector<Mat> seamImages(count);
    std::vector<Size> fullSizes(count);
    double workScale = 1, seamScale = 1;
    if (count > 0) {
        const double area = static_cast<double>(images[0].size().area());
        workScale = p.workMegapix < 0 ? 1.0 : std::min(1.0, std::sqrt(p.workMegapix * 1e6 / area));
        seamScale = std::min(1.0, std::sqrt(p.seamMegapix * 1e6 / area));
    }
    // A scan's AKAZE features may be found again at work scale: its
    // pictures at that scale are kept until matching ends, not made twice.
    const bool mayFindAgain = p.estimatorType == 0 && knownType == 2;
    std::vector<Mat> workImages(mayFindAgain ? count : 0);
    // OpenMP like the engines' other loops, one picture at a time to the
    // thread that is free (the library's own threads inside the finder
    // take some cores now and then). A library error may not leave a
    // parallel region: the first is kept and thrown after it.
    ParallelFailure failure;
#pragma omp parallel for schedule(dynamic)
    for (int i = 0; i < count; ++i) {
        try {
            const Mat &full = images[i];
            fullSizes[i] = full.size();
            Mat work;
            resize(full, work, Size(), workScale, workScale, INTER_LINEAR_EXACT);
            computeImageFeatures(finders[i], work, features[i]);
            features[i].img_idx = i;
            if (mayFindAgain)
                workImages[i] = work;
            resize(full, seamImages[i], Size(), seamScale, seamScale, INTER_LINEAR_EXACT);
        } catch (...) {
            failure.capture();
        }
    }
    failure.rethrow();
    finders.clear();
    const double seamWorkAspect = seamScale / workScale;
    progress.stageEnded("features");
    progress.status(PictureStitch::STITCHING, 20);

    Ptr<FeaturesMatcher> matcher;
    if (p.estimatorType == 0)
        matcher = makePtr<ExactAffineNearestMatcher>(p.matchConfidence, 6);
    else if (p.estimatorType == 1)
        // Every pair is matched: the exact two nearest cost less than the
        // library's index built for each pair and direction.
        matcher = makePtr<ExactNearestMatcher>(p.matchConfidence, 6, 6);
    else {
        qDebug().nospace() << "ss Unknown estimator type: '" << p.estimatorType;
        progress.status(PictureStitch::ERROR_PARAMETER, 20);
        return false;
    }
    std::vector<MatchesInfo> pairwise;
    if (p.estimatorType == 0)
        matchScanPairs(*matcher, features, pairwise, p.panoramaConfidence);
    else
        (*matcher)(features, pairwise);
    progress.stageEnded("matching");
    // A scan whose AKAZE features leave tiles apart (vignetted borders keep
    // too few where tiles overlap) tries those pairs again with more
    // features; a scan joined by its first features stays as it is.
    if (mayFindAgain) {
        const auto findAgain = [&](std::vector<ImageFeatures> &again) {
            // Only in the bands where the pairs joined so far show that
            // neighbours overlap: the finder's cost goes with the area.
            const Vec2d shares = scanOverlapShares(features, pairwise, p.panoramaConfidence);
            ParallelFailure againFailure;
#pragma omp parallel for schedule(dynamic)
            for (int i = 0; i < count; ++i) {
                try {
                    const Ptr<AKAZE> finder = AKAZE::create();
                    finder->setThreshold(finder->getThreshold() * kAgainThresholdShare);
                    featuresInBands(*finder, workImages[i], shares, again[i]);
                    again[i].img_idx = i;
                } catch (...) {
                    againFailure.capture();
                }
            }
            againFailure.rethrow();
            progress.stageEnded("features again");
        };
        if (matchApartPairsAgain(*matcher, features, pairwise, p.panoramaConfidence, findAgain)) {
            qDebug() << "ss scan pairs apart matched again from more features";
            progress.stageEnded("matching again");
        }
        workImages.clear();
    }
    matcher->collectGarbage();

    const std::vector<int> kept = leaveBiggestComponent(features, pairwise, p.panoramaConfidence);
    progress.imagesJoined(kept, count);
    std::vector<Mat> keptSeamImages;
    std::vector<Size> keptFullSizes;
    for (int idx : kept) {
        keptSeamImages.push_back(seamImages[idx]);
        keptFullSizes.push_back(fullSizes[idx]);
    }
    seamImages.swap(keptSeamImages);
    fullSizes.swap(keptFullSizes);
    const int n = static_cast<int>(kept.size());
    qDebug() << "ss image size:" << n;
    if (n < 2) {
        qDebug() << "ss Need more images";
        progress.status(PictureStitch::ERROR_NEED_MORE_IMAGES, 20);
        return false;
    }

    // The scan places every picture from all its pairs at once; chaining the
    // pairs (the library's affine estimator) lets the error grow along the chain.
    Ptr<Estimator> estimator;
    if (p.estimatorType == 0)
        estimator = makePtr<ScanEstimator>(p.panoramaConfidence);
    else
        estimator = makePtr<HomographyBasedEstimator>();
    std::vector<CameraParams> cameras;
    if (!(*estimator)(features, pairwise, cameras)) {
        qDebug() << "ss Homography estimation failed.";
        progress.status(PictureStitch::ERROR_HOMO_ESTIMATION, 20);
        return false;
    }
    for (auto &camera : cameras) {
        Mat r;
        camera.R.convertTo(r, CV_32F);
        camera.R = r;
    }
    progress.stageEnded("estimate");
    // Rotations found from pairs that differ by shifts (a stage scan) start
    // the adjustment from a focal length that keeps the panorama flat.
    std::unique_ptr<RayBundleAdjuster> begun; // the ray adjustment of those cameras, its first steps made
    if (p.estimatorType != 0 && p.bundleAdjustType != 0) {
        preferFlatScanFocal(features, pairwise, p.panoramaConfidence, cameras, &begun);
        progress.stageEnded("flat focal");
    }

    Ptr<BundleAdjusterBase> adjuster;
    switch (p.bundleAdjustType) {
    case 0:
        adjuster = makePtr<NoBundleAdjuster>();
        break;
    case 1:
        adjuster = makePtr<RayBundleAdjuster>();
        break;
    case 2:
        adjuster = makePtr<BundleAdjusterReproj>();
        break;
    default:
        qDebug() << "ss Unknown bundle adjustment cost function:" << p.bundleAdjustType;
        progress.status(PictureStitch::ERROR_PARAMETER, 20);
        return false;
    }
    adjuster->setConfThresh(p.panoramaConfidence);
    Mat_<uchar> refine = Mat::zeros(3, 3, CV_8U);
    const std::pair<int, int> refineEntries[5] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}};
    for (std::size_t i = 0; i < 5 && i < p.refineMask.size(); ++i)
        if (p.refineMask[i] == 'x')
            refine(refineEntries[i].first, refineEntries[i].second) = 1;
    adjuster->setRefinementMask(refine);
    // The ray adjustment (which has no use for the mask) goes on from the
    // comparison's steps rather than making them again: the same steps.
    const bool goOn = begun && p.bundleAdjustType == 1 && begun->confThresh() == adjuster->confThresh();
    if (!(goOn ? begun->resume(adjuster->termCriteria(), cameras) : (*adjuster)(features, pairwise, cameras))) {
        qDebug() << "ss Camera parameters adjusting failed.";
        progress.status(PictureStitch::ERROR_HOMO_ESTIMATION, 20);
        return false;
    }

    progress.stageEnded("adjust");

    std::vector<double> focals;
    for (const auto &camera : cameras)
        focals.push_back(camera.focal);
    std::sort(focals.begin(), focals.end());
    float panoramaScale = focals.size() % 2 == 1
        ? static_cast<float>(focals[focals.size() / 2])
        : static_cast<float>(focals[focals.size() / 2 - 1] + focals[focals.size() / 2]) * 0.5f;

    if (p.waveCorrectType != -1) {
        std::vector<Mat> rmats;
        for (const auto &camera : cameras)
            rmats.push_back(camera.R.clone());
        waveCorrect(rmats, p.waveCorrectType == 1 ? WAVE_CORRECT_VERT : WAVE_CORRECT_HORIZ);
        for (std::size_t i = 0; i < cameras.size(); ++i)
            cameras[i].R = rmats[i];
    }

    const Ptr<WarperCreator> warperCreator = makeWarperCreator(p.warperType);
    if (!warperCreator) {
        qDebug().nospace() << "ss Can't create the following warper: " << p.warperType;
        progress.status(PictureStitch::ERROR_PARAMETER, 20);
        return false;
    }
    Ptr<RotationWarper> warper = warperCreator->create(static_cast<float>(panoramaScale * seamWorkAspect));

    std::vector<Point> corners(n);
    std::vector<UMat> masksWarped(n), imagesWarped(n), imagesWarpedF(n);
    std::vector<Size> sizes(n);
    for (int i = 0; i < n; ++i) {
        Mat_<float> K;
        cameras[i].K().convertTo(K, CV_32F);
        const float a = static_cast<float>(seamWorkAspect);
        K(0, 0) *= a;
        K(0, 2) *= a;
        K(1, 1) *= a;
        K(1, 2) *= a;
        corners[i] = warpWithMask(*warper, seamImages[i], K, cameras[i].R, imagesWarped[i], masksWarped[i]);
        sizes[i] = imagesWarped[i].size();
        imagesWarped[i].convertTo(imagesWarpedF[i], CV_32F);
    }

    Ptr<ExposureCompensator> compensator = ExposureCompensator::createDefault(p.exposureType);
    if (auto gain = compensator.dynamicCast<GainCompensator>())
        gain->setNrFeeds(p.exposureFeeds);
    if (auto channels = compensator.dynamicCast<ChannelsCompensator>())
        channels->setNrFeeds(p.exposureFeeds);
    if (auto blocks = compensator.dynamicCast<BlocksCompensator>()) {
        blocks->setNrFeeds(p.exposureFeeds);
        blocks->setNrGainsFilteringIterations(p.exposureFilterIterations);
        blocks->setBlockSize(p.exposureBlockSize, p.exposureBlockSize);
    }
    compensator->feed(corners, imagesWarped, masksWarped);
    progress.stageEnded("exposure");
    progress.status(PictureStitch::STITCHING, 30);

    const Ptr<SeamFinder> seamFinder = makeSeamFinder(p.seamFinderType);
    if (!seamFinder) {
        qDebug() << "ss Can't create the seam finder:" << p.seamFinderType;
        progress.status(PictureStitch::ERROR_PARAMETER, 30);
        return false;
    }
    seamFinder->find(imagesWarpedF, corners, masksWarped);
    seamImages.clear();
    imagesWarped.clear();
    imagesWarpedF.clear();
    progress.stageEnded("seams");
    progress.status(PictureStitch::STITCHING, 45);

    // Composition at full resolution (or the compose megapixels), one image
    // at a time.
    const double area0 = static_cast<double>(images[kept[0]].size().area());
    const double composeScale =
        p.composeMegapix > 0 ? std::min(1.0, std::sqrt(p.composeMegapix * 1e6 / area0)) : 1.0;
    const double composeWorkAspect = composeScale / workScale;
    panoramaScale = static_cast<float>(panoramaScale * composeWorkAspect);
    warper = warperCreator->create(panoramaScale);
    const bool rescale = std::abs(composeScale - 1) > 1e-1;
    for (int i = 0; i < n; ++i) {
        cameras[i].focal *= composeWorkAspect;
        cameras[i].ppx *= composeWorkAspect;
        cameras[i].ppy *= composeWorkAspect;
        Size size = fullSizes[i];
        if (rescale) {
            size.width = cvRound(fullSizes[i].width * composeScale);
            size.height = cvRound(fullSizes[i].height * composeScale);
        }
        Mat K;
        cameras[i].K().convertTo(K, CV_32F);
        const Rect roi = warper->warpRoi(size, K, cameras[i].R);
        corners[i] = roi.tl();
        sizes[i] = roi.size();
    }

    // The blender is set up from the corners and sizes alone. Multi-band
    // blending builds each image's pyramids in the same parallel batch.
    Ptr<Blender> blender = Blender::createDefault(p.blendType, false);
    std::unique_ptr<BandBlender> bandBlender;
    {
        const Size dst = resultRoi(corners, sizes).size();
        const float blendWidth = std::sqrt(static_cast<float>(dst.area())) * p.blendStrength;
        if (blendWidth < 1.f) {
            blender = Blender::createDefault(Blender::NO, false);
        } else if (blender.dynamicCast<MultiBandBlender>()) {
            bandBlender = std::make_unique<BandBlender>(
                static_cast<int>(std::ceil(std::log(blendWidth) / std::log(2.)) - 1.));
            blender.release();
        } else if (auto feather = blender.dynamicCast<FeatherBlender>()) {
            feather->setSharpness(1.f / blendWidth);
        }
        if (bandBlender)
            bandBlender->prepare(corners, sizes);
        else
            blender->prepare(corners, sizes);
    }

    // One full-resolution image per thread at a time: the images of a batch
    // are warped, compensated and masked in parallel (each with a warper of
    // its own: a warper keeps the camera it last warped with), then fed to
    // the blender in list order, which keeps its result that of one image
    // after the other.
    // widen: the picture handed back is 16-bit (for the library's blenders);
    // the band blender takes the 8-bit one and widens it after bordering.
    // memory: working memory of the caller's place in a batch (warped
    // picture, its mask, the seam mask), reused by the next picture there.
    // canvas: where the band blender borders the picture; it is warped
    // straight into it (no copy of the full-size picture).
    auto prepare = [&](int i, bool widen, Mat &warpedOut, Mat &maskWarped, BandBlender::Scratch &memory,
                       BandBlender::Scratch *canvas) {
        Mat image;
        const Mat &full = images[kept[i]];
        if (rescale)
            resize(full, image, Size(), composeScale, composeScale, INTER_LINEAR_EXACT);
        else
            image = full;
        const Ptr<RotationWarper> imageWarper = warperCreator->create(panoramaScale);
        Mat K;
        cameras[i].K().convertTo(K, CV_32F);
        // Of the size the warp gives (else the warp allocates its own).
        Mat warped = canvas ? bandBlender->canvas(sizes[i], image.type(), corners[i], *canvas)
                            : memory.take(0, sizes[i], image.type());
        maskWarped = memory.take(1, sizes[i], CV_8U);
        warpWithMask(*imageWarper, image, K, cameras[i].R, warped, maskWarped);
        applyCompensation(*compensator, i, corners[i], warped, maskWarped);
        if (widen)
            warped.convertTo(warpedOut, CV_16S);
        else
            warpedOut = warped;

        Mat dilated, seamMask = memory.take(2, maskWarped.size(), CV_8U);
        dilate(masksWarped[i], dilated, Mat());
        resize(dilated, seamMask, maskWarped.size(), 0, 0, INTER_LINEAR_EXACT);
        bitwise_and(seamMask, maskWarped, maskWarped);
    };

    // At most four full-resolution images (with their pyramids) at once.
    int batch = 1;
#ifdef _OPENMP
    batch = std::clamp(omp_get_max_threads(), 1, 4);
#endif
    std::vector<Mat> batchImages(batch), batchMasks(batch);
    std::vector<BandBlender::Layers> batchLayers(batch);
    std::vector<BandBlender::Scratch> batchScratch(batch); // one per place in a batch, reused by its next image
    std::vector<BandBlender::Scratch> batchPrepared(batch);
    for (int first = 0; first < n; first += batch) {
        const int end = std::min(n, first + batch);
        for (int i = first; i < end; ++i)
            progress.composing(i);
        ParallelFailure composeFailure;
#pragma omp parallel for
        for (int i = first; i < end; ++i) {
            try {
                const int k = i - first;
                prepare(i, !bandBlender, batchImages[k], batchMasks[k], batchPrepared[k],
                        bandBlender ? &batchScratch[k] : nullptr);
                if (bandBlender) {
                    batchLayers[k] = bandBlender->layers(batchImages[k], batchMasks[k], corners[i], &batchScratch[k]);
                    batchImages[k].release();
                    batchMasks[k].release();
                }
            } catch (...) {
                composeFailure.capture();
            }
        }
        composeFailure.rethrow();

        for (int i = first; i < end; ++i) {
            const int k = i - first;
            if (bandBlender) {
                bandBlender->add(batchLayers[k]);
                batchLayers[k] = BandBlender::Layers();
            } else {
                blender->feed(batchImages[k], batchMasks[k], corners[i]);
                batchImages[k].release();
                batchMasks[k].release();
            }
            progress.status(PictureStitch::STITCHING, 45 + (54 * (i + 1)) / n);
        }
    }

    batchScratch.clear();
    batchPrepared.clear();
    progress.stageEnded("compose");
    Mat result, resultMask;
    if (bandBlender) {
        panorama = bandBlender->blendInPlace(); // the 16-bit result converted, stripes in parallel
    } else {
        blender->blend(result, resultMask);
        result.convertTo(panorama, CV_8UC3);
    }
    progress.stageEnded("blend");
    return true;
}

class PanoramaLibrary final : public PanoramaFunctions
{
public:
    void describeCorners(const Mat &small, std::vector<KeyPoint> &corners, Mat &descriptors) override
    {
        auto extractor = ORB::create(500, 1.2f, 8, 31, 0, 2, ORB::HARRIS_SCORE, 31, 20);
        extractor->compute(small, corners, descriptors);
    }

    Mat estimateSimilarity(const std::vector<Point2f> &from, const std::vector<Point2f> &to) override
    {
        return estimateAffinePartial2D(from, to, noArray(), RANSAC, 3.0, 2000, 0.99, 10);
    }

    bool stitchStills(const std::vector<Mat> &images, const PictureStitch::StaticParams &params,
                      Progress &progress, Mat &panorama) override
    {
        return staticRun(images, params, progress, panorama);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PanoramaFunctions *orvantPanoramaFunctions()
{
    static PanoramaLibrary library;
    return &library;
}
