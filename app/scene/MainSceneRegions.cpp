// Camera region rectangles: focus, exposure, white and black balance, region
// of interest and scan region. The scene validates the points it is given,
// shows the rectangle and reports it back in scene coordinates; conversion to
// camera coordinates is the video widget's.
#include "scene/MainScene.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "shapes/GraphicsCustomRectItem.h"

#include <QGraphicsRectItem>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Shows the camera region rectangles and reports their corners through one signal per region. The
// setter slots for focus, exposure, the balance regions and scan go through setRegion, which
// checks the points against the scene, falls back to a centred default, emits the signal and
// creates the rectangle on first use; the region of interest has its own path without that check.
// Rectangles are kept in m_regions, where null means not created yet, and the constant table is
// indexed by the same Region value, so its rows must keep the enum's order.
struct RegionRow
{
    const char *caption;
    int colourKey; // -1: fixed colour
    QColor defaultColour;
    int displayOption; // -1: none
    double z;
};

// Indexed by MainScene::Region.
const RegionRow RegionTable[] = {
    {"id_focus_region", 697, QColor(85, 0, 255, 255), int(DisplayOptionProperty::EnableOptionFocus), -1.0},
    {"id_exposure_region", 698, QColor(0, 255, 0, 255), int(DisplayOptionProperty::EnableOptionExposure), -1.0},
    {"id_white_balance_region", 699, QColor(85, 255, 255, 255), int(DisplayOptionProperty::EnableOptionWhiteBalance),
     -1.0},
    {"id_black_balance_region", 700, QColor(255, 255, 0, 255), int(DisplayOptionProperty::EnableOptionBlackBalance),
     -1.0},
    {"id_roi_region", -1, QColor(255, 0, 0, 255), -1, -3.0},
    {"id_scan_region", 703, QColor(255, 0, 0, 255), -1, -2.0},
};

} // namespace

// Finds the box around any number of points. An empty list yields an inverted box, which
// isRegionInsideScene rejects, so that setRegion falls back to the default rectangle.
void MainScene::regionBounds(const QList<QPointF> &points, QPointF &topLeft, QPointF &bottomRight)
{
    if (points.isEmpty()) {
        topLeft = QPointF(DBL_MAX, DBL_MAX);
        bottomRight = QPointF(-DBL_MAX, -DBL_MAX);
        return;
    }
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    // Only the top left is pulled up to zero: points (-5, 10) and (50, 60) give (0, 10) and (50,
    // 60). A bottom right beyond the scene is left for isRegionInsideScene to reject.
    topLeft = QPointF(std::max(0.0, minX), std::max(0.0, minY));
    bottomRight = QPointF(maxX, maxY);
}

bool MainScene::isRegionInsideScene(const QPointF &topLeft, const QPointF &bottomRight) const
{
    const QRectF r = sceneRect();
    auto inside = [&](const QPointF &p) {
        return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
    };
    // The strict comparison rejects boxes without width or height, while corners lying exactly on
    // the scene's edge count as inside.
    return topLeft.x() < bottomRight.x() && topLeft.y() < bottomRight.y() && inside(topLeft) && inside(bottomRight);
}

void MainScene::defaultRegionRect(QPointF &topLeft, QPointF &bottomRight) const
{
    const QRectF r = sceneRect();
    // Small scenes get a larger share so the rectangle stays usable. A 1000 x 500 scene at the
    // origin gives (400, 200) to (600, 300), and a 200 x 200 scene gives (60, 60) to (140, 140).
    const double f = (r.width() < 300 || r.height() < 300) ? 0.4 : 0.2;
    topLeft = QPointF(r.x() + r.width() * (1 - f) * 0.5, r.y() + r.height() * (1 - f) * 0.5);
    bottomRight = topLeft + QPointF(r.width() * f, r.height() * f);
}

bool MainScene::regionDisplayOption(Region region) const
{
    // While the focus region follows the cursor it is shown whatever the display option says.
    if (region == FocusRegion && m_focusFollowsCursor)
        return true;
    const int option = RegionTable[region].displayOption;
    if (option < 0)
        return true;
    // An option that is not stored counts as off and hides the rectangle.
    return SettingIni::instance()->getDisplayOptionProperties().value(option, false).toBool();
}

