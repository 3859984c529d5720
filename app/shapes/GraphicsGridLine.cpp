// Grid overlay: line layout, saved positions and export.
#include "shapes/GraphicsGridLine.h"

#include "foundation/SettingIni.h"
#include "shapes/GraphicsCross.h"
#include "shapes/ShapeHost.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// A stored value limited to the range the grid can honour; a value outside
// it (a hand-edited or foreign config.ini) is logged.
int limited(int value, int low, int high, const char *what)
{
    // A value outside the range is replaced by the nearer end, so 12 with a range of 0 to 10 gives
    // 10 and one warning. A value inside passes through without a log line.
    const int result = std::clamp(value, low, high);
    if (result != value)
        qWarning("Grid: %s %d outside %d...%d, %d used", what, value, low, high, result);
    return result;
}

// Names the settings for the warnings of this file; a property that is not listed here is still
// logged, under the general text.
const char *propertyName(DrawProperty property)
{
    switch (property) {
    case DrawProperty::DrawGridlinesHLines: return "DrawGridlinesHLines";
    case DrawProperty::DrawGridlinesVLines: return "DrawGridlinesVLines";
    case DrawProperty::DrawGridHlineRealNum: return "DrawGridHlineRealNum";
    case DrawProperty::DrawGridVlineRealNum: return "DrawGridVlineRealNum";
    default: return "grid setting";
    }
}

} // namespace

int GraphicsGridLine::storedPlacedCount(const QMap<DrawProperty, QVariant> &props, DrawProperty property) const
{
    // A missing key must give -1 and not 0: 0 would read as "no line was placed", while -1 makes
    // buildLines look the number up again or fall back to the wanted count.
    if (!props.contains(property))
        return -1;
    bool ok = false;
    const int value = props.value(property).toInt(&ok);
    if (!ok) {
        qWarning("Grid: %s is not a number, taken as unknown", propertyName(property));
        return -1;
    }
    return limited(value, -1, m_maxLines, propertyName(property));
}

int GraphicsGridLine::limitedCount(int count, const char *what) const
{
    return limited(count, 0, m_maxLines, what);
}

