// RotationTool: the rotation mode's tool. It handles nothing, not even the
// press positions; a double click only ends a drawing hint.
#pragma once

#include "scene/DrawTool.h"

class RotationTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *, MainScene *) override {}
    void mouseMoveEvent(QGraphicsSceneMouseEvent *, MainScene *) override {}
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *, MainScene *) override {}
};
