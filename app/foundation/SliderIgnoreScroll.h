// SliderIgnoreScroll: a slider for long settings panels. It takes the mouse
// wheel only while it has the keyboard focus, so turning the wheel over the
// panel scrolls the panel, and it answers clicks in a strip wider than its
// thin groove with a page step.
#pragma once

#include <QSlider>

class SliderIgnoreScroll : public QSlider
{
    Q_OBJECT

public:
    explicit SliderIgnoreScroll(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_grooveMargin = 10;     // pixels added on both sides of the groove for hit testing
    bool m_pressHandled = false; // the current press was consumed, so is its release
};
