// Shapes read from a file whose points lie far outside any picture are
// refused with a log line: an arc through such a point held the window
// without end while it was measured. Points within the bound load.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "testsupport/MessageCatcher.h"

class ShapeImportCoordinatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void farPointsAreRefused_data()
    {
        QTest::addColumn<QString>("drawName");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("arc in the picture") << "InsertArc" << 300.0 << true;
        QTest::newRow("arc at the bound") << "InsertArc" << -1e6 << true;
        QTest::newRow("arc through -4e12") << "InsertArc" << -4398046511104.0 << false;
        QTest::newRow("line past the bound") << "InsertLine" << 1.5e6 << false;
    }
    void farPointsAreRefused()
    {
        QFETCH(QString, drawName);
        QFETCH(double, y);
        QFETCH(bool, loaded);
        QJsonArray points{QJsonObject{{"x", 100}, {"y", 100}}, QJsonObject{{"x", 200}, {"y", y}},
                          QJsonObject{{"x", 300}, {"y", 120}}};
        const QJsonObject shape{{"drawName", drawName}, {"point", points}};
        MainScene scene;
        MessageCatcher log;
        QElapsedTimer clock;
        clock.start();
        scene.importItemsJson(QString::fromUtf8(QJsonDocument(QJsonArray{shape}).toJson()), 1);
        QCOMPARE(scene.shapeList().size(), loaded ? 1 : 0);
        QCOMPARE(log.take().filter("Imported shape refused: point").isEmpty(), loaded);
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(ShapeImportCoordinatesTest)
#include "test_shape_import_coordinates.moc"
