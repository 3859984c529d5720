// GraphicsAnyParItem: the multi-parallel kind (kind 11): a base line and,
// for every further point, a line parallel to it centred on that point. It
// measures the distance from each line to the one before (to the base in
// cumulative mode), each distance in its own extra label, and lists them
// all in its measurement text. Also the base of the multi-perpendicular.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsAnyParItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    // The box a label occupies and the text it shows.
    struct LabelRecord
    {
        QRectF rect;
        QString text;
    };

    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 11; }
    void addPoint(const QPointF &scenePos, double micronsPerPixel) override;
    void updateGeometry() override;
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    bool isFinishTipPending() const override;
    void clearFinishTipPending() override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The main label at the first line, one label per distance line.
    void placeLabels() override;

    QList<QLineF> lines() const { return m_lines; }
    QList<QLineF> distanceLines() const { return m_distanceLines; }
    QList<LabelRecord> labelRecords() const { return m_labelRecords; }

protected:
    void fitExtraLabels() override;
    // The lines after the base, one per point from point 2 on.
    virtual void buildLines();
    // The line that distance i is measured from.
    virtual QLineF referenceLine(int i) const;
    // The distance lines the measurement labels; the perpendicular kind
    // takes them from its lines at paint time.
    virtual void buildDistanceLines();
    // Distance i as a line and the top left of its label's box.
    virtual QLineF measuredDistance(int i, QPointF &corner) const;
    // The dashed guides of the auxiliary-line flag, drawn and (for the path)
    // collected.
    virtual QList<QLineF> guideSegments() const;

    QList<QLineF> m_lines;
    QList<LabelRecord> m_labelRecords;
    QList<QLineF> m_distanceLines;
};
