// A paint recording replayed draws what the painter drew straight, pixel
// for pixel: each kind of drawing call, in each painter state, and the
// clips a painter sets, saves and restores, inside the clip of the painter
// that replays it and mapped by its transform; and the same on a worker
// thread, several at once, and in the bands a view's redraw is drawn in.
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <thread>
#include <vector>

#include "shapes/GlyphSink.h"
#include "render/BandedRedraw.h"
#include "render/GlyphCompositor.h"
#include "render/PaintRecording.h"

namespace {

using Drawing = std::function<void(QPainter &)>;

} // namespace

Q_DECLARE_METATYPE(Drawing)

namespace {

QImage blank()
{
    QImage image(240, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The replaying painter's own state: a shift, a scale of fractions and a
// clip of its own.
const QRect OwnClip(12, 9, 200, 150);

void setUpReplayer(QPainter &painter, bool clipped = true)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (clipped)
        painter.setClipRect(OwnClip);
    painter.translate(7, 5);
    painter.scale(1.25, 1.25);
}

// The part `from` of `whole` laid where the replaying painter's clip is,
// nothing around it.
QImage cutToOwnClip(const QImage &whole, const QRect &from = OwnClip)
{
    QImage image = blank();
    QPainter cut(&image);
    cut.setCompositionMode(QPainter::CompositionMode_Source);
    cut.drawImage(OwnClip.topLeft(), whole, from);
    return image;
}

// Drawn straight with the same transform, then cut to the replaying
// painter's clip: a replay keeps inside that clip whatever clips the
// drawing sets, replaces or turns off.
QImage straight(const Drawing &draw)
{
    QImage whole = blank();
    QPainter painter(&whole);
    setUpReplayer(painter, false);
    draw(painter);
    painter.end();
    return cutToOwnClip(whole);
}

PaintRecording record(const Drawing &draw)
{
    PaintRecording::Device device;
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return device.take();
}

QImage replayed(const PaintRecording &recording, const QRectF &cull = QRectF())
{
    QImage image = blank();
    QPainter painter(&image);
    setUpReplayer(painter);
    const QTransform before = painter.worldTransform();
    recording.replay(&painter, cull);
    // The replaying painter is left as it was.
    if (painter.worldTransform() != before || painter.clipBoundingRect() != QRectF(4, 3.2, 160, 120))
        image.fill(Qt::red);
    return image;
}

// Glyph runs as a label hands them over: to the device's sink when it has
// one, otherwise straight to the painter.
void drawGlyphs(QPainter &p, const QString &text, int pixelSize, const QPointF &at)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setPosition(at);
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (GlyphSink *sink = GlyphSink::forDevice(p.device()))
            sink->takeGlyphRun(p, run);
        else
            p.drawGlyphRun(QPointF(), run);
    }
}

QPainterPath star()
{
    QPainterPath path;
    path.moveTo(60, 10);
    path.lineTo(75, 60);
    path.lineTo(20, 28);
    path.lineTo(100, 28);
    path.lineTo(45, 60);
    path.closeSubpath();
    path.addEllipse(QRectF(90, 70, 40, 25));
    return path;
}

} // namespace

class PaintRecordingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replayDrawsAsStraight_data();
    void replayDrawsAsStraight();
    void replaysOnWorkerThreads();
    void glyphsLaidAsQtLaysThem_data();
    void glyphsLaidAsQtLaysThem();
    void nothingDrawnIsEmpty();
    void recordingsAfterDroppedOnesHoldOnlyTheirOwn();
    void bandsDrawAndLetGoOfTheirChunks();
    void bandsDrawEveryPenAsTheLayerWould_data();
    void bandsDrawEveryPenAsTheLayerWould();
};

