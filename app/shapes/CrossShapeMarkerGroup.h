// CrossShapeMarkerGroup: the cross marker overlay of a scene, a reticle of
// two lines, a rectangle and a circle, sized in percent of the image, offset,
// rotated and optionally graduated with scale ticks whose spacing the scene
// sets.
#pragma once

#include <QObject>
#include <QPen>

#include <QList>
#include <QPointF>

class GraphicsCross;
class GraphicsRectItem;
class ShapeHost;
class QGraphicsEllipseItem;
class QGraphicsItem;
class QGraphicsItemGroup;
class QPaintDevice;

class CrossShapeMarkerGroup : public QObject
{
    Q_OBJECT

public:
    CrossShapeMarkerGroup(ShapeHost *scene, QObject *parent = nullptr);
    ~CrossShapeMarkerGroup() override;

    // Destroys the items and builds them anew from the scene's drawing
    // properties.
    void rebuildFromProperties();
    void createItems();
    void applyPen();
    void updateGeometry();
    // Shows the group and, of its children, exactly those listed.
    void showOnly(const QList<QGraphicsItem *> &items);
    void setScale(double unitPixels, bool showScale, bool showValues);
    void setScaleFormat(double factor, int decimals);
    void setMovable(bool movable);
    bool isMovable() const { return m_movable; }
    void destroyItems();
    void renderTo(QPaintDevice *picture);

    // The scale last handed over by the scene.
    double scaleUnitPixels() const { return m_unitPixels; }
    bool showScale() const { return m_showScale; }
    bool showScaleValues() const { return m_showScaleValues; }
    double scaleFactor() const { return m_scaleFactor; }
    int scaleDecimals() const { return m_scaleDecimals; }
    QGraphicsItemGroup *group() const { return m_group; }
    GraphicsCross *horizontalLine() const { return m_horizontalLine; }
    GraphicsCross *verticalLine() const { return m_verticalLine; }
    // Null while the program has no marker rectangle kind.
    GraphicsRectItem *markerRect() const { return m_markerRect; }
    QGraphicsEllipseItem *circle() const { return m_circle; }

private:
    // Each lays one part out around the marker centre and answers that centre.
    QPointF layoutCross(const QPointF &centre);
    QPointF layoutRect(const QPointF &centre);
    QPointF layoutCircle(const QPointF &centre);

    ShapeHost *m_scene;
    GraphicsCross *m_horizontalLine = nullptr;
    GraphicsCross *m_verticalLine = nullptr;
    GraphicsRectItem *m_markerRect = nullptr;
    QGraphicsEllipseItem *m_circle = nullptr;
    QGraphicsItemGroup *m_group = nullptr;
    QPen m_pen;
    bool m_show = false;
    bool m_movable = false;
    double m_unitPixels = 0.0;
    bool m_showScale = false;
    bool m_showScaleValues = false;
    double m_scaleFactor = 1.0;
    int m_scaleDecimals = 1;
};
