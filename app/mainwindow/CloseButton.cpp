// The red hover and pressed colours of the close button.
#include "mainwindow/CloseButton.h"

CloseButton::CloseButton(const QString &svgPath, QWidget *parent)
    : SvgTitleBarButton(svgPath, parent)
{
    setHoverForeground(Qt::white);
    setPressedForeground(Qt::white);
    setHoverBackground(QColor(232, 17, 35, 255));
    setPressedBackground(QColor(241, 112, 122, 255));
}

#include "moc_CloseButton.cpp"
