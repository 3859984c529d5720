// The shape factory and the one table of shape kinds.
#include "shapes/GraphicsItemFactory.h"

#include "shapes/GraphicsAnyLineItem.h"
#include "shapes/GraphicsAnyParItem.h"
#include "shapes/GraphicsAnyPointConcentricCirItem.h"
#include "shapes/GraphicsAnyVerLineItem.h"
#include "shapes/GraphicsArcItem.h"
#include "shapes/GraphicsCCaliItem.h"
#include "shapes/GraphicsCCirItem.h"
#include "shapes/GraphicsCenterRadiusConcentricCirItem.h"
#include "shapes/GraphicsCirItem.h"
#include "shapes/GraphicsCropRectItem.h"
#include "shapes/GraphicsDiameterCirItem.h"
#include "shapes/GraphicsFivePointEllipseItem.h"
#include "shapes/GraphicsFourAngItem.h"
#include "shapes/GraphicsFourPointConcentricCirItem.h"
#include "shapes/GraphicsFourPointParLineItem.h"
#include "shapes/GraphicsFourPointTwoCirItem.h"
#include "shapes/GraphicsFourPointVerLineItem.h"
#include "shapes/GraphicsGetLineLengthItem.h"
#include "shapes/GraphicsHLineItem.h"
#include "shapes/GraphicsLCaliItem.h"
#include "shapes/GraphicsLTextItem.h"
#include "shapes/GraphicsLineCirItem.h"
#include "shapes/GraphicsLineItem.h"
#include "shapes/GraphicsMarkAnyLineItem.h"
#include "shapes/GraphicsMarkArrowItem.h"
#include "shapes/GraphicsMarkerCirItem.h"
#include "shapes/GraphicsMarkerRectItem.h"
#include "shapes/GraphicsParItem.h"
#include "shapes/GraphicsPolyItem.h"
#include "shapes/GraphicsPositionItem.h"
#include "shapes/GraphicsRadiusCirItem.h"
#include "shapes/GraphicsRectItem.h"
#include "shapes/GraphicsSegmentedHLineItem.h"
#include "shapes/GraphicsSegmentedLineItem.h"
#include "shapes/GraphicsSegmentedVLineItem.h"
#include "shapes/GraphicsSerialNumberItem.h"
#include "shapes/GraphicsThreeAngItem.h"
#include "shapes/GraphicsThreePointEllipseItem.h"
#include "shapes/GraphicsThreePointLineItem.h"
#include "shapes/GraphicsThreePointRectItem.h"
#include "shapes/GraphicsTwoCirItem.h"
#include "shapes/GraphicsTwoPointEllipseItem.h"
#include "shapes/GraphicsVLineItem.h"
#include "shapes/GraphicsVerItem.h"
#include "shapes/ShapeHost.h"

#include <QGraphicsRectItem>

