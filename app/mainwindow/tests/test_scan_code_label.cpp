// The scanned code drawn onto a picture: nothing for an empty code or a null
// picture; a box centred at the top whose height and position follow the
// picture's size (landscape and portrait); a code too long for the picture
// stays inside it.
#include "mainwindow/ScanCodeLabel.h"

#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The rows and columns of image that differ from the background colour.
QRect paintedArea(const QImage &image, QRgb background)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

class ScanCodeLabelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nothingToDraw();
    void boxPlacement_data();
    void boxPlacement();
};

void ScanCodeLabelTest::nothingToDraw()
{
    QPixmap picture(200, 100);
    picture.fill(Qt::black);
    const QImage before = picture.toImage();
    drawScanCode(picture, QString());
    QCOMPARE(picture.toImage(), before);
    QPixmap none;
    drawScanCode(none, QStringLiteral("A1"));
    QVERIFY(none.isNull());
}

void ScanCodeLabelTest::boxPlacement_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("top"); // the box's top edge, before its border
    // Scale 1 below the reference size: top = min(10 % of the height, 40).
    QTest::newRow("small landscape") << QSize(640, 360) << QStringLiteral("AB-123") << 36;
    QTest::newRow("reference landscape") << QSize(1920, 1080) << QStringLiteral("AB-123") << 40;
    // Scale 2: top 80.
    QTest::newRow("double landscape") << QSize(3840, 2160) << QStringLiteral("AB-123") << 80;
    QTest::newRow("portrait") << QSize(1080, 1920) << QStringLiteral("AB-123") << 40;
    QTest::newRow("long code") << QSize(400, 300) << QString(200, QLatin1Char('W')) << 30;
}

void ScanCodeLabelTest::boxPlacement()
{
    QFETCH(QSize, size);
    QFETCH(QString, code);
    QFETCH(int, top);
    QPixmap picture(size);
    picture.fill(Qt::black);
    drawScanCode(picture, code);
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = paintedArea(image, qRgb(0, 0, 0));
    QVERIFY(!area.isEmpty());
    // The border is drawn around the box's edge: half its width outside.
    const double scale = std::max(1.0, std::min(size.width() / (size.height() > size.width() ? 1080.0 : 1920.0),
                                                 size.height() / (size.height() > size.width() ? 1920.0 : 1080.0)));
    QVERIFY2(std::abs(area.top() - top) <= int(scale) + 1, qPrintable(QString::number(area.top())));
    // Centred, and inside the picture with room at both sides.
    QVERIFY(std::abs((area.left() + area.right()) - (size.width() - 1)) <= 4);
    QVERIFY(area.left() >= int(scale * 20) - int(scale) - 1);
    // The box is white inside, the code dark on it, the border reddish.
    const QPoint inside(area.center().x(), area.top() + int(2 * scale) + 2); // above the code
    QVERIFY(qRed(image.pixel(inside)) > 200 && qGreen(image.pixel(inside)) > 200);
    bool dark = false;
    for (int x = area.left(); x <= area.right() && !dark; ++x)
        dark = qGray(image.pixel(x, area.center().y())) < 100;
    QVERIFY(dark);
    const QRgb border = image.pixel(area.center().x(), area.top() + int(scale / 2));
    QVERIFY2(qRed(border) > qGreen(border) + 60, qPrintable(QString::number(border, 16)));
}

QTEST_MAIN(ScanCodeLabelTest)
#include "test_scan_code_label.moc"
