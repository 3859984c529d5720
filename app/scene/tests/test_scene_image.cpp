// MainScene and still images: "Exif.Calibrate" and "Exif.Scale" written and
// read back (compact JSON), restoring calibration and scale bar; missing,
// malformed or absurd entries change nothing and log. Painting into an
// image: overlays, labels and shapes burnt in per their settings, with the
// merge scale, checked on real pixels.
#include <QtTest>

#include "SceneTestDoubles.h"
#include "foundation/TranslationManager.h"
#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "testsupport/LogCapture.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>

// The video widget's view offers its picture as the property "pixmap".
class PictureView : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap)

public:
    QPixmap pixmap() const { return m_pixmap; }
    // Text keys set on the image must survive the conversion to a pixmap, since the scene gets its
    // entries only through this picture.
    void setPicture(const QImage &image) { m_pixmap = QPixmap::fromImage(image); }

private:
    // Null until setPicture is called, so a view without a picture hands out a null pixmap.
    QPixmap m_pixmap;
};

namespace {

// A null argument leaves the text key out altogether, while an empty but non-null one would still
// write it. The tests use the null form for a picture without that entry.
QImage pictureWith(const QByteArray &calibrate, const QByteArray &scale)
{
    QImage image(800, 600, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before use.
    image.fill(Qt::black);
    if (!calibrate.isNull())
        image.setText("Exif.Calibrate", QString::fromUtf8(calibrate));
    if (!scale.isNull())
        image.setText("Exif.Scale", QString::fromUtf8(scale));
    return image;
}

// Serves both as the value to be written and as a marker: a test copies it into the variable to be
// read and then sees which fields the reader replaced. The numbers agree with each other: 1 mm
// over 400 pixels is 1000 / 400 = 2.5 microns per pixel, the value in real.
CalibrateData sampleCalibration()
{
    CalibrateData c;
    c.name = "Obj A";
    c.magnification = "10X";
    c.length = 1;
    c.real = 2.5;
    c.pixel = 400;
    c.resolution = "1920x1080";
    c.unit = "mm";
    c.isNosepiece = true;
    c.nosepieceSlot = 3;
    return c;
}

// Pixels near the colour (antialiased edges count at half strength and up).
int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    // Each channel may be off by up to 128. For pure red a pixel of (127, 0, 0) still counts, as
    // 255 - 127 = 128, but black does not, being 255 away. Yellow does not count as green, because
    // its red channel is off by 255.
    auto near = [](int a, int b) { return qAbs(a - b) <= 128; };
    int n = 0;
    // Clipping to the image keeps pixel() within range. An area wholly outside gives an empty
    // rectangle, the loops do not run and the result is 0. QRect's bottom and right are inclusive,
    // hence the <= below.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (near(qRed(p), qRed(colour)) && near(qGreen(p), qGreen(colour)) && near(qBlue(p), qBlue(colour)))
                ++n;
        }
    return n;
}

} // namespace

// Each test builds its own scenes, but SettingIni and UnitConverter are single objects shared by
// the whole process. init() therefore presets the settings before every test and data row, and
// cleanup() resets the unit afterwards.
class SceneImageTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. If the check fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void init();
    // The calibration unit outlives a scene. roundTrip leaves it at "mm", which would carry over
    // into the next test without this reset.
    void cleanup() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix")); }

    void roundTrip();
    void defaultCalibrationWritesNameOnly();
    void nothingWrittenWithoutRatioOrBar();
    void nosepieceMatchedByDisplayText();
    void badCalibrationEntries_data();
    void badCalibrationEntries();
    void scaleEntries();
    void placementRules();

    void paintOverlaysAndShapes();
    void paintLabelWithMergeScale();
};

void SceneImageTest::init()
{
    // These values live in the shared store, so a position or merge scale set by one test would
    // otherwise reach the next. A merge scale of -1 paints labels at their on-screen size, as
    // paintLabelWithMergeScale checks.
    SettingIni *store = SettingIni::instance();
    store->setDrawProperty(DrawProperty::MeasureNewScalePos, QString());
    store->setDrawProperty(DrawProperty::MeasureScaleShow, true);
    store->setSnapProperty(SnapProperty::MergeScale, -1.0);
}

