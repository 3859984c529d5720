// Kept label texts and text layouts: a changed value, calibration, scale
// ratio, unit, calibration unit or drawing setting shows in the label at the
// next paint (texts worked out by hand), and a scene painted with everything
// kept looks exactly as one painted with nothing kept.
#include "ShapeTestHelpers.h"

#include "shapes/LabelTextLayout.h"
#include "shapes/MeasureTextFormatter.h"

#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <memory>

using namespace ShapeTest;

namespace {

using Props = QMap<DrawProperty, QVariant>;

const QString Mu = QString(QChar(0x03BC));

// 2 um per pixel, scale ratio 4, four decimals, lengths in um.
Props lineSettings()
{
    return {{DrawProperty::OtherSetFloatNum, 4},
            {DrawProperty::LineShowLength, true},
            {DrawProperty::LineTextColor, QColor(Qt::white)},
            {DrawProperty::LineTextSize, 20}};
}

// Label texts of one and several lines, mixed scripts and units.
QStringList labelTexts()
{
    return {QStringLiteral("[1] Len = 12.5px"), QStringLiteral("[2] R = 3.25mm\nArea = 33.18mm2\nPerimeter = 20.42mm"),
            QString::fromUtf8("\xe7\x9b\xb4\xe5\xbe\x84 = 3.5mm\nAngle = 37.25\xc2\xb0"),
            QStringLiteral("W = 250.0") + Mu + QStringLiteral("m\nH = 12.0") + Mu + QStringLiteral("m")};
}

// What differs between two layouts of a text (size, blocks, every glyph and
// its place, the face); empty when nothing does.
QString differenceOf(const LabelTextLayout::Laid &a, const LabelTextLayout::Laid &b)
{
    if (a.size != b.size)
        return QStringLiteral("size");
    if (a.blocks != b.blocks)
        return QStringLiteral("blocks");
    if (a.runs.size() != b.runs.size())
        return QStringLiteral("number of runs");
    for (int i = 0; i < a.runs.size(); ++i) {
        const QGlyphRun x = a.runs.at(i).glyphRun();
        const QGlyphRun y = b.runs.at(i).glyphRun();
        const QString run = QStringLiteral("run %1: ").arg(i);
        if (a.runs.at(i).origin != b.runs.at(i).origin)
            return run + QStringLiteral("origin");
        if (x.glyphIndexes() != y.glyphIndexes())
            return run + QStringLiteral("glyphs");
        if (x.positions() != y.positions())
            return run + QStringLiteral("positions");
        if (x.rawFont() != y.rawFont() || x.rawFont().hintingPreference() != y.rawFont().hintingPreference())
            return run + QStringLiteral("face");
        if (x.flags() != y.flags())
            return run + QStringLiteral("flags");
    }
    return QString();
}

// `layout` given the text and font, the cache emptied, handed on to be laid
// out ahead and the result waited for: 1 when the layout's thread gave it,
// 0 when it left it to the label, -1 when it was not handed on or the wait
// ran out.
int layOutAheadAndWait(LabelTextLayout &layout, const QString &text, const QFont &font)
{
    LabelTextLayout::clearCache();
    layout.setDetachedText(LabelTextLayout::rawText(text));
    layout.setDetachedFont(font);
    const int taken = LabelTextLayout::laidOutAhead();
    if (LabelTextLayout::layOutAhead({&layout}) != 1
        || !QTest::qWaitFor([] { return LabelTextLayout::aheadPending() == 0; }, 30000))
        return -1;
    return LabelTextLayout::laidOutAhead() - taken;
}

// A text laid out by a layout of no document of its own, the cache emptied
// first.
LabelTextLayout::Laid laidOutAlone(const QString &text, const QFont &font)
{
    LabelTextLayout::clearCache();
    LabelTextLayout layout;
    layout.setDetachedText(LabelTextLayout::rawText(text));
    layout.setDetachedFont(font);
    return layout.laid();
}

void calibratedScene(MainScene &scene)
{
    prepareScene(scene, 1200, 1000);
    scene.setMicronsPerPixel(2.0);
    scene.setScaleRatio(4.0);
    scene.setDrawProperty(lineSettings());
    scene.remeasureAll(5);
}

// A calibrated scene that draws lines whose labels are `textSize` pixels.
void prepareLineScene(MainScene &scene, int textSize)
{
    calibratedScene(scene);
    Props settings = lineSettings();
    settings.insert(DrawProperty::LineTextSize, textSize);
    scene.setDrawProperty(settings);
}

// The scene at half size, or at full size moved by a part of a pixel as a
// scrolled view shows it.
QImage render(MainScene &scene, bool fullSize = false)
{
    QImage image(fullSize ? QSize(1200, 1000) : QSize(600, 500), QImage::Format_ARGB32);
    image.fill(QColor(60, 60, 60));
    QPainter painter(&image);
    if (fullSize)
        painter.translate(0.37, -0.61);
    scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, 1200, 1000));
    return image;
}

void setCaching(bool on)
{
    MeasureTextFormatter::setCachingEnabled(on);
    GraphicsText::setLayoutCachingEnabled(on);
}

enum Change {
    Value,
    Calibration,
    Ratio,
    Unit,
    CalibrationUnit,
    Decimals,
    ShowFlag,
    LabelTextSet,
    TextSize,
    Zoom,
    Bold,
    Underline,
    Number,
    Moved
};

QRectF plainBox(const QString &text, const QFont &font)
{
    QGraphicsTextItem plain;
    plain.setFont(font);
    plain.setPlainText(text);
    return plain.boundingRect();
}

} // namespace

class LabelCachesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changeShowsAtNextPaint_data();
    void changeShowsAtNextPaint();
    void keptPictureEqualsUnkept_data();
    void keptPictureEqualsUnkept();
    void circleOutlineFollowsRadius();
    void unreadableTextLeftOut();
    void zoomStepsEqualStraightScale_data();
    void zoomStepsEqualStraightScale();
    void layoutsSharedPerTextAndSize();
    void zoomSizesEachLabelsOwnFont();
    void recentLayoutFollowsTextAndFont();
    void newTextsLaidOutWhenAsked_data();
    void newTextsLaidOutWhenAsked();
    void importLaysOutNoLabel();
    void staleBoundHoldsLaidBox_data();
    void staleBoundHoldsLaidBox();
    void boxFollowsEachDocumentChange_data();
    void boxFollowsEachDocumentChange();
    void labelsDrawnAsByDocument_data();
    void labelsDrawnAsByDocument();
    void everyCountedKindFollowsChanges_data();
    void everyCountedKindFollowsChanges();
    void labelWithoutDocumentAnswersAsOne_data();
    void labelWithoutDocumentAnswersAsOne();
    void eventMakesDocumentWithLabelState();
    void clippedLabelsDrawAsWhole_data();
    void clippedLabelsDrawAsWhole();
    void layoutWithoutDocumentEqualsDocuments_data();
    void layoutWithoutDocumentEqualsDocuments();
    void layoutAheadEqualsOwn_data();
    void layoutAheadEqualsOwn();
    void layoutAheadThroughManySizes();
    void layoutAheadKeepsTheNewest();
};

void LabelCachesTest::init()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    UnitConverter::instance()->setCalibrationUnit(Mu + QStringLiteral("m"));
}

void LabelCachesTest::cleanup()
{
    setCaching(true);
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
}

