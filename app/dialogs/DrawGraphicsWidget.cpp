// DrawGraphicsWidget: painting of the sample shape, its auxiliary lines and
// the label boxes.
#include "dialogs/DrawGraphicsWidget.h"

#include <QPainter>
#include <QStyleOption>

// Paints a tool's sample with Qt's painter, back to front: styled background, shape with its
// auxiliary path, dashed closing line, then label boxes. Content arrives through setDrawData and
// appearance through the public m_drawInfo, and paintEvent reads both. Neither one schedules a
// repaint, so whoever changes them has to call update() afterwards.
DrawGraphicsWidget::DrawGraphicsWidget(QWidget *parent) : QWidget(parent) {}

DrawGraphicsWidget::~DrawGraphicsWidget() = default;

void DrawGraphicsWidget::setDrawData(const DrawData &data)
{
    m_labels = data.labels;
    m_labelRects = data.labelRects;
    m_path = data.path;
    m_auxiliaryPath = data.auxiliaryPath;
}

void DrawGraphicsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The style sheets give the preview its background and frame.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    DrawGraphicsInfo &r = m_drawInfo;
    QPen shapePen(QBrush(r.color.value), qreal(r.width.value), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    shapePen.setStyle(Qt::PenStyle(r.style.value));
    painter.setPen(shapePen);

    bool fillSaved = false;
    if (r.fillColor.enabled) {
        painter.save();
        fillSaved = true;
        // The value is used directly as alpha: 0 leaves the fill invisible, 255 makes it solid.
        // The write reaches only this widget's copy of the record.
        r.fillColor.value.setAlpha(r.fillTransparency.value);
        painter.setBrush(QBrush(r.fillColor.value));
    }
    bool arrowSaved = false;
    // Saved on top of the fill state, so the line colour replaces the fill brush until the
    // matching restore.
    if (r.showArrow.value && r.pointShape.value == PointShapeFilledArrow) {
        // Closed arrow heads are filled with the line colour.
        painter.save();
        arrowSaved = true;
        painter.setBrush(QBrush(r.color.value));
    }
    painter.drawPath(m_path);
    if (!m_auxiliaryPath.isEmpty()) {
        QPen dashed = shapePen;
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        painter.drawPath(m_auxiliaryPath);
        painter.setPen(shapePen);
    }
    if (arrowSaved)
        painter.restore();
    if (fillSaved)
        painter.restore();

    // Only for tools that own the option and have it unchecked. The empty check matters because
    // pointAtPercent needs a path with elements.
    if (r.stackedClosingLength.enabled && !r.stackedClosingLength.value && !m_path.isEmpty()) {
        QPen dashed = shapePen;
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(m_path.pointAtPercent(1.0), m_path.pointAtPercent(0.0));
        painter.setPen(shapePen);
    }

    QPen textPen(QBrush(r.textColor.value), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QFont font = this->font();
    font.setPixelSize(r.textSize.value);
    font.setWeight(r.textBold.value ? 75 : 50);
    font.setStyle(r.textItalics.value ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(r.textUnderline.value);
    textPen.setStyle(Qt::PenStyle(r.textBorderStyle.value));
    painter.setPen(textPen);
    painter.setFont(font);
    // The lists pair up by index, and the shorter one ends the loop. An empty label also gets no
    // background or border.
    for (int i = 0; i < m_labelRects.size() && i < m_labels.size(); ++i) {
        if (m_labels.at(i).isEmpty())
            continue;
        const QRect box = m_labelRects.at(i);
        if (r.showTextBackground.value)
            painter.fillRect(box, r.textBackgroundColor.value);
        if (r.textBorder.value)
            painter.drawRect(box);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_labels.at(i));
    }
}

#include "moc_DrawGraphicsWidget.cpp"