namespace {

using Maker = GraphicsItemBase *(*)(ShapeHost *);

// Made outside the scene, then put in: what a kind's constructor does to its
// items (a marker drops its label) is then no change the scene reports, and
// a view keeping its picture draws nothing again for it.
template <typename Kind, int MoveMode = 0>
GraphicsItemBase *make(ShapeHost *scene)
{
    GraphicsItemBase *shape = new Kind(scene, MoveMode, 2, nullptr);
    shape->setParentItem(scene->backgroundItem());
    return shape;
}

// The angle kinds measure in degrees: unit 11 passes them through the unit
// conversion unchanged.
template <typename Kind>
GraphicsItemBase *makeAngle(ShapeHost *scene)
{
    GraphicsItemBase *shape = make<Kind>(scene);
    shape->setUnitIndex(11);
    return shape;
}

struct KindRow
{
    int drawType;
    const char *typeName;
    int completeAt; // -1: open kind, ended by a double click
    Maker maker;    // null: no class yet, or built by the scene itself
};

// The kinds whose maker is null get their classes with the other shape
// families; until then the factory answers null for them.
const KindRow Kinds[] = {
    {4, "Line", 2, make<GraphicsLineItem>},
    {5, "ThreePointLine", 3, make<GraphicsThreePointLineItem>},
    {6, "HLine", 2, make<GraphicsHLineItem, 2>},
    {7, "VLine", 2, make<GraphicsVLineItem, 1>},
    {8, "AnyLine", -1, make<GraphicsAnyLineItem>},
    {9, "Par", 3, make<GraphicsParItem>},
    {10, "FourPointParLine", 4, make<GraphicsFourPointParLineItem>},
    {11, "AnyPar", -1, make<GraphicsAnyParItem>},
    {12, "Ver", 3, make<GraphicsVerItem>},
    {13, "FourPointVerLine", 4, make<GraphicsFourPointVerLineItem>},
    {14, "AnyVerLine", -1, make<GraphicsAnyVerLineItem>},
    {15, "FourAng", 4, makeAngle<GraphicsFourAngItem>},
    {16, "ThreeAng", 3, makeAngle<GraphicsThreeAngItem>},
    {17, "Rect", 2, make<GraphicsRectItem>},
    {18, "ThreePointRect", 3, make<GraphicsThreePointRectItem>},
    {19, "Arc", 3, make<GraphicsArcItem>},
    {20, "Cir", 3, make<GraphicsCirItem>},
    {21, "RadiusCir", 2, make<GraphicsRadiusCirItem>},
    {22, "DiameterCir", 2, make<GraphicsDiameterCirItem>},
    {23, "TwoPointEllipse", 2, make<GraphicsTwoPointEllipseItem>},
    {24, "ThreePointEllipse", 3, make<GraphicsThreePointEllipseItem>},
    {25, "FivePointEllipse", 5, make<GraphicsFivePointEllipseItem>},
    {26, "Poly", -1, make<GraphicsPolyItem>},
    {27, "LCir", 4, make<GraphicsLineCirItem>},
    {29, "TCir", 6, make<GraphicsTwoCirItem>},
    {30, "CCir", 5, make<GraphicsCCirItem>},
    {31, "FourPointTCir", 4, make<GraphicsFourPointTwoCirItem>},
    {32, "FourPointConcentricCir", 4, make<GraphicsFourPointConcentricCirItem>},
    {33, "CenterRadiusConcentricCir", 3, make<GraphicsCenterRadiusConcentricCirItem>},
    {34, "LText", 1, make<GraphicsLTextItem>},
    {35, "Position", 1, make<GraphicsPositionItem>},
    {36, "SerialNumber", 1, make<GraphicsSerialNumberItem>},
    {39, "LCali", 2, make<GraphicsLCaliItem>},
    {40, "CCali", 3, make<GraphicsCCaliItem>},
    {41, "MarkRect", 2, make<GraphicsMarkerRectItem>},
    {42, "MarkCir", 3, make<GraphicsMarkerCirItem>},
    {43, "MarkArrow", 2, make<GraphicsMarkArrowItem>},
    {44, "MarkAnyLine", -1, make<GraphicsMarkAnyLineItem>},
    {45, "CustomRect", 8, nullptr},     // built by the scene
    {46, "MeasureScale", 4, nullptr},   // built by the scene
    {47, "CropRect", 2, make<GraphicsCropRectItem>},
    {48, "AnyPointConcentricCir", -1, make<GraphicsAnyPointConcentricCirItem>},
    {49, "SegmentedLine", -1, make<GraphicsSegmentedLineItem>},
    {50, "SegmentedVLine", -1, make<GraphicsSegmentedVLineItem>},
    {51, "SegmentedHLine", -1, make<GraphicsSegmentedHLineItem>},
    {52, "GetLineLength", 2, make<GraphicsGetLineLengthItem>},
};

const KindRow *findKind(int drawType)
{
    for (const KindRow &row : Kinds) {
        if (row.drawType == drawType)
            return &row;
    }
    return nullptr;
}

} // namespace

GraphicsItemBase *createGraphicsItem(int drawType, ShapeHost *scene)
{
    const KindRow *row = findKind(drawType);
    if (!scene || !row || !row->maker)
        return nullptr;
    return row->maker(scene);
}

QString shapeKindName(int drawType)
{
    const KindRow *row = findKind(drawType);
    return row ? QString::fromLatin1(row->typeName) : QString();
}

int shapeKindCompleteAt(int drawType)
{
    const KindRow *row = findKind(drawType);
    return row ? row->completeAt : -1;
}
