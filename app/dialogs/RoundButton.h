// RoundButton: the ring of four quarter sectors (0 top, 1 left, 2 right,
// 3 bottom) around a disc that switches and dims the camera's four LED
// zones. A press toggles the sector under the mouse; the wheel moves the
// level (0..200, steps of 10) of every sector that is on. The owner loads
// states and levels through the setters, which never signal, so loading a
// camera's state does not echo back to it.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QWidget>

class RoundButton : public QWidget
{
    Q_OBJECT

public:
    explicit RoundButton(QWidget *parent = nullptr);
    ~RoundButton() override;

    int currentSector() const { return m_currentSector; }
    void setCurrentSector(int sector) { m_currentSector = sector; }
    QMap<int, bool> sectorEnabledMap() const { return m_sectorEnabled; }
    void setSectorEnabled(int sector, bool on);
    void setAllSectorsEnabled(bool on);
    QMap<int, int> sectorValues() const { return m_sectorValues; }
    void setSectorValue(int sector, int value);
    int lastPressedSector() const { return m_lastPressedSector; }

    // The sector whose hit wedge holds pos (relative to the widget's
    // centre), -1 for none; the wedges leave thin gaps between sectors.
    int sectorAt(const QPoint &pos) const;
    // The arc's start point at angle degrees on the ellipse of rect and the
    // one 90 degrees clockwise of it, truncated to whole pixels.
    static QPair<QPoint, QPoint> arcEndPoints(const QRect &rect, int angle);
    // The rectangle a sector is drawn on, relative to the centre.
    QRect sectorRect(int sector) const;

Q_SIGNALS:
    void signalValueChange();
    void signalBtnPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void addSectorPath(int dx, int dy, int startAngle);
    void drawSector(QPainter &painter, int sector, int startAngle);
    QPoint centre() const { return QPoint(width() / 2, height() / 2); }

    QMap<int, int> m_sectorValues;
    QMap<int, bool> m_sectorEnabled;
    QList<QPainterPath> m_hitWedges;
    int m_radius = 60;
    int m_innerInset = 35;
    QColor m_background{69, 70, 82};
    QColor m_textColor{255, 255, 255};
    QFont m_font;
    int m_lastPressedSector = 0;
    int m_currentSector = 3;
};