void PaintRecordingTest::replayDrawsAsStraight_data()
{
    QTest::addColumn<Drawing>("draw");
    QTest::newRow("rectangles") << Drawing([](QPainter &p) {
        p.setPen(QPen(Qt::yellow, 1.5));
        p.setBrush(QColor(0, 0, 200, 120));
        p.drawRect(QRectF(10.5, 10.25, 50, 30));
        p.drawRect(QRect(70, 12, 40, 40));
        p.fillRect(QRectF(20, 60, 30.5, 20), QColor(200, 0, 0));
    });
    QTest::newRow("lines and points") << Drawing([](QPainter &p) {
        p.setPen(QPen(Qt::green, 0));
        p.drawLine(QLineF(3.3, 4.4, 150.1, 90.7));
        p.drawLine(QLine(10, 100, 140, 20));
        p.setPen(QPen(Qt::white, 3, Qt::DashLine, Qt::RoundCap));
        p.drawLine(QLineF(5, 120, 160, 110));
        p.setPen(QPen(Qt::cyan, 2));
        const QPointF points[] = {QPointF(30.5, 30.5), QPointF(40, 50)};
        p.drawPoints(points, 2);
        p.drawPoint(QPoint(100, 100));
    });
    QTest::newRow("ellipses, polygons, paths") << Drawing([](QPainter &p) {
        p.setPen(QPen(QColor(250, 200, 0), 2));
        p.setBrush(QColor(0, 120, 0, 90));
        p.drawEllipse(QRectF(10.5, 20.5, 60.2, 35.1));
        p.drawEllipse(QRect(90, 10, 30, 50));
        const QPolygonF triangle(QVector<QPointF>{QPointF(10, 90), QPointF(60, 120), QPointF(20, 130)});
        p.drawPolygon(triangle, Qt::WindingFill);
        p.drawPolyline(triangle.translated(60, 0));
        p.drawConvexPolygon(triangle.translated(100, -20));
        p.drawPolygon(QPolygon(QVector<QPoint>{QPoint(140, 90), QPoint(160, 130), QPoint(130, 125)}), Qt::OddEvenFill);
        p.setPen(QPen(Qt::magenta, 1.2, Qt::DotLine));
        p.drawPath(star());
    });
    QTest::newRow("state: opacity, composition, transform") << Drawing([](QPainter &p) {
        p.setOpacity(0.45);
        p.setBrush(QColor(255, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(10, 10, 80, 60));
        p.save();
        p.rotate(17);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setBrush(QColor(0, 0, 255));
        p.drawRect(QRectF(40, 20, 60, 40));
        p.restore();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QLineF(0.5, 90.5, 150.5, 60.2));
    });
    QTest::newRow("clips set, saved and restored") << Drawing([](QPainter &p) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(0, 150, 250));
        p.save();
        p.setClipRect(QRectF(20.5, 15, 70, 50));
        p.drawEllipse(QRectF(5, 5, 120, 80));
        p.save();
        p.translate(30, 10);
        p.setClipPath(star(), Qt::IntersectClip);
        p.fillRect(QRectF(0, 0, 200, 200), QColor(250, 250, 0, 160));
        p.restore();
        p.drawLine(QLineF(0, 0, 150, 110));
        p.restore();
        p.setClipRegion(QRegion(100, 60, 50, 50, QRegion::Ellipse));
        p.drawRect(QRectF(80, 40, 90, 90));
        p.setClipRect(QRectF(0, 100, 60, 40), Qt::ReplaceClip);
        p.drawRect(QRectF(10, 90, 80, 60));
        p.setClipping(false);
        p.drawLine(QLineF(0, 140, 180, 140));
    });
    QTest::newRow("glyph runs") << Drawing([](QPainter &p) {
        p.setPen(QColor(255, 255, 255));
        drawGlyphs(p, QStringLiteral("L = 231.07 µm"), 14, QPointF(10.4, 8.7));
        // The painter's state as the run is handed over: not yet the
        // engine's (it takes a changed state only with a drawing call).
        p.setPen(QColor(0, 250, 120));
        p.setOpacity(0.6);
        p.translate(20.5, 60);
        p.rotate(-12);
        drawGlyphs(p, QStringLiteral("Area 0.52 mm²"), 17, QPointF(0, 0));
        p.setClipRect(QRectF(0, 0, 40, 60));
        drawGlyphs(p, QStringLiteral("clipped"), 20, QPointF(5, 30));
    });
    QTest::newRow("text and images") << Drawing([](QPainter &p) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(QColor(240, 240, 0));
        p.drawText(QPointF(10.3, 30.6), QStringLiteral("12.5 µm, 45°"));
        font.setItalic(true);
        p.setFont(font);
        p.drawText(QRectF(10, 40, 150, 40), Qt::AlignCenter, QStringLiteral("Area"));
        QImage image(16, 12, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, qRgba(x * 16, y * 20, 128, 255));
        p.drawImage(QRectF(20, 90, 32, 24), image);
        p.drawPixmap(QPointF(70.5, 95.5), QPixmap::fromImage(image));
        p.drawTiledPixmap(QRectF(100, 80, 50, 40), QPixmap::fromImage(image), QPointF(3, 2));
    });
}

