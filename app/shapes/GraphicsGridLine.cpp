// Grid overlay: line layout, saved positions and export.
#include "shapes/GraphicsGridLine.h"

#include "foundation/SettingIni.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsCross.h"

#include <QGraphicsRectItem>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

GraphicsGridLine::GraphicsGridLine(MainScene *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
}

GraphicsGridLine::~GraphicsGridLine()
{
    clearLines();
}

void GraphicsGridLine::clearLines()
{
    for (GraphicsCross *line : m_horizontalLines + m_verticalLines) {
        if (line->scene())
            line->scene()->removeItem(line);
        delete line;
    }
    m_horizontalLines.clear();
    m_verticalLines.clear();
}

void GraphicsGridLine::rebuildFromProperties()
{
    clearLines();
    const QMap<DrawProperty, QVariant> props = m_scene->drawProperties();
    auto value = [&](DrawProperty p) { return props.value(p); };
    QColor colour = value(DrawProperty::DrawGridlinesColor).value<QColor>();
    bool styleOk = false;
    int style = value(DrawProperty::DrawGridlinesStyle).toInt(&styleOk);
    m_pen = QPen(QBrush(colour), value(DrawProperty::DrawGridlinesWidth).toInt(),
                 static_cast<Qt::PenStyle>(styleOk ? style : 0), Qt::SquareCap, Qt::BevelJoin);
    m_visible = value(DrawProperty::DrawGridlinesShow).toBool();
    m_rowCount = value(DrawProperty::DrawGridlinesHLines).toInt();
    m_columnCount = value(DrawProperty::DrawGridlinesVLines).toInt();
    m_rowSpacing = value(DrawProperty::DrawGridHlinesSpac).toInt();
    m_columnSpacing = value(DrawProperty::DrawGridVlinesSpac).toInt();
    m_rowsShown = props.contains(DrawProperty::DrawGridHlineRealNum) ? value(DrawProperty::DrawGridHlineRealNum).toInt() : -1;
    m_columnsShown =
        props.contains(DrawProperty::DrawGridVlineRealNum) ? value(DrawProperty::DrawGridVlineRealNum).toInt() : -1;
    const double factor = props.contains(DrawProperty::DrawGridVideoScale)
        ? value(DrawProperty::DrawGridVideoScale).toDouble() : 1.0;
    const double w = m_scene->width();
    const double h = m_scene->height();
    for (int i = 0; i < m_maxLines; ++i) {
        for (bool horizontal : {true, false}) {
            auto *line = new GraphicsCross(horizontal ? GraphicsCross::HorizontalGridLine : GraphicsCross::VerticalGridLine,
                                           m_scene, m_scene->backgroundItem());
            line->setPen(m_pen);
            line->setLine(horizontal ? QLineF(0, 0, w, 0) : QLineF(0, 0, 0, h));
            line->hide();
            line->setMovable(m_movable);
            if (!line->scene())
                m_scene->addItem(line);
            (horizontal ? m_horizontalLines : m_verticalLines).append(line);
        }
    }
    for (bool horizontal : {true, false}) {
        const QList<QPointF> saved = SettingIni::pointsFromJson(
            value(horizontal ? DrawProperty::DrawGridHlinesPos : DrawProperty::DrawGridVlinesPos).toString());
        const QList<GraphicsCross *> &lines = horizontal ? m_horizontalLines : m_verticalLines;
        const int count = horizontal ? m_rowCount : m_columnCount;
        const int shown = horizontal ? m_rowsShown : m_columnsShown;
        if (saved.isEmpty()) {
            for (int i = 0; i < std::min(count, int(lines.size())); ++i) {
                const double at = (horizontal ? h : w) * (i + 1) / (count + 1);
                lines.at(i)->setPos(horizontal ? QPointF(0, at) : QPointF(at, 0));
            }
        } else {
            for (int i = 0; i < std::min({shown, int(lines.size()), int(saved.size())}); ++i) {
                lines.at(i)->setPos(saved.at(i) * factor);
                lines.at(i)->setVisible(m_visible);
            }
        }
    }
}

void GraphicsGridLine::buildHorizontalLines(int count)
{
    buildLines(true, count);
}

void GraphicsGridLine::buildVerticalLines(int count)
{
    buildLines(false, count);
}

