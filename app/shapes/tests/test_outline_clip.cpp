// The clip to a shape's hit outline: every kind that goes without it paints
// exactly the picture it paints with it, at several zooms, pen widths and
// styles, with centre marks and guide lines, with and without antialiasing;
// dashed outlines keep the clip.
#include "ShapeTestHelpers.h"

#include "foundation/DrawProperty.h"

#include <QPainter>

using namespace ShapeTest;

namespace {

using Props = QMap<DrawProperty, QVariant>;

struct Look
{
    int width;
    Qt::PenStyle style;
    bool extras; // centre crosses, guide lines always shown
};

// Every kind's line settings set the same way (the names end alike).
Props lookSettings(const Look &look)
{
    Props props = {{DrawProperty::OtherSetFloatNum, 2}};
    auto set = [&](DrawProperty key, const QString &name) {
        auto endsWith = [&](const char *tail) { return name.endsWith(QLatin1String(tail)); };
        if (endsWith("Width") && !endsWith("BorderWidth"))
            props.insert(key, look.width);
        else if (endsWith("Style") && !endsWith("BorderStyle"))
            props.insert(key, int(look.style));
        else if (endsWith("Color") && !endsWith("TextColor") && !endsWith("BackgroundColor") && !endsWith("FillColor"))
            props.insert(key, QColor(250, 230, 20));
        else if (endsWith("ShowCenter") || endsWith("ShowAuxiliaryLine"))
            props.insert(key, look.extras);
        else if (endsWith("ShowPaintGuideLine"))
            props.insert(key, look.extras ? 2 : 0);
    };
#define DRAW_PROPERTY(name, number, ...) set(DrawProperty::name, QStringLiteral(#name));
#include "foundation/DrawPropertyTable.def"
#undef DRAW_PROPERTY
    return props;
}

// Points spread round (200, 150) so that no three are in a line.
QList<QPointF> spreadPoints(int count)
{
    QList<QPointF> points;
    for (int k = 0; k < count; ++k) {
        const double t = 0.4 + 1.3 * k;
        const double r = 55 + 17 * (k % 3);
        points << QPointF(200 + r * std::cos(t), 150 + r * std::sin(t));
    }
    return points;
}

QImage render(MainScene &scene, double zoom, bool antialiased)
{
    const QRectF source(0, 0, 400, 300);
    QImage image((source.size() * zoom).toSize(), QImage::Format_ARGB32);
    image.fill(QColor(40, 40, 40));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    scene.render(&painter, QRectF(image.rect()), source, Qt::IgnoreAspectRatio);
    return image;
}

} // namespace

class OutlineClipTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void unclippedKindsPaintAsClipped_data();
    void unclippedKindsPaintAsClipped();
    void filledShapesAreNeverClipped();
};

void OutlineClipTest::init()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void OutlineClipTest::unclippedKindsPaintAsClipped_data()
{
    QTest::addColumn<int>("kind");
    int rows = 0;
    // The text kind asks for its text in a dialog and never clips.
    for (int kind = 4; kind <= 52; ++kind) {
        if (kind == 34)
            continue;
        MainScene scene;
        std::unique_ptr<GraphicsItemBase> probe(createGraphicsItem(kind, &scene));
        if (!probe)
            continue;
        QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(kind))) << kind;
        ++rows;
    }
    // The line, circle, rectangle, angle and polygon kinds at least.
    QVERIFY(rows >= 30);
}

void OutlineClipTest::unclippedKindsPaintAsClipped()
{
    QFETCH(int, kind);
    const Look looks[] = {
        {1, Qt::SolidLine, false}, {2, Qt::SolidLine, false}, {6, Qt::SolidLine, true}, {6, Qt::DashLine, true}};
    for (const Look &look : looks) {
        for (double zoom : {0.5, 1.0, 2.0}) {
            MainScene scene;
            prepareScene(scene, 400, 300);
            scene.setDrawProperty(lookSettings(look));
            scene.setItemScale(1.0 / zoom);
            const int count = shapeKindCompleteAt(kind) > 0 ? shapeKindCompleteAt(kind) : 5;
            GraphicsItemBase *shape = shapeKindCompleteAt(kind) > 0 ? draw(scene, kind, spreadPoints(count))
                                                                    : drawFinished(scene, kind, spreadPoints(count + 1));
            QVERIFY(shape);
            shape->setItemScale(1.0 / zoom);
            const bool clipped = shape->flags() & QGraphicsItem::ItemClipsToShape;
            QCOMPARE(clipped, shape->needsOutlineClip() && shape->fillColor().alpha() == 0);
            for (bool antialiased : {false, true}) {
                const QString where = QStringLiteral("width %1, zoom %2, antialiased %3")
                                          .arg(look.width)
                                          .arg(zoom)
                                          .arg(antialiased);
                render(scene, zoom, antialiased);
                const QImage free = render(scene, zoom, antialiased);
                shape->setFlag(QGraphicsItem::ItemClipsToShape, true);
                const QImage withClip = render(scene, zoom, antialiased);
                shape->setFlag(QGraphicsItem::ItemClipsToShape, clipped);
                // Something of the shape is in the picture.
                QImage blank(free.size(), free.format());
                blank.fill(QColor(40, 40, 40));
                QVERIFY2(free != blank, qPrintable(where));
                QVERIFY2(free == withClip, qPrintable(where));
            }
        }
    }
}

void OutlineClipTest::filledShapesAreNeverClipped()
{
    // A filled circle's hit shape is its ring: a clip would cut the fill.
    MainScene scene;
    prepareScene(scene, 400, 300);
    GraphicsItemBase *circle = draw(scene, 21, {QPointF(200, 150), QPointF(260, 150)});
    QVERIFY(circle);
    circle->setFillColor(QColor(0, 128, 255, 128));
    QVERIFY(!(circle->flags() & QGraphicsItem::ItemClipsToShape));
    const QImage image = render(scene, 1.0, false);
    QVERIFY(image.pixelColor(200, 150) != QColor(40, 40, 40));
}

QTEST_MAIN(OutlineClipTest)
#include "test_outline_clip.moc"
