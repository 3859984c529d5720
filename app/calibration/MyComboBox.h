// MyComboBox: a combo box that announces a left press before its popup
// opens, so that its owner can refresh the list first.
#pragma once

#include <QComboBox>

class MyComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
