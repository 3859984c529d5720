// WidgetData: the frameless helper's record of one managed window: press,
// hover and drag state, maximised state and the geometry to restore. It
// turns the window's mouse events into moves, resizes and maximising.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QEvent;

// Which border zones of a frame a global point lies in.
struct EdgeFlags
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool topLeft = false;
    bool topRight = false;
    bool bottomLeft = false;
    bool bottomRight = false;
    bool onEdges = false;

    static EdgeFlags compute(const QPoint &globalPoint, const QRect &frame, int border);
};

class WidgetData : public QObject
{
    Q_OBJECT

public:
    static constexpr int BorderWidth = 5;

    explicit WidgetData(QWidget *window);
    ~WidgetData() override;

    void handleEvent(QEvent *event);
    void setMaximized(bool max);
    void moveWindow(const QPoint &globalPoint);
    void resizeWindow(const QPoint &globalPoint);
    void refreshCursor(const QPoint &globalPoint);

    bool isMaximized() const { return m_maximized; }

    // Hooks of the helper's options and the platform, kept here so that the
    // record reads them in one place.
    static int titleBarHeight();
    static bool movable();
    static bool resizable();
    // Starts the window system's own move of window; false when it cannot.
    static bool startSystemMove(QWidget *window);

Q_SIGNALS:
    void windowMaximizedStateChange(QWidget *window, bool bMax);

private:
    QPointer<QWidget> m_window;
    QPoint m_dragOffset;
    EdgeFlags m_pressEdges;
    QPoint m_pressPoint;
    EdgeFlags m_hoverEdges;
    QPoint m_hoverPoint;
    bool m_leftPressed = false;
    bool m_cursorChanged = false;
    bool m_titlePressed = false;
    bool m_maximized = false;
    bool m_restorePending = false;
    QRect m_normalGeometry;
    Qt::WindowFlags m_savedFlags;
};
