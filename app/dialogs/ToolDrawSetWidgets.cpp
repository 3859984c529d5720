// The tool panels' option sets, constructors and the table from drawing
// tool to panel.
#include "dialogs/ToolDrawSetWidgets.h"

#include "constants/DrawType.h"
#include "foundation/GeometryHelpers.h"

#include <QLineF>
#include <QtMath>

#include <functional>

namespace {

using I = DrawGraphicsInfo;

// One tool's option set, passed field by field to enableToolOptions. The sets below fill it by
// position, so the order of the fields must not change. They are built during static
// initialisation, so a panel must not be created by another file's static objects, which could run
// before the sets exist.
struct ToolOptions
{
    QList<int> adds;
    bool fill;
    QList<int> removes;
};

// The one set that offers arrows, point shapes and guide lines; these are the options that the
// previews' lineMarks and guides read, so a panel whose preview calls those helpers needs them
// here.
const ToolOptions StraightLine = {{I::ShowLength, I::ShowSeriaNumber, I::ShowDataType, I::ShowArrow,
                                   I::PointShapeOption, I::AuxiliaryLineLength, I::ShowPaintGuideLine},
                                  false,
                                  {}};
const ToolOptions ThreePointLine = {{I::ShowLength, I::ShowSeriaNumber, I::ShowDataType}, false, {}};
const ToolOptions ParLine = {{I::ShowLength, I::ShowDistance, I::ShowSeriaNumber, I::ShowDataType}, false, {}};
// Offers no length, in line with its preview, whose label holds the distance alone.
const ToolOptions FourPointParLine = {
    {I::ShowDistance, I::ShowSeriaNumber, I::ShowDataType, I::ShowAuxiliaryLine}, false, {}};
// The one set with the cumulative mode.
const ToolOptions AnyParLine = {{I::ShowLength, I::ShowDistance, I::ShowSeriaNumber, I::ShowDataType,
                                 I::ShowAuxiliaryLine, I::ShowCumulativeMode},
                                false,
                                {}};
// Serves two panels, VerLine and AnyVerLine, so a change here reaches both.
const ToolOptions VerLine = {
    {I::ShowLength, I::ShowDistance, I::ShowSeriaNumber, I::ShowDataType, I::ShowAuxiliaryLine}, false, {}};
const ToolOptions FourPointVerLine = {
    {I::ShowLength, I::ShowSeriaNumber, I::ShowDataType, I::ShowAuxiliaryLine}, false, {}};
const ToolOptions LineCircle = {{I::ShowLength, I::ShowRadius, I::ShowPerimeter, I::ShowArea, I::ShowCenter,
                                 I::ShowSeriaNumber, I::ShowDataType},
                                true,
                                {}};
const ToolOptions CircleCenterLine = {{I::ShowLength, I::ShowRadius, I::ShowPerimeter, I::ShowArea, I::ShowDistance,
                                       I::ShowCenter, I::ShowSeriaNumber, I::ShowDataType, I::ShowAuxiliaryLine},
                                      true,
                                      {}};
const ToolOptions TwoCircle = {
    {I::ShowRadius, I::ShowPerimeter, I::ShowArea, I::ShowDistance, I::ShowSeriaNumber, I::ShowDataType}, true, {}};
const ToolOptions Rect = {{I::ShowWidth, I::ShowHeight, I::ShowPerimeter, I::ShowArea, I::ShowCenter,
                           I::ShowSeriaNumber, I::ShowDataType},
                          true,
                          {}};
const ToolOptions Poly = {{I::ShowPerimeter, I::ShowArea, I::ShowSeriaNumber, I::ShowDataType}, true, {}};
// StackedClosingLength appears in this set alone; it decides whether the preview closes the curve.
const ToolOptions AnyLine = {
    {I::ShowLength, I::ShowArea, I::StackedClosingLength, I::ShowSeriaNumber, I::ShowDataType}, false, {}};
const ToolOptions Circle = {{I::ShowRadius, I::ShowDiameter, I::ShowPerimeter, I::ShowArea, I::ShowCenter,
                             I::ShowSeriaNumber, I::ShowDataType},
                            true,
                            {}};
const ToolOptions CenterRadiusConcentric = {
    {I::ShowRadius, I::ShowPerimeter, I::ShowArea, I::ShowCenter, I::ShowSeriaNumber, I::ShowDataType}, true, {}};
const ToolOptions FourPointConcentric = {{I::ShowRadius, I::ShowPerimeter, I::ShowArea, I::ShowDistance,
                                          I::ShowCenter, I::ShowSeriaNumber, I::ShowDataType},
                                         true,
                                         {}};
// Offers the diameter instead of a radius; the preview counts that option as two lines, one per
// axis.
const ToolOptions Ellipse = {{I::ShowDiameter, I::ShowPerimeter, I::ShowArea, I::ShowEccentricity,
                              I::ShowSeriaNumber, I::ShowDataType},
                             true,
                             {}};
const ToolOptions Arc = {
    {I::ShowRadian, I::ShowRadius, I::ShowPerimeter, I::ShowSeriaNumber, I::ShowDataType}, true, {}};
const ToolOptions Angle = {{I::ShowAngle, I::ShowSeriaNumber, I::ShowDataType}, false, {}};
// Adds a single option and takes Style away from the panel; the serial number's set below removes
// Width as well.
const ToolOptions Position = {{I::ShowPosition}, false, {I::Style}};
const ToolOptions SerialNumber = {{I::ShowSeriaNumber}, false, {I::Style, I::Width}};

// Gives the differing panel constructors one common function type, so that they fit into a table.
// Each call creates a new panel without a parent, and the caller has to take it over.
template <typename Panel>
DrawSetWidget *make()
{
    return new Panel;
}

// Drawing tool (DrawType number) -> its panel: the class the general page's
// row names.
const QMap<int, DrawSetWidget *(*)()> &panelTable()
{
    // Filled on the first call. The macro is defined just before the include, so each general row
    // of the list becomes one entry: a row with kind X and panel P yields {DrawX, make<P>}. A tool
    // number that occurs twice keeps its last row.
    static const QMap<int, DrawSetWidget *(*)()> table = {
#define TOOL_GENERAL(kind, stem, row, column, tipId, panel) {Draw##kind, make<panel>},
#include "constants/ToolButtons.def"
    };
    return table;
}

} // namespace

