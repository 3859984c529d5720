// The measurement page's tool buttons as data: object name, place in its
// grid, tooltip text id, form icon and the drawing mode a click asks for.
// The page's form, its texts, its click handling and the common-tool
// dialog all read these tables; the measuring tools' rows, and those of the
// other places that offer the shape kinds, are in constants/ToolButtons.def.
#pragma once

#include "constants/DrawType.h"

#include <iterator>

struct MeasureToolButton
{
    const char *name;
    int row;
    int column;
    const char *tipId; // nullptr: no tooltip
    const char *icon;  // file in the theme's icon folder; nullptr: none
    int drawType;      // -1: the button asks for no drawing mode
};

// Page 0 of the measuring-tool stack: the 32 measuring tools, the delete
// button and the hidden "no tool" button.
inline constexpr MeasureToolButton MeasureToolButtons[] = {
#define TOOL_PAGE(kind, stem, row, column, tipId) {stem "_btn", row, column, tipId, stem ".svg", Draw##kind},
#include "constants/ToolButtons.def"
    {"graphicsDelAll_btn", 7, 3, "id_delete_all_graphics", "dataDelAll.svg", -1},
    {"clear_btn", 7, 5, nullptr, nullptr, -1},
};

// Page 1 of the measuring-tool stack: the edge-snapping tools.
inline constexpr MeasureToolButton MeasureEdgeToolButtons[] = {
    {"drawEdgeLine_btn", 0, 1, "id_line_upper", "edge_drawLine.svg", DrawLine},
    {"drawEdgeVert_btn", 0, 2, "id_ver", "edge_drawVer.svg", DrawFourPointVerLine},
    {"drawEdgeRect_btn", 1, 1, "id_rect", "edge_drawRect.svg", DrawThreePointRect},
    {"drawEdgeCircle_btn", 2, 1, "id_circle_upper", "edge_drawCiecle.svg", DrawCir},
    {"drawEdgeEllipse_btn", 2, 2, "id_ellipse", "edge_drawEllipse.svg", DrawTwoPointEllipse},
    {"drawEdgeAngle_btn", 3, 1, "id_angle", "edge_drawAngle.svg", DrawThreeAng},
    {"drawEdgeDel_btn", 4, 1, "id_delete_all_graphics", "dataDelAll.svg", -1},
};

// Page 0 of the common-tool stack; the page gives their icons and tooltips
// from the chosen tools.
inline constexpr MeasureToolButton CommonToolButtons[] = {
    {"drawCommonBtn1_btn", 0, 0, nullptr, "drawRect.svg", -1},
    {"drawCommonBtn2_btn", 0, 1, nullptr, "drawLineCircle.svg", -1},
    {"drawCommonBtn4_btn", 0, 2, nullptr, "drawLine.svg", -1},
    {"drawCommonBtn5_btn", 0, 3, nullptr, "drawVer.svg", -1},
    {"drawCommonBtn7_btn", 0, 4, nullptr, "drawThreeAng.svg", -1},
    {"drawCommonBtn6_btn", 0, 5, nullptr, "drawPar.svg", -1},
    {"drawCommonBtn3_btn", 0, 6, nullptr, "drawCircle.svg", -1},
};

// Page 1 of the common-tool stack: the edge-snapping common tools.
inline constexpr MeasureToolButton EdgeCommonToolButtons[] = {
    {"drawEdgeCommonBtn1_btn", 0, 0, nullptr, "edge_drawCiecle.svg", DrawCir},
    {"drawEdgeCommonBtn2_btn", 0, 1, nullptr, "edge_drawEllipse.svg", DrawThreePointEllipse},
    {"drawEdgeCommonBtn3_btn", 0, 2, "id_rect", "edge_drawRect.svg", DrawThreePointRect},
    {"drawEdgeCommonBtn4_btn", 0, 3, "id_line_upper", "edge_drawLine.svg", DrawLine},
    {"drawEdgeCommonBtn5_btn", 0, 4, "id_angle", "edge_drawAngle.svg", DrawThreeAng},
    {"drawEdgeCommonBtn6_btn", 0, 5, "id_ver", "edge_drawVer.svg", DrawFourPointVerLine},
};

