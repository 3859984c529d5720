// CloseButton: the title bar's close button, an SVG button that turns red
// while hovered or pressed.
#pragma once

#include "mainwindow/SvgTitleBarButton.h"

class CloseButton : public SvgTitleBarButton
{
    Q_OBJECT

public:
    CloseButton(const QString &svgPath, QWidget *parent = nullptr);
};
