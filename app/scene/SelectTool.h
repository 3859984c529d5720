// SelectTool: selects and drags shapes and their labels, reports finished
// moves for the undo stack, nudges a single selected control point with the
// arrow keys and edits the division points of segmented lines.
#pragma once

#include "scene/DrawTool.h"

#include <QMap>

class SelectTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void keyPressEvent(QKeyEvent *event, MainScene *scene) override;

private:
    // Press-time centres (one shape, and per shape when several are
    // selected) and the press-time offset of the dragged label.
    QPointF m_pressCentre;
    QMap<GraphicsItemBase *, QPointF> m_pressCentres;
    QPointF m_pressLabelOffset;
};
