// Still image files and exports of a VideoWidget (image mode, offscreen):
// PNG, JPEG, TIFF and BMP with each SaveGraphics value, reopening with
// layers, visibility and shapes, a JPEG whose layer document is far over
// 64 KB, DPI and the name stamp, files read by OpenCV and by Python's PIL,
// malformed entries, write errors, region updates, and the CSV and layer
// file exports read back by Python's csv module.
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"


#include <opencv2/imgcodecs.hpp>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "render/GraphicsView.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

namespace {

// An absolute path, so the search path cannot select another interpreter. The scripts below import
// PIL and openpyxl, which must be installed for this one.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Line shapes in layer "L1", spread over the picture.
QString lineShapes(int count, const QString &layer = QStringLiteral("L1"))
{
    // Shape i is a horizontal line from x = 10 to x = 200 at y = 10 + i % 180. Shape 0 lies at y =
    // 10 and shape 179 at y = 189; shape 180 is at y = 10 again, so large counts stack lines but
    // stay inside the default 240 pixel height. Tests rely on the first line being at y = 10.
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        QJsonObject shape;
        shape.insert("drawName", "InsertLine");
        const double y = 10 + (i % 180);
        shape.insert("point", QJsonArray{QJsonObject{{"x", 10}, {"y", y}}, QJsonObject{{"x", 200}, {"y", y}}});
        shape.insert("LayerName", layer);
        array.append(shape);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The fill colour is repeated as plain numbers where tests look for burnt lines or a name stamp,
// so a change here must be made there too.
QPixmap picture(int width = 320, int height = 240)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(30, 60, 90));
    return pixmap;
}

// A still tab with a picture and count line shapes.
void prepare(VideoWidget &widget, int count)
{
    // The picture goes in before the shapes, the order the other tests that import shapes use as
    // well. A count of 0 imports an empty array and leaves just the picture.
    widget.setImage(picture(), false);
    widget.scene()->importItemsJson(lineShapes(count), 1);
}

// Answers every box that shows the given text with the button whose text is
// given, and counts them: a box asked once per run must be answered once.
struct BoxAnswerer
{
    // The handler registered in this member captures the address of the answerer, so an answerer
    // has to stay where it was built: do not copy or move it while a box may still come.
    ModalAnswers modals;
    QString shows;
    QString button;
    int answered = 0;
    BoxAnswerer(const QString &text, const QString &buttonText)
        : shows(text)
        , button(buttonText)
    {
        expect();
    }
    void expect()
    {
        // The handler registers itself again before it presses the button. A second box with the
        // same text is thus answered and counted too, and a test that expects one box fails on the
        // number instead of hanging on an open dialog.
        modals.add(shows, [this](QWidget *w) {
            ++answered;
            expect();
            ModalAnswers::press(button)(w);
        });
    }
};

// Runs a script given as text; args arrive from sys.argv[1] on. Error output is appended to the
// trimmed standard output, so a Python traceback spoils the comparison in the caller and shows up
// in its failure message.
QString runPython(const QString &script, const QStringList &args)
{
    QProcess process;
    process.start(kPython, QStringList{QStringLiteral("-c"), script} + args);
    // Also false when the interpreter could not be started, so "timeout" can mean either. The word
    // matches none of the expected outputs and counts as 0 when a caller turns it into a number.
    if (!process.waitForFinished(60000))
        return QStringLiteral("timeout");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed() + QString::fromUtf8(process.readAllStandardError());
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls init() before each one,
// and before each data row. Tests share the settings store and one temporary folder; nothing is
// deleted between them, so each test needs file names of its own.
class StillFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void saveAndReopen_data();
    void saveAndReopen();
    void formatWithoutTextKeepsShapes();
    void longJpegDocumentKeepsEveryShape();
    void reopenedTableEndsAtLastShape();
    void dpiAndNameStamp();
    void qualityWithoutSetting();
    void malformedEntriesChangeNothing();
    void writeErrorIsReported();
    void regionUpdates();
    void csvReadByPython();
    void layerFileRoundTripAndBadImport();

private:
    QTemporaryDir m_dir;
};

