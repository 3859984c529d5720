// AnnotationTool: places the one-click annotations: the text label, the
// position mark and the serial-number mark.
#pragma once

#include "scene/DrawTool.h"

class AnnotationTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
};
