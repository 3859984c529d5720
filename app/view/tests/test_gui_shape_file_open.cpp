// Opening a still file of a few thousand shapes in slices (a short slice
// forced): the event loop runs between slices, the progress reaches its
// end, every shape arrives as it would in one go, a tab closed halfway
// (while the text is read or while shapes are built) goes cleanly, and an
// unreadable document or a second opening leaves the tab usable.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <climits>
#include <memory>

#include "testsupport/EventWait.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "render/GraphicsView.h"
#include "view/LayerDocumentLoader.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

namespace {

constexpr int ShapeCount = 2500;

// Lines, centre-and-radius circles, rectangles, three-point angles and
// eight-point outlines, on whole pixels, in layers "A" and "B" by turns.
QJsonArray shapeObjects(int count)
{
    QJsonArray array;
    const int kinds[] = {4, 21, 17, 16, 26};
    for (int n = 0; n < count; ++n) {
        const int x = 40 + (n * 37) % 540, y = 40 + (n * 53) % 380, d = 8 + n % 23;
        const int kind = kinds[n % 5];
        QList<QPoint> points;
        switch (kind) {
        case 4: case 21: case 17: points = {{x, y}, {x + d, y + d / 2 + 4}}; break;
        case 16: points = {{x + d, y - 20}, {x, y}, {x + d, y + 20}}; break;
        default:
            for (int k = 0; k < 8; ++k)
                points << QPoint(x + int(d * std::cos(k * M_PI / 4)), y + int(d * std::sin(k * M_PI / 4)));
        }
        QJsonArray stored;
        for (const QPoint &p : points)
            stored.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
        array.append(QJsonObject{{"type", kind}, {"point", stored}, {"LayerName", n % 2 ? "B" : "A"}});
    }
    return array;
}

struct Sample
{
    int graphicsId;
    QList<QPointF> points;
};

QStringList rowTexts(VideoWidget &widget)
{
    ExpandableTableWidget *table = widget.resultTable()->table();
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class ShapeFileOpenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void slicedOpenMatchesOneGo();
    void closedMidLoad_data();
    void closedMidLoad();
    void unreadableDocumentLeavesTabUsable_data();
    void unreadableDocumentLeavesTabUsable();

private:
    QTemporaryDir m_dir;
    QString m_path;
    // Shapes of the written file by their place in it: their id and points.
    QList<Sample> m_samples;
};

void ShapeFileOpenTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    SettingIni::instance()->setDrawProperty(DrawProperty::SaveGraphics, 0);
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("many.png"));
    const QJsonArray objects = shapeObjects(ShapeCount);
    VideoWidget writer(nullptr, false);
    QPixmap picture(640, 480);
    picture.fill(QColor(30, 60, 90));
    writer.setImage(picture, false);
    writer.scene()->addLayer(QStringLiteral("A"));
    writer.scene()->addLayer(QStringLiteral("B"));
    writer.scene()->importItemsJson(QString::fromUtf8(QJsonDocument(objects).toJson(QJsonDocument::Compact)), 1);
    writer.scene()->setLayerVisibility(QStringLiteral("B"), false);
    const QList<GraphicsItemBase *> &shapes = writer.scene()->shapeList();
    QCOMPARE(shapes.size(), ShapeCount);
    for (int n : {0, 1, 2, 3, 4, 1234, ShapeCount - 1}) {
        QList<QPointF> points;
        for (const QJsonValue &p : objects.at(n).toObject().value("point").toArray())
            points << QPointF(p.toObject().value("x").toInt(), p.toObject().value("y").toInt());
        m_samples.append({shapes.at(n)->graphicsId(), points});
    }
    QVERIFY2(writer.saveImage(m_path, picture), qPrintable(writer.lastSaveError()));
}

void ShapeFileOpenTest::cleanup()
{
    LayerDocumentLoader::setSlicedFromBytes(512 * 1024);
    LayerDocumentLoader::setSliceBudgetMs(15);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kEventWaitMs));
}