QColor MainScene::regionColour(Region region) const
{
    const RegionRow &row = RegionTable[region];
    // The table colour serves both regions without a colour key and keys that are not in the
    // settings yet.
    if (row.colourKey < 0 || !m_drawProperties.contains(DrawProperty(row.colourKey)))
        return row.defaultColour;
    return m_drawProperties.value(DrawProperty(row.colourKey)).value<QColor>();
}

void MainScene::emitRegionChanged(Region region, bool enable, const QList<QPointF> &points)
{
    switch (region) {
    case FocusRegion: emit focusRegionV2Changed(enable, points); break;
    case ExposureRegion: emit expRegionChanged(enable, points); break;
    case WhiteBalanceRegion: emit wBRegionChanged(enable, points); break;
    case BlackBalanceRegion: emit bBRegionChanged(enable, points); break;
    case RoiRegion: emit roiRegionChanged(enable, points); break;
    case ScanRegion: emit scanRegionChanged(enable, points); break;
    default: break;
    }
}

GraphicsCustomRectItem *MainScene::createRegionItem(Region region, bool display, bool enable, bool sizeEditable,
                                                   const QList<QPointF> &points)
{
    auto *item = new GraphicsCustomRectItem(this, 0, 1, region == RoiRegion, m_backgroundItem);
    // The item may already be in a scene through its parent, and Qt warns when an item is added a
    // second time.
    if (!item->QGraphicsItem::scene())
        addItem(item);
    item->setRegionRect(points);
    item->setLabelText(TranslationManager::instance()->translate(QString::fromLatin1(RegionTable[region].caption)));
    applyRegionDefaultStyle(item);
    // Must follow applyRegionDefaultStyle, which sets sizes but no colours.
    const QColor colour = regionColour(region);
    item->setLineColor(colour);
    item->setTextColor(colour);
    item->setPointColor(colour);
    item->setFillColor(QColor(0, 0, 0, 0));
    item->updatePointsAppearance(false);
    if (region == FocusRegion)
        item->setSelectable(sizeEditable);
    // Registered before any signal is connected, so code reached from itemPosChanged already finds
    // the rectangle in m_regions.
    m_regions[region] = item;
    // Captures the region by value because the lambda outlives this call.
    auto forward = [this, region](bool on, QList<QPointF> corners) { emitRegionChanged(region, on, corners); };
    if (region != RoiRegion)
        connect(item, &GraphicsCustomRectItem::itemPosChanged, this, forward);
    // For the region of interest the signal is connected only further down, so whatever the item
    // emits during this call and the visibility change is not forwarded; for the other regions it
    // is.
    item->onPosChanged(QPointF());
    if (region == RoiRegion) {
        item->setShapeVisible(display, display);
        connect(item, &GraphicsCustomRectItem::itemPosChanged, this, forward);
    } else {
        item->setShapeVisible(display, enable);
    }
    item->setZValue(RegionTable[region].z);
    return item;
}

// Common path of the five validated regions. Disabling hides an existing rectangle, reports the
// points unchanged and creates nothing. Enabling reports the points that will be used, so the
// receiver learns of a fallback to the default, and only then creates or moves the rectangle.
void MainScene::setRegion(Region region, bool enable, bool display, bool sizeEditable, QList<QPointF> points)
{
    const bool option = regionDisplayOption(region);
    GraphicsCustomRectItem *item = m_regions[region];
    if (item) {
        item->setShapeVisible(enable && display && option, enable);
        if (region == FocusRegion)
            item->setSelectable(sizeEditable);
    }
    if (!enable) {
        emitRegionChanged(region, false, points);
        return;
    }
    QPointF topLeft, bottomRight;
    regionBounds(points, topLeft, bottomRight);
    if (!isRegionInsideScene(topLeft, bottomRight)) {
        defaultRegionRect(topLeft, bottomRight);
        // Replaces the caller's points as a whole, because both the signal and the item must get
        // the corrected rectangle.
        points = {topLeft, bottomRight};
    }
    emitRegionChanged(region, enable, points);
    if (!item)
        item = createRegionItem(region, display, enable, sizeEditable, points);
    item->setScenePoints(points);
    update();
}

