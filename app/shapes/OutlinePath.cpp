// A shape's outline with its box kept; see the header.
#include "shapes/OutlinePath.h"

#include <QPolygonF>

// Like every change here, this only marks the box as stale; the measuring waits for the next read.
OutlinePath &OutlinePath::operator=(const QPainterPath &path)
{
    m_path = path;
    m_measured = false;
    return *this;
}

bool OutlinePath::isEmpty() const
{
    measure();
    return m_empty;
}

QRectF OutlinePath::controlPointRect() const
{
    measure();
    return m_box;
}

void OutlinePath::moveTo(const QPointF &point)
{
    m_path.moveTo(point);
    m_measured = false;
}

void OutlinePath::lineTo(const QPointF &point)
{
    m_path.lineTo(point);
    m_measured = false;
}

void OutlinePath::addPath(const QPainterPath &path)
{
    m_path.addPath(path);
    m_measured = false;
}

void OutlinePath::addPolygon(const QPolygonF &polygon)
{
    m_path.addPolygon(polygon);
    m_measured = false;
}

// Runs on the first isEmpty() or controlPointRect() after a change, so a moveTo and ten lineTo
// calls cost one measurement. It writes mutable members, so these const reads do modify the
// object.
void OutlinePath::measure() const
{
    if (m_measured)
        return;
    m_empty = m_path.isEmpty();
    m_box = m_path.controlPointRect();
    m_measured = true;
}
