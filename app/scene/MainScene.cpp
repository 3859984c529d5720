// MainScene: construction, event dispatch to the mode's tool, shape
// registration and removal, layers, and the grid forwarding.
#include "scene/MainScene.h"

#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "scene/DrawTool.h"
#include "scene/SceneMetaTypes.h"
#include "scene/SceneBackgroundItem.h"
#include "scene/ShapeGroupItem.h"
#include "scene/ToolRegistry.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/SelectionBurst.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The JSON "drawName" of each kind the kinds table saves with one; 28 has a
// name although no shape class has that kind.
#define DRAW_NAME_Insert(name) {Draw##name, QStringLiteral("Insert" #name)},
#define DRAW_NAME_None(name)
const QMap<int, QString> &drawTypeNameTable()
{
    static const QMap<int, QString> names = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, drawName, ...) DRAW_NAME_##drawName(name)
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
        {28, QStringLiteral("InsertVCir")},
    };
    return names;
}

// The drawing keys whose values follow the item scale, in this order.
const QVector<int> &scaledKeyTable()
{
    static const QVector<int> keys = {
        11, 27, 47, 67, 84, 100, 116, 134, 151, 167, 184, 203, 224, 245, 290, 311, 329, 350, 371, 392,
        412, 473, 493, 532, 549, 564, 577, 589, 599, 650, 659, 656, 653, 684, 513, 269, 452, 702, 701, 671,
        612, 601, 591, 579, 567, 552, 535, 516, 496, 476, 455, 435, 415, 395, 374, 353, 332, 314, 293, 272,
        248, 227, 206, 187, 170, 154, 137, 14, 30, 50, 70, 87, 103, 119, 632, 626, 680, 0, 610, 432,
    };
    return keys;
}

} // namespace

MainScene::MainScene(QObject *parent)
    : QGraphicsScene(parent)
    , m_tools(std::make_unique<ToolRegistry>(this))
{
    // Signal arguments that cross queued connections and signal spies.
    registerSceneMetaTypes();
    m_backgroundItem = new SceneBackgroundItem;
    m_backgroundItem->setTransformOriginPoint(0, 0);
    m_backgroundItem->setRect(sceneRect());
    addItem(m_backgroundItem);
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // Qt tells once when a band or a clear is through with its items.
    connect(this, &QGraphicsScene::selectionChanged, this, [this] { SelectionBurst::settled(this); });

    SettingIni *store = SettingIni::instance();
    QVariant floatNum;
    store->getDrawProperty(DrawProperty::OtherSetFloatNum, floatNum);
    m_drawProperties.insert(DrawProperty::OtherSetFloatNum, floatNum.isNull() ? QVariant(2) : floatNum);

    const QMap<int, QVariant> settings = store->getDrawProperties();
    m_gridVisible = settings.value(int(DrawProperty::DrawGridlinesShow), false).toBool();

    m_gridLine = new GraphicsGridLine(this, this);
    m_crossMarker = new CrossShapeMarkerGroup(this, this);

    m_scaledKeys = scaledKeyTable();

    for (QGraphicsLineItem *&line : m_cursorCross) {
        line = new QGraphicsLineItem(0, 0, 0, 0, m_backgroundItem);
        if (!line->scene())
            addItem(line);
    }
    // The first shapes' group, above the overlays made so far.
    addShapeGroup();
    m_groupTightener = new QTimer(this);
    m_groupTightener->setSingleShot(true);
    connect(m_groupTightener, &QTimer::timeout, this, &MainScene::tightenShapeGroups);
    m_scaleCatchUp = new QTimer(this);
    m_scaleCatchUp->setSingleShot(true);
    m_scaleCatchUp->setInterval(250);
    connect(m_scaleCatchUp, &QTimer::timeout, this, &MainScene::catchUpItemScale);

    connect(store, &SettingIni::drawPropertyChanged, this, &MainScene::onDrawPropertyChanged);
}

MainScene::~MainScene()
{
    DrawTool::resetAllTools(this);
    // Overlay items go with the scene's items; the overlays must not delete
    // them a second time.
    delete m_crossMarker;
    m_crossMarker = nullptr;
    delete m_gridLine;
    m_gridLine = nullptr;
}