void SceneImageTest::roundTrip()
{
    MainScene source;
    source.setImageRect(0, 0, 800, 600);
    // No view is attached, so there is no picture to read entries from. The call comes before the
    // bar is fetched, as the bar must exist by then.
    source.loadImageMetadata();
    source.applyDisplaySettings(sampleCalibration());
    source.setMicronsPerPixel(2.5);
    source.remeasureAll(6);
    GraphicsMeasureScaleItem *bar = source.measureScaleItem();
    // The alpha of 100 does not reach the entry. It stores only red, green and blue in hex (10 =
    // 0a, 200 = c8, 30 = 1e), so the target is compared with the opaque colour further down.
    bar->setLineColor(QColor(10, 200, 30, 100));
    bar->setBaseLineWidth(3);
    bar->setBaseTextSize(17);
    bar->setDecimalPrecision(3);
    bar->setScaleTextVisible(false);
    // A hidden bar is still written. Its hidden state is part of the entry and has to come back in
    // the target.
    bar->setShapeVisible(false);
    QByteArray calibrate, scale;
    source.calibrationToJson(calibrate);
    source.scaleBarToJson(scale);
    // Searching the raw text works because none of the sample values contains a colon or comma
    // followed by a space, or a line break.
    QVERIFY(!calibrate.contains(": ") && !calibrate.contains(", ") && !calibrate.contains('\n'));
    QVERIFY(calibrate.startsWith("[{"));
    QVERIFY(scale.contains("\"measureScaleColor\":\"#0ac81e\"")); // alpha dropped

    // Set back to pixels so that the "mm" checked below can only come from reading the picture.
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
    MainScene target;
    target.setImageRect(0, 0, 800, 600);
    PictureView view;
    view.setPicture(pictureWith(calibrate, scale));
    // The view has to be attached before loadImageMetadata, which takes the entries from the
    // view's picture.
    target.setView(&view);
    target.setMicronsPerPixel(2.5); // the video widget sets it before showing
    target.loadImageMetadata();
    const CalibrateData restored = target.calibration();
    // Equality leaves fromImage out: the sample has it false and the restored calibration has it
    // true, yet the two compare equal. That is why the flag gets a check of its own.
    QCOMPARE(restored, sampleCalibration());
    QVERIFY(restored.fromImage);
    // The same index that was given to remeasureAll on the source.
    QCOMPARE(target.unitIndex(), 6);
    QCOMPARE(UnitConverter::instance()->calibrationUnit(), QStringLiteral("mm"));
    const QMap<DrawProperty, QVariant> props = target.drawProperties();
    QCOMPARE(props.value(DrawProperty::MeasureScaleColor).value<QColor>(), QColor(10, 200, 30));
    QCOMPARE(props.value(DrawProperty::MeasureScaleLineWidth).toDouble(), 3.0);
    QCOMPARE(props.value(DrawProperty::MeasureScaleTextSize).toDouble(), 17.0);
    QCOMPARE(props.value(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 3);
    QCOMPARE(props.value(DrawProperty::MeasureScaleShowMagnification).toBool(), false);
    GraphicsMeasureScaleItem *restoredBar = target.measureScaleItem();
    QVERIFY(restoredBar);
    QVERIFY(!restoredBar->isVisible());
    QCOMPARE(restoredBar->scenePointAt(0), bar->scenePointAt(0));
    QCOMPARE(restoredBar->scenePointAt(1), bar->scenePointAt(1));
    // The bar's text is the magnification from the calibration. It is filled in even though both
    // the text and the bar are hidden.
    QCOMPARE(restoredBar->scaleText(), QStringLiteral("10X"));
    QCOMPARE(restoredBar->decimalPrecision(), 3);
}

void SceneImageTest::defaultCalibrationWritesNameOnly()
{
    MainScene scene;
    CalibrateData c;
    c.name = "default";
    c.real = 1;
    scene.applyDisplaySettings(c);
    QByteArray out;
    scene.calibrationToJson(out);
    QCOMPARE(out, QByteArray("[{\"name\":\"default\"}]"));

    MainScene reader;
    PictureView view;
    view.setPicture(pictureWith(out, QByteArray()));
    reader.setView(&view);
    // Starts from a full calibration, so the checks below prove that fields absent from the entry
    // are reset to zero or empty and do not keep their old values.
    CalibrateData read = sampleCalibration();
    reader.readCalibrationMetadata(read);
    QCOMPARE(read.name, QStringLiteral("default"));
    QCOMPARE(read.length, 0.0);
    QCOMPARE(read.real, 0.0);
    QVERIFY(read.magnification.isEmpty());
    QVERIFY(!read.isNosepiece);
    QCOMPARE(read.nosepieceSlot, 0);
}

void SceneImageTest::nothingWrittenWithoutRatioOrBar()
{
    MainScene scene;
    // Filled beforehand so that an untouched output can be told from one that was emptied.
    QByteArray calibrate("keep"), scale("keep");
    scene.calibrationToJson(calibrate);
    scene.scaleBarToJson(scale);
    QCOMPARE(calibrate, QByteArray("keep"));
    QCOMPARE(scale, QByteArray("keep"));
}

void SceneImageTest::nosepieceMatchedByDisplayText()
{
    SettingIni *store = SettingIni::instance();
    CalibrateData objective = sampleCalibration();
    // The entry below carries neither a slot nor a nosepiece flag, so the 5 can only come from the
    // stored objective. It also differs from the sample's 3.
    objective.nosepieceSlot = 5;
    store->clearNosepieceCalibrations();
    objective.isNosepiece = true;
    store->addCalibration(objective);
    MainScene scene;
    PictureView view;
    view.setPicture(pictureWith(
        "[{\"name\":\"Obj A\",\"magnification\":\"10X\",\"len\":1,\"real\":2.5,\"pixel\":400,\"unit\":\"mm\"}]",
        QByteArray()));
    scene.setView(&view);
    CalibrateData read;
    scene.readCalibrationMetadata(read);
    QVERIFY(read.isNosepiece);
    QCOMPARE(read.nosepieceSlot, 5);
    store->clearNosepieceCalibrations();
}

void SceneImageTest::badCalibrationEntries_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("logged");
    // A picture without the entry is an ordinary case, so nothing is logged.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("[{") << true;
    QTest::newRow("not an array") << QByteArray("{\"name\":\"x\"}") << true;
    QTest::newRow("empty array") << QByteArray("[]") << true;
    // With both name and magnification empty the entry is passed over without a log line, although
    // it has a length.
    QTest::newRow("no names") << QByteArray("[{\"name\":\"\",\"magnification\":\"\",\"len\":2}]") << false;
    // Length 0 is refused here because a ratio comes with it. The name-only entry of
    // defaultCalibrationWritesNameOnly is accepted and reads as length 0.
    QTest::newRow("zero length with ratio")
        << QByteArray("[{\"name\":\"x\",\"len\":0,\"real\":2.5,\"pixel\":400,\"unit\":\"mm\"}]") << true;
    // 1e999 lies beyond the range of a double, which ends near 1.8e308.
    QTest::newRow("infinite length")
        << QByteArray("[{\"name\":\"x\",\"len\":1e999,\"real\":2.5,\"pixel\":400}]") << true;
    QTest::newRow("negative pixels") << QByteArray("[{\"name\":\"x\",\"len\":1,\"real\":2.5,\"pixel\":-4}]") << true;
    QTest::newRow("text length") << QByteArray("[{\"name\":\"x\",\"len\":\"big\",\"real\":2.5,\"pixel\":4}]") << true;
}