void LabelCachesTest::changeShowsAtNextPaint_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("expected");
    // The line is 1000 pixels long: 1000 x 2 um / 4 = 500 um before the change.
    QTest::newRow("value") << int(Value) << "[1] Len = 300.0000" + Mu + "m";
    QTest::newRow("calibration") << int(Calibration) << "[1] Len = 1500.0000" + Mu + "m";
    QTest::newRow("scale ratio") << int(Ratio) << "[1] Len = 250.0000" + Mu + "m";
    QTest::newRow("unit") << int(Unit) << QStringLiteral("[1] Len = 0.5000mm");
    // No calibration in a length unit: the pixels say so.
    QTest::newRow("calibration unit pix") << int(CalibrationUnit) << QStringLiteral("[1] Len = 1000.0000pix");
    QTest::newRow("decimals") << int(Decimals) << "[1] Len = 500.00" + Mu + "m";
    QTest::newRow("length hidden") << int(ShowFlag) << QString();
    QTest::newRow("label text set") << int(LabelTextSet) << "[1] Len = 500.0000" + Mu + "m";
    // The same text in another size or weight: kept glyphs must follow.
    QTest::newRow("text size") << int(TextSize) << "[1] Len = 500.0000" + Mu + "m";
    QTest::newRow("zoom") << int(Zoom) << "[1] Len = 500.0000" + Mu + "m";
    QTest::newRow("bold") << int(Bold) << "[1] Len = 500.0000" + Mu + "m";
    QTest::newRow("underline") << int(Underline) << "[1] Len = 500.0000" + Mu + "m";
}

namespace {

// Draws the line, paints twice (the second paint runs on what the first one
// kept), makes the change and paints again; answers the last picture and
// the label text after it.
QImage paintAfterChange(int change, QString &text, QImage &beforePicture, QString &beforeText)
{
    MainScene scene;
    calibratedScene(scene);
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 50), QPointF(700, 850)});
    render(scene);
    beforePicture = render(scene);
    beforeText = line->label()->toPlainText();

    switch (change) {
    case Value:
        line->setPointScenePos(1, QPointF(100, 650));
        break;
    case Calibration:
        scene.setMicronsPerPixel(6.0);
        break;
    case Ratio:
        scene.setScaleRatio(8.0);
        break;
    case Unit:
        scene.remeasureAll(6);
        break;
    case CalibrationUnit:
        // Nothing tells the shapes: the next paint must find it itself.
        UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
        break;
    case Decimals: {
        Props settings = lineSettings();
        settings.insert(DrawProperty::OtherSetFloatNum, 2);
        scene.setDrawProperty(settings);
        break;
    }
    case ShowFlag: {
        Props settings = lineSettings();
        settings.insert(DrawProperty::LineShowLength, false);
        scene.setDrawProperty(settings);
        break;
    }
    case TextSize: {
        Props settings = lineSettings();
        settings.insert(DrawProperty::LineTextSize, 34);
        scene.setDrawProperty(settings);
        break;
    }
    case Zoom:
        scene.setItemScale(0.5);
        break;
    case Bold:
        line->setTextBold(true);
        break;
    case Underline:
        line->setTextUnderline(true);
        break;
    case LabelTextSet:
        // A text put into the label from outside is measured over again.
        line->setLabelText(QStringLiteral("typed"));
        if (line->label()->plainText() != QLatin1String("typed"))
            return QImage();
        break;
    }
    const QImage picture = render(scene);
    text = line->label()->plainText();
    if (text != line->label()->toPlainText())
        text = QStringLiteral("kept text differs from the document");
    UnitConverter::instance()->setCalibrationUnit(Mu + QStringLiteral("m"));
    return picture;
}

} // namespace

void LabelCachesTest::changeShowsAtNextPaint()
{
    QFETCH(int, change);
    QFETCH(QString, expected);
    QString text, beforeText;
    QImage beforePicture;
    const QImage kept = paintAfterChange(change, text, beforePicture, beforeText);
    QCOMPARE(beforeText, "[1] Len = 500.0000" + Mu + "m");
    QCOMPARE(text, expected);
    // A new text, size or weight shows in the picture.
    if (expected != beforeText || change >= TextSize)
        QVERIFY(kept != beforePicture);

    setCaching(false);
    QString unkeptText, unused;
    const QImage unkept = paintAfterChange(change, unkeptText, beforePicture, unused);
    setCaching(true);
    QCOMPARE(unkeptText, expected);
    QVERIFY(!kept.isNull());
    QCOMPARE(kept, unkept);
}

void LabelCachesTest::keptPictureEqualsUnkept_data()
{
    QTest::addColumn<double>("itemScale");
    QTest::addColumn<bool>("fullSize");
    QTest::newRow("zoom 1") << 1.0 << false;
    QTest::newRow("zoomed in") << 0.5 << false;
    QTest::newRow("zoomed out") << 1.7 << false;
    QTest::newRow("full size") << 1.0 << true;
    QTest::newRow("full size zoomed out") << 1.7 << true;
}

namespace {

// One shape of each kind a count and a measuring session leave, as a file
// brings them, painted at item scale 1, then twice at the item scale.
void fillMixedScene(MainScene &scene)
{
    calibratedScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 3},
                           {DrawProperty::LineShowLength, true},
                           {DrawProperty::LineTextColor, QColor(Qt::white)},
                           {DrawProperty::RadiusCircleShowRadius, true},
                           {DrawProperty::RadiusCircleShowArea, true},
                           {DrawProperty::RectShowWidth, true},
                           {DrawProperty::RectShowHeight, true},
                           {DrawProperty::RectTextBorder, true},
                           {DrawProperty::RectShowTextBackground, true},
                           {DrawProperty::RectTextBackgroundColor, QColor(0, 0, 160)},
                           {DrawProperty::PolyShowArea, true},
                           {DrawProperty::PolyShowPerimeter, true},
                           {DrawProperty::ThreeAngleShowAngle, true}});
    auto shape = [](int kind, const QList<QPointF> &points) {
        QJsonArray array;
        for (const QPointF &p : points)
            array.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
        return QJsonObject{{"type", kind}, {"point", array}};
    };
    const QJsonArray shapes{shape(4, {{80, 80}, {400, 140}}),
                            shape(21, {{600, 300}, {680, 330}}),
                            shape(17, {{100, 500}, {350, 700}}),
                            shape(16, {{900, 200}, {800, 350}, {1000, 380}}),
                            shape(26, {{700, 700}, {800, 650}, {900, 720}, {850, 850}, {720, 820}})};
    scene.importItemsJson(QString::fromUtf8(QJsonDocument(shapes).toJson()), 1);
}

QImage paintMixedScene(double itemScale, bool fullSize, int &labelled)
{
    MainScene scene;
    fillMixedScene(scene);
    // Painted once before the zoom, so that what the first paint kept must
    // follow the new label size.
    render(scene, fullSize);
    scene.setItemScale(itemScale);
    render(scene, fullSize);
    const QImage picture = render(scene, fullSize);
    labelled = 0;
    for (GraphicsItemBase *s : scene.shapeList())
        labelled += s->label() && !s->label()->toPlainText().isEmpty();
    return picture;
}

} // namespace

void LabelCachesTest::keptPictureEqualsUnkept()
{
    QFETCH(double, itemScale);
    QFETCH(bool, fullSize);
    int labelled = 0;
    const QImage kept = paintMixedScene(itemScale, fullSize, labelled);
    // Every kind has a label text, so that the comparison covers them all.
    QCOMPARE(labelled, 5);
    setCaching(false);
    const QImage unkept = paintMixedScene(itemScale, fullSize, labelled);
    setCaching(true);
    QCOMPARE(kept, unkept);
}