// The English texts are a precondition for the rest: dialogs are found by their English wording,
// buttons by "Yes", "No" and "OK", and the CSV headers are compared with English words.
void StillFilesTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void StillFilesTest::init()
{
    QVERIFY(m_dir.isValid());
    // The store is a single instance that outlives each test, so a value set by one test would
    // leak into the next. A test that changes another setting needs a reset for it here.
    SettingIni *store = SettingIni::instance();
    store->setDrawProperty(DrawProperty::SaveGraphics, 0);
    store->setSnapProperty(SnapProperty::ShowAndMergePhotoName, false);
    store->setSnapProperty(SnapProperty::DPI, 0);
    store->setSnapProperty(SnapProperty::SaveImageQuality, 95);
}

// A store holding no quality writes at the default quality, not at 0.
void StillFilesTest::qualityWithoutSetting()
{
    // An invalid QVariant stands for a setting that holds nothing. The 95 that init() wrote is
    // replaced for this test alone, since init() writes it again before the next one.
    SettingIni::instance()->setSnapProperty(SnapProperty::SaveImageQuality, QVariant());
    VideoWidget widget(nullptr, false);
    prepare(widget, 0);
    const QString path = m_dir.filePath(QStringLiteral("no-quality.jpg"));
    QVERIFY2(widget.saveImage(path, widget.grabImage()), qPrintable(widget.lastSaveError()));
    // Read after the save: 100 is the expected default, distinct both from the 95 of init() and
    // from the 0 that an invalid QVariant converts to.
    QCOMPARE(widget.saveQuality(), 100);
}

void StillFilesTest::saveAndReopen_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("saveGraphics");
    // Qt's TIFF writer keeps no text entries: TIFF is covered by the
    // format-warning test, not by the round trip.
    for (const char *suffix : {"png", "jpg"}) {
        // Two suffixes by three modes give six rows, named "png 0" to "jpg 2".
        for (int mode : {0, 1, 2})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(suffix).arg(mode))) << QString(suffix) << mode;
    }
}