void SceneImageTest::badCalibrationEntries()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, logged);
    MainScene scene;
    PictureView view;
    view.setPicture(pictureWith(entry, QByteArray()));
    scene.setView(&view);
    // Created before the read, so that the messages of that call are captured.
    LogCapture log;
    // Preset with known values, so a reader that replaced even one compared field before refusing
    // the entry would fail the comparison.
    CalibrateData read = sampleCalibration();
    scene.readCalibrationMetadata(read);
    QCOMPARE(read, sampleCalibration());
    QVERIFY(!read.fromImage);
    const bool wasLogged = log.lines().join('\n').contains("Exif.Calibrate");
    QCOMPARE(wasLogged, logged);
}

void SceneImageTest::scaleEntries()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    PictureView view;
    scene.setView(&view);
    // No entry on a picture: no bar shown.
    view.setPicture(pictureWith(QByteArray(), QByteArray()));
    // The bar is hidden although init() stored MeasureScaleShow as true: for a picture without the
    // entry the stored setting does not decide.
    scene.loadImageMetadata();
    QVERIFY(!scene.measureScaleItem()->isVisible());
    // Clamped precision, unknown unit, bad sizes refused with a log line.
    view.setPicture(pictureWith(QByteArray(),
                                "[{\"measureScaleDecimalPrecision\":7,\"measureScaleUnit\":\"furlong\","
                                "\"measureScaleLineWidth\":0,\"measureScaleTextSize\":-3,"
                                "\"measureScaleColor\":\"nonsense\",\"measureScaleShow\":true}]"));
    LogCapture log;
    scene.loadImageMetadata();
    // Precision is limited to 0 to 4: 7 becomes 4 here, and -3 becomes 0 further down.
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 4);
    QCOMPARE(scene.unitIndex(), 0);
    // Only the sign is checked, since the point is that the refused 0 and -3 did not get in,
    // whatever value was there before.
    QVERIFY(scene.drawProperties().value(DrawProperty::MeasureScaleLineWidth).toDouble() > 0);
    QVERIFY(scene.drawProperties().value(DrawProperty::MeasureScaleTextSize).toDouble() > 0);
    QVERIFY(scene.drawProperties().value(DrawProperty::MeasureScaleColor).value<QColor>().isValid());
    QVERIFY(log.lines().join('\n').contains("Exif.Scale"));
    // The earlier load had hidden the bar. Its return shows that the good fields of an entry are
    // applied even when others in it are refused.
    QVERIFY(scene.measureScaleItem()->isVisible());
    view.setPicture(pictureWith(QByteArray(), "[{\"measureScaleDecimalPrecision\":-3}]"));
    scene.loadImageMetadata();
    QCOMPARE(scene.drawProperties().value(DrawProperty::MeasureScaleDecimalPrecision).toInt(), 0);
    // Malformed text: nothing read, the stored settings stay.
    view.setPicture(pictureWith(QByteArray(), "[{\"measureScaleShow\":false"));
    scene.loadImageMetadata();
    // Had the cut-off text been read, its false would have hidden the bar. A malformed entry thus
    // differs from a missing one, which does hide it.
    QVERIFY(scene.measureScaleItem()->isVisible());
}

