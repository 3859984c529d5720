// EdgeDetector: the parameter block, its setters, the entry `detect` and the
// dispatcher that picks a procedure by snapping mode and shape kind.
#include "scene/EdgeDetector.h"

#include "constants/DrawType.h"

#include <QDebug>
#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "foundation/Logger.h"
#include "frame/MatConversions.h"
#include "frame/PixelGrid.h"

// The border and interval defaults are in screen pixels, since detect() divides them by the view's
// scale. A point scale of 1.0 leaves coordinates as they are; it is also a divisor in
// detectByShape(), so it must never be zero. The colour limit 25.0 is the value setDeltaERank()
// stores for rank 3.
EdgeDetectParams::EdgeDetectParams()
    : m_border(10.0),
      m_bandWidth(10.0),
      m_concentricCentre(0),
      m_pointScale(1.0),
      m_disThr(5.0),
      m_meanShiftFilter(true),
      m_enableColor(false),
      m_colorSearchRadius(5),
      m_deltaE(25.0),
      m_refLab{0, 0, 0},
      m_lineSpotByEdge(true),
      m_meanShiftSpatial(3.0),
      m_meanShiftColor(20.0)
{
}

const EdgeDetector::PointParamLess EdgeDetector::lessByX = [](const PointParam &a, const PointParam &b) {
    return a.x < b.x;
};
// The tie-break on y orders points that share an x, as on a steep line: (3, 7) sorts before (3,
// 9), while lessByX treats the two as equal.
const EdgeDetector::PointParamLess EdgeDetector::lessByXThenY = [](const PointParam &a, const PointParam &b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
};
const EdgeDetector::PointParamLess EdgeDetector::lessByY = [](const PointParam &a, const PointParam &b) {
    return a.y < b.y;
};

namespace {

auto logger()
{
    return Logger::instance()->logger();
}

// Shape kinds (DrawType) the dispatcher names.
enum : int {
    kLine = 4,
    kAnyLine = 5,
    kHLine = 6,
    kVLine = 7,
    kPar = 9,
    kFourPointParLine = 10,
    kAnyPar = 11,
    kVer = 12,
    kFourPointVerLine = 13,
    kAnyVerLine = 14,
    kFourAng = 15,
    kLCir = 27,
    kCCir = 30,
    kNoShape = 53,
};

using FitProc = int (EdgeDetector::*)(const cv::Mat &, QVector<QPointF> &);

// Mode 2 with all points of the shape; kinds absent here are refused as
// unsupported.
struct FitRow
{
    // Key of the row. findRow() stops at the first match, so a second row for the same kind would
    // never be reached.
    int type;
    FitProc proc;
};
// Kinds with the same point layout can share one procedure, as DrawLine and DrawLCali do. Each
// procedure gets the whole image and rewrites the points in place.
const FitRow kFullFitTable[] = {
    {DrawLine, &EdgeDetector::fitLineByPoints},
    {DrawLCali, &EdgeDetector::fitLineByPoints},
    {DrawHLine, &EdgeDetector::fitHLineByPoints},
    {DrawFourPointParLine, &EdgeDetector::fitFourPointParLineByPoints},
    {DrawFourPointVerLine, &EdgeDetector::fitFourPointVerLineByPoints},
    {DrawFourAng, &EdgeDetector::fitFourAngByPoints},
    {DrawVLine, &EdgeDetector::detectVLineByPoints},
    {DrawPar, &EdgeDetector::detectParallelByPoints},
    {DrawVer, &EdgeDetector::detectPerpendicularByPoints},
    {DrawThreeAng, &EdgeDetector::detectAngleByPoints},
    {DrawPoly, &EdgeDetector::detectPolygonByPoints},
    {DrawRect, &EdgeDetector::detectRectByPoints},
    {DrawThreePointRect, &EdgeDetector::detectThreePointRectByPoints},
    {DrawArc, &EdgeDetector::fitArcByPoints},
    {DrawCir, &EdgeDetector::fitCirByPoints},
    {DrawCCali, &EdgeDetector::fitCirByPoints},
    {DrawRadiusCir, &EdgeDetector::fitRadiusCirByPoints},
    {DrawDiameterCir, &EdgeDetector::fitDiameterCirByPoints},
    {DrawTwoPointEllipse, &EdgeDetector::detectTwoPointEllipseByPoints},
    {DrawThreePointEllipse, &EdgeDetector::detectThreePointEllipseByPoints},
    {DrawFivePointEllipse, &EdgeDetector::fitFivePointEllipseByPoints},
    {DrawLCir, &EdgeDetector::fitLCirByPoints},
    {DrawTCir, &EdgeDetector::detectTwoCirclesByPoints},
    {DrawCCir, &EdgeDetector::fitCCirByPoints},
    {DrawFourPointTCir, &EdgeDetector::fitFourPointTCirByPoints},
    {DrawFourPointConcentricCir, &EdgeDetector::fitFourPointConcentricCirByPoints},
    {DrawCenterRadiusConcentricCir, &EdgeDetector::fitCenterRadiusConcentricCirByPoints},
};

// Mode 2 for the part of a shape drawn so far, from the kinds table.
#define PART_FIT_None nullptr
// These names are built by pasting the kinds table's part column onto PART_FIT_. A new word in
// that column needs a macro here, or the table below does not compile.
#define PART_FIT_PartLine &EdgeDetector::fitLineByPoints
#define PART_FIT_PartCir &EdgeDetector::fitCirByPoints
#define PART_FIT_PartRadiusCir &EdgeDetector::fitRadiusCirByPoints
// The kinds file is included once for each table, with SHAPE_KIND defined to pick the columns that
// table needs. The #undef after it lets the next table give the macro another body.
const FitRow kPartFitTable[] = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, drawName, edge, part, ...) {Draw##name, PART_FIT_##part},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
};