void StillFilesTest::saveAndReopen()
{
    QFETCH(QString, suffix);
    // What the checks below expect of each value: 0 stores the shapes as text in the file, 1
    // neither stores nor draws them, 2 draws them into the pixels and stores nothing.
    QFETCH(int, saveGraphics);
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveGraphics, saveGraphics);
    // Mode and suffix are both in the name, for example still_0.png, so no row can read a file
    // left by another row.
    const QString path = m_dir.filePath(QStringLiteral("still_%1.%2").arg(saveGraphics).arg(suffix));
    {
        VideoWidget widget(nullptr, false);
        prepare(widget, 3);
        // The second layer is filled while visible and hidden afterwards. The list still counts
        // its shapes, 3 + 2 = 5, so hiding must not drop them from the scene or, in mode 0, from
        // the file.
        widget.scene()->addLayer(QStringLiteral("Hidden"));
        widget.scene()->setCurrentLayer(QStringLiteral("Hidden"));
        widget.scene()->importItemsJson(lineShapes(2, QStringLiteral("Hidden")), 10);
        widget.scene()->setLayerVisibility(QStringLiteral("Hidden"), false);
        QCOMPARE(widget.scene()->shapeList().size(), 5);
        QVERIFY2(widget.saveImage(path, widget.grabImage()), qPrintable(widget.lastSaveError()));
        QCOMPARE(widget.saveQuality(), 95);
    }
    // Qt's reader, OpenCV and an independent reader all read the file.
    QImage image;
    // This decoded image is kept for the pixel check at the end of the test; it comes straight
    // from the file, not through the widget.
    QVERIFY(QImageReader(path).read(&image));
    QCOMPARE(image.size(), QSize(320, 240));
    // imread reports failure by an empty matrix, not by an exception, so an unreadable file shows
    // here as 0 columns.
    const cv::Mat mat = cv::imread(path.toStdString());
    QCOMPARE(mat.cols, 320);
    // The script gathers text entries, general info and JPEG application segments into one
    // dictionary, where the first value found for a key wins. JPEG comments are split at the first
    // ": " into key and value. It prints the width and whether the graphics entry is non-empty, so
    // a missing key and an empty one both give "320 False".
    const QString keys = runPython(QStringLiteral(
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
        "t = dict(getattr(im, 'text', {}) or {})\n"
        "for k, v in im.info.items():\n    t.setdefault(str(k), v)\n"
        "for m, b in getattr(im, 'applist', []):\n"
        "    k, _, v = b.partition(b': ')\n    t.setdefault(k.decode('latin1'), v.strip(b'\\0'))\n"
        "print(im.size[0], bool(t.get('Exif.Graphics')))"),
        {path});
    // TIFF keeps the entries packed in its one description text. Without
    // stored layers the key is written empty.
    const bool stored = saveGraphics == 0;
    if (suffix != QLatin1String("tiff"))
        QCOMPARE(keys, QStringLiteral("320 %1").arg(stored ? "True" : "False"));

    VideoWidget reopened(nullptr, false);
    // The path is set before the file is opened, and the metadata is then loaded by an explicit
    // call. Other tests here get their shapes from openImage() alone, so the count of 5 below also
    // shows that the second call does not add the shapes twice.
    reopened.setProperty("filePath", path);
    reopened.openImage(path);
    reopened.loadImageMetadata();
    QCOMPARE(reopened.imageWidth(), 320);
    const QList<GraphicsItemBase *> shapes = reopened.scene()->shapeList();
    QCOMPARE(shapes.size(), saveGraphics == 0 ? 5 : 0);
    if (saveGraphics == 0) {
        QString current;
        QMap<QString, bool> layers;
        reopened.scene()->layerState(current, layers);
        // The fallback of each lookup is the opposite of the expected value: false for "L1", true
        // for "Hidden". A layer missing from the map therefore fails instead of passing by
        // default.
        QCOMPARE(layers.value(QStringLiteral("L1")), true);
        QCOMPARE(layers.value(QStringLiteral("Hidden"), true), false);
        QCOMPARE(shapes.first()->scenePoints().first(), QPointF(10, 10));
    }
    // Burnt shapes are in the pixels (the line at y = 10), free otherwise.
    const QColor onLine = image.pixelColor(100, 10);
    // Sum of the three channel distances from the background (30, 60, 90). The margin of 60
    // absorbs the small colour shifts of JPEG; an unchanged pixel in a PNG gives 0. The probe at x
    // = 100 lies well inside the line, which runs from 10 to 200.
    const bool burnt = qAbs(onLine.red() - 30) + qAbs(onLine.green() - 60) + qAbs(onLine.blue() - 90) > 60;
    QCOMPARE(burnt, saveGraphics == 2);
}

void StillFilesTest::formatWithoutTextKeepsShapes()
{
    // The flag is static and so shared by all widgets of the process. Clearing it makes the count
    // below independent of any save that ran earlier.
    VideoWidget::setFormatWarningShown(false);
    VideoWidget widget(nullptr, false);
    prepare(widget, 2);
    // The answerer stays armed for both saves, so a second warning would raise the count to 2
    // rather than block the test.
    BoxAnswerer answer(QStringLiteral("does not support saving graphics elements"), QStringLiteral("OK"));
    QVERIFY(widget.saveImage(m_dir.filePath("a.bmp"), widget.grabImage()));
    QCOMPARE(answer.answered, 1);
    QCOMPARE(widget.scene()->shapeList().size(), 2); // kept in the tab
    QVERIFY(widget.saveImage(m_dir.filePath("b.bmp"), widget.grabImage()));
    QCOMPARE(answer.answered, 1); // once per run
    QCOMPARE(widget.scene()->shapeList().size(), 2);
    QImage image;
    QVERIFY(QImageReader(m_dir.filePath("b.bmp")).read(&image));
    QVERIFY(image.textKeys().isEmpty());
}

