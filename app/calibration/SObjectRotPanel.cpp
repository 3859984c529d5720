// SObjectRotPanel: buttons on the ring, the animated turn and the ring's
// drawing.
#include "calibration/SObjectRotPanel.h"

#include "foundation/Theme.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// Lays out the objective buttons on a ring and turns it until the chosen position is at the top. A
// click or rotateTo() ends in startRotation(), which sets the start angle, target and speed;
// onTick() then advances the angle and layoutButtons() places the buttons from it. A speed other
// than zero is the sign that a turn is running. m_curObjIndex already names the new position when
// the turn begins, not when it ends.
const double TwoPi = 2.0 * M_PI;

qint64 monotonicNanoseconds()
{
    // One timer serves all panels and starts at the first call. The readings have no fixed origin,
    // so only differences between them mean something.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.nsecsElapsed();
}

} // namespace

SObjectRotPanel::SObjectRotPanel(QWidget *parent)
    : QFrame(parent)
    , m_clock(monotonicNanoseconds)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // The group's id signal stands for buttonClicked(int).
    connect(m_group, &QButtonGroup::idClicked, this, &SObjectRotPanel::slotClickButton);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    m_timer = new QTimer(this);
    m_timer->setInterval(25);
    connect(m_timer, &QTimer::timeout, this, &SObjectRotPanel::onTick);
    // The timer runs for the panel's whole life; onTick() returns at once while the ring stands
    // still.
    m_timer->start();
}

SObjectRotPanel::~SObjectRotPanel()
{
    m_timer->stop();
}

SObjectiveButton *SObjectRotPanel::button(int position) const
{
    return position >= 0 && position < m_buttons.size() ? m_buttons.at(position) : nullptr;
}

void SObjectRotPanel::setButtonCount(int count)
{
    // An unchanged count keeps the buttons along with the objectives set on them. A rebuild
    // creates blank ones, so the objectives must be set again afterwards.
    if (count == m_buttonCount)
        return;
    m_buttonCount = std::max(count, 0);
    rebuildButtons();
}

void SObjectRotPanel::rebuildButtons()
{
    for (SObjectiveButton *b : qAsConst(m_buttons)) {
        m_group->removeButton(b);
        b->setParent(nullptr);
        delete b;
    }
    m_buttons.clear();
    for (int i = 0; i < m_buttonCount; ++i) {
        auto *b = new SObjectiveButton(this);
        b->setFixedSize(m_buttonSize, m_buttonSize);
        b->setSlotIndex(i);
        // The radius 22 is half of the 44 pixel button size, which makes the button round; the two
        // must change together.
        b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 22px; border: 1px solid black; }"));
        b->setIcon(QIcon(ThemeIconPath + QStringLiteral("objective.png")));
        b->setIconSize(QSize(32, 32));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        m_buttons.append(b);
        // The group id is the position, so idClicked hands slotClickButton() a position directly.
        m_group->addButton(b, i);
    }
    m_curObjIndex = 0;
    m_angle = 0.0;
    m_targetAngle = 0.0;
    m_speed = 0.0;
    layoutButtons(m_angle);
}

void SObjectRotPanel::setButtonObjective(int position, const ObjectiveStyle &style)
{
    if (SObjectiveButton *b = button(position))
        b->setObjective(style.magnification, style.label, style.color);
}

void SObjectRotPanel::rotateTo(int position, float seconds)
{
    // While this is set, slotClickButton() ignores the group, so a turn asked for by code is not
    // announced as a user's click.
    m_programmatic = true;
    if (SObjectiveButton *b = button(position))
        b->setChecked(true);
    m_programmatic = false;
    startRotation(position, seconds);
}

void SObjectRotPanel::slotClickButton(int id)
{
    if (m_programmatic || id == m_curObjIndex)
        return;
    qDebug() << "cur mCurObjIndex = " << id;
    // Sent before the turn starts, so a directly connected receiver still sees the old
    // currentIndex(). It may also call rotateTo() itself, which is why the index is compared again
    // below.
    emit signalButtonClick(id);
    double seconds = 0.0;
    if (id < m_buttonCount && m_curObjIndex < m_buttonCount && id != m_curObjIndex && !m_stepDurations.isEmpty()) {
        const int distance = std::abs(id - m_curObjIndex);
        // The ring can turn either way, so the shorter count is used: from 0 to 5 of 6 the
        // distance is 5 but the steps are min(1, 5) = 1. The duration table is indexed by that
        // count, entry 0 standing for no step.
        const int steps = std::min(m_buttonCount - distance, distance);
        // A table too short for this distance turns at once.
        if (steps >= 0 && steps < m_stepDurations.size())
            seconds = m_stepDurations.at(steps);
    }
    startRotation(id, seconds);
}

