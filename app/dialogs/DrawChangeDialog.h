// DrawChangeDialog: the small modal dialog that changes one grid line (pen
// width, colour, lock against dragging). Every change reaches the line at
// once; there is nothing to confirm or undo.
#pragma once

#include <QDialog>

class QCheckBox;
class QGraphicsLineItem;
class QPushButton;
class QSpinBox;

class DrawChangeDialog : public QDialog
{
    Q_OBJECT

public:
    // mode 1 edits the line; any other mode shows a default pen and edits
    // nothing.
    DrawChangeDialog(QGraphicsLineItem *line, int mode, QWidget *parent = nullptr);

    QSpinBox *widthBox() const { return m_widthBox; }
    QPushButton *colorButton() const { return m_colorButton; }
    QCheckBox *lockBox() const { return m_lockBox; }

public Q_SLOTS:
    void on_spinBox_2_valueChanged(int arg1);
    void on_pushButton_2_clicked();
    void on_checkBox_clicked(bool checked);

private:
    void setSwatch(const QColor &color);

    QGraphicsLineItem *m_line = nullptr;
    QSpinBox *m_widthBox = nullptr;
    QPushButton *m_colorButton = nullptr;
    QCheckBox *m_lockBox = nullptr;
};