// Mode 1: how the moving point of each kind is snapped.
enum class SnapRule {
    Free,            // always a free snap
    PerpAfterTwo,    // 0-1 points free, 2 perpendicular to P0P1, more refused
    PerpAfterThree,  // 0-2 free, 3 perpendicular, more refused
    ParAfterThree,   // 0-2 free, 3 parallel to P0P1, more refused
    Horizontal,      // 0 free, 1 on y = P0.y, more refused
    Vertical,        // 0 free, 1 on x = P0.x, more refused
    CentreFirst,     // 0: the centre is not snapped; afterwards free
    TwoCentres,      // 0 or 2: centre points not snapped; otherwise free
    None,            // no point snapping: refused as unsupported
};
struct SnapRow
{
    int type;
    SnapRule rule;
};
// From the kinds table.
const SnapRow kSnapTable[] = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, drawName, edge, part, snap, ...) {Draw##name, SnapRule::snap},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
};

// Mode 3: kinds searched in a region; others are refused as unsupported.
using RegionProc = int (EdgeDetector::*)(const cv::Mat &, const QPoint &, QVector<QPointF> &, int &, int);
struct RegionRow
{
    int type;
    RegionProc proc;
};
// A region procedure gets only the cut-out pixels, plus the region's origin so that it can give
// its results in image coordinates.
const RegionRow kRegionTable[] = {
    {DrawLine, &EdgeDetector::findLineInRegion},
    {DrawFourPointVerLine, &EdgeDetector::detectPerpendicularInRegion},
    {DrawThreeAng, &EdgeDetector::detectAngleInRegion},
    {DrawThreePointRect, &EdgeDetector::detectThreePointRectInRegion},
    {DrawCir, &EdgeDetector::detectCircleInRegion},
    {DrawRadiusCir, &EdgeDetector::detectRadiusCircleInRegion},
    {DrawDiameterCir, &EdgeDetector::findDiameterCirInRegion},
    {DrawTwoPointEllipse, &EdgeDetector::detectTwoPointEllipseInRegion},
    {DrawThreePointEllipse, &EdgeDetector::detectThreePointEllipseInRegion},
    {DrawFivePointEllipse, &EdgeDetector::findEllipseInRegion},
};

