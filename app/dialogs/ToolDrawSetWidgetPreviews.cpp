// The tool panels' previews: each computes a fixed sample figure and a
// sample label from the current record and the preview's size. The values
// in the labels are fixed texts, not measured from the figure.
#include "dialogs/ToolDrawSetWidgets.h"

#include "dialogs/DrawGraphicsWidget.h"

#include <QFontMetrics>
#include <QLineF>
#include <QtMath>

namespace {

// Sizes, label font and label helpers of one preview computation.
struct Sample
{
    // Runs at the start of each preview method below. It takes the panel's current record and the
    // preview's size once, so the rest of a computation works on one consistent set of numbers
    // even though it reads them many times.
    explicit Sample(DrawSetWidget *panel, const QFont &labelFont)
        : panel(panel), metrics(labelFont)
    {
        // The record has to be filled before r.width is read three lines further down; until then
        // r holds default values. The preview methods also take their show flags from this copy.
        panel->saveInfo(r);
        w = panel->graphicsWidget()->width();
        h = panel->graphicsWidget()->height();
        W = r.width.value;
        fh = metrics.height();
    }

    // Takes its text by value, so the caller's string stays as it was. The circle and concentric
    // previews depend on that: they rule a text to measure it and then build a longer label from
    // the same unruled text.
    QString rule(QString text) const
    {
        panel->applyLabelOptions(text);
        return text;
    }
    // Measures the string as a single run. Line breaks do not split it, so a two-line label comes
    // out about as wide as both lines side by side; callers that want one line's width divide the
    // result by the line count.
    int tw(const QString &text) const { return metrics.horizontalAdvance(text); }
    int mw(const QString &text) const { return DrawSetWidget::widestLineWidth(text, metrics); }
    // Counts line breaks plus one: an empty text gives 1, "a\nb" gives 2, and a text that ends in
    // a line break counts the empty line after it as well.
    static int lines(const QString &text) { return text.isEmpty() ? 1 : text.count(QLatin1Char('\n')) + 1; }
    // The number of lines of a multi-value label: a sum of 0 counts 1.
    static int count(int n) { return n == 0 ? 1 : n; }

    DrawSetWidget *panel;
    DrawGraphicsInfo r;
    QFontMetrics metrics;
    int w = 0;
    int h = 0;
    int W = 0;
    int fh = 0;
    // Collects the figure, the auxiliary lines and the labels; each preview method hands it to
    // showPreview as its last step, so everything must be added before that call.
    DrawData data;

    // Text and box are appended together, so entry i of labelRects belongs to entry i of labels.
    // Adding to one list alone would shift the pairing of the entries after it.
    void label(const QString &text, const QRect &box)
    {
        data.labels << text;
        data.labelRects << box;
    }
};

// One label line: prefix, the value with two decimals, "pix".
QString value(const char *prefix, double v)
{
    // The prefix goes through QLatin1String, so it must stay within Latin-1. With "[1] Len = " and
    // the root of 20000 the result is "[1] Len = 141.42pix".
    return QLatin1String(prefix) + QString::number(v, 'f', 2) + QStringLiteral("pix");
}

QString two(double v) { return QString::number(v, 'f', 2); }

void segment(QPainterPath &path, const QPointF &a, const QPointF &b)
{
    path.moveTo(a);
    path.lineTo(b);
}

void circle(QPainterPath &path, const QPointF &c, qreal radius)
{
    path.addEllipse(c, radius, radius);
}

// End-point marks and guide segments of the straight-line previews.
void lineMarks(QPainterPath &path, const DrawGraphicsInfo &r, const QPointF &p1, const QPointF &p2)
{
    // The cross is drawn whether or not showArrow is set, while arrows and ticks need it. The
    // arrow helper is called twice with the points swapped, so each end gets its own head.
    const int shape = r.pointShape.value;
    if (shape == PointShapeCross) {
        path.addPath(DrawSetWidget::crossMarkPath(p1));
        path.addPath(DrawSetWidget::crossMarkPath(p2));
    } else if (r.showArrow.value && (shape == PointShapeFilledArrow || shape == PointShapeOpenArrow)) {
        const bool closed = shape == PointShapeFilledArrow;
        path.addPath(DrawSetWidget::previewArrowPath(p1, p2, closed));
        path.addPath(DrawSetWidget::previewArrowPath(p2, p1, closed));
    } else if (r.showArrow.value && shape == PointShapeTick) {
        path.addPath(DrawSetWidget::endTicksPath(p1, p2));
    }
}

void guides(QPainterPath &path, const Sample &s, const QPointF &p1, const QPointF &p2)
{
    // Guides are drawn for the value 2 alone; with other values the path is left untouched.
    if (s.r.showPaintGuideLine.value != 2)
        return;
    const QRectF area(0, 0, s.w, s.h);
    for (const QPointF &through : {p1, p2}) {
        // The segment stands at right angles to p1-p2 and passes through the given end point. Its
        // length follows auxiliaryLineLength, halving with each level, and the area passed in is
        // the whole preview.
        const QLineF g = auxiliaryLineSegment(through, p1, p2, area, s.r.auxiliaryLineLength.value);
        segment(path, g.p1(), g.p2());
    }
}

// The box of the round and closed tools: label to the right of the figure.
QRect roundBox(const Sample &s, const QString &text, int n, int offset = 200)
{
    // Centres the text, then moves it right by half the offset plus the line width, which leaves
    // room for a figure on the left. With w = 600, a text 100 wide, W = 2 and the default offset,
    // x is 2 + 700 / 2 = 352 instead of the centred 250. Only the text width affects x; the line
    // count n affects just y and the height.
    const int mw = s.mw(text);
    return QRect(s.W + (s.w - mw + offset) / 2, (s.h - s.fh * n) / 2, mw, s.fh * n);
}

} // namespace

void LineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    // With a preview of 500 by 300, x0 is 100 and y0 is 100, so the line runs from (150, 150) to
    // (50, 250). It spans 100 in both directions, which gives the root of 20000 used in the label.
    const int x0 = (s.w - 100) / 2 - 100;
    const int y0 = (s.h - 100) / 2;
    const QPointF p1(x0 + 50, y0 + 50);
    const QPointF p2(x0 - 50, y0 + 150);
    guides(s.data.path, s, p1, p2);
    segment(s.data.path, p1, p2);
    const QString text = s.rule(value("[1] Len = ", std::sqrt(20000.0)));
    // The box starts 20 to the right of the upper end and one text height above it, then reaches
    // 20 below it, so the label sits beside the point and not on the line.
    s.label(text, QRect(int(p1.x() + 20), int(p1.y() - s.fh), s.tw(text) + 20, s.fh + 20));
    lineMarks(s.data.path, s.r, p1, p2);
    showPreview(s.data);
}

void HLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int x0 = (s.w - 300) / 2;
    const int y = s.h / 2;
    const QPointF p1(x0, y);
    const QPointF p2(x0 + 300, y);
    guides(s.data.path, s, p1, p2);
    segment(s.data.path, p1, p2);
    const QString text = s.rule(value("[1] Len = ", 100));
    // The label hangs below the line; adding the line width and 5 to the middle height keeps a
    // thick line from running into the text.
    s.label(text, QRect(x0, s.h / 2 + s.W + 5, s.tw(text) + 20, s.fh + 10));
    lineMarks(s.data.path, s.r, p1, p2);
    showPreview(s.data);
}

void VLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 100) / 2;
    const QString text = s.rule(value("[1] Len = ", 100));
    // The label is placed first because the line takes its x from the box. A wider text moves the
    // box left, and the line with it.
    const QRect box((s.w - s.tw(text) + 20) / 2, y0 + s.fh / 2, s.tw(text) + 20, s.fh + 10);
    // A box that starts exactly at 0 would put the line at -W - 10, left of the visible area, so
    // the line is then placed from the middle of the preview. The box itself stays where it is.
    const int x = box.x() == 0 ? s.w / 2 : box.x();
    const QPointF p1(x - s.W - 10, y0);
    const QPointF p2(x - s.W - 10, y0 + 100);
    guides(s.data.path, s, p1, p2);
    segment(s.data.path, p1, p2);
    s.label(text, box);
    lineMarks(s.data.path, s.r, p1, p2);
    showPreview(s.data);
}

void ThreePointLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int x0 = (s.w - 100) / 2;
    const int y0 = (s.h - 100) / 2;
    // Draws three sides of a square standing on its tip: top to right, right to bottom, bottom to
    // left. The side from left back to top is left open. Each side spans 100 by 100, hence the
    // root of 20000 in the label.
    s.data.path.moveTo(x0 - 100, y0);
    s.data.path.lineTo(x0, y0 + 100);
    s.data.path.lineTo(x0 - 100, y0 + 200);
    s.data.path.lineTo(x0 - 200, y0 + 100);
    const QString text = s.rule(value("[1] Len = ", std::sqrt(20000.0)));
    s.label(text, QRect(x0 - 30, y0 + 50 - s.fh, s.tw(text) + 20, s.fh + 10));
    showPreview(s.data);
}

void AnyLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 200) / 2;
    const QString text =
        s.rule(value("[1] Len = ", 100) + QStringLiteral("\n[1] Area= ") + QStringLiteral("1226") + QStringLiteral("pix"));
    // Length and area take one line each, so n is 2 with both shown. With neither, count returns 1
    // and the box keeps the height of one line.
    const int n = Sample::count(s.r.showLength.value + s.r.showArea.value);
    const QRect box((s.w - s.tw(text) + 20) / 2 + 100, y0 + s.fh / 2, s.mw(text), s.fh * n);
    // The curve starts 10 plus the line width left of the label box and runs away from it to the
    // lower left, ending 300 further left and 100 lower.
    const int x1 = box.x() - 10 - s.W;
    s.data.path.moveTo(x1, y0);
    s.data.path.cubicTo(x1, y0 + 100, x1 - 200, y0 + 100, x1 - 300, y0 + 100);
    // Closing the subpath adds a straight line from the end of the curve back to its start, so the
    // closed form of the figure is visible in the preview.
    if (s.r.stackedClosingLength.value)
        s.data.path.closeSubpath();
    s.label(text, box);
    showPreview(s.data);
}

void ParLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 100) / 2;
    const QString text = s.rule(value("[1] Len = ", 100) + QLatin1Char('\n') + value("[1] Dis = ", 100));
    const int n = Sample::count(s.r.showLength.value + s.r.showDistance.value);
    const int tw = s.tw(text);
    // tw covers the shown lines as one run, so dividing by n gives about the width of one line:
    // two lines with tw = 240 give 240 / 2 + 20 = 140. count turns 0 into 1, which also protects
    // this division.
    const QRect box(s.W + (s.w - tw / 2) / 2 + 20, y0 + s.fh / 2, tw / n + 20, (s.fh + 10) * n);
    const int b = box.x() - 10 - s.W;
    const int a = b - 100;
    // The second line is the first one moved 100 to the left. The third segment joins their
    // midpoints and is therefore horizontal and 100 long, like the distance in the label.
    const QLineF first(a, y0, b, y0 + 100);
    const QLineF second(a - 100, y0, b - 100, y0 + 100);
    segment(s.data.path, first.p1(), first.p2());
    segment(s.data.path, second.p1(), second.p2());
    segment(s.data.path, first.center().toPoint(), second.center().toPoint());
    s.label(text, box);
    showPreview(s.data);
}

void FourPointParLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 100) / 2;
    const QString text = s.rule(value("[1] Dis = ", 100));
    const int tw = s.tw(text);
    const QRect box((s.w - tw / 2) / 2 + s.W + 20, y0 + s.fh / 2, tw + 20, s.fh + 10);
    const int xb = box.x() - 10 - s.W;
    const int xa = xb - 100;
    // The left line has its full height of 100, the right one just its upper half, and the
    // connecting segment meets both at half height.
    segment(s.data.path, QPointF(xa, y0), QPointF(xa, y0 + 100));
    segment(s.data.path, QPointF(xb, y0), QPointF(xb, y0 + 50));
    segment(s.data.path, QPointF(xa, y0 + 50), QPointF(xb, y0 + 50));
    // Continues the right line downwards from the connecting segment to the full height of the
    // left one. It goes into auxiliaryPath, which keeps it separate from the measured figure.
    if (s.r.showAuxiliaryLine.value)
        segment(s.data.auxiliaryPath, QPointF(xb, y0 + 50), QPointF(xb, y0 + 100));
    s.label(text, box);
    showPreview(s.data);
}

void AnyParLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 352) / 2;
    const int c = s.w / 2;
    // Three parallel lines, each running 100 left and 100 down, with neighbours set off by 75 to
    // the right and 125 down. The figure is thus 350 high, and y0 centres it vertically.
    const QLine lines[3] = {QLine(c - 125, y0, c - 225, y0 + 100), QLine(c - 50, y0 + 125, c - 150, y0 + 225),
                            QLine(c + 25, y0 + 250, c - 75, y0 + 350)};
    for (const QLine &l : lines)
        segment(s.data.path, l.p1(), l.p2());
    if (s.r.showAuxiliaryLine.value) {
        segment(s.data.auxiliaryPath, QPointF(c - 200, y0 + 75), QPointF(c - 100, y0 + 175));
        segment(s.data.auxiliaryPath, QPointF(c - 125, y0 + 200), QPointF(c - 25, y0 + 300));
    }
    // Puts the top left corner of a label's box on the midpoint of a line. Labels are added one by
    // one here, so each text is a single line and tw is its real width.
    const auto at = [&s](const QString &text, const QLine &l) {
        const QPoint mid = l.center();
        s.label(text, QRect(mid.x(), mid.y(), s.tw(text) + 20, s.fh + 10));
    };
    if (s.r.showLength.value)
        at(s.rule(value("[1] Len = ", 100)), lines[0]);
    // The distance labels go to the second and third line, the two that have a line before them to
    // be measured from. With both options off, the preview has no label.
    if (s.r.showDistance.value) {
        at(s.rule(value("[1] Dis = ", 100)), lines[1]);
        at(s.rule(value("[1] Dis = ", 100)), lines[2]);
    }
    showPreview(s.data);
}

void VerLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 100) / 2;
    const QString text = s.rule(value("[1] Len = ", 100) + QLatin1Char('\n') + value("[1] Dis = ", 100));
    const int n = Sample::count(s.r.showLength.value + s.r.showDistance.value);
    const int tw = s.tw(text);
    const QRect box(s.W + (s.w - tw / 2) / 2 + 20, y0 + s.fh / 2, tw / n + 20, (s.fh + 10) * n);
    const int x = box.x() - 60 - s.W;
    // The upright ends on the base line at y0 + 83. The auxiliary line runs through the upright's
    // upper end, parallel to the base, so changing one of these heights means changing the
    // matching coordinate as well.
    segment(s.data.path, QPointF(x, y0 - 25), QPointF(x, y0 + 83));
    segment(s.data.path, QPointF(x - 33, y0 + 83), QPointF(x + 100, y0 + 83));
    if (s.r.showAuxiliaryLine.value)
        segment(s.data.auxiliaryPath, QPointF(x - 90, y0 - 25), QPointF(x + 90, y0 - 25));
    s.label(text, box);
    showPreview(s.data);
}

void FourPointVerLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 100) / 2;
    const QString text = s.rule(value("[1] Len1 = ", 100) + QLatin1Char('\n') + value("[1] Len2 = ", 100));
    // Both lines of this label belong to the one option showLength, so k is set to 2 or 1 directly
    // instead of being summed from flags. It scales the width alone; the box height stays at two
    // lines.
    const int k = s.r.showLength.value ? 2 : 1;
    const int tw = s.tw(text);
    const QRect box((s.w - tw / 2) / 2 + s.W + 20, y0 + s.fh / 2, tw / k + 20, 2 * s.fh + 20);
    const int x = box.x() - 110 - s.W;
    segment(s.data.path, QPointF(x, y0), QPointF(x, y0 + 100));
    segment(s.data.path, QPointF(x - 50, y0 + 50), QPointF(x + 50, y0 + 50));
    s.label(text, box);
    showPreview(s.data);
}

void AnyVerLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 100) / 2;
    const int x = (s.w - 200) / 2;
    // The first line falls to the left at 45 degrees. The other two are perpendicular to it and
    // start on its extension, 25 and 75 beyond its lower end in both directions.
    segment(s.data.path, QPointF(x, y0), QPointF(x - 100, y0 + 100));
    segment(s.data.path, QPointF(x - 125, y0 + 125), QPointF(x - 25, y0 + 225));
    segment(s.data.path, QPointF(x - 175, y0 + 175), QPointF(x - 75, y0 + 275));
    // Extends the first line from its lower end to the start of the farther perpendicular, passing
    // the start of the nearer one on the way.
    if (s.r.showAuxiliaryLine.value)
        segment(s.data.auxiliaryPath, QPointF(x - 100, y0 + 100), QPointF(x - 175, y0 + 175));
    if (s.r.showLength.value) {
        const QString text = s.rule(value("[1] Len = ", 100));
        s.label(text, QRect(x, y0, s.tw(text) + 20, s.fh + 10));
    }
    // One text serves both perpendiculars; the two boxes start at their far ends, (x - 75, y0 +
    // 275) and (x - 25, y0 + 225).
    if (s.r.showDistance.value) {
        const QString text = s.rule(value("[1] Dis = ", 100));
        s.label(text, QRect(x - 75, y0 + 275, s.tw(text) + 20, s.fh + 10));
        s.label(text, QRect(x - 25, y0 + 225, s.tw(text) + 20, s.fh + 10));
    }
    showPreview(s.data);
}

void LineCircleDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QPointF c(s.w / 2 - 100, s.h - 100);
    circle(s.data.path, c, 50);
    segment(s.data.path, QPointF(s.w / 2 - 200, 100), c);
    if (s.r.showCenter.value)
        s.data.path.addPath(crossMarkPath(c));
    // 314 and 7850 are the circumference and area for radius 50 with pi taken as 3.14. The text
    // ends in a line break so that the centre line can be appended directly; n below counts
    // options, not breaks, so that break adds no height.
    QString text = value("[1] R = ", 50) + QLatin1Char('\n') + value("[1] CLen = ", 314) + QLatin1Char('\n')
                   + value("[1] Area = ", 7850) + QLatin1Char('\n') + value("[1] Len = ", 100) + QLatin1Char('\n');
    if (s.r.showCenter.value)
        text += QStringLiteral("[1] Center = (%1, %2)").arg(two(c.x()), two(c.y()));
    text = s.rule(text);
    const int n = Sample::count(s.r.showCenter.value + s.r.showLength.value + s.r.showArea.value
                                + s.r.showPerimeter.value + s.r.showRadius.value);
    s.label(text, roundBox(s, text, n));
    showPreview(s.data);
}

void CircleCenterLineDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QPointF c(s.w / 2, s.h / 2);
    const QPointF a(s.w / 2 - 70, 100);
    const QPointF b(s.w / 2 + 70, 100);
    circle(s.data.path, c, 50);
    segment(s.data.path, a, b);
    // The foot of the perpendicular from the centre onto the line AB.
    QPointF foot = c;
    const QPointF d = b - a;
    const qreal dd = QPointF::dotProduct(d, d);
    // Projects the centre onto AB. With w = 600 and h = 400, a is (230, 100), d is (140, 0) and c
    // is (300, 200), so the factor is 9800 / 19600 = 0.5 and the foot is (300, 100). If a and b
    // coincided, the division would be skipped and the foot would stay at the centre.
    if (dd > 0)
        foot = a + d * (QPointF::dotProduct(c - a, d) / dd);
    segment(s.data.path, c, foot);
    if (s.r.showCenter.value)
        s.data.path.addPath(crossMarkPath(c));
    // This distance and the length of AB are computed from the drawn points, so they follow
    // changes to those points. In the example above the label shows 100.00 and 140.00.
    const qreal distance = QLineF(c, foot).length();
    QString text = value("[1] R = ", 50) + QLatin1Char('\n') + value("[1] CLen = ", 314) + QLatin1Char('\n')
                   + value("[1] Area = ", 7850) + QLatin1Char('\n') + value("[1] Len = ", QLineF(a, b).length())
                   + QLatin1Char('\n') + value("[1] Dis = ", distance) + QLatin1Char('\n');
    if (s.r.showCenter.value)
        text += QStringLiteral("[1] Center = (%1, %2)").arg(two(c.x()), two(c.y()));
    text = s.rule(text);
    const int n = Sample::count(s.r.showCenter.value + s.r.showDistance.value + s.r.showLength.value
                                + s.r.showArea.value + s.r.showPerimeter.value + s.r.showRadius.value);
    const int mw = s.mw(text);
    // The same placement as roundBox, moved a further 30 right and 20 down.
    s.label(text, QRect(s.W + (s.w - mw + 200) / 2 + 30, (s.h - s.fh * n) / 2 + 20, mw, s.fh * n));
    showPreview(s.data);
}

void TwoCircleDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString text = s.rule(value("[1] R1 = ", 50) + QLatin1Char('\n') + value("[1] CLen1 = ", 314)
                                + QLatin1Char('\n') + value("[1] Area1 = ", 7850) + QLatin1Char('\n')
                                + value("[1] R2 = ", 50) + QLatin1Char('\n') + value("[1] CLen2 = ", 314)
                                + QLatin1Char('\n') + value("[1] Area2 = ", 7850) + QLatin1Char('\n')
                                + value("[1] Dis  = ", 100));
    // Radius, perimeter and area each fill two lines, one per circle, while the distance fills
    // one. With everything shown n is 7.
    const int n = Sample::count(s.r.showDistance.value
                                + 2 * (s.r.showRadius.value + s.r.showPerimeter.value + s.r.showArea.value));
    const QRect box = roundBox(s, text, n);
    // The circles hang on the label box horizontally but on the preview's edges vertically: one is
    // centred 100 below the top, the other 100 above the bottom.
    const QPointF c1(box.x() - 200, 100);
    const QPointF c2(box.x() - 100, s.h - 100);
    circle(s.data.path, c1, 50);
    circle(s.data.path, c2, 50);
    segment(s.data.path, c1, c2);
    s.label(text, box);
    showPreview(s.data);
}

void RectDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y0 = (s.h - 200) / 2;
    QString text = value("[1] Wid = ", 200) + QLatin1Char('\n') + value("[1] Hei = ", 200) + QLatin1Char('\n')
                   + value("[1] CLen = ", 800) + QLatin1Char('\n') + value("[1] Area= ", 40000);
    // The centre line must be in the text before the box is measured, because it can widen the box
    // and the square is then placed from the box. Its x is therefore worked out from the preview's
    // width and not read from the square.
    if (s.r.showCenter.value)
        text += QLatin1Char('\n')
                + QStringLiteral("[1] Center = (%1, %2)").arg(two(s.w / 2 - 110 - s.W), two(y0 + 100));
    text = s.rule(text);
    const int n = Sample::count(s.r.showCenter.value + s.r.showArea.value + s.r.showPerimeter.value
                                + s.r.showHeight.value + s.r.showWidth.value);
    const QRect box = roundBox(s, text, n);
    // The right edge of the square ends 10 plus the line width left of the label box. The label's
    // 800 and 40000 belong to this side of 200.
    const QRectF square(box.x() - 210 - s.W, y0, 200, 200);
    s.data.path.addRect(square);
    if (s.r.showCenter.value)
        s.data.path.addPath(crossMarkPath(square.center()));
    s.label(text, box);
    showPreview(s.data);
}

void ThreePointRectDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const int y1 = (s.h - 150) / 2;
    const int n = Sample::count(s.r.showCenter.value + s.r.showArea.value + s.r.showPerimeter.value
                                + s.r.showHeight.value + s.r.showWidth.value);
    // Shared by the two passes below: the first finds an x to write into the centre line, the
    // second places the finished text. The shift to the right is 75 here, not roundBox's 100.
    const auto boxOf = [&s, n](const QString &text) {
        const int mw = s.mw(text);
        return QRect((s.w - mw + 150) / 2 + s.W, (s.h - s.fh * n) / 2, mw, s.fh * n);
    };
    QString text = value("[1] Wid = ", 150) + QLatin1Char('\n') + value("[1] Hei = ", 150) + QLatin1Char('\n')
                   + value("[1] CLen = ", 600) + QLatin1Char('\n') + value("[1] Area= ", 22500);
    const bool centre = s.r.showCenter.enabled && s.r.showCenter.value;
    if (centre) {
        const int x = boxOf(s.rule(text)).x() - 160 - s.W;
        text += QLatin1Char('\n') + QStringLiteral("[1] Center = (%1, %2)").arg(two(x), two(y1 + 100));
    }
    text = s.rule(text);
    const QRect box = boxOf(text);
    const int x = box.x() - 160 - s.W;
    // Top, right, left and bottom corner of a square standing on its tip. The path draws a-b on
    // its own and then goes from a by way of c and d to b, which completes the outline.
    const QPointF a(x, y1), b(x + 100, y1 + 100), c(x - 100, y1 + 100), d(x, y1 + 200);
    segment(s.data.path, a, b);
    s.data.path.moveTo(a);
    s.data.path.lineTo(c);
    s.data.path.lineTo(d);
    s.data.path.lineTo(b);
    if (centre)
        s.data.path.addPath(crossMarkPath(QPointF(x, y1 + 100)));
    s.label(text, box);
    showPreview(s.data);
}

void PolyDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const qreal rho = std::min(s.w, s.h) / 3.0;
    // The side comes from the panel's own size, whereas the radius above comes from the preview
    // widget's. The side feeds the label's numbers and the position of the box; the radius feeds
    // the drawn hexagon.
    const int side = int(std::min(width(), height()) / 3);
    const QString text =
        s.rule(value("[1] CLen = ", 2 * side + 400) + QLatin1Char('\n') + value("[1] Area = ", 200 * side));
    const int n = Sample::count(s.r.showArea.value + s.r.showPerimeter.value);
    const int mw = s.mw(text);
    const QRect box(s.W + (2 * side - mw + s.w) / 2, (s.h - s.fh * n) / 2, mw, s.fh * n);
    // The first corner lies at angle 0, directly right of the centre, so the hexagon ends 20 plus
    // the line width before the label box.
    const QPointF centre(box.x() - rho - s.W - 20, s.h / 2);
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        const qreal angle = qDegreesToRadians(60.0 * i);
        hexagon << centre + rho * QPointF(std::cos(angle), std::sin(angle));
    }
    // addPolygon leaves its subpath open, so the first corner is repeated to draw the sixth side.
    hexagon << hexagon.first();
    s.data.path.addPolygon(hexagon);
    s.label(text, box);
    showPreview(s.data);
}

void CircleDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString four = value("[1] R = ", 100) + QLatin1Char('\n') + value("[1] D = ", 200) + QLatin1Char('\n')
                         + value("[1] CLen = ", 628) + QLatin1Char('\n') + value("[1] Area = ", 31400);
    const int n = Sample::count(s.r.showCenter.value + s.r.showDiameter.value + s.r.showArea.value
                                + s.r.showPerimeter.value + s.r.showRadius.value);
    // First pass without the centre line, used for its x alone. If the centre is the one option
    // shown, n - 1 is 0 and count lifts it back to 1.
    const QRect first = roundBox(s, s.rule(four), Sample::count(n - s.r.showCenter.value));
    const int x = first.x() - 110 - s.W;
    const int y = s.h / 2;
    const QString text = s.rule(four + QLatin1Char('\n') + QStringLiteral("[1] Center = (") + two(x)
                                + QStringLiteral(", ") + two(y) + QStringLiteral(")"));
    const QRect box = roundBox(s, text, n);
    // Placed from the final box, since the centre line may be the widest and move the box to the
    // left. The circle's right edge then keeps its gap of 10 plus the line width to the label.
    const QPointF c(box.x() - 110 - s.W, s.h / 2);
    circle(s.data.path, c, 100);
    if (s.r.showCenter.value)
        s.data.path.addPath(crossMarkPath(c));
    s.label(text, box);
    showPreview(s.data);
}

void CenterRadiusConcentricCircleDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString six = value("[1] R1 = ", 100) + QLatin1Char('\n') + value("[1] CLen1 = ", 628) + QLatin1Char('\n')
                        + value("[1] Area1 = ", 31400) + QLatin1Char('\n') + value("[1] R2 = ", 50)
                        + QLatin1Char('\n') + value("[1] CLen2 = ", 314) + QLatin1Char('\n')
                        + value("[1] Area2 = ", 15700);
    const int n = Sample::count(s.r.showCenter.value
                                + 2 * (s.r.showRadius.value + s.r.showPerimeter.value + s.r.showArea.value));
    // The position comes from the text before the centre line is added. Figure and label therefore
    // share one c, and the coordinates written are those of the drawn centre; the final text
    // changes just the size of the box.
    const QRect first = roundBox(s, six, n);
    const QPointF c(first.x() - 110 - s.W, s.h / 2);
    QString text = six + QLatin1Char('\n');
    if (s.r.showCenter.value)
        text += QStringLiteral("[1] Center = (") + two(c.x()) + QStringLiteral(", ") + two(c.y()) + QStringLiteral(")");
    text = s.rule(text);
    circle(s.data.path, c, 100);
    circle(s.data.path, c, 50);
    if (s.r.showCenter.value)
        s.data.path.addPath(crossMarkPath(c));
    s.label(text, QRect(first.x(), first.y(), s.mw(text), s.fh * Sample::lines(text)));
    showPreview(s.data);
}

void FourPointConcentricCircleDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString base = value("[1] R1 = ", 100) + QLatin1Char('\n') + value("[1] CLen1 = ", 628)
                         + QLatin1Char('\n') + value("[1] Area1 = ", 31400) + QLatin1Char('\n')
                         + value("[1] R2 = ", 50) + QLatin1Char('\n') + value("[1] CLen2 = ", 314)
                         + QLatin1Char('\n') + value("[1] Area2 = ", 15700) + QLatin1Char('\n')
                         + QStringLiteral("[1] Dis = 50pix\n");
    // Options are applied before measuring, and the height then comes from the line breaks left in
    // the text instead of from a sum of flags. base itself stays unruled, because the full label
    // is built from it next.
    const QString ruledBase = s.rule(base);
    const int x = roundBox(s, ruledBase, Sample::lines(ruledBase)).x() - 110 - s.W;
    const QString text = s.rule(base + QStringLiteral("[1] Center = (") + two(x) + QStringLiteral(", ")
                                + two(s.h / 2) + QStringLiteral(")"));
    const QRect box = roundBox(s, text, Sample::lines(text));
    const QPointF c(box.x() - 110 - s.W, s.h / 2);
    circle(s.data.path, c, 100);
    circle(s.data.path, c, 50);
    if (s.r.showCenter.value)
        s.data.path.addPath(crossMarkPath(c));
    s.label(text, box);
    showPreview(s.data);
}

void TwoPointEllipseDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString text = s.rule(QStringLiteral("[1] D1 = 202pix\n[1] D2 = 112pix\n[1] CLen = 532pix\n"
                                               "[1] Area = 17769pix\n[1] Eccentricity = 0.5"));
    // showDiameter counts twice because D1 and D2 have a line each; with everything shown n is 5.
    const int n = Sample::count(s.r.showEccentricity.value + 2 * s.r.showDiameter.value + s.r.showPerimeter.value
                                + s.r.showArea.value);
    const QRect box = roundBox(s, text, n);
    s.data.path.addEllipse(QPointF(box.x() - 110 - s.W, s.h / 2), 100, 50);
    s.label(text, box);
    showPreview(s.data);
}

void ArcDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString text = s.rule(QStringLiteral("[1] Radian = 180rad\n") + value("[1] CLen = ", 628)
                                + QLatin1Char('\n') + value("[1] R = ", 100));
    const int n = Sample::count(s.r.showRadian.value + s.r.showRadius.value + s.r.showPerimeter.value);
    const QRect box = roundBox(s, text, n);
    const int y1 = (s.h - 100) / 2;
    const int x = box.x() - 210 - s.W;
    // arcTo joins the current position to the start of the arc with a straight line. Moving first
    // to the point at angle 0, the right end of the circle, keeps that line from appearing. The
    // sweep of 180 degrees runs counter-clockwise, so the upper half is drawn.
    s.data.path.moveTo(x + 200, y1 + 100);
    s.data.path.arcTo(QRectF(x, y1, 200, 200), 0, 180);
    s.label(text, box);
    showPreview(s.data);
}

void FourAngleDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString text = s.rule(QStringLiteral("[1] Angle = 45\n"));
    const int mw = s.mw(text);
    const QRect box((s.w - mw + 100) / 2, (s.h - s.fh) / 2, mw, s.fh);
    // The sine of 45 radians, as the sample has always drawn it.
    const QPointF v(box.x() - 110 - s.W, int((s.h + 100 * std::sin(45.0)) / 2));
    QLineF ray(v, v + QPointF(100, 0));
    segment(s.data.path, ray.p1(), ray.p2());
    // Turns the ray about its start and keeps its length of 100; angles run counter-clockwise, so
    // it now points to the upper right. The horizontal side must already be in the path, as the
    // same object is changed here.
    ray.setAngle(45);
    segment(s.data.path, ray.p1(), ray.p2());
    s.label(text, box);
    showPreview(s.data);
}

void PositionDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    // This text does not pass through rule; showPosition alone decides between the sample and an
    // empty text. The cross is drawn in both cases.
    const QString text = s.r.showPosition.value ? QStringLiteral("(10,10)") : QString();
    const int mw = s.mw(text);
    const QRect box((s.w - mw) / 2, s.h / 2, mw, s.fh);
    const int x = box.x() - 10;
    segment(s.data.path, QPointF(x, s.h / 2 + 7), QPointF(x, s.h / 2 - 7));
    segment(s.data.path, QPointF(x - 7, s.h / 2), QPointF(x + 7, s.h / 2));
    s.label(text, box);
    showPreview(s.data);
}

void SerialNumberDrawSetWidget::setDrawGraphicsInfo()
{
    Sample s(this, labelFont(m_info));
    const QString text = s.r.showSeriaNumber.value ? QStringLiteral("1") : QString();
    const int mw = s.mw(text);
    const QRect box((s.w - mw) / 2, (s.h + s.W - s.fh) / 2, mw, s.fh);
    // A rectangle of 1 by 1 marks the point, centred above the number. Its distance from the text
    // grows with the line width, so a thick pen stays clear of the number.
    s.data.path.addRect(QRectF((s.w - s.W) / 2, box.y() - 10 - s.W, 1, 1));
    s.label(text, box);
    showPreview(s.data);
}