// A circle keeps its outline and perimeter while centre and radius stay: a
// moved radius point shows the new values at the next paint, as a circle
// drawn there at once does.
void LabelCachesTest::circleOutlineFollowsRadius()
{
    const Props circleSettings{{DrawProperty::OtherSetFloatNum, 4},
                               {DrawProperty::RadiusCircleShowRadius, true},
                               {DrawProperty::RadiusCircleShowPerimeter, true},
                               {DrawProperty::RadiusCircleShowArea, true}};
    MainScene scene;
    calibratedScene(scene);
    scene.setDrawProperty(circleSettings);
    GraphicsItemBase *circle = draw(scene, 21, {QPointF(300, 300), QPointF(400, 300)});
    render(scene);
    // 100 pixels x 2 um / 4.
    QVERIFY2(circle->label()->plainText().contains("R = 50.0000"), qPrintable(circle->label()->plainText()));
    circle->setPointScenePos(1, QPointF(360, 300));
    const QImage moved = render(scene);
    const QString text = circle->label()->plainText();
    QVERIFY2(text.contains("R = 30.0000"), qPrintable(text));

    MainScene fresh;
    calibratedScene(fresh);
    fresh.setDrawProperty(circleSettings);
    GraphicsItemBase *drawnThere = draw(fresh, 21, {QPointF(300, 300), QPointF(360, 300)});
    const QImage freshPicture = render(fresh);
    QCOMPARE(text, drawnThere->label()->plainText());
    QCOMPARE(circle->shape(), drawnThere->shape());
    QCOMPARE(moved, freshPicture);
}

void LabelCachesTest::everyCountedKindFollowsChanges_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("opened");
    const QList<QPair<int, const char *>> kinds = {
        {21, "circle"}, {17, "rectangle"}, {16, "angle"}, {26, "polygon"}, {4, "line"}};
    const QList<QPair<int, const char *>> changes = {{Value, "value"},
                                                     {Calibration, "calibration"},
                                                     {Ratio, "scale ratio"},
                                                     {Unit, "unit"},
                                                     {CalibrationUnit, "calibration unit"},
                                                     {Decimals, "decimals"},
                                                     {ShowFlag, "show flags"},
                                                     {LabelTextSet, "label text set"},
                                                     {Number, "number"},
                                                     {Moved, "moved"}};
    for (const auto &kind : kinds) {
        for (const auto &change : changes) {
            for (bool opened : {false, true})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2%3").arg(kind.second, change.second, opened ? ", opened" : "")))
                    << kind.first << change.first << opened;
        }
    }
}

namespace {

Props countedSettings(int decimals, bool shown)
{
    return {{DrawProperty::OtherSetFloatNum, decimals},   {DrawProperty::LineShowLength, shown},
            {DrawProperty::RadiusCircleShowRadius, shown}, {DrawProperty::RadiusCircleShowArea, shown},
            {DrawProperty::RadiusCircleShowCenter, shown}, {DrawProperty::RectShowWidth, shown},
            {DrawProperty::RectShowHeight, shown},         {DrawProperty::PolyShowArea, shown},
            {DrawProperty::PolyShowPerimeter, shown},      {DrawProperty::ThreeAngleShowAngle, shown}};
}

// The label text before and after one change, the latter read after a
// paint. A drawn shape is painted twice before the change; an opened one
// (from a stored document) is not painted before it, so that the change
// meets what the opening kept.
QPair<QString, QString> labelAcrossChange(int kind, int change, bool opened)
{
    const QMap<int, QList<QPointF>> points = {
        {21, {{600, 300}, {680, 330}}},
        {17, {{100, 500}, {350, 700}}},
        {16, {{900, 200}, {800, 350}, {1000, 380}}},
        {26, {{700, 700}, {800, 650}, {900, 720}, {850, 850}, {720, 820}}},
        {4, {{80, 80}, {400, 140}}}};
    MainScene scene;
    calibratedScene(scene);
    scene.setDrawProperty(countedSettings(3, true));
    const QList<QPointF> clicks = points.value(kind);
    GraphicsItemBase *shape = nullptr;
    if (opened) {
        QJsonArray stored;
        for (const QPointF &p : clicks)
            stored.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
        scene.importItemsJson(
            QString::fromUtf8(QJsonDocument(QJsonArray{QJsonObject{{"type", kind}, {"point", stored}}}).toJson()), 1);
        if (scene.shapeList().size() != 1)
            return {};
        shape = scene.shapeList().first();
    } else {
        shape = kind == 26 ? drawFinished(scene, kind, clicks + QList<QPointF>{clicks.last()})
                           : draw(scene, kind, clicks);
        render(scene);
        render(scene);
    }
    const QString before = shape->label()->plainText();
    switch (change) {
    case Value:
        shape->setPointScenePos(0, clicks.first() + QPointF(-40, 25));
        break;
    case Calibration:
        scene.setMicronsPerPixel(6.0);
        break;
    case Ratio:
        scene.setScaleRatio(8.0);
        break;
    case Unit:
        scene.remeasureAll(6);
        break;
    case CalibrationUnit:
        UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
        break;
    case Decimals:
        scene.setDrawProperty(countedSettings(1, true));
        break;
    case ShowFlag:
        scene.setDrawProperty(countedSettings(3, false));
        break;
    case LabelTextSet:
        shape->setLabelText(QStringLiteral("typed"));
        break;
    case Number:
        shape->setGraphicNumber(7);
        break;
    case Moved:
        shape->setPos(shape->pos() + QPointF(30, 20));
        break;
    }
    render(scene);
    const QString after = shape->label()->plainText();
    UnitConverter::instance()->setCalibrationUnit(Mu + QStringLiteral("m"));
    return {before, after};
}

} // namespace

// The counted kinds, drawn or opened, skip measuring in a paint while
// nothing changed: after each change their label reads as one worked out
// with nothing kept.
void LabelCachesTest::everyCountedKindFollowsChanges()
{
    QFETCH(int, kind);
    QFETCH(int, change);
    QFETCH(bool, opened);
    const auto kept = labelAcrossChange(kind, change, opened);
    setCaching(false);
    const auto unkept = labelAcrossChange(kind, change, opened);
    setCaching(true);
    QVERIFY(!kept.first.isEmpty());
    QCOMPARE(kept, unkept);
    // The angle reads degrees whatever the calibration.
    const bool calibrationOnly = change == Calibration || change == Ratio || change == Unit || change == CalibrationUnit;
    if (change == LabelTextSet)
        QCOMPARE(kept.second, kept.first); // measured over again
    else if (change == Number)
        QVERIFY2(kept.second.startsWith(QLatin1String("[7]")), qPrintable(kept.second));
    else if (change == Moved && kind != 21)
        QCOMPARE(kept.second, kept.first); // only the circle shows a place (its centre)
    else if (!(kind == 16 && calibrationOnly))
        QVERIFY2(kept.second != kept.first, qPrintable(kept.first));
}