void ShapeFileOpenTest::slicedOpenMatchesOneGo()
{
    LayerDocumentLoader::setSlicedFromBytes(INT_MAX);
    VideoWidget once(nullptr, false);
    // As a file's tab opens it: the picture's own settings read right after.
    once.openImage(m_path);
    once.loadImageMetadata();
    QVERIFY(!once.isLoadingShapes());
    QCOMPARE(once.scene()->shapeList().size(), ShapeCount);

    LayerDocumentLoader::setSlicedFromBytes(0);
    LayerDocumentLoader::setSliceBudgetMs(1);
    VideoWidget sliced(nullptr, false);
    sliced.resize(800, 600);
    sliced.show();
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    struct Step
    {
        int done, total;
        bool barShown, viewLive, canUndo;
    };
    QList<Step> steps;
    // A save or an export while the shapes load would write a part of them:
    // each is refused and writes nothing.
    const QString early = m_dir.filePath(QStringLiteral("early.png"));
    const QString earlyLayers = m_dir.filePath(QStringLiteral("early.json"));
    const QString earlyCsv = m_dir.filePath(QStringLiteral("early.csv"));
    bool triedEarly = false, writtenEarly = false;
    auto bar = [&sliced] { return sliced.findChild<QProgressBar *>(QStringLiteral("shapeLoad_progressBar")); };
    connect(sliced.shapeLoader(), &LayerDocumentLoader::progressed, [&](int done, int total) {
        if (!triedEarly && done > 0 && done < total) {
            triedEarly = true;
            writtenEarly = sliced.saveImage(early, sliced.grabImage()) || sliced.lastSaveError().isEmpty()
                           || sliced.exportLayersJson(earlyLayers) || sliced.exportMeasurementCsv(earlyCsv);
        }
        GraphicsView *view = sliced.graphicsView();
        steps.append(Step{done, total, bar() && bar()->isVisible(),
                          view->isEnabled() || view->viewport()->updatesEnabled(), sliced.undoStack()->canUndo()});
    });
    ticker.start();
    sliced.openImage(m_path);
    sliced.loadImageMetadata();
    QVERIFY(sliced.isLoadingShapes());
    QVERIFY(sliced.scene()->shapeList().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!sliced.isLoadingShapes(), kEventWaitMs);
    ticker.stop();

    // The event loop ran between the slices, and the progress went up to
    // its end in many steps, the bar shown, the document closed to edits and
    // the view not painting until then.
    QVERIFY2(steps.size() > 10, qPrintable(QString::number(steps.size())));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps[i].total, ShapeCount);
        QVERIFY(i == 0 || steps[i].done >= steps[i - 1].done);
        if (steps[i].done < ShapeCount) {
            QVERIFY(steps[i].barShown);
            QVERIFY(!steps[i].viewLive);
            QVERIFY(!steps[i].canUndo);
        }
    }
    QCOMPARE(steps.last().done, ShapeCount);
    QVERIFY(triedEarly);
    QVERIFY(!writtenEarly);
    for (const QString &path : {early, earlyLayers, earlyCsv})
        QVERIFY2(!QFile::exists(path), qPrintable(path));
    QVERIFY(!bar()->isVisible());
    QVERIFY(sliced.graphicsView()->isEnabled());
    QVERIFY(sliced.graphicsView()->viewport()->updatesEnabled());
    QVERIFY(!sliced.isLoading());

    // Every shape, as in one go: kind, id, layer, points and measured text,
    // the layers with their visibility, the table rows and the undo step.
    const QList<GraphicsItemBase *> &a = once.scene()->shapeList();
    const QList<GraphicsItemBase *> &b = sliced.scene()->shapeList();
    QCOMPARE(b.size(), a.size());
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i]->typeId(), a[i]->typeId());
        QCOMPARE(b[i]->graphicsId(), a[i]->graphicsId());
        QCOMPARE(b[i]->layerName(), a[i]->layerName());
        QCOMPARE(b[i]->scenePoints(), a[i]->scenePoints());
        QCOMPARE(b[i]->measurementText(), a[i]->measurementText());
        QCOMPARE(b[i]->isVisible(), a[i]->isVisible());
    }
    QString currentA, currentB;
    QMap<QString, bool> layersA, layersB;
    once.scene()->layerState(currentA, layersA);
    sliced.scene()->layerState(currentB, layersB);
    QCOMPARE(layersB, layersA);
    QCOMPARE(layersB.value(QStringLiteral("B"), true), false);
    QCOMPARE(rowTexts(sliced), rowTexts(once));
    QCOMPARE(sliced.undoStack()->count(), once.undoStack()->count());
    QCOMPARE(sliced.isModified(), once.isModified());
    QCOMPARE(sliced.scene()->graphicCount(), once.scene()->graphicCount());

    // A few shapes' geometry exactly as written.
    for (const Sample &sample : qAsConst(m_samples)) {
        const auto found = std::find_if(b.cbegin(), b.cend(),
                                        [&](GraphicsItemBase *s) { return s->graphicsId() == sample.graphicsId; });
        QVERIFY(found != b.cend());
        QCOMPARE((*found)->scenePoints(), sample.points);
    }

    // The whole load is one undo step.
    sliced.undoStack()->undo();
    QVERIFY(sliced.scene()->shapeList().isEmpty());
}

