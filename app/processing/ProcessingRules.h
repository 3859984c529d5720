// The processing page's rules that are plain arithmetic: the scan-speed
// presets of static stitching, the shot count of a focus sweep, the default
// histogram threshold of a counting channel and the colour under the mouse
// of a counted image. Kept apart from the widgets so they can be read and
// tried on their own.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

#include <vector>

namespace ProcessingRules {

// Feature type, seam finder and match confidence of one scan speed.
struct ScanPreset
{
    int featureType;
    int seamFinder;
    float matchConfidence;
};
ScanPreset scanPreset(int speed);

// Frames of a focus sweep from start to end in steps of interval: the last
// step may pass the end.
int fusionShotCount(int start, int end, int interval);

// The default upper bound of one histogram channel: one past the valley
// between its main peak and the farthest heavy mass. points are (key, count)
// pairs; keys of 256 and more are ignored.
int histogramThreshold(const std::vector<std::pair<double, double>> &points);

// The colour a counting method reads at pos of image: the pixel (methods 2,
// 3), the pixel in HSV (4), the mean of the square window inside the image
// (5, window side 1, 3 or 5); invalid otherwise or outside the image.
QColor colorAt(const QImage &image, const QPointF &pos, int method, int windowSide);

// The hue readout: hue scaled from 0..359 to 0..255, 0 without hue.
int hueReadout(const QColor &hsv);

} // namespace ProcessingRules
