// The tool panels' previews against pictures built here from the sample
// geometry: a known record (blue line 3 pixels wide, green text, labels
// emptied by their display options) is set into the panel, and the
// preview's blue pixels must match those of the reference within the
// tolerance of stroking differences.
#include <QtTest>

#include "dialogs/ArrowType.h"
#include "dialogs/DrawGraphicsWidget.h"
#include "dialogs/ToolDrawSetWidgets.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <memory>

namespace {

// The one colour both pictures use for shapes; inked() looks for exactly this hue, so the panel
// record and the reference pen must share it.
const QColor Blue(0, 0, 255);
constexpr int W = 3;

// Tells a shape pixel from background and label. Blue blended into white keeps blue at 255 while
// red and green fall, so a half covered pixel (127, 127, 255) is not inked and one about two
// thirds covered is. White fails on red, and the label green (0, 160, 0) fails on blue.
bool inked(QRgb p)
{
    return qBlue(p) > 128 && qRed(p) < 100 && qGreen(p) < 100;
}

struct Compared
{
    int reference = 0;
    int mismatched = 0;
};

// Walks the reference's area, so actual must be at least as large. A pixel counts as mismatched in
// either direction, missing from the preview or extra in it, while only the reference's ink is
// totalled.
Compared compare(const QImage &actual, const QImage &reference)
{
    Compared c;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const bool r = inked(reference.pixel(x, y));
            c.reference += r;
            c.mismatched += r != inked(actual.pixel(x, y));
        }
    }
    return c;
}

