// Click-focus mode: a click picks a focus-grid cell, or centres the focus
// region on the click; a selected focus region is dragged instead.
#include "scene/ClickFocusTool.h"

#include "scene/MainScene.h"
#include "scene/ToolRegistry.h"
#include "scene/TrackTool.h"
#include "shapes/GraphicsCustomRectItem.h"

#include <QGraphicsSceneMouseEvent>

// Resolves a left press by priority: a selected focus region is dragged, another selected region
// keeps the press, then a grid cell is picked, and last a visible focus region moves to the click.
// The outcome is held in the registry's pressTarget, which is cleared on each press and tells the
// move handler whether to pass events on to the scene's base handling.
void ClickFocusTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    ToolRegistry *shared = state(scene);
    shared->pressTarget = 0;
    if (event->button() != Qt::LeftButton)
        return;
    // The base handling updates the selection, so it must run before the selection tests below.
    scene->baseMouseEvent(event);
    GraphicsCustomRectItem *focus = scene->regionItem(MainScene::FocusRegion);
    if (focus && focus->isAnyPartSelected()) {
        // Following has to stop here, or each move would also centre the region on the pointer
        // while it is being dragged.
        if (scene->focusFollowsCursor())
            scene->focusRegionFollowCursor(false);
        shared->pressTarget = 2;
        return;
    }
    TrackTool::markSelectedRegions(scene);
    if (shared->pressTarget != 0)
        return;
    if (scene->isClickFocus()) {
        scene->setFocusPoint(event->scenePos());
        scene->updateLocalFocusRect();
        emit scene->clickFocusRegionChanged(scene->isBigFocusRect() ? 1 : 0, scene->focusColumn(),
                                            scene->focusRow());
        return;
    }
    if (focus && focus->isVisible()) {
        scene->moveFocusRegionTo(event->scenePos());
        // A click while the region follows the cursor pins it at the click and asks for one focus
        // run.
        if (scene->focusFollowsCursor()) {
            scene->focusRegionFollowCursor(false);
            emit scene->triggerFocusOnce();
        }
    }
}

void ClickFocusTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mouseMoveEvent(event, scene);
    if (scene->focusFollowsCursor())
        scene->moveFocusRegionTo(event->scenePos());
    if (state(scene)->pressTarget == 2)
        scene->baseMouseEvent(event);
}

void ClickFocusTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    // The base handling ends its drag first, so the inherited release refreshes the selection from
    // the final state.
    scene->baseMouseEvent(event);
    DrawTool::mouseReleaseEvent(event, scene);
}
