// The request texts each control of the table puts on the wire, for both
// generations of network camera, compared byte for byte with the texts
// kept in the fixtures, through the named slots and through applyControl.
// With ORVANT_RECORD_REQUEST_TEXTS set to a path the
// test writes the texts it saw there instead, to make the fixture anew.
#include "NetCameraTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>

#include "camera/GenericNetCamera.h"
#include "camera/control/CameraControls.h"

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

} // namespace

class TestNetRequestTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_port = startSdkForTests(); }
    void cleanupTestCase()
    {
        const QByteArray record = qgetenv("ORVANT_RECORD_REQUEST_TEXTS");
        if (!record.isEmpty()) {
            QFile out(QString::fromLocal8Bit(record));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(m_seen).toJson());
        }
        NetCamera::stopNetworkSdk();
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

private:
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
    QJsonObject m_seen;
};

QTEST_GUILESS_MAIN(TestNetRequestTexts)
#include "test_net_request_texts.moc"
