// Selection bookkeeping after the tools handled an event: selected shapes,
// region and scale-bar highlights, reported ids, next serial number.
#include "scene/MainScene.h"

#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/SelectionBurst.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int ManyChangedShapes = 200;

} // namespace

QList<GraphicsItemBase *> MainScene::selectedShapes() const
{
    const QList<GraphicsItemBase *> shapes = m_shapes;
    QList<GraphicsItemBase *> selected;
    for (GraphicsItemBase *shape : shapes) {
        if (shape->isAnyPartSelected() && shape->QGraphicsItem::scene())
            selected << shape;
    }
    return selected;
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
    QList<int> ids;
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        if (shape->isAnyPartSelected())
            ids << shape->graphicsId();
    }
    // Each shape and label whose selection changed asked for its own
    // repaint; the views would gather thousands of them into one region and
    // paint through it. Past a few hundred the whole scene is repainted
    // once instead (Qt then drops the single requests).
    if (std::abs(ids.size() - m_selectedShapeCount) >= ManyChangedShapes)
        update();
    SelectionBurst::settled(this);
    m_selectedShapeCount = ids.size();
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
