// Cross marker: items, layout from the drawing properties, scale and export.
#include "shapes/CrossShapeMarkerGroup.h"

#include "constants/DrawType.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsRectItem.h"
#include "shapes/PointerCursor.h"
#include "shapes/ShapeHost.h"

#include <QCursor>
#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// Builds a reticle as one item group in the scene, lays it out from the drawing properties and
// paints it onto a picture. A rebuild deletes the group, creates the parts at full image size,
// gives them the pen and then lets updateGeometry choose, place and turn the visible ones. The
// scale and its format are kept in members, so they outlive the items and are handed to each new
// set. The part pointers are null while no items exist, and the public methods test them; the
// layout helpers for the cross and the circle rely on updateGeometry having done so.
constexpr int MarkerRectKind = 41;

using Props = QMap<DrawProperty, QVariant>;

// The fallback stands in only for a property that is absent: a stored 0 stays 0, so a width of 0
// percent gives a line of no length.
double settingOr(const Props &props, DrawProperty property, double fallback)
{
    return props.contains(property) ? props.value(property).toDouble() : fallback;
}

// An absent style reads as 0, which is Qt::NoPen, so the marker then has no stroke at all.
QPen markerPen(const Props &props, double width)
{
    return QPen(QBrush(props.value(DrawProperty::DrawAuxiliaryMarkerColor).value<QColor>()), width,
                static_cast<Qt::PenStyle>(props.value(DrawProperty::DrawAuxiliaryMarkerStyle).toInt()),
                Qt::SquareCap, Qt::BevelJoin);
}

// The marker rectangle keeps its own line pen; it takes the marker pen's
// colour, width and style.
void giveRectPen(GraphicsRectItem *rect, const QPen &pen)
{
    rect->setLineColor(pen.color());
    rect->setLineWidth(pen.widthF(), false);
    rect->setLineStyle(int(pen.style()));
    rect->update();
}

// Paints a line or the circle with a copy of its pen of the given width and
// gives it its own pen back.
template<typename Item>
void paintWithPenWidth(Item *item, QPainter *painter, const QStyleOptionGraphicsItem &option, int width)
{
    // The width is changed on the item itself for one paint; without the last setPen the export
    // width would stay on the item in the scene.
    const QPen saved = item->pen();
    QPen pen = saved;
    pen.setWidth(width);
    item->setPen(pen);
    item->paint(painter, &option, nullptr);
    item->setPen(saved);
}

} // namespace

CrossShapeMarkerGroup::CrossShapeMarkerGroup(ShapeHost *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
}

CrossShapeMarkerGroup::~CrossShapeMarkerGroup()
{
    // The group is held by a plain pointer, so the scene and its background item must still be
    // there when this runs.
    destroyItems();
}

void CrossShapeMarkerGroup::destroyItems()
{
    // Taken out of the scene first, which also frees it from its parent item, so the delete below
    // is the only one that reaches it.
    if (m_group && m_group->scene())
        m_group->scene()->removeItem(m_group);
    delete m_group; // deletes its children
    m_group = nullptr;
    m_horizontalLine = nullptr;
    m_verticalLine = nullptr;
    m_markerRect = nullptr;
    m_circle = nullptr;
}

// The items must exist before the pen and the layout are applied, as applyPen and updateGeometry
// pass over missing parts. updateGeometry comes last because createItems leaves the group hidden.
void CrossShapeMarkerGroup::rebuildFromProperties()
{
    destroyItems();
    const Props props = m_scene->drawProperties();
    m_pen = markerPen(props, props.value(DrawProperty::DrawAuxiliaryMarkerWidth).toDouble());
    m_show = props.value(DrawProperty::DrawAuxiliaryMarkerShow).toBool();
    createItems();
    applyPen();
    updateGeometry();
}

