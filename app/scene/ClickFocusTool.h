// ClickFocusTool: places the focus region, or the local focus point on the
// focus grid, with a click; drags the region rectangles.
#pragma once

#include "scene/DrawTool.h"

class ClickFocusTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
};
