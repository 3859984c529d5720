// DoubleSpinBoxIgnoreScroll: a decimal spin box for long settings panels. It
// takes the mouse wheel only while focused and keeps Return and Enter from
// reaching the dialog.
#pragma once

#include <QDoubleSpinBox>

class DoubleSpinBoxIgnoreScroll : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBoxIgnoreScroll(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
