// PolygonTool: draws the rectangle kinds, the polygon and the rectangle
// mark point by point, and the crop rectangle that is only reported.
#pragma once

#include "scene/DrawTool.h"

class PolygonTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;

protected:
    bool dragDraws() const override { return true; }
    void completeShape(MainScene *scene) override;
};
