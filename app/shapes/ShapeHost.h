// ShapeHost: what a shape asks of the scene it is drawn on: the drawing
// settings, the scale and unit facts it measures with, the background item
// it hangs on, the selection, and the notices it sends back. The tab's scene
// implements it, so shapes need no header of the scene. GUI thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include "foundation/DrawProperty.h"

class GraphicsCross;
class GraphicsItemBase;
class GraphicsMeasureScaleItem;
class QGraphicsRectItem;
class QGraphicsScene;

class ShapeHost
{
public:
    virtual ~ShapeHost() = default;

    // The graphics scene itself: size, scene rectangle, adding and removing
    // items, repaints.
    virtual QGraphicsScene *graphicsScene() = 0;

    // ---- drawing settings ----
    virtual QMap<DrawProperty, QVariant> drawProperties() const = 0;
    // The settings with the widths and sizes multiplied by the item scale.
    virtual QMap<DrawProperty, QVariant> scaledDrawProperties() const = 0;

    // ---- scale and unit ----
    virtual double itemScale() const = 0;
    virtual double scaleRatio() const = 0;
    virtual double micronsPerPixel() const = 0;
    // The unit a new shape measures in.
    virtual int unitIndex() const = 0;
    // A new scale-bar length in the current unit; the host re-lays out the bar.
    virtual void unitLabel(double length) = 0;

    // ---- structure ----
    // The image item that shapes and overlays hang on.
    virtual QGraphicsRectItem *backgroundItem() const = 0;
    // Shapes counted so far; a new shape's number follows it.
    virtual int graphicCount() const = 0;
    virtual QList<GraphicsItemBase *> selectedShapes() const = 0;
    virtual GraphicsMeasureScaleItem *selectedScaleBar() const = 0;
    // The JSON name of a drawing kind; empty for a kind without one.
    virtual QString drawTypeName(int drawType) const = 0;

    // ---- notices ----
    // The shape's values or outline changed (the result row follows).
    virtual void notifyItemUpdate(GraphicsItemBase *item) = 0;
    // A grid or marker line is about to move.
    virtual void emitCrossStatusChanged(void *cross) = 0;
    // A grid line is going away.
    virtual void removeGridLine(GraphicsCross *line) = 0;
};
