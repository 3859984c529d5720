// SpinBoxIgnoreScroll: an integer spin box for long settings panels. It takes
// the mouse wheel only while focused, keeps Return and Enter from reaching the
// dialog, and reports every single step as a finished edit so that panels
// listening to editingFinished react to arrow and wheel steps too.
#pragma once

#include <QSpinBox>

class SpinBoxIgnoreScroll : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinBoxIgnoreScroll(QWidget *parent = nullptr);

    void stepBy(int steps) override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