void StillFilesTest::longJpegDocumentKeepsEveryShape()
{
    const QString path = m_dir.filePath("many.jpg");
    {
        VideoWidget widget(nullptr, false);
        prepare(widget, 1400);
        QByteArray document;
        widget.layersToJson(document);
        // Guards the premise of the test: the document must exceed 196608 bytes, or it would not
        // need the segments counted below. With 1400 shapes that takes a little over 140 bytes per
        // shape.
        QVERIFY2(document.size() > 3 * 65536, qPrintable(QString::number(document.size())));
        QVERIFY(widget.saveImage(path, widget.grabImage()));
    }
    VideoWidget reopened(nullptr, false);
    reopened.openImage(path);
    // A document this long may arrive in slices.
    QTRY_VERIFY_WITH_TIMEOUT(!reopened.isLoadingShapes(), kEventWaitMs);
    QCOMPARE(reopened.scene()->shapeList().size(), 1400);
    // PIL sees the numbered continuation comments.
    const QString count = runPython(QStringLiteral(
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
        "print(sum(1 for m, b in im.applist if m == 'COM' and b.startswith(b'Exif.Graphics')))"),
        {path});
    // One JPEG comment segment holds at most 65533 bytes, because its 16 bit length counts its own
    // two bytes. More than 196608 bytes therefore need at least 4 segments. Text that is no
    // number, such as a traceback, converts to 0 and fails.
    QVERIFY2(count.toInt() >= 4, qPrintable(count));
}

// The rows of an opened file scroll once, at the end, to the last shape's row.
void StillFilesTest::reopenedTableEndsAtLastShape()
{
    const QString path = m_dir.filePath("rows.png");
    {
        VideoWidget widget(nullptr, false);
        prepare(widget, 150);
        QVERIFY(widget.saveImage(path, widget.grabImage()));
    }
    VideoWidget reopened(nullptr, false);
    // Size and exposure come before the file is opened: the table can be visible only inside a
    // shown window, and the scroll position depends on the real height of the viewport.
    reopened.resize(1200, 800);
    reopened.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reopened));
    ExpandableTableWidget *table = reopened.resultTable()->table();
    QVERIFY(table->isHidden());
    reopened.openImage(path);
    QCOMPARE(reopened.scene()->shapeList().size(), 150);
    // The rows went in out of sight; the table is shown once they are in.
    QVERIFY(table->isVisible());
    // The table also holds rows that are not shapes, so the last shape's row is searched for
    // rather than taken as rowCount() - 1. The start value -1 fails the check after the loop if no
    // shape row exists.
    int lastShapeRow = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isItemRow(row))
            lastShapeRow = row;
    }
    QVERIFY(lastShapeRow > 100);
    QTableWidgetItem *last = table->item(lastShapeRow, 1);
    QVERIFY(last);
    // The scrolling may happen only when events are processed, so this waits for it. The geometry
    // is read afterwards, since visualItemRect() gives viewport coordinates that move with the
    // scroll bar.
    QTRY_VERIFY_WITH_TIMEOUT(table->verticalScrollBar()->value() > 0, kEventWaitMs);
    const QRect shown = table->visualItemRect(last);
    // The centre of the item is tested, not its whole rectangle, so a row partly cut off at the
    // edge still counts as shown.
    QVERIFY2(table->viewport()->rect().contains(shown.center()),
             qPrintable(QStringLiteral("last row at %1, viewport height %2")
                            .arg(shown.center().y())
                            .arg(table->viewport()->height())));
}

