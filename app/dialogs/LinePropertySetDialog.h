// LinePropertySetDialog: modal dialog for a line's colour and width (and,
// where shown, its style). A placeholder: it keeps the values it is given
// and hands them back; its controls arrive with the shape property dialogs.
#pragma once

#include <QColor>
#include <QDialog>

class LinePropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LinePropertySetDialog(QWidget *parent = nullptr);

    void setColor(const QColor &color) { m_color = color; }
    // index of the width box: the width less 1.
    void setWidthIndex(int index) { m_widthIndex = index; }
    void setStyleVisible(bool visible) { m_styleVisible = visible; }
    bool isStyleVisible() const { return m_styleVisible; }
    QColor color() const { return m_color; }
    int widthValue() const { return m_widthIndex + 1; }

signals:
    void signalImportCal();

private:
    QColor m_color;
    int m_widthIndex = 0;
    bool m_styleVisible = true;
};