void ShapeFileOpenTest::closedMidLoad_data()
{
    QTest::addColumn<bool>("whileBuilding");
    QTest::newRow("while the text is read") << false;
    QTest::newRow("while shapes are built") << true;
}

void ShapeFileOpenTest::closedMidLoad()
{
    QFETCH(bool, whileBuilding);
    LayerDocumentLoader::setSlicedFromBytes(0);
    LayerDocumentLoader::setSliceBudgetMs(1);
    auto widget = std::make_unique<VideoWidget>(nullptr, false);
    widget->resize(800, 600);
    widget->show();
    int done = -1;
    connect(widget->shapeLoader(), &LayerDocumentLoader::progressed, [&done](int d, int) { done = d; });
    widget->openImage(m_path);
    QVERIFY(widget->isLoadingShapes());
    if (!whileBuilding) {
        QCOMPARE(done, -1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(done > 0, kEventWaitMs);
        QVERIFY2(done < ShapeCount, "the load ended before the tab could be closed halfway");
        QVERIFY(!widget->scene()->shapeList().isEmpty());
    }
    QPointer<LayerDocumentLoader> loader = widget->shapeLoader();
    widget.reset();
    QVERIFY(loader.isNull());
    // The worker's end and any queued call land on nothing.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(kEventWaitMs));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void ShapeFileOpenTest::unreadableDocumentLeavesTabUsable_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("layered, cut short") << QStringLiteral("{\"LayerVersion\": [1, 2");
    QTest::newRow("layered, no version object") << QStringLiteral("{\"LayerVersion\": 3, \"LayerInfo\": []}");
    QTest::newRow("plain, cut short") << QStringLiteral("[{\"type\": 4, \"point\": [");
    QTest::newRow("plain, unusable shapes") << QStringLiteral("[{\"type\": 4, \"point\": 5}, 7]");
}

void ShapeFileOpenTest::unreadableDocumentLeavesTabUsable()
{
    QFETCH(QString, document);
    const QString bad = m_dir.filePath(QStringLiteral("bad.png"));
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setText(QStringLiteral("Exif.Graphics"), document);
    QVERIFY(image.save(bad));
    LayerDocumentLoader::setSlicedFromBytes(0);
    VideoWidget widget(nullptr, false);
    widget.resize(800, 600);
    widget.show();
    widget.openImage(bad);
    QTRY_VERIFY_WITH_TIMEOUT(!widget.isLoadingShapes(), kEventWaitMs);
    QVERIFY(widget.scene()->shapeList().isEmpty());
    QVERIFY(!widget.isLoading());
    QVERIFY(widget.graphicsView()->isEnabled());
    QVERIFY(widget.graphicsView()->viewport()->updatesEnabled());

    // The tab opens a good file afterwards; a second opening while the
    // first is still read replaces it rather than adding to it.
    widget.openImage(m_path);
    widget.openImage(m_path);
    QTRY_VERIFY_WITH_TIMEOUT(!widget.isLoadingShapes(), kEventWaitMs);
    QCOMPARE(widget.scene()->shapeList().size(), ShapeCount);
    QVERIFY(widget.graphicsView()->isEnabled());
}

QTEST_MAIN(ShapeFileOpenTest)
#include "test_gui_shape_file_open.moc"