// The calibration tools; they ask for their mode only when left checked.
inline constexpr MeasureToolButton CalibrationToolButtons[] = {
    {"drawLineCalibrate_btn", 2, 0, "id_line_upper", "lineCalibration.svg", DrawLCali},
    {"drawCircleCalibrate_btn", 2, 1, "id_circle_upper", "cirCalibration.svg", DrawCCali},
};

// A measuring tool's button stem and icon by the kind it draws: the icon is the
// kind's in every place that offers it.
struct MeasureToolStem
{
    int drawType;
    const char *stem;
    const char *icon;
};

inline constexpr MeasureToolStem MeasureToolStems[] = {
#define TOOL_PAGE(kind, stem, row, column, tipId) {Draw##kind, stem, stem ".svg"},
#include "constants/ToolButtons.def"
};

// nullptr for a kind no measuring tool draws.
inline constexpr const MeasureToolStem *measureToolStem(int drawType)
{
    for (const MeasureToolStem &s : MeasureToolStems) {
        if (s.drawType == drawType)
            return &s;
    }
    return nullptr;
}

// Whether a measuring tool draws the kind. A bool of its own for the checks
// below: a sanitizer build does not take a global's address compared with
// null as a constant.
inline constexpr bool hasMeasureToolStem(int drawType)
{
    for (const MeasureToolStem &s : MeasureToolStems) {
        if (s.drawType == drawType)
            return true;
    }
    return false;
}

inline constexpr const char *toolIconOf(int drawType)
{
    const MeasureToolStem *s = measureToolStem(drawType);
    return s ? s->icon : nullptr;
}

inline constexpr const char *toolStemOf(int drawType)
{
    const MeasureToolStem *s = measureToolStem(drawType);
    return s ? s->stem : nullptr;
}

// Every kind another place offers has its measuring-page row (its icon).
#define TOOL_FLOW(kind, ...) static_assert(hasMeasureToolStem(Draw##kind), "floating panel: no measuring-page row");
#define TOOL_SETTINGS(kind, ...) static_assert(hasMeasureToolStem(Draw##kind), "settings list: no measuring-page row");
#define TOOL_GENERAL(kind, ...) static_assert(hasMeasureToolStem(Draw##kind), "general page: no measuring-page row");
#define TOOL_COMMON(kind, ...) static_assert(hasMeasureToolStem(Draw##kind), "common choice: no measuring-page row");
#include "constants/ToolButtons.def"

// Row labels of the two measuring-tool grids: object name, row, text id.
struct MeasureRowLabel
{
    const char *name;
    int row;
    const char *textId;
};

inline constexpr MeasureRowLabel MeasureRowLabels[] = {
    {"label_14", 0, "id_distance"}, {"label_6", 3, "id_area"}, {"label_7", 4, "id_diameter"},
    {"label_8", 6, "id_angle"},     {"label_5", 7, "id_other"},
};

inline constexpr MeasureRowLabel MeasureEdgeRowLabels[] = {
    {"drawEdgeLine_label", 0, "id_line_upper"},  {"drawEdgeRect_label", 1, "id_rect"},
    {"drawEdgeCircle_label", 2, "id_circle_upper"}, {"drawEdgeAngle_label", 3, "id_angle"},
    {"drawEdgeOther_label", 4, "id_other"},
};

// The unit box's items in order (units 1 to 10 of the unit table).
inline constexpr const char *UnitTextIds[] = {"id_pixel",      "id_picometer", "id_angstrom_full", "id_nanometer",
                                              "id_micrometer", "id_millimeter", "id_centimeter",   "id_meter",
                                              "id_mil",        "id_inch"};

// Default choice of the seven common buttons.
struct CommonToolDefault
{
    const char *button;
    const char *tool;
};

inline constexpr CommonToolDefault DefaultCommonTools[] = {
    {"drawCommonBtn1_btn", "drawRect"}, {"drawCommonBtn2_btn", "drawLineCircle"}, {"drawCommonBtn3_btn", "drawCircle"},
    {"drawCommonBtn4_btn", "drawLine"}, {"drawCommonBtn5_btn", "drawVer"},        {"drawCommonBtn6_btn", "drawPar"},
    {"drawCommonBtn7_btn", "drawThreeAng"},
};

// Whether a measuring tool of page 0 draws a shape (the common tools choose
// among these).
inline constexpr bool isMeasuringTool(const MeasureToolButton &b) { return b.drawType > 0; }
