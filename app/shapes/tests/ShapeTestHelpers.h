// Helpers of the shape tests: a scene of a known size and a shape drawn on it
// the way the drawing tools drive one (first click, moves, clicks, finish).
#pragma once

#include <QtTest>

#include "calibration/UnitConverter.h"
#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

namespace ShapeTest {

inline void prepareScene(MainScene &scene, double width = 1000, double height = 600)
{
    scene.setImageRect(0, 0, width, height);
}

// Clicks the points in order as a drawing tool does: a press adds a point,
// the mouse move in between drags the last one. Finishes and adds the shape
// to the scene once it is complete (or after the last point when `finish`).
inline GraphicsItemBase *draw(MainScene &scene, int kind, const QList<QPointF> &clicks, bool finish = true)
{
    GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
    if (!shape)
        return nullptr;
    for (int i = 0; i < clicks.size(); ++i) {
        if (i > 0)
            shape->setPointPos(shape->pointCount(), clicks.at(i));
        shape->addPoint(clicks.at(i), scene.micronsPerPixel());
    }
    if (finish) {
        shape->setDrawingFinished(true);
        scene.addShape(shape, false);
    }
    return shape;
}

inline QPointF scenePoint(GraphicsItemBase *shape, int i)
{
    return shape->scenePointAt(i);
}

} // namespace ShapeTest
