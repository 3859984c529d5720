// MyComboBox: the press signal ahead of the normal popup handling.
#include "calibration/MyComboBox.h"

#include <QMouseEvent>

void MyComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    QComboBox::mousePressEvent(event);
}

#include "moc_MyComboBox.cpp"
