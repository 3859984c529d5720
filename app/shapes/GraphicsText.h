// GraphicsText: the text label item of the measurement shapes (measurement
// labels, extra labels and the finish-drawing tip).
#pragma once

#include <QGraphicsTextItem>

class GraphicsText : public QGraphicsTextItem
{
    Q_OBJECT

public:
    explicit GraphicsText(QGraphicsItem *parent = nullptr);
};
