// The request texts each control of the table puts on the wire, for both
// generations of network camera, compared byte for byte with the texts
// kept in the fixtures, through the named slots and through applyControl.
// For the camera models that drive some controls their own way, USB and
// network, the named slots and the one entry must both reach the device as
// the named slots did before the one entry took the models' own ways: the
// library's calls and the requests are kept in a second fixture
// (ORVANT_RECORD_MODEL_CONTROLS=<path> records it from the named slots).
// With ORVANT_RECORD_REQUEST_TEXTS set to a path the
// test writes the texts it saw there instead, to make the fixture anew.
#include "ModelTestSupport.h"
#include "NetCameraTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>

#include "camera/GenericNetCamera.h"
#include "camera/NewNetCamera.h"
#include "camera/control/CameraControls.h"
#include "camera/models/ModelRegistry.h"

using namespace nettest;

namespace {

QMetaMethod slotOf(const QObject &camera, const char *name)
{
    const QMetaObject *mo = camera.metaObject();
    for (int i = 0; i < mo->methodCount(); ++i)
        if (mo->method(i).name() == name && mo->method(i).methodType() == QMetaMethod::Slot)
            return mo->method(i);
    return QMetaMethod();
}

// Moves every control of the table once, by its named slot, to a value
// the record does not hold, and keeps the texts each move sent. The modes
// go to the given one (1 automatic, 2 manual for exposure, white balance
// and focus), so a pass of each reaches the values either mode takes.
void moveEveryControl(BaseCamera &camera, netsim::SimNetCamera &sim, int mode, int base, const QString &pass,
                      bool throughApply, QJsonObject &texts)
{
    sim.clearRequests();
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControlRow &row = cameraControlRows()[i];
        const QMetaMethod set = slotOf(camera, row.setSlot);
        if (!set.isValid())
            continue;
        int number = row.type == ControlValueType::Mode ? mode : base + int(i);
        bool on = base < 20;
        const bool sendValue = true;
        const QGenericArgument value(QMetaType::typeName(set.parameterType(0)),
                                     row.type == ControlValueType::Bool ? static_cast<const void *>(&on) : &number);
        if (throughApply)
            camera.applyControl(row.id, row.type == ControlValueType::Bool ? QVariant(on) : QVariant(number));
        else if (set.parameterCount() == 2)
            set.invoke(&camera, Qt::DirectConnection, value, Q_ARG(bool, sendValue));
        else
            set.invoke(&camera, Qt::DirectConnection, value);
        QJsonArray sent;
        for (const std::string &text : sim.rawRequests())
            sent.append(QString::fromStdString(text));
        sim.clearRequests();
        texts.insert(pass + QLatin1Char('/') + QString::fromLatin1(row.name), sent);
    }
}

QJsonObject moveInBothModes(BaseCamera &camera, netsim::SimNetCamera &sim, bool throughApply = false)
{
    QJsonObject texts;
    moveEveryControl(camera, sim, 1, 3, QStringLiteral("automatic"), throughApply, texts);
    moveEveryControl(camera, sim, 2, 40, QStringLiteral("manual"), throughApply, texts);
    return texts;
}


// The modes as the record holds them, so a move that only records shows.
QString recordedModes(const BaseCamera &camera)
{
    const CameraInfo info = camera.getCameraInfo();
    return QStringLiteral("modes %1 %2 %3 %4 %5 %6")
        .arg(info.focus.mode)
        .arg(info.exposure.mode)
        .arg(info.exposure.gainUnit)
        .arg(info.whiteBalance.mode)
        .arg(info.sceneMode)
        .arg(info.gammaMode);
}

// A mode set to be recorded without reaching the device, as the resets do.
void recordMode(BaseCamera &camera, const QMetaMethod &set, bool throughEntry, int number)
{
    if (throughEntry) {
        camera.applyControl(cameraControlByMember(set.name().constData())->id, QVariant(number),
                            ControlApply::RecordOnly);
        return;
    }
    set.invoke(&camera, Qt::DirectConnection, QGenericArgument(QMetaType::typeName(set.parameterType(0)), &number),
               Q_ARG(bool, false));
}

