// MinimizeButton: the title bar's minimise button (a short line).
#pragma once

#include "mainwindow/TitleBarButton.h"

class MinimizeButton : public TitleBarButton
{
    Q_OBJECT

public:
    explicit MinimizeButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
