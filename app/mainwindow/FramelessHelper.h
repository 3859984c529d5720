// FramelessHelper: moving (by the title band), resizing (by a 5-pixel
// border), maximising to the work area and restoring for frameless
// top-level windows. One helper per process; one WidgetData per window.
#pragma once

#include <QHash>
#include <QObject>

class QWidget;
class WidgetData;

class FramelessHelper : public QObject
{
    Q_OBJECT

public:
    static FramelessHelper *instance();
    ~FramelessHelper() override;

    void attach(QWidget *window);
    void setTitleBarHeight(int height);
    int titleBarHeight() const { return m_titleBarHeight; }
    void setMovable(bool movable);
    void setResizable(bool resizable);
    bool isMovable() const { return m_movable; }
    bool isResizable() const { return m_resizable; }
    // Whether a title-band drag hands over to the window system's own move
    // loop where it offers one (else the window follows the cursor).
    void setNativeMoveEnabled(bool enabled) { m_nativeMove = enabled; }
    bool isNativeMoveEnabled() const { return m_nativeMove; }
    void setWindowMaximized(QWidget *window, bool max);
    bool isWindowMaximized(QWidget *window) const;

Q_SIGNALS:
    void windowMaximizedStateChange(QWidget *window, bool bMax);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FramelessHelper();

    QHash<QWidget *, WidgetData *> m_records;
    int m_titleBarHeight = 30;
    bool m_movable = true;
    bool m_resizable = true;
    bool m_nativeMove = true;
};
