// Cross marker: items, layout from the drawing properties, scale and export.
#include "shapes/CrossShapeMarkerGroup.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsCross.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

CrossShapeMarkerGroup::CrossShapeMarkerGroup(MainScene *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
}

CrossShapeMarkerGroup::~CrossShapeMarkerGroup()
{
    destroyItems();
}

void CrossShapeMarkerGroup::destroyItems()
{
    if (m_group && m_group->scene())
        m_group->scene()->removeItem(m_group);
    delete m_group; // deletes its children
    m_group = nullptr;
    m_horizontalLine = nullptr;
    m_verticalLine = nullptr;
    m_circle = nullptr;
}

void CrossShapeMarkerGroup::rebuildFromProperties()
{
    destroyItems();
    const QMap<DrawProperty, QVariant> props = m_scene->drawProperties();
    m_pen = QPen(QBrush(props.value(DrawProperty::DrawAuxiliaryMarkerColor).value<QColor>()),
                 props.value(DrawProperty::DrawAuxiliaryMarkerWidth).toDouble(),
                 static_cast<Qt::PenStyle>(props.value(DrawProperty::DrawAuxiliaryMarkerStyle).toInt()),
                 Qt::SquareCap, Qt::BevelJoin);
    m_show = props.value(DrawProperty::DrawAuxiliaryMarkerShow).toBool();
    createItems();
    applyPen();
    updateGeometry();
}

void CrossShapeMarkerGroup::createItems()
{
    destroyItems();
    const double w = m_scene->width();
    const double h = m_scene->height();
    m_horizontalLine = new GraphicsCross(GraphicsCross::MarkerHorizontal, m_scene);
    m_horizontalLine->setLine(0, 0, w, 0);
    m_verticalLine = new GraphicsCross(GraphicsCross::MarkerVertical, m_scene);
    m_verticalLine->setLine(0, 0, 0, h);
    const int d = int(std::min(w, h));
    m_circle = new QGraphicsEllipseItem(int(w * 0.5 - d / 2), int(h * 0.5 - d / 2), d, d);
    m_group = new QGraphicsItemGroup(m_scene->backgroundItem());
    m_group->addToGroup(m_verticalLine);
    m_group->addToGroup(m_horizontalLine);
    m_group->addToGroup(m_circle);
    if (!m_group->scene())
        m_scene->addItem(m_group);
    m_group->hide();
    setScale(m_unitPixels, m_showScale, m_showScaleValues);
    setScaleFormat(m_scaleFactor, m_scaleDecimals);
}

void CrossShapeMarkerGroup::applyPen()
{
    if (m_horizontalLine)
        m_horizontalLine->setPen(m_pen);
    if (m_verticalLine)
        m_verticalLine->setPen(m_pen);
    if (m_circle)
        m_circle->setPen(m_pen);
    setMovable(false);
}