void StillFilesTest::dpiAndNameStamp()
{
    SettingIni::instance()->setSnapProperty(SnapProperty::DPI, 300);
    VideoWidget widget(nullptr, false);
    widget.setImage(picture(), false);
    const QString plain = m_dir.filePath("dpi.png");
    QVERIFY(widget.saveImage(plain, widget.grabImage()));
    QImage image;
    QVERIFY(QImageReader(plain).read(&image));
    // PNG stores pixels per metre: 300 dots per inch / 0.0254 m = 11811.02, stored as the whole
    // number 11811.
    QCOMPARE(image.dotsPerMeterX(), 11811);
    QCOMPARE(image.dotsPerMeterY(), 11811);
    QCOMPARE(image.pixelColor(5, 5), QColor(30, 60, 90)); // stamp off

    SettingIni::instance()->setSnapProperty(SnapProperty::ShowAndMergePhotoName, true);
    // Counts the pixels that differ from the plain background; an exact comparison works because
    // PNG is lossless. An unreadable file gives -1, which satisfies neither the "more than 20" nor
    // the "exactly 0" check below.
    const auto changedPixels = [&](const QString &path) {
        QImage written;
        if (!QImageReader(path).read(&written))
            return -1;
        int changed = 0;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x)
                changed += written.pixelColor(x, y) != QColor(30, 60, 90);
        return changed;
    };
    VideoWidget fresh(nullptr, false);
    fresh.setImage(picture(), false);
    // A fresh plain picture is passed instead of the widget's own grab, so any changed pixel must
    // have been drawn by saveImage() itself.
    QVERIFY(fresh.saveImage(m_dir.filePath("stamped.png"), picture()));
    QVERIFY(changedPixels(m_dir.filePath("stamped.png")) > 20);
    VideoWidget opened(nullptr, false);
    // The only difference from the tab before is the file path. With one set, the same save with
    // the same setting must write the pixels unchanged.
    opened.setProperty("filePath", plain);
    opened.setImage(picture(), false);
    QVERIFY(opened.saveImage(m_dir.filePath("named.png"), picture()));
    QCOMPARE(changedPixels(m_dir.filePath("named.png")), 0);
}

void StillFilesTest::malformedEntriesChangeNothing()
{
    const QString path = m_dir.filePath("bad.png");
    QImage image = picture().toImage();
    // Three kinds of bad entry: JSON cut off in the middle, text that is no JSON, and valid JSON
    // with a negative width. The picture itself is sound, so it must still open at 320 pixels.
    image.setText("Exif.Graphics", "{\"LayerVersion\": [1, 2");
    image.setText("Exif.Calibrate", "not json");
    image.setText("Exif.Scale", "{\"LineWidth\": -3}");
    QVERIFY(image.save(path));
    VideoWidget widget(nullptr, false);
    // A copy of the calibration before the file is opened, so the comparison below does not look
    // at the same object twice.
    const CalibrateData before = widget.scene()->calibration();
    widget.openImage(path);
    widget.loadImageMetadata();
    QCOMPARE(widget.imageWidth(), 320);
    QVERIFY(widget.scene()->shapeList().isEmpty());
    QVERIFY(widget.scene()->calibration() == before);

    // Shape objects that are not usable build nothing.
    widget.loadGraphics(QStringLiteral("[{\"drawName\": \"Line\"}, {\"drawName\": \"InsertLine\", \"point\": 5}, 7]"));
    QVERIFY(widget.scene()->shapeList().isEmpty());
    // Opening a file that does not exist must leave the picture already in the tab, hence still
    // 320 pixels wide.
    widget.openImage(m_dir.filePath("missing.png"));
    QCOMPARE(widget.imageWidth(), 320);
}

