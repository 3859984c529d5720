// EdgeDetector: edge snapping. Takes an edge-snapping request (the points of a
// shape, its kind and the snapping mode) and the image a view shows, and moves
// the points onto edges of that image, or finds whole shapes in a region.
// Each VideoWidget owns one; its only state is the parameter block, which the
// view feeds from the "edge_detect" settings. Used on the GUI thread only.
//
// The implementation is split by concern: EdgeDetector.cpp (parameters,
// setters, entry and dispatch), EdgeDetectorLines.cpp (line records and
// segment merging), EdgeDetectorContours.cpp (contour extraction, sampling
// loop, line contours and right angles), EdgeDetectorSnap.cpp (point
// snapping), EdgeDetectorFit.cpp (straight-line fitting and the region line
// search), EdgeDetectorEllipse.cpp (circle and ellipse fitting),
// EdgeDetectorColor.cpp (colour-difference helpers). OpenCV stays out of this header: images are passed as cv::Mat
// references, contours as vectors of cv::Point, both only declared here.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "scene/EdgeDetectInfo.h"

class QImage;

namespace cv {
class Mat;
template <typename T> class Point_;
typedef Point_<int> Point2i;
typedef Point2i Point;
class RotatedRect;
} // namespace cv

// The detector's tuning values. The view's settings reach them through the
// EdgeDetector setters; every procedure reads them.
struct EdgeDetectParams
{
    EdgeDetectParams();

    double m_border;          // search border (pixels): snapping region, box margin, region margin
    double m_bandWidth;       // half-width of the band around circles, arcs and ellipses
    int m_concentricCentre;   // 1: concentric circles take the centre of the second circle's fit
    double m_pointScale;      // points are multiplied by it before detection, divided after
    double m_disThr;          // minimum interval of the line tracer
    bool m_meanShiftFilter;   // the line tracer smooths the image first
    bool m_enableColor;       // the line tracer follows the reference colour
    int m_colorSearchRadius;  // half size of the colour search window
    double m_deltaE;          // colour-difference limit (Lab units)
    std::array<std::uint8_t, 3> m_refLab; // reference colour, 8-bit L, a, b
    bool m_lineSpotByEdge;    // line-spot method 1 ("Edge")
    double m_meanShiftSpatial;
    double m_meanShiftColor;
};

// A straight line a·x + b·y + c = 0 through its two end points, with the
// bookkeeping the segment-merging steps need.
struct EdgeLine
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    QPointF p1;
    QPointF p2;
    QPointF direction;   // unit direction, (0, 0) for a degenerate record
    double length = 0.0;
    int index = 0;       // position in the list it came from
    int pairEnd = -1;    // end (0 or 1) chosen when joining, -1 for none
    int mergeCount = 0;  // pieces joined onto it
    double value = 0.0;  // free for the caller
};

// A rectangle candidate of the rectangle search, ordered by rectCandidateLess.
struct RectCandidate
{
    double support = 0.0;
    float width = 0.0f;
    float height = 0.0f;
    double error = 0.0;
};

class EdgeDetector
{
public:
    // A detected segment: x1, y1, x2, y2.
    using Segment = std::array<double, 4>;
    // A line a·x + b·y + c = 0 (not necessarily normalised).
    using LineEquation = std::array<double, 3>;
    using Contour = std::vector<cv::Point>;
    using ContourList = std::vector<Contour>;

    // A line-spot candidate and its three orders (general line: x then y;
    // horizontal line: x; vertical line: y).
    struct PointParam
    {
        double x = 0.0;
        double y = 0.0;
        double colorDiff = 0.0;
        float weight = 0.0f;
    };
    using PointParamLess = std::function<bool(const PointParam &, const PointParam &)>;
    static const PointParamLess lessByX;
    static const PointParamLess lessByXThenY;
    static const PointParamLess lessByY;

    EdgeDetector() = default;

    // The parameters. A reference colour given by setRefColorOnFirstUse is
    // turned into Lab here: OpenCV builds its Lab tables on the first
    // conversion, a noticeable moment that the views' construction at the
    // program's start should not pay.
    const EdgeDetectParams &params() const;

