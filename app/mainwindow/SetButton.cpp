// The red hover and pressed colours of the application-menu button.
#include "mainwindow/SetButton.h"

SetButton::SetButton(const QString &svgPath, QWidget *parent)
    : SvgTitleBarButton(svgPath, parent)
{
    setHoverForeground(Qt::white);
    setPressedForeground(Qt::white);
    setHoverBackground(QColor(232, 17, 35, 255));
    setPressedBackground(QColor(241, 112, 122, 255));
}

#include "moc_SetButton.cpp"
