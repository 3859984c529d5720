// EdgeDetectTool: takes over the drawing while edge snapping applies to the
// scene's current kind. It draws the shape as the kind's own tool would, but
// where snapping applies it sends the points drawn so far to the edge
// detector (the scene's sendPointsForEdgeDetect) instead of placing the
// point; the scene applies the answer to this tool's shape in progress.
#pragma once

#include "scene/DrawTool.h"

struct EdgeDetectInfo;

class EdgeDetectTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;

    // In snap-shape mode: the press at which the part drawn so far is
    // fitted as a whole for the scene's current kind and point count.
    static bool fitsPartNow(int drawType, int pointCount);

private:
    // Sends the shape's points (without the rubber-band point when asked).
    void send(MainScene *scene, bool dropLast, int mode, const QPointF &lastPoint, bool fullPoint = false);
};
