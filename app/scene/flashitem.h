// flashitem: the blinking red dot that the video widget shows while a drawing
// hint is pending. Its owner starts a timer on it; every timer event inverts
// the blink phase.
#pragma once

#include <QGraphicsItem>
#include <QObject>

class flashitem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    explicit flashitem(QGraphicsItem *parent = nullptr);

    // The id of the last timer event received; -1 before the first.
    int timerId() const { return m_timerId; }
    bool phase() const { return m_phase; }
    void setRect(const QRectF &rect);

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool m_phase = true;
    int m_timerId = -1;
    QRectF m_rect = QRectF(-20, -20, 20, 20);
};