void CrossShapeMarkerGroup::createItems()
{
    destroyItems();
    const double w = m_scene->graphicsScene()->width();
    const double h = m_scene->graphicsScene()->height();
    m_horizontalLine = new GraphicsCross(GraphicsCross::MarkerHorizontal, m_scene);
    m_horizontalLine->setLine(0, 0, w, 0);
    m_verticalLine = new GraphicsCross(GraphicsCross::MarkerVertical, m_scene);
    m_verticalLine->setLine(0, 0, 0, h);
    // The marker rectangle as the factory builds it (a marker kind has no
    // label), taken out of the background item to join the group.
    GraphicsItemBase *shape = createGraphicsItem(MarkerRectKind, m_scene);
    m_markerRect = qobject_cast<GraphicsRectItem *>(shape);
    if (!m_markerRect) {
        delete shape;
    } else {
        m_markerRect->setParentItem(nullptr);
        m_markerRect->setRect(QRectF(0, 0, w, h));
        m_markerRect->setSelectable(false);
        m_markerRect->setFlag(QGraphicsItem::ItemIsSelectable, false);
        PointerCursor::set(m_markerRect, Qt::ArrowCursor);
        for (GraphicsPoint *point : m_markerRect->points()) {
            point->setFlag(QGraphicsItem::ItemIsSelectable, false);
            PointerCursor::set(point, Qt::ArrowCursor);
        }
    }
    const int d = int(std::min(w, h));
    m_circle = new QGraphicsEllipseItem(int(w * 0.5 - d / 2), int(h * 0.5 - d / 2), d, d);
    m_group = new QGraphicsItemGroup(m_scene->backgroundItem());
    // With equal z values Qt stacks siblings in the order they were added, so the circle comes out
    // on top of the rectangle and the lines.
    m_group->addToGroup(m_verticalLine);
    m_group->addToGroup(m_horizontalLine);
    if (m_markerRect)
        m_group->addToGroup(m_markerRect);
    m_group->addToGroup(m_circle);
    if (!m_group->scene())
        m_scene->graphicsScene()->addItem(m_group);
    m_group->hide();
    // A scale handed over before the items existed applies to them now.
    setScale(m_unitPixels, m_showScale, m_showScaleValues);
    setScaleFormat(m_scaleFactor, m_scaleDecimals);
}

void CrossShapeMarkerGroup::applyPen()
{
    if (m_horizontalLine)
        m_horizontalLine->setPen(m_pen);
    if (m_verticalLine)
        m_verticalLine->setPen(m_pen);
    if (m_markerRect)
        giveRectPen(m_markerRect, m_pen);
    if (m_circle)
        m_circle->setPen(m_pen);
    // Applying the pen also locks the marker, so a caller that wants it movable must call
    // setMovable(true) after this or after a rebuild.
    setMovable(false);
}

void CrossShapeMarkerGroup::showOnly(const QList<QGraphicsItem *> &items)
{
    if (!m_group)
        return;
    // Qt does not show a child whose parent is hidden, so the group has to be shown before its
    // children are switched.
    m_group->show();
    const QList<QGraphicsItem *> children = m_group->childItems();
    for (QGraphicsItem *child : children)
        child->setVisible(items.contains(child));
}

QPointF CrossShapeMarkerGroup::layoutCross(const QPointF &centre)
{
    const Props props = m_scene->drawProperties();
    const double W = m_scene->graphicsScene()->width();
    const double H = m_scene->graphicsScene()->height();
    m_horizontalLine->setPen(m_pen);
    m_verticalLine->setPen(m_pen);
    // With W 1920, cx 960 and 50 percent, lw is 960 and the line starts at 960 - 480 = 480, so it
    // runs from 480 to 1440 around the centre.
    const int lw = int(W * settingOr(props, DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT, 100) / 100);
    const int lh = int(H * settingOr(props, DrawProperty::DrawAuxiliaryMarkerCorssHeightPCT, 100) / 100);
    const int cx = int(centre.x());
    const int cy = int(centre.y());
    m_horizontalLine->setLine(0, 0, lw, 0);
    m_horizontalLine->setPos(cx - lw / 2, cy);
    m_verticalLine->setLine(0, 0, 0, lh);
    m_verticalLine->setPos(cx, cy - lh / 2);
    return centre;
}