DrawSetWidget *createToolPanel(int drawType)
{
    // value returns a null function pointer for a number that is not in the table, so an unknown
    // tool yields nullptr and callers must check for it.
    const auto make = panelTable().value(drawType);
    return make ? make() : nullptr;
}

QLineF auxiliaryLineSegment(const QPointF &through, const QPointF &from, const QPointF &to, const QRectF &area,
                            int level)
{
    const QPointF d = to - from;
    const qreal length = std::sqrt(d.x() * d.x() + d.y() * d.y());
    // Without a direction there is no perpendicular, and k below would divide by zero; coinciding
    // points give a segment of length 0 at the origin.
    if (std::abs(length) <= 1e-12)
        return QLineF(0, 0, 0, 0);
    // Level 0 gives the shorter side of the area, and each further level halves it: with 600 by
    // 400, level 1 gives 200 and level 2 gives 100.
    const qreal l = std::min(area.width(), area.height()) * std::pow(0.5, level);
    const qreal k = l / (2 * length);
    // (d.y, -d.x) is the direction turned by a right angle, and k scales it to half of l on either
    // side of the point. From (0, 0) to (100, 0) at level 1 in that area, k is 1 and the segment
    // through (0, 0) runs from (0, -100) to (0, 100).
    QLineF segment(through.x() + d.y() * k, through.y() - d.x() * k, through.x() - d.y() * k,
                   through.y() + d.x() * k);
    // At level 0 the segment goes on to extendLineToRect with the area; the other levels keep the
    // length computed above.
    if (level == 0)
        extendLineToRect(area, segment);
    return segment;
}

// Each constructor runs the set-up as its own class (a derived panel's
// base has already run it under the base's identity).
#define TOOL_PANEL(Name, Options)                                                                                   \
    Name##DrawSetWidget::Name##DrawSetWidget()                                                                      \
    {                                                                                                               \
        initSetWidgets();                                                                                           \
        setupPanel();                                                                                               \
    }                                                                                                               \
    void Name##DrawSetWidget::initSetWidgets() { enableToolOptions(Options.adds, Options.fill, Options.removes); }
// Defines a constructor but no initSetWidgets, so the call inside it uses the inherited one and
// the panel offers its base's options. A class that needs its own set belongs under TOOL_PANEL.
#define DERIVED_PANEL(Name)                                                                                         \
    Name##DrawSetWidget::Name##DrawSetWidget()                                                                      \
    {                                                                                                               \
        initSetWidgets();                                                                                           \
        setupPanel();                                                                                               \
    }

// The first argument forms the class name, the second names an option set above; the two often
// differ. A new panel needs a line here, a row in the button list so that createToolPanel finds
// it, and its own setDrawGraphicsInfo unless the base's figure suits it, as with RadiusCircle or
// ThreeAngle.
TOOL_PANEL(Line, StraightLine)
TOOL_PANEL(ThreePointLine, ThreePointLine)
DERIVED_PANEL(HLine)
DERIVED_PANEL(VLine)
TOOL_PANEL(ParLine, ParLine)
TOOL_PANEL(FourPointParLine, FourPointParLine)
TOOL_PANEL(AnyParLine, AnyParLine)
TOOL_PANEL(VerLine, VerLine)
TOOL_PANEL(FourPointVerLine, FourPointVerLine)
TOOL_PANEL(AnyVerLine, VerLine)
TOOL_PANEL(LineCircle, LineCircle)
TOOL_PANEL(CircleCenterLine, CircleCenterLine)
TOOL_PANEL(TwoCircle, TwoCircle)
DERIVED_PANEL(FourPointTwoCircle)
TOOL_PANEL(Rect, Rect)
DERIVED_PANEL(ThreePointRect)
TOOL_PANEL(Poly, Poly)
TOOL_PANEL(AnyLine, AnyLine)
TOOL_PANEL(Circle, Circle)
DERIVED_PANEL(RadiusCircle)
DERIVED_PANEL(DiameterCircle)
TOOL_PANEL(CenterRadiusConcentricCircle, CenterRadiusConcentric)
TOOL_PANEL(FourPointConcentricCircle, FourPointConcentric)
DERIVED_PANEL(AnyPointConcentricCircle)
TOOL_PANEL(TwoPointEllipse, Ellipse)
DERIVED_PANEL(ThreePointEllipse)
DERIVED_PANEL(FivePointEllipse)
TOOL_PANEL(Arc, Arc)
TOOL_PANEL(FourAngle, Angle)
DERIVED_PANEL(ThreeAngle)
TOOL_PANEL(Position, Position)
TOOL_PANEL(SerialNumber, SerialNumber)

#include "moc_ToolDrawSetWidgets.cpp"
