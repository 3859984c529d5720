// Shapes read from files (layer documents, measurement templates): a shape
// of many points is built from its points in one step, so tens of
// thousands of points load at once; more points than anyone draws, per
// shape or per document, are refused with a log line, as the settings
// "limits/MaxShapePoints" and "limits/MaxDocumentPoints" bound them.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "testsupport/MessageCatcher.h"
#include "testsupport/ModalAnswers.h"
#include "view/VideoWidget.h"

namespace {

// Points along the border of the square (10,10)-(310,310), evenly spread,
// or along the line y = 100 for the kinds that keep their points on a line.
QList<QPointF> outline(int count, bool onLine)
{
    QList<QPointF> out;
    for (int i = 0; i < count; ++i) {
        const double t = 1200.0 * i / count;
        if (onLine)
            out << QPointF(10 + 300.0 * i / (count - 1), 100);
        else if (t < 300)
            out << QPointF(10 + t, 10);
        else if (t < 600)
            out << QPointF(310, 10 + t - 300);
        else if (t < 900)
            out << QPointF(310 - (t - 600), 310);
        else
            out << QPointF(10, 310 - (t - 900));
    }
    return out;
}

QJsonObject shapeObject(const QString &drawName, const QList<QPointF> &points)
{
    QJsonArray array;
    for (const QPointF &p : points)
        array.append(QJsonObject{{"x", p.x()}, {"y", p.y()}});
    return QJsonObject{{"drawName", "Insert" + drawName}, {"point", array}, {"LayerName", "L1"}};
}

QString document(const QList<QJsonObject> &shapes)
{
    QJsonArray array;
    for (const QJsonObject &o : shapes)
        array.append(o);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void setLimit(const char *key, const QVariant &value)
{
    QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    if (value.isValid())
        config.setValue(QStringLiteral("limits/") + QLatin1String(key), value);
    else
        config.remove(QStringLiteral("limits/") + QLatin1String(key));
}

QPixmap picture()
{
    QPixmap pixmap(400, 400);
    pixmap.fill(Qt::darkGray);
    return pixmap;
}

} // namespace

class ShapeImportLimitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void cleanup()
    {
        setLimit("MaxShapePoints", QVariant());
        setLimit("MaxDocumentPoints", QVariant());
    }

    // Every kind of any number of points, with 5000 or 20000 points: one shape with
    // each stored point in place (the drawing path took minutes for 5000
    // points and never finished 20000).
    void manyPointShapesLoadWhole_data()
    {
        QTest::addColumn<QString>("drawName");
        QTest::addColumn<bool>("onLine");
        QTest::addColumn<int>("count");
        QTest::newRow("Poly") << "Poly" << false << 20000;
        QTest::newRow("AnyLine") << "AnyLine" << false << 5000;
        QTest::newRow("AnyVerLine") << "AnyVerLine" << false << 5000;
        QTest::newRow("MarkAnyLine") << "MarkAnyLine" << false << 5000;
        QTest::newRow("SegmentedLine") << "SegmentedLine" << true << 20000;
        QTest::newRow("SegmentedHLine") << "SegmentedHLine" << true << 5000;
        QTest::newRow("AnyPar") << "AnyPar" << false << 5000;
        QTest::newRow("AnyPointConcentricCir") << "AnyPointConcentricCir" << false << 5000;
        QTest::newRow("two points") << "Poly" << false << 2;
    }
    void manyPointShapesLoadWhole()
    {
        QFETCH(QString, drawName);
        QFETCH(bool, onLine);
        QFETCH(int, count);
        VideoWidget widget(nullptr, false);
        widget.setImage(picture(), false);
        const QList<QPointF> points = outline(count, onLine);
        widget.scene()->importItemsJson(document({shapeObject(drawName, points)}), 1);
        QCOMPARE(widget.scene()->shapeList().size(), 1);
        GraphicsItemBase *shape = widget.scene()->shapeList().first();
        QCOMPARE(shape->pointCount(), count);
        const QList<QPointF> placed = shape->scenePoints();
        QCOMPARE(placed.size(), count);
        for (int i : {0, 1, count / 2, count - 2, count - 1})
            QVERIFY2(QLineF(placed.at(i), points.at(i)).length() < 1e-6,
                     qPrintable(QString("point %1 at %2,%3").arg(i).arg(placed.at(i).x()).arg(placed.at(i).y())));
    }

    // Bounds per shape and per document: a shape over the bound is refused
    // whole (with its line), the rest of the document loads.
    void boundsPerShapeAndDocument_data()
    {
        QTest::addColumn<QVariant>("perShape");
        QTest::addColumn<QVariant>("perDocument");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("loaded");
        QTest::addColumn<QString>("logged");
        QTest::newRow("default per shape") << QVariant() << QVariant() << QList<int>{100001, 5} << QList<int>{5}
                                           << "more than 100000 per shape";
        QTest::newRow("default at the bound") << QVariant() << QVariant() << QList<int>{100000} << QList<int>{100000}
                                              << "";
        QTest::newRow("lowered per shape") << QVariant(50) << QVariant() << QList<int>{51, 50, 3}
                                           << QList<int>{50, 3} << "more than 50 per shape";
        QTest::newRow("per document") << QVariant() << QVariant(100) << QList<int>{40, 40, 40, 20}
                                      << QList<int>{40, 40, 20} << "more than 100 per document";
        QTest::newRow("garbage setting") << QVariant("many") << QVariant(-1) << QList<int>{60} << QList<int>{60} << "";
    }
    void boundsPerShapeAndDocument()
    {
        QFETCH(QVariant, perShape);
        QFETCH(QVariant, perDocument);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, loaded);
        QFETCH(QString, logged);
        setLimit("MaxShapePoints", perShape);
        setLimit("MaxDocumentPoints", perDocument);
        VideoWidget widget(nullptr, false);
        widget.setImage(picture(), false);
        QList<QJsonObject> shapes;
        for (int n : sizes)
            shapes << shapeObject("AnyLine", outline(n, false));
        MessageCatcher log;
        widget.scene()->importItemsJson(document(shapes), 1);
        QList<int> got;
        for (GraphicsItemBase *shape : widget.scene()->shapeList())
            got << shape->pointCount();
        QCOMPARE(got, loaded);
        const QStringList refusals = log.take().filter("Imported shape refused");
        QCOMPARE(refusals.size(), sizes.size() - loaded.size());
        if (!logged.isEmpty())
            QVERIFY2(refusals.first().contains(logged), qPrintable(refusals.first()));
    }

    // A layer file from disk: the huge shape is refused, the others load, the
    // program stays responsive enough to finish the import at once.
    void layerFileWithAHugeShape()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("hostile.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document({shapeObject("Poly", outline(20000, false)), shapeObject("Poly", outline(150000, false)),
                             shapeObject("AnyLine", outline(3, false))})
                       .toUtf8());
        file.close();
        VideoWidget widget(nullptr, false);
        widget.setImage(picture(), false);
        MessageCatcher log;
        answerModal(&QMessageBox::staticMetaObject, [](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>()) {
                if (b->text() == QLatin1String("Yes")) // clear the (empty) layers
                    return b->click();
            }
        });
        QVERIFY(widget.importLayersFile(path));
        QList<int> got;
        for (GraphicsItemBase *shape : widget.scene()->shapeList())
            got << shape->pointCount();
        QCOMPARE(got, QList<int>({20000, 3}));
        QCOMPARE(log.take().filter("Imported shape refused: 150000 points").size(), 1);
    }
};

QTEST_MAIN(ShapeImportLimitsTest)
#include "test_shape_import_limits.moc"
