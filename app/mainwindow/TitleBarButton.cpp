// Paint states and colours shared by the title-bar buttons.
#include "mainwindow/TitleBarButton.h"

#include "foundation/Theme.h"

#include <QMouseEvent>

// Turns enter, leave and left-press events into one of three paint states and answers which
// foreground and background colour go with it. The handlers change the state through setState,
// which asks for a repaint only on a real change; the paint code then reads both colour getters.
// The normal foreground is taken from the theme at construction, or is black when the theme gives
// none.
TitleBarButton::TitleBarButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_normalForeground(ThemeTextColor.isEmpty() ? QColor(Qt::black) : QColor(ThemeTextColor))
{
    setCursor(Qt::ArrowCursor);
    setFixedSize(46, 32);
}

void TitleBarButton::setColor(QColor &stored, const QColor &color, QWidget *widget)
{
    if (stored == color)
        return;
    stored = color;
    widget->update();
}

void TitleBarButton::setHoverForeground(const QColor &color) { setColor(m_hoverForeground, color, this); }
void TitleBarButton::setPressedForeground(const QColor &color) { setColor(m_pressedForeground, color, this); }
void TitleBarButton::setHoverBackground(const QColor &color) { setColor(m_hoverBackground, color, this); }
void TitleBarButton::setPressedBackground(const QColor &color) { setColor(m_pressedBackground, color, this); }

QColor TitleBarButton::foregroundColor() const
{
    return m_state == Hover ? m_hoverForeground : m_state == Pressed ? m_pressedForeground : m_normalForeground;
}

// By default black at alpha 0, 26 or 51 of 255, so hover darkens by about 10% and a press by 20%.
QColor TitleBarButton::backgroundColor() const
{
    return m_state == Hover ? m_hoverBackground : m_state == Pressed ? m_pressedBackground : m_normalBackground;
}

void TitleBarButton::setState(int state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void TitleBarButton::enterEvent(QEvent *event)
{
    setState(Hover);
    QAbstractButton::enterEvent(event);
}

void TitleBarButton::leaveEvent(QEvent *event)
{
    setState(Normal);
    QAbstractButton::leaveEvent(event);
}

// The early return leaves the event accepted, so a right press does not travel on to the parent
// widget.
void TitleBarButton::mousePressEvent(QMouseEvent *event)
{
    // Other buttons neither recolour nor click.
    if (event->button() != Qt::LeftButton)
        return;
    setState(Pressed);
    QAbstractButton::mousePressEvent(event);
}

#include "moc_TitleBarButton.cpp"
