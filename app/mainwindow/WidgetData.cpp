// Mouse handling of one frameless window: edge zones, resize, move,
// maximise and restore.
#include "mainwindow/WidgetData.h"

#include "mainwindow/FramelessHelper.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

// Turns the mouse events of one window into resizing, moving, maximising and cursor changes. A
// left press records the drag offset, the edges hit and whether the title bar was hit; later moves
// act on that record until the release clears it. Moves without the button only refresh the
// cursor. The maximised state is this class's own flag, changed through setMaximized, which also
// keeps the geometry to return to and reports each change by a signal.
EdgeFlags EdgeFlags::compute(const QPoint &p, const QRect &frame, int border)
{
    EdgeFlags f;
    const int x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    f.left = p.x() >= x && p.x() <= x + border;
    // Both ends count: with x = 100, w = 400 and border 5, the left zone is 100 to 105 and the
    // right zone 495 to 500, one pixel past the last column, 499.
    f.right = p.x() >= x + w - border && p.x() <= x + w;
    f.top = p.y() >= y && p.y() <= y + border;
    f.bottom = p.y() >= y + h - border && p.y() <= y + h;
    f.topLeft = f.left && f.top;
    f.topRight = f.right && f.top;
    f.bottomLeft = f.left && f.bottom;
    f.bottomRight = f.right && f.bottom;
    f.onEdges = f.left || f.right || f.top || f.bottom;
    return f;
}

WidgetData::WidgetData(QWidget *window)
    : m_window(window)
    , m_normalGeometry(window->geometry())
    , m_savedFlags(window->windowFlags())
{
    // Without tracking, Qt sends mouse moves only while a button is held, and the cursor could not
    // change over an edge.
    window->setMouseTracking(true);
    window->setAttribute(Qt::WA_Hover, true);
}

WidgetData::~WidgetData()
{
    if (!m_window)
        return;
    m_window->setMouseTracking(false);
    // setWindowFlags hides a visible window, so it is called only when the flags really differ.
    if (m_window->windowFlags() != m_savedFlags)
        m_window->setWindowFlags(m_savedFlags);
    m_window->setAttribute(Qt::WA_Hover, false);
}

int WidgetData::titleBarHeight() { return FramelessHelper::instance()->titleBarHeight(); }
bool WidgetData::movable() { return FramelessHelper::instance()->isMovable(); }
bool WidgetData::resizable() { return FramelessHelper::instance()->isResizable(); }

// Returns false when native moves are switched off, the widget has no window handle or the
// platform declines; moveWindow then positions the window itself.
bool WidgetData::startSystemMove(QWidget *window)
{
    if (!FramelessHelper::instance()->isNativeMoveEnabled())
        return false;
    QWindow *handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

void WidgetData::handleEvent(QEvent *event)
{
    if (!m_window)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return;
        m_leftPressed = true;
        m_titlePressed = e->pos().y() < titleBarHeight();
        // Cursor position relative to the frame: a press at (350, 120) on a frame at (300, 100)
        // gives (50, 20), so a move to (400, 150) puts the frame at (350, 130).
        m_dragOffset = e->globalPos() - m_window->frameGeometry().topLeft();
        m_pressPoint = e->globalPos();
        m_pressEdges = EdgeFlags();
        // A maximised window keeps empty edges, so a drag from its border cannot resize it.
        if (!m_maximized)
            m_pressEdges = EdgeFlags::compute(e->globalPos(), m_window->frameGeometry(), BorderWidth);
        return;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return;
        // A window dropped above the top, say at y = -12, is brought back to 0 so that its title
        // bar stays within reach.
        if (m_window->y() < 0)
            m_window->move(m_window->x(), 0);
        m_leftPressed = false;
        m_titlePressed = false;
        m_pressPoint = QPoint(0, 0);
        m_pressEdges = EdgeFlags();
        return;
    }
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Qt sends the double click in place of the second press, so m_leftPressed stays false and
        // moving before the release does not drag the window.
        if (e->button() == Qt::LeftButton && e->pos().y() < titleBarHeight())
            setMaximized(!m_maximized);
        return;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_leftPressed) {
            // Edges come first: the top border lies inside the title bar's height, and a press
            // there has to resize, not move.
            if (resizable() && m_pressEdges.onEdges)
                resizeWindow(e->globalPos());
            else if (movable() && m_titlePressed)
                moveWindow(e->globalPos());
        } else if (resizable()) {
            refreshCursor(e->globalPos());
        }
        return;
    }
    case QEvent::Leave:
        if (!m_leftPressed)
            m_window->setCursor(Qt::ArrowCursor);
        return;
    case QEvent::HoverMove:
        // Hover positions are relative to the window, while the edge test compares global
        // coordinates.
        if (resizable())
            refreshCursor(m_window->mapToGlobal(static_cast<QHoverEvent *>(event)->pos()));
        return;
    default:
        return;
    }
}