// Moves every control of the table, once automatic and once manual as
// moveEveryControl does, by its named slot or by applyControl, then reads
// it back by its named get slot or by queryControl. A mode that takes
// sendValue is then moved once more to be recorded only, and read again.
// Last the resets that record modes so run. Keeps, control by control,
// what reached the device (take gives it and forgets it), the modes the
// record holds and what the camera answered.
QJsonObject moveAndRead(BaseCamera &camera, bool throughEntry, const std::function<QStringList()> &take)
{
    QStringList answers;
    const QMetaObject::Connection answered = QObject::connect(
        &camera, &BaseCamera::controlChanged, [&answers](CameraControl id, const QVariant &value) {
            answers << QStringLiteral("answer %1 %2").arg(int(id)).arg(value.toString());
        });
    QJsonObject seen;
    take();
    for (const int mode : {1, 2}) {
        const int base = mode == 1 ? 3 : 40;
        for (std::size_t i = 0; i < cameraControlCount(); ++i) {
            const CameraControlRow &row = cameraControlRows()[i];
            const QMetaMethod set = slotOf(camera, row.setSlot);
            if (!set.isValid())
                continue;
            int number = row.type == ControlValueType::Mode ? mode : base + int(i);
            bool on = mode == 1;
            const QVariant value = row.type == ControlValueType::Bool ? QVariant(on) : QVariant(number);
            const QGenericArgument argument(QMetaType::typeName(set.parameterType(0)),
                                            row.type == ControlValueType::Bool ? static_cast<const void *>(&on)
                                                                               : &number);
            if (throughEntry)
                camera.applyControl(row.id, value);
            else if (set.parameterCount() == 2)
                set.invoke(&camera, Qt::DirectConnection, argument, Q_ARG(bool, true));
            else
                set.invoke(&camera, Qt::DirectConnection, argument);
            QStringList lines = take();
            lines << QStringLiteral("read");
            if (throughEntry)
                camera.queryControl(row.id);
            else
                QMetaObject::invokeMethod(&camera, row.getSlot, Qt::DirectConnection);
            lines << take() << answers;
            answers.clear();
            seen.insert(QString::number(mode) + QLatin1Char('/') + QString::fromLatin1(row.name),
                        QJsonArray::fromStringList(lines));
            if (row.type != ControlValueType::Mode || set.parameterCount() != 2)
                continue;
            QStringList recorded;
            recordMode(camera, set, throughEntry, mode == 1 ? 2 : 1);
            recorded << take() << recordedModes(camera) << answers << QStringLiteral("read");
            answers.clear();
            if (throughEntry)
                camera.queryControl(row.id);
            else
                QMetaObject::invokeMethod(&camera, row.getSlot, Qt::DirectConnection);
            recorded << take() << answers;
            answers.clear();
            seen.insert(QString::number(mode) + QLatin1Char('/') + QString::fromLatin1(row.name) +
                            QLatin1String("/recorded"),
                        QJsonArray::fromStringList(recorded));
        }
    }
    for (const char *reset : {"onResetExp", "onResetWB", "onResetFunc"}) {
        QMetaObject::invokeMethod(&camera, reset, Qt::DirectConnection);
        QStringList lines = take();
        lines << recordedModes(camera) << answers;
        answers.clear();
        seen.insert(QStringLiteral("reset/") + QLatin1String(reset), QJsonArray::fromStringList(lines));
    }
    QObject::disconnect(answered);
    return seen;
}

