// SObjectiveButton: painting by theme and state; the objective colour
// table and its lookup.
#include "calibration/SObjectiveButton.h"

#include <QPainter>

#include "foundation/Theme.h"

namespace {
// Provides the text and colour that stand for an objective, and paints them on a button.
// objectiveStyle() formats the magnification and searches the ascending table for a colour; the
// resulting label and colour reach a button through setObjective(). Together with the slot index
// they are kept in the button, and paintEvent() draws them over the ordinary push button. The
// setters request a repaint, so a change shows without further calls.
ObjectiveStyle objectiveRow(double magnification, const QColor &color)
{
    return ObjectiveStyle{magnification, magnificationText(magnification), color};
}

// Ascending by magnification; the lookup relies on that order.
const ObjectiveStyle ObjectiveColorTable[] = {
    objectiveRow(1, QColor(20, 20, 20, 220)),
    objectiveRow(1.25, QColor(20, 20, 20, 220)),
    objectiveRow(2, QColor(200, 200, 200, 220)),
    objectiveRow(2.5, QColor(222, 121, 14, 220)),
    objectiveRow(4, QColor(235, 61, 0, 220)),
    objectiveRow(5, QColor(235, 61, 0, 220)),
    objectiveRow(10, QColor(220, 220, 0, 220)),
    objectiveRow(20, QColor(106, 195, 52, 220)),
    objectiveRow(25, QColor(0, 144, 73, 220)),
    objectiveRow(30, QColor(30, 143, 110, 220)),
    objectiveRow(40, QColor(0, 124, 207, 220)),
    objectiveRow(50, QColor(0, 112, 184, 220)),
    objectiveRow(60, QColor(0, 137, 225, 220)),
    objectiveRow(80, QColor(113, 93, 157, 220)),
    objectiveRow(100, QColor(220, 220, 220, 220)),
};

// Used for a magnification above the last row, such as 150.
const QColor BeyondTableColor(220, 220, 220, 220);
} // namespace

QString magnificationText(double magnification)
{
    // QString::number always formats in the C locale.
    QString text = QString::number(magnification, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        // Stripping stops at the point, so zeros of the whole part survive: 10.00 becomes 10. and
        // then 10, while 2.50 becomes 2.5.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char('X');
}

ObjectiveStyle objectiveStyle(double magnification)
{
    // Text and magnification come from the request and only the colour from the table, so a 3X
    // objective is still labelled 3X.
    ObjectiveStyle style{magnification, magnificationText(magnification), BeyondTableColor};
    for (const ObjectiveStyle &row : ObjectiveColorTable) {
        // The first row not below the value decides: 3 takes the colour of the 4X row, and 4
        // matches its own row exactly.
        if (row.magnification >= magnification) {
            style.color = row.color;
            break;
        }
    }
    return style;
}

SObjectiveButton::SObjectiveButton(QWidget *parent)
    : QPushButton(parent)
{
}

void SObjectiveButton::setObjective(double magnification, const QString &label, const QColor &color)
{
    m_magnification = magnification;
    m_label = label;
    m_color = color;
    update();
}

void SObjectiveButton::setSlotIndex(int index)
{
    // A negative index leaves the lower half without a number, since paintEvent() draws it from 0
    // upwards.
    m_slotIndex = index;
    update();
}

namespace {

// Draws a text centred in rect, bold, from 12 pixels down to at most 6
// until it fits the button's width less 4.
void drawFittedText(QPainter &painter, const QRect &rect, const QString &text, int width)
{
    QFont font = painter.font();
    font.setWeight(75);
    int size = 12;
    font.setPixelSize(size);
    // On a 44 pixel button the text may take 40 pixels. At size 6 the loop ends even if the text
    // is still wider.
    while (size > 6 && QFontMetrics(font).horizontalAdvance(text) > width - 4) {
        --size;
        font.setPixelSize(size);
    }
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

void SObjectiveButton::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the band and texts lie on top of its border and icon.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const bool white = CurrentThemeIndex == 1;
    QColor text;
    QColor band;
    if (isEnabled()) {
        text = white ? QColor(2, 2, 2, 220) : QColor(220, 220, 220, 220);
        // The objective's colour appears on an enabled button only; a disabled one gets a grey
        // band that depends on the theme.
        band = m_color;
    } else {
        text = white ? QColor(150, 150, 150, 200) : QColor(178, 178, 178, 200);
        band = white ? QColor(180, 180, 180, 200) : QColor(128, 128, 128, 200);
    }
    if (!m_label.isEmpty()) {
        // Label, band and number share the height: with 44 pixels the label has rows 0 to 19, the
        // band lies at 22 and the number starts at 24.
        painter.setPen(text);
        drawFittedText(painter, QRect(0, 0, w, h / 2 - 2), m_label, w);
    }
    painter.setPen(QPen(band, 2));
    const int y = static_cast<int>(h * 0.5);
    painter.drawLine(8, y, w - 8, y);
    if (m_slotIndex >= 0) {
        painter.setPen(text);
        // Slots count from 0 but are shown from 1, so index 0 is drawn as 1.
        drawFittedText(painter, QRect(0, h / 2 + 2, w, h / 2 - 2), QString::number(m_slotIndex + 1), w);
    }
}

#include "moc_SObjectiveButton.cpp"