QPen shapePen()
{
    // The square cap lengthens each open line by half the width, 1.5 pixels, at both ends.
    return QPen(QBrush(Blue), W, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

void cross(QPainter &p, const QPointF &c)
{
    p.drawLine(QPointF(c.x() - 7, c.y() + 7), QPointF(c.x() + 7, c.y() - 7));
    p.drawLine(QPointF(c.x() - 7, c.y() - 7), QPointF(c.x() + 7, c.y() + 7));
}

// An arrow head at tip, wings 10 long at 30 degrees from the line.
void head(QPainter &p, const QPointF &from, const QPointF &tip, bool closed)
{
    // Unit vector from the tip back along the line; the two points must differ, or the length
    // divided by is zero. Turning it by plus and minus 30 degrees gives the wings a and b.
    const QPointF u = (from - tip) / QLineF(from, tip).length();
    const qreal c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const QPointF a = tip + 10 * QPointF(u.x() * c - u.y() * s, u.x() * s + u.y() * c);
    const QPointF b = tip + 10 * QPointF(u.x() * c + u.y() * s, -u.x() * s + u.y() * c);
    QPolygonF polygon;
    polygon << a << tip << b;
    if (closed) {
        // The brush is saved and restored so that a filled head does not leave later shapes of the
        // same reference filled.
        p.save();
        p.setBrush(Blue);
        p.drawPolygon(polygon);
        p.restore();
    } else {
        p.drawPolyline(polygon);
    }
}

using Reference = std::function<void(QPainter &, int w, int h)>;
using Setup = std::function<void(DrawGraphicsInfo &)>;

} // namespace

// Lets the std::function types travel through the QVariant based test columns and QFETCH. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Reference)
Q_DECLARE_METATYPE(Setup)

class TestToolPreviews : public QObject
{
    Q_OBJECT

private slots:
    void preview_data();
    void preview();
    void endPointSamples();
};

// Each row pairs a change to the record with a painter for the picture it should give. Setups
// state only what differs from the defaults preview() assigns before calling them.
void TestToolPreviews::preview_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Reference>("reference");

    // The straight line's sample: (x0 + 50, y0 + 50) to (x0 - 50, y0 + 150).
    const auto lineEnds = [](int w, int h) {
        // Integer division throughout. For a preview of 900 by 700, x0 = 300 and y0 = 300, so the
        // ends are (350, 350) and (250, 450).
        const int x0 = (w - 100) / 2 - 100, y0 = (h - 100) / 2;
        return std::make_pair(QPointF(x0 + 50, y0 + 50), QPointF(x0 - 50, y0 + 150));
    };
    QTest::newRow("line, crosses") << 4 << Setup([](DrawGraphicsInfo &) {})
                                   << Reference([lineEnds](QPainter &p, int w, int h) {
                                          const auto [a, b] = lineEnds(w, h);
                                          p.drawLine(a, b);
                                          cross(p, a);
                                          cross(p, b);
                                      });
    QTest::newRow("line, filled arrows") << 4 << Setup([](DrawGraphicsInfo &r) {
        // With the arrow on, shape 3 replaces the default crosses by filled heads, whose tips lie
        // on the line's ends and point outwards.
        r.showArrow.value = true;
        r.pointShape.value = 3;
    }) << Reference([lineEnds](QPainter &p, int w, int h) {
        const auto [a, b] = lineEnds(w, h);
        p.drawLine(a, b);
        head(p, b, a, true);
        head(p, a, b, true);
    });
    // The arrow display stays off from the defaults, so shape 4 must leave the bare line: neither
    // heads nor crosses.
    QTest::newRow("line, open arrows, no marks without arrow")
        << 4 << Setup([](DrawGraphicsInfo &r) { r.pointShape.value = 4; })
        << Reference([lineEnds](QPainter &p, int w, int h) {
               const auto [a, b] = lineEnds(w, h);
               p.drawLine(a, b);
           });
    QTest::newRow("line, guides across") << 4 << Setup([](DrawGraphicsInfo &r) {
        r.pointShape.value = 5;
        r.showPaintGuideLine.value = 2;
    }) << Reference([lineEnds](QPainter &p, int w, int h) {
        const auto [a, b] = lineEnds(w, h);
        p.drawLine(a, b);
        // Perpendicular to the sample (a slope of 1), through each end, to the borders.
        for (const QPointF &e : {a, b})
            p.drawLine(QPointF(e.x() - 1000, e.y() - 1000), QPointF(e.x() + 1000, e.y() + 1000));
    });
    QTest::newRow("horizontal line, ticks") << 6 << Setup([](DrawGraphicsInfo &r) {
        r.showArrow.value = true;
        r.pointShape.value = 5;
    }) << Reference([](QPainter &p, int w, int h) {
        // Integer halves again: 900 wide puts the ends at x = 300 and x = 600.
        const QPointF a((w - 300) / 2, h / 2), b((w - 300) / 2 + 300, h / 2);
        p.drawLine(a, b);
        p.drawLine(a + QPointF(0, -7), a + QPointF(0, 7));
        p.drawLine(b + QPointF(0, -7), b + QPointF(0, 7));
    });
    // The round tools: an empty label at x = W + (w + 200) / 2.
    QTest::newRow("circle, filled opaque") << 20 << Setup([](DrawGraphicsInfo &r) {
        r.fillColor.value = Blue;
        // Overrides the default of 0, at which the fill colour would not show.
        r.fillTransparency.value = 255;
    }) << Reference([](QPainter &p, int w, int h) {
        p.setBrush(Blue);
        // W cancels out: at 900 wide the centre is 550 - 110 = 440, ten pixels left of the middle.
        p.drawEllipse(QPointF(W + (w + 200) / 2 - 110 - W, h / 2), 100, 100);
    });
    // Sets the colour but leaves fillTransparency at 0, so just the outline is expected.
    QTest::newRow("circle, fill invisible") << 20 << Setup([](DrawGraphicsInfo &r) { r.fillColor.value = Blue; })
                                            << Reference([](QPainter &p, int w, int h) {
                                                   p.drawEllipse(QPointF(W + (w + 200) / 2 - 110 - W, h / 2), 100, 100);
                                               });
    QTest::newRow("rectangle") << 17 << Setup([](DrawGraphicsInfo &) {}) << Reference([](QPainter &p, int w, int h) {
        // The same box as the circle's: at 900 wide, x runs from 340 to 540.
        p.drawRect(QRectF(W + (w + 200) / 2 - 210 - W, (h - 200) / 2, 200, 200));
    });
    QTest::newRow("arc") << 19 << Setup([](DrawGraphicsInfo &) {}) << Reference([](QPainter &p, int w, int h) {
        const int x = W + (w + 200) / 2 - 210 - W, y1 = (h - 100) / 2;
        // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this is the upper half of the ellipse.
        p.drawArc(QRectF(x, y1, 200, 200), 0, 180 * 16);
    });
    QTest::newRow("angle") << 15 << Setup([](DrawGraphicsInfo &) {}) << Reference([](QPainter &p, int w, int h) {
        const QPointF v((w + 100) / 2 - 110 - W, int((h + 100 * std::sin(45.0)) / 2));
        p.drawLine(v, v + QPointF(100, 0));
        // The sine is negated because y grows downwards; the arm ends about 70.7 pixels right of
        // and above the vertex.
        p.drawLine(v, v + QPointF(100 * std::cos(M_PI / 4), -100 * std::sin(M_PI / 4)));
    });
    QTest::newRow("position") << 35 << Setup([](DrawGraphicsInfo &) {}) << Reference([](QPainter &p, int w, int h) {
        const QPointF c(w / 2 - 10, h / 2);
        p.drawLine(c + QPointF(0, 7), c - QPointF(0, 7));
        p.drawLine(c - QPointF(7, 0), c + QPointF(7, 0));
    });
}