QPointF CrossShapeMarkerGroup::layoutRect(const QPointF &centre)
{
    if (!m_markerRect)
        return centre;
    const Props props = m_scene->drawProperties();
    const double penWidth = props.value(DrawProperty::DrawAuxiliaryMarkerWidth).toDouble();
    giveRectPen(m_markerRect, m_pen);
    // The pen straddles the outline, so its width is taken off to keep the outer edge at the
    // wanted size: 50 percent of 1920 with a pen of 4 gives 956, and centred on 960 the stroke
    // covers 480 to 1440.
    const double w = m_scene->graphicsScene()->width() * settingOr(props, DrawProperty::DrawAuxiliaryMarkerRectangleWidthPCT, 100) / 100
        - penWidth;
    const double h = m_scene->graphicsScene()->height()
            * settingOr(props, DrawProperty::DrawAuxiliaryMarkerRectangleHeightPCT, 100) / 100
        - penWidth;
    m_markerRect->setRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h));
    return centre;
}

QPointF CrossShapeMarkerGroup::layoutCircle(const QPointF &centre)
{
    const Props props = m_scene->drawProperties();
    const double W = m_scene->graphicsScene()->width();
    const double H = m_scene->graphicsScene()->height();
    m_circle->setPen(m_pen);
    // The percentage is a diameter, in spite of the property's name, taken from the shorter side:
    // 50 percent of a 1920 by 1080 image gives 540.
    const double D = settingOr(props, DrawProperty::DrawAuxiliaryMarkerRadiusPCT, 100) * std::min(W, H) / 100;
    const double d = D - m_pen.widthF() * 0.5;
    m_circle->setRect(W * 0.5 - D / 2 + W * settingOr(props, DrawProperty::DrawAuxiliaryMarkerXOffsetPCT, 0) / 100,
                      H * 0.5 - D / 2 + H * settingOr(props, DrawProperty::DrawAuxiliaryMarkerYOffsetPCT, 0) / 100, d,
                      d);
    return centre;
}

void CrossShapeMarkerGroup::updateGeometry()
{
    if (!m_horizontalLine || !m_verticalLine || !m_circle || !m_group)
        return;
    const Props props = m_scene->drawProperties();
    // Truncated: QVariant would round a real width.
    m_pen = markerPen(props, int(props.value(DrawProperty::DrawAuxiliaryMarkerWidth).toDouble()));
    if (!props.value(DrawProperty::DrawAuxiliaryMarkerShow).toBool()) {
        m_group->hide();
        return;
    }
    const int index = props.value(DrawProperty::DrawAuxiliaryMarkerInterfaceIndex).toInt();
    // An index out of range leaves the parts, their places and the rotation as they were.
    if (index < 0 || index > 4)
        return;
    const double W = m_scene->graphicsScene()->width();
    const double H = m_scene->graphicsScene()->height();
    // Base and offset are each cut toward zero: a width of 1921 with an offset of -10 percent
    // gives 960 - 192 = 768.
    const QPointF centre(int(W * 0.5) + int(W * settingOr(props, DrawProperty::DrawAuxiliaryMarkerXOffsetPCT, 0) / 100),
                         int(H * 0.5) + int(H * settingOr(props, DrawProperty::DrawAuxiliaryMarkerYOffsetPCT, 0) / 100));
    // 0 is the cross, 1 the rectangle, 2 the circle, 3 cross and rectangle, 4 cross and circle.
    const bool cross = index == 0 || index == 3 || index == 4;
    const bool rect = index == 1 || index == 3;
    const bool circle = index == 2 || index == 4;
    QList<QGraphicsItem *> shown;
    if (cross)
        shown << m_horizontalLine << m_verticalLine;
    if (rect && m_markerRect)
        shown << m_markerRect;
    if (circle)
        shown << m_circle;
    showOnly(shown);
    QPointF origin = centre;
    if (cross)
        origin = layoutCross(centre);
    if (rect)
        origin = layoutRect(centre);
    if (circle)
        layoutCircle(centre);
    // A circle alone needs no turning, and an angle left from another figure would swing it around
    // that figure's origin.
    if (index == 2) {
        m_group->setRotation(0);
    } else {
        m_group->setTransformOriginPoint(origin);
        m_group->setRotation(props.value(DrawProperty::DrawAuxiliaryMarkerRotate).toInt());
    }
}

