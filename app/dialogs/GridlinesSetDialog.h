// GridlinesSetDialog: modal dialog for the grid lines (colour, width,
// style, line counts, spacings). It stores nothing itself: the caller
// primes it with the setters, calls initControls, and reads the values
// back after acceptance. Its controls arrive with the shape property
// dialogs; until then the values are kept as given.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <algorithm>

class GridlinesSetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GridlinesSetDialog(QWidget *parent = nullptr);

    void setColor(const QColor &color) { m_color = color; }
    // Position in the width list (width minus 1); negative shows the first.
    void setLineWidthIndex(int index) { m_widthIndex = index; }
    void setLineStyle(int style) { m_style = style; }
    void setHLineCount(int count) { m_hLines = count; }
    void setVLineCount(int count) { m_vLines = count; }
    void setHSpacing(int spacing) { m_hSpacing = spacing; }
    void setVSpacing(int spacing) { m_vSpacing = spacing; }
    // The unit becomes the suffix of both spacing boxes.
    void setSpacingUnit(const QString &unit) { m_unit = unit; }
    void initControls();

    QColor color() const { return m_color; }
    int lineWidth() const { return std::max(m_widthIndex, 0) + 1; }
    int lineStyle() const { return m_style; }
    int hLineCount() const { return m_hLines; }
    int vLineCount() const { return m_vLines; }
    int hSpacing() const { return m_hSpacing; }
    int vSpacing() const { return m_vSpacing; }
    QString spacingUnit() const { return m_unit; }

private:
    QColor m_color;
    int m_widthIndex = 0;
    int m_style = 1;
    int m_hLines = 1;
    int m_vLines = 1;
    int m_hSpacing = 1;
    int m_vSpacing = 1;
    QString m_unit;
};