// Mode 4: line spot by segments, or by colour when the "Edge" method and
// the edge colour are both on.
struct LineSpotRow
{
    int type;
    FitProc bySegments;
    FitProc byColor;
};
// The two procedures of a row are interchangeable for the caller: same arguments, same result
// convention. detectByShape() chooses between them.
const LineSpotRow kLineSpotTable[] = {
    {DrawLine, &EdgeDetector::spotLineBySegments, &EdgeDetector::spotLineByColor},
    {DrawHLine, &EdgeDetector::spotHLineBySegments, &EdgeDetector::spotHLineByColor},
    {DrawVLine, &EdgeDetector::spotVLineBySegments, &EdgeDetector::spotVLineByColor},
};

// Rows made from the kinds table hold every kind; a kind without the step
// has an empty row.
template <typename Row>
bool listed(const Row &)
{
    return true;
}
// As a plain function with an exact match, this overload is preferred to the template above, so
// only row types without an empty form fall through to "always listed". It must stay declared
// before findRow().
bool listed(const FitRow &row)
{
    return row.proc != nullptr;
}
bool listed(const SnapRow &row)
{
    return row.rule != SnapRule::None;
}

// Gives null both for a kind missing from the table and for one whose row is empty, so callers
// have a single test for "unsupported". The array size is deduced, so adding rows needs no other
// change.
template <typename Row, std::size_t N>
const Row *findRow(const Row (&table)[N], int type)
{
    for (const Row &row : table)
        if (row.type == type)
            return listed(row) ? &row : nullptr;
    return nullptr;
}

// Used on coordinate differences before they become divisors: a line within 0.001 of horizontal or
// vertical takes an exact form instead of a huge slope.
bool isSmall(double v)
{
    return std::fabs(v) < 0.001;
}

// Restores the scaled parameters however detect() leaves.
class ParamRestore
{
public:
    // Copies the values at construction, so the object must be created before detect() divides
    // them. It keeps a reference to the block, which has to outlive it.
    explicit ParamRestore(EdgeDetectParams &p)
        : m_p(p), m_border(p.m_border), m_bandWidth(p.m_bandWidth), m_disThr(p.m_disThr)
    {
    }
    // Runs on normal return and when an exception passes through. Without it the division would
    // pile up over calls: at scale 2 a border of 10 would become 5, then 2.5.
    ~ParamRestore()
    {
        m_p.m_border = m_border;
        m_p.m_bandWidth = m_bandWidth;
        m_p.m_disThr = m_disThr;
    }

private:
    EdgeDetectParams &m_p;
    double m_border, m_bandWidth, m_disThr;
};

// Mode 1 is left out because it can snap the very first point of a shape, when no point is fixed
// yet.
bool needsTwoPoints(int mode)
{
    return mode == 2 || mode == 3 || mode == 4;
}

// For these kinds detect() snaps the last point on its own before it refits the whole shape in
// mode 2.
bool isFirstPassKind(int type)
{
    switch (type) {
    case DrawLine: case DrawThreePointLine: case DrawHLine: case DrawVLine: case DrawPar: case DrawFourPointParLine:
    case DrawVer: case DrawFourPointVerLine: case DrawLCir: case DrawCCir:
        return true;
    default:
        return false;
    }
}

} // namespace

void EdgeDetector::setBorder(double border, double bandWidth)
{
    logger()->trace("setBorder= {}", border);
    m_params.m_border = border;
    m_params.m_bandWidth = bandWidth;
}

// Stored unscaled, in screen pixels; detect() divides it for the length of one call.
void EdgeDetector::setDisThr(double value)
{
    logger()->trace("setDisThr= {}", value);
    m_params.m_disThr = value;
}

void EdgeDetector::setEnableColor(bool enable)
{
    logger()->trace("setEnableColor= {}", enable);
    m_params.m_enableColor = enable;
}

// Ranks 1 to 5 map to limits 15 to 35 in steps of 5, so rank 4 reads index 3 and gives 30. A rank
// outside that range, such as 0 or 6, falls back to 25, the same as rank 3.
void EdgeDetector::setDeltaERank(int rank)
{
    logger()->trace("setDeltaERank= {}", rank);
    static const double kByRank[] = {15.0, 20.0, 25.0, 30.0, 35.0};
    m_params.m_deltaE = (rank >= 1 && rank <= 5) ? kByRank[rank - 1] : 25.0;
}

