// A parameter scheme applied with the camera on its own thread: each plain
// control it holds (the form rows bound to a camera control) reaches the
// camera once, on the camera's thread, with the scheme's value; the device
// holds the value; every widget of the control shows it; the panel's own
// handler of the control hears it once; the saturation, sent by its own
// handler, goes out once too. A simulated Y471 USB camera whose
// class counts the controls it is given stands in for the factory's.
#include "camsettings/CamSettings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QMutex>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <map>
#include <vector>

#include "camera/CameraFactory.h"
#include "camera/CameraMetaTypes.h"
#include "camera/control/CameraControls.h"
#include "camera/models/Y471Family.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraScheme.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "ktcam.h"
#include "testsupport/EventWait.h"
#include "testsupport/SchemeRoundTrip.h"
#include "testsupport/SimulatedCameras.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

struct Given
{
    CameraControl id;
    QVariant value;
    QThread *thread;
};

// The Y471 as the factory builds it, keeping each control it is given.
class CountingY471 : public Y471Camera
{
public:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override
    {
        {
            QMutexLocker lock(&mutex);
            given.push_back({id, value, QThread::currentThread()});
        }
        Y471Camera::applyControl(id, value, apply);
    }
    std::vector<Given> taken()
    {
        QMutexLocker lock(&mutex);
        return given;
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        given.clear();
    }

    QMutex mutex;
    std::vector<Given> given;
};

// The device's readers of the plain controls the simulated camera keeps.
const std::map<CameraControl, int (*)(CameraHandle *, int *)> &deviceReaders()
{
    static const std::map<CameraControl, int (*)(CameraHandle *, int *)> readers = {
        {CameraControl::ExposureCompensation, ktcam_get_exposure_compensation},
        {CameraControl::ExposureGain, ktcam_get_exposure_gain},
        {CameraControl::Hue, ktcam_get_hue},
        {CameraControl::Contrast, ktcam_get_contrast},
        {CameraControl::Sharpness, ktcam_get_sharpness},
        {CameraControl::Gamma, ktcam_get_gamma},
        {CameraControl::Drc, ktcam_get_drc},
        {CameraControl::Cac, ktcam_get_cac},
        {CameraControl::Ldci, ktcam_get_ldci},
    };
    return readers;
}

int shownValue(QWidget *w)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        return slider->value();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->isChecked() ? 1 : 0;
    return -12345;
}

} // namespace

class SchemePlainControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void eachPlainControlReachesTheDeviceOnce();

private:
    CountingY471 *camera() const { return static_cast<CountingY471 *>(m_camera.data()); }
    // Every call queued to the camera so far has run, and their answers
    // reached the panel.
    void settle();

    QTemporaryDir m_dir;
    QString m_path;
    QThread m_thread;
    QSharedPointer<BaseCamera> m_camera;
    std::unique_ptr<CamSettings> m_panel;
};

void SchemePlainControlsTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    m_path = startSimulatedCamera(m_dir.path(), "Y471 Microscope Camera", "1471", "2-1");
    QVERIFY(!m_path.isEmpty());
    QCOMPARE(cameraClassForKey(m_path, 0), QStringLiteral("Y471Camera"));
    registerCameraClass(QStringLiteral("Y471Camera"), [] { return new CountingY471; });

    m_panel = std::make_unique<CamSettings>();
    CameraOpenParams params;
    params.usb.uniqueName = m_path;
    bool answered = false;
    m_panel->openCameraOn(params, &m_thread, [&](const QSharedPointer<BaseCamera> &camera) {
        m_camera = camera;
        answered = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, kOpenTimeoutMs);
    QVERIFY(m_camera);
    QVERIFY(dynamic_cast<CountingY471 *>(m_camera.data()));
    QCOMPARE(m_camera->thread(), &m_thread);
    // As the main window does: the camera's whole record, then applied.
    QSignalSpy allInfo(m_panel.get(), &CamSettings::sendCameraAllInfo);
    Q_EMIT m_panel->getCameraAllInfo();
    QTRY_VERIFY_WITH_TIMEOUT(allInfo.count() >= 1, kEventWaitMs);
    m_panel->applyCameraInfo(allInfo.last().at(0).value<CameraInfo>());
    settle();
}