void MainScene::onSetFocusRegionV2(bool enable, bool display, bool sizeEditable, QList<QPointF> points)
{
    setRegion(FocusRegion, enable, display, sizeEditable, points);
}

void MainScene::onSetExpRegion(bool enable, bool display, QList<QPointF> points)
{
    // The false stands for sizeEditable, which setRegion and createRegionItem apply to the focus
    // region only.
    setRegion(ExposureRegion, enable, display, false, points);
}

void MainScene::onSetWBRegion(bool enable, bool display, QList<QPointF> points)
{
    setRegion(WhiteBalanceRegion, enable, display, false, points);
}

void MainScene::onSetBBRegion(bool enable, bool display, QList<QPointF> points)
{
    setRegion(BlackBalanceRegion, enable, display, false, points);
}

void MainScene::onSetScanRegion(bool enable, bool display, QList<QPointF> points)
{
    setRegion(ScanRegion, enable, display, false, points);
}

// The first argument is ignored: display decides both visibility and the reported state. The
// points are passed on without a check against the scene, so no default rectangle replaces them.
void MainScene::onSetRoiRegion(bool, bool display, QList<QPointF> points)
{
    GraphicsCustomRectItem *item = m_regions[RoiRegion];
    if (item)
        item->setShapeVisible(display, display);
    emit roiRegionChanged(display, points);
    if (!item)
        item = createRegionItem(RoiRegion, display, display, false, points);
    item->setScenePoints(points);
    item->updateGeometry();
    update();
}

// Checks the visible rectangles again against the current scene rectangle. One that still fits is
// reported with its corners, and one that no longer fits goes back through setRegion with the
// default rectangle. Hidden rectangles and the region of interest are skipped.
void MainScene::revalidateRegions()
{
    for (Region region : {FocusRegion, ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, ScanRegion}) {
        GraphicsCustomRectItem *item = m_regions[region];
        if (!item || !item->isVisible())
            continue;
        QPointF topLeft, bottomRight;
        regionBounds(item->scenePoints(), topLeft, bottomRight);
        if (isRegionInsideScene(topLeft, bottomRight)) {
            emitRegionChanged(region, true, {topLeft, bottomRight});
            continue;
        }
        defaultRegionRect(topLeft, bottomRight);
        setRegion(region, true, true, region == FocusRegion ? item->isSelectable() : false, {topLeft, bottomRight});
    }
}

void MainScene::onRegionPosChange(int rotateVal, int w, int h)
{
    for (Region region : {ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, FocusRegion, ScanRegion, RoiRegion}) {
        GraphicsCustomRectItem *item = m_regions[region];
        if (!item || !item->isVisible())
            continue;
        // Works from the difference to m_rotateState, so that member may be updated only after the
        // loop.
        rotateRegionItem(item, rotateVal, w, h);
        if (region == RoiRegion) {
            QPointF topLeft, bottomRight;
            regionBounds(item->scenePoints(), topLeft, bottomRight);
            emit roiRegionChanged(true, {topLeft, bottomRight});
        }
    }
    rotateLocalFocus(rotateVal, w, h);
    m_rotateState = rotateVal;
}

void MainScene::rotateRegionItem(GraphicsItemBase *item, int rotateVal, int width, int height)
{
    if (!item)
        return;
    // Turning from 270 back to 0 gives -270, the same quarter turn as +90. With width 1080, a +90
    // turn moves (10, 20) to (1060, 10); width and height are thus the size after the turn. A
    // difference of 0 leaves the points as they are.
    const int d = rotateVal - m_rotateState;
    QList<QPointF> points = item->scenePoints();
    for (QPointF &p : points) {
        const double x = p.x(), y = p.y();
        if (d == 90 || d == -270)
            p = QPointF(width - y, x);
        else if (d == -90 || d == 270)
            p = QPointF(y, height - x);
        else if (d == 180 || d == -180)
            p = QPointF(width - x, height - y);
    }
    item->setImageScaleFactor(m_imageScaleFactor);
    item->setScenePoints(points);
    update();
}

