// TrackTool: the scene's initial mode. Drags the camera region rectangles
// (all but the focus region); shapes stay where they are.
#pragma once

#include "scene/DrawTool.h"

class TrackTool : public DrawTool
{
public:
    using DrawTool::DrawTool;

    void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene) override;

    // Sets the press target when one of the regions other than the focus
    // region has any part selected, and refreshes their highlights.
    static void markSelectedRegions(MainScene *scene);
};