void CrossShapeMarkerGroup::updateGeometry()
{
    if (!m_horizontalLine || !m_verticalLine || !m_circle || !m_group)
        return;
    const QMap<DrawProperty, QVariant> props = m_scene->drawProperties();
    auto percent = [&](DrawProperty p, double fallback) {
        return props.contains(p) ? props.value(p).toDouble() : fallback;
    };
    m_pen.setColor(props.value(DrawProperty::DrawAuxiliaryMarkerColor).value<QColor>());
    m_pen.setWidth(props.value(DrawProperty::DrawAuxiliaryMarkerWidth).toInt());
    m_pen.setStyle(static_cast<Qt::PenStyle>(props.value(DrawProperty::DrawAuxiliaryMarkerStyle).toInt()));
    if (!props.value(DrawProperty::DrawAuxiliaryMarkerShow).toBool()) {
        m_group->hide();
        return;
    }
    const double W = m_scene->width();
    const double H = m_scene->height();
    const int cx = int(W * 0.5) + int(W * percent(DrawProperty::DrawAuxiliaryMarkerXOffsetPCT, 0) / 100);
    const int cy = int(H * 0.5) + int(H * percent(DrawProperty::DrawAuxiliaryMarkerYOffsetPCT, 0) / 100);
    const int index = props.value(DrawProperty::DrawAuxiliaryMarkerInterfaceIndex).toInt();
    const bool cross = index == 0 || index == 3 || index == 4;
    const bool circle = index == 2 || index == 4;
    if (index < 0 || index > 4)
        return;
    m_group->show();
    m_horizontalLine->setVisible(cross);
    m_verticalLine->setVisible(cross);
    m_circle->setVisible(circle);
    if (cross) {
        m_horizontalLine->setPen(m_pen);
        m_verticalLine->setPen(m_pen);
        const int lw = int(W * percent(DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT, 100) / 100);
        const int lh = int(H * percent(DrawProperty::DrawAuxiliaryMarkerCorssHeightPCT, 100) / 100);
        m_horizontalLine->setLine(0, 0, lw, 0);
        m_horizontalLine->setPos(cx - lw / 2, cy);
        m_verticalLine->setLine(0, 0, 0, lh);
        m_verticalLine->setPos(cx, cy - lh / 2);
    }
    if (circle) {
        m_circle->setPen(m_pen);
        const double D = percent(DrawProperty::DrawAuxiliaryMarkerRadiusPCT, 100) * std::min(W, H) / 100;
        const double d = D - m_pen.widthF() * 0.5;
        m_circle->setRect(W * 0.5 - D / 2 + W * percent(DrawProperty::DrawAuxiliaryMarkerXOffsetPCT, 0) / 100,
                          H * 0.5 - D / 2 + H * percent(DrawProperty::DrawAuxiliaryMarkerYOffsetPCT, 0) / 100, d, d);
    }
    if (index == 2) {
        m_group->setRotation(0);
    } else {
        m_group->setTransformOriginPoint(cx, cy);
        m_group->setRotation(props.value(DrawProperty::DrawAuxiliaryMarkerRotate).toInt());
    }
}

void CrossShapeMarkerGroup::setScale(double unitPixels, bool showScale, bool showValues)
{
    m_unitPixels = unitPixels;
    m_showScale = showScale;
    m_showScaleValues = showValues;
    for (GraphicsCross *line : {m_horizontalLine, m_verticalLine}) {
        if (!line)
            continue;
        line->setScaleUnit(showScale ? unitPixels : -1);
        line->setShowScale(showScale);
        line->setShowScaleValues(showValues);
    }
}

void CrossShapeMarkerGroup::setScaleFormat(double factor, int decimals)
{
    m_scaleFactor = factor;
    m_scaleDecimals = decimals;
    for (GraphicsCross *line : {m_horizontalLine, m_verticalLine}) {
        if (line)
            line->setScaleFormat(factor, decimals);
    }
}

void CrossShapeMarkerGroup::setMovable(bool movable)
{
    m_movable = movable;
    for (GraphicsCross *line : {m_horizontalLine, m_verticalLine}) {
        if (line)
            line->setMovable(movable);
    }
    if (m_group)
        m_group->setFlag(QGraphicsItem::ItemIsMovable, movable);
}

void CrossShapeMarkerGroup::renderTo(QPaintDevice *picture)
{
    if (!m_horizontalLine || !m_verticalLine || !m_circle || !picture || picture->width() <= 0)
        return;
    const QRectF frame(0, 0, picture->width(), picture->height());
    const int width = int(m_scene->drawProperties().value(DrawProperty::DrawAuxiliaryMarkerWidth, 0).toDouble());
    QPainter painter(picture);
    const QStyleOptionGraphicsItem option;
    const QList<QGraphicsItem *> children = {m_verticalLine, m_horizontalLine, m_circle};
    for (QGraphicsItem *child : children) {
        if (!child->isVisible() || !child->sceneBoundingRect().intersects(frame))
            continue;
        painter.save();
        painter.setTransform(child->sceneTransform());
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (child == m_circle) {
            const QPen saved = m_circle->pen();
            QPen pen = saved;
            pen.setWidth(width);
            m_circle->setPen(pen);
            m_circle->paint(&painter, &option, nullptr);
            m_circle->setPen(saved);
        } else {
            auto *line = static_cast<GraphicsCross *>(child);
            const QPen saved = line->pen();
            QPen pen = saved;
            pen.setWidth(width);
            line->setPen(pen);
            line->paint(&painter, &option, nullptr);
            line->setPen(saved);
        }
        painter.restore();
    }
}
