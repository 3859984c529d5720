// GraphicsGridLine: the grid overlay of a scene, up to ten horizontal and ten
// vertical lines laid evenly or at a fixed spacing over the image; each line
// can be dragged along its axis. The scene creates one and drives it.
#pragma once

#include "foundation/DrawProperty.h"

#include <QList>
#include <QMap>
#include <QVariant>
#include <QObject>
#include <QPen>

class GraphicsCross;
class ShapeHost;
class QPaintDevice;

class GraphicsGridLine : public QObject
{
    Q_OBJECT

public:
    GraphicsGridLine(ShapeHost *scene, QObject *parent = nullptr);
    ~GraphicsGridLine() override;

    // Deletes the lines and creates them anew from the scene's drawing
    // properties, restoring saved positions.
    void rebuildFromProperties();
    void buildHorizontalLines(int count);
    void buildVerticalLines(int count);
    void rebuild();
    // Saves the line positions to the settings store.
    void updateLines();
    void setPen(const QPen &pen);
    QPen pen() const { return m_pen; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    int rowsShown() const { return m_rowsShown; }
    int columnsShown() const { return m_columnsShown; }
    void setRowCount(int count);
    void setColumnCount(int count);
    void setRowSpacing(int spacing);
    void setColumnSpacing(int spacing);
    void setScaleRatio(double ratio) { m_scaleRatio = ratio; }
    double scaleRatio() const { return m_scaleRatio; }
    // Ignored once the stored factor is 0.
    void setVideoScale(double scale);
    void scaleLinePositions(double factor);
    void setLinesMovable(bool movable);
    void clearLines();
    QList<GraphicsCross *> horizontalLines() const { return m_horizontalLines; }
    QList<GraphicsCross *> verticalLines() const { return m_verticalLines; }
    void renderTo(QPaintDevice *picture);

private:
    void buildLines(bool horizontal, int count);
    // The stored number of placed lines, -1 when absent or not a number,
    // limited to -1...m_maxLines.
    int storedPlacedCount(const QMap<DrawProperty, QVariant> &props, DrawProperty property) const;
    // A line count limited to 0...m_maxLines.
    int limitedCount(int count, const char *what) const;

    ShapeHost *m_scene;
    QList<GraphicsCross *> m_horizontalLines;
    QList<GraphicsCross *> m_verticalLines;
    int m_rowCount = 0;
    int m_columnCount = 0;
    int m_rowsShown = -1;
    int m_columnsShown = -1;
    int m_rowSpacing = 0;
    int m_columnSpacing = 0;
    bool m_visible = false;
    bool m_movable = true;
    bool m_rowsDirty = false;
    bool m_columnsDirty = false;
    QPen m_pen;
    double m_videoScale = 1.0;
    double m_scaleRatio = 1.0;
    int m_maxLines = 10;
};
