// Glyphs laid from kept coverage maps give Qt's own pixels, bit for bit:
// at every fraction of a pixel, in several fonts and colours, over nothing,
// translucent and opaque ground, inside a clip; what it cannot lay as Qt
// does is left to Qt, and switched off it lays nothing.
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextLayout>
#include <QtTest>

#include "render/GlyphCompositor.h"

namespace {

QImage ground(QSize size, int kind)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (kind == 1) {
        p.fillRect(image.rect(), QColor(40, 90, 160, 110));
    } else if (kind == 2) {
        QLinearGradient g(0, 0, size.width(), 0);
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(5, 60, 20));
        p.fillRect(image.rect(), g);
    }
    return image;
}

// Glyph runs of a line of text as a label lays it out.
QList<QGlyphRun> runsOf(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    return layout.glyphRuns();
}

QGlyphRun shifted(const QGlyphRun &run, const QPointF &by)
{
    QVector<QPointF> at = run.positions();
    for (QPointF &p : at)
        p += by;
    QGlyphRun out = run;
    out.setPositions(at);
    return out;
}

} // namespace

class TestGlyphCompositor : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
    void cornerGlyphsStayInThePicture();
    void leftToQt_data();
    void leftToQt();
    void switchedOffLeavesEveryRunToQt();
};

void TestGlyphCompositor::sameAsQt_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("groundKind");
    // Null: not clipped.
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<qreal>("zoom");
    // How the rows are blended (GlyphCompositor::Blending; where the processor can).
    QTest::addColumn<int>("blending");
    QFont plain = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    plain.setPixelSize(12);
    QFont bold = plain;
    bold.setBold(true);
    bold.setPixelSize(17);
    QFont italic = plain;
    italic.setItalic(true);
    italic.setPixelSize(9);
    const QColor dark(10, 20, 30), light(255, 255, 255), translucent(250, 150, 20, 140);
    const QRect none, clipped(37, 21, 301, 190);
    struct Case
    {
        const char *name;
        QFont font;
        QColor colour;
        int groundKind;
        QRect clip;
        qreal zoom;
    };
    const Case cases[] = {
        {"12 px, dark, on nothing", plain, dark, 0, none, 1.0},
        {"12 px, translucent, on translucent, clipped", plain, translucent, 1, clipped, 1.0},
        {"17 px bold, white, on opaque", bold, light, 2, none, 1.0},
        {"17 px bold, translucent, on opaque, clipped", bold, translucent, 2, clipped, 1.0},
        {"9 px italic, dark, on opaque, clipped", italic, dark, 2, clipped, 1.0},
        // Labels in a zoomed view: their font sized for the zoom, drawn under it.
        {"11 px zoomed 1.1, dark, on opaque", plain, dark, 2, none, 1.1},
        {"9 px italic zoomed 1.331, translucent, clipped", italic, translucent, 1, clipped, 1.331},
        {"17 px bold zoomed 0.83, white, on nothing", bold, light, 0, none, 0.83},
        // A pan's strip, and a thin row: most of a run's glyphs lie outside.
        {"12 px, dark, on opaque, a strip 7 px across", plain, dark, 2, QRect(201, 0, 7, 260), 1.0},
        {"9 px italic zoomed 1.331, translucent, a row 3 px down", italic, translucent, 1, QRect(0, 120, 420, 3),
         1.331},
    };
    using Blending = GlyphCompositor::Blending;
    const std::pair<Blending, const char *> blendings[] = {
        {Blending::Four, "four at a time"},
        {Blending::EightAvx2, "eight at a time, AVX2 masks"},
        {Blending::EightAvx512, "eight at a time, AVX-512 masks"},
    };
    for (const auto &[blending, way] : blendings) {
        for (const Case &c : cases) {
            QTest::addRow("%s, %s", c.name, way) << c.font << c.colour << c.groundKind << c.clip << c.zoom
                                                  << int(blending);
        }
    }
}

