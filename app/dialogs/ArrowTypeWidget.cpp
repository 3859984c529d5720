// ArrowTypeWidget: the entry layout and its press.
#include "dialogs/ArrowTypeWidget.h"

#include "dialogs/ArrowType.h"

#include <QHBoxLayout>
#include <QMouseEvent>

// Shows a sample inside a read-only line edit and reports a press with the shape set last;
// setPointShape() keeps the entry and its sample in step.
ArrowTypeWidget::ArrowTypeWidget(QWidget *parent) : QLineEdit(parent), m_sample(new ArrowType)
{
    setReadOnly(true);
    setMinimumHeight(20);
    auto *layout = new QHBoxLayout;
    layout->addWidget(m_sample);
    layout->setContentsMargins(5, 0, 0, 0);
    // Makes this widget the parent of the sample, which was created without one.
    setLayout(layout);
}

void ArrowTypeWidget::setPointShape(int shape)
{
    m_pointShape = shape;
    m_sample->setPointShape(shape);
}

void ArrowTypeWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit click(PointShape(m_pointShape));
}

#include "moc_ArrowTypeWidget.cpp"
