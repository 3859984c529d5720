// The panorama engine's work that needs OpenCV's stitching, calib3d,
// features2d and flann modules: the static pipeline over a list of stills
// and, for the live run, the corners' descriptors and the rotation check.
// It lives in liborvant_panorama.so beside the core library and is opened
// on the first call, so that the program's start maps none of those modules.
#pragma once

#include "Smart/PictureStitch.h"

#include <QString>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <vector>

class PanoramaFunctions
{
public:
    // What a static run tells as it goes, from the thread that runs it.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        virtual void status(PictureStitch::Status status, int percentage) = 0;
        // The name of each stage as it ends ("features" ... "blend").
        virtual void stageEnded(const char *stage) = 0;
        // Before each image is composed.
        virtual void composing(int imageIndex) = 0;
        // Once matching has found the biggest group of stills that overlap:
        // their indices (ascending) and the number of stills handed over.
        // The others are left out of the panorama.
        virtual void imagesJoined(const std::vector<int> &joined, int total) = 0;
    };

    virtual ~PanoramaFunctions() = default;

    // ORB descriptors (500 features, Harris score, patch 31, FAST threshold
    // 20) of the given corners of a reduced grey picture; ORB drops the
    // corners it cannot describe.
    virtual void describeCorners(const cv::Mat &small, std::vector<cv::KeyPoint> &corners,
                                 cv::Mat &descriptors) = 0;
    // The rotation, uniform scale and shift taking `from` onto `to`
    // (RANSAC: 3 px, 2000 iterations, confidence 0.99, 10 refinements) as a
    // 2x3 CV_64F matrix; empty when none is found.
    virtual cv::Mat estimateSimilarity(const std::vector<cv::Point2f> &from, const std::vector<cv::Point2f> &to) = 0;
    // A static run over the stills: the 8-bit panorama in `panorama`, or
    // false when the run ended on an error status it has told. Throws
    // cv::Exception as the library does.
    virtual bool stitchStills(const std::vector<cv::Mat> &images, const PictureStitch::StaticParams &params,
                              Progress &progress, cv::Mat &panorama) = 0;
};

// The functions, loaded on the first call from any thread; nullptr when the
// library cannot be opened (logged once).
PanoramaFunctions *panoramaFunctions();
// The same, or a std::runtime_error when the library cannot be opened, which
// ends a stitching run as any library error does.
PanoramaFunctions &requirePanoramaFunctions();
// The library's file: liborvant_panorama.so in the core library's folder.
QString panoramaLibraryPath();
