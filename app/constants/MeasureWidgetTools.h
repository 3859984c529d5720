// The measurement page's tool buttons as data: object name, place in its
// grid, tooltip text id, form icon and the drawing mode a click asks for.
// The page's form, its texts, its click handling and the common-tool
// dialog all read these tables.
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
    {"drawLine_btn", 0, 1, "id_line_upper", "drawLine.svg", DrawLine},
    {"drawThreePointLine_btn", 0, 2, "id_three_point_line", "drawThreePointLine.svg", DrawThreePointLine},
    {"drawHLine_btn", 0, 3, "id_hLine", "drawHLine.svg", DrawHLine},
    {"drawVLine_btn", 0, 4, "id_vLine", "drawVLine.svg", DrawVLine},
    {"drawPar_btn", 0, 5, "id_par", "drawPar.svg", DrawPar},
    {"drawFourPointParLine_btn", 1, 1, "id_four_point_par_line", "drawFourPointParLine.svg", DrawFourPointParLine},
    {"drawAnyParLine_btn", 1, 2, "id_any_par_line", "drawAnyParLine.svg", DrawAnyPar},
    {"drawVer_btn", 1, 3, "id_ver", "drawVer.svg", DrawVer},
    {"drawFourPointVerLine_btn", 1, 4, "id_four_point_ver_line", "drawFourPointVerLine.svg", DrawFourPointVerLine},
    {"drawAnyVerLine_btn", 1, 5, "id_any_ver_line", "drawAnyVerLine.svg", DrawAnyVerLine},
    {"drawLineCircle_btn", 2, 1, "id_line_circle", "drawLineCircle.svg", DrawLCir},
    {"drawCircleCenterLine_btn", 2, 2, "id_circle_center_line", "drawCircleCenterLine.svg", DrawCCir},
    {"drawFourPointTwoCircle_btn", 2, 3, "id_four_point_two_circle", "drawFourPointTwoCircle.svg", DrawFourPointTCir},
    {"drawTwoCircle_btn", 2, 4, "id_two_circle", "drawTwoCircle.svg", DrawTCir},
    {"drawRect_btn", 3, 1, "id_rect", "drawRect.svg", DrawRect},
    {"drawThreePointRect_btn", 3, 2, "id_three_point_rect", "drawThreePointRect.svg", DrawThreePointRect},
    {"drawPoly_btn", 3, 3, "id_poly", "drawPoly.svg", DrawPoly},
    {"drawAnyLine_btn", 3, 4, "id_any_line", "drawAnyLine.svg", DrawAnyLine},
    {"drawCircle_btn", 4, 1, "id_circle_upper", "drawCircle.svg", DrawCir},
    {"drawRadiusCircle_btn", 4, 2, "id_radius_circle", "drawRadiusCircle.svg", DrawRadiusCir},
    {"drawDiameterCircle_btn", 4, 3, "id_diameter_circle", "drawDiameterCircle.svg", DrawDiameterCir},
    {"drawCenterRadiusConcentricCircle_btn", 4, 4, "id_center_radius_concentric_cir",
     "drawCenterRadiusConcentricCircle.svg", DrawCenterRadiusConcentricCir},
    {"drawFourPointConcentricCircle_btn", 4, 5, "id_four_point_concentric_cir", "drawFourPointConcentricCircle.svg",
     DrawFourPointConcentricCir},
    {"drawAnyPointConcentricCircle_btn", 5, 1, "id_any_point_concentric_cir", "drawAnyPointConcentricCircle.svg",
     DrawAnyPointConcentricCir},
    {"drawTwoPointEllipse_btn", 5, 2, "id_two_point_ellipse", "drawTwoPointEllipse.svg", DrawTwoPointEllipse},
    {"drawThreePointEllipse_btn", 5, 3, "id_three_point_ellipse", "drawThreePointEllipse.svg", DrawThreePointEllipse},
    {"drawFivePointEllipse_btn", 5, 4, "id_five_point_ellipse", "drawFivePointEllipse.svg", DrawFivePointEllipse},
    {"drawArc_btn", 5, 5, "id_arc", "drawArc.svg", DrawArc},
    {"drawFourAng_btn", 6, 1, "id_four_angle", "drawFourAng.svg", DrawFourAng},
    {"drawThreeAng_btn", 6, 2, "id_three_angle", "drawThreeAng.svg", DrawThreeAng},
    {"drawPos_btn", 7, 1, "id_pos", "drawPos.svg", DrawPosition},
    {"drawCount_btn", 7, 2, "id_count", "drawCount.svg", DrawSerialNumber},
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