void PaintRecordingTest::replayDrawsAsStraight()
{
    QFETCH(Drawing, draw);
    const PaintRecording recording = record(draw);
    QVERIFY(!recording.isEmpty());
    QVERIFY(recording.cost() > 0);
    const QImage expected = straight(draw);
    QVERIFY(expected != blank());
    QCOMPARE(replayed(recording), expected);
    // Played twice, the same.
    QCOMPARE(replayed(recording), expected);
    // Culled (in device pixels, the replayer shifting and scaling): inside
    // the cull nothing is passed over; with the replayer's own clip as the
    // cull, nothing at all.
    QCOMPARE(replayed(recording, QRectF(OwnClip)), expected);
    const QRect half(OwnClip.x(), OwnClip.y(), OwnClip.width() / 2, OwnClip.height());
    QCOMPARE(replayed(recording, QRectF(half)).copy(half), expected.copy(half));
}

void PaintRecordingTest::replaysOnWorkerThreads()
{
    // Pens work their dashes out and texture brushes their images when
    // first drawn, into data every copy shares (and a path its vector form):
    // all of them new here, first drawn by the replays at once.
    QImage texture(8, 8, QImage::Format_ARGB32_Premultiplied);
    texture.fill(QColor(200, 30, 30));
    const Drawing draw = [texture](QPainter &p) {
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(20, 100, 200, 150));
        p.setClipPath(star());
        p.drawEllipse(QRectF(15, 12, 100, 70));
        p.setClipping(false);
        p.setPen(QPen(Qt::yellow, 2, Qt::DashDotLine));
        p.setBrush(QBrush(QPixmap::fromImage(texture)));
        // Inside the replaying painter's clip: Qt steps a dashed line from
        // where a clip cuts it.
        p.drawPath(star().translated(30, 25));
        p.drawLine(QLineF(10, 110, 150, 90));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        p.setFont(font);
        p.drawText(QPointF(20, 110), QStringLiteral("L = 231.07 µm"));
    };
    const PaintRecording recording = record(draw);
    const QImage expected = straight(draw);
    QCOMPARE(replayed(recording), expected);
    // Eight at once, all of one recording.
    std::vector<QImage> images(8);
    std::vector<std::thread> threads;
    for (QImage &image : images)
        threads.emplace_back([&recording, &image] { image = replayed(recording); });
    for (std::thread &thread : threads)
        thread.join();
    for (const QImage &image : images)
        QCOMPARE(image, expected);
}

void PaintRecordingTest::glyphsLaidAsQtLaysThem_data()
{
    // Labels as the view records them: each run under a shift of its own,
    // inside clips the view sets (a region of whole pixels, the picture's
    // rectangle under the zoom, whose edges fall between pixels).
    QTest::addColumn<Drawing>("draw");
    QTest::addColumn<bool>("laid");
    const auto labels = [](QPainter &p) {
        const QTransform zoom(1.37, 0, 0, 1.37, -3.3, 2.6);
        for (int i = 0; i < 12; ++i) {
            p.setWorldTransform(QTransform::fromTranslate(zoom.map(QPointF(i * 13.1, i * 9.7)).x(),
                                                          zoom.map(QPointF(i * 13.1, i * 9.7)).y()));
            p.setPen(i % 3 ? QColor(255, 255, 255) : QColor(250, 120, 0, 160));
            drawGlyphs(p, QStringLiteral("L = 231.07 µm"), 11 + i % 3 * 3, QPointF(2.3 + i * 0.26, 12.4));
        }
    };
    QTest::newRow("in the view's clip") << Drawing([labels](QPainter &p) {
        p.setClipRegion(QRegion(5, 4, 170, 130));
        labels(p);
    }) << true;
    QTest::newRow("in the picture's rectangle under the zoom") << Drawing([labels](QPainter &p) {
        p.setClipRegion(QRegion(5, 4, 170, 130));
        p.setWorldTransform(QTransform(1.37, 0, 0, 1.37, -3.3, 2.6));
        p.setClipRegion(QRegion(7, 6, 101, 77), Qt::IntersectClip);
        labels(p);
        p.setClipping(false);
        labels(p);
    }) << true;
    QTest::newRow("in a clip of a path (left to Qt)") << Drawing([labels](QPainter &p) {
        p.setClipPath(star());
        labels(p);
    }) << false;
}