// Reading params() at once forces the Lab conversion now; its return value is not needed.
void EdgeDetector::setRefColor(int red, int green, int blue)
{
    setRefColorOnFirstUse(red, green, blue);
    params();
}

// Only records the colour, in the blue, green, red order that the conversion expects. Several
// calls before the next params() cost one conversion, and the last colour wins.
void EdgeDetector::setRefColorOnFirstUse(int red, int green, int blue)
{
    logger()->trace("setRefColor= {}, {}, {}", red, green, blue);
    m_refBgr = {blue, green, red};
    m_refLabPending = true;
}

// Const for callers, yet it may write the mutable block on the first read after a colour change.
// Code inside the class that reads m_params directly gets the old Lab value unless params() has
// run since that change; detect() calls it for this reason.
const EdgeDetectParams &EdgeDetector::params() const
{
    if (m_refLabPending) {
        m_refLabPending = false;
        // The scalar is saturated to 0..255 when the pixel is filled.
        cv::Mat bgr(1, 1, CV_8UC3, cv::Scalar(m_refBgr[0], m_refBgr[1], m_refBgr[2], 0));
        cv::Mat lab;
        cv::cvtColor(bgr, lab, cv::COLOR_BGR2Lab);
        // In OpenCV's 8-bit Lab, L is stretched to 0..255 and a and b are shifted by 128, so white
        // becomes (255, 128, 128). Colours compared with this value must be in the same 8-bit
        // form.
        const cv::Vec3b v = lab.at<cv::Vec3b>(0, 0);
        m_params.m_refLab = {v[0], v[1], v[2]};
    }
    return m_params;
}

// Any value other than 1 selects the segment method, and then the line spot ignores the reference
// colour even when colour is enabled.
void EdgeDetector::setLineSpotMethod(int method)
{
    logger()->trace("setLineSpotMethod= {}", method);
    m_params.m_lineSpotByEdge = (method == 1);
}

// The left and top edges are cut first because the right and bottom tests need the corrected
// origin. With x = -5 and width 20 the result is x = 0, width 15. A region starting at x = 110 in
// an image 100 wide gets width 0 but keeps x = 110, so callers must test the size before they cut
// out pixels.
void EdgeDetector::clampRegion(int &x, int &y, int &width, int &height, int cols, int rows)
{
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    if (x + width > cols)
        width = cols - x;
    if (y + height > rows)
        height = rows - y;
    // A region wholly outside the image is empty, never of negative size.
    width = std::max(0, width);
    height = std::max(0, height);
}

