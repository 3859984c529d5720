// OutlinePath: a shape's outline path that keeps its control-point box.
// Qt asks every shape for its bounding rectangle on each paint and hit test;
// reading the box off the path touched the path's own data for each of
// thousands of shapes. The box is measured once per change of the path, and
// every change goes through this class.
#pragma once

#include <QPainterPath>
#include <QRectF>

class QPolygonF;

class OutlinePath
{
public:
    OutlinePath() = default;

    OutlinePath &operator=(const QPainterPath &path);
    operator const QPainterPath &() const { return m_path; }
    const QPainterPath &path() const { return m_path; }

    bool isEmpty() const;
    QRectF controlPointRect() const;
    qreal length() const { return m_path.length(); }

    void moveTo(const QPointF &point);
    void lineTo(const QPointF &point);
    void addPath(const QPainterPath &path);
    void addPolygon(const QPolygonF &polygon);

private:
    void measure() const;

    QPainterPath m_path;
    mutable QRectF m_box;
    mutable bool m_empty = true;
    mutable bool m_measured = true;
};