    // Setters for the view; each writes a trace line to the program log.
    void setBorder(double border, double bandWidth);
    void setDisThr(double value);
    void setEnableColor(bool enable);
    void setDeltaERank(int rank);
    void setRefColor(int red, int green, int blue);
    // As setRefColor, but the colour is turned into Lab only when the
    // parameters are first read (the views' construction uses it).
    void setRefColorOnFirstUse(int red, int green, int blue);
    void setLineSpotMethod(int method);

    // Runs one request on the shown image. scale is the view's display scale
    // (screen pixels per image pixel); the border settings are in screen
    // pixels and are divided by it for this call only. Points are in the
    // view's coordinates (frame/PixelGrid.h); every other member works on
    // pixel indices. A failed detection
    // gives the request back unchanged. The result is written to result and
    // also returned.
    EdgeDetectInfo detect(EdgeDetectInfo &result, const QImage &image, const EdgeDetectInfo &request,
                          double scale);
    // Whether the last detect found no edge (or had no usable picture).
    bool lastDetectionFailed() const { return m_lastDetectionFailed; }
    // Picks the procedure by mode and shape kind. image: BGR. 0 on success;
    // otherwise out equals in.
    int detectByShape(const cv::Mat &image, const EdgeDetectInfo &in, EdgeDetectInfo &out);

    // Clamps a region (origin x, y; size width, height) to an image of
    // cols × rows; the size never becomes negative.
    static void clampRegion(int &x, int &y, int &width, int &height, int cols, int rows);

    // ---- Line records and segment merging ----
    static EdgeLine makeLineRecord(const QPointF &p1, const QPointF &p2);
    // Crossing of two lines (stored in single precision) and how far the
    // farther line is from reaching it with its nearer end. Parallel lines
    // have no crossing: a warning is logged, crossing is (0, 0) and the
    // result is infinite, so no caller takes that pair as the nearest.
    static double crossPoint(const EdgeLine &lineA, const EdgeLine &lineB, QPointF &crossing);
    static bool joinCollinear(EdgeLine &lineA, EdgeLine &lineB);
    static bool isDistinctParallel(const std::vector<EdgeLine> &lines, int i, int j);
    static bool isRectangleOfLines(std::vector<EdgeLine> &lines, int i, int j, int k, int l);
    static void mergeOverlapping(std::vector<EdgeLine> &lines);
    static void mergeSegments(const std::vector<Segment> &segments, std::vector<EdgeLine> &result,
                              double spatialRatio, double angleToleranceDeg);
    static bool mergeLinePair(const EdgeLine &line1, const EdgeLine &line2, double spatialRatio,
                              double angleTolerance, EdgeLine &merged);
    static bool rectCandidateLess(const RectCandidate &a, const RectCandidate &b);
    // Drops segments shorter than 5 pixels and joins nearly collinear
    // pieces; the result is longest first.
    static void chainSegments(const std::vector<Segment> &segments, std::vector<Segment> &merged);

    // ---- Contours and the sampling loop shared by the contour searches ----
    // The 8-connected groups of set pixels of an 8-bit mask with at least
    // minSize points each, in scan order.
    static void extractContours(const cv::Mat &mask, ContourList &contours, int minSize);
    // The sampling loop's new iteration bound after an improvement to
    // `inliers` of `count` points with `sampleSize` points a sample. A value
    // that is not finite or above the current bound leaves it unchanged.
    static int samplingBound(int bound, int inliers, int count, int sampleSize);
    // Intersection of two lines; false (with the warning "error, no cross
    // point...") for parallel lines, crossing then (0, 0).
    static bool intersectLines(const LineEquation &l1, const LineEquation &l2, QPointF &crossing);
    // Foot of the perpendicular from p on the line.
    static QPointF footOnLine(const LineEquation &line, const QPointF &p);