void MainScene::onRecvCameraFocusState(bool focusing)
{
    GraphicsCustomRectItem *item = m_regions[FocusRegion];
    // Leaves the colour alone while some part of the rectangle is selected.
    if (!item || item->isAnyPartSelected())
        return;
    QColor colour = localFocusColour();
    // Shows the inverted colour while focusing: (85, 0, 255) becomes (170, 255, 0). The next call
    // with false restores the configured one.
    if (focusing)
        colour = QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue(), 255);
    item->setLineColor(colour);
}

QColor MainScene::localFocusColour() const
{
    if (!m_drawProperties.contains(DrawProperty::LocalFocusColor))
        return QColor(85, 0, 255, 255);
    return m_drawProperties.value(DrawProperty::LocalFocusColor).value<QColor>();
}

void MainScene::focusRegionFollowCursor(bool enable)
{
    // Set before the region is created, because regionDisplayOption reads it inside setRegion.
    // Switching off only clears the flag and leaves the rectangle where it is.
    m_focusFollowsCursor = enable;
    if (!enable)
        return;
    if (!m_regions[FocusRegion]) {
        const double w = width(), h = height();
        // Sized in proportion to a 1920 x 1080 scene: there it is 112 x 72 with its top left at
        // (904, 504).
        const int rw = std::min(int(std::trunc(w * 112 / 1920)), int(std::trunc(w)));
        const int rh = std::min(int(std::trunc(h * 72 / 1080)), int(std::trunc(h)));
        const QPointF topLeft(std::trunc((w - rw) * 0.5), std::trunc((h - rh) * 0.5));
        onSetFocusRegionV2(true, true, false, {topLeft, topLeft + QPointF(rw, rh)});
    }
    GraphicsCustomRectItem *item = m_regions[FocusRegion];
    if (!item)
        return;
    item->setShapeVisible(true, true);
    item->setSelectable(false);
    moveFocusRegionTo(QPointF(width() * 0.5, height() * 0.5));
}

// Moves the focus rectangle without resizing it and stops it at the scene's edges. In a scene 1920
// wide, a rectangle from 904 to 1016 sent to centre x = 10 would start at -46, so dx is limited to
// -904 and it ends up at 0 to 112. The move goes through setRegion and is therefore reported as
// well.
void MainScene::moveFocusRegionTo(const QPointF &centre)
{
    GraphicsCustomRectItem *item = m_regions[FocusRegion];
    if (!item)
        return;
    QPointF tl, br;
    regionBounds(item->scenePoints(), tl, br);
    double dx = centre.x() - (tl.x() + br.x()) / 2;
    double dy = centre.y() - (tl.y() + br.y()) / 2;
    if (tl.x() + dx < 0)
        dx = -tl.x();
    if (tl.y() + dy < 0)
        dy = -tl.y();
    if (br.x() + dx > width())
        dx = width() - br.x();
    if (br.y() + dy > height())
        dy = height() - br.y();
    const QPointF shift(dx, dy);
    onSetFocusRegionV2(true, item->isVisible(), item->isSelectable(), {tl + shift, br + shift});
}

// Captions are translated once when a rectangle is created, so existing ones need a new text after
// a language change.
void MainScene::translateRegionCaptions()
{
    for (Region region : {FocusRegion, ScanRegion, ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, RoiRegion}) {
        if (m_regions[region])
            m_regions[region]->setLabelText(
                TranslationManager::instance()->translate(QString::fromLatin1(RegionTable[region].caption)));
    }
}

// Deletes five rectangles and keeps the region of interest. The pointers must be cleared, since
// setRegion takes null as the sign to create a new rectangle; deleting a null entry does nothing.
void MainScene::clearRegionItems()
{
    for (Region region : {FocusRegion, ExposureRegion, WhiteBalanceRegion, BlackBalanceRegion, ScanRegion}) {
        delete m_regions[region];
        m_regions[region] = nullptr;
    }
}