void SchemePlainControlsTest::cleanupTestCase()
{
    registerCameraClass(QStringLiteral("Y471Camera"), [] { return new Y471Camera; });
    if (m_panel)
        m_panel->closeAllCameras();
    m_panel.reset();
    // The camera goes on the thread it lives on.
    if (m_camera)
        QMetaObject::invokeMethod(
            m_camera.data(), [this] { m_camera.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    UvcCamera::destroySdk();
}

void SchemePlainControlsTest::settle()
{
    for (int i = 0; i < 3; ++i) {
        QMetaObject::invokeMethod(
            m_camera.data(), [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
}

void SchemePlainControlsTest::eachPlainControlReachesTheDeviceOnce()
{
    CamSettingsForm *form = m_panel->form();
    // The camera in manual exposure and the scheme in automatic: the gain
    // goes out on the way, the compensation after the switch.
    form->get<QAbstractButton>("expManual_rBtn")->setChecked(true);
    QTRY_COMPARE_WITH_TIMEOUT(int(m_camera->getCameraInfo().exposure.mode), int(ExposureModeManual), kEventWaitMs);
    settle();
    const CameraInfo info = m_camera->getCameraInfo();
    QJsonObject scheme = schemeFromCameraInfo(info);
    scheme.insert(QStringLiteral("ExposureMode"), int(ExposureModeAuto));

    // Each plain control the scheme holds, at another value than now.
    const std::map<QString, ControlRange> ranges = schemetest::ranges(info);
    std::map<CameraControl, int> wanted;
    for (const CamSettingsForm::Item &item : CamSettingsForm::items()) {
        if (item.control < 0)
            continue;
        const auto id = static_cast<CameraControl>(item.control);
        const CameraControlRow *row = cameraControlRow(id);
        const QString key = row->schemeKey ? QLatin1String(row->schemeKey) : QString();
        if (key.isEmpty() || !scheme.contains(key) || wanted.count(id))
            continue;
        int value = 0;
        if (row->type == ControlValueType::Bool) {
            value = scheme.value(key).toBool() ? 0 : 1;
            scheme.insert(key, value != 0);
        } else {
            const auto range = ranges.find(key);
            QVERIFY2(range != ranges.end(), qPrintable(key));
            const ControlRange &r = range->second;
            QVERIFY2(r.min < r.max, qPrintable(key));
            value = scheme.value(key).toInt() == r.max ? r.min : r.max;
            scheme.insert(key, value);
        }
        wanted[id] = value;
    }
    QVERIFY2(wanted.size() >= 9, qPrintable(QString::number(wanted.size())));
    // Beside them the saturation, whose own handler sends it.
    const ControlRange saturation = ranges.at(QStringLiteral("Saturation"));
    QVERIFY(saturation.supported && saturation.max - saturation.min > 2);
    const int saturationValue = scheme.value(QStringLiteral("Saturation")).toInt() == saturation.min + 1
                                    ? saturation.min + 2
                                    : saturation.min + 1;
    scheme.insert(QStringLiteral("Saturation"), saturationValue);

    camera()->clear();
    QSignalSpy hues(m_panel.get(), &CamSettings::setCameraHueValue);
    QSignalSpy gains(m_panel.get(), &CamSettings::setCameraExpGainValue);
    schemetest::apply(m_panel.get(), QStringLiteral("Plain"), scheme);
    settle();
    const std::vector<Given> given = camera()->taken();

    CameraHandle *device = nullptr;
    QCOMPARE(ktcam_open(m_path.toUtf8().constData(), &device), int(KTCAM_OK));
    int readBack = 0;
    for (const auto &[id, value] : wanted) {
        const QString name = QLatin1String(cameraControlRow(id)->name);
        const auto differs = [&name](const char *what, int got, int want) {
            return QStringLiteral("%1 %2: %3 instead of %4")
                .arg(QLatin1String(what), name)
                .arg(got)
                .arg(want)
                .toUtf8();
        };
        std::vector<Given> sent;
        for (const Given &g : given)
            if (g.id == id)
                sent.push_back(g);
        // Once, on the camera's thread, with the scheme's value.
        QVERIFY2(sent.size() == 1, differs("times sent", int(sent.size()), 1).constData());
        QCOMPARE(sent.front().thread, &m_thread);
        QVERIFY2(sent.front().value.toInt() == value, differs("sent", sent.front().value.toInt(), value).constData());
        // The device holds it.
        const auto reader = deviceReaders().find(id);
        if (reader != deviceReaders().end()) {
            int held = -12345;
            QCOMPARE(reader->second(device, &held), int(KTCAM_OK));
            QVERIFY2(held == value, differs("device", held, value).constData());
            ++readBack;
        }
        // Every widget of the control shows it.
        for (const CamSettingsForm::Item &item : CamSettingsForm::items()) {
            if (item.control != static_cast<int>(id))
                continue;
            QWidget *w = form->widget(QLatin1String(item.name));
            if (qobject_cast<QAbstractSlider *>(w) || qobject_cast<QSpinBox *>(w) || qobject_cast<QAbstractButton *>(w))
                QVERIFY2(shownValue(w) == value, differs(item.name, shownValue(w), value).constData());
        }
    }
    int saturations = 0;
    for (const Given &g : given)
        if (g.id == CameraControl::Saturation) {
            ++saturations;
            QCOMPARE(g.value.toInt(), saturationValue);
        }
    QCOMPARE(saturations, 1);
    int held = -12345;
    QCOMPARE(ktcam_get_saturation(device, &held), int(KTCAM_OK));
    QCOMPARE(held, saturationValue);
    ktcam_close(device);
    QVERIFY2(readBack >= 9, qPrintable(QString::number(readBack)));
    // The panel's own handler of a control hears the value once too.
    if (wanted.count(CameraControl::Hue)) {
        QCOMPARE(hues.count(), 1);
        QCOMPARE(hues.first().at(0).toInt(), wanted[CameraControl::Hue]);
    }
    if (wanted.count(CameraControl::ExposureGain)) {
        QCOMPARE(gains.count(), 1);
        QCOMPARE(gains.first().at(0).toInt(), wanted[CameraControl::ExposureGain]);
    }
}

QTEST_MAIN(SchemePlainControlsTest)
#include "test_gui_scheme_plain_controls.moc"
