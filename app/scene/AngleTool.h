// AngleTool: draws the three- and four-point angles. With Shift held the
// first arm stands vertical and the second arm of the three-point angle
// stands at a right angle on the first.
#pragma once

#include "scene/DrawTool.h"

#include <QPointer>

class AngleTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void keyPressEvent(QKeyEvent *event, MainScene *scene) override;
    void keyReleaseEvent(QKeyEvent *event, MainScene *scene) override;

    // The constrained position of the pointer for the shape in progress;
    // (-1, -1) when no constraint applies.
    QPointF constrainedPoint() const;

private:
    // The constraint input: the shape it was taken for (null once that
    // shape is gone), the last key pressed (-1 after a release) and the
    // pointer position.
    QPointer<GraphicsItemBase> m_constrained;
    int m_key = -1;
    QPointF m_pointer;
};