void WidgetData::refreshCursor(const QPoint &point)
{
    if (m_maximized) {
        if (m_cursorChanged) {
            m_window->setCursor(Qt::ArrowCursor);
            m_cursorChanged = false;
        }
        return;
    }
    m_hoverPoint = point;
    m_hoverEdges = EdgeFlags::compute(point, m_window->frameGeometry(), BorderWidth);
    const EdgeFlags &f = m_hoverEdges;
    Qt::CursorShape shape;
    // Corners are tested before sides, because a corner point also has both of its side flags set.
    if (f.topLeft || f.bottomRight)
        shape = Qt::SizeFDiagCursor;
    else if (f.topRight || f.bottomLeft)
        shape = Qt::SizeBDiagCursor;
    else if (f.left || f.right)
        shape = Qt::SizeHorCursor;
    else if (f.top || f.bottom)
        shape = Qt::SizeVerCursor;
    else {
        // The arrow is restored only if an edge shape was set here before, and not while the left
        // button is held, so the resize shape lasts through a drag.
        if (m_cursorChanged && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            m_window->setCursor(Qt::ArrowCursor);
            m_cursorChanged = false;
        }
        return;
    }
    m_window->setCursor(shape);
    m_cursorChanged = true;
}

void WidgetData::resizeWindow(const QPoint &p)
{
    // Frame and client geometry are the same for a frameless window, which is why a rectangle
    // built from the frame can go to setGeometry below.
    const QRect old = m_window->frameGeometry();
    int left = old.left(), top = old.top(), right = old.right(), bottom = old.bottom();
    const EdgeFlags &f = m_pressEdges;
    if (f.topLeft) {
        left = p.x();
        top = p.y();
    } else if (f.bottomLeft) {
        left = p.x();
        bottom = p.y();
    } else if (f.topRight) {
        right = p.x();
        top = p.y();
    } else if (f.bottomRight) {
        right = p.x();
        bottom = p.y();
    } else if (f.left) {
        left = p.x();
    } else if (f.right) {
        right = p.x();
    } else if (f.top) {
        top = p.y();
    } else if (f.bottom) {
        bottom = p.y();
    }
    QRect rect(QPoint(left, top), QPoint(right, bottom));
    // An edge dragged past the opposite one gives an invalid rectangle; that step is dropped and
    // the window keeps its size.
    if (!rect.isValid())
        return;
    // Too narrow a step puts the moving edge back where it was instead of clamping it: with left
    // 100, right 499 and minimum 300, dragging right to 350 gives width 251, so right returns to
    // 499. Height is checked separately and may still change.
    if (rect.width() < m_window->minimumWidth()) {
        if (rect.left() == old.left())
            rect.setRight(old.right());
        else
            rect.setLeft(old.left());
    }
    if (rect.height() < m_window->minimumHeight()) {
        if (rect.top() == old.top())
            rect.setBottom(old.bottom());
        else
            rect.setTop(old.top());
    }
    m_window->setGeometry(rect);
}

// Dragging a maximised window takes two moves to get going: the first only restores it, the second
// works out a new drag offset, and from then on the window follows the cursor.
void WidgetData::moveWindow(const QPoint &p)
{
    if (m_maximized) {
        setMaximized(false);
        m_restorePending = true;
        return;
    }
    if (m_restorePending) {
        m_restorePending = false;
        QScreen *screen = QGuiApplication::screenAt(p);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect a = screen ? screen->availableGeometry() : QRect();
        const QRect frame = m_window->frameGeometry();
        // The offset from the press was measured on the maximised frame and does not fit the
        // restored one. The distance to the nearer side of the work area is kept instead: with an
        // area 1920 wide from 0 and a window 800 wide, a press at x = 1700 gives 1700 - 1120 =
        // 580, which is 220 from the window's right side as it was from the screen's.
        if (m_pressPoint.x() >= a.x() + a.width() / 2)
            m_dragOffset = QPoint(m_pressPoint.x() - (a.x() + a.width() - frame.width()), m_pressPoint.y() - a.y());
        else
            m_dragOffset = QPoint(m_pressPoint.x() - a.x(), m_pressPoint.y() - a.y());
        m_window->move(p - m_dragOffset);
        return;
    }
    // The window system's move loop where it offers one (it snaps and ends
    // with the button); else follow the cursor by the drag offset.
    if (!startSystemMove(m_window))
        m_window->move(p - m_dragOffset);
}

void WidgetData::setMaximized(bool max)
{
    if (!m_window || max == m_maximized)
        return;
    if (max) {
        // Saved before the window grows, since the restore branch returns to exactly this
        // rectangle.
        m_normalGeometry = m_window->geometry();
        // The centre decides for a window that spans two screens; if it lies on none, the primary
        // screen is used.
        QScreen *screen = QGuiApplication::screenAt(m_normalGeometry.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            m_window->setGeometry(screen->availableGeometry());
        // An auto-hidden taskbar cannot be detected here: the work area is
        // used as it is.
    } else {
        // Clears a maximised state held by Qt itself, leaving other state bits alone, before the
        // saved geometry is applied.
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
        m_window->setGeometry(m_normalGeometry);
    }
    // Set before the signal, so a slot that calls setMaximized with the same value returns at
    // once.
    m_maximized = max;
    Q_EMIT windowMaximizedStateChange(m_window, max);
}

#include "moc_WidgetData.cpp"