const QMap<int, QString> &MainScene::drawTypeNames()
{
    return drawTypeNameTable();
}

QList<QGraphicsLineItem *> MainScene::cursorCrossLines() const
{
    return {m_cursorCross[0], m_cursorCross[1], m_cursorCross[2], m_cursorCross[3]};
}

QString MainScene::backgroundLayerName() const
{
    return TranslationManager::instance()->translate(QStringLiteral("id_background"));
}

QString MainScene::unitName() const
{
    return UnitConverter::instance()->unitName(m_unitIndex);
}

// ---- events ----

void MainScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!sceneRect().contains(event->scenePos()) && m_fDrawType != DrawSelect) {
        event->ignore();
        return;
    }
    if (DrawTool *tool = DrawTool::findTool(this, isEdgeAssistActive() ? DrawEdgeSnap : m_fDrawType))
        tool->mousePressEvent(event, this);
}

void MainScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool passOutside = m_fDrawType == DrawClickFocus || m_fDrawType == DrawTrack || m_fDrawType == DrawSelect;
    if (!sceneRect().contains(event->scenePos()) && !passOutside) {
        event->ignore();
        return;
    }
    if (DrawTool *tool = DrawTool::findTool(this, isEdgeAssistActive() ? DrawEdgeSnap : m_fDrawType))
        tool->mouseReleaseEvent(event, this);
}

void MainScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (DrawTool *tool = DrawTool::findTool(this, isEdgeAssistActive() ? DrawEdgeSnap : m_fDrawType))
        tool->mouseMoveEvent(event, this);
    updateCursorCross(event->scenePos());
}

void MainScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (!sceneRect().contains(event->scenePos()) && m_fDrawType != DrawSelect) {
        event->ignore();
        return;
    }
    if (isEdgeAssistActive()) {
        if (DrawTool *tool = DrawTool::findTool(this, DrawEdgeSnap))
            tool->mouseDoubleClickEvent(event, this);
        return;
    }
    if (DrawTool *tool = DrawTool::findTool(this, m_fDrawType))
        tool->mouseDoubleClickEvent(event, this);
    else
        baseMouseEvent(event);
    if (m_fDrawType == DrawSelect) {
        const QList<QGraphicsItem *> selected = selectedItems();
        if (!selected.isEmpty() && selected.first()->type() == GraphicsCross::Type) {
            event->accept();
            emit crossStatusChanged(static_cast<GraphicsCross *>(selected.first()));
        }
    }
}

bool MainScene::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseDoubleClick:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneContextMenu:
    case QEvent::GraphicsSceneDragEnter:
    case QEvent::GraphicsSceneDrop:
    case QEvent::GraphicsSceneHelp:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // What is hit, moved or edited has its handles and pens at the
        // current zoom (a mouse moving over the view is passed over: its
        // hover shows the same shapes a moment later).
        applyItemScale();
        break;
    default:
        break;
    }
    return QGraphicsScene::event(event);
}

void MainScene::keyPressEvent(QKeyEvent *event)
{
    QGraphicsScene::keyPressEvent(event);
    if (DrawTool *tool = DrawTool::findTool(this, m_fDrawType))
        tool->keyPressEvent(event, this);
}

void MainScene::keyReleaseEvent(QKeyEvent *event)
{
    QGraphicsScene::keyReleaseEvent(event);
    if (DrawTool *tool = DrawTool::findTool(this, m_fDrawType))
        tool->keyReleaseEvent(event, this);
}

void MainScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    // A view with a foreground brush does not hand its foreground to the
    // scene: the pass would not end.
    const QList<QGraphicsView *> shown = views();
    const bool ends = std::all_of(shown.cbegin(), shown.cend(), [](const QGraphicsView *view) {
        return view->foregroundBrush().style() == Qt::NoBrush;
    });
    if (ends && !m_boundedPass) {
        GraphicsText::beginBoundedPass();
        m_boundedPass = true;
    }
}

void MainScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_boundedPass) {
        GraphicsText::endBoundedPass();
        m_boundedPass = false;
    }
    QGraphicsScene::drawForeground(painter, rect);
}

void MainScene::baseMouseEvent(QGraphicsSceneMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMouseMove:
        QGraphicsScene::mouseMoveEvent(event);
        break;
    case QEvent::GraphicsSceneMousePress: {
        // Qt finds what the click hits by testing every item whose box holds
        // the place; shape groups of a scattered count all do.
        const ShapeGroupItem::HitTest hitTest(m_shapeLocator);
        QGraphicsScene::mousePressEvent(event);
        break;
    }
    case QEvent::GraphicsSceneMouseRelease:
        QGraphicsScene::mouseReleaseEvent(event);
        break;
    case QEvent::GraphicsSceneMouseDoubleClick: {
        const ShapeGroupItem::HitTest hitTest(m_shapeLocator);
        QGraphicsScene::mouseDoubleClickEvent(event);
        break;
    }
    default:
        break;
    }
}

void MainScene::emitCrossStatusChanged(void *cross)
{
    emit crossStatusChanged(cross);
}

void MainScene::notifyItemUpdate(GraphicsItemBase *item)
{
    emit itemUpdate(item);
}

// ---- mode ----

void MainScene::setDrawType(int type, bool force)
{
    if (type == m_fDrawType && !force) {
        // The view still renews its cursor (the click-focus state may have
        // changed under an unchanged mode).
        emit sendModeMouse(DrawType(type));
        return;
    }
    m_fDrawType = type;
    const bool movable = type != DrawClickFocus && type != DrawTrack;
    for (GraphicsItemBase *shape : qAsConst(m_shapes))
        shape->setMovable(movable);
    if (m_gridLine)
        m_gridLine->setLinesMovable(movable);
    if (m_measureScale) {
        m_measureScale->setMovable(movable);
        if (GraphicsText *label = m_measureScale->label())
            label->setFlag(QGraphicsItem::ItemIsMovable, false);
    }
    if (m_crossMarker)
        m_crossMarker->setMovable(false);
    clearSelection();
    DrawTool::resetAllTools(this);
    emit signalDisableMeasureframe(false);
    emit itemSelected(QList<int>());
    emit sendModeMouse(DrawType(type));
}

// ---- shapes ----

void MainScene::addShape(GraphicsItemBase *shape, bool keepId)
{
    if (!shape)
        return;
    if (!keepId)
        shape->setGraphicsId(m_nextGraphicsId++);
    const QString background = backgroundLayerName();
    if (m_currentLayer.isEmpty() || m_currentLayer == background) {
        if (!m_layers.isEmpty()) {
            m_currentLayer = m_layers.firstKey();
        } else {
            m_currentLayer = TranslationManager::instance()->translate(QStringLiteral("id_layer01"));
        }
        m_layers.insert(m_currentLayer, true);
    }
    if (shape->layerName().isEmpty()) {
        shape->setLayerName(m_currentLayer);
        if (!m_layers.contains(m_currentLayer))
            m_layers.insert(m_currentLayer, true);
    }
    if (!shape->QGraphicsItem::scene())
        addItem(shape);
    if (shape->parentItem() == m_backgroundItem)
        placeShape(shape);
    m_shapes.append(shape);
    adoptScale(shape);
    shape->updatePointsAppearance(false);
    shape->setDrawingFinished(true);
    // A new shape is measured and its label placed now rather than in its
    // first paint: a label moved by a paint asks for a second paint, and the
    // result row is built from the final text.
    if (!keepId) {
        shape->updateAuxiliaryLines(nullptr);
        shape->placeLabels();
    }
    connect(shape, &GraphicsItemBase::signalItemMove, this, &MainScene::onItemMove, Qt::UniqueConnection);
    emit signalDisableMeasureframe(false);
    if (!keepId)
        emit itemAdded(shape);
}