void GraphicsGridLine::buildLines(bool horizontal, int n)
{
    QList<GraphicsCross *> &lines = horizontal ? m_horizontalLines : m_verticalLines;
    if (!m_visible || n < 0 || lines.isEmpty())
        return;
    for (GraphicsCross *line : lines)
        line->hide();
    int &wanted = horizontal ? m_rowCount : m_columnCount;
    int &shown = horizontal ? m_rowsShown : m_columnsShown;
    bool &dirty = horizontal ? m_rowsDirty : m_columnsDirty;
    // More lines than exist are never addressed.
    const int limit = int(lines.size());
    if (n == wanted && !dirty) {
        if (shown == -1) {
            const QVariant stored = m_scene->drawProperties().value(
                horizontal ? DrawProperty::DrawGridHlineRealNum : DrawProperty::DrawGridVlineRealNum, -1);
            shown = stored.toInt();
        }
        const int visible = shown == -1 ? n : shown;
        for (int i = 0; i < std::min(visible, limit); ++i)
            lines.at(i)->show();
        return;
    }
    const double extent = horizontal ? m_scene->height() : m_scene->width();
    const double across = horizontal ? m_scene->width() : m_scene->height();
    shown = 0;
    const double c = extent * 0.5;
    const int spacing = horizontal ? m_rowSpacing : m_columnSpacing;
    const double s = spacing != 0 ? spacing * m_videoScale * m_scaleRatio : extent / (n + 1);
    auto place = [&](double at) {
        if (shown >= limit)
            return;
        GraphicsCross *line = lines.at(shown);
        line->setPos(horizontal ? QPointF(0, at) : QPointF(at, 0));
        line->setLine(horizontal ? QLineF(0, 0, across, 0) : QLineF(0, 0, 0, across));
        line->show();
        ++shown;
    };
    const bool even = n % 2 == 0;
    for (int j = 1; j <= n / 2; ++j) {
        const double d = j * s;
        const double before = c - d + (even ? s / 2 : 0);
        if (before >= 0)
            place(before);
        const double after = c + d - (even ? s / 2 : 0);
        if (after <= extent)
            place(after);
    }
    if (!even)
        place(c);
    wanted = n;
    dirty = false;
    SettingIni::instance()->setDrawProperty(
        horizontal ? DrawProperty::DrawGridHlineRealNum : DrawProperty::DrawGridVlineRealNum, shown);
}

void GraphicsGridLine::rebuild()
{
    if (m_horizontalLines.isEmpty() || m_verticalLines.isEmpty())
        return;
    m_rowsDirty = true;
    m_columnsDirty = true;
    buildHorizontalLines(m_rowCount);
    buildVerticalLines(m_columnCount);
}

void GraphicsGridLine::updateLines()
{
    if (m_horizontalLines.isEmpty() || m_verticalLines.isEmpty())
        return;
    QList<QPointF> rows, columns;
    for (GraphicsCross *line : qAsConst(m_horizontalLines))
        rows << line->pos();
    for (GraphicsCross *line : qAsConst(m_verticalLines))
        columns << line->pos();
    SettingIni *store = SettingIni::instance();
    store->setDrawProperty(DrawProperty::DrawGridHlinesPos, SettingIni::pointsToJson(rows));
    store->setDrawProperty(DrawProperty::DrawGridVlinesPos, SettingIni::pointsToJson(columns));
    store->setDrawProperty(DrawProperty::DrawGridVideoScale, 1.0);
}

void GraphicsGridLine::setPen(const QPen &pen)
{
    m_pen = pen;
    for (GraphicsCross *line : m_horizontalLines + m_verticalLines)
        line->setPen(pen);
}

void GraphicsGridLine::setVisible(bool visible)
{
    m_visible = visible;
    for (int i = 0; i < m_horizontalLines.size(); ++i)
        m_horizontalLines.at(i)->setVisible(visible && i < m_rowsShown);
    for (int i = 0; i < m_verticalLines.size(); ++i)
        m_verticalLines.at(i)->setVisible(visible && i < m_columnsShown);
    if (m_scene)
        m_scene->update();
}

void GraphicsGridLine::setRowCount(int count)
{
    if (count != m_rowCount)
        m_rowsDirty = true;
    m_rowCount = count;
}

void GraphicsGridLine::setColumnCount(int count)
{
    if (count != m_columnCount)
        m_columnsDirty = true;
    m_columnCount = count;
}

void GraphicsGridLine::setRowSpacing(int spacing)
{
    if (spacing != m_rowSpacing)
        m_rowsDirty = true;
    m_rowSpacing = spacing;
}

void GraphicsGridLine::setColumnSpacing(int spacing)
{
    if (spacing != m_columnSpacing)
        m_columnsDirty = true;
    m_columnSpacing = spacing;
}

void GraphicsGridLine::setVideoScale(double scale)
{
    if (m_videoScale == 0.0)
        return;
    m_videoScale = scale;
}

void GraphicsGridLine::scaleLinePositions(double factor)
{
    for (GraphicsCross *line : qAsConst(m_horizontalLines)) {
        line->setPos(line->pos() * factor);
        line->setLine(QLineF(0, 0, m_scene->width(), 0));
    }
    for (GraphicsCross *line : qAsConst(m_verticalLines)) {
        line->setPos(line->pos() * factor);
        line->setLine(QLineF(0, 0, 0, m_scene->height()));
    }
}

void GraphicsGridLine::setLinesMovable(bool movable)
{
    m_movable = movable;
    for (GraphicsCross *line : m_horizontalLines + m_verticalLines)
        line->setMovable(movable);
}

void GraphicsGridLine::renderTo(QPaintDevice *picture)
{
    if (!picture || picture->width() <= 0 || picture->height() <= 0)
        return;
    if (m_horizontalLines.isEmpty() && m_verticalLines.isEmpty())
        return;
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QStyleOptionGraphicsItem option;
    const double width = m_scene->drawProperties().value(DrawProperty::DrawGridlinesWidth, 0).toDouble();
    for (GraphicsCross *line : m_horizontalLines + m_verticalLines) {
        if (!line->isVisible())
            continue;
        const QPen saved = line->pen();
        QPen pen = saved;
        pen.setWidthF(width);
        line->setPen(pen);
        painter.save();
        painter.setTransform(line->sceneTransform());
        line->paint(&painter, &option, nullptr);
        painter.restore();
        line->setPen(saved);
    }
    painter.end();
}
