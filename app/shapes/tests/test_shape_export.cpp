// Export rendering of shapes: the widths and label sizes a shape paints with
// at each merge scale, its own colours while selected, guide lines only
// where allowed, and the scene's export of every kind the factory makes,
// which must match the screen and leave the on-screen look as it was.
#include "ShapeTestHelpers.h"

#include "foundation/SettingIni.h"
#include "shapes/GraphicsRectItem.h"

#include <QGraphicsLineItem>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>

using namespace ShapeTest;

namespace {

// A rectangle that notes what it paints with.
class ProbeRect : public GraphicsRectItem
{
public:
    using GraphicsRectItem::GraphicsRectItem;

    // Records the state before the base class paints. The export changes pen, font and highlight
    // only for the duration of the painting, so looking at them afterwards would show the screen
    // values again.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        seenWidth = linePen().widthF();
        seenPixelSize = label()->font().pixelSize();
        seenHighlight = isSelectedHighlight();
        GraphicsRectItem::paint(painter, option, widget);
    }
    // Gives the test access to the first guide line, to set its position and pen.
    QGraphicsLineItem *guide() { return guideItem(0); }

    // -1 means that paint() has not run; nothingWithoutActivePainter relies on this.
    double seenWidth = -1;
    int seenPixelSize = -1;
    // Starts as true so that the check for an export without highlight can pass only if paint()
    // really ran.
    bool seenHighlight = true;
};

// Red-tinted pixels in column x between rows top and bottom.
int redRun(const QImage &image, int x, int top, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 60 && c.green() < 40 && c.blue() < 40)
            ++n;
    }
    return n;
}

// Searches 5 x 5 pixels for a hue within 10 degrees. The saturation limit is essential for red:
// hue() is -1 for black, grey and white, which is within 10 of red's 0.
bool tintNear(const QImage &image, int x, int y, int hue)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(x + dx, y + dy);
            // Points near the border reach outside the image, where pixelColor() has nothing to
            // return.
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (qAbs(c.hue() - hue) <= 10 && c.saturation() > 150 && c.value() > 60)
                return true;
        }
    }
    return false;
}

QImage blank(int w = 600, int h = 400)
{
    // A new QImage has undefined contents, so it must be filled before pixels are compared.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

QImage exportScene(MainScene &scene, double mergeScale)
{
    // The export reads its merge scale from the settings, so it has to be stored before painting.
    // It stays stored until cleanup() resets it.
    SettingIni::instance()->setSnapProperty(SnapProperty::MergeScale, mergeScale);
    QImage image = blank(int(scene.sceneRect().width()), int(scene.sceneRect().height()));
    scene.paintItemsToImage(&image, true);
    return image;
}

// The normal screen rendering at the size of the export, so that both can be compared pixel by
// pixel.
QImage screen(MainScene &scene)
{
    QImage image = blank(int(scene.sceneRect().width()), int(scene.sceneRect().height()));
    QPainter painter(&image);
    scene.render(&painter, image.rect(), scene.sceneRect());
    return image;
}

// Builds the rectangle (100, 100) to (300, 200) by hand, because the drawing helper would make a
// plain one. Its top edge at y = 100 is what the tests measure.
ProbeRect *probe(MainScene &scene)
{
    scene.setDrawProperty({{DrawProperty::RectColor, QColor(255, 0, 0)},
                           {DrawProperty::RectWidth, 3},
                           {DrawProperty::RectTextSize, 13},
                           {DrawProperty::RectTextColor, QColor(0, 0, 255)}});
    auto *rect = new ProbeRect(&scene, 0, 2, scene.backgroundItem());
    rect->addPoint(QPointF(100, 100), 1.0);
    rect->setPointPos(2, QPointF(300, 200));
    rect->setDrawingFinished(true);
    scene.addShape(rect, false);
    // On screen at item scale 0.5: width 1.5, text round(6.5) = 7 pixels.
    scene.setItemScale(0.5);
    rect->setItemScale(0.5);
    return rect;
}

} // namespace

class ShapeExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    // Qt Test calls this after each row, also after a failed one, so no row inherits the merge
    // scale or guide setting of the one before.
    void cleanup()
    {
        SettingIni::instance()->setSnapProperty(SnapProperty::MergeScale, -1.0);
        SettingIni::instance()->setDrawProperty(DrawProperty::GeneralMergePaintGuide, false);
    }
    void widthsAndSizes_data();
    void widthsAndSizes();
    void guideLines_data();
    void guideLines();
    void nothingWithoutActivePainter();
    void everyKindAsOnScreen_data();
    void everyKindAsOnScreen();
};

