// TitleBarButton: a button of the frameless title bar (46 x 32, arrow
// cursor) with three paint states (normal, hover, pressed) and their
// foreground and background colours; subclasses paint the glyph.
#pragma once

#include <QAbstractButton>
#include <QColor>

class TitleBarButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };

    explicit TitleBarButton(QWidget *parent = nullptr);

    int state() const { return m_state; }
    void setHoverForeground(const QColor &color);
    void setPressedForeground(const QColor &color);
    void setHoverBackground(const QColor &color);
    void setPressedBackground(const QColor &color);
    QColor hoverBackground() const { return m_hoverBackground; }

    // The colours of the current state.
    QColor foregroundColor() const;
    QColor backgroundColor() const;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void setState(int state);

private:
    static void setColor(QColor &stored, const QColor &color, QWidget *widget);

    int m_state = Normal;
    QColor m_normalForeground;
    QColor m_hoverForeground{0, 0, 0, 255};
    QColor m_pressedForeground{0, 0, 0, 255};
    QColor m_normalBackground{0, 0, 0, 0};
    QColor m_hoverBackground{0, 0, 0, 26};
    QColor m_pressedBackground{0, 0, 0, 51};
};
