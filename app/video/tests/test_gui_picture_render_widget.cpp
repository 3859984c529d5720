// The still picture's widget: a part repainted on its own (a tile landing, a
// pan strip) shows the pixels a paint of the whole widget shows, at a zoom
// that enlarges the picture and at one that shrinks it; a large part drawn
// in two halves at once shows the pixels of a draw by one thread.
#include <QRandomGenerator>
#include <QtTest>

#include "video/PictureRenderWidget.h"
#include "video/SplitImageDraw.h"

namespace {

// Grain over colour ramps: neighbouring pixels differ, so a part whose edge
// is sampled from the wrong pixels shows.
QPixmap grain(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int g = int(random.bounded(64));
            line[x] = qRgb((x + g) % 256, (y + g) % 256, (2 * g) % 256);
        }
    }
    return QPixmap::fromImage(image);
}

// The widget showing a picture of grain at `zoom`.
void showGrain(PictureRenderWidget &widget, double zoom)
{
    const QPixmap picture = grain(600, 500);
    widget.setPixmap(picture);
    widget.resize(int(picture.width() * zoom), int(picture.height() * zoom));
}

QImage paintOf(PictureRenderWidget &widget, const QRegion &region)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    return image;
}

// The largest difference of a colour channel inside `area`.
int largestDifference(const QImage &a, const QImage &b, const QRect &area)
{
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class PictureRenderWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partIsPaintedAsTheWhole_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QRect>("part");
        QTest::newRow("enlarged, a tile") << 1.7 << QRect(173, 41, 256, 256);
        QTest::newRow("enlarged, a strip") << 1.7 << QRect(0, 333, 510, 37);
        QTest::newRow("shrunk, a tile") << 0.55 << QRect(57, 19, 128, 128);
        QTest::newRow("shrunk, a strip") << 0.55 << QRect(201, 0, 31, 165);
    }

    void partIsPaintedAsTheWhole()
    {
        QFETCH(double, zoom);
        QFETCH(QRect, part);
        PictureRenderWidget widget;
        showGrain(widget, zoom);
        QVERIFY(widget.rect().contains(part));
        const QImage whole = paintOf(widget, QRegion(widget.rect()));
        const QImage alone = paintOf(widget, QRegion(part));
        // The part's own edge rows and columns are where a part sampled
        // from its share of the picture alone differs.
        const int difference = largestDifference(whole, alone, part);
        QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
        // Nothing is painted outside the part.
        const QPoint outside(part.right() + 2 < widget.width() ? part.right() + 2 : part.left() - 2, part.top());
        QCOMPARE(alone.pixel(outside), qRgb(0, 0, 0));
    }

    void halvesArePaintedAsOneDraw_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QRegion>("part");
        QTest::addColumn<bool>("split");
        QTest::newRow("enlarged, whole") << 1.7 << QRegion(0, 0, 1020, 850) << true;
        QTest::newRow("shrunk, whole") << 0.55 << QRegion(0, 0, 330, 275) << true;
        // Two rectangles, as a paint event's region: the halves keep to it.
        QTest::newRow("enlarged, a corner") << 1.7 << (QRegion(100, 90, 600, 300) + QRegion(100, 390, 200, 400))
                                            << true;
        QTest::newRow("enlarged, odd rows") << 1.3 << QRegion(3, 1, 597, 333) << true;
        // As large as it is, the picture is copied at once.
        QTest::newRow("as large") << 1.0 << QRegion(0, 0, 600, 500) << false;
    }

    void halvesArePaintedAsOneDraw()
    {
        QFETCH(double, zoom);
        QFETCH(QRegion, part);
        QFETCH(bool, split);
        PictureRenderWidget widget;
        showGrain(widget, zoom);
        // Drawn into a larger picture at an offset, as a window's picture
        // holds the widget somewhere inside it.
        const QPoint at(13, 7);
        const auto paint = [&](bool splitting) {
            SplitImageDraw::setSplitting(splitting);
            QImage image(widget.size() + QSize(40, 30), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            widget.render(&image, at + part.boundingRect().topLeft(), part, QWidget::RenderFlags());
            return image;
        };
        const QImage alone = paint(false);
        const int before = SplitImageDraw::splitDraws();
        const QImage halves = paint(true);
        QCOMPARE(SplitImageDraw::splitDraws(), before + (split ? 1 : 0));
        QCOMPARE(halves, alone);
        // And outside the part nothing is painted.
        const QRect box = part.boundingRect();
        const QPoint outside = (QRegion(box) - part).isEmpty() ? box.bottomRight() + at + QPoint(2, 2)
                                                                : (QRegion(box) - part).boundingRect().center() + at;
        QCOMPARE(halves.pixel(outside), qRgb(0, 0, 0));
    }

    // A painter with a world transform of its own, on a picture at an
    // offset: the halves take the transform once, as a single draw does.
    void halvesFollowTheWorldTransform_data()
    {
        QTest::addColumn<QTransform>("world");
        QTest::newRow("shifted") << QTransform::fromTranslate(20, 10);
        QTest::newRow("shifted and scaled") << QTransform::fromScale(1.7, 1.9) * QTransform::fromTranslate(20, 10);
    }

    void halvesFollowTheWorldTransform()
    {
        QFETCH(QTransform, world);
        const QImage picture = grain(300, 200).toImage();
        const QRegion area(10, 5, 500, 400);
        const auto paint = [&](bool splitting) {
            SplitImageDraw::setSplitting(splitting);
            QImage image(620, 480, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setWorldTransform(world);
            // Stretched by the target, so that a shift alone splits too.
            SplitImageDraw::draw(&painter, QRectF(0, 0, 330, 230), picture, QRectF(picture.rect()), area);
            return image;
        };
        const QImage alone = paint(false);
        const int before = SplitImageDraw::splitDraws();
        const QImage halves = paint(true);
        QCOMPARE(SplitImageDraw::splitDraws(), before + 1);
        QCOMPARE(halves, alone);
    }
};

QTEST_MAIN(PictureRenderWidgetTest)
#include "test_gui_picture_render_widget.moc"