// The records agree control by control; the model sent something.
void compareEntries(const QJsonObject &expected, const QJsonObject &seen)
{
    QCOMPARE(seen.keys(), expected.keys());
    bool anything = false;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        anything = anything || it.value().toArray().size() > 1;
        QVERIFY2(seen.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1\nexpected: %2\nseen: %3")
                                .arg(it.key(),
                                     QString::fromUtf8(QJsonDocument(it.value().toArray()).toJson(
                                         QJsonDocument::Compact)),
                                     QString::fromUtf8(QJsonDocument(seen.value(it.key()).toArray())
                                                           .toJson(QJsonDocument::Compact)))));
    }
    QVERIFY(anything);
}

} // namespace

class TestNetRequestTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_port = startSdkForTests();
        QVERIFY(modeltest::startUsbModelTests());
        QVERIFY(modeltest::freshDatabase());
    }
    void cleanupTestCase()
    {
        const QByteArray record = qgetenv("ORVANT_RECORD_REQUEST_TEXTS");
        if (!record.isEmpty()) {
            QFile out(QString::fromLocal8Bit(record));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(m_seen).toJson());
        }
        const QByteArray models = qgetenv("ORVANT_RECORD_MODEL_CONTROLS");
        if (!models.isEmpty()) {
            QFile out(QString::fromLocal8Bit(models));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(m_modelSeen).toJson());
        }
        modeltest::stopModelTests(true, true);
    }

    void firstGeneration()
    {
        auto sim = startCamera("127.0.0.31", m_port, [](auto &c) { c.swVer = "1.8.1"; });
        TestNetCamera camera;
        QVERIFY(camera.connectCamera(openParams(*sim)));
        compare("first generation", moveInBothModes(camera, *sim));
    }

    void secondGeneration()
    {
        auto sim = startSecondGenCamera("127.0.0.32", m_port);
        auto camera = loggedInNewNetCamera(*sim);
        QVERIFY(camera);
        compare("second generation", moveInBothModes(*camera, *sim));
    }

    // A second-generation model of the generic kind that reports every
    // ability, so each of its own controls is offered.
    void genericModel()
    {
        auto sim = genericCamera("127.0.0.35");
        auto camera = generic(*sim);
        QVERIFY(camera);
        compare("generic", moveInBothModes(*camera, *sim));
        auto again = genericCamera("127.0.0.36");
        auto applied = generic(*again);
        QVERIFY(applied);
        if (qgetenv("ORVANT_RECORD_REQUEST_TEXTS").isEmpty())
            compare("generic", moveInBothModes(*applied, *again, true));
    }

    // The one entry sends what the named slots send, control by control.
    void applyControlSendsTheSameTexts()
    {
        if (!qgetenv("ORVANT_RECORD_REQUEST_TEXTS").isEmpty())
            QSKIP("recording");
        auto first = startCamera("127.0.0.33", m_port, [](auto &c) { c.swVer = "1.8.1"; });
        TestNetCamera firstCamera;
        QVERIFY(firstCamera.connectCamera(openParams(*first)));
        compare("first generation", moveInBothModes(firstCamera, *first, true));
        auto second = startSecondGenCamera("127.0.0.34", m_port);
        auto secondCamera = loggedInNewNetCamera(*second);
        QVERIFY(secondCamera);
        compare("second generation", moveInBothModes(*secondCamera, *second, true));
    }


    // Every USB model with controls of its own, on two simulated cameras of
    // its product id: the library's calls of each move and read agree.
    void usbModelsTakeTheEntryAsTheirSlots_data()
    {
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("className");
        QTest::newRow("B545U") << "b545" << "B545UCamera";
        QTest::newRow("B547U") << "b547" << "B547UCamera";
        QTest::newRow("C074WU") << "c074" << "C074WUCamera";
        QTest::newRow("D874") << "00f9" << "D874Camera";
        QTest::newRow("E544U") << "e544" << "E544UCamera";
        QTest::newRow("T481U") << "2481" << "T481UCamera";
        QTest::newRow("T871U") << "2871" << "T871UCamera";
        QTest::newRow("T544U") << "2544" << "T544UCamera";
        QTest::newRow("V848U") << "0848" << "V848UCamera";
        QTest::newRow("V878U") << "0878" << "V878UCamera";
        QTest::newRow("Y471") << "1471" << "Y471Camera";
        QTest::newRow("Y571") << "1571" << "Y571Camera";
        QTest::newRow("Y279") << "1279" << "Y279Camera";
    }
    void usbModelsTakeTheEntryAsTheirSlots()
    {
        QFETCH(QString, pid);
        QFETCH(QString, className);
        const auto take = [] {
            QStringList lines;
            for (const QString &line : modeltest::takeTrace(QString()))
                if (line.startsWith(QLatin1String("ktcam_")))
                    lines << line;
            return lines;
        };
        // Both are filled before either keeps its settings at its end.
        const QSharedPointer<BaseCamera> cameras[2] = {usbModel(pid, className), usbModel(pid, className)};
        QVERIFY(cameras[0] && cameras[1]);
        take();
        const QJsonObject named = moveAndRead(*cameras[0], false, take);
        compareModel(named, moveAndRead(*cameras[1], true, take));
    }

    // Every network model with controls of its own, on two simulated
    // cameras of its model: the requests of each move and read agree.
    void netModelsTakeTheEntryAsTheirSlots_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("swVer");
        QTest::addColumn<QString>("className");
        QTest::newRow("B545") << "B545_IPC" << 179 << 1 << "1.7.9" << "B545NetCamera";
        QTest::newRow("B545 new") << "B545_IPC" << 180 << 2 << "1.8.2" << "B545NewNetCamera";
        QTest::newRow("B547") << "B547_IPC" << 0 << 1 << "1.1.0" << "B547NetCamera";
        QTest::newRow("E544") << "E544_IPC" << 0 << 2 << "1.8.2" << "E544NetCamera";
        QTest::newRow("T871") << "T871_IPC" << 0 << 2 << "1.8.2" << "T871NetCamera";
        QTest::newRow("T544") << "T544_IPC" << 0 << 2 << "1.8.2" << "T544NetCamera";
        QTest::newRow("T441 new") << "T441_IPC" << 170 << 2 << "1.8.2" << "T441NewNetCamera";
        QTest::newRow("T545 new") << "T545_IPC" << 180 << 2 << "1.8.2" << "T545NewNetCamera";
        QTest::newRow("V848") << "V848_IPC" << 0 << 2 << "1.8.2" << "V848NetCamera";
        QTest::newRow("V878") << "V878_IPC" << 0 << 1 << "1.8.2" << "V878NetCamera";
        QTest::newRow("C074W") << "C074W_IPC" << 0 << 1 << "1.8.2" << "C074WNetCamera";
        QTest::newRow("T441") << "T441_IPC" << 0 << 1 << "1.5.9" << "T441NetCamera";
        QTest::newRow("QE971") << "QE971_IPC" << 0 << 1 << "1.8.2" << "Qe971NetCamera";
    }
    void netModelsTakeTheEntryAsTheirSlots()
    {
        QFETCH(QString, key);
        QFETCH(int, version);
        QFETCH(int, generation);
        QFETCH(QString, swVer);
        QFETCH(QString, className);
        // Both are filled before either keeps its settings at its end.
        std::unique_ptr<netsim::SimNetCamera> sims[2];
        QSharedPointer<BaseCamera> cameras[2];
        for (int i = 0; i < 2; ++i) {
            sims[i] = startCamera("127.0.0." + std::to_string(40 + m_nextAddress++), m_port,
                                  [&](netsim::SimCameraConfig &c) {
                                      c.model = key.toStdString();
                                      c.swVer = swVer.toStdString();
                                      c.generation = generation;
                                      if (generation == 2)
                                          c.state = netsim::ledMotorCameraState(c.model);
                                  });
            cameras[i] = createCamera(key, version);
            QVERIFY(cameras[i]);
            QCOMPARE(QString::fromLatin1(cameras[i]->metaObject()->className()), className);
            QVERIFY(cameras[i]->connectCamera(openParams(*sims[i])));
            CameraInfo info;
            QVERIFY(cameras[i]->fillCameraInfo(info));
            cameras[i]->setCameraInfo(info);
        }
        const auto take = [&sims](int i) {
            QStringList lines;
            for (const std::string &text : sims[i]->rawRequests())
                lines << QString::fromStdString(text);
            sims[i]->clearRequests();
            return lines;
        };
        const QJsonObject named = moveAndRead(*cameras[0], false, [&] { return take(0); });
        compareModel(named, moveAndRead(*cameras[1], true, [&] { return take(1); }));
    }