    // ---- Line contours and right angles ----
    static void lineBandMask(const cv::Mat &edges, const cv::Mat &gradX, const cv::Mat &gradY,
                             const QPointF &direction, const LineEquation &line, cv::Mat &mask, int w);
    static double ransacLine(Contour &contour, LineEquation &line, ContourList &pieces, double expectedLength);
    // Moves p0 and p1 (region coordinates) onto the straight edge found in a
    // band of half-width w around them; unchanged (false) when none is found.
    static bool findLineContours(const cv::Mat &image, QPointF &p0, QPointF &p1, int w);
    static void findLines(const cv::Mat &edges, const cv::Mat &gradX, const cv::Mat &gradY,
                          const QPointF &direction, const QPoint &offset, std::vector<LineEquation> &lines);
    // corners: four points in drawing order, replaced by the corners found
    // (shifted by one place) when the result is true.
    static bool findRightAngle(const cv::Mat &image, QVector<QPointF> &corners, int w);

    // ---- Point snapping (regions are deep copies around the point) ----
    QPointF snapPointToEdge(QPointF &result, const cv::Mat &region, const QPoint &origin, const QPointF &point);
    int snapPointOnLine(const cv::Mat &region, const QPoint &origin, double a, double b, double c,
                        QPointF &point);

    // ---- Straight-line fitting (points in image coordinates) ----
    // Corners end-left, end-right, start-right, start-left of the segment's
    // rectangle widened by margin on all sides; untouched when p1 == p2.
    static void segmentBox(const QPointF &p1, const QPointF &p2, QPointF corners[4], double margin);
    int fitLineByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitHLineByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitFourAngByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitFourPointParLineByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitFourPointVerLineByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int findLineInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                         int maxCount);

    // ---- Arc and circle contour search ----
    // Circles near a drawn arc or circle in a grey region (region
    // coordinates), fitted to the edges found there; none when no edge fits.
    struct Circle
    {
        double cx = 0.0;
        double cy = 0.0;
        double r = 0.0;
        bool operator==(const Circle &o) const { return cx == o.cx && cy == o.cy && r == o.r; }
    };
    // Arc through p0, p1, p2 (p0 and p2 its ends): only edges on p1's side
    // of the chord count. w: search half-width.
    static void findArcs(const cv::Mat &grey, const Circle &reference, const QPointF &p0, const QPointF &p1,
                         const QPointF &p2, std::vector<Circle> &circles, int w);
    static void findCircle(const cv::Mat &grey, const Circle &reference, std::vector<Circle> &circles, int w);
    // One sampling run on a contour: the best circle's inliers are appended
    // to pieces, the contour keeps the rest, circle becomes the best circle
    // (its radius may differ from the one at the start by at most w).
    // Returns inliers / expectedLength, or inliers / circumference.
    static double ransacArc(Contour &contour, Circle &circle, ContourList &pieces, double expectedLength, int w);
    static double ransacCircle(Contour &contour, Circle &circle, ContourList &pieces, int w, double tolerance);
    // Algebraic least-squares circle; false for fewer than 3 points or a
    // result that is not finite.
    static bool LSFitCircle(const Contour &points, double &cx, double &cy, double &r);

    // ---- Circle and ellipse fitting ----
    // The circle through three points rounded to integers: centre (cx, cy)
    // and radius r; (0, 0) and 0 for collinear points.
    static void circleThroughPoints(const QPointF &p1, const QPointF &p2, const QPointF &p3, double &cx, double &cy,
                                    double &r);
    // Ellipses and circles of a grey image found by edge drawing, as rotated
    // rectangles (full axes, angle in degrees; a circle has equal axes and
    // angle 0). A library error gives an empty list.
    static void findEllipse(const cv::Mat &grey, std::vector<cv::RotatedRect> &ellipses);
    // Replaces `ellipse` by the found ellipse nearest in centre and axes
    // (each within range·2√2). False, ellipse unchanged, when none qualifies.
    static bool matchEllipse(const cv::Mat &region, cv::RotatedRect &ellipse, int range);
    // The point where the ray from the ellipse's centre through p meets the
    // ellipse (the end of the width axis for the centre itself).
    static QPointF projectOntoEllipse(const QPointF &p, const cv::RotatedRect &ellipse);
    int fitFivePointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int findEllipseInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                            int maxCount);
    int findDiameterCirInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                                int maxCount);

    // ---- Colour-difference helpers ----
    // Smallest colour difference to the reference in a window and how far
    // that pixel lies from the window's centre.
    struct ColorMatch
    {
        double difference = 1e6;
        float distance = 1e6f;
    };
    // L2 distance of two 8-bit Lab triples.
    static double labDifference(const std::uint8_t *lab, const std::array<std::uint8_t, 3> &ref);
    // 255 where the BGR image's colour is near refLab (within m_deltaE,
    // raised for a far background), cleaned of specks, at the image's size.
    void colorEdgeMask(const cv::Mat &image, cv::Mat &mask, const std::array<std::uint8_t, 3> &refLab) const;
    // Clears set pixels (two or more from each border) with no set
    // neighbour, and pairs with nothing else in their 5 × 5 neighbourhood.
    static void removeIsolatedPixels(cv::Mat &mask);
    ColorMatch nearestColorMatch(const cv::Mat &image, const QPointF &point) const;
    // Thresholds the colour-difference map at limit, raised when the
    // background (the Lab mean outside the closed first mask) is far from
    // the reference.
    static void adaptiveColorMask(const cv::Mat &lab, const std::array<std::uint8_t, 3> &refLab,
                                  const cv::Mat &difference, cv::Mat &mask, double limit);

    // Rectangles, circles and ellipses
    // (EdgeDetectorCircles.cpp, EdgeDetectorEllipse.cpp, EdgeDetectorShapes.cpp)
    // Candidate circles near a hint circle in a BGR region, the one passing
    // best through the reference points (region coordinates) replaces the
    // hint; the hint stays when none is found.
    static void pickCircle(const cv::Mat &region, const QVector<QPointF> &reference, Circle &circle, int band);
    // As pickCircle for the arc through the three points, which are then
    // moved radially onto the chosen circle. Always true.
    static bool pickArcCircle(const cv::Mat &region, QVector<QPointF> &points, Circle &circle, int band);
    int fitArcByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitRadiusCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitDiameterCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitCenterRadiusConcentricCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitFourPointConcentricCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitFourPointTCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    // A circle plus extra points (LCir: 4 points, CCir: 5): the first three
    // are refitted, the rest stay; 0 whatever the circle fit gave.
    int fitLCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int fitCCirByPoints(const cv::Mat &image, QVector<QPointF> &points);
    // Two three-point circles (6 points); 0 whatever each fit gave.
    int detectTwoCirclesByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectCircleInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                             int maxCount);
    int detectRadiusCircleInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                   int &count, int maxCount);
    int detectTwoPointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectThreePointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectTwoPointEllipseInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                      int &count, int maxCount);
    int detectThreePointEllipseInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                        int &count, int maxCount);
    int detectRectByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectThreePointRectByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectThreePointRectInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                     int &count, int maxCount);
    // A rectangle of two near-parallel pairs (v1, v2 across h1, h2): the
    // gap score (the corner gaps without the largest) and the rectangle.
    // Infinite, rectangle untouched, when a corner has no crossing.
    static double rectFromLines(const EdgeLine &v1, const EdgeLine &v2, const EdgeLine &h1, const EdgeLine &h2,
                                cv::RotatedRect &rect);
    // The rectangle whose sides follow a, b and the lines across them, c, d.
    // False, rect untouched, when two of its sides do not cross.
    static bool fitRectToLines(EdgeLine a, EdgeLine b, EdgeLine c, EdgeLine d, cv::RotatedRect &rect);
    // Index of the corner nearest p (the first of equals).
    static int nearestCorner(const std::array<QPointF, 4> &corners, const QPointF &p);
    // Turn of three clicked points: negative when p0, p1, p2 turn one way,
    // positive the other (the sign of the cross product of p0p1 and p1p2).
    static double clickTurn(const QPointF &p0, const QPointF &p1, const QPointF &p2);
    // Share of a width × height image that the rectangle covers.
    static double imageCoverage(const cv::RotatedRect &rect, int width, int height);

    // Lines, angles, polygons and line spot
    // (EdgeDetectorAngles.cpp; EdgeDetectorLineSpot.cpp; the line sort in
    // EdgeDetectorLines.cpp.)
    // Mode-2 refits (points in image coordinates, rewritten in place; -1
    // leaves them as they came, also when two snapped lines do not cross).
    int detectVLineByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectParallelByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectPerpendicularByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectAngleByPoints(const cv::Mat &image, QVector<QPointF> &points);
    int detectPolygonByPoints(const cv::Mat &image, QVector<QPointF> &points);
    // Corner i of a polygon whose snapped edge i runs from clicked point i to
    // i + 1: the crossing of edges i and i + 1, the midpoint of their
    // adjoining ends when they are nearly collinear, or clicked point i + 1
    // when they have no crossing or it lies farther than border from it.
    static QVector<QPointF> polygonCorners(const std::vector<Segment> &edges, const QVector<QPointF> &clicked,
                                           double border);
    // Mode-3 searches in a region (results in image coordinates).
    int detectPerpendicularInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                                    int maxCount);
    int detectAngleInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                            int maxCount);
    // Orders lines[first..last] in place, longest first.
    static void sortLinesByLength(std::vector<EdgeLine> &lines, int first, int last);
    // Line spot (mode 4): the places where edges (segment method) or the
    // outlines of reference-coloured regions (colour method) cross the drawn
    // line P0P1, ordered along it; -1 when fewer than two are found.
    int spotLineBySegments(const cv::Mat &image, QVector<QPointF> &points);
    int spotHLineBySegments(const cv::Mat &image, QVector<QPointF> &points);
    int spotVLineBySegments(const cv::Mat &image, QVector<QPointF> &points);
    int spotLineByColor(const cv::Mat &image, QVector<QPointF> &points);
    int spotHLineByColor(const cv::Mat &image, QVector<QPointF> &points);
    int spotVLineByColor(const cv::Mat &image, QVector<QPointF> &points);
    // The direction most of the unit vectors share (within toleranceDeg,
    // either sense) and their indices; nothing for fewer than two vectors.
    static void dominantDirection(const std::vector<QPointF> &directions, double toleranceDeg,
                                  std::vector<int> &inliers, QPointF &direction);
    // Weighs the crossing candidates (region coordinates) by colour when
    // the edge colour is on, drops those too far from the reference, sorts
    // them with the two line ends q0, q1 and picks one point a cluster.
    void collectSpotCandidates(const std::vector<QPointF> &candidates, const cv::Mat &region, const QPointF &q0,
                               const QPointF &q1, const QPoint &origin, const PointParamLess &order,
                               QVector<QPointF> &points) const;
    // One point (plus origin) per cluster of entries within `distance` of
    // its representative, the lightest entry; the first and last entries
    // (the line's ends) are never output.
    static void pickSpotPoints(const std::vector<PointParam> &sorted, const QPoint &origin, double distance,
                               QVector<QPointF> &points);
    // The outer outlines (255, one pixel wide) of the mask's regions of at
    // least 101 pixels.
    static void outlineLargeRegions(const cv::Mat &mask, cv::Mat &outline);

private:
    int snapPoint(const cv::Mat &image, const EdgeDetectInfo &in, QVector<QPointF> &points, QPointF &last);
    int fitShape(const cv::Mat &image, const EdgeDetectInfo &in, QVector<QPointF> &points);
    int findInRegion(const cv::Mat &image, const EdgeDetectInfo &in, QVector<QPointF> &points, int &count);

    // mutable: params() fills in the Lab form of a pending reference colour.
    mutable EdgeDetectParams m_params;
    mutable bool m_refLabPending = false;
    std::array<int, 3> m_refBgr{0, 0, 0};
    bool m_lastDetectionFailed = false;
    // Set by a search of the running request that found no edge at all.
    bool m_nothingFound = false;
};