void SceneImageTest::placementRules()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    PictureView view;
    scene.setView(&view);
    // One stored point: the default place.
    view.setPicture(pictureWith(QByteArray(), "[{\"measureNewScalePos\":\"[{\\\"x\\\":5,\\\"y\\\":6}]\"}]"));
    // The positions are a JSON text stored as a string inside the JSON entry, hence the doubled
    // escapes. The single point (5, 6) is dropped as a whole and not used as the first end.
    scene.loadImageMetadata();
    QCOMPARE(scene.measureScaleItem()->scenePointAt(0), QPointF(100, 300));
    // A second end at the bottom is lifted to 20 above it.
    view.setPicture(pictureWith(QByteArray(),
                                "[{\"measureNewScalePos\":\"[{\\\"x\\\":50,\\\"y\\\":600},{\\\"x\\\":250,\\\"y\\\":600}]\"}]"));
    scene.loadImageMetadata();
    // With a scene 600 high the limit is 600 - 20 = 580. The first end is lifted as well, and its
    // x of 50 stays.
    QCOMPARE(scene.measureScaleItem()->scenePointAt(0), QPointF(50, 580));
}

void SceneImageTest::paintOverlaysAndShapes()
{
    SettingIni *store = SettingIni::instance();
    // Markers and grid lines are switched off so that they add no pixels to the counts below.
    store->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, false);
    store->setDrawProperty(DrawProperty::DrawGridlinesShow, false);
    MainScene scene;
    scene.setImageRect(0, 0, 400, 300);
    scene.loadImageMetadata();
    scene.measureScaleItem()->setShapeVisible(true);
    scene.measureScaleItem()->setLineColor(QColor(255, 0, 0));
    scene.measureScaleItem()->setPointScenePos(0, QPointF(50, 100));
    scene.measureScaleItem()->setPointScenePos(1, QPointF(250, 100));
    auto *line = new RecordingShape(&scene, 4, false);
    line->addPoint(QPointF(20, 200), 0);
    line->setPointPos(2, QPointF(380, 200));
    line->setLineColor(QColor(0, 0, 255));
    line->setLineWidth(3, false);
    scene.addShape(line, false);
    auto *hidden = new RecordingShape(&scene, 4);
    scene.addShape(hidden, false);
    hidden->setShapeVisible(false);

    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    // The two areas do not overlap (y 95 to 114 and 195 to 204), so the bar and the line are
    // counted apart.
    const QRect barArea(40, 95, 220, 20), lineArea(10, 195, 380, 10);
    store->setDrawProperty(DrawProperty::MeasureScaleFuseToPic, false);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    scene.paintItemsToImage(&image, false);
    QCOMPARE(countColour(image, barArea, red), 0);
    QCOMPARE(countColour(image, lineArea, blue), 0);
    QCOMPARE(line->renderCount, 0);

    store->setDrawProperty(DrawProperty::MeasureScaleFuseToPic, true);
    // Cleared again so that the counts come from the second pass alone.
    image.fill(Qt::black);
    scene.paintItemsToImage(&image, true);
    QVERIFY(countColour(image, barArea, red) > 100);
    // The line is 360 pixels long, from x = 20 to 380, so a single solid row of it already passes
    // 300.
    QVERIFY(countColour(image, lineArea, blue) > 300);
    // Exactly one render per pass. The first pass painted no shapes and left the count at 0.
    QCOMPARE(line->renderCount, 1);
    QCOMPARE(hidden->renderCount, 0);
}