// A label whose em is under 5 device pixels draws no glyphs (its box stays);
// one at 5.6 pixels is drawn as ever, and a new font counts from the next
// paint on.
void LabelCachesTest::unreadableTextLeftOut()
{
    MainScene scene;
    prepareLineScene(scene, 8);
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 500), QPointF(1100, 500)});
    QCOMPARE(line->label()->font().pixelSize(), 8);
    auto paintAt = [&](double scale) {
        QImage image((QSizeF(1200, 1000) * scale).toSize(), QImage::Format_ARGB32);
        image.fill(QColor(60, 60, 60));
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, 1200, 1000));
        return image;
    };
    // Transparent rather than hidden: a paint that measures shows the label.
    auto withoutLabel = [&](double scale) {
        line->label()->setOpacity(0.0);
        const QImage image = paintAt(scale);
        line->label()->setOpacity(1.0);
        return image;
    };
    // 8 x 0.6 = 4.8 pixels: left out, also when painted again.
    paintAt(0.6);
    QCOMPARE(paintAt(0.6), withoutLabel(0.6));
    // 8 x 0.7 = 5.6 pixels: drawn, as without the keeping.
    const QImage readable = paintAt(0.7);
    QVERIFY(readable != withoutLabel(0.7));
    // A new font is read at the next paint: 10 x 0.6 = 6 pixels drawn,
    // back to 8 left out again.
    auto setPixelSize = [&](int size) {
        QFont f = line->label()->font();
        f.setPixelSize(size);
        line->label()->setFont(f);
    };
    setPixelSize(10);
    QVERIFY(paintAt(0.6) != withoutLabel(0.6));
    setPixelSize(8);
    QCOMPARE(paintAt(0.6), withoutLabel(0.6));
    setCaching(false);
    QCOMPARE(paintAt(0.7), readable);
    QVERIFY(paintAt(0.6) != withoutLabel(0.6));
}

void LabelCachesTest::zoomStepsEqualStraightScale_data()
{
    QTest::addColumn<QList<double>>("steps");
    QTest::addColumn<int>("change");
    // Zoom in steps, out and back to a size seen before (its layouts kept).
    QTest::newRow("in steps") << QList<double>{0.83, 0.69, 0.58} << -1;
    QTest::newRow("out and back") << QList<double>{0.5, 1.7, 0.5} << -1;
    QTest::newRow("then unit") << QList<double>{0.69, 1.2, 0.69} << int(Unit);
    QTest::newRow("then calibration") << QList<double>{0.69, 1.2, 0.69} << int(Calibration);
    QTest::newRow("then bold") << QList<double>{0.69, 1.2, 0.69} << int(Bold);
}

// A scene zoomed through several steps (painted at each) and then changed
// looks as a scene set straight to the last scale with Qt's own text layout
// and changed the same way.
void LabelCachesTest::zoomStepsEqualStraightScale()
{
    QFETCH(QList<double>, steps);
    QFETCH(int, change);
    auto changeScene = [change](MainScene &scene) {
        if (change == Unit)
            scene.remeasureAll(6);
        else if (change == Calibration)
            scene.setMicronsPerPixel(6.0);
        else if (change == Bold)
            for (GraphicsItemBase *s : scene.shapeList())
                s->setTextBold(true);
    };
    MainScene zoomed;
    fillMixedScene(zoomed);
    render(zoomed, true);
    for (double scale : steps) {
        zoomed.setItemScale(scale);
        render(zoomed, true);
    }
    changeScene(zoomed);
    const QImage kept = render(zoomed, true);
    QStringList keptTexts;
    for (GraphicsItemBase *s : zoomed.shapeList())
        keptTexts << s->label()->toPlainText();

    setCaching(false);
    MainScene straight;
    fillMixedScene(straight);
    straight.setItemScale(steps.last());
    changeScene(straight);
    render(straight, true);
    const QImage unkept = render(straight, true);
    QStringList texts;
    for (GraphicsItemBase *s : straight.shapeList())
        texts << s->label()->toPlainText();
    setCaching(true);
    QCOMPARE(keptTexts, texts);
    if (change == Unit)
        QVERIFY(texts.join(' ').contains(QStringLiteral("mm")));
    QCOMPARE(kept, unkept);
}

// A zoom step sizes every label's font: labels of two weights in turn, and
// one of another family, each keep their own font at the step's size.
void LabelCachesTest::zoomSizesEachLabelsOwnFont()
{
    MainScene scene;
    prepareLineScene(scene, 20);
    QList<GraphicsItemBase *> lines;
    for (int n = 0; n < 6; ++n) {
        GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 100 + 100 * n), QPointF(900, 120 + 100 * n)});
        QVERIFY(line && line->label());
        if (n % 2)
            line->setTextBold(true);
        if (n == 5)
            line->label()->setFontFamily(QStringLiteral("DejaVu Serif"));
        lines << line;
    }
    for (double scale : {0.5, 0.75, 0.5}) {
        scene.setItemScale(scale);
        scene.applyItemScale();
        for (int n = 0; n < lines.size(); ++n) {
            const QFont font = lines.at(n)->label()->font();
            QCOMPARE(font.pixelSize(), int(qRound64(20 * scale)));
            QCOMPARE(font.bold(), n % 2 == 1);
            QCOMPARE(font.family() == QLatin1String("DejaVu Serif"), n == 5);
        }
    }
    QCOMPARE(lines.at(1)->label()->font(), lines.at(3)->label()->font());
    QVERIFY(lines.at(0)->label()->font() != lines.at(1)->label()->font());
}

// Labels with the same text and font share one layout: forty labels of four
// texts lay out four texts at each new size and none at a size seen before;
// each label's box is the one Qt's own text item gives the text.
void LabelCachesTest::layoutsSharedPerTextAndSize()
{
    const QStringList texts{QStringLiteral("[1] Len = 12.5px"), QStringLiteral("[2] R = 3.25mm"),
                            QStringLiteral("Area = 9.0") + Mu + QStringLiteral("m2"),
                            QStringLiteral("two\nlines")};
    QGraphicsScene scene;
    QList<GraphicsText *> labels;
    for (int n = 0; n < 40; ++n) {
        auto *label = new GraphicsText;
        label->setPlainText(texts.at(n % 4));
        scene.addItem(label);
        labels << label;
    }
    LabelTextLayout::clearCache();
    // A new size lays nothing out until the boxes are asked for.
    auto sizeAll = [&](int pixels) {
        const int before = LabelTextLayout::layoutCount();
        for (GraphicsText *label : labels) {
            QFont f = label->font();
            f.setPixelSize(pixels);
            label->setFont(f);
        }
        if (LabelTextLayout::layoutCount() != before)
            return -1;
        for (GraphicsText *label : labels)
            label->boundingRect();
        return LabelTextLayout::layoutCount() - before;
    };
    QCOMPARE(sizeAll(11), 4);
    QCOMPARE(sizeAll(13), 4);
    QCOMPARE(sizeAll(11), 0);
    QCOMPARE(sizeAll(13), 0);
    auto boxOfQt = [](const QString &text, const QFont &font) {
        QGraphicsTextItem plain;
        plain.setFont(font);
        plain.setPlainText(text);
        return plain.boundingRect();
    };
    for (int n = 0; n < 4; ++n)
        QCOMPARE(labels.at(n)->boundingRect(), boxOfQt(texts.at(n), labels.at(n)->font()));
    // A new text is laid out for the first label that shows it only.
    const QString longer = QStringLiteral("[1] Len = 1250.0px");
    labels.first()->setPlainText(longer);
    const int before = LabelTextLayout::layoutCount();
    labels.at(4)->setPlainText(longer);
    QCOMPARE(LabelTextLayout::layoutCount(), before);
    QCOMPARE(labels.at(4)->boundingRect(), boxOfQt(longer, labels.at(4)->font()));
    QVERIFY(labels.at(4)->boundingRect().width() > labels.at(8)->boundingRect().width());
}

