// ShapeLocator: where the shapes of a drawing scene lie, as known to a view
// that follows the scene's changes (it keeps an index of the shapes' boxes).
// A click's hit test asks it which shape groups may hold an item at the
// clicked place, so that Qt's walk skips the others instead of testing
// every shape, label and handle of a scattered count. GUI thread only.
#pragma once

#include <QRectF>

class ShapeGroupItem;

class ShapeLocator
{
public:
    virtual ~ShapeLocator() = default;

    // Takes in the scene's changes not yet reported (Qt reports them from
    // the event loop): a hit test made right after a change asks next.
    virtual void catchUp() = 0;
    // Whether an item of `group` (a shape, a label, a handle) may meet
    // `sceneRect`, edges included; true whenever the locator is unsure.
    virtual bool groupMayMeet(const ShapeGroupItem *group, const QRectF &sceneRect) = 0;
};
