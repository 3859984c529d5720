// SetButton: the title bar's application-menu button, an SVG button that turns red
// while hovered or pressed.
#pragma once

#include "mainwindow/SvgTitleBarButton.h"

class SetButton : public SvgTitleBarButton
{
    Q_OBJECT

public:
    SetButton(const QString &svgPath, QWidget *parent = nullptr);
};
