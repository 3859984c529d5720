// RoundButton: hit wedges, press and wheel handling and painting of the
// four-sector LED ring.
#include "dialogs/RoundButton.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "foundation/Theme.h"

namespace {

struct SectorGeometry
{
    int sector;
    int startAngle; // degrees counter-clockwise from 3 o'clock
    int wedgeDx, wedgeDy;
};

// In hit-test order.
const SectorGeometry kSectors[] = {
    {0, 135, 5, 0},
    {1, 225, 0, 5},
    {2, 45, 10, 5},
    {3, 315, 5, 10},
};

const QColor kOffOutline(255, 255, 255);
const QColor kOffFill(124, 126, 127);
const QColor kOnColour(26, 167, 229);

// One wheel time stamp for every ring of the process, so that a fast
// wheel does not race through the levels.
QElapsedTimer &wheelClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}
qint64 g_lastWheelMs = -1;

} // namespace

RoundButton::RoundButton(QWidget *parent)
    : QWidget(parent)
{
    for (int i = 0; i < 4; ++i)
        m_sectorEnabled.insert(i, false);
    if (CurrentThemeIndex != 0) {
        m_background = QColor(255, 255, 255);
        m_textColor = QColor(0, 0, 0);
    }
    for (const SectorGeometry &s : kSectors)
        addSectorPath(s.wedgeDx, s.wedgeDy, s.startAngle);
    // After the wedges: hit-testing keeps the full-size ring.
    if (screenDpiScale() > 1.0) {
        m_font.setPixelSize(15);
        m_radius = 50;
        m_innerInset = 30;
    }
    setMouseTracking(true);
    setMinimumSize(2 * m_radius + 4, 2 * m_radius + 4);
}

RoundButton::~RoundButton() = default;

void RoundButton::addSectorPath(int dx, int dy, int startAngle)
{
    const int r = 60;
    QPainterPath path(QPointF(0, 0));
    path.arcTo(QRectF(dx - r, dy - r, 2 * r - 10, 2 * r - 10), startAngle, -90);
    path.closeSubpath();
    m_hitWedges.append(path);
}

void RoundButton::setSectorEnabled(int sector, bool on)
{
    m_sectorEnabled.insert(sector, on);
    update();
}

void RoundButton::setAllSectorsEnabled(bool on)
{
    for (int i = 0; i < 4; ++i)
        m_sectorEnabled.insert(i, on);
    update();
}

void RoundButton::setSectorValue(int sector, int value)
{
    if (sector >= 0 && sector <= 3)
        m_sectorValues.insert(sector, value);
    update();
}

int RoundButton::sectorAt(const QPoint &pos) const
{
    for (int i = 0; i < m_hitWedges.size(); ++i)
        if (m_hitWedges.at(i).contains(QPointF(pos)))
            return kSectors[i].sector;
    return -1;
}

void RoundButton::mousePressEvent(QMouseEvent *event)
{
    const int sector = sectorAt(event->pos() - centre());
    if (sector < 0)
        return;
    m_lastPressedSector = sector;
    const bool on = !m_sectorEnabled.value(sector, false);
    m_sectorEnabled.insert(sector, on);
    if (on) {
        m_currentSector = sector;
    } else {
        for (auto it = m_sectorEnabled.cbegin(); it != m_sectorEnabled.cend(); ++it) {
            if (it.value()) {
                m_currentSector = it.key();
                break;
            }
        }
    }
    update();
    Q_EMIT signalBtnPress();
}

void RoundButton::wheelEvent(QWheelEvent *event)
{
    const qint64 now = wheelClock().elapsed();
    if (g_lastWheelMs >= 0 && now < g_lastWheelMs + 100) {
        event->ignore();
        return;
    }
    g_lastWheelMs = now;
    const QMap<int, int> before = m_sectorValues;
    const int step = event->angleDelta().y() > 0 ? 10 : -10;
    for (auto it = m_sectorEnabled.cbegin(); it != m_sectorEnabled.cend(); ++it) {
        if (!it.value())
            continue;
        m_sectorValues.insert(it.key(), qBound(0, m_sectorValues.value(it.key(), 0) + step, 200));
    }
    update();
    if (m_sectorValues != before)
        Q_EMIT signalValueChange();
    event->accept();
}

QRect RoundButton::sectorRect(int sector) const
{
    const bool on = m_sectorEnabled.value(sector, false);
    const int d = on ? 10 : 5;
    const int s = on ? 20 : 10;
    const int R = m_radius;
    const int size = 2 * R - s;
    switch (sector) {
    case 0:
        return QRect(d - R, -R, size, size);
    case 1:
        return QRect(-R, d - R, size, size);
    case 2:
        return QRect(2 * d - R, d - R, size, size);
    default:
        return QRect(d - R, 2 * d - R, size, size);
    }
}

QPair<QPoint, QPoint> RoundButton::arcEndPoints(const QRect &rect, int angle)
{
    const int hw = rect.width() / 2;
    const int hh = rect.height() / 2;
    const double cx = rect.left() + hw;
    const double cy = rect.top() + hh;
    const auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        return QPoint(int(cx + hw * std::cos(a)), int(cy - hh * std::sin(a)));
    };
    return {at(angle), at(angle - 90)};
}

void RoundButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_background, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.translate(centre());
    painter.setBrush(m_background);
    painter.drawEllipse(QPoint(0, 0), m_radius, m_radius);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setFont(m_font);
    drawSector(painter, 0, 135);
    drawSector(painter, 1, 225);
    drawSector(painter, 3, 315);
    drawSector(painter, 2, 45);
}

void RoundButton::drawSector(QPainter &painter, int sector, int startAngle)
{
    const bool on = m_sectorEnabled.value(sector, false);
    const int value = m_sectorValues.value(sector, 0);
    const QColor outline = on ? kOnColour : kOffOutline;
    const QColor fill = on ? kOnColour : kOffFill;
    const QColor innerOutline = fill;
    const QRect outer = sectorRect(sector);
    const QRect inner = outer.adjusted(m_innerInset, m_innerInset, -m_innerInset, -m_innerInset);
    const int R = m_radius;
    QPoint anchor;
    switch (sector) {
    case 0:
        anchor = QPoint(0, -((R + 10) / 2));
        break;
    case 1:
        anchor = QPoint(-((R + 20) / 2), 0);
        break;
    case 2:
        anchor = QPoint((R + 10) / 2, 0);
        break;
    default:
        anchor = QPoint(0, (R + 40) / 2);
        break;
    }
    const auto outerEnds = arcEndPoints(outer, startAngle);
    const auto innerEnds = arcEndPoints(inner, startAngle);
    const int start16 = startAngle * 16;

    painter.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(outer, start16, -90 * 16);
    painter.drawLine(outerEnds.first, innerEnds.first);

    // The level as the filled part of the quarter: 200 fills it.
    painter.setBrush(fill);
    painter.drawPie(outer, start16, int(-(value / 10.0 * 4.5) * 16));

    painter.setPen(QPen(m_background, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(m_background);
    painter.drawPie(inner, start16, -90 * 16);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(innerOutline, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawArc(inner, start16, -90 * 16);
    painter.drawLine(outerEnds.second, innerEnds.second);

    painter.setPen(m_textColor);
    const QString text = QString::number(value);
    const QFontMetrics metrics(m_font);
    const QSize box(metrics.horizontalAdvance(text) + 4, metrics.height() + 4);
    painter.drawText(QRect(anchor - QPoint(box.width() / 2, box.height() / 2), box), Qt::AlignCenter, text);
}

#include "moc_RoundButton.cpp"
