// GraphicsText: the shapes' text label item.
#include "shapes/GraphicsText.h"

GraphicsText::GraphicsText(QGraphicsItem *parent)
    : QGraphicsTextItem(parent)
{
}