void CrossShapeMarkerGroup::setScale(double unitPixels, bool showScale, bool showValues)
{
    // Stored before the test for items, so a scale that arrives early is kept and createItems can
    // pass it on.
    m_unitPixels = unitPixels;
    m_showScale = showScale;
    m_showScaleValues = showValues;
    if (!m_horizontalLine || !m_verticalLine)
        return;
    QList<ScaleTickOwner *> owners = {m_horizontalLine, m_verticalLine};
    if (auto *owner = dynamic_cast<ScaleTickOwner *>(m_markerRect))
        owners << owner;
    for (ScaleTickOwner *owner : owners) {
        // When the scale is off, the owners get only the unit -1; their flags are not touched.
        if (!showScale) {
            owner->setScaleUnit(-1);
            continue;
        }
        owner->setScaleUnit(unitPixels);
        owner->setShowScale(showScale);
        owner->setShowScaleValues(showValues);
    }
}

void CrossShapeMarkerGroup::setScaleFormat(double factor, int decimals)
{
    m_scaleFactor = factor;
    m_scaleDecimals = decimals;
    QList<ScaleTickOwner *> owners;
    if (m_horizontalLine)
        owners << m_horizontalLine;
    if (m_verticalLine)
        owners << m_verticalLine;
    if (auto *owner = dynamic_cast<ScaleTickOwner *>(m_markerRect))
        owners << owner;
    for (ScaleTickOwner *owner : owners)
        owner->setScaleFormat(factor, decimals);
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
    // The rectangle is not required: a program without the marker rectangle
    // kind still exports the cross and the circle.
    if (!m_horizontalLine || !m_verticalLine || !m_circle || !m_group || !picture || picture->width() <= 0
        || picture->height() <= 0)
        return;
    const QRectF frame(0, 0, picture->width(), picture->height());
    // Cut to whole pixels: 2.7 becomes 2, and 0.6 becomes 0, which Qt strokes as a cosmetic line
    // one pixel wide.
    const int width = int(m_scene->drawProperties().value(DrawProperty::DrawAuxiliaryMarkerWidth, 0).toDouble());
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QStyleOptionGraphicsItem option;
    const QList<QGraphicsItem *> children = m_group->childItems();
    for (QGraphicsItem *child : children) {
        // isVisible is also false for children of a hidden group, so a marker switched off exports
        // nothing.
        if (!child->isVisible())
            continue;
        painter.save();
        // The child's scene transform replaces the painter's own, so scene coordinates become
        // picture pixels one to one: the picture has to be as large as the scene to hold the whole
        // marker.
        painter.setTransform(child->sceneTransform());
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (child->sceneBoundingRect().intersects(frame)) {
            if (child == m_markerRect) {
                const double saved = m_markerRect->linePen().widthF();
                m_markerRect->setLineWidth(width, false);
                m_markerRect->update();
                m_markerRect->paint(&painter, &option, nullptr);
                m_markerRect->setLineWidth(saved, false);
            } else if (child == m_horizontalLine || child == m_verticalLine) {
                paintWithPenWidth(static_cast<GraphicsCross *>(child), &painter, option, width);
            } else if (child == m_circle) {
                paintWithPenWidth(m_circle, &painter, option, width);
            } else {
                child->paint(&painter, &option, nullptr);
            }
        }
        painter.restore();
    }
    painter.end();
}

#include "moc_CrossShapeMarkerGroup.cpp"