EdgeDetectInfo EdgeDetector::detect(EdgeDetectInfo &result, const QImage &image, const EdgeDetectInfo &request,
                                    double scale)
{
    const int mode = request.mode;
    // Set before the checks so that each early return counts as a failed detection.
    m_lastDetectionFailed = true;
    if ((needsTwoPoints(mode) && request.points.size() < 2) || mode < 1 || mode > 4
        || request.shapeType == kNoShape) {
        result = request;
        return result;
    }

    cv::Mat mat = QImageToMat(image);
    if (!mat.empty() && mat.channels() == 1)
        cv::cvtColor(mat, mat, cv::COLOR_GRAY2BGR);
    // The test is written as !(scale > 0.0) so that NaN is refused along with zero and negative
    // values; infinity is caught separately. This protects the divisions by scale below.
    if (mat.empty() || mat.type() != CV_8UC3 || !(scale > 0.0) || !std::isfinite(scale)) {
        qWarning() << "detect edge failed, ret:" << -1 << ", mode:" << mode << ", shapeType:" << request.shapeType
                   << "(no usable image or scale)";
        result = request;
        return result;
    }

    params(); // the reference colour's Lab form first, so that the restore keeps it
    ParamRestore restore(m_params);
    m_params.m_bandWidth = m_params.m_border / scale;
    // Turns screen pixels into image pixels: a border of 10 becomes 5 when the view shows the
    // image at scale 2, and 20 at scale 0.5. The search thus covers the same distance on screen at
    // any zoom.
    m_params.m_border = m_params.m_border / scale;
    m_params.m_disThr = m_params.m_disThr / scale;

    // The detectors work on pixel indices; the request and the result are
    // in the view's coordinates.
    EdgeDetectInfo indexed = request;
    // From here until toView() near the end, points are pixel indices. The early returns above
    // hand back the request without either conversion.
    indexed.points = PixelGrid::toIndex(request.points);
    indexed.lastPoint = PixelGrid::toIndex(request.lastPoint);
    EdgeDetectInfo a = indexed;
    EdgeDetectInfo b;
    int ret = 0;
    try {
        // First pass: the last point is taken out and snapped alone in mode 1, with the others as
        // fixed points. A two-point shape thus goes in with one point, and the snap rule sees a
        // count of 1.
        if (mode == SnapShape && isFirstPassKind(request.shapeType)) {
            a.mode = SnapPoint;
            a.lastPoint = a.points.takeLast();
            ret = detectByShape(mat, a, b);
            qDebug() << "detect edge by point first, ret:" << ret << ", mode:" << int(a.mode)
                     << ", shapeType:" << a.shapeType;
            if (ret == 0) {
                // Puts the shape together again with the snapped point at its end, so the second
                // pass starts from a better guess. The mode has to go back to SnapShape, since b
                // carries the first pass's SnapPoint.
                a.points = b.points;
                a.shapeType = b.shapeType;
                a.shapeCount = b.shapeCount;
                a.fullPoint = b.fullPoint;
                a.mode = b.mode;
                a.lastPoint = b.lastPoint;
                a.points.append(b.lastPoint);
                a.mode = SnapShape;
            } else {
                // Undoes the takeLast() and the mode change, so a refused first pass does not stop
                // the shape from being refitted from the request's own points.
                a = indexed;
            }
        }
        // Only the last pass decides whether an edge was found.
        m_nothingFound = false;
        ret = detectByShape(mat, a, b);
    } catch (const std::exception &e) { // cv::Exception among them
        // A library failure on odd input fails this request, never the view.
        qWarning() << "edge detection error:" << e.what();
        // b may be half filled when an exception arrives, so it is reset to the indexed request;
        // the conversion below then works on a complete set of points.
        b = indexed;
        ret = -1;
    }
    if (ret != 0)
        qWarning() << "detect edge failed, ret:" << ret << ", mode:" << mode << ", shapeType:" << request.shapeType;
    // A search may return 0 and still have set m_nothingFound, so the return code alone does not
    // tell whether an edge was found.
    m_lastDetectionFailed = ret != 0 || m_nothingFound;
    b.points = PixelGrid::toView(b.points);
    b.lastPoint = PixelGrid::toView(b.lastPoint);
    result = b;
    return result;
}

// Works on scaled copies of the points and writes to out only after a procedure has returned 0.
// Since out starts as a copy of in, a failing procedure may leave the copies half changed without
// harm.
int EdgeDetector::detectByShape(const cv::Mat &image, const EdgeDetectInfo &in, EdgeDetectInfo &out)
{
    out = in;
    QVector<QPointF> points;
    points.reserve(in.points.size());
    for (const QPointF &p : in.points)
        points.append(p * m_params.m_pointScale);
    QPointF last = in.lastPoint * m_params.m_pointScale;
    // Only the region search fills this in; the other modes report a shapeCount of 0.
    int count = 0;

    int ret = -1;
    switch (int(in.mode)) {
    case 1:
        ret = snapPoint(image, in, points, last);
        break;
    case 2:
        ret = fitShape(image, in, points);
        break;
    case 3:
        ret = findInRegion(image, in, points, count);
        break;
    case 4:
        if (const LineSpotRow *row = findRow(kLineSpotTable, in.shapeType)) {
            // Colour is used only when both settings are on; any other combination falls back to
            // segments.
            const bool byColor = m_params.m_lineSpotByEdge && m_params.m_enableColor;
            ret = (this->*(byColor ? row->byColor : row->bySegments))(image, points);
        } else {
            qWarning() << "Mode:" << int(in.mode) << ", unsupport shape type:" << in.shapeType;
            ret = -1;
        }
        break;
    default:
        ret = -1;
        break;
    }
    if (ret != 0)
        return ret;

    out.points.clear();
    for (const QPointF &p : points)
        out.points.append(p / m_params.m_pointScale);
    out.lastPoint = last / m_params.m_pointScale;
    out.shapeCount = count;
    return 0;
}

