// The table of camera controls: each row names slots and a signal that the
// camera interface has, with the argument the value travels in; ids, names
// and scheme keys are unique; and the table holds every control that the
// panel's round-trip test moves on the device.
#include "camera/control/CameraControls.h"

#include <QMetaMethod>
#include <QSet>
#include <QtTest>

#include "camera/BaseCamera.h"

namespace {

// The method of BaseCamera by name, of the given kind; invalid when absent.
QMetaMethod method(const char *name, QMetaMethod::MethodType type)
{
    const QMetaObject &mo = BaseCamera::staticMetaObject;
    for (int i = 0; i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.name() == name && m.methodType() == type)
            return m;
    }
    return QMetaMethod();
}

} // namespace

class CameraControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsNameTheCameraInterface();
    void idsNamesAndKeysAreUnique();
    void tableHoldsTheRoundTripControls_data();
    void tableHoldsTheRoundTripControls();
};

void CameraControlsTest::rowsNameTheCameraInterface()
{
    QVERIFY(cameraControlCount() > 30);
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        QCOMPARE(int(row.id), int(i));
        QCOMPARE(cameraControlRow(row.id), &row);
        const QMetaMethod set = method(row.setSlot, QMetaMethod::Slot);
        const QMetaMethod get = method(row.getSlot, QMetaMethod::Slot);
        const QMetaMethod send = method(row.sendSignal, QMetaMethod::Signal);
        QVERIFY2(set.isValid(), row.setSlot);
        QVERIFY2(get.isValid(), row.getSlot);
        QVERIFY2(send.isValid(), row.sendSignal);
        QCOMPARE(get.parameterCount(), 0);
        // The value is the first argument of the setter and of the answer;
        // a mode setter also takes sendValue.
        QVERIFY2(send.parameterCount() == 1, row.sendSignal);
        QVERIFY2(set.parameterCount() == (row.type == ControlValueType::Mode && row.id != CameraControl::ExposureGainUnit
                                              ? 2
                                              : 1),
                 row.setSlot);
        const int wanted = row.type == ControlValueType::Bool ? QMetaType::Bool : QMetaType::Int;
        if (row.type != ControlValueType::Mode) {
            QVERIFY2(set.parameterType(0) == wanted, row.setSlot);
            QVERIFY2(send.parameterType(0) == wanted, row.sendSignal);
        } else {
            QCOMPARE(set.parameterType(0), send.parameterType(0));
        }
        QVERIFY(QByteArray(row.infoMember).size() > 0);
        QVERIFY(!row.textId || QByteArray(row.textId).startsWith("id_"));
        QCOMPARE(cameraControlByMember(row.getSlot), &row);
    }
    QVERIFY(!cameraControlByMember("onSetNoSuchThing"));
    QVERIFY(!cameraControlRow(CameraControl(int(cameraControlCount()))));
}

void CameraControlsTest::idsNamesAndKeysAreUnique()
{
    QSet<QByteArray> names, members, keys;
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        for (const char *member : {row.setSlot, row.getSlot, row.sendSignal}) {
            QVERIFY2(!members.contains(member), member);
            members.insert(member);
        }
        QVERIFY2(!names.contains(row.name), row.name);
        names.insert(row.name);
        if (row.schemeKey) {
            QVERIFY2(!keys.contains(row.schemeKey), row.schemeKey);
            keys.insert(row.schemeKey);
        }
    }
}

void CameraControlsTest::tableHoldsTheRoundTripControls_data()
{
    // The camera queries that the panel's round-trip test asks after moving
    // each control, with the scheme key the control is kept under.
    QTest::addColumn<QByteArray>("getSlot");
    QTest::addColumn<QByteArray>("schemeKey");
    const struct
    {
        const char *get, *key;
    } moved[] = {
        {"onGetHueValue", "Hue"},
        {"onGetSaturationValue", "Saturation"},
        {"onGetContrastValue", "Contrast"},
        {"onGetSharpnessValue", "Sharpness"},
        {"onGetGammaValue", "HdrValue"},
        {"onGetDRCValue", "DRC"},
        {"onGetExpGainValue", "ExposureGain"},
        {"onGetExpCompValue", "ExposureCompensation"},
        {"onGetExpMode", "ExposureMode"},
        {"onGetWbRedValue", "WhiteBalanceRed"},
        {"onGetWbGreenValue", "WhiteBalanceGreen"},
        {"onGetWbBlueValue", "WhiteBalanceBlue"},
        {"onGetWBTemperatureValue", nullptr},
        {"onGetMirrorStatus", "FlipHor"},
        {"onGetFlipStatus", "FlipVer"},
        {"onGetCACStatus", "CAC"},
        {"onGetCACLevel", "CACLevel"},
        {"onGetLDCIStatus", "LDCI"},
        {"onGetFlickStatus", "PowerlineFrequency"},
        {"onGetContrastEnhancementValue", "ContrastEnhancement"},
        {"onGetMonoChromeStatus", "Monochrome"},
    };
    for (const auto &m : moved)
        QTest::newRow(m.get) << QByteArray(m.get) << QByteArray(m.key);
}

void CameraControlsTest::tableHoldsTheRoundTripControls()
{
    QFETCH(QByteArray, getSlot);
    QFETCH(QByteArray, schemeKey);
    const CameraControlRow *row = cameraControlByMember(getSlot.constData());
    QVERIFY2(row, getSlot.constData());
    QCOMPARE(QByteArray(row->getSlot), getSlot);
    QCOMPARE(QByteArray(row->schemeKey), schemeKey);
}

QTEST_MAIN(CameraControlsTest)
#include "test_camera_controls.moc"