void PaintRecordingTest::glyphsLaidAsQtLaysThem()
{
    QFETCH(Drawing, draw);
    QFETCH(bool, laid);
    const PaintRecording recording = record(draw);
    // A replayer as the bands are: no transform of its own, a rectangle.
    const auto setUp = [](QPainter &p, bool clipped) {
        p.setRenderHint(QPainter::Antialiasing);
        if (clipped)
            p.setClipRect(OwnClip);
    };
    // Drawn straight on a picture wider than the replays' (a shifted
    // replay below shows more of it).
    QImage whole(400, 300, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter p(&whole);
        setUp(p, false);
        draw(p);
    }
    const QImage expected = cutToOwnClip(whole);
    QVERIFY(expected != blank());
    const qint64 before = GlyphCompositor::forThisThread().runsLaid();
    QImage image = blank();
    {
        QPainter p(&image);
        setUp(p, true);
        recording.replay(&p);
    }
    QCOMPARE(image, expected);
    // Laid here, or left to Qt.
    QCOMPARE(GlyphCompositor::forThisThread().runsLaid() > before, laid);

    // A replayer as a band's is: shifted by whole pixels, culled to its
    // clip (device pixels). The same pixels as drawn straight so shifted.
    const QPoint shift(-30, -20);
    const QImage shifted = cutToOwnClip(whole, OwnClip.translated(-shift));
    QImage band = blank();
    {
        QPainter p(&band);
        setUp(p, true);
        p.translate(shift);
        recording.replay(&p, QRectF(OwnClip));
    }
    QCOMPARE(band, shifted);
}

void PaintRecordingTest::nothingDrawnIsEmpty()
{
    PaintRecording::Device device;
    {
        QPainter painter(&device);
        painter.setPen(Qt::red);
        painter.setClipRect(QRect(0, 0, 10, 10));
    }
    const PaintRecording none = device.take();
    QVERIFY(none.isEmpty());
    QCOMPARE(none.cost(), 0);
    // Replaying nothing draws nothing.
    QCOMPARE(replayed(none), blank());
    // The device records again after a take.
    const PaintRecording next = record([](QPainter &p) { p.drawLine(0, 0, 20, 20); });
    QVERIFY(!next.isEmpty());
}

// A dropped recording's lists are kept for the next ones: those hold what
// was drawn on them alone, and know of no wide pen or text drawn before.
void PaintRecordingTest::recordingsAfterDroppedOnesHoldOnlyTheirOwn()
{
    PaintRecording::Device device;
    device.setSizedAsLast(true);
    {
        QPainter p(&device);
        p.setPen(QPen(QColor(200, 40, 40), 5));
        for (int n = 0; n < 4000; ++n)
            p.drawLine(QPointF(n % 200, 10), QPointF(n % 200 + 30, 170));
        p.drawText(QPointF(20, 40), QStringLiteral("kept"));
    }
    PaintRecording large = device.take();
    QVERIFY(!large.drawsAlikeInAnyClip());
    const qint64 largeCost = large.cost();
    large = PaintRecording();
    const Drawing thin = [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 120, 230), 0));
        p.drawLine(QPointF(3, 170), QPointF(236, 4));
    };
    // The second one is made on the lists the first one dropped.
    for (int n = 0; n < 2; ++n) {
        {
            QPainter p(&device);
            thin(p);
        }
        const PaintRecording next = device.take();
        QVERIFY(next.drawsAlikeInAnyClip());
        QVERIFY(next.cost() < largeCost / 100);
        QCOMPARE(replayed(next), straight(thin));
    }
}