// Moves only last; the fixed points are read, not changed. The rule for the kind and the number of
// fixed points give an action, the action gives a constraint line if it needs one, and the search
// then runs in a small square around last.
int EdgeDetector::snapPoint(const cv::Mat &image, const EdgeDetectInfo &in, QVector<QPointF> &points,
                            QPointF &last)
{
    const SnapRow *row = findRow(kSnapTable, in.shapeType);
    if (!row) {
        qWarning() << "Mode:" << int(in.mode) << ", unsupport shape type:" << in.shapeType;
        return -1;
    }
    // Counts the points already fixed; the moving one is in last and is not included.
    const int n = points.size();

    enum class Action { None, Free, Perpendicular, Parallel, Horizontal, Vertical, Refuse };
    Action action = Action::Refuse;
    switch (row->rule) {
    case SnapRule::Free:
        action = Action::Free;
        break;
    case SnapRule::PerpAfterTwo:
        // With 0 or 1 fixed points there is no P0P1 to be perpendicular to, so the snap is free;
        // the third point is constrained, and with 3 fixed points the request is refused.
        action = n <= 1 ? Action::Free : n == 2 ? Action::Perpendicular : Action::Refuse;
        break;
    case SnapRule::PerpAfterThree:
        action = n <= 2 ? Action::Free : n == 3 ? Action::Perpendicular : Action::Refuse;
        break;
    case SnapRule::ParAfterThree:
        action = n <= 2 ? Action::Free : n == 3 ? Action::Parallel : Action::Refuse;
        break;
    case SnapRule::Horizontal:
        action = n == 0 ? Action::Free : n == 1 ? Action::Horizontal : Action::Refuse;
        break;
    case SnapRule::Vertical:
        action = n == 0 ? Action::Free : n == 1 ? Action::Vertical : Action::Refuse;
        break;
    case SnapRule::CentreFirst:
        action = n == 0 ? Action::None : Action::Free;
        break;
    case SnapRule::TwoCentres:
        action = (n == 0 || n == 2) ? Action::None : Action::Free;
        break;
    case SnapRule::None: // not listed: findRow refused it
        break;
    }
    // Refuse is an error, while None below is a success that leaves last where it is, as for a
    // circle's centre, which need not lie on an edge.
    if (action == Action::Refuse)
        return -1;
    if (action == Action::None)
        return 0;

    // The constraint line a·x + b·y + c = 0, or none when P0 and P1 coincide.
    double a = 0.0, b = 0.0, c = 0.0;
    if (action == Action::Perpendicular || action == Action::Parallel) {
        const double dx = points[0].x() - points[1].x();
        const double dy = points[0].y() - points[1].y();
        // Two coinciding points give no direction, so the point stays as it is and the call still
        // succeeds.
        if (isSmall(dx) && isSmall(dy))
            return 0;
        const bool perpendicular = action == Action::Perpendicular;
        // Axis-parallel cases come first because the general forms divide by dy or dx. For P0 (0,
        // 0), P1 (10, 0) and last (4, 7), the perpendicular is x - 4 = 0 and the parallel is y - 7
        // = 0.
        if (isSmall(dy)) {
            a = perpendicular ? 1 : 0;
            b = perpendicular ? 0 : 1;
            c = perpendicular ? -last.x() : -last.y();
        } else if (isSmall(dx)) {
            a = perpendicular ? 0 : 1;
            b = perpendicular ? 1 : 0;
            c = perpendicular ? -last.y() : -last.x();
        } else if (perpendicular) {
            // The line has slope -dx/dy and passes through last. For P0 (0, 0), P1 (2, 4) and last
            // (5, 5): a = -0.5, b = -1, c = 7.5, and -2.5 - 5 + 7.5 = 0.
            a = -dx / dy;
            b = -1;
            c = (dx / dy) * last.x() + last.y();
        } else {
            // Same slope as P0P1, through last. With the same three points a = 2, b = -1, c = -5,
            // and 10 - 5 - 5 = 0.
            a = dy / dx;
            b = -1;
            c = -(dy / dx) * last.x() + last.y();
        }
    } else if (action == Action::Horizontal) {
        // This line goes through P0 rather than last, so the moving point may start off it.
        a = 0;
        b = 1;
        c = -points[0].y();
    } else if (action == Action::Vertical) {
        a = 1;
        b = 0;
        c = -points[0].x();
    }

    // The square reaches 20 pixels beyond the scaled border. With a border of 10 and last at (100,
    // 50), r is 30 and x runs from 70 to 130; with last at x = 10 it starts at -20 and is clamped
    // to x = 0, width 40.
    const int r = int(m_params.m_border + 20.0);
    const int x0 = int(last.x() - r), x1 = int(last.x() + r);
    const int y0 = int(last.y() - r), y1 = int(last.y() + r);
    int x = std::min(x0, x1), y = std::min(y0, y1);
    int w = std::abs(x1 - x0), h = std::abs(y1 - y0);
    clampRegion(x, y, w, h, image.cols, image.rows);
    // The clone lets the snapping code change its pixels without touching the image. An empty size
    // must not reach image(cv::Rect), because OpenCV throws when the origin lies beyond the image.
    const cv::Mat region = (w > 0 && h > 0) ? image(cv::Rect(x, y, w, h)).clone() : cv::Mat();
    const QPoint origin(x, y);

    if (action == Action::Free) {
        QPointF snapped;
        // A free snap has no failure code: whatever point comes back becomes last, and the result
        // is 0.
        last = snapPointToEdge(snapped, region, origin, last);
        return 0;
    }
    return snapPointOnLine(region, origin, a, b, c, last);
}

