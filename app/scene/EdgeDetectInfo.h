// EdgeDetectInfo: an edge-snapping request or result between the scene and
// the view: the shape's points in image pixels, its kind and the snapping
// mode. EdgeDetectMode is also the value of the "edge_detect" setting "Mode".
#pragma once

#include <QMetaType>
#include <QPointF>
#include <QVector>

enum EdgeDetectMode : int {
    SnapPoint = 1,   // snap each placed point (the stored default)
    SnapShape = 2,   // also refit the complete shape
    RegionShape = 3, // find shapes in a dragged rectangle
    LineSpot = 4,    // trace a line along an edge or colour boundary
};

struct EdgeDetectInfo
{
    QVector<QPointF> points;
    int shapeType = 53;
    int shapeCount = 0;
    bool fullPoint = false;
    EdgeDetectMode mode = SnapPoint;
    QPointF lastPoint;
};

Q_DECLARE_METATYPE(EdgeDetectInfo)
Q_DECLARE_METATYPE(EdgeDetectMode)
