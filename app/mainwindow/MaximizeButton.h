// MaximizeButton: the title bar's maximise / restore button; its glyph
// follows the window's maximised state given by setMaximized.
#pragma once

#include "mainwindow/TitleBarButton.h"

class MaximizeButton : public TitleBarButton
{
    Q_OBJECT

public:
    explicit MaximizeButton(QWidget *parent = nullptr);

    bool isMaximized() const { return m_maximized; }
    void setMaximized(bool maximized);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_maximized = false;
};