void TestToolPreviews::preview()
{
    QFETCH(int, drawType);
    QFETCH(Setup, setup);
    QFETCH(Reference, reference);
    std::unique_ptr<DrawSetWidget> panel(createToolPanel(drawType));
    panel->resize(900, 700);
    panel->show();
    // The preview's size is read below, so the window has to be shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));

    DrawGraphicsInfo r;
    panel->saveInfo(r);
    // Every value display off empties the labels; the arrow off, crosses
    // at the ends of straight lines.
    for (int option = 0; option < DrawGraphicsInfo::BoolCount; ++option)
        r.setValueAt(option, false);
    r.color.value = Blue;
    r.textColor.value = QColor(0, 160, 0);
    r.width.value = W;
    r.style.value = Qt::SolidLine;
    // Shape 2 with the arrow off gives the crosses expected by the plain line row.
    r.pointShape.value = 2;
    r.showPaintGuideLine.value = 0;
    r.auxiliaryLineLength.value = 0;
    r.fillTransparency.value = 0;
    // Runs after the defaults, so a row's values win, and before setInfo(), so that they reach the
    // panel.
    setup(r);
    panel->setInfo(r);
    panel->applyInfoToWidgets();
    panel->refreshPreview();

    DrawGraphicsWidget *preview = panel->graphicsWidget();
    // Large enough for the widest sample, the 300 pixel horizontal line, to fit.
    QVERIFY(preview->width() > 400 && preview->height() > 300);
    for (const QString &label : preview->labels())
        QVERIFY2(label.isEmpty(), qPrintable(label));
    QImage actual(preview->size(), QImage::Format_ARGB32);
    actual.fill(Qt::white);
    // DrawChildren without DrawWindowBackground leaves the white fill in place wherever the widget
    // itself paints nothing.
    preview->render(&actual, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected(preview->size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        // The block ends the painter before compare() reads the image. Antialiasing is off by
        // default here, one source of the stroking differences tolerated below.
        QPainter p(&expected);
        p.setPen(shapePen());
        reference(p, preview->width(), preview->height());
    }
    const Compared c = compare(actual, expected);
    // Guards the tolerance: with so few reference pixels a blank preview could pass. At 51 pixels
    // the limit is 2 + 20 = 22, so a blank preview, with 51 mismatches, fails.
    QVERIFY2(c.reference > 50, qPrintable(QString::number(c.reference)));
    // One twentieth of the reference's ink plus 20: 1000 pixels allow 70 mismatches.
    QVERIFY2(c.mismatched <= c.reference / 20 + 20,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(c.mismatched).arg(c.reference)));
}

// The picker's end-point samples: filled heads are filled, open ones not,
// unknown shapes paint nothing.
void TestToolPreviews::endPointSamples()
{
    ArrowType sample;
    // The sampled coordinates below hold for this size only.
    sample.resize(120, 20);
    QPalette palette = sample.palette();
    // The sample is expected to paint in the palette's text colour; blue makes it visible to
    // inked().
    palette.setColor(QPalette::Text, Blue);
    sample.setPalette(palette);
    // Renders a fresh white image for each shape, so no ink carries over from the one before.
    const auto draw = [&sample](int shape) {
        sample.setPointShape(shape);
        QImage image(sample.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        sample.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const auto count = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += inked(image.pixel(x, y));
        return n;
    };
    // Inside the left head, 5 pixels from its tip at (3, 10).
    QVERIFY(inked(draw(3).pixel(8, 8)));
    // The same pixel lies between the wings of an open head and must stay white.
    QVERIFY(!inked(draw(4).pixel(8, 8)));
    QVERIFY(count(draw(3)) > count(draw(4)));
    QVERIFY(count(draw(2)) > 100);
    // Row 6 lies four pixels above the tip's row 10, so a line along the middle cannot ink it.
    QVERIFY(inked(draw(5).pixel(105, 6))); // tick at the right end, x = w - 15
    // 1 and 6 are the neighbours just outside the shapes 2 to 5 drawn above.
    QCOMPARE(count(draw(1)), 0);
    QCOMPARE(count(draw(6)), 0);
}

// The panels are widgets, so a QApplication must exist before any test runs.
QTEST_MAIN(TestToolPreviews)
#include "test_tool_previews.moc"