// A label back at a size it showed just before takes that layout again
// without laying its text out, unless its text or font changed meanwhile:
// its box is always Qt's own for the text and font it has now.
void LabelCachesTest::recentLayoutFollowsTextAndFont()
{
    LabelTextLayout::clearCache();
    GraphicsText label;
    const QString first = QStringLiteral("[1] Len = 12.5px");
    const QString second = QStringLiteral("[1] Len = 1250.0px\nArea = 3.0px2");
    label.setPlainText(first);
    QVERIFY(!label.hasDocument());
    const QFont base = label.font();
    auto sized = [&](int pixels, bool bold) {
        QFont f = base;
        f.setPixelSize(pixels);
        f.setBold(bold);
        label.setFont(f);
        return f;
    };
    struct Step
    {
        const char *what;
        int pixels;
        bool bold;
        const QString *text;
        int laidOut;
    };
    const Step steps[] = {
        {"first size", 11, false, &first, 1},
        {"second size", 13, false, &first, 1},
        {"back to the first", 11, false, &first, 0},
        {"back to the second", 13, false, &first, 0},
        {"new text", 13, false, &second, 1},
        {"new text at the first size", 11, false, &second, 1},
        {"new text back at the second size", 13, false, &second, 0},
        {"bold at that size", 13, true, &second, 1},
        {"plain again", 13, false, &second, 0},
    };
    for (const Step &step : steps) {
        if (label.toPlainText() != *step.text)
            label.setPlainText(*step.text);
        const QFont font = sized(step.pixels, step.bold);
        const int before = LabelTextLayout::layoutCount();
        QCOMPARE(label.boundingRect(), plainBox(*step.text, font));
        QVERIFY2(LabelTextLayout::layoutCount() - before == step.laidOut, step.what);
    }
    // Emptied, the shared cache takes the label's recent layouts with it.
    LabelTextLayout::clearCache();
    const int before = LabelTextLayout::layoutCount();
    sized(11, false);
    QCOMPARE(label.boundingRect(), plainBox(second, label.font()));
    QCOMPARE(LabelTextLayout::layoutCount() - before, 1);
}

void LabelCachesTest::newTextsLaidOutWhenAsked_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("one text") << QStringList{QStringLiteral("[4] Len = 80.25px")};
    QTest::newRow("texts of a shape being built")
        << QStringList{QStringLiteral("[4]"), QStringLiteral("[4] Len = 0.000px"), QStringLiteral("[4] Len = 80.25px")};
    QTest::newRow("to two lines") << QStringList{QStringLiteral("[9] R = 3.25mm"),
                                                 QStringLiteral("[9] R = 3.25mm\nArea = 33.18mm2")};
    QTest::newRow("to empty") << QStringList{QStringLiteral("[1] A = 5.0"), QString()};
}

// Texts set as shapes set them lay nothing out; the box asked for afterwards
// is Qt's own for the last text, laid out once, and the label draws as one
// laid out by Qt's own document layout.
void LabelCachesTest::newTextsLaidOutWhenAsked()
{
    QFETCH(QStringList, texts);
    LabelTextLayout::clearCache();
    GraphicsText label;
    QFont font = label.font();
    font.setPixelSize(16);
    label.setFont(font);
    label.boundingRect();
    // A size no text was laid out at: the last text is laid out afresh.
    font.setPixelSize(17);
    label.setFont(font);
    const int before = LabelTextLayout::layoutCount();
    for (const QString &text : texts)
        QVERIFY(label.updateText(text));
    QCOMPARE(LabelTextLayout::layoutCount(), before);
    QCOMPARE(label.toPlainText(), texts.last());
    QCOMPARE(label.boundingRect(), plainBox(texts.last(), font));
    QCOMPARE(LabelTextLayout::layoutCount(), before + 1);

    setCaching(false);
    GraphicsText qtLaid;
    setCaching(true);
    qtLaid.setFont(font);
    qtLaid.setPlainText(texts.last());
    auto picture = [](GraphicsText &item) {
        QImage image(240, 80, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.translate(5, 5);
        QStyleOptionGraphicsItem option;
        option.exposedRect = item.boundingRect();
        item.paint(&painter, &option, nullptr);
        return image;
    };
    QCOMPARE(picture(label), picture(qtLaid));
}

// A scene built from a file lays out no label's text until it is painted,
// and then shows every label at the box Qt's own text item gives its text.
void LabelCachesTest::importLaysOutNoLabel()
{
    MainScene scene;
    fillMixedScene(scene);
    auto layoutOf = [](GraphicsText *label) { return label->sharedLayout(); };
    QList<GraphicsText *> labels;
    for (GraphicsItemBase *shape : scene.shapeList()) {
        GraphicsText *label = shape->label();
        if (label && !label->toPlainText().isEmpty())
            labels << label;
    }
    QCOMPARE(labels.size(), 5);
    for (GraphicsText *label : qAsConst(labels)) {
        QVERIFY(layoutOf(label));
        QVERIFY2(!layoutOf(label)->isLaidOut(), qPrintable(label->toPlainText()));
    }
    render(scene);
    for (GraphicsText *label : qAsConst(labels)) {
        QVERIFY2(layoutOf(label)->isLaidOut(), qPrintable(label->toPlainText()));
        // Drawn, measured and placed without a document of its own.
        QVERIFY2(!label->hasDocument(), qPrintable(label->toPlainText()));
        QCOMPARE(label->boundingRect(), plainBox(label->toPlainText(), label->font()));
    }
}

void LabelCachesTest::staleBoundHoldsLaidBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("value") << "[12] Len = 1250.0000" + Mu + "m" << 20 << false;
    QTest::newRow("tiny") << QStringLiteral("[7] R = 3.25mm") << 2 << false;
    QTest::newRow("wide capitals, bold") << QStringLiteral("WWWMMM@@@") << 31 << true;
    QTest::newRow("three lines") << QStringLiteral("[3] R = 3.25mm\nArea = 33.18mm2\nPerimeter = 20.42mm") << 48
                                 << true;
    QTest::newRow("tab") << QStringLiteral("Area\t= 9.0") << 13 << false;
    QTest::newRow("other script") << QString::fromUtf8("\xe7\x9b\xb4\xe5\xbe\x84 = 3.5mm") << 16 << false;
    QTest::newRow("empty") << QString() << 11 << false;
}

// A label whose font changed answers, in a bounded pass, a rectangle that
// holds the box it is then laid out to, without laying anything out; asked
// outside a pass (or once laid out) it answers the box Qt's own text item
// gives the text.
void LabelCachesTest::staleBoundHoldsLaidBox()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    GraphicsText label;
    label.setPlainText(text);
    QFont font = label.font();
    font.setPixelSize(9);
    label.setFont(font);
    label.boundingRect();
    font.setPixelSize(pixels);
    font.setBold(bold);
    const int before = LabelTextLayout::layoutCount();
    label.setFont(font);
    QRectF bound;
    {
        const GraphicsText::BoundedPass pass;
        bound = label.boundingRect();
    }
    QCOMPARE(LabelTextLayout::layoutCount(), before);
    const QRectF exact = label.boundingRect();
    QVERIFY2(bound.contains(exact), qPrintable(QStringLiteral("bound %1 x %2, box %3 x %4")
                                                   .arg(bound.width())
                                                   .arg(bound.height())
                                                   .arg(exact.width())
                                                   .arg(exact.height())));
    QCOMPARE(exact, plainBox(text, font));
    {
        const GraphicsText::BoundedPass pass;
        QCOMPARE(label.boundingRect(), exact);
    }
    // Hit tests take the exact box even in a pass.
    label.setFont(QFont(font.family(), 40));
    {
        const GraphicsText::BoundedPass pass;
        QCOMPARE(label.shape().boundingRect(), plainBox(text, label.font()));
    }
}