// fullPoint picks the table: the complete shape has its own procedure for each kind, while a shape
// still being drawn is treated as a plain line or circle, or refused.
int EdgeDetector::fitShape(const cv::Mat &image, const EdgeDetectInfo &in, QVector<QPointF> &points)
{
    const int type = in.shapeType;
    if (in.fullPoint) {
        if (const FitRow *row = findRow(kFullFitTable, type))
            return (this->*(row->proc))(image, points);
        qWarning() << "Mode:" << int(in.mode) << ", fullPoint:" << in.fullPoint << ", unsupport shape type:" << type;
        return -1;
    }
    if (const FitRow *row = findRow(kPartFitTable, type))
        return (this->*(row->proc))(image, points);
    qDebug() << "Mode:" << int(in.mode) << ", fullPoint:" << in.fullPoint << ", unsupport shape type:" << type;
    return -1;
}

// The first two points are opposite corners in any order. For (40, 30) and (20, 60) with a border
// of 10, the box starts at (10, 20) and is 40 wide and 50 high before clamping.
int EdgeDetector::findInRegion(const cv::Mat &image, const EdgeDetectInfo &in, QVector<QPointF> &points, int &count)
{
    if (points.size() < 2)
        return -1;
    const int b = int(m_params.m_border);
    // p0 and p1 refer into points, which the procedure called at the end may rewrite, so they are
    // used only to build the box.
    const QPointF &p0 = points[0];
    const QPointF &p1 = points[1];
    int x = int(std::min(p0.x(), p1.x()) - b);
    int y = int(std::min(p0.y(), p1.y()) - b);
    int w = int(std::max(p0.x(), p1.x()) + b) - x;
    int h = int(std::max(p0.y(), p1.y()) + b) - y;
    clampRegion(x, y, w, h, image.cols, image.rows);
    // Refuses regions too small to search, including those clamped to nothing, before the image is
    // cut.
    if (w < 5 || h < 5)
        return -1;
    const RegionRow *row = findRow(kRegionTable, in.shapeType);
    if (!row) {
        qWarning() << "Mode:" << int(in.mode) << ", unsupport shape type:" << in.shapeType;
        return -1;
    }
    // Unlike the region in snapPoint(), this one shares its pixels with image, so a write to it
    // would show there too. The final argument 1 is the maximum count of shapes to find.
    const cv::Mat region = image(cv::Rect(x, y, w, h));
    return (this->*(row->proc))(region, QPoint(x, y), points, count, 1);
}
