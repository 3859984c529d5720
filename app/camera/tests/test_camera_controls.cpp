// The table of camera controls: each row names slots and a signal that the
// camera interface has, with the argument the value travels in; ids, names
// and scheme keys are unique; and the table holds every control that the
// panel's round-trip test moves on the device.
#include "camera/control/CameraControls.h"

#include <QMetaMethod>
#include <QSet>
#include <QtTest>

#include "camera/BaseCamera.h"
#include "camera/CameraMetaTypes.h"
#include "camera/NetCamera.h"
#include "camera/NewNetCamera.h"
#include "camera/UvcCamera.h"
#include "camera/control/ControlSupport.h"
#include "foundation/SettingDB.h"

namespace {

// The method of BaseCamera by name, of the given kind; invalid when absent.
QMetaMethod method(const char *name, QMetaMethod::MethodType type)
{
    // The search covers the meta-object's whole method list, inherited entries included, and the
    // first method with the right name and kind wins. An overloaded slot would therefore be judged
    // by whichever overload comes first in that list.
    const QMetaObject &mo = BaseCamera::staticMetaObject;
    for (int i = 0; i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        // Name and kind must both match, so a slot that shares its name with a signal is not taken
        // for it.
        if (m.name() == name && m.methodType() == type)
            return m;
    }
    // A default QMetaMethod reports isValid() as false, which is what the callers test before they
    // read its parameters.
    return QMetaMethod();
}

} // namespace

// Ties the control table to what it describes: the slots and signals of BaseCamera, the support
// members of CameraInfo, the facts table and the settings columns. The rows hold member names as
// plain text, so the compiler does not notice a renamed slot; these tests do.
class CameraControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsNameTheCameraInterface();
    void idsNamesAndKeysAreUnique();
    void tableHoldsTheRoundTripControls_data();
    void tableHoldsTheRoundTripControls();
    void supportReadsTheRowsMember();
    void keysArePlacedOncePerRequest();
    void everyAnswerIsToldAsControlChanged();
    void everyControlEndsInItsSlotOrALogLine();
};

// Walks the table once and resolves each row's three names through the meta-object, then compares
// parameter counts and types with the row's value type.
void CameraControlsTest::rowsNameTheCameraInterface()
{
    // The loop would pass without checking anything on an empty table, so a minimum size is
    // demanded first.
    QVERIFY(cameraControlCount() > 30);
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        // A row's position must equal its id, so a new control has to take the same place in the
        // enumeration and in the table.
        QCOMPARE(int(row.id), int(i));
        // The addresses are compared, not the contents: the lookup has to return the table's own
        // row.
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
        // A mode setter has two parameters, with ExposureGainUnit as the one exception; setters
        // for bools and numbers have one.
        QVERIFY2(set.parameterCount() == (row.type == ControlValueType::Mode && row.id != CameraControl::ExposureGainUnit
                                              ? 2
                                              : 1),
                 row.setSlot);
        // Bool rows must travel as bool and number rows as int. The value is not used for Mode
        // rows, whose parameter is an enumeration type of their own.
        const int wanted = row.type == ControlValueType::Bool ? QMetaType::Bool : QMetaType::Int;
        if (row.type != ControlValueType::Mode) {
            QVERIFY2(set.parameterType(0) == wanted, row.setSlot);
            QVERIFY2(send.parameterType(0) == wanted, row.sendSignal);
        } else {
            // For a mode only agreement is required: setter and answer must carry the same
            // enumeration, whichever it is.
            QCOMPARE(set.parameterType(0), send.parameterType(0));
        }
        // QByteArray turns a null pointer into an empty array, so a null infoMember fails here in
        // the same way as an empty one.
        QVERIFY(QByteArray(row.infoMember).size() > 0);
        // A row may go without a text id; when it has one, the id must carry the usual prefix.
        QVERIFY(!row.textId || QByteArray(row.textId).startsWith("id_"));
        QCOMPARE(cameraControlByMember(row.getSlot), &row);
    }
    // A name that is in no row has to give null, which callers use to tell that a member is not a
    // control.
    QVERIFY(!cameraControlByMember("onSetNoSuchThing"));
    // The count is the first id past the end, for example 40 in a table of 40 rows with ids 0 to
    // 39, so this pins the upper bound of the lookup.
    QVERIFY(!cameraControlRow(CameraControl(int(cameraControlCount()))));
}