void LabelCachesTest::boxFollowsEachDocumentChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("longer text") << "text";
    QTest::newRow("larger font") << "font";
    QTest::newRow("narrow text width") << "width";
    QTest::newRow("wider margin") << "margin";
    QTest::newRow("text, then font") << "text+font";
    QTest::newRow("the document's font") << "document font";
}

// A label whose box was asked for (and so kept) and then changed answers the
// box Qt's own text item gives after the same change, at once and in the
// scene's index: a point only inside the new box finds the label.
void LabelCachesTest::boxFollowsEachDocumentChange()
{
    QFETCH(QString, change);
    QGraphicsScene scene;
    auto *label = new GraphicsText;
    scene.addItem(label);
    label->setPos(100, 100);
    // Changed through the text item's own calls: those reach its document.
    QVERIFY(label->document());
    QGraphicsTextItem plain;
    for (QGraphicsTextItem *item : {static_cast<QGraphicsTextItem *>(label), &plain}) {
        QFont f = item->font();
        f.setPixelSize(12);
        item->setFont(f);
        item->setPlainText(QStringLiteral("[1] Len = 12.5px"));
    }
    QCOMPARE(label->boundingRect(), plain.boundingRect());
    QCOMPARE(label->font(), plain.font());
    const QRectF before = label->sceneBoundingRect();
    QCOMPARE(scene.items(before.center()).value(0), label);
    for (QGraphicsTextItem *item : {static_cast<QGraphicsTextItem *>(label), &plain}) {
        if (change.contains(QLatin1String("text")))
            item->setPlainText(QStringLiteral("[1] Len = 12.5px, Angle = 37.25 deg"));
        if (change.contains(QLatin1String("font"))) {
            QFont f = item->font();
            f.setPixelSize(30);
            if (change.startsWith(QLatin1String("document")))
                item->document()->setDefaultFont(f);
            else
                item->setFont(f);
        }
        if (change == QLatin1String("width"))
            item->setTextWidth(40);
        if (change == QLatin1String("margin"))
            item->document()->setDocumentMargin(20);
    }
    QCOMPARE(label->boundingRect(), plain.boundingRect());
    QCOMPARE(label->box(), plain.boundingRect());
    QCOMPARE(label->font(), plain.font());
    const QRectF after = label->sceneBoundingRect();
    QVERIFY(after != before);
    // A point of the new box outside the old one: the index moved the label.
    const QPointF beyond = after.bottom() > before.bottom() ? QPointF(after.left() + 2, after.bottom() - 2)
                                                            : QPointF(after.right() - 2, after.top() + 2);
    QVERIFY(!before.contains(beyond));
    QCOMPARE(scene.items(beyond).value(0), label);
}

void LabelCachesTest::labelsDrawnAsByDocument_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<double>("scale");
    QTest::newRow("as set") << QString() << 1.0;
    QTest::newRow("as set, zoomed out") << QString() << 0.83;
    QTest::newRow("highlighted") << "highlight" << 1.0;
    QTest::newRow("highlighted, zoomed in") << "highlight" << 1.21;
    QTest::newRow("highlighted and back") << "highlight+back" << 1.0;
    QTest::newRow("colour while highlighted") << "highlight+colour" << 1.0;
    QTest::newRow("colour") << "colour" << 0.91;
    QTest::newRow("text of more lines") << "text" << 1.0;
    QTest::newRow("larger font") << "font" << 1.1;
}

// Labels of several lines, mixed scripts, colours, backgrounds and borders at
// fractional positions, painted, changed and painted again: with the kept
// glyph runs they look exactly as drawn by Qt's own document drawing.
void LabelCachesTest::labelsDrawnAsByDocument()
{
    QFETCH(QString, change);
    QFETCH(double, scale);
    const QStringList texts = labelTexts();
    const QList<QColor> colours{Qt::white, QColor(255, 0, 0), QColor(20, 200, 90), QColor(250, 220, 0, 200)};
    auto paint = [&]() {
        QGraphicsScene scene(0, 0, 400, 300);
        QList<GraphicsText *> labels;
        for (int n = 0; n < 8; ++n) {
            auto *label = new GraphicsText;
            QFont f = label->font();
            f.setPixelSize(11 + 3 * (n % 3));
            label->setFont(f);
            label->setPlainText(texts.at(n % 4));
            label->setTextColor(colours.at(n % 4));
            label->setBackgroundVisible(n % 3 == 1);
            label->setBackgroundColor(QColor(0, 0, 160));
            label->setBorderVisible(n % 4 == 2);
            label->setHighlighted(n == 5);
            scene.addItem(label);
            label->setPos(13.3 + 47.71 * n, 7.45 + 33.17 * n);
            labels << label;
        }
        auto render = [&]() {
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(60, 60, 60));
            QPainter painter(&image);
            painter.translate(0.37, -0.61);
            painter.scale(scale, scale);
            scene.render(&painter, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
            return image;
        };
        const QImage before = render();
        for (GraphicsText *label : qAsConst(labels)) {
            if (change.startsWith(QLatin1String("highlight")))
                label->setHighlighted(!label->isHighlighted());
            if (change.contains(QLatin1String("colour")))
                label->setTextColor(QColor(0, 128, 255));
            if (change == QLatin1String("highlight+back"))
                label->setHighlighted(!label->isHighlighted());
            if (change == QLatin1String("text"))
                label->setPlainText(label->toPlainText() + QStringLiteral("\nCount = 7"));
            if (change == QLatin1String("font")) {
                QFont f = label->font();
                f.setPixelSize(f.pixelSize() + 4);
                label->setFont(f);
            }
        }
        const QImage after = render();
        // A change that shows must show; back and forth shows nothing.
        if (!change.isEmpty() && (after == before) != (change == QLatin1String("highlight+back")))
            return QImage();
        return after;
    };
    const QImage kept = paint();
    setCaching(false);
    const QImage unkept = paint();
    setCaching(true);
    QVERIFY(!kept.isNull());
    QVERIFY(!unkept.isNull());
    QCOMPARE(kept, unkept);
}

void LabelCachesTest::clippedLabelsDrawAsWhole_data()
{
    QTest::addColumn<QRegion>("clip");
    QTest::addColumn<double>("turn");
    QTest::newRow("pan strip") << QRegion(118, 0, 50, 300) << 0.0;
    QTest::newRow("thin strip") << QRegion(201, 0, 3, 300) << 0.0;
    QTest::newRow("band") << QRegion(0, 139, 400, 24) << 0.0;
    QTest::newRow("corner") << QRegion(300, 200, 100, 100) << 0.0;
    QTest::newRow("two places") << (QRegion(40, 20, 60, 40) + QRegion(230, 170, 45, 90)) << 0.0;
    QTest::newRow("strip, turned view") << QRegion(150, 0, 40, 300) << 17.0;
}

