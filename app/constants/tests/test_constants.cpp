// The shared constants: the values stored settings and camera lists rely on.
#include "constants/AccessConstants.h"
#include "constants/CalibrationConstants.h"
#include "constants/StreamConstants.h"

#include <PluginMessageNames.h>

#include <QtTest>

#include <algorithm>

// Pins the values of the shared lists and names, so that a header edit which would shift stored
// positions or change the offered rates fails here. Its single test slot reads the constants
// directly, without setup or shared state.
class ConstantsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists()
    {
        QCOMPARE(DefaultBitrateList.size(), size_t(11));
        QCOMPARE(DefaultBitrateList[8], 86000);
        // std::equal reads as many entries as the basic list has, so this holds only while 10000,
        // 15000, 20000 and 30000 stay the leading part of the longer list.
        QVERIFY(std::equal(BasicBitrateList.begin(), BasicBitrateList.end(), DefaultBitrateList.begin()));
        QCOMPARE(BasicBitrateList.size(), size_t(4));
        auto has = [](const std::vector<int> &list, int v) {
            return std::find(list.begin(), list.end(), v) != list.end();
        };
        QVERIFY(has(BasicFpsList, 20) && !has(BasicFpsList, 45) && !has(BasicFpsList, 60));
        QVERIFY(has(ExtendedFpsList, 45) && has(ExtendedFpsList, 50) && !has(ExtendedFpsList, 20));
        QCOMPARE(PixelFormatNames.keys(), QList<int>({-1, 0, 1, 2, 3}));
        QCOMPARE(PixelFormatNames.value(3), QString("H264"));
        // A key the map lacks gives a default QString, not the UNKNOWN text of key -1.
        QVERIFY(PixelFormatNames.value(4).isEmpty());
        QCOMPARE(TimestampFormats.first(), QString("yyyy-MM-dd-hh-mm-ss"));
        QCOMPARE(TimestampFormats.size(), 4);
        QCOMPARE(AutoCalibrationName, QString("AutoCalibration"));
        QCOMPARE(PluginMessageNames::uiPermissionsChanged, QString("uiPermissionsChanged"));
    }
};

QTEST_GUILESS_MAIN(ConstantsTest)
#include "test_constants.moc"
