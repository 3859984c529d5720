// SObjectRotPanel: the picture of a revolving nosepiece: one objective
// button per position on a circle, the position in use at the top, and an
// animated turn of the ring (the short way round) when another position is
// chosen. The turn advances by measured time, so late timer ticks do not
// slow it.
#pragma once

#include <QFrame>
#include <QList>
#include <QVector>

#include <functional>

#include "calibration/SObjectiveButton.h"

class QButtonGroup;
class QTimer;

class SObjectRotPanel : public QFrame
{
    Q_OBJECT

public:
    // A monotonic clock in nanoseconds; tests inject their own.
    using Clock = std::function<qint64()>;

    explicit SObjectRotPanel(QWidget *parent = nullptr);
    ~SObjectRotPanel() override;

    void setButtonCount(int count);
    void setButtonObjective(int position, const ObjectiveStyle &style);
    // seconds 0 (or less) turns at once.
    void rotateTo(int position, float seconds);
    // Seconds of a turn by the number of steps it covers.
    void setStepDurations(const QList<float> &durations) { m_stepDurations = durations; }
    int currentIndex() const { return m_curObjIndex; }
    int buttonCount() const { return m_buttonCount; }
    double angle() const { return m_angle; }
    bool isTurning() const { return m_speed != 0.0; }
    SObjectiveButton *button(int position) const;
    void setClock(const Clock &clock) { m_clock = clock; }

    QSize sizeHint() const override { return QSize(220, 220); }

Q_SIGNALS:
    void signalButtonClick(int index);

public Q_SLOTS:
    void slotClickButton(int id);
    void onTick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildButtons();
    void startRotation(int position, double seconds);
    void layoutButtons(double angle);

    int m_buttonSize = 44;
    int m_buttonCount = 0;
    int m_curObjIndex = 0;
    double m_angle = 0.0;
    double m_targetAngle = 0.0;
    double m_speed = 0.0;
    QVector<SObjectiveButton *> m_buttons;
    QButtonGroup *m_group = nullptr;
    QTimer *m_timer = nullptr;
    Clock m_clock;
    qint64 m_lastTick = 0;
    QList<float> m_stepDurations;
    bool m_programmatic = false;
};