GraphicsItemBase *MainScene::takeShape(int graphicsId)
{
    GraphicsItemBase *found = nullptr;
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        if (shape->graphicsId() == graphicsId) {
            found = shape;
            break;
        }
    }
    if (!found)
        return nullptr;
    for (GraphicsPoint *point : found->points())
        point->hide();
    if (found->QGraphicsItem::scene())
        removeItem(found);
    m_shapes.removeOne(found);
    if (found->typeId() == DrawSerialNumber && !found->isMarker()) {
        int number = 1;
        for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
            if (shape->typeId() == DrawSerialNumber)
                shape->setSerialNumber(number++);
        }
    }
    return found;
}

void MainScene::placeShape(GraphicsItemBase *shape)
{
    if (!shape || !m_backgroundItem)
        return;
    if (!shape->QGraphicsItem::scene())
        addItem(shape);
    ShapeGroupItem *group = openShapeGroup(shape);
    group->notePlaced();
    // A shape drawn with a tool waited under the background item while it
    // was drawn: it moves, it is not taken away.
    if (shape->parentItem() == m_backgroundItem)
        m_backgroundItem->noteMovingToGroup(shape);
    shape->setParentItem(group);
    // The next shape's group is made now, on top of the full one. Made once
    // that shape waits on top of the background item's children, it would
    // leave a gap in Qt's numbering of them as the shape moved in, and Qt
    // numbers every child again at the next one put there: once a group,
    // over all the groups of a file being opened.
    if (group->placedCount() >= ShapesPerGroup)
        addShapeGroup();
}

bool MainScene::isPlacedShape(const QGraphicsItem *shape) const
{
    const QGraphicsItem *parent = shape ? shape->parentItem() : nullptr;
    if (parent && parent->type() == ShapeGroupItem::Type)
        parent = parent->parentItem();
    return parent && parent == m_backgroundItem;
}

ShapeGroupItem *MainScene::openShapeGroup(const QGraphicsItem *shape)
{
    bool open = m_openGroup && m_openGroup->placedCount() < ShapesPerGroup;
    // Nothing new under the background item since the group was last found
    // open but the shape being placed: it stays open.
    const quint64 added = m_backgroundItem->childrenAdded();
    const bool onlyThisShape = added == m_groupCheckedAt + 1 && m_backgroundItem->lastChildAdded() == shape;
    if (open && added != m_groupCheckedAt && !onlyThisShape) {
        // A shape stacks above everything under the background item put
        // there before it: anything but a shape on its way into a group
        // (made with the background item as parent) closes the group.
        const QList<QGraphicsItem *> children = m_backgroundItem->childItems();
        for (auto it = children.crbegin(); it != children.crend() && *it != m_openGroup; ++it) {
            const auto *shape = dynamic_cast<const GraphicsItemBase *>(*it);
            if (!shape || shape == static_cast<const GraphicsItemBase *>(m_measureScale)) {
                open = false;
                break;
            }
        }
    }
    if (!open)
        addShapeGroup();
    m_groupCheckedAt = m_backgroundItem->childrenAdded();
    return m_openGroup;
}

void MainScene::addShapeGroup()
{
    m_openGroup = new ShapeGroupItem(m_backgroundItem);
    m_groups << m_openGroup;
    m_groupCheckedAt = m_backgroundItem->childrenAdded();
}

void MainScene::loosenShapeGroups()
{
    // Each step of a pan loosens them, thousands in a large scene: those
    // the tightening has not reached since the last loosening are loose
    // still, and only those tightened or made since are loosened again.
    const QRectF picture = m_backgroundItem->rect();
    for (int n = 0; n < m_groups.size(); ++n) {
        if (n < m_nextToTighten || n >= m_groupsLoosened || picture != m_loosenedTo)
            m_groups.at(n)->loosen(picture);
    }
    m_loosenedTo = picture;
    m_groupsLoosened = m_groups.size();
    m_nextToTighten = 0;
    // Measured again once the wheel has rested a moment.
    m_groupTightener->start(250);
}

void MainScene::noteViewPanned()
{
    m_viewPanned.start();
    loosenShapeGroups();
}