void TestGlyphCompositor::sameAsQt()
{
    QFETCH(QFont, font);
    QFETCH(QColor, colour);
    QFETCH(int, groundKind);
    QFETCH(QRect, clip);
    QFETCH(qreal, zoom);
    QFETCH(int, blending);
    const auto way = GlyphCompositor::Blending(blending);
    if (GlyphCompositor::setBlending(way) != way)
        QSKIP("this processor has no such blending");
    const QList<QGlyphRun> runs = runsOf(font, QStringLiteral("Length 1234.56 µm  Area: 98,7 %  W/j{g}"));
    QVERIFY(!runs.isEmpty());
    const QImage start = ground(QSize(420, 260), groundKind);
    QImage byQt = start, byThis = start;
    const bool clipped = !clip.isNull();
    if (!clipped)
        clip = start.rect();
    QRandomGenerator random(7);
    int drawn = 0;
    // Every fraction of a pixel across, and of a row down, over a few
    // hundred placements; the painter's shift carries fractions too, and
    // its scale is the view's zoom.
    for (int i = 0; i < 240; ++i) {
        // Some run off the picture's left or top edge.
        const QPointF at((-20 + random.bounded(320.0) + (i % 64) / 64.0) / zoom, (-4 + random.bounded(250.0)) / zoom);
        const QTransform shift(zoom, 0, 0, zoom, random.bounded(3.0), random.bounded(3.0));
        for (const QGlyphRun &run : runs) {
            const QGlyphRun placed = shifted(run, at);
            {
                QPainter p(&byQt);
                p.setRenderHint(QPainter::TextAntialiasing);
                if (clipped)
                    p.setClipRect(clip);
                p.setTransform(shift);
                p.setPen(colour);
                p.drawGlyphRun(QPointF(), placed);
            }
            QPainter p(&byThis);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setTransform(shift);
            p.setPen(colour);
            if (GlyphCompositor::forThisThread().draw(&byThis, clip, p, placed)) {
                ++drawn;
            } else {
                // Left to Qt, under the same clip.
                if (clipped) {
                    p.resetTransform();
                    p.setClipRect(clip);
                    p.setTransform(shift);
                }
                p.drawGlyphRun(QPointF(), placed);
            }
        }
    }
    // Only a glyph placed within a 64th of a pixel right of the left edge
    // goes to Qt (Qt draws one there at a fraction of its own): once or
    // twice in thousands.
    QVERIFY2(drawn >= 236 * runs.size(), qPrintable(QString::number(drawn)));
    int differing = 0;
    for (int y = 0; y < byQt.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(byQt.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(byThis.constScanLine(y));
        for (int x = 0; x < byQt.width(); ++x)
            differing += a[x] != b[x];
    }
    GlyphCompositor::setBlending(GlyphCompositor::fastestBlending());
    QCOMPARE(differing, 0);
    QVERIFY(byQt != start);
}

// Glyphs running off a small picture's right and bottom edges: each way of
// blending gives Qt's pixels and touches nothing past the picture's last
// pixel (what the sanitized build checks: eight pixels are moved at once).
void TestGlyphCompositor::cornerGlyphsStayInThePicture()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    const QList<QGlyphRun> runs = runsOf(font, QStringLiteral("Wjg%"));
    QVERIFY(!runs.isEmpty());
    using Blending = GlyphCompositor::Blending;
    for (Blending way : {Blending::Four, Blending::EightAvx2, Blending::EightAvx512}) {
        if (GlyphCompositor::setBlending(way) != way)
            continue;
        for (int across = 0; across < 8; ++across) {
            // The image's own buffer, exactly its pixels: nothing past it.
            const QImage start = ground(QSize(29 + across, 11), 2);
            QImage byQt = start.copy(), byThis = start.copy();
            const QPointF at(13 + across + across / 8.0, -2.7);
            for (const QGlyphRun &run : runs) {
                const QGlyphRun placed = shifted(run, at);
                {
                    QPainter p(&byQt);
                    p.setRenderHint(QPainter::TextAntialiasing);
                    p.setPen(QColor(250, 150, 20, 200));
                    p.drawGlyphRun(QPointF(), placed);
                }
                QPainter p(&byThis);
                p.setRenderHint(QPainter::TextAntialiasing);
                p.setPen(QColor(250, 150, 20, 200));
                QVERIFY(GlyphCompositor::forThisThread().draw(&byThis, byThis.rect(), p, placed));
            }
            QCOMPARE(byThis, byQt);
            QVERIFY(byQt != start);
        }
    }
    GlyphCompositor::setBlending(GlyphCompositor::fastestBlending());
}

void TestGlyphCompositor::leftToQt_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("turned") << 0;
    QTest::newRow("mirrored") << 1;
    QTest::newRow("gradient pen") << 2;
    QTest::newRow("half opacity") << 3;
    QTest::newRow("source composition") << 4;
    QTest::newRow("underlined") << 5;
    QTest::newRow("a glyph placed at the left edge") << 6;
    QTest::newRow("large font") << 7;
    QTest::newRow("no text antialiasing") << 8;
}

void TestGlyphCompositor::leftToQt()
{
    QFETCH(int, kind);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(kind == 7 ? 60 : 12);
    QGlyphRun run = shifted(runsOf(font, QStringLiteral("Ag 12")).first(),
                            QPointF(kind == 6 ? 0 : kind == 1 ? -120 : 20, 30));
    if (kind == 5)
        run.setUnderline(true);
    QImage image = ground(QSize(200, 100), 0);
    const QImage before = image;
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, kind != 8);
    p.setPen(Qt::black);
    if (kind == 0)
        p.rotate(10);
    else if (kind == 1)
        p.scale(-1, 1);
    else if (kind == 2)
        p.setPen(QPen(QLinearGradient(0, 0, 100, 0), 1));
    else if (kind == 3)
        p.setOpacity(0.5);
    else if (kind == 4)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    QVERIFY(!GlyphCompositor::forThisThread().draw(&image, image.rect(), p, run));
    p.end();
    QCOMPARE(image, before);
}

// Switched off, a run it lays otherwise is left to Qt: no picture to lay
// on is offered and nothing is drawn; switched on again, it is laid.
void TestGlyphCompositor::switchedOffLeavesEveryRunToQt()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    const QGlyphRun run = shifted(runsOf(font, QStringLiteral("Ag 12")).first(), QPointF(20.3, 30));
    QImage image = ground(QSize(200, 100), 1);
    const QImage before = image;
    GlyphCompositor &compositor = GlyphCompositor::forThisThread();
    const qint64 laid = compositor.runsLaid();
    QRect area;
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::black);
        GlyphCompositor::setEnabled(false);
        const bool offered = GlyphCompositor::imageOf(p) || GlyphCompositor::targetOf(p, &area);
        const bool drawnOff = compositor.draw(&image, image.rect(), p, run);
        GlyphCompositor::setEnabled(true);
        QVERIFY(!offered);
        QVERIFY(!drawnOff);
        QCOMPARE(image, before);
        QCOMPARE(compositor.runsLaid(), laid);
        QCOMPARE(GlyphCompositor::targetOf(p, &area), &image);
        QVERIFY(compositor.draw(&image, image.rect(), p, run));
    }
    QVERIFY(image != before);
    QCOMPARE(compositor.runsLaid(), laid + 1);
}

QTEST_MAIN(TestGlyphCompositor)
#include "test_gui_glyph_compositor.moc"
