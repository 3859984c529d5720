// SColorCurveChartView: scene set-up, mouse editing, the spline and the
// control-point squares of the tone-curve editor.
#include "dialogs/SColorCurveChartView.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QPen>

#include <algorithm>

#include "dialogs/CrossLineItem.h"
#include "dialogs/CurvePointItem.h"

namespace {

const QRectF kChart(0, 0, 255, 255);

QPointF clampToChart(const QPointF &p)
{
    return QPointF(qBound(0.0, p.x(), 255.0), qBound(0.0, p.y(), 255.0));
}

QVector<QPointF> defaultPoints() { return {QPointF(0, 0), QPointF(255, 255)}; }

} // namespace

SColorCurveChartView::SColorCurveChartView(QWidget *parent)
    : QGraphicsView(parent)
{
    auto *scene = new QGraphicsScene(); // owned below: the view does not own its scene
    scene->setSceneRect(kChart);
    setScene(scene);
    setCursor(Qt::CrossCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    viewport()->setMouseTracking(true); // the cross-hair follows the mouse without a button

    QPainterPath grid;
    for (int i = 51; i <= 255; i += 51) {
        grid.moveTo(i, 0);
        grid.lineTo(i, 255);
        grid.moveTo(0, 255 - i);
        grid.lineTo(255, 255 - i);
    }
    QPen gridPen(QColor(30, 30, 30, 128), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    gridPen.setCosmetic(true);
    QGraphicsPathItem *gridItem = scene->addPath(grid, gridPen);
    gridItem->setZValue(-2);

    m_curveItem = scene->addPath(QPainterPath(),
                                 QPen(QColor(20, 141, 226, 200), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_curveItem->setZValue(0);

    m_crossItem = new CrossLineItem();
    m_crossItem->setPen(QPen(QColor(100, 100, 100, 100), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    m_crossItem->setZValue(-1);
    m_crossItem->hide();
    scene->addItem(m_crossItem);

    m_textItem = scene->addText(QString());
    m_textItem->setDefaultTextColor(QColor(180, 180, 180, 255));
    m_textItem->setZValue(1);
    m_textItem->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    m_textItem->setPos(-3, -3);
    m_textItem->hide();

    m_points = defaultPoints();
}

SColorCurveChartView::~SColorCurveChartView()
{
    qDeleteAll(m_retiredItems);
    delete scene();
}

QSize SColorCurveChartView::sizeHint() const { return QSize(160, 160); }

void SColorCurveChartView::resetCurve(bool notify)
{
    m_points = defaultPoints();
    rebuildCurvePath();
    rebuildPointItems();
    if (notify)
        Q_EMIT onPointsChanged(m_points);
}

void SColorCurveChartView::setCurvePoints(const QVector<QPointF> &points)
{
    QVector<QPointF> kept;
    for (const QPointF &p : points)
        if (p.x() >= 0 && p.x() <= 255 && p.y() >= 0 && p.y() <= 255)
            kept << p;
    m_points = kept.size() >= 2 ? kept : defaultPoints();
    rebuildCurvePath();
    rebuildPointItems();
    Q_EMIT onPointsChanged(m_points);
}

QString SColorCurveChartView::coordinateText() const { return m_textItem->toPlainText(); }
bool SColorCurveChartView::crossHairVisible() const { return m_crossItem->isVisible(); }
QPainterPath SColorCurveChartView::curvePath() const { return m_curveItem->path(); }

std::vector<double> SColorCurveChartView::solveFirstControlPoints(const std::vector<double> &rhs)
{
    const size_t n = rhs.size();
    std::vector<double> c(n), t(n);
    double b = 2.0;
    c[0] = rhs[0] / b;
    for (size_t i = 1; i < n; ++i) {
        t[i] = 1.0 / b;
        b = (i < n - 1 ? 4.0 : 3.5) - t[i];
        c[i] = (rhs[i] - c[i - 1]) / b;
    }
    for (size_t i = 1; i < n; ++i)
        c[n - i - 1] -= t[n - i] * c[n - i];
    return c;
}

QVector<QPointF> SColorCurveChartView::computeControlPoints(const QVector<QPointF> &knots)
{
    QVector<QPointF> out;
    const int n = knots.size() - 1;
    if (n < 1)
        return out;
    if (n == 1) {
        const QPointF c1 = (2 * knots[0] + knots[1]) / 3;
        out << c1 << 2 * c1 - knots[0];
        return out;
    }
    std::vector<double> rx(static_cast<size_t>(n)), ry(static_cast<size_t>(n));
    rx[0] = knots[0].x() + 2 * knots[1].x();
    ry[0] = knots[0].y() + 2 * knots[1].y();
    for (int i = 1; i < n - 1; ++i) {
        rx[size_t(i)] = 4 * knots[i].x() + 2 * knots[i + 1].x();
        ry[size_t(i)] = 4 * knots[i].y() + 2 * knots[i + 1].y();
    }
    rx[size_t(n - 1)] = (8 * knots[n - 1].x() + knots[n].x()) / 2.0;
    ry[size_t(n - 1)] = (8 * knots[n - 1].y() + knots[n].y()) / 2.0;
    const std::vector<double> cx = solveFirstControlPoints(rx);
    const std::vector<double> cy = solveFirstControlPoints(ry);
    for (int i = 0; i < n; ++i) {
        const QPointF c1(cx[size_t(i)], cy[size_t(i)]);
        const QPointF c2 = i < n - 1 ? 2 * knots[i + 1] - QPointF(cx[size_t(i + 1)], cy[size_t(i + 1)])
                                     : (knots[n] + c1) / 2;
        out << c1 << c2;
    }
    return out;
}

void SColorCurveChartView::rebuildCurvePath()
{
    QVector<QPointF> scenePoints;
    for (const QPointF &p : qAsConst(m_points))
        scenePoints << flipped(p);
    QPainterPath curve;
    if (scenePoints.size() < 2) {
        if (!scenePoints.isEmpty()) {
            curve.moveTo(scenePoints.first());
            curve.lineTo(scenePoints.last());
        }
    } else {
        const QVector<QPointF> controls = computeControlPoints(scenePoints);
        curve.moveTo(scenePoints[0]);
        for (int i = 0; i + 1 < scenePoints.size(); ++i)
            curve.cubicTo(controls[2 * i], controls[2 * i + 1], scenePoints[i + 1]);
        QPainterPath chart;
        chart.addRect(kChart);
        QPainterPath clipped = curve.intersected(chart);
        const int count = clipped.elementCount();
        if (count > 0) {
            const QPainterPath::Element last = clipped.elementAt(count - 1);
            if (last.isLineTo() && QPointF(last.x, last.y) == scenePoints[0])
                clipped.setElementPositionAt(count - 1, scenePoints.last().x(), scenePoints.last().y());
        }
        curve = clipped;
    }
    QPainterPath drawn;
    if (!scenePoints.isEmpty()) {
        const QPointF first = scenePoints.first();
        const QPointF last = scenePoints.last();
        // The curve runs flat out to both borders.
        if (first.x() > 0) {
            drawn.moveTo(0, first.y());
            drawn.lineTo(first);
        }
        drawn.addPath(curve);
        if (last.x() < 255) {
            drawn.moveTo(last);
            drawn.lineTo(255, last.y());
        }
    }
    m_curveItem->setPath(drawn);
}

void SColorCurveChartView::rebuildPointItems()
{
    for (CurvePointItem *item : qAsConst(m_pointItems)) {
        scene()->removeItem(item);
        delete item;
    }
    m_pointItems.clear();
    qDeleteAll(m_retiredItems);
    m_retiredItems.clear();
    const qreal sx = transform().m11();
    const qreal sy = transform().m22();
    for (const QPointF &p : qAsConst(m_points)) {
        auto *item = new CurvePointItem(this, QPointF(p.x() * sx, (255 - p.y()) * sy));
        scene()->addItem(item);
        m_pointItems << item;
    }
}

void SColorCurveChartView::mousePressEvent(QMouseEvent *event)
{
    const QPointF s = mapToScene(event->pos());
    const qreal scale = transform().m11();
    const qreal tol = 4.5 / (scale > 0 ? scale : 1.0);
    const auto nearIndex = [&]() {
        for (int i = 0; i < m_points.size(); ++i)
            if (qAbs(s.x() - m_points[i].x()) < tol)
                return i;
        return -1;
    };

    if (event->button() == Qt::RightButton) {
        if (m_points.size() <= 2)
            return;
        const int i = nearIndex();
        if (i >= 0) {
            m_points.remove(i);
            rebuildCurvePath();
            Q_EMIT onPointsChanged(m_points);
        }
        rebuildPointItems();
        return;
    }
    if (m_points.size() >= MaxClickPoints) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const QPointF v = clampToChart(QPointF(s.x(), 255 - s.y()));
    const int i = nearIndex();
    if (i >= 0) {
        m_points[i] = v;
    } else {
        const auto after = std::find_if(m_points.begin(), m_points.end(), [&](const QPointF &p) { return p.x() > v.x(); });
        m_points.insert(int(after - m_points.begin()), v);
    }
    rebuildCurvePath();
    Q_EMIT onPointsChanged(m_points);
    rebuildPointItems();
    QGraphicsView::mousePressEvent(event);
}

void SColorCurveChartView::mouseReleaseEvent(QMouseEvent *event) { QGraphicsView::mouseReleaseEvent(event); }

void SColorCurveChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF s = clampToChart(mapToScene(event->pos()));
    QPainterPath cross;
    cross.moveTo(0, s.y());
    cross.lineTo(255, s.y());
    cross.moveTo(s.x(), 0);
    cross.lineTo(s.x(), 255);
    m_crossItem->setPath(cross);
    m_textItem->setPlainText(QStringLiteral("(%1, %2)").arg(int(s.x())).arg(int(255 - s.y())));
    QGraphicsView::mouseMoveEvent(event);
}

void SColorCurveChartView::enterEvent(QEvent *event)
{
    m_crossItem->show();
    m_textItem->show();
    QGraphicsView::enterEvent(event);
}

void SColorCurveChartView::leaveEvent(QEvent *event)
{
    m_crossItem->hide();
    m_textItem->hide();
    QGraphicsView::leaveEvent(event);
}

void SColorCurveChartView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (width() > 0 && height() > 0) {
        fitInView(kChart, Qt::IgnoreAspectRatio);
        rebuildCurvePath();
        rebuildPointItems();
    }
}

void SColorCurveChartView::onPointItemMoved(CurvePointItem *item, const QPointF &scenePos)
{
    const int i = m_pointItems.indexOf(item);
    if (i < 0)
        return;
    const QPointF s = clampToChart(scenePos);
    const int xi = int(s.x());
    const int n = m_points.size();
    bool drop = false;
    if (n > 2) {
        if (i == 0)
            drop = xi >= int(m_points[1].x());
        else if (i == n - 1)
            drop = xi <= int(m_points[n - 2].x());
        else
            drop = xi >= int(m_points[i + 1].x()) || xi <= int(m_points[i - 1].x());
    } else if (n == 2 && xi == int(m_points[1 - i].x())) {
        return; // two points may pass each other, never share an x
    }
    if (drop) {
        m_points.remove(i);
        m_pointItems.removeAt(i);
        // The square is inside its own mouse handler: out of the scene now,
        // deleted at the next rebuild.
        scene()->removeItem(item);
        m_retiredItems << item;
    } else {
        m_points[i] = QPointF(s.x(), 255 - s.y());
    }
    rebuildCurvePath();
    scene()->update();
    Q_EMIT onPointsChanged(m_points);
}

#include "moc_SColorCurveChartView.cpp"
