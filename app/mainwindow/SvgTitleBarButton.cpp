// Painting of an SVG title-bar glyph in the state's colour.
#include "mainwindow/SvgTitleBarButton.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// Whether a paint value draws something that takes the glyph's colour (not
// "none", not a gradient or pattern).
bool paints(const QString &value)
{
    const QString v = value.trimmed();
    return !v.isEmpty() && v != QLatin1String("none") && !v.startsWith(QLatin1String("url("));
}

// Gives every fill and stroke that paints the colour, in attributes and in
// style declarations; "none" stays none, so outlines stay outlines and
// shapes left unpainted stay so.
void recolour(QDomElement element, const QString &color)
{
    static const QRegularExpression declaration(QStringLiteral("(^|;)\\s*(fill|stroke)\\s*:\\s*([^;]*)"));
    for (const QString &name : {QStringLiteral("fill"), QStringLiteral("stroke")})
        if (element.hasAttribute(name) && paints(element.attribute(name)))
            element.setAttribute(name, color);
    if (element.hasAttribute(QStringLiteral("style"))) {
        QString style = element.attribute(QStringLiteral("style"));
        int from = 0;
        QRegularExpressionMatch m;
        while ((m = declaration.match(style, from)).hasMatch()) {
            if (paints(m.captured(3))) {
                style.replace(m.capturedStart(3), m.capturedLength(3), color);
                from = m.capturedStart(3) + color.size();
            } else {
                from = m.capturedEnd(3);
            }
        }
        element.setAttribute(QStringLiteral("style"), style);
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        recolour(child, color);
}

} // namespace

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
    QDomElement root = m_document.documentElement();
    // Shapes that name no fill are filled in the inherited default, black.
    if (!root.hasAttribute(QStringLiteral("fill")))
        root.setAttribute(QStringLiteral("fill"), color);
    recolour(root, color);
    QSvgRenderer renderer(m_document.toByteArray(1));
    // The glyph at its own size (smaller where the button is), centred, its
    // aspect ratio kept: a square icon does not become an oval.
    QSizeF glyph = renderer.defaultSize();
    if (glyph.isEmpty())
        glyph = renderer.viewBoxF().size();
    if (glyph.isEmpty())
        return;
    if (glyph.width() > width() || glyph.height() > height())
        glyph.scale(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), glyph);
    target.moveCenter(QRectF(rect()).center());
    renderer.render(&painter, target);
}

#include "moc_SvgTitleBarButton.cpp"
