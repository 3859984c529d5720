// Painting the scene into an image: overlays, labels and shapes drawn each by
// its own routine, label fonts following the snapshot merge scale instead of
// the current zoom.
#include "scene/MainScene.h"

#include "foundation/SettingIni.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Draws the fused overlays and the visible shapes of the scene onto a paint device.
// paintItemsToImage reads the merge scale and the draw settings once, lets the cross marker and
// the grid draw first, then opens one painter for the shapes and puts the measuring scale on top.
// For each visible shape, paintLabel draws the main label and the extra ones before the shape
// itself, so the shape lies over its labels.
void MainScene::paintLabel(QPainter *painter, GraphicsText *label, double mergeScale, double textSize) const
{
    if (!label || !label->isVisible())
        return;
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = label->font();
    const bool scaled = !isNoMergeScale(mergeScale);
    // A pixel size must be above zero, so tiny results are raised: 12 * 0.05 truncates to 0 and
    // becomes 1.
    if (scaled)
        font.setPixelSize(std::max(1, int(textSize * mergeScale)));
    QRectF box = label->sceneBoundingRect();
    if (scaled) {
        // Divides the current item scale out of the box and puts the merge scale in, plus 2 * s of
        // room: width 100 at s = 2 and merge scale 1 gives 4 + 50 = 54.
        const double s = m_itemScale;
        box.setWidth(2 * s + box.width() * mergeScale / s);
        box.setHeight(2 * s + box.height() * mergeScale / s);
    }
    painter->setFont(font);
    painter->setPen(label->borderPen());
    if (label->borderVisible())
        painter->drawRect(box);
    if (label->backgroundVisible())
        painter->fillRect(box, label->backgroundColor());
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label->toPlainText());
}

void MainScene::paintItemsToImage(QPaintDevice *image, bool withShapes)
{
    if (!image)
        return;
    applyItemScale();
    SettingIni *store = SettingIni::instance();
    QVariant merge(-1.0);
    store->getSnapProperty(SnapProperty::MergeScale, merge);
    const double m = merge.toDouble();
    const QMap<int, QVariant> settings = store->getDrawProperties();
    auto setting = [&](DrawProperty p) { return settings.value(int(p)).toBool(); };

    if (setting(DrawProperty::DrawAuxiliaryMarkerShow) && setting(DrawProperty::DrawAuxiliaryMarkerFuseToPic)
        && m_crossMarker)
        m_crossMarker->renderTo(image);
    if (m_gridVisible && setting(DrawProperty::DrawGridLineFuseToPic) && m_gridLine)
        m_gridLine->renderTo(image);

    // Opened after the marker and the grid were handed the device itself, because a paint device
    // accepts one active painter at a time.
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (withShapes) {
        for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
            if (!shape->isVisible())
                continue;
            const double t = shape->textSize();
            paintLabel(&painter, shape->label(), m, t);
            for (GraphicsText *extra : shape->extraLabels())
                paintLabel(&painter, extra, m, t);
            // Keeps pen, font or transform changes made by one shape from reaching the next label.
            painter.save();
            shape->renderTo(&painter);
            painter.restore();
        }
    }
    if (m_measureScale && m_measureScale->isVisible() && setting(DrawProperty::MeasureScaleFuseToPic))
        m_measureScale->renderTo(&painter);
    painter.end();
}
