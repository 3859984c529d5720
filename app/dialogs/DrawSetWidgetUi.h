// The form of a tool property panel: the preview container on top and the
// four empty rows (show, line, text, fill) below; the controls are built
// into the rows from tables (DrawSetWidgetControls.cpp).
#pragma once

class DrawGraphicsWidget;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace Ui {

class DrawSetWidget
{
public:
    void setupUi(QWidget *panel);

    QVBoxLayout *verticalLayout = nullptr;
    QWidget *drawGraphics_widget = nullptr;
    QHBoxLayout *drawGraphics_layout = nullptr;
    QWidget *drawSet[4] = {};
    QHBoxLayout *drawSetLayout[4] = {};
    DrawGraphicsWidget *graphicsWidget = nullptr;
};

} // namespace Ui
