// SObjectiveButton: the round button that stands for one objective of the
// nosepiece: its magnification label, a band in the objective's colour and
// its slot number. Also the objective styles (label and colour looked up by
// magnification in the objective colour table) that these buttons show.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

struct ObjectiveStyle
{
    double magnification = 0.0;
    QString label;
    QColor color;
};

// The label of a magnification: at most two decimals, trailing zeros and a
// bare point dropped, then "X" (1 -> "1X", 1.25 -> "1.25X", 2.5 -> "2.5X").
QString magnificationText(double magnification);

// The nosepiece code knows the same label under this name.
inline QString objectiveMagnificationText(double magnification)
{
    return magnificationText(magnification);
}

// The style of the first table row whose magnification is at least the
// given one, labelled with the given magnification; grey above the table.
ObjectiveStyle objectiveStyle(double magnification);

class SObjectiveButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SObjectiveButton(QWidget *parent = nullptr);

    void setObjective(double magnification, const QString &label, const QColor &color);
    // -1 shows no slot number.
    void setSlotIndex(int index);
    double magnification() const { return m_magnification; }
    QString label() const { return m_label; }
    QColor color() const { return m_color; }
    int slotIndex() const { return m_slotIndex; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_magnification = 0.0;
    QString m_label;
    QColor m_color;
    int m_slotIndex = -1;
};
