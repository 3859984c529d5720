// Selection bookkeeping after the tools handled an event: selected shapes,
// region and scale-bar highlights, reported ids, next serial number.
#include "scene/MainScene.h"

#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/SelectionBurst.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int ManyChangedShapes = 200;

// The shapes of the list, in its order, that may have a selected part: those
// above a selected item of the scene (a selected shape, label or handle
// hangs under its shape) and the extra ones named. The list is read as
// pointers only: a click then costs what the selection holds, not what the
// scene holds. A large selection is checked shape by shape instead, which
// costs less than collecting it; so is any while the last report was large,
// or after many items changed their selection since it (the scene's list
// of selected items is then not even asked for).
QList<GraphicsItemBase *> candidateShapes(const QList<GraphicsItemBase *> &shapes, const QGraphicsScene &scene,
                                          int lastReported, const QList<GraphicsItemBase *> &extra)
{
    const int many = shapes.size() / 4;
    if (lastReported + extra.size() > many || SelectionBurst::changes(&scene) + extra.size() > many)
        return shapes;
    const QList<QGraphicsItem *> selectedItems = scene.selectedItems();
    if (selectedItems.size() + extra.size() > many)
        return shapes;
    QSet<const QGraphicsItem *> reached;
    reached.reserve(2 * selectedItems.size() + extra.size());
    for (QGraphicsItem *item : selectedItems) {
        // An item met before had its ancestors taken with it.
        for (QGraphicsItem *up = item; up && !reached.contains(up); up = up->parentItem())
            reached.insert(up);
    }
    for (GraphicsItemBase *shape : extra)
        reached.insert(shape);
    QList<GraphicsItemBase *> found;
    if (reached.isEmpty())
        return found;
    for (GraphicsItemBase *shape : shapes) {
        if (reached.contains(shape))
            found << shape;
    }
    return found;
}

} // namespace

QList<GraphicsItemBase *> MainScene::selectedShapes() const
{
    const QList<GraphicsItemBase *> shapes = candidateShapes(m_shapes, *this, m_reportedShapes.size(), {});
    QList<GraphicsItemBase *> selected;
    for (GraphicsItemBase *shape : shapes) {
        if (shape->isAnyPartSelected() && shape->QGraphicsItem::scene())
            selected << shape;
    }
    return selected;
}

void MainScene::highlightSelectedShapes()
{
    // A shape highlighted from elsewhere (the result table) loses its
    // highlight here as well, as any shape with nothing selected does.
    const QList<GraphicsItemBase *> shapes =
        candidateShapes(m_shapes, *this, 0, GraphicsItemBase::highlightedShapes() + m_reportedShapes);
    for (GraphicsItemBase *shape : shapes)
        shape->setSelectedHighlight(shape->isAnyPartSelected());
}

GraphicsMeasureScaleItem *MainScene::selectedScaleBar() const
{
    return m_measureScale && m_measureScale->isAnyPartSelected() ? m_measureScale : nullptr;
}

QList<int> MainScene::refreshSelection()
{
    if (GraphicsCustomRectItem *focus = m_regions[FocusRegion]) {
        focus->setLineColor(localFocusColour());
        focus->setSelectedHighlight(focus->isAnyPartSelected());
    }
    for (Region region : {ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, RoiRegion, ScanRegion}) {
        if (GraphicsCustomRectItem *item = m_regions[region])
            item->setSelectedHighlight(item->isAnyPartSelected());
    }
    if (m_measureScale) {
        m_measureScale->setSelectedHighlight(m_measureScale->isSelected() && m_fDrawType == DrawSelect);
        m_measureScale->updateGeometry();
    }
    if (m_fDrawType != DrawSelect)
        return {};
    // A reported shape taken out of the scene is still reported while a part
    // of it is selected.
    const QList<GraphicsItemBase *> shapes = candidateShapes(m_shapes, *this, 0, m_reportedShapes);
    QList<int> ids;
    QList<GraphicsItemBase *> reported;
    for (GraphicsItemBase *shape : shapes) {
        if (shape->isAnyPartSelected()) {
            ids << shape->graphicsId();
            reported << shape;
        }
    }
    // Each shape and label whose selection changed asked for its own
    // repaint; the views would gather thousands of them into one region and
    // paint through it. Past a few hundred the whole scene is repainted
    // once instead (Qt then drops the single requests), unless none of the
    // changes shows (a view keeping its drawing then draws nothing).
    if (std::abs(ids.size() - m_selectedShapeCount) >= ManyChangedShapes && !SelectionBurst::isQuiet(this))
        update();
    SelectionBurst::forget(this);
    m_selectedShapeCount = ids.size();
    m_reportedShapes = reported;
    emit itemSelected(ids);
    return ids;
}

int MainScene::nextSerialNumber() const
{
    int highest = 0;
    for (GraphicsItemBase *shape : m_shapes) {
        if (shape->typeId() == DrawSerialNumber)
            highest = std::max(highest, shape->serialNumber());
    }
    return highest + 1;
}