void StillFilesTest::writeErrorIsReported()
{
    VideoWidget widget(nullptr, false);
    widget.setImage(picture(), false);
    // Three inputs that must fail by return value: a folder that does not exist, an empty path and
    // a null pixmap. The first must also leave an error text for the user.
    QVERIFY(!widget.saveImage(m_dir.filePath("no/such/folder/x.png"), widget.grabImage()));
    QVERIFY(!widget.lastSaveError().isEmpty());
    QVERIFY(!widget.saveImage(QString(), widget.grabImage()));
    QVERIFY(!widget.saveImage(m_dir.filePath("null.png"), QPixmap()));
    // A failed write leaves the existing file as it was.
    const QString existing = m_dir.filePath("keep.png");
    QVERIFY(widget.saveImage(existing, widget.grabImage()));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The suffix names no image format. The save must fail without leaving a file under the new
    // name, and keep.png beside it must hold the same bytes as before.
    QVERIFY(!widget.saveImage(existing + QStringLiteral(".unknownformat"), widget.grabImage()));
    QVERIFY(!QFile::exists(existing + QStringLiteral(".unknownformat")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void StillFilesTest::regionUpdates()
{
    VideoWidget widget(nullptr, false);
    QImage full(100, 80, QImage::Format_RGB888);
    full.fill(Qt::black);
    // The full picture sets the size, 100 x 80, against which the later patches are measured.
    widget.cropImageRect(full, QRect(), true);
    QCOMPARE(widget.imageWidth(), 100);
    QImage patch(10, 10, QImage::Format_RGB888);
    patch.fill(Qt::red);
    // 90 + 10 = 100 and 70 + 10 = 80, so the patch ends exactly at the border and still counts as
    // inside. The probes at x = 95 and x = 85 lie on either side of its left edge.
    widget.cropImageRect(patch, QRect(90, 70, 10, 10), false); // to the very edge
    QImage shown = widget.grabImage().toImage();
    QCOMPARE(shown.size(), QSize(100, 80));
    QCOMPARE(shown.pixelColor(95, 75), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(85, 75), QColor(Qt::black));
    // One pixel beyond: the patch replaces the whole picture.
    widget.cropImageRect(patch, QRect(91, 70, 10, 10), false);
    QCOMPARE(widget.imageWidth(), 10);
    QCOMPARE(widget.grabImage().size(), QSize(10, 10));
}

void StillFilesTest::csvReadByPython()
{
    VideoWidget widget(nullptr, false);
    ExpandableTableWidget *table = widget.tableWidget();
    // Rows as the result table keeps them: background, a layer, its items.
    auto layerRow = [&](const QString &name) {
        table->insertLayerRow(name, false, table->rowCount(), ExpandableTableWidget::LayerRow);
    };
    auto itemRow = [&](int id, const QString &number, const QString &name, bool checked, bool enabled,
                       const QMap<int, QString> &values) {
        // The row index is taken before the insertion, so it names the new last row. The row must
        // exist before its box and its cells are set; the table takes ownership of the items.
        const int row = table->rowCount();
        table->insertItemRow(row, id, name);
        table->setRowBox(row, number, checked ? Qt::Checked : Qt::Unchecked, enabled);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            table->setItem(row, it.key(), new QTableWidgetItem(it.value()));
    };
    QCOMPARE(table->rowCount(), 1); // the background row
    // The names hold commas, quotes and characters beyond ASCII, one of them outside the 16 bit
    // range, to exercise both the quoting and the encoding of the export.
    layerRow(QStringLiteral("Layer, \"one\" \u5c42\U0001F600"));
    itemRow(1, "1", "Line, \"a\"", true, true, {{2, "12.34mm"}, {6, "-1.5\u00b0"}, {12, "1.0, -2.0"}});
    // Each row left out has its own reason: 2 is unchecked, 3 is checked but disabled, and 4 is
    // unchecked and alone in its layer, so that the layer's line must vanish with it.
    itemRow(2, "2", "Unchecked", false, true, {{2, "5mm"}});
    itemRow(3, "3", "Disabled", true, false, {{2, "6mm"}});
    layerRow(QStringLiteral("Empty layer"));
    itemRow(4, "4", "Off", false, true, {{2, "7mm"}});

    const QString path = m_dir.filePath("results.csv");
    QVERIFY(widget.exportMeasurementCsv(path));
    // The script asserts the byte-order mark on the raw bytes before the decoder removes it. Its
    // JSON is pure ASCII, so the result does not depend on the encoding of the output stream.
    const QString rows = runPython(QStringLiteral(
        "import csv, json, sys\n"
        "raw = open(sys.argv[1], 'rb').read()\n"
        "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no byte-order mark'\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f)), ensure_ascii=True))"),
        {path});
    // Output that does not parse, such as a traceback, gives an empty array; the size check then
    // fails and prints the text.
    const QJsonArray lines = QJsonDocument::fromJson(rows.toUtf8()).array();
    // Header, layer, the one checked item: one line per shape.
    QVERIFY2(lines.size() == 3, qPrintable(rows));
    const QJsonArray header = lines.at(0).toArray();
    // The unit is asked of the widget, so the header checks hold whichever length unit is in use.
    const QString unit = widget.unitText();
    QCOMPARE(header.at(2).toString(), QStringLiteral("Length(%1)").arg(unit));
    QCOMPARE(header.at(5).toString(), QStringLiteral("Area(%1^2)").arg(unit));
    QCOMPARE(header.at(6).toString(), QStringLiteral("Angle(\u00b0)"));
    QCOMPARE(header.at(7).toString(), QStringLiteral("Radian(rad)"));
    QCOMPARE(header.at(12).toString(), QStringLiteral("Position"));
    QCOMPARE(lines.at(1).toArray(), QJsonArray{QStringLiteral("Layer, \"one\" \u5c42\U0001F600")});
    const QJsonArray first = lines.at(2).toArray();
    QCOMPARE(first.size(), 16);
    QCOMPARE(first.at(0).toString(), QStringLiteral("1"));
    QCOMPARE(first.at(1).toString(), QStringLiteral("Line, \"a\""));
    // The units leave the values, "12.34mm" becoming "12.34" and "-1.5" losing its degree sign,
    // because the header carries them. The position keeps its comma and must still come back as
    // one cell.
    QCOMPARE(first.at(2).toString(), QStringLiteral("12.34"));
    QCOMPARE(first.at(6).toString(), QStringLiteral("-1.5"));
    QCOMPARE(first.at(12).toString(), QStringLiteral("1.0, -2.0"));

    // LibreOffice, told only "Unicode" (it then tells UTF-8 from UTF-16 by
    // the byte-order mark, as its import dialog does), reads the degree sign
    // and the Chinese name intact and the position in one cell.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice (libreoffice-calc-nogui) missing; scripts/setup.sh installs it");
    const QString converted = m_dir.filePath(QStringLiteral("lo"));
    QProcess office;
    // A profile inside the temporary folder keeps the conversion apart from the user's own
    // LibreOffice settings and from an instance already running. In the filter options, 44 and 34
    // are the character codes of the comma and the double quote.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("lo-profile")),
                  QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,UNICODE,1"),
                  QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                  QStringLiteral("--outdir"), converted, path});
    QVERIFY2(office.waitForFinished(180000), "LibreOffice did not finish converting within 3 minutes");
    // The result is judged by its file, named after the input: results.csv becomes results.xlsx in
    // the output folder.
    QVERIFY2(QFile::exists(converted + QStringLiteral("/results.xlsx")), office.readAllStandardError().constData());
    // Empty cells become empty strings and others their text, so the comparisons below work
    // whether LibreOffice stored a number or a string.
    const QString cells = runPython(QStringLiteral(
        "import json, openpyxl, sys\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(json.dumps([[('' if c is None else str(c)) for c in row] for row in sheet.iter_rows(values_only=True)],"
        " ensure_ascii=True))"),
        {converted + QStringLiteral("/results.xlsx")});
    const QJsonArray sheet = QJsonDocument::fromJson(cells.toUtf8()).array();
    QVERIFY2(sheet.size() == 3, qPrintable(cells));
    QCOMPARE(sheet.at(0).toArray().at(6).toString(), QStringLiteral("Angle(\u00b0)"));
    QCOMPARE(sheet.at(1).toArray().at(0).toString(), QStringLiteral("Layer, \"one\" \u5c42\U0001F600"));
    QCOMPARE(sheet.at(2).toArray().at(12).toString(), QStringLiteral("1.0, -2.0"));
}

void StillFilesTest::layerFileRoundTripAndBadImport()
{
    const QString path = m_dir.filePath("layers.json");
    QByteArray original;
    {
        VideoWidget widget(nullptr, false);
        widget.setImage(picture(), false);
        widget.scene()->importItemsJson(lineShapes(3, QStringLiteral("\u5c42\U0001F600")), 1);
        widget.layersToJson(original);
        QVERIFY(widget.exportLayersJson(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The file is GB18030 while layersToJson() gives UTF-8, so both are decoded before they are
    // compared; the file adds one line end. GB18030 can hold the emoji in the layer name as well
    // as the Chinese character.
    QCOMPARE(QTextCodec::codecForName("GB18030")->toUnicode(bytes), QString::fromUtf8(original) + "\n");

    VideoWidget target(nullptr, false);
    target.setImage(picture(), false);
    {
        // The import asks before it clears the tab's layers; "No" loads nothing.
        BoxAnswerer no(QStringLiteral("Whether to delete all layers?"), QStringLiteral("No"));
        QVERIFY(!target.importLayersFile(path));
        QCOMPARE(no.answered, 1);
        QCOMPARE(target.scene()->shapeList().size(), 0);
    }
    {
        // Each answerer lives in its own block, so the one pressing "No" is destroyed before this
        // one registers for the same question.
        BoxAnswerer yes(QStringLiteral("Whether to delete all layers?"), QStringLiteral("Yes"));
        QVERIFY(target.importLayersFile(path));
        QCOMPARE(yes.answered, 1);
    }
    QCOMPARE(target.scene()->shapeList().size(), 3);
    // The table, out of sight while the rows went in, is shown with them.
    QVERIFY(!target.resultTable()->table()->isHidden());
    QCOMPARE(target.scene()->shapeList().first()->layerName(), QStringLiteral("\u5c42\U0001F600"));
    // The same layers and shapes come back ("Checked", the current layer, is
    // not read back).
    const auto withoutChecked = [](const QByteArray &document) {
        QJsonArray info = QJsonDocument::fromJson(document).object().value("LayerInfo").toArray();
        for (int i = 0; i < info.size(); ++i) {
            // QJsonArray hands out copies, so the element is changed and then written back;
            // removing the key from the copy alone would leave the array as it was.
            QJsonObject element = info.at(i).toObject();
            element.remove("Checked");
            info[i] = element;
        }
        return info;
    };
    QByteArray again;
    target.layersToJson(again);
    QCOMPARE(withoutChecked(again), withoutChecked(original));

    // A bad file is refused before anything is cleared.
    const QString bad = m_dir.filePath("bad.json");
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    // The text starts like a layer document but ends inside its array, so it fails in parsing.
    badFile.write("{\"LayerVersion\": 3, \"LayerInfo\": [");
    badFile.close();
    // The undo count shows what the shape count alone could miss: layers cleared and then restored
    // would leave commands on the stack.
    const int commands = target.undoStack()->count();
    BoxAnswerer answer(QStringLiteral("Import Failure"), QStringLiteral("OK"));
    QVERIFY(!target.importLayersFile(bad));
    QCOMPARE(answer.answered, 1);
    QCOMPARE(target.scene()->shapeList().size(), 3);
    QCOMPARE(target.undoStack()->count(), commands);
    // An empty file asks nothing.
    QFile empty(m_dir.filePath("empty.json"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The answerer for the failure box is still armed, so the count staying at 1 shows that the
    // empty file was refused without a dialog.
    QVERIFY(!target.importLayersFile(m_dir.filePath("empty.json")));
    QCOMPARE(answer.answered, 1);

    // Exporting over an existing file asks first; "No" keeps it.
    BoxAnswerer no(QStringLiteral("already exists"), QStringLiteral("No"));
    VideoWidget other(nullptr, false);
    QVERIFY(!other.exportLayersJson(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The same bytes as read at the start: the refused export neither truncated nor rewrote the
    // file.
    QCOMPARE(file.readAll(), bytes);
}

// The macro creates the application object before the test object, which the widgets and pixmaps
// need.
QTEST_MAIN(StillFilesTest)
#include "test_still_files.moc"
