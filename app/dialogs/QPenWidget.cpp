// QPenWidget: the entry layout and its press.
#include "dialogs/QPenWidget.h"

#include "dialogs/QPenWidth.h"

#include <QHBoxLayout>
#include <QMouseEvent>

// Sets a 12 by 12 spacer and the sample line side by side inside a line edit. setPenStyle() gives
// the same style to the entry and its sample, so a press reports what is shown.
QPenWidget::QPenWidget(QWidget *parent) : QLineEdit(parent), m_spacer(new QLabel), m_sample(new QPenWidth)
{
    setReadOnly(true);
    m_spacer->setFixedSize(12, 12);
    auto *layout = new QHBoxLayout;
    layout->addWidget(m_spacer);
    layout->addWidget(m_sample);
    layout->setContentsMargins(5, 0, 0, 2);
    setLayout(layout);
}

void QPenWidget::setPenStyle(int style)
{
    m_penStyle = style;
    m_sample->setPenStyle(style);
}

void QPenWidget::mousePressEvent(QMouseEvent *event)
{
    // QLineEdit's own handler is not called, so a press starts no text selection.
    event->accept();
    emit click(Qt::PenStyle(m_penStyle));
}

#include "moc_QPenWidget.cpp"
