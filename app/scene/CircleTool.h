// CircleTool: draws the circle, arc and ellipse kinds, the concentric and
// two-circle kinds and the circle marks point by point.
#pragma once

#include "scene/DrawTool.h"

class CircleTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;

protected:
    bool dragDraws() const override { return true; }
};