void SObjectRotPanel::startRotation(int position, double seconds)
{
    // A request that arrives during a turn is dropped, not queued.
    if (m_buttonCount == 0 || position < 0 || position >= m_buttonCount || position == m_curObjIndex
        || m_speed != 0.0)
        return;
    // This angle cancels the button's own place on the ring. With 6 buttons, position 2 sits at
    // +120 degrees and gets -120, which brings it to 0, the top.
    auto theta = [this](int p) { return -TwoPi * p / m_buttonCount; };
    m_angle = theta(m_curObjIndex);
    m_targetAngle = theta(position);
    m_curObjIndex = position;
    if (seconds > 0.0) {
        // More than half a circle means the other way is shorter, so one end is moved by a full
        // turn. From 0 to 5 of 6 the target -300 becomes 60 degrees; from 5 to 0 the start -300
        // becomes 60 and the ring turns back to 0.
        if (std::abs(m_targetAngle - m_angle) > M_PI) {
            if (m_angle > m_targetAngle)
                m_targetAngle += TwoPi;
            else
                m_angle += TwoPi;
        }
        m_speed = (m_targetAngle - m_angle) / seconds;
        // The first tick measures from here; an older value would make the ring jump.
        m_lastTick = m_clock();
    } else {
        m_angle = m_targetAngle;
        m_speed = 0.0;
        layoutButtons(m_angle);
    }
    update();
}

void SObjectRotPanel::onTick()
{
    if (m_speed == 0.0)
        return;
    const qint64 now = m_clock();
    const double elapsed = (now - m_lastTick) / 1e9;
    m_lastTick = now;
    // Progress follows elapsed time: at 120 degrees per second a 50 ms gap moves the ring 6
    // degrees, a 25 ms gap 3.
    m_angle += m_speed * elapsed;
    // A step can pass the target, so the test depends on the direction and the angle is set to the
    // exact target. The speed becomes exactly zero, which the comparisons with 0.0 count on.
    if ((m_speed > 0.0 && m_angle >= m_targetAngle) || (m_speed < 0.0 && m_angle <= m_targetAngle)) {
        m_angle = m_targetAngle;
        m_speed = 0.0;
    }
    layoutButtons(m_angle);
}

void SObjectRotPanel::layoutButtons(double angle)
{
    const int w = width();
    const int h = height();
    if (w == 0 || h == 0 || m_buttonCount == 0)
        return;
    const int s = m_buttonSize;
    // The radius leaves room for half a button at each side. In a 220 by 220 panel it is (220 -
    // 44) / 2 = 88, and the button at angle 0 gets x 88, y 0.
    const double r = (std::min(w, h) - s) / 2.0;
    const double step = TwoPi / m_buttonCount;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const double a = i * step + angle;
        const int x = static_cast<int>(w / 2.0 + r * std::sin(a) - s / 2.0);
        const int y = static_cast<int>(r - r * std::cos(a));
        m_buttons.at(i)->setGeometry(x, y, s, s);
    }
}

void SObjectRotPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Uses the present angle, so a resize in the middle of a turn does not disturb it.
    layoutButtons(m_angle);
}

void SObjectRotPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const int w = width();
    const int h = height();
    if (w == 0 || h == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int s = m_buttonSize;
    const double r = (std::min(w, h) - s) / 2.0;
    const int cx = static_cast<int>(w / 2.0);
    // Must agree with layoutButtons(), whose button centres lie around s / 2 + r; otherwise the
    // dotted ring would miss the buttons. A 220 pixel square gives 110.
    const int cy = static_cast<int>(s / 2.0 + r);
    QPen pen(QColor(11, 10, 11, 200), 1, Qt::DotLine);
    painter.setPen(pen);
    const int ri = static_cast<int>(r);
    painter.drawEllipse(QRect(cx - ri, cy - ri, 2 * ri, 2 * ri));
    painter.drawEllipse(QRect(cx - 10, cy - 10, 20, 20));
    // Runs from the small centre circle up to the ring, pointing at the position in use.
    painter.drawLine(cx, cy - 10, cx, cy - ri);
}

#include "moc_SObjectRotPanel.cpp"
