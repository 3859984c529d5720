// Track mode: region rectangles are dragged by the standard scene handling
// once a press selected one.
#include "scene/TrackTool.h"

#include "scene/MainScene.h"
#include "scene/ToolRegistry.h"
#include "shapes/GraphicsCustomRectItem.h"

#include <QGraphicsSceneMouseEvent>

// Lets the scene's base handling drag a region only after a press has found one selected. The
// press runs the base selection first, then marks the shared pressTarget with 2 if any part of a
// region is selected, and moves are passed on only while it is 2. Marking never lowers the target,
// so the press sets it to 0 beforehand.
void TrackTool::markSelectedRegions(MainScene *scene)
{
    for (MainScene::Region region : {MainScene::WhiteBalanceRegion, MainScene::ExposureRegion,
                                     MainScene::BlackBalanceRegion, MainScene::RoiRegion, MainScene::ScanRegion}) {
        GraphicsCustomRectItem *item = scene->regionItem(region);
        if (!item)
            continue;
        if (item->isAnyPartSelected())
            state(scene)->pressTarget = 2;
        item->setSelectedHighlight(item->isAnyPartSelected());
    }
}

void TrackTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    scene->baseMouseEvent(event);
    state(scene)->pressTarget = 0;
    markSelectedRegions(scene);
}

void TrackTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mouseMoveEvent(event, scene);
    if (state(scene)->pressTarget == 2)
        scene->baseMouseEvent(event);
}

void TrackTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    // Passed on whatever the target is, so that a grab begun by the press can end.
    scene->baseMouseEvent(event);
    DrawTool::mouseReleaseEvent(event, scene);
}
