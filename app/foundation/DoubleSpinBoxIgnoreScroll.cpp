// DoubleSpinBoxIgnoreScroll: focus-guarded wheel and swallowed Return.
#include "foundation/DoubleSpinBoxIgnoreScroll.h"

#include <QKeyEvent>
#include <QWheelEvent>

DoubleSpinBoxIgnoreScroll::DoubleSpinBoxIgnoreScroll(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setKeyboardTracking(false);
}

void DoubleSpinBoxIgnoreScroll::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QDoubleSpinBox::wheelEvent(event);
    else
        event->ignore(); // let the surrounding scroll area have it
}

void DoubleSpinBoxIgnoreScroll::keyPressEvent(QKeyEvent *event)
{
    QDoubleSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept(); // keep the dialog's default button out of it
}

#include "moc_DoubleSpinBoxIgnoreScroll.cpp"