void PaintRecordingTest::bandsDrawAndLetGoOfTheirChunks()
{
    BandedRedraw bands;
    if (!bands.isAvailable())
        QSKIP("bands are drawn on two cores or more");
    // A picture a chunk holds on to while it is kept.
    QImage stamp(16, 16, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(QColor(200, 40, 40));
    const Drawing parts[] = {
        [&stamp](QPainter &p) { p.drawImage(QPointF(30.5, 20.25), stamp); },
        [](QPainter &p) {
            p.setPen(QPen(QColor(20, 120, 230), 2.5));
            p.drawPath(star());
        },
        [](QPainter &p) { p.drawLine(QPointF(3, 170), QPointF(236, 4)); },
    };
    const QRect clip(2, 3, 231, 170);
    QImage expected = blank();
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(clip);
        // Each chunk is recorded by a painter of its own.
        for (const Drawing &part : parts) {
            p.save();
            part(p);
            p.restore();
        }
    }
    const QSize size = expected.size();
    for (const bool finished : {true, false}) {
        bands.start(size, clip, QPainter::Antialiasing);
        for (const Drawing &part : parts)
            bands.add(record(part));
        if (finished) {
            QPixmap layer(size);
            layer.fill(Qt::transparent);
            bands.finish(&layer);
            QCOMPARE(layer.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
        } else {
            bands.cancel();
        }
        // Whether put together or dropped, the drawing's chunks are freed.
        QTRY_VERIFY_WITH_TIMEOUT(stamp.isDetached(), 10000);
    }
    // A drawing given nothing lays its area down empty, not the bands'
    // pictures of the drawing before.
    bands.start(size, clip, QPainter::Antialiasing);
    QPixmap layer(size);
    // Filled transparent first, the layer keeps an alpha channel.
    layer.fill(Qt::transparent);
    QPainter(&layer).fillRect(layer.rect(), Qt::white);
    bands.finish(&layer);
    QImage cleared(size, QImage::Format_ARGB32_Premultiplied);
    cleared.fill(Qt::white);
    {
        QPainter p(&cleared);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(clip, Qt::transparent);
    }
    QCOMPARE(layer.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), cleared);
}

void PaintRecordingTest::bandsDrawEveryPenAsTheLayerWould_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("antialiased");
    // Whether the chunk draws alike under any clip (its bands then clip to
    // their own rows).
    QTest::addColumn<bool>("alike");
    const QColor colour(200, 30, 30);
    QPen cosmetic(colour, 1);
    cosmetic.setCosmetic(true);
    for (const bool aa : {false, true}) {
        const auto row = [aa](const char *name) -> QTestData & {
            return QTest::addRow("%s%s", name, aa ? ", antialiased" : "");
        };
        row("no width") << QPen(colour, 0) << 1.0 << aa << true;
        row("a pixel") << QPen(colour, 1) << 1.0 << aa << true;
        row("a pixel, dashed") << QPen(colour, 1, Qt::DashLine) << 1.0 << aa << true;
        row("a pixel at half size") << QPen(colour, 1) << 0.5 << aa << true;
        row("a cosmetic pixel at three times") << cosmetic << 3.0 << aa << true;
        row("a pixel at twice") << QPen(colour, 1) << 2.0 << aa << false;
        row("a pixel a hair over") << QPen(colour, 1) << 1.0000001 << aa << false;
        row("two pixels") << QPen(colour, 2) << 1.0 << aa << false;
        row("three pixels, dashed") << QPen(colour, 3, Qt::DashLine) << 1.0 << aa << false;
    }
}

// Lines, an outline and an ellipse across the whole layer, through every
// band: put together, the bands are the layer drawn at once, to the pixel,
// whether they clipped to their own rows or not.
void PaintRecordingTest::bandsDrawEveryPenAsTheLayerWould()
{
    BandedRedraw bands;
    if (!bands.isAvailable())
        QSKIP("bands are drawn on two cores or more");
    QFETCH(QPen, pen);
    QFETCH(qreal, scale);
    QFETCH(bool, antialiased);
    QFETCH(bool, alike);
    const Drawing draw = [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        p.scale(scale, scale);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QRandomGenerator random(11);
        const auto at = [&] {
            return QPointF(random.generateDouble() * 480 - 40, random.generateDouble() * 380 - 40) / scale;
        };
        for (int i = 0; i < 40; ++i)
            p.drawLine(QLineF(at(), at()));
        QPainterPath outline(at());
        for (int i = 0; i < 5; ++i)
            outline.lineTo(at());
        p.drawPath(outline);
        p.drawEllipse(at(), 150 / scale, 90 / scale);
    };
    const QSize size(400, 300);
    const QRect clip(3, 2, 391, 293);
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setClipRect(clip);
        draw(p);
    }
    const PaintRecording recording = record(draw);
    QCOMPARE(recording.drawsAlikeInAnyClip(), alike);
    bands.start(size, clip, antialiased ? QPainter::Antialiasing : QPainter::RenderHints());
    bands.add(recording);
    QPixmap layer(size);
    layer.fill(Qt::transparent);
    bands.finish(&layer);
    QCOMPARE(layer.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

QTEST_MAIN(PaintRecordingTest)
#include "test_gui_paint_recording.moc"
