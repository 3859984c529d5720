// ColorSelectionTool: two clicks span a rectangle whose average colour is
// asked for; the second click also ends the mode.
#pragma once

#include "scene/DrawTool.h"

class ColorSelectionTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;

protected:
    bool dragDraws() const override { return true; }
    void completeShape(MainScene *scene) override;
};