// Collects the strings in sets and fails on the first repeat, naming the string concerned.
void CameraControlsTest::idsNamesAndKeysAreUnique()
{
    // Setters, getters and signals share the one members set, so a name may not turn up twice even
    // in different roles. That keeps a lookup by member name unambiguous.
    QSet<QByteArray> names, members, keys;
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        for (const char *member : {row.setSlot, row.getSlot, row.sendSignal}) {
            QVERIFY2(!members.contains(member), member);
            members.insert(member);
        }
        QVERIFY2(!names.contains(row.name), row.name);
        names.insert(row.name);
        // Several rows may lack a scheme key, so null is skipped and not counted as a repeat.
        if (row.schemeKey) {
            QVERIFY2(!keys.contains(row.schemeKey), row.schemeKey);
            keys.insert(row.schemeKey);
        }
    }
}

// Supplies one test row per control, named after its query slot so that a failure report shows
// which control is concerned.
void CameraControlsTest::tableHoldsTheRoundTripControls_data()
{
    // The camera queries that the panel's round-trip test asks after moving
    // each control, with the scheme key the control is kept under.
    QTest::addColumn<QByteArray>("getSlot");
    QTest::addColumn<QByteArray>("schemeKey");
    const struct
    {
        // A null key states that the control has no scheme key, as for the white balance
        // temperature. It becomes an empty QByteArray, and so does the null in the control's row,
        // so the two compare equal.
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

// Finds the control by its query slot, the way a caller that knows only the member name would, and
// checks the key kept with it.
void CameraControlsTest::tableHoldsTheRoundTripControls()
{
    QFETCH(QByteArray, getSlot);
    QFETCH(QByteArray, schemeKey);
    const CameraControlRow *row = cameraControlByMember(getSlot.constData());
    // The lookup gives null for an unknown name, so this check has to come before the row is read.
    QVERIFY2(row, getSlot.constData());
    QCOMPARE(QByteArray(row->getSlot), getSlot);
    QCOMPARE(QByteArray(row->schemeKey), schemeKey);
}

// Turns on one control at a time in a fresh CameraInfo and asks supportedControls() what it sees.
// A row that names the wrong member shows up as a missing entry or as an entry for another
// control.
void CameraControlsTest::supportReadsTheRowsMember()
{
    // The record member each row names, written here from the record's own
    // layout: turning one on makes that control, and only it, supported.
    using Set = void (*)(CameraInfo &);
    // The ranges are filled in the order value, minimum, maximum, default, with fixed distances
    // from the minimum: focus.value has minimum 1, value 11, maximum 101 and default 21. The
    // distances differ, so bounds swapped on the way through are noticed below.
    const QHash<QByteArray, Set> turnOn = {
        {"focus.mode", [](CameraInfo &c) { c.focus.manualSupported = true; }},
        {"focus.value", [](CameraInfo &c) { c.focus.value = {11, 1, 101, 21, 1, true}; }},
        {"focus.speed", [](CameraInfo &c) { c.focus.speed = {12, 2, 102, 22, 1, true}; }},
        {"exposure.mode", [](CameraInfo &c) { c.exposure.supported = true; }},
        {"exposure.brightness", [](CameraInfo &c) { c.exposure.brightness = {13, 3, 103, 23, 1, true}; }},
        {"exposure.gain", [](CameraInfo &c) { c.exposure.gain = {14, 4, 104, 24, 1, true}; }},
        {"exposure.gainUnit", [](CameraInfo &c) { c.exposure.gainUnitSupported = true; }},
        {"exposure.time", [](CameraInfo &c) { c.exposure.time = {15, 5, 105, 25, 1, true}; }},
        {"exposure.longTime", [](CameraInfo &c) { c.exposure.longTime = {16, 6, 106, 26, 1, true}; }},
        {"whiteBalance.mode", [](CameraInfo &c) { c.whiteBalance.supported = true; }},
        {"whiteBalance.red", [](CameraInfo &c) { c.whiteBalance.red = {17, 7, 107, 27, 1, true}; }},
        {"whiteBalance.green", [](CameraInfo &c) { c.whiteBalance.green = {18, 8, 108, 28, 1, true}; }},
        {"whiteBalance.blue", [](CameraInfo &c) { c.whiteBalance.blue = {19, 9, 109, 29, 1, true}; }},
        {"whiteBalance.temperature", [](CameraInfo &c) { c.whiteBalance.temperature = {20, 10, 110, 30, 1, true}; }},
        {"hue", [](CameraInfo &c) { c.hue = {21, 11, 111, 31, 1, true}; }},
        {"saturation", [](CameraInfo &c) { c.saturation = {22, 12, 112, 32, 1, true}; }},
        {"contrast", [](CameraInfo &c) { c.contrast = {23, 13, 113, 33, 1, true}; }},
        {"sharpness", [](CameraInfo &c) { c.sharpness = {24, 14, 114, 34, 1, true}; }},
        {"gamma", [](CameraInfo &c) { c.gamma = {25, 15, 115, 35, 1, true}; }},
        {"drc", [](CameraInfo &c) { c.drc = {26, 16, 116, 36, 1, true}; }},
        {"contrastEnhancement", [](CameraInfo &c) { c.contrastEnhancement = {27, 17, 117, 37, 1, true}; }},
        {"cacLevel", [](CameraInfo &c) { c.cacLevel = {28, 18, 118, 38, 1, true}; }},
        {"zoom", [](CameraInfo &c) { c.zoom = {29, 19, 119, 39, 1, true}; }},
        {"dzoom", [](CameraInfo &c) { c.dzoom = {30, 20, 120, 40, 1, true}; }},
        {"zoomSpeed", [](CameraInfo &c) { c.zoomSpeed = {31, 21, 121, 41, 1, true}; }},
        {"cac", [](CameraInfo &c) { c.cacSupported = true; }},
        {"defog", [](CameraInfo &c) { c.defogSupported = true; }},
        {"monochrome", [](CameraInfo &c) { c.monochromeSupported = true; }},
        {"powerlineFrequency", [](CameraInfo &c) { c.powerlineFrequencySupported = true; }},
        {"ldci", [](CameraInfo &c) { c.ldciSupported = true; }},
        {"sharpnessEnhancement", [](CameraInfo &c) { c.sharpnessEnhancementSupported = true; }},
        {"highPerformance", [](CameraInfo &c) { c.highPerformanceSupported = true; }},
        {"sceneMode", [](CameraInfo &c) { c.sceneSupported = true; }},
        {"gammaMode", [](CameraInfo &c) { c.gammaModeSupported = true; }},
    };
    // A blank record must support nothing; otherwise the map sizes checked in the loop would say
    // nothing about the member just turned on.
    QVERIFY(supportedControls(CameraInfo()).empty());
    // Counts the rows that keep their range in controlRanges, for the comparison with a fresh
    // record at the end.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        // Mirror and flip share one support flag.
        const bool sharedFlag = row.id == CameraControl::Mirror || row.id == CameraControl::Flip;
        // Made anew in each round, so support turned on for one control cannot carry over to the
        // next.
        CameraInfo info;
        if (sharedFlag) {
            info.flipMirrorSupported = true;
        } else if (QByteArray(row.infoMember) == "controlRanges") {
            // A control without a member of its own: a fresh record has its entry.
            ++kept;
            // This has to precede the assignment, because operator[] would create a missing entry
            // and hide that the record lacks it.
            QVERIFY2(info.controlRanges.count(row.id), row.name);
            // The distances match those of the member table: with i = 35 the value is 45, the
            // minimum 35, the maximum 135 and the default 55.
            info.controlRanges[row.id] = {int(i) + 10, int(i), int(i) + 100, int(i) + 20, 1, true};
        } else {
            // An infoMember without an entry in turnOn yields a null function pointer, so a row
            // with a new member fails by name until an entry is added.
            const Set set = turnOn.value(row.infoMember);
            QVERIFY2(set, row.infoMember);
            set(info);
        }
        const auto map = supportedControls(info);
        // The size shows that nothing else was switched on. Mirror and Flip come as a pair because
        // one flag stands for both.
        QCOMPARE(map.size(), std::size_t(sharedFlag ? 2 : 1));
        // Checked before at(), which throws for a missing key.
        QVERIFY2(map.count(row.id), row.name);
        const ControlSupport support = map.at(row.id);
        // Support and range are separate matters: a switch or a mode is supported without bounds,
        // and only rows with a Range source may report them.
        QCOMPARE(support.hasRange, row.range == ControlRangeSource::Range);
        if (support.hasRange) {
            // The bounds come through whole, from this control's member.
            QCOMPARE(support.range.min + 10, support.range.value);
            QCOMPARE(support.range.max, support.range.min + 100);
            QCOMPARE(support.range.defaultValue, support.range.min + 20);
        }
    }
    // A fresh record must hold exactly as many entries as there are rows that use them, so an
    // entry left behind by a removed control is caught.
    QCOMPARE(CameraInfo().controlRanges.size(), kept);
}

// Two rows with one key or one place would make one control overwrite the
// other in the packed group, the request or the stored row.
void CameraControlsTest::keysArePlacedOncePerRequest()
{
    // The facts table runs parallel to the control table: same length, same order, same ids. The
    // loop relies on this when it takes the name at index i from the other table.
    QCOMPARE(controlFactsCount(), cameraControlCount());
    QSet<QString> columns, columnPlaces, jsonKeys, rangeKeys, abilityKeys, groupKeys, groupPlaces, bits;
    // Returns false on the second sight of a key, so each check below both tests and records.
    const auto once = [](QSet<QString> &seen, const QString &key) {
        if (seen.contains(key))
            return false;
        seen.insert(key);
        return true;
    };
    // Counts the members of each packed group, which gives the number of places that must be
    // filled without a gap.
    std::map<NetGroup, int> groupSizes;
    for (std::size_t i = 0; i < controlFactsCount(); ++i) {
        const ControlFacts &f = controlFactsRows()[i];
        const char *name = cameraControlRows()[i].name;
        QCOMPARE(int(f.id), int(i));
        QCOMPARE(&controlFacts(f.id), &f);
        // Each control must have somewhere in the record to live, be it a range or a flag.
        QVERIFY2(f.range || f.flag, name);
        if (f.column.name) {
            QVERIFY2(once(columns, f.column.name), name);
            // A stored column belongs to a range, or else to a status that is read back as a
            // switch.
            QVERIFY2(f.range || (f.status && f.column.read == ColumnRead::Switch), name);
            // The name must also exist among the columns of the settings table, which is defined
            // elsewhere and could drift away from this one.
            QVERIFY2(SettingDB::cameraColumns().contains(QLatin1String(f.column.name)), f.column.name);
            // Only positive places have to be unique; a place of zero or below may be shared.
            if (f.column.place > 0)
                QVERIFY2(once(columnPlaces, QString::number(f.column.place)), name);
        }
        if (f.jsonKey)
            QVERIFY2(once(jsonKeys, f.jsonKey), name);
        if (f.netRange.command) {
            QVERIFY2(f.range, name);
            // Rank and member are each unique within one command. Both forms go into the same set
            // and are kept apart by the separator, '/' for ranks and ':' for members.
            QVERIFY2(once(rangeKeys, QStringLiteral("%1/%2").arg(f.netRange.command).arg(f.netRange.rank)), name);
            QVERIFY2(once(rangeKeys, QStringLiteral("%1:%2").arg(f.netRange.command, f.netRange.member)), name);
        }
        if (f.netAbility.group != AbilityGroup::None) {
            QVERIFY2(f.range, name);
            // The group number is part of the key, so two ability groups may use the same member
            // name.
            QVERIFY2(once(abilityKeys, QString::number(int(f.netAbility.group)) + f.netAbility.member), name);
        }
        if (f.netGroup.group != NetGroup::None) {
            const QString group = QString::number(int(f.netGroup.group));
            // ImageValues carries numbers and needs a range; members of the other groups need a
            // status.
            QVERIFY2(f.netGroup.group == NetGroup::ImageValues ? bool(f.range) : bool(f.status), name);
            QVERIFY2(once(groupKeys, group + f.netGroup.member), name);
            QVERIFY2(once(groupPlaces, group + "@" + QString::number(f.netGroup.position)), name);
            ++groupSizes[f.netGroup.group];
        }
        // A negative word means that the control has no ability bit, while word 0 is a valid one.
        if (f.abilityBit.word >= 0) {
            QVERIFY2(f.range || f.supportFlag, name);
            QVERIFY2(once(bits, QStringLiteral("%1.%2").arg(f.abilityBit.word).arg(f.abilityBit.bit)), name);
        }
    }
    // The packed groups fill their arrays from the first place on, with no gap.
    for (const auto &group : groupSizes)
        for (int place = 0; place < group.second; ++place)
            QVERIFY(groupPlaces.contains(QString::number(int(group.first)) + "@" + QString::number(place)));
    // Together with the gap check this fixes the layout: with n members, places 0 to n - 1 are all
    // taken and n equals the size constant. A control added to a group needs the constant raised
    // too.
    QCOMPARE(std::size_t(groupSizes[NetGroup::ImageValues]), kImageValuePlaces);
    QCOMPARE(std::size_t(groupSizes[NetGroup::ImageSwitches]), kImageSwitchPlaces);
}

// Emits each row's answer signal through the meta-object and expects exactly one controlChanged
// with the same id and value.
void CameraControlsTest::everyAnswerIsToldAsControlChanged()
{
    // The spy stores its arguments as QVariant, so the camera types must be registered before it
    // records them.
    registerCameraMetaTypes();
    UvcCamera camera;
    QSignalSpy changed(&camera, &BaseCamera::controlChanged);
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        const QMetaMethod send = method(row.sendSignal, QMetaMethod::Signal);
        changed.clear();
        // Modes travel as their enumeration, an int underneath.
        int number = int(i) + 1;
        // QGenericArgument keeps only a pointer, so this variable and number must stay alive until
        // invoke() has returned.
        bool on = true;
        const bool isBool = row.type == ControlValueType::Bool;
        // The type name is taken from the signal itself, since invoke() refuses an argument whose
        // type name does not match the parameter.
        const QGenericArgument arg(QMetaType::typeName(send.parameterType(0)),
                                   isBool ? static_cast<const void *>(&on) : &number);
        // The direct connection runs the emission inside this call, so the spy can be read at
        // once, without an event loop.
        QVERIFY2(send.invoke(&camera, Qt::DirectConnection, arg), row.sendSignal);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<CameraControl>(), row.id);
        // The number is i + 1, so it is never 0 and differs from row to row; a default or a value
        // left from the previous row would not match.
        QCOMPARE(changed.first().at(1).value<QVariant>(), isBool ? QVariant(true) : QVariant(number));
    }
}