GraphicsGridLine::GraphicsGridLine(ShapeHost *scene, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
{
}

GraphicsGridLine::~GraphicsGridLine()
{
    clearLines();
}

// Empties the lists only. The counts, the pen and the dirty flags keep their values, and
// buildLines does nothing until rebuildFromProperties has made new lines.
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

// Runs in a fixed order: old lines go, the settings are read, a full set of hidden lines is made,
// then positions are given out. Later calls move, show and hide these lines and create none, so
// this has to run once before the build methods have any effect.
void GraphicsGridLine::rebuildFromProperties()
{
    clearLines();
    const QMap<DrawProperty, QVariant> props = m_scene->drawProperties();
    // A missing property gives an invalid QVariant, which converts to 0, false or an invalid
    // colour in the reads below.
    auto value = [&](DrawProperty p) { return props.value(p); };
    QColor colour = value(DrawProperty::DrawGridlinesColor).value<QColor>();
    bool styleOk = false;
    int style = value(DrawProperty::DrawGridlinesStyle).toInt(&styleOk);
    m_pen = QPen(QBrush(colour), value(DrawProperty::DrawGridlinesWidth).toInt(),
                 static_cast<Qt::PenStyle>(styleOk ? style : 0), Qt::SquareCap, Qt::BevelJoin);
    m_visible = value(DrawProperty::DrawGridlinesShow).toBool();
    m_rowCount = limitedCount(value(DrawProperty::DrawGridlinesHLines).toInt(), "DrawGridlinesHLines");
    m_columnCount = limitedCount(value(DrawProperty::DrawGridlinesVLines).toInt(), "DrawGridlinesVLines");
    m_rowSpacing = value(DrawProperty::DrawGridHlinesSpac).toInt();
    m_columnSpacing = value(DrawProperty::DrawGridVlinesSpac).toInt();
    m_rowsShown = storedPlacedCount(props, DrawProperty::DrawGridHlineRealNum);
    m_columnsShown = storedPlacedCount(props, DrawProperty::DrawGridVlineRealNum);
    double factor = 1.0;
    // The factor turns saved positions into positions on the present image. Without the key it is
    // 1.0, which is also what updateLines stores beside the positions it saves.
    if (props.contains(DrawProperty::DrawGridVideoScale)) {
        bool ok = false;
        factor = value(DrawProperty::DrawGridVideoScale).toDouble(&ok);
        // A factor of 0 would put every saved line on the origin, a negative one outside the
        // image, and an infinite one would give positions that cannot be used.
        if (!ok || !std::isfinite(factor) || factor <= 0) {
            qWarning("Grid: DrawGridVideoScale %s unusable, 1.0 used",
                     qPrintable(value(DrawProperty::DrawGridVideoScale).toString()));
            factor = 1.0;
        }
    }
    const double w = m_scene->graphicsScene()->width();
    const double h = m_scene->graphicsScene()->height();
    // All m_maxLines lines of both directions are made whatever the counts say, so that a larger
    // count later needs no new items.
    for (int i = 0; i < m_maxLines; ++i) {
        for (bool horizontal : {true, false}) {
            auto *line = new GraphicsCross(horizontal ? GraphicsCross::HorizontalGridLine : GraphicsCross::VerticalGridLine,
                                           m_scene, m_scene->backgroundItem());
            line->setPen(m_pen);
            line->setLine(horizontal ? QLineF(0, 0, w, 0) : QLineF(0, 0, 0, h));
            line->hide();
            line->setMovable(m_movable);
            // A line whose parent is already in the scene has joined it through that parent;
            // adding it again would make Qt warn.
            if (!line->scene())
                m_scene->graphicsScene()->addItem(line);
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
                // Even layout by count + 1 gaps: a height of 400 and 3 lines give 100, 200 and
                // 300. The lines get their places but stay hidden; buildLines decides what is
                // shown.
                const double at = (horizontal ? h : w) * (i + 1) / (count + 1);
                lines.at(i)->setPos(horizontal ? QPointF(0, at) : QPointF(at, 0));
            }
        } else {
            // Only lines and saved points that exist are addressed; the
            // usable points go to consecutive lines, which are the placed ones.
            int &placed = horizontal ? m_rowsShown : m_columnsShown;
            if (shown > int(saved.size()))
                qWarning("Grid: %d lines placed but %d positions saved", shown, int(saved.size()));
            // With an unknown number (-1) this is negative and the loop does not run, so no saved
            // point is applied and the number stays unknown below.
            const int wanted = std::min({shown, int(lines.size()), int(saved.size())});
            int used = 0;
            for (int i = 0; i < wanted; ++i) {
                const QPointF at = saved.at(i) * factor;
                if (!std::isfinite(at.x()) || !std::isfinite(at.y())) {
                    qWarning("Grid: saved line position %d unusable, skipped", i);
                    continue;
                }
                // Kept inside the image as a drag would keep it, whether or
                // not the lines can be dragged now.
                lines.at(used)->setPos(lines.at(used)->boundedPosition(at));
                lines.at(used)->setVisible(m_visible);
                ++used;
            }
            if (shown != -1)
                placed = used;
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

// Lays out one direction, or shows the present layout again if nothing changed. Lines are taken
// from the front of the list, so the number shown is also the index of the next free line.
void GraphicsGridLine::buildLines(bool horizontal, int n)
{
    QList<GraphicsCross *> &lines = horizontal ? m_horizontalLines : m_verticalLines;
    // A hidden grid is left as it is, dirty flag included, so the new layout is still made by the
    // first build after it becomes visible.
    if (!m_visible || n < 0 || lines.isEmpty())
        return;
    n = limitedCount(n, horizontal ? "DrawGridlinesHLines" : "DrawGridlinesVLines");
    for (GraphicsCross *line : lines)
        line->hide();
    int &wanted = horizontal ? m_rowCount : m_columnCount;
    int &shown = horizontal ? m_rowsShown : m_columnsShown;
    bool &dirty = horizontal ? m_rowsDirty : m_columnsDirty;
    // More lines than exist are never addressed.
    const int limit = int(lines.size());
    // The unchanged case moves nothing, so lines that were dragged keep their places. The dirty
    // flag is needed beside the count, because setRowCount and setColumnCount have already stored
    // the new count by the time this compares it.
    if (n == wanted && !dirty) {
        if (shown == -1)
            shown = storedPlacedCount(m_scene->drawProperties(), horizontal ? DrawProperty::DrawGridHlineRealNum
                                                                            : DrawProperty::DrawGridVlineRealNum);
        const int visible = shown == -1 ? n : shown;
        for (int i = 0; i < std::min(visible, limit); ++i)
            lines.at(i)->show();
        return;
    }
    const double extent = horizontal ? m_scene->graphicsScene()->height() : m_scene->graphicsScene()->width();
    const double across = horizontal ? m_scene->graphicsScene()->width() : m_scene->graphicsScene()->height();
    shown = 0;
    const double c = extent * 0.5;
    const int spacing = horizontal ? m_rowSpacing : m_columnSpacing;
    // A spacing of 0 means spread evenly over n + 1 gaps; any other spacing is brought to the size
    // of the shown image by both scale factors.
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
    // Lines are placed in pairs from the centre outwards. With an extent of 400 and 4 even lines,
    // s is 80: first 160 and 240, then 80 and 320. With 3 lines s is 100: 100 and 300, and the
    // middle line at 200 after the loop.
    for (int j = 1; j <= n / 2; ++j) {
        const double d = j * s;
        const double before = c - d + (even ? s / 2 : 0);
        // A fixed spacing can run off the image, and such lines are left out: 5 lines at a scaled
        // spacing of 150 on 400 give 50, 350 and 200, so 3 are shown although 5 were asked for.
        if (before >= 0)
            place(before);
        const double after = c + d - (even ? s / 2 : 0);
        if (after <= extent)
            place(after);
    }
    if (!even)
        place(c);
    // The wanted count is kept apart from the number placed; storing the smaller one would make
    // the next call with the same n look like a change.
    wanted = n;
    dirty = false;
    SettingIni::instance()->setDrawProperty(
        horizontal ? DrawProperty::DrawGridHlineRealNum : DrawProperty::DrawGridVlineRealNum, shown);
}

// Forces a fresh layout in both directions, which discards dragged positions. While the grid is
// hidden only the flags are set, and the layout follows with a later build.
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
    // Positions of all lines are saved, hidden ones too; the number of placed lines, stored by
    // buildLines, tells how many of the first entries count when they are read back.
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

// Shows the placed lines only, by their index. While the number placed is unknown (-1) no index is
// below it, so a build has to follow before lines appear.
void GraphicsGridLine::setVisible(bool visible)
{
    m_visible = visible;
    for (int i = 0; i < m_horizontalLines.size(); ++i)
        m_horizontalLines.at(i)->setVisible(visible && i < m_rowsShown);
    for (int i = 0; i < m_verticalLines.size(); ++i)
        m_verticalLines.at(i)->setVisible(visible && i < m_columnsShown);
    if (m_scene)
        m_scene->graphicsScene()->update();
}

// Stores the count and marks the direction; no line moves until buildHorizontalLines runs. The
// same holds for the three setters that follow.
void GraphicsGridLine::setRowCount(int count)
{
    count = limitedCount(count, "DrawGridlinesHLines");
    if (count != m_rowCount)
        m_rowsDirty = true;
    m_rowCount = count;
}

void GraphicsGridLine::setColumnCount(int count)
{
    count = limitedCount(count, "DrawGridlinesVLines");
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

// Moves hidden lines as well, so that all stay in the same proportion. The lengths come from the
// scene, which therefore needs its new size before this is called.
void GraphicsGridLine::scaleLinePositions(double factor)
{
    for (GraphicsCross *line : qAsConst(m_horizontalLines)) {
        line->setPos(line->pos() * factor);
        line->setLine(QLineF(0, 0, m_scene->graphicsScene()->width(), 0));
    }
    for (GraphicsCross *line : qAsConst(m_verticalLines)) {
        line->setPos(line->pos() * factor);
        line->setLine(QLineF(0, 0, 0, m_scene->graphicsScene()->height()));
    }
}

void GraphicsGridLine::setLinesMovable(bool movable)
{
    m_movable = movable;
    for (GraphicsCross *line : m_horizontalLines + m_verticalLines)
        line->setMovable(movable);
}

// Draws the visible lines with scene coordinates taken as pixels of the device. The stored line
// width replaces that of each pen for the time of the drawing, and the pen is put back afterwards.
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

#include "moc_GraphicsGridLine.cpp"
