// Painting of an SVG title-bar glyph in the state's colour.
#include "mainwindow/SvgTitleBarButton.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

SvgTitleBarButton::SvgTitleBarButton(const QString &svgPath, QWidget *parent)
    : TitleBarButton(parent)
{
    QFile file(svgPath);
    if (file.open(QIODevice::ReadOnly))
        m_document.setContent(file.readAll());
}

void SvgTitleBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), backgroundColor());
    if (m_document.isNull())
        return;
    const QString color = foregroundColor().name();
    const QDomNodeList paths = m_document.elementsByTagName(QStringLiteral("path"));
    for (int i = 0; i < paths.count(); ++i) {
        QDomElement element = paths.at(i).toElement();
        element.setAttribute(QStringLiteral("fill"), color);
        element.setAttribute(QStringLiteral("stroke"), color);
    }
    QSvgRenderer renderer(m_document.toByteArray(1));
    renderer.render(&painter, QRectF(rect()));
}

#include "moc_SvgTitleBarButton.cpp"