private:
    // Both ways against the record of the test row's model.
    void compareModel(const QJsonObject &named, const QJsonObject &entry)
    {
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        if (!qgetenv("ORVANT_RECORD_MODEL_CONTROLS").isEmpty()) {
            m_modelSeen.insert(row, named);
            return;
        }
        QFile file(QStringLiteral(ORVANT_CAMERA_FIXTURES "/model-control-texts.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object().value(row).toObject();
        QVERIFY(!expected.isEmpty());
        compareEntries(expected, named);
        compareEntries(expected, entry);
    }

    // A USB model object on a simulated camera of its own, filled.
    static QSharedPointer<BaseCamera> usbModel(const QString &pid, const QString &className)
    {
        const QString path = modeltest::declareCamera(pid, QStringLiteral(R"("firmwareVersion": 200)"));
        QSharedPointer<BaseCamera> camera(builtInModelClasses().value(className)());
        CameraOpenParams params;
        params.usb.uniqueName = path;
        CameraInfo info;
        if (path.isEmpty() || !camera->connectCamera(params) || !camera->fillCameraInfo(info))
            return {};
        camera->setCameraInfo(info);
        return camera;
    }

    std::unique_ptr<netsim::SimNetCamera> genericCamera(const char *ip)
    {
        auto sim = startSecondGenCamera(ip, m_port);
        sim->addCommand("get_product_ability", [](const json &, json &reply) {
            reply["len"] = 2;
            reply["ability0"] = -1;
            reply["ability1"] = -1;
            return 0;
        });
        return sim;
    }

    std::unique_ptr<GenericNetCamera> generic(netsim::SimNetCamera &sim)
    {
        auto camera = std::make_unique<GenericNetCamera>(QStringLiteral("B549_IPC"));
        if (!camera->connectCamera(openParams(sim)))
            return nullptr;
        CameraInfo info;
        camera->fillCameraInfo(info);
        camera->setCameraInfo(info);
        return camera;
    }

    void compare(const char *kind, const QJsonObject &texts)
    {
        // Every control of the table sends something on one generation at
        // least; the fixture would be empty if the log kept nothing.
        QVERIFY(!texts.isEmpty());
        m_seen.insert(QString::fromLatin1(kind), texts);
        if (!qgetenv("ORVANT_RECORD_REQUEST_TEXTS").isEmpty())
            return;
        QFile file(QStringLiteral(ORVANT_CAMERA_FIXTURES "/net-request-texts.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(file.readAll()).object().value(kind).toObject();
        QVERIFY(!expected.isEmpty());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(texts.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1 %2: %3").arg(kind, it.key(),
                                QString::fromUtf8(QJsonDocument(texts.value(it.key()).toArray()).toJson()))));
        QCOMPARE(texts.keys(), expected.keys());
    }

    int m_port = 0;
    int m_nextAddress = 0;
    QJsonObject m_seen;
    QJsonObject m_modelSeen;
};

QTEST_GUILESS_MAIN(TestNetRequestTexts)
#include "test_net_request_texts.moc"