void ShapeExportTest::widthsAndSizes_data()
{
    QTest::addColumn<double>("mergeScale");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("pixelSize");
    // Bounds for the counted line thickness rather than one number, since antialiasing spreads an
    // edge over neighbouring pixels.
    QTest::addColumn<int>("minRun");
    QTest::addColumn<int>("maxRun");
    // Base width 3 and base text size 13; on screen 1.5 and 7.
    QTest::newRow("on-screen widths") << -1.0 << 1.5 << 7 << 1 << 3;
    // The merge scale applies to the base values, 3 x 2 = 6 and 13 x 2 = 26, not to the values at
    // item scale 0.5.
    QTest::newRow("twice") << 2.0 << 6.0 << 26 << 5 << 8;
    // No lower bound: 0.6 wide, 2.6 pixels truncated.
    QTest::newRow("a fifth") << 0.2 << 0.6 << 2 << 0 << 2;
}

void ShapeExportTest::widthsAndSizes()
{
    QFETCH(double, mergeScale);
    QFETCH(double, width);
    QFETCH(int, pixelSize);
    QFETCH(int, minRun);
    QFETCH(int, maxRun);
    MainScene scene;
    prepareScene(scene, 600, 400);
    ProbeRect *rect = probe(scene);
    QCOMPARE(rect->linePen().widthF(), 1.5);
    QCOMPARE(rect->label()->font().pixelSize(), 7);
    // Selected: inverted on screen, its own red in the picture.
    rect->setSelected(true);
    rect->setSelectedHighlight(true);
    // Starts after the selection is set, so that only what the export itself announces is counted.
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    const QString text = rect->label()->toPlainText();
    const QImage image = exportScene(scene, mergeScale);
    // For doubles QCOMPARE is tolerant of rounding, which 3 x 0.2 needs.
    QCOMPARE(rect->seenWidth, width);
    QCOMPARE(rect->seenPixelSize, pixelSize);
    QVERIFY(!rect->seenHighlight);
    // Column 200 crosses the top edge at y = 100, halfway along and away from the corner points.
    const int run = redRun(image, 200, 90, 110);
    QVERIFY2(run >= minRun && run <= maxRun, qPrintable(QString::number(run)));
    // Cyan is red inverted, so any of it here would mean that the selection highlight got into the
    // picture.
    QVERIFY(!tintNear(image, 200, 100, QColor(Qt::cyan).hue()));
    // The screen look is back, and the export announced nothing.
    QCOMPARE(rect->linePen().widthF(), 1.5);
    QCOMPARE(rect->label()->font().pixelSize(), 7);
    QVERIFY(rect->isSelectedHighlight());
    QVERIFY(rect->isSelected());
    QCOMPARE(rect->label()->toPlainText(), text);
    QCOMPARE(updates.count(), 0);
}

// A guide line is exported only if the export setting, the auxiliary flag, mode 2 and a real
// length come together; each further row takes away one of them.
void ShapeExportTest::guideLines_data()
{
    QTest::addColumn<bool>("mergeGuides");
    QTest::addColumn<bool>("auxiliary");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("zeroLength");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("all set") << true << true << 2 << false << true;
    QTest::newRow("export setting off") << false << true << 2 << false << false;
    QTest::newRow("auxiliary flag off") << true << false << 2 << false << false;
    QTest::newRow("shown while selected") << true << true << 1 << false << false;
    QTest::newRow("zero length") << true << true << 2 << true << false;
}

