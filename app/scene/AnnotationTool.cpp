// One-click annotations: serial numbers continue the scene's highest one,
// a text label asks for its text and is dropped without one.
#include "scene/AnnotationTool.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

#include <QGraphicsSceneMouseEvent>

void AnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton || !addClickPoint(event, scene) || !m_item->isComplete())
        return;
    GraphicsItemBase *shape = m_item;
    shape->setPointsMarked(false);
    shape->updatePointsAppearance(false);
    if (shape->typeId() == DrawSerialNumber && shape->label())
        shape->setSerialNumber(scene->nextSerialNumber());
    if (shape->typeId() == DrawLText) {
        shape->updateGeometry();
        const QString text = askItemText();
        if (text.isEmpty()) {
            discardShape();
            return;
        }
        shape->setLabelText(text);
    }
    m_item = nullptr;
    shape->updateGeometry();
    scene->addShape(shape, false);
    shape->setDrawingFinished(true);
}
