// CalibrationTool: the calibration line and circle. Their length (or
// diameter) in image pixels is reported and the shape dropped.
#pragma once

#include "scene/DrawTool.h"

class CalibrationTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;

protected:
    bool dragDraws() const override { return true; }
    void completeShape(MainScene *scene) override;
};