void ShapeExportTest::guideLines()
{
    QFETCH(bool, mergeGuides);
    QFETCH(bool, auxiliary);
    QFETCH(int, mode);
    QFETCH(bool, zeroLength);
    QFETCH(bool, drawn);
    MainScene scene;
    prepareScene(scene, 600, 400);
    ProbeRect *rect = probe(scene);
    rect->setSelectedHighlight(true);
    rect->setPaintGuideLineMode(mode);
    rect->setShowAuxiliaryLine(auxiliary);
    QGraphicsLineItem *guide = rect->guide();
    // Placed well below and to the right of the rectangle, so that green found there can come only
    // from the guide line.
    guide->setLine(zeroLength ? QLineF(400, 300, 400, 300) : QLineF(400, 250, 550, 250));
    guide->setPen(QPen(QColor(0, 255, 0), 1));
    SettingIni::instance()->setDrawProperty(DrawProperty::GeneralMergePaintGuide, mergeGuides);
    const QImage image = exportScene(scene, 2.0);
    const int green = QColor(Qt::green).hue();
    QCOMPARE(tintNear(image, 475, 250, green), drawn);
    // A zero-length line drawn with a wide pen could still leave a dot from its line caps.
    QCOMPARE(tintNear(image, 400, 300, green), false);
    if (drawn) {
        // Export width: 2 x base width 3.
        int run = 0;
        for (int y = 240; y <= 260; ++y)
            run += image.pixelColor(475, y).green() > 60 ? 1 : 0;
        // The guide takes the shape's export width, 3 x 2 = 6, not the width 1 of its own pen, and
        // the check after this block confirms that its pen is left at 1.
        QVERIFY2(run >= 5 && run <= 8, qPrintable(QString::number(run)));
    }
    QCOMPARE(guide->pen().widthF(), 1.0);
}

void ShapeExportTest::nothingWithoutActivePainter()
{
    MainScene scene;
    prepareScene(scene, 600, 400);
    ProbeRect *rect = probe(scene);
    // Neither a null painter nor one that has not begun on a device may reach paint().
    rect->renderTo(nullptr);
    QPainter idle;
    rect->renderTo(&idle);
    QCOMPARE(rect->seenWidth, -1.0);
}

void ShapeExportTest::everyKindAsOnScreen_data()
{
    QTest::addColumn<int>("kind");
    MainScene scene;
    // Tries each number and keeps those for which the factory returns a shape. The rows store only
    // the number, since this scene is gone before the first row runs.
    for (int kind = 4; kind <= 52; ++kind) {
        std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
        // The text and position marks draw only antialiased text, which this
        // comparison of exact line-colour pixels cannot follow.
        if (shape && kind != 34 && kind != 35)
            QTest::newRow(qPrintable(shape->typeName())) << kind;
    }
}

void ShapeExportTest::everyKindAsOnScreen()
{
    QFETCH(int, kind);
    MainScene scene;
    prepareScene(scene, 600, 400);
    // Points on one ellipse, so that the fitted kinds accept them too.
    QList<QPointF> clicks;
    for (double t : {0.3, 1.4, 2.6, 3.5, 4.4, 5.6})
        clicks << QPointF(300 + 150 * std::cos(t), 200 + 90 * std::sin(t));
    // A count of zero or less marks a kind that does not complete by itself; it gets four points.
    const int needed = shapeKindCompleteAt(kind);
    clicks = clicks.mid(0, needed > 0 ? needed : 4);
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    QVERIFY(shape);
    shape->setLineColor(QColor(255, 0, 0));
    shape->setPointColor(QColor(0, 0, 255));
    shape->setTextColor(QColor(0, 0, 255));
    const QImage before = screen(scene);
    QList<QPoint> red;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            // Only pure red counts, which leaves out antialiased edge pixels whose shade changes
            // with the line width.
            if (before.pixel(x, y) == qRgb(255, 0, 0))
                red << QPoint(x, y);
        }
    }
    // Without any red pixel the comparison below would hold for an empty export too.
    QVERIFY2(!red.isEmpty(), "the kind draws nothing on screen");
    const double width = shape->linePen().widthF();
    const QFont font = shape->label() ? shape->label()->font() : QFont();
    shape->setSelectedHighlight(true);
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    for (double mergeScale : {-1.0, 2.0}) {
        const QImage image = exportScene(scene, mergeScale);
        int found = 0;
        for (const QPoint &p : red)
            found += tintNear(image, p.x(), p.y(), 0) ? 1 : 0;
        // Nine in ten of the screen's red pixels need red within two pixels in the export: of 200,
        // at least 180. The margin allows for lines that change width with the merge scale.
        QVERIFY2(found * 10 >= red.size() * 9, qPrintable(QString("%1 of %2").arg(found).arg(red.size())));
    }
    QCOMPARE(updates.count(), 0);
    QCOMPARE(shape->linePen().widthF(), width);
    if (shape->label())
        QCOMPARE(shape->label()->font(), font);
    QVERIFY(shape->isSelectedHighlight());
    shape->setSelectedHighlight(false);
    // With the highlight off again the screen must match the first picture pixel for pixel, so
    // anything the export failed to put back shows here.
    QCOMPARE(screen(scene), before);
}

QTEST_MAIN(ShapeExportTest)
#include "test_shape_export.moc"