void MainScene::tightenShapeGroups()
{
    // A few milliseconds of groups per turn of the event loop: a scene of
    // 100 000 shapes takes a good part of a second to measure, and a click
    // or a pointer move meanwhile waits for the turn.
    constexpr qint64 NanosecondsPerTurn = 3000000;
    // Measured at the sizes the shapes will keep, once no view pans.
    constexpr qint64 RestMs = 250;
    if (m_itemScalePending) {
        m_groupTightener->start(int(RestMs));
        return;
    }
    if (m_viewPanned.isValid() && m_viewPanned.elapsed() < RestMs) {
        m_groupTightener->start(int(RestMs - m_viewPanned.elapsed()) + 1);
        return;
    }
    QElapsedTimer turn;
    turn.start();
    while (m_nextToTighten < m_groups.size()) {
        m_groups.at(m_nextToTighten++)->tighten();
        if (turn.nsecsElapsed() >= NanosecondsPerTurn)
            break;
    }
    if (m_nextToTighten < m_groups.size())
        m_groupTightener->start(0);
}

void MainScene::setItemPointsVisibleById(int graphicsId, bool visible)
{
    if (graphicsId < 0)
        return;
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        if (shape->graphicsId() == graphicsId) {
            shape->setSelectedHighlight(false);
            shape->setShapeVisible(visible, true);
            return;
        }
    }
}

void MainScene::onItemMove()
{
    if (auto *shape = qobject_cast<GraphicsItemBase *>(sender()))
        emit signalItemPropertyMove(shape);
}

// ---- layers ----

void MainScene::addLayer(const QString &name)
{
    setCurrentLayer(name);
}

void MainScene::setCurrentLayer(const QString &name)
{
    m_currentLayer = name;
    if (name != backgroundLayerName())
        m_layers.insert(name, true);
}

void MainScene::setLayerVisibility(const QString &name, bool visible)
{
    if (name == backgroundLayerName())
        return;
    m_layers.insert(name, visible);
}

void MainScene::removeLayer(const QString &name)
{
    m_layers.remove(name);
}

void MainScene::renameLayer(const QString &oldName, const QString &newName)
{
    if (!m_layers.contains(oldName))
        return;
    const bool visible = m_layers.take(oldName);
    m_layers.insert(newName, visible);
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        if (shape->layerName() == oldName)
            shape->setLayerName(newName);
    }
}

void MainScene::layerShapeIds(const QString &name, QList<int> &ids) const
{
    if (!m_layers.contains(name))
        return;
    for (GraphicsItemBase *shape : m_shapes) {
        if (shape->layerName() == name)
            ids.append(shape->graphicsId());
    }
}

void MainScene::layerState(QString &currentLayer, QMap<QString, bool> &layers) const
{
    currentLayer = m_currentLayer;
    layers = m_layers;
}

// ---- scene rectangle and grid ----

void MainScene::setImageRect(double x, double y, double width, double height)
{
    const QRectF rect(x, y, width, height);
    setSceneRect(rect);
    if (m_backgroundItem)
        m_backgroundItem->setRect(rect);
}

void MainScene::setGridLinesEnabled(bool enabled)
{
    m_gridLinesEnabled = enabled;
    updateOverlayScale();
}

void MainScene::setGridLinesVisible(bool visible)
{
    m_gridVisible = visible;
    if (m_gridLine)
        m_gridLine->setVisible(visible);
    updateOverlayScale();
}

void MainScene::setGridRowCount(int count)
{
    if (m_gridLine)
        m_gridLine->buildHorizontalLines(count);
}

void MainScene::setGridColumnCount(int count)
{
    if (m_gridLine)
        m_gridLine->buildVerticalLines(count);
}

void MainScene::removeGridLine(GraphicsCross *line)
{
    if (!line)
        return;
    if (m_gridLine) {
        if (line->kind() == GraphicsCross::HorizontalGridLine)
            m_gridLine->setRowCount(m_gridLine->rowCount() - 1);
        else if (line->kind() == GraphicsCross::VerticalGridLine)
            m_gridLine->setColumnCount(m_gridLine->columnCount() - 1);
    }
    line->hide();
}

void MainScene::setCalibrationTipVisible(bool visible)
{
    if (m_measureScale)
        m_measureScale->setCalibrationTipEnabled(visible);
}

#include "moc_MainScene.cpp"