void SceneImageTest::paintLabelWithMergeScale()
{
    SettingIni *store = SettingIni::instance();
    MainScene scene;
    scene.setImageRect(0, 0, 600, 400);
    auto *shape = new RecordingShape(&scene, 17);
    scene.addShape(shape, false);
    GraphicsText *label = shape->label();
    label->setPlainText("L");
    label->setPos(100, 100);
    label->setBorderVisible(true);
    label->setBackgroundVisible(true);
    label->setBackgroundColor(QColor(0, 255, 0));
    // Yellow text on green keeps the two apart, since countColour does not take yellow for green.
    label->setTextColor(QColor(255, 255, 0));
    shape->setBaseTextSize(13);
    scene.setItemScale(0.5);
    // Taken after the text, text size and item scale are set, because all later areas are derived
    // from this rectangle.
    const QRectF onScreen = label->sceneBoundingRect();

    store->setSnapProperty(SnapProperty::MergeScale, -1.0);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    scene.paintItemsToImage(&image, true);
    const QRgb green = qRgb(0, 255, 0);
    // The box as on screen: filled inside, nothing right of it.
    QVERIFY(countColour(image, onScreen.toRect().adjusted(2, 2, -2, -2), green) > 0);
    QCOMPARE(countColour(image, QRect(int(onScreen.right()) + 3, int(onScreen.top()) + 2, 50, 5), green), 0);

    store->setSnapProperty(SnapProperty::MergeScale, 2.0);
    image.fill(Qt::black);
    scene.paintItemsToImage(&image, true);
    // The merge scale replaces the item scale of 0.5, so the box grows by 2 / 0.5 = 4, plus one
    // pixel from 2 * 0.5. A box 20 wide on screen would become 81 wide.
    const double w = 2 * 0.5 + onScreen.width() * 2 / 0.5;
    const double h = 2 * 0.5 + onScreen.height() * 2 / 0.5;
    // The top-left corner stays put and the box grows right and down. The 4 by 4 patch tested near
    // its bottom-right corner must be green in all 16 pixels.
    const QRect grown(int(onScreen.left()), int(onScreen.top()), int(w), int(h));
    // The background now fills the grown box, four times as wide.
    QVERIFY(countColour(image, QRect(grown.right() - 6, grown.bottom() - 6, 4, 4), green) == 16);
    QCOMPARE(countColour(image, QRect(grown.right() + 3, grown.top() + 2, 20, 5), green), 0);
    store->setSnapProperty(SnapProperty::MergeScale, -1.0);
}

// Supplies main() with the application object that pixmaps, views and text items need. The moc
// include after it is required because the Q_OBJECT classes are defined in this .cpp.
QTEST_MAIN(SceneImageTest)
#include "test_scene_image.moc"