// Labels of several lines, fonts and backgrounds at fractions of a pixel,
// painted where a clip lets them (as a pan's strip or a changed place is
// drawn): inside the clip the pixels are those of the whole picture, outside
// nothing is drawn.
void LabelCachesTest::clippedLabelsDrawAsWhole()
{
    QFETCH(QRegion, clip);
    QFETCH(double, turn);
    const QStringList texts = labelTexts();
    QGraphicsScene scene(0, 0, 400, 300);
    for (int n = 0; n < 12; ++n) {
        auto *label = new GraphicsText;
        QFont f = label->font();
        f.setPixelSize(11 + 3 * (n % 3));
        f.setItalic(n % 5 == 3);
        label->setFont(f);
        label->setPlainText(texts.at(n % 4));
        label->setTextColor(n % 2 ? QColor(Qt::white) : QColor(250, 220, 0));
        label->setBackgroundVisible(n % 3 == 1);
        label->setBackgroundColor(QColor(0, 0, 160));
        scene.addItem(label);
        label->setPos(3.3 + 31.71 * n, 5.45 + 23.17 * n);
    }
    const QColor ground(60, 60, 60);
    auto render = [&](const QRegion *only) {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter painter(&image);
        if (only)
            painter.setClipRegion(*only);
        painter.translate(200.37, 149.39);
        painter.rotate(turn);
        painter.translate(-200, -150);
        scene.render(&painter, QRectF(0, 0, 400, 300), QRectF(0, 0, 400, 300));
        return image;
    };
    const QImage whole = render(nullptr);
    QImage expected(whole.size(), whole.format());
    expected.fill(ground);
    {
        QPainter copy(&expected);
        copy.setClipRegion(clip);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(0, 0, whole);
    }
    const QImage clipped = render(&clip);
    // The clip shows parts of labels.
    QImage bare(whole.size(), whole.format());
    bare.fill(ground);
    QVERIFY(expected != bare);
    QCOMPARE(clipped, expected);
}

void LabelCachesTest::labelWithoutDocumentAnswersAsOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("[1] Len = 12.5px");
    QTest::newRow("empty") << QString();
    QTest::newRow("line feeds") << QStringLiteral("R = 3.25mm\nArea = 33.18mm2\n");
    QTest::newRow("carriage returns") << QStringLiteral("a\r\nb\rc\n\rd");
    QTest::newRow("separators") << QString(QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QStringLiteral("b")
                                           + QChar(QChar::LineSeparator) + QStringLiteral("c"));
    QTest::newRow("no-break space and tab") << QString(QStringLiteral("W =") + QChar(QChar::Nbsp) + QStringLiteral("2\t3"));
}

// A label holding its own text answers, measures and draws as one holding a
// document, and keeps all of it when it makes its document.
void LabelCachesTest::labelWithoutDocumentAnswersAsOne()
{
    QFETCH(QString, text);
    QGraphicsScene scene(0, 0, 300, 200);
    auto make = [&](bool document, double y) {
        auto *label = new GraphicsText;
        if (document)
            label->document();
        QFont f = label->font();
        f.setPixelSize(15);
        label->setFont(f);
        label->setPlainText(text);
        label->setTextColor(QColor(250, 220, 0));
        scene.addItem(label);
        label->setPos(10.3, y);
        return label;
    };
    GraphicsText *own = make(false, 5.4);
    GraphicsText *held = make(true, 100.7);
    QVERIFY(!own->hasDocument());
    QVERIFY(held->hasDocument());
    QCOMPARE(own->toPlainText(), held->toPlainText());
    QCOMPARE(own->plainText(), held->plainText());
    QCOMPARE(own->font(), held->font());
    QCOMPARE(own->box(), held->box());
    auto picture = [&](GraphicsText *label) {
        QImage image(300, 95, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(60, 60, 60));
        QPainter painter(&image);
        scene.render(&painter, QRectF(image.rect()), QRectF(QPointF(0, label->y() - 5), QSizeF(300, 95)));
        return image;
    };
    const QImage before = picture(own);
    QCOMPARE(before, picture(held));
    // Made now, the document holds the text as the other does.
    QVERIFY(own->document());
    QVERIFY(own->hasDocument());
    QCOMPARE(own->document()->toRawText(), held->document()->toRawText());
    QCOMPARE(own->toPlainText(), held->toPlainText());
    QCOMPARE(own->box(), held->box());
    QCOMPARE(picture(own), before);
}

// Qt's handling of an event reaches the text item's document: the first
// event makes it, with the label's text, font, colour and highlight.
void LabelCachesTest::eventMakesDocumentWithLabelState()
{
    QGraphicsScene scene(0, 0, 300, 200);
    auto *label = new GraphicsText;
    QGraphicsTextItem plain;
    QCOMPARE(label->defaultTextColor(), plain.defaultTextColor());
    QFont f = label->font();
    f.setPixelSize(20);
    f.setItalic(true);
    label->setFont(f);
    label->setPlainText(QStringLiteral("N = 42\nA = 3.5mm2"));
    label->setTextColor(QColor(0, 200, 0));
    label->setHighlighted(true);
    scene.addItem(label);
    label->setPos(50, 50);
    const QRectF box = label->box();
    QVERIFY(!label->hasDocument());
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setScenePos(label->mapToScene(box.center()));
    press.setPos(box.center());
    QCoreApplication::sendEvent(&scene, &press);
    QVERIFY(label->hasDocument());
    QCOMPARE(label->QGraphicsTextItem::toPlainText(), QStringLiteral("N = 42\nA = 3.5mm2"));
    QCOMPARE(label->QGraphicsTextItem::font(), f);
    QCOMPARE(label->QGraphicsTextItem::defaultTextColor(), QColor(255, 55, 255));
    QCOMPARE(label->box(), box);
    label->setHighlighted(false);
    QCOMPARE(label->defaultTextColor(), QColor(0, 200, 0));
}

void LabelCachesTest::layoutWithoutDocumentEqualsDocuments_data()
{
    QTest::addColumn<QString>("text");
    // Whether it is laid out without a document.
    QTest::addColumn<bool>("alone");
    for (const QString &text : labelTexts())
        QTest::newRow(qPrintable(text.left(24))) << text << true;
    const QStringList more{QString(),
                           QStringLiteral("x"),
                           QStringLiteral("  lead and trail  "),
                           QStringLiteral("[7] Len = 1") + QChar(QChar::Nbsp) + QStringLiteral("mm"),
                           QStringLiteral("one\n\nthree, the second empty"),
                           QStringLiteral("ends with a break\n"),
                           QStringLiteral("12.5 (no letter)"),
                           QString::fromUtf8("\xce\xb1 = 5.25\xc2\xb0, \xce\xa3 = 12")};
    for (const QString &text : more)
        QTest::newRow(text.isEmpty() ? "empty" : qPrintable(text.left(24))) << text << true;
    QTest::newRow("a tab") << QStringLiteral("tab\there") << false;
    QTest::newRow("a line break within") << QStringLiteral("one") + QChar(QChar::LineSeparator) + "two" << false;
    QTest::newRow("right to left") << QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d = 3") << false;
    QTest::newRow("a combining mark") << QString::fromUtf8("e\xcc\x81 = 2") << false;
}

