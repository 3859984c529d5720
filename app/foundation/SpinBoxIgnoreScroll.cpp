// SpinBoxIgnoreScroll: focus-guarded wheel, swallowed Return, steps as edits.
#include "foundation/SpinBoxIgnoreScroll.h"

#include <QKeyEvent>
#include <QWheelEvent>

SpinBoxIgnoreScroll::SpinBoxIgnoreScroll(QWidget *parent)
    : QSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setKeyboardTracking(false);
}

void SpinBoxIgnoreScroll::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    emit editingFinished();
}

void SpinBoxIgnoreScroll::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore(); // let the surrounding scroll area have it
}

void SpinBoxIgnoreScroll::keyPressEvent(QKeyEvent *event)
{
    QSpinBox::keyPressEvent(event);
    // The base class lets Return travel on, which would press the dialog's
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

#include "moc_SpinBoxIgnoreScroll.cpp"
