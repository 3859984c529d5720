// SliderIgnoreScroll: widened groove hit test and focus-guarded wheel.
#include "foundation/SliderIgnoreScroll.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

// Left presses beside the handle but within the widened groove become one page step here; other
// presses go to QSlider, which keeps handle dragging. A flag carries that choice from press to
// release, so the base class sees both or neither.
SliderIgnoreScroll::SliderIgnoreScroll(QWidget *parent)
    : QSlider(parent)
{
    // StrongFocus accepts Tab and clicks but not the wheel, so scrolling cannot itself give the
    // focus that wheelEvent tests.
    setFocusPolicy(Qt::StrongFocus);
}

void SliderIgnoreScroll::mousePressEvent(QMouseEvent *event)
{
    m_pressHandled = false;
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }

    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QPoint pos = event->pos();
    if (handle.contains(pos)) {
        QSlider::mousePressEvent(event);
        return;
    }

    QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    if (horizontal)
        groove.adjust(0, -m_grooveMargin, 0, m_grooveMargin);
    else
        groove.adjust(-m_grooveMargin, 0, m_grooveMargin, 0);
    // Only the thickness grew: with a margin of 10, a horizontal groove covering y 8 to 11 accepts
    // y -2 to 21.
    if (!groove.contains(pos)) {
        QSlider::mousePressEvent(event);
        return;
    }

    // A page step of 0 would leave the value unmoved.
    if (pageStep() < 1)
        setPageStep(1);

    SliderAction action = SliderNoAction;
    if (horizontal) {
        if (pos.x() < handle.left())
            action = SliderPageStepSub;
        else if (pos.x() > handle.right())
            action = SliderPageStepAdd;
    } else {
        if (pos.y() > handle.bottom())
            action = SliderPageStepSub;
        else if (pos.y() < handle.top())
            action = SliderPageStepAdd;
    }
    // A press level with the handle but outside it moves nothing, yet is still consumed.
    if (action != SliderNoAction)
        triggerAction(action);
    m_pressHandled = true;
    event->accept();
}

void SliderIgnoreScroll::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressHandled) {
        m_pressHandled = false;
        event->accept();
        return;
    }
    QSlider::mouseReleaseEvent(event);
}

void SliderIgnoreScroll::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QSlider::wheelEvent(event);
    else
        event->ignore(); // let the surrounding scroll area have it
}

#include "moc_SliderIgnoreScroll.cpp"
