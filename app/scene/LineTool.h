// LineTool: draws the line kinds point by point (straight, three-point,
// horizontal, vertical, parallel, perpendicular and polyline kinds, the
// arrow marks) and the line whose length is only reported.
#pragma once

#include "scene/DrawTool.h"

class LineTool : public DrawTool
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
