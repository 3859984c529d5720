// SvgTitleBarButton: a title-bar button whose glyph is an SVG file,
// recoloured to the state's foreground colour at every paint.
#pragma once

#include <QDomDocument>

#include "mainwindow/TitleBarButton.h"

class SvgTitleBarButton : public TitleBarButton
{
    Q_OBJECT

public:
    SvgTitleBarButton(const QString &svgPath, QWidget *parent = nullptr);

    const QDomDocument &document() const { return m_document; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDomDocument m_document;
};