// The first part makes no comparison: it passes when each call returns on cameras that were never
// opened. The second part checks the log lines.
void CameraControlsTest::everyControlEndsInItsSlotOrALogLine()
{
    // Without a device every control comes back, whether the camera kind
    // takes it itself, through a slot it still overrides, or not at all.
    registerCameraMetaTypes();
    UvcCamera usb;
    NetCamera net;
    NewNetCamera newNet;
    // The list type is spelled out because the three pointers have different types, from which no
    // common element type would be deduced.
    for (BaseCamera *camera : std::initializer_list<BaseCamera *>{&usb, &net, &newNet}) {
        for (std::size_t i = 0; i < cameraControlCount(); ++i) {
            const CameraControl id = cameraControlRows()[i].id;
            camera->applyControl(id, QVariant(0));
            camera->queryControl(id);
        }
    }
    // A control the USB camera lacks logs the base's line once, through its
    // named slot and through the one entry alike.
    QTest::ignoreMessage(QtDebugMsg, "Current camera not support focus");
    // ignoreMessage() also works as a check: the test fails if the announced line never comes.
    // Each call covers one message, so it is repeated before the second path.
    usb.onSetFocusValue(3);
    QTest::ignoreMessage(QtDebugMsg, "Current camera not support focus");
    usb.applyControl(CameraControl::FocusValue, 3, ControlApply::Send);
    QTest::ignoreMessage(QtDebugMsg, "Current camera not support get focus speed!");
    usb.queryControl(CameraControl::FocusSpeed);
}

QTEST_MAIN(CameraControlsTest)
#include "test_camera_controls.moc"