// A label's text laid out without a document gives what the document's own
// layout gives (size, blocks, every glyph and its place, the face), in the
// fonts and sizes a zoom gives the labels.
void LabelCachesTest::layoutWithoutDocumentEqualsDocuments()
{
    QFETCH(QString, text);
    QFETCH(bool, alone);
    const auto laidOut = [&text](const QFont &font, bool byDocument) {
        LabelTextLayout::setDocumentLayoutOnly(byDocument);
        LabelTextLayout::clearCache();
        LabelTextLayout layout;
        layout.setDetachedText(LabelTextLayout::rawText(text));
        layout.setDetachedFont(font);
        const int before = LabelTextLayout::layoutsWithoutDocument();
        LabelTextLayout::Laid laid = layout.laid();
        LabelTextLayout::setDocumentLayoutOnly(false);
        return std::make_pair(laid, LabelTextLayout::layoutsWithoutDocument() > before);
    };
    // The application's font and a font of no family (a new label's) in
    // points, and two families in pixels, as a zoom sizes the labels.
    QVector<QFont> fonts;
    for (const qreal points : {5.5, 7.0, 9.0, 10.5, 14.0}) {
        QFont font;
        font.setPointSizeF(points);
        QFont noFamily{QString()};
        noFamily.setPointSizeF(points);
        fonts << font << noFamily;
    }
    for (const QString &family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}) {
        for (const int pixels : {1, 4, 9, 12, 13, 16, 23, 40, 97}) {
            QFont font(family);
            font.setPixelSize(pixels);
            font.setItalic(pixels == 16);
            fonts << font;
        }
    }
    for (const QFont &base : qAsConst(fonts)) {
        {
            for (const bool bold : {false, true}) {
                QFont font = base;
                font.setBold(bold);
                const QString where = font.toString();
                const auto [withoutLaid, withoutDocument] = laidOut(font, false);
                QCOMPARE(withoutDocument, alone);
                const LabelTextLayout::Laid byDocument = laidOut(font, true).first;
                QVERIFY2(text.isEmpty() != !byDocument.runs.isEmpty(), qPrintable(where));
                const QString difference = differenceOf(withoutLaid, byDocument);
                QVERIFY2(difference.isEmpty(), qPrintable(where + QStringLiteral(": ") + difference));
            }
        }
    }
}

void LabelCachesTest::layoutAheadEqualsOwn_data()
{
    QTest::addColumn<QString>("text");
    // Whether the layout's thread gives it (no document, no fallback face).
    QTest::addColumn<bool>("ahead");
    const QStringList texts = labelTexts();
    QTest::newRow("one line") << texts.at(0) << true;
    QTest::newRow("three lines") << texts.at(1) << true;
    QTest::newRow("a fallback face") << texts.at(2) << false;
    QTest::newRow("micro signs") << texts.at(3) << true;
    QTest::newRow("greek and degrees") << QString::fromUtf8("\xce\xb1 = 5.25\xc2\xb0, \xce\xa3 = 12") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("a tab") << QStringLiteral("tab\there") << false;
}

// A text laid out ahead on the layout's own thread gives the label what its
// own layout would (size, blocks, every glyph and its place, the face of
// the GUI thread), and the label then lays nothing out; a text that needs a
// document or another face is left to the label.
void LabelCachesTest::layoutAheadEqualsOwn()
{
    QFETCH(QString, text);
    QFETCH(bool, ahead);
    QVector<QFont> fonts;
    for (const qreal points : {5.5, 10.5}) {
        QFont font;
        font.setPointSizeF(points);
        fonts << font;
    }
    for (const int pixels : {9, 16, 40}) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        font.setBold(pixels == 16);
        fonts << font;
    }
    for (const QFont &font : qAsConst(fonts)) {
        const QString where = font.toString();
        LabelTextLayout early;
        QCOMPARE(layOutAheadAndWait(early, text, font), ahead ? 1 : 0);
        // Handed on once until it changes.
        QCOMPARE(LabelTextLayout::layOutAhead({&early}), 0);
        const int laidOut = LabelTextLayout::layoutCount();
        const LabelTextLayout::Laid fromAhead = early.laid();
        QVERIFY2(LabelTextLayout::layoutCount() - laidOut == (ahead ? 0 : 1), qPrintable(where));

        LabelTextLayout::clearCache();
        LabelTextLayout own;
        own.setDetachedText(LabelTextLayout::rawText(text));
        own.setDetachedFont(font);
        const LabelTextLayout::Laid laid = own.laid();
        QVERIFY2(text.isEmpty() != !laid.runs.isEmpty(), qPrintable(where));
        const QString difference = differenceOf(fromAhead, laid);
        QVERIFY2(difference.isEmpty(), qPrintable(where + QStringLiteral(": ") + difference));
        // Drawn the same.
        QImage drawnAhead(240, 200, QImage::Format_ARGB32_Premultiplied);
        QImage drawnOwn = drawnAhead;
        for (auto [image, layout] : {std::pair{&drawnAhead, &early}, std::pair{&drawnOwn, &own}}) {
            image->fill(Qt::white);
            QPainter painter(image);
            painter.setPen(Qt::black);
            painter.translate(4, 4);
            QVERIFY2(layout->drawGlyphs(&painter), qPrintable(where));
        }
        QVERIFY2(drawnAhead == drawnOwn, qPrintable(where));
    }
}

// A zoom gives the labels a font of each size: laid out ahead in size after
// size, each text is what the label would lay out, while the layout's
// thread is renewed on the way to let go of the font engines it kept.
void LabelCachesTest::layoutAheadThroughManySizes()
{
    const QString text = labelTexts().at(1);
    const int renewals = LabelTextLayout::aheadThreadRenewals();
    for (int pixels = 6; pixels < 46; ++pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        LabelTextLayout early;
        QCOMPARE(layOutAheadAndWait(early, text, font), 1);
        const QString difference = differenceOf(early.laid(), laidOutAlone(text, font));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1 px: ").arg(pixels) + difference));
    }
    QVERIFY(LabelTextLayout::aheadThreadRenewals() - renewals >= 2);
}

// More texts handed on than the layout's thread can hold waiting (a long
// pan on a machine that gives it no core): the first handed on are let go,
// left to their labels, and the newest are laid out.
void LabelCachesTest::layoutAheadKeepsTheNewest()
{
    LabelTextLayout::clearCache();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    std::vector<std::unique_ptr<LabelTextLayout>> layouts;
    QVector<const LabelTextLayout *> handed;
    for (int n = 0; n < 20000; ++n) {
        layouts.push_back(std::make_unique<LabelTextLayout>());
        layouts.back()->setDetachedText(QStringLiteral("[%1] Len = %2mm").arg(n).arg(n * 0.25));
        layouts.back()->setDetachedFont(font);
        handed << layouts.back().get();
    }
    const int taken = LabelTextLayout::laidOutAhead();
    QCOMPARE(LabelTextLayout::layOutAhead(handed), 20000);
    // At most those waiting and one part in the thread's hands.
    QVERIFY2(LabelTextLayout::aheadPending() <= 8000 + 32, qPrintable(QString::number(LabelTextLayout::aheadPending())));
    QTRY_COMPARE_WITH_TIMEOUT(LabelTextLayout::aheadPending(), 0, 60000);
    const int back = LabelTextLayout::laidOutAhead() - taken;
    QVERIFY2(back >= 8000 && back <= 8000 + 64, qPrintable(QString::number(back)));
    // The newest were laid out: the label lays nothing out.
    const int laidOut = LabelTextLayout::layoutCount();
    layouts.back()->laid();
    QCOMPARE(LabelTextLayout::layoutCount(), laidOut);
    // The first were let go: the label lays its text out itself.
    layouts.front()->laid();
    QCOMPARE(LabelTextLayout::layoutCount(), laidOut + 1);
}

QTEST_MAIN(LabelCachesTest)
#include "test_label_caches.moc"
