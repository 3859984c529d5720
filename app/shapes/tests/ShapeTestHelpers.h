// Helpers of the shape tests: a scene of a known size and a shape drawn on it
// the way the drawing tools drive one (first click, moves, clicks, finish).
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>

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
// the mouse move in between drags the last one.
inline void clickPoints(MainScene &scene, GraphicsItemBase *shape, const QList<QPointF> &clicks)
{
    for (int i = 0; i < clicks.size(); ++i) {
        if (i > 0)
            shape->setPointPos(shape->pointCount(), clicks.at(i));
        shape->addPoint(clicks.at(i), scene.micronsPerPixel());
    }
}

// A shape of the kind with its points clicked (clickPoints). Finishes and
// adds it to the scene once it is complete (or after the last point when
// `finish`).
inline GraphicsItemBase *draw(MainScene &scene, int kind, const QList<QPointF> &clicks, bool finish = true)
{
    GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
    if (!shape)
        return nullptr;
    clickPoints(scene, shape, clicks);
    if (finish) {
        shape->setDrawingFinished(true);
        scene.addShape(shape, false);
    }
    return shape;
}

// Draws and finishes like the tool: the open kinds first drop the point
// that followed the cursor.
inline GraphicsItemBase *drawFinished(MainScene &scene, int kind, const QList<QPointF> &clicks)
{
    GraphicsItemBase *shape = draw(scene, kind, clicks, false);
    if (!shape)
        return nullptr;
    if (shapeKindCompleteAt(kind) < 0)
        shape->removeLastPoint();
    shape->setDrawingFinished(true);
    scene.addShape(shape, false);
    return shape;
}

inline bool finitePath(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        if (!std::isfinite(path.elementAt(i).x) || !std::isfinite(path.elementAt(i).y))
            return false;
    }
    return true;
}

// No NaN or infinity in the label, the English text, outline, hit shape,
// bounding box or points, and a JSON form that survives a text round trip;
// `why` names the first failure.
inline bool allFinite(GraphicsItemBase *shape, QString &why)
{
    for (const QString &text : {shape->label()->toPlainText(), shape->measurementText()}) {
        if (text.contains(QStringLiteral("nan"), Qt::CaseInsensitive)
            || text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) {
            why = text;
            return false;
        }
    }
    why = QStringLiteral("outline");
    if (!finitePath(shape->buildPath()) || !finitePath(shape->shape()))
        return false;
    const QRectF box = shape->boundingRect();
    why = QStringLiteral("bounding box");
    if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.width())
        || !std::isfinite(box.height()))
        return false;
    why = QStringLiteral("points");
    for (const QPointF &p : shape->scenePoints()) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    why = QStringLiteral("JSON");
    const QJsonObject object = shape->toJson(1.0);
    return QJsonDocument::fromJson(QJsonDocument(object).toJson()).object() == object;
}

inline QPointF scenePoint(GraphicsItemBase *shape, int i)
{
    return shape->scenePointAt(i);
}

} // namespace ShapeTest
