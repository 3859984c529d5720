// Every value control of the camera settings panel against the device, in
// the running program (camera object on the main window's control thread):
// a simulated Y471 USB camera read through a second handle of the camera
// library, and simulated network cameras of both command generations read
// through the state the simulator keeps. Each row moves one control and
// finds the value at the device, then changes the device behind the
// program's back, asks the panel's query and finds the control showing
// the device's value. Beside it: every slot the panel connects by name
// finds its sender and signal (a miss would be skipped without a word).
#include "mainwindow/MainWindow2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

#include "SimCameraSet.h"
#include "SimDefaultState.h"
#include "SimNetCamera.h"
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "dialogs/RoundButton.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "ktcam.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/CameraSettle.h"
#include "testsupport/NetworkCameraRun.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;
constexpr int kChangeTimeoutMs = 10000;
constexpr int kNoAnswer = -12345;

const char *const kUsbCameras = R"({"cameras": [
  {"name": "Y471 Microscope Camera", "vid": "3e51", "pid": "1471", "port": "3-4", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// The V848 is a second-generation camera with a focus-speed motor.
enum Camera { Usb, FirstGeneration, SecondGeneration, V848 };

// Where a control's value lives at the device: a library getter and setter
// for the USB camera, a state key and member of the simulator for the
// network cameras.
struct Place
{
    int (*usbGet)(CameraHandle *, int *) = nullptr;
    int (*usbSet)(CameraHandle *, int) = nullptr;
    const char *key = nullptr;
    const char *member = nullptr;
    bool boolean = false;
    // The member sits in entry `element` of the array `array` of the state.
    const char *array = nullptr;
    int element = 0;
};

Place usb(int (*get)(CameraHandle *, int *), int (*set)(CameraHandle *, int))
{
    Place p;
    p.usbGet = get;
    p.usbSet = set;
    return p;
}

// The USB camera's white-balance region as a switch: the library holds only
// the rectangle, and a rectangle strictly inside the 1280 x 720 frame is a
// region in use; the full frame is none.
int usbWbRegionOn(CameraHandle *h, int *on)
{
    int x = 0, y = 0, width = 0, height = 0;
    const int rc = ktcam_get_auto_whitebalance_region(h, &x, &y, &width, &height);
    *on = x >= 0 && y >= 0 && width > 0 && height > 0 && x + width < 1280 && y + height < 720;
    return rc;
}

int usbSetWbRegionOn(CameraHandle *h, int on)
{
    return on ? ktcam_set_auto_whitebalance_region(h, 320, 180, 640, 360)
              : ktcam_set_auto_whitebalance_region(h, 0, 0, 1280, 720);
}

Place net(const char *key, const char *member, bool boolean = false)
{
    Place p;
    p.key = key;
    p.member = member;
    p.boolean = boolean;
    return p;
}

// One control on one camera. The panel sets `widget` (a slider, or a
// checkable button when `onValue` is used), after checking `before` (a
// mode button) when given; a list sends its entry's data; the query `query` of the panel asks the camera
// for the value after the device changed.
struct Row
{
    Camera camera;
    const char *widget;
    const char *before;
    Place place;
    const char *query;
    // The other button of a radio pair.
    const char *partner = nullptr;
    // The device value of a checked button; its unchecked value is the other
    // one of the pair (for switches 1 and 0).
    int onValue = 1;
    int offValue = 0;
    // False where the camera does not answer the query: the panel keeps the
    // value it sent.
    bool follows = true;
    // Set when the program is known to fail the row's last step.
    const char *panelDoesNotFollow = nullptr;
    // The LED ring whose first sector shows the device's value, where the
    // moved slider itself does not follow.
    const char *shownOn = nullptr;
    // An exposure time: `widget` is a spin box showing the camera's value
    // times the record's display factor; the values moved are taken from
    // the record's exposure-time range.
    bool exposureTime = false;
};

// The set request a network control's move must send: its command and
// every member beside "chnn" with its JSON type ('i' integer, 'b' boolean,
// 's' text), one shape per device state group.
struct RequestShape
{
    const char *key;
    const char *command;
    std::vector<std::pair<const char *, char>> members;
    // A member the request may carry or leave out.
    const char *optional = nullptr;
};

const std::vector<RequestShape> &requestShapes()
{
    static const std::vector<RequestShape> shapes = {
        // First generation.
        {"image", "set_image",
         {{"bright", 'i'}, {"contrast", 'i'}, {"saturation", 'i'}, {"hue", 'i'}, {"focus_mode", 'i'},
          {"focus_value", 'i'}, {"ezoom_value", 'i'}, {"sharpness", 'i'}}},
        {"meexposure", "set_img_meexposure", {{"expo_type", 'i'}, {"a_gain", 'i'}, {"shuttertime", 'i'}}},
        {"awb", "set_img_awb", {{"awb", 's'}, {"b", 'i'}, {"gb", 'i'}, {"gr", 'i'}, {"r", 'i'}}},
        {"mirror_flip", "set_img_mirror_flip", {{"flip", 'b'}, {"mirror", 'b'}}},
        {"flick", "set_img_flick_hz", {{"flick", 'b'}}},
        {"cac_level", "set_img_cac_level", {{"cac_level", 'i'}}},
        {"drc", "set_img_drc", {{"drc", 'i'}}},
        {"contrast_enhance", "set_img_contrast_enhance", {{"contrast_enhance", 'i'}}},
        // Second generation; the switches' LDCI member is the sender's choice.
        {"image_value", "set_image_value",
         {{"contrast", 'i'}, {"saturation", 'i'}, {"hue", 'i'}, {"sharpness", 'i'}, {"gamma", 'i'}, {"drc", 'i'},
          {"contrast_enhance", 'i'}, {"cac_level", 'i'}}},
        {"image_bool", "set_image_bool",
         {{"flip", 'b'}, {"mirror", 'b'}, {"cac", 'b'}, {"flick", 'b'}, {"monochrome", 'b'}, {"enhance", 'b'}},
         "ldci"},
        {"exposure", "set_exposure", {{"expo_type", 'i'}, {"compensation", 'i'}, {"shuttertime", 'i'}, {"a_gain", 'i'}}},
        {"focus", "set_focus", {{"focus_mode", 'i'}, {"focus_value", 'i'}, {"focus_speed", 'i'}}},
        {"zoom", "set_zoom", {{"ezoom_value", 'i'}, {"dzoom_value", 'i'}, {"ezoom_speed", 'i'}, {"ezoom_mode", 'i'}}},
        // The E548 takes its LED segments one at a time.
        {"led", "set_led", {{"index", 'i'}, {"level", 'i'}}},
        {"white_balance", "set_white_balance", {{"awb", 'i'}, {"b", 'i'}, {"gb", 'i'}, {"gr", 'i'}, {"r", 'i'}}},
    };
    return shapes;
}

bool hasType(const nlohmann::json &v, char type)
{
    switch (type) {
    case 'i':
        return v.is_number_integer();
    case 'b':
        return v.is_boolean();
    default:
        return v.is_string();
    }
}

} // namespace

Q_DECLARE_METATYPE(Row)
using ReasonByControl = QHash<QString, QString>;

class ControlRoundTripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void slotsByNameFindTheirSenders();
    // While the USB camera opened first is the one streaming.
    void regionOfInterestReachesTheCamera();
    void controlsReachTheDeviceAndFollowIt_data();
    void controlsReachTheDeviceAndFollowIt();
    void rowsCoverEveryOfferedControl_data();
    void rowsCoverEveryOfferedControl();

private:
    CamSettings *panel() const { return m_window->form()->devicePage_widget; }
    BaseCamera *camera() const { return panel()->camera().data(); }
    netsim::SimNetCamera *sim(int which) const { return m_nets.at(std::size_t(which - FirstGeneration)).get(); }
    QWidget *control(const char *name) const { return panel()->form()->widget(QLatin1String(name)); }
    bool open(Camera which);
    // Every call queued to the camera before this one has run and the panel
    // took the answers.
    void settle()
    {
        settleCamera([this] { return camera(); });
    }
    // The value controls the panel shows, enabled, for the open camera.
    QStringList offeredControls() const;
    int deviceValue(const Row &row) const;
    void setDeviceValue(const Row &row, int value);
    // The last set request of the row's group carries the members its
    // command has, each of its type, and the value sent.
    void checkRequest(const Row &row, int sent) const;

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<netsim::SimNetCamera>> m_nets;
    std::unique_ptr<MainWindow2> m_window;
    CameraHandle *m_usb = nullptr;
    QString m_usbPath;
    int m_open = -1;
};

void ControlRoundTripTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const int port = prepareNetworkCameraRun(m_dir.filePath(QStringLiteral("cameras.json")), kUsbCameras);
    QVERIFY(port > 0);
    struct Spec
    {
        const char *ip, *model;
        int generation;
    };
    for (const Spec &spec :
         {Spec{"127.0.0.2", "QE971_IPC", 1}, Spec{"127.0.0.6", "E548_IPC", 2}, Spec{"127.0.0.7", "V848_IPC", 2}}) {
        netsim::SimCameraConfig config = networkCameraConfig(spec.ip, spec.model, spec.generation);
        // The second-generation camera with its focus and zoom motor and LEDs.
        // Its zoom speeds start at 0, as the panel's list (low, medium, high).
        if (spec.generation == 2) {
            config.state = netsim::ledMotorCameraState(spec.model);
            if (qstrcmp(spec.model, "E548_IPC") == 0)
                config.state["motor_ability"]["ezoom_speed"]["min"] = 0;
        }
        auto sim = std::make_unique<netsim::SimNetCamera>(config, port);
        std::string error;
        QVERIFY2(sim->start(&error), error.c_str());
        m_nets.push_back(std::move(sim));
    }
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Several cameras are found, so none opens by itself.
    QVERIFY(open(Usb));
    QCOMPARE(camera()->getCameraInfo().pid, 0x1471);
    m_usbPath = camera()->getUniqueName();
    QCOMPARE(ktcam_open(m_usbPath.toUtf8().constData(), &m_usb), int(KTCAM_OK));
    panel()->form()->buildAllSections();
}

void ControlRoundTripTest::cleanupTestCase()
{
    if (m_usb)
        ktcam_close(m_usb);
    m_window.reset();
    for (auto &sim : m_nets)
        sim->stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

bool ControlRoundTripTest::open(Camera which)
{
    if (which == m_open && camera())
        return true;
    QComboBox *list = panel()->cameraComboBox();
    const QString address =
        which == Usb ? QString() : QString::fromStdString(sim(which)->ip());
    // The USB camera is the one row that is no network camera's address.
    const auto wanted = [&](const QString &uniqueName) {
        if (which != Usb || uniqueName.isEmpty())
            return uniqueName == address;
        for (const auto &sim : m_nets)
            if (uniqueName == QString::fromStdString(sim->ip()))
                return false;
        return true;
    };
    const auto row = [&] {
        for (int i = 0; i < list->count(); ++i)
            if (wanted(list->itemData(i).value<CameraSearcher::SearchInfo>().uniqueName))
                return i;
        return -1;
    };
    if (!QTest::qWaitFor([&] { return row() >= 0; }, kOpenTimeoutMs))
        return false;
    list->setCurrentIndex(row());
    const QString name = list->itemData(row()).value<CameraSearcher::SearchInfo>().uniqueName;
    if (!panel()->openedCameras().contains(name))
        panel()->cameraOpenButton()->click();
    if (!QTest::qWaitFor(
            [&] {
                return camera() && panel()->openedCameras().contains(name) && m_window->cameraPlayThread() &&
                       m_window->cameraPlayThread()->isRunning();
            },
            kOpenTimeoutMs))
        return false;
    m_open = which;
    panel()->form()->buildAllSections();
    settle();
    return true;
}

int ControlRoundTripTest::deviceValue(const Row &row) const
{
    if (row.camera == Usb) {
        int value = kNoAnswer;
        if (row.place.usbGet(m_usb, &value) != KTCAM_OK)
            return kNoAnswer;
        return value;
    }
    nlohmann::json state = sim(row.camera)->state(row.place.key);
    if (row.place.array) {
        if (!state.is_object() || !state.contains(row.place.array) || !state[row.place.array].is_array()
            || int(state[row.place.array].size()) <= row.place.element)
            return kNoAnswer;
        state = state[row.place.array][row.place.element];
    }
    if (!state.is_object() || !state.contains(row.place.member))
        return kNoAnswer;
    const nlohmann::json &v = state[row.place.member];
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_number_integer())
        return v.get<int>();
    if (v.is_string())
        return v.get<std::string>() == "manual" ? 2 : 1;
    return kNoAnswer;
}

void ControlRoundTripTest::setDeviceValue(const Row &row, int value)
{
    if (row.camera == Usb) {
        QCOMPARE(row.place.usbSet(m_usb, value), int(KTCAM_OK));
        return;
    }
    netsim::SimNetCamera *device = sim(row.camera);
    nlohmann::json state = device->state(row.place.key);
    nlohmann::json &group = row.place.array ? state[row.place.array][row.place.element] : state;
    // Written in the type the simulator holds: a switch as a boolean, the
    // first generation's balance mode as its text.
    nlohmann::json &member = group[row.place.member];
    if (member.is_boolean() || row.place.boolean)
        member = value != 0;
    else if (member.is_string())
        member = value == 2 ? "manual" : "auto";
    else
        member = value;
    device->setState(row.place.key, state);
}

void ControlRoundTripTest::checkRequest(const Row &row, int sent) const
{
    const RequestShape *shape = nullptr;
    for (const RequestShape &s : requestShapes())
        if (qstrcmp(s.key, row.place.key) == 0)
            shape = &s;
    QVERIFY2(shape, row.place.key);
    nlohmann::json request;
    for (const nlohmann::json &r : sim(row.camera)->requests())
        if (r.is_object() && r.value("cmd", std::string()) == shape->command)
            request = r;
    QVERIFY2(request.is_object(), shape->command);
    QCOMPARE(int(request.size()), 2);
    QVERIFY2(request.contains(shape->command) && request[shape->command].is_object(), request.dump().c_str());
    const nlohmann::json &args = request[shape->command];
    QVERIFY2(args.contains("chnn") && args["chnn"].is_number_integer() && args["chnn"].get<int>() == 0,
             args.dump().c_str());
    std::size_t expected = 1 + shape->members.size();
    if (shape->optional && args.contains(shape->optional)) {
        QVERIFY2(args[shape->optional].is_boolean(), args.dump().c_str());
        ++expected;
    }
    QVERIFY2(args.size() == expected, args.dump().c_str());
    for (const auto &[member, type] : shape->members) {
        QVERIFY2(args.contains(member) && hasType(args[member], type),
                 qPrintable(QStringLiteral("%1 in %2").arg(QLatin1String(member), QString::fromStdString(args.dump()))));
    }
    const nlohmann::json &moved = args[row.place.member];
    const int value = moved.is_boolean() ? int(moved.get<bool>())
                      : moved.is_string() ? (moved.get<std::string>() == "manual" ? 2 : 1)
                                          : moved.get<int>();
    QCOMPARE(value, sent);
}

// The rule of Qt's automatic connections: on_<object name>_<signal>, the
// object name may hold underscores; a signal with more arguments than the
// slot takes also serves.
void ControlRoundTripTest::slotsByNameFindTheirSenders()
{
    // A panel of its own: the main window's form renames the one it holds.
    CamSettings fresh;
    fresh.form()->buildAllSections();
    QStringList misses;
    int found = 0;
    const QMetaObject *mo = fresh.metaObject();
    QList<QObject *> objects{&fresh};
    objects += fresh.findChildren<QObject *>();
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QByteArray signature = slot.methodSignature();
        if (!signature.startsWith("on_") || slot.methodType() != QMetaMethod::Slot)
            continue;
        bool matched = false;
        for (QObject *sender : objects) {
            const QByteArray name = sender->objectName().toLatin1();
            if (name.isEmpty() || !signature.startsWith("on_" + name + '_'))
                continue;
            const QByteArray wanted = signature.mid(4 + name.size());
            const QByteArray signalName = wanted.left(wanted.indexOf('('));
            const QMetaObject *smo = sender->metaObject();
            for (int j = 0; j < smo->methodCount() && !matched; ++j) {
                const QMetaMethod signal = smo->method(j);
                matched = signal.methodType() == QMetaMethod::Signal && signal.name() == signalName &&
                          QMetaObject::checkConnectArgs(signal, slot);
            }
            if (matched)
                break;
        }
        if (matched)
            ++found;
        else
            misses << QString::fromLatin1(signature);
    }
    QVERIFY2(misses.isEmpty(), qPrintable(QStringLiteral("no sender for: ") + misses.join(QStringLiteral(", "))));
    // The panel's form connects well over a hundred slots by name.
    QVERIFY2(found > 100, qPrintable(QString::number(found)));
}

namespace {

std::vector<std::pair<const char *, Row>> rows()
{
    std::vector<std::pair<const char *, Row>> all;
    const auto add = [&](const char *name, const Row &row) { all.emplace_back(name, row); };
    const auto unanswered = [](Row row) {
        row.follows = false;
        return row;
    };

    // The USB camera: the library's standard and extension controls.
    add("usb hue", {Usb, "hue_horizontalSlider", nullptr, usb(ktcam_get_hue, ktcam_set_hue), "getCameraHueValue"});
    add("usb saturation", {Usb, "saturation_horizontalSlider", nullptr, usb(ktcam_get_saturation, ktcam_set_saturation),
                           "getCameraSaturationValue"});
    add("usb contrast", {Usb, "contrast_horizontalSlider", nullptr, usb(ktcam_get_contrast, ktcam_set_contrast),
                         "getCameraContrastValue"});
    add("usb sharpness", {Usb, "sharpness_horizontalSlider", nullptr, usb(ktcam_get_sharpness, ktcam_set_sharpness),
                          "getCameraSharpnessValue"});
    add("usb gamma", {Usb, "gamma_horizontalSlider", nullptr, usb(ktcam_get_gamma, ktcam_set_gamma),
                      "getCameraGammaValue"});
    add("usb drc", {Usb, "dRC_horizontalSlider", nullptr, usb(ktcam_get_drc, ktcam_set_drc), "getCameraDRCValue"});
    add("usb gain", {Usb, "gain_horizontalSlider", "expManual_rBtn",
                     usb(ktcam_get_exposure_gain, ktcam_set_exposure_gain), "getCameraExpGainValue"});
    add("usb exposure compensation",
        {Usb, "brightness_horizontalSlider", "expAuto_rBtn",
         usb(ktcam_get_exposure_compensation, ktcam_set_exposure_compensation), "getCameraExpCompValue"});
    add("usb white balance red",
        {Usb, "wBRed_horizontalSlider", nullptr,
         usb(ktcam_get_white_balance_component_red, ktcam_set_white_balance_component_red), "getCameraWbRedValue"});
    add("usb white balance green",
        {Usb, "wBGreen_horizontalSlider", nullptr,
         usb(ktcam_get_white_balance_component_green, ktcam_set_white_balance_component_green),
         "getCameraWbGreenValue"});
    add("usb white balance blue",
        {Usb, "wBBlue_horizontalSlider", nullptr,
         usb(ktcam_get_white_balance_component_blue, ktcam_set_white_balance_component_blue), "getCameraWbBlueValue"});
    add("usb mirror", {Usb, "horizontalFlip_rBtn", nullptr, usb(ktcam_get_mirror, ktcam_set_mirror),
                       "getCameraMirrorStatus"});
    add("usb flip", {Usb, "verticalFlip_rBtn", nullptr, usb(ktcam_get_flip, ktcam_set_flip), "getCameraFlipStatus"});
    add("usb cac", {Usb, "activeCAC_rBtn", nullptr, usb(ktcam_get_cac, ktcam_set_cac), "getCameraCACStatus"});
    add("usb ldci", {Usb, "activeLDCI_rBtn", nullptr, usb(ktcam_get_ldci, ktcam_set_ldci), "getCameraLDCIStatus"});
    // The flicker switch: 50 Hz is the device's 1.
    add("usb power line", {Usb, "pLF50Hz_rBtn", nullptr,
                           usb(ktcam_get_power_line_frequency, ktcam_set_power_line_frequency),
                           "getCameraFlickStatus", "pLF60Hz_rBtn"});
    add("usb white balance temperature",
        {Usb, "wBTemperature_horizontalSlider", nullptr,
         usb(ktcam_get_white_balance_temperature, ktcam_set_white_balance_temperature), "getCameraWBTemperature"});
    // A list sends its entry's data as the device value (gain unit: 0 times,
    // 1 decibel).
    add("usb gain unit", {Usb, "gainUnit_comboBox", "expManual_rBtn",
                          usb(ktcam_get_exposure_gain_unit, ktcam_set_exposure_gain_unit), "getCameraExpGainUnit"});
    // Monochrome is carried by the saturation alone: 0 while on; a device
    // saturation above 0 reads as colour.
    add("usb monochrome", {Usb, "colorModeMono_rBtn", nullptr, usb(ktcam_get_saturation, ktcam_set_saturation),
                           "getCameraMonoChromeStatus", "colorModeRGB_rBtn", 0, 40});
    // The tone-curve switch: gamma mode 1 the curve, 0 the value.
    add("usb gamma curve", {Usb, "gammaCurveEnable_cBox", nullptr, usb(ktcam_get_gamma_mode, ktcam_set_gamma_mode),
                            "getGammaMode"});
    // Exposure time in manual mode, in the camera's units.
    const auto exposureTime = [](Row row) {
        row.exposureTime = true;
        return row;
    };
    add("usb exposure time", exposureTime({Usb, "shutter_doubleSpinBox", "expManual_rBtn",
                                           usb(ktcam_get_exposure_time, ktcam_set_exposure_time),
                                           "getCameraExpTime"}));
    // The local white-balance region: its rectangle reaches the library, the
    // switch itself never does.
    add("usb white balance region", {Usb, "enableLocalWB_rBtn", nullptr, usb(usbWbRegionOn, usbSetWbRegionOn),
                                     "getCameraWBRegion", "enableGlobalWB_rBtn"});
    // The Y471 offers no defog, sharpness or contrast enhancement, CAC level.
    // Exposure mode: the device's 1 is automatic, 0 manual.
    add("usb exposure mode", {Usb, "expManual_rBtn", nullptr, usb(ktcam_get_exposure_mode, ktcam_set_exposure_mode),
                              "getCameraExpMode", "expAuto_rBtn", 0, 1});

    // First generation: "set_image", "set_img_meexposure", "set_img_awb"
    // and the one-setting commands.
    add("first hue", {FirstGeneration, "hue_horizontalSlider", nullptr, net("image", "hue"), "getCameraHueValue"});
    add("first saturation", {FirstGeneration, "saturation_horizontalSlider", nullptr, net("image", "saturation"),
                             "getCameraSaturationValue"});
    add("first contrast", {FirstGeneration, "contrast_horizontalSlider", nullptr, net("image", "contrast"),
                           "getCameraContrastValue"});
    add("first sharpness", {FirstGeneration, "sharpness_horizontalSlider", nullptr, net("image", "sharpness"),
                            "getCameraSharpnessValue"});
    // The QE971's record offers no gamma value, no CAC switch and no defog;
    // its green gain is read back from "gb". The DRC and contrast-enhancement
    // queries have no first-generation command: the camera answers nothing.
    add("first drc", unanswered({FirstGeneration, "dRC_horizontalSlider", nullptr, net("drc", "drc"),
                                 "getCameraDRCValue"}));
    add("first gain", {FirstGeneration, "gain_horizontalSlider", "expManual_rBtn", net("meexposure", "a_gain"),
                       "getCameraExpGainValue"});
    add("first white balance red", {FirstGeneration, "wBRed_horizontalSlider", "wBManual_rBtn", net("awb", "r"),
                                    "getCameraWbRedValue"});
    add("first white balance blue", {FirstGeneration, "wBBlue_horizontalSlider", "wBManual_rBtn", net("awb", "b"),
                                     "getCameraWbBlueValue"});
    add("first mirror", {FirstGeneration, "horizontalFlip_rBtn", nullptr, net("mirror_flip", "mirror", true),
                         "getCameraMirrorStatus"});
    add("first flip", {FirstGeneration, "verticalFlip_rBtn", nullptr, net("mirror_flip", "flip", true),
                       "getCameraFlipStatus"});
    add("first exposure mode", {FirstGeneration, "expManual_rBtn", nullptr, net("meexposure", "expo_type"),
                                "getCameraExpMode", "expAuto_rBtn"});

    add("first exposure time", exposureTime({FirstGeneration, "shutter_doubleSpinBox", "expManual_rBtn",
                                             net("meexposure", "shuttertime"), "getCameraExpTime"}));
    add("first exposure compensation", {FirstGeneration, "brightness_horizontalSlider", "expAuto_rBtn",
                                        net("image", "bright"), "getCameraExpCompValue"});
    add("first white balance green", {FirstGeneration, "wBGreen_horizontalSlider", "wBManual_rBtn", net("awb", "gb"),
                                      "getCameraWbGreenValue"});
    add("first power line", {FirstGeneration, "pLF50Hz_rBtn", nullptr, net("flick", "flick", true),
                             "getCameraFlickStatus", "pLF60Hz_rBtn"});
    add("first cac level", {FirstGeneration, "cacLevel_horizontalSlider", nullptr, net("cac_level", "cac_level"),
                            "getCameraCACLevel"});
    add("first monochrome", {FirstGeneration, "colorModeMono_rBtn", nullptr, net("image", "saturation"),
                             "getCameraMonoChromeStatus", "colorModeRGB_rBtn", 0, 40});
    add("first contrast enhancement", unanswered({FirstGeneration, "contrastEnhance_horizontalSlider", nullptr,
                                       net("contrast_enhance", "contrast_enhance"),
                                       "getCameraContrastEnhancementValue"}));

    // The network cameras' records hide the white-balance mode buttons (the
    // gains are moved in manual mode, which the mode button's slot asks for).

    // Second generation: the E548 offers no sharpness or contrast
    // enhancement, CAC level or defog. "set_image_value", "set_image_bool",
    // "set_exposure", "set_white_balance".
    add("second hue", {SecondGeneration, "hue_horizontalSlider", nullptr, net("image_value", "hue"),
                       "getCameraHueValue"});
    add("second saturation", {SecondGeneration, "saturation_horizontalSlider", nullptr,
                              net("image_value", "saturation"), "getCameraSaturationValue"});
    add("second contrast", {SecondGeneration, "contrast_horizontalSlider", nullptr, net("image_value", "contrast"),
                            "getCameraContrastValue"});
    add("second sharpness", {SecondGeneration, "sharpness_horizontalSlider", nullptr, net("image_value", "sharpness"),
                             "getCameraSharpnessValue"});
    add("second gamma", {SecondGeneration, "gamma_horizontalSlider", nullptr, net("image_value", "gamma"),
                         "getCameraGammaValue"});
    add("second drc", {SecondGeneration, "dRC_horizontalSlider", nullptr, net("image_value", "drc"),
                       "getCameraDRCValue"});
    add("second gain", {SecondGeneration, "gain_horizontalSlider", "expManual_rBtn", net("exposure", "a_gain"),
                        "getCameraExpGainValue"});
    add("second exposure time", exposureTime({SecondGeneration, "shutter_doubleSpinBox", "expManual_rBtn",
                                              net("exposure", "shuttertime"), "getCameraExpTime"}));
    add("second white balance red", {SecondGeneration, "wBRed_horizontalSlider", "wBManual_rBtn",
                                     net("white_balance", "r"), "getCameraWbRedValue"});
    add("second white balance blue", {SecondGeneration, "wBBlue_horizontalSlider", "wBManual_rBtn",
                                      net("white_balance", "b"), "getCameraWbBlueValue"});
    add("second mirror", {SecondGeneration, "horizontalFlip_rBtn", nullptr, net("image_bool", "mirror", true),
                          "getCameraMirrorStatus"});
    add("second flip", {SecondGeneration, "verticalFlip_rBtn", nullptr, net("image_bool", "flip", true),
                        "getCameraFlipStatus"});
    add("second exposure compensation", {SecondGeneration, "brightness_horizontalSlider", "expAuto_rBtn",
                                         net("exposure", "compensation"), "getCameraExpCompValue"});
    add("second white balance green", {SecondGeneration, "wBGreen_horizontalSlider", "wBManual_rBtn",
                                       net("white_balance", "gb"), "getCameraWbGreenValue"});
    add("second power line", {SecondGeneration, "pLF50Hz_rBtn", nullptr, net("image_bool", "flick", true),
                              "getCameraFlickStatus", "pLF60Hz_rBtn"});
    add("second cac", {SecondGeneration, "activeCAC_rBtn", nullptr, net("image_bool", "cac", true),
                       "getCameraCACStatus"});
    add("second monochrome", {SecondGeneration, "colorModeMono_rBtn", nullptr, net("image_bool", "monochrome", true),
                              "getCameraMonoChromeStatus", "colorModeRGB_rBtn"});
    // Focus and zoom speed: "set_focus" and "set_zoom"; the device's focus
    // mode is 0 automatic, 1 manual. The E548 offers no digital zoom.
    add("second focus mode", {SecondGeneration, "focusManual_rBtn", nullptr, net("focus", "focus_mode"),
                              "getCameraFocusMode", "focusAuto_rBtn"});
    // One-shot focus is the device's focus mode 2.
    add("second one-shot focus", {SecondGeneration, "focusOnce_rBtn", nullptr, net("focus", "focus_mode"),
                                  "getCameraFocusMode", "focusAuto_rBtn", 2, 0});
    add("second focus value", {SecondGeneration, "focusValue_horizontalSlider", "focusManual_rBtn",
                               net("focus", "focus_value"), "getCameraFocusValue"});
    add("second zoom", {SecondGeneration, "zoom_horizontalSlider", nullptr, net("zoom", "ezoom_value"),
                        "getCameraZoomValue"});
    add("second zoom speed", {SecondGeneration, "zoomSpeed_comboBox", nullptr, net("zoom", "ezoom_speed"),
                              "getCameraZoomSpeed"});
    // The LEDs: one "set_led" per lit segment; the device's first segment is
    // read. Answered, the ring takes the levels and the slider stays.
    Row led{SecondGeneration, "led_horizontalSlider", nullptr, net("led", "level"), "getCameraLedInfo"};
    led.place.array = "led_info";
    led.shownOn = "ledControls_roundBtn";
    add("second led", led);
    add("second exposure mode", {SecondGeneration, "expManual_rBtn", nullptr, net("exposure", "expo_type"),
                                 "getCameraExpMode", "expAuto_rBtn"});

    // The V848's focus speed: one list entry per speed of the motor's range,
    // sent in "set_focus" beside the mode and position.
    add("v848 focus speed", {V848, "focusSpeed_comboBox", nullptr, net("focus", "focus_speed"),
                             "getCameraFocusSpeed"});
    return all;
}

// A control's stem: its object name up to the last underscore ("gain" for
// "gain_horizontalSlider" and its spin box "gain_spinBox").
QString stem(const QString &name)
{
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut > 0 ? name.left(cut) : name;
}

} // namespace

void ControlRoundTripTest::controlsReachTheDeviceAndFollowIt_data()
{
    QTest::addColumn<Row>("row");
    for (const auto &[name, row] : rows())
        QTest::newRow(name) << row;
}

void ControlRoundTripTest::controlsReachTheDeviceAndFollowIt()
{
    QFETCH(Row, row);
    QVERIFY(open(row.camera));
    if (row.before) {
        auto *mode = qobject_cast<QAbstractButton *>(control(row.before));
        QVERIFY2(mode, row.before);
        mode->setChecked(true);
        settle();
    }
    QWidget *widget = control(row.widget);
    QVERIFY2(widget, row.widget);
    QVERIFY2(!widget->isHidden() && widget->isEnabled(), qPrintable(QStringLiteral("not offered: ") + row.widget));
    auto *slider = qobject_cast<QSlider *>(widget);
    auto *button = qobject_cast<QAbstractButton *>(widget);
    auto *combo = qobject_cast<QComboBox *>(widget);
    auto *time = row.exposureTime ? qobject_cast<QDoubleSpinBox *>(widget) : nullptr;
    QVERIFY(slider || combo || time || (button && button->isCheckable()));
    double factor = 1.0;

    // The panel moves the control; the device holds the value.
    int sent = 0;
    int other = 0;
    if (row.camera != Usb)
        sim(row.camera)->clearRequests();
    if (time) {
        // Two times a third and two thirds into the normal range, on its steps.
        const ExposureInfo exposure = camera()->getCameraInfo().exposure;
        factor = exposure.timeConvertRatio;
        QVERIFY(factor > 0.0);
        const int step = qMax(1, exposure.time.step);
        const auto at = [&](int thirds) {
            return exposure.time.min + (exposure.time.max - exposure.time.min) * thirds / 3 / step * step;
        };
        const int shown = int(std::floor(time->value() / factor + 0.5));
        sent = shown == at(1) ? at(2) : at(1);
        other = sent == at(1) ? at(2) : at(1);
        QVERIFY2(sent != other && sent > exposure.time.min, row.widget);
        time->setValue(sent * factor);
    } else if (slider) {
        const int third = (slider->maximum() - slider->minimum()) / 3;
        QVERIFY2(third > 0, row.widget);
        sent = slider->value() == slider->minimum() + third ? slider->minimum() + 2 * third
                                                            : slider->minimum() + third;
        other = sent == slider->minimum() + third ? slider->minimum() + 2 * third : slider->minimum() + third;
        slider->setValue(sent);
    } else if (combo) {
        // A list sends its entry's data: two entries other than the one shown.
        QList<int> choices;
        for (int i = 0; i < combo->count(); ++i)
            if (i != combo->currentIndex())
                choices << i;
        QVERIFY2(!choices.isEmpty(), row.widget);
        sent = combo->itemData(choices.first()).toInt();
        other = combo->itemData(combo->currentIndex()).toInt();
        if (choices.size() > 1)
            other = combo->itemData(choices.last()).toInt();
        QVERIFY2(sent != other, row.widget);
        combo->setCurrentIndex(choices.first());
    } else {
        // A radio button of a pair is unchecked through its partner.
        const bool check = !button->isChecked();
        if (check) {
            button->setChecked(true);
        } else if (row.partner) {
            auto *partner = qobject_cast<QAbstractButton *>(control(row.partner));
            QVERIFY2(partner, row.partner);
            partner->setChecked(true);
        } else {
            button->setChecked(false);
        }
        QCOMPARE(button->isChecked(), check);
        sent = check ? row.onValue : row.offValue;
        other = check ? row.offValue : row.onValue;
    }
    settle();
    QTRY_COMPARE_WITH_TIMEOUT(deviceValue(row), sent, kChangeTimeoutMs);
    if (row.camera != Usb)
        checkRequest(row, sent);

    // The device changes behind the program's back; asked, the panel shows it.
    setDeviceValue(row, other);
    QCOMPARE(deviceValue(row), other);
    QVERIFY2(QMetaObject::invokeMethod(panel(), row.query), row.query);
    const auto shown = [&] {
        settle();
        if (row.shownOn) {
            auto *ring = qobject_cast<RoundButton *>(control(row.shownOn));
            return ring ? ring->sectorValues().value(0, kNoAnswer) : kNoAnswer;
        }
        if (time)
            return int(std::floor(time->value() / factor + 0.5));
        if (slider)
            return slider->value();
        if (combo)
            return combo->currentData().toInt();
        return button->isChecked() ? row.onValue : row.offValue;
    };
    if (!row.follows) {
        QCOMPARE(shown(), sent);
        return;
    }
    if (row.panelDoesNotFollow)
        QEXPECT_FAIL("", row.panelDoesNotFollow, Continue);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), other, kChangeTimeoutMs);
}

// The region of interest is cut from the USB camera's picture by the camera
// object: the crop button sends the spin boxes' rectangle (x and y down to
// even, width and height down to multiples of 8), the camera keeps it and
// answers with the rectangle it took; the defaults button gives the whole
// frame back.
void ControlRoundTripTest::regionOfInterestReachesTheCamera()
{
    QVERIFY(open(Usb));
    // A record applied on opening resets the region to the whole frame
    // 150 ms later; that reset lands first.
    QTest::qWait(400);
    settle();
    auto *box = qobject_cast<QAbstractButton *>(control("chooseRoi_checkBox"));
    QVERIFY(box && !box->isHidden() && box->isEnabled());
    box->setChecked(true);
    settle();
    const auto spin = [&](const char *name) { return qobject_cast<QSpinBox *>(control(name)); };
    for (const char *name : {"roiX_spinBox", "roiY_spinBox", "roiWidth_spinBox", "roiHeight_spinBox"})
        QVERIFY2(spin(name), name);
    spin("roiX_spinBox")->setValue(131);
    spin("roiY_spinBox")->setValue(71);
    spin("roiWidth_spinBox")->setValue(645);
    spin("roiHeight_spinBox")->setValue(365);
    // The pictures the running window gets are cut to the region.
    QSize picture;
    const QMetaObject::Connection frames =
        connect(m_window->cameraPlayThread().data(), &CameraPlayThread::sendFrameForRecording, this,
                [&picture](VideoFrame frame) { picture = QSize(frame.width(), frame.height()); });
    auto *crop = qobject_cast<QPushButton *>(control("crop_btn"));
    QVERIFY(crop && crop->isEnabled());
    crop->click();
    const auto held = [&] {
        settle();
        const CameraControlRegion r = camera()->getCameraInfo().roiRegion;
        return QRect(r.check ? r.x : -1, r.y, r.width, r.height);
    };
    QTRY_COMPARE_WITH_TIMEOUT(held(), QRect(130, 70, 640, 360), kChangeTimeoutMs);
    // The camera's answer is shown, placed on the cut picture.
    QCOMPARE(spin("roiWidth_spinBox")->value(), 640);
    QCOMPARE(spin("roiHeight_spinBox")->value(), 360);
    QTRY_COMPARE_WITH_TIMEOUT(picture, QSize(640, 360), kChangeTimeoutMs);

    auto *defaults = qobject_cast<QPushButton *>(control("roiDefaults_btn"));
    QVERIFY(defaults && defaults->isEnabled());
    defaults->click();
    QTRY_COMPARE_WITH_TIMEOUT(held(), QRect(-1, 0, 1280, 720), kChangeTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(picture, QSize(1280, 720), kChangeTimeoutMs);
    disconnect(frames);
    box->setChecked(false);
    settle();
}

QStringList ControlRoundTripTest::offeredControls() const
{
    using Form = CamSettingsForm;
    const auto &items = Form::items();
    // A folding section's body is the first container after its header;
    // folded, it hides controls the panel still offers.
    QHash<QString, QString> headerOfBody;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != Form::Header)
            continue;
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (items[j].kind == Form::Widget && qstrcmp(items[j].parent, items[i].parent) == 0) {
                headerOfBody.insert(QLatin1String(items[j].name), QLatin1String(items[i].name));
                break;
            }
        }
    }
    const auto shown = [&](QWidget *w) {
        for (; w && w != panel(); w = w->parentWidget()) {
            if (!w->isHidden())
                continue;
            // The tab widget hides the page not in front.
            if (qobject_cast<QStackedWidget *>(w->parentWidget()))
                continue;
            const QString header = headerOfBody.value(w->objectName());
            if (header.isEmpty())
                return false;
            QWidget *h = control(qPrintable(header));
            if (!h || h->isHidden())
                return false;
        }
        return w == panel();
    };
    QStringList offered;
    for (const Form::Item &item : items) {
        switch (item.kind) {
        case Form::RadioButton:
        case Form::CheckBox:
        case Form::ComboBox:
        case Form::Slider:
        case Form::SpinBox:
        case Form::PlainSpinBox:
        case Form::DoubleSpinBox:
        case Form::RoundButton:
        case Form::CurveView:
            break;
        case Form::PushButton:
        case Form::ToolButton:
            if (item.flags & Form::Checkable)
                break;
            continue;
        default:
            continue;
        }
        QWidget *w = control(item.name);
        if (w && w->isEnabled() && shown(w))
            offered << QLatin1String(item.name);
    }
    return offered;
}

void ControlRoundTripTest::rowsCoverEveryOfferedControl_data()
{
    QTest::addColumn<int>("camera");
    // The controls of each camera no row moves, each with why.
    QTest::addColumn<ReasonByControl>("uncovered");
    const QString camera = QStringLiteral("chooses the camera, no device value");
    const QString stream = QStringLiteral("a stream setting: reopens the stream, no value control");
    const QString program = QStringLiteral("the program's own processing or display, nothing reaches the camera");
    const QString scheme = QStringLiteral("loads a stored set of values, many controls at once");
    const QString pending = QStringLiteral("no row yet");
    ReasonByControl common{
        {QStringLiteral("camera_comboBox"), camera},
        {QStringLiteral("previewRes_comboBox"), stream},
        {QStringLiteral("photoRes_comboBox"), stream},
        {QStringLiteral("superResolution_btn"), program},
        {QStringLiteral("presetConfig_comboBox"), scheme},
        {QStringLiteral("rotate1_rbtn"), program},
        {QStringLiteral("rotate2_rbtn"), program},
        {QStringLiteral("rotate3_rbtn"), program},
        {QStringLiteral("rotate4_rbtn"), program},
    };
    ReasonByControl usb = common;
    for (const char *name : {"format_comboBox"})
        usb.insert(QLatin1String(name), stream);
    for (const char *name : {"histogramEnable_checkBox", "histogramChannel_comboBox", "histogramDisplayMode_comboBox",
                             "ffcNum_spinbox"})
        usb.insert(QLatin1String(name), program);
    // Black balance and the negative are worked on the picture by the
    // program's image processing.
    for (const char *name : {"enableGlobalBB_rBtn", "enableLocalBB_rBtn", "displayBBRegion_checkBox",
                             "bBRed_horizontalSlider", "bBRed_spinBox", "bBGreen_horizontalSlider", "bBGreen_spinBox",
                             "bBBlue_horizontalSlider", "bBBlue_spinBox", "activeNegative_rBtn"})
        usb.insert(QLatin1String(name), program);
    usb.insert(QStringLiteral("chooseRoi_checkBox"), QStringLiteral("moved by regionOfInterestReachesTheCamera"));

    ReasonByControl first = common;
    first.insert(QStringLiteral("fps_comboBox"), stream);
    ReasonByControl second = common;
    second.insert(QStringLiteral("fps_comboBox"), stream);
    for (const char *name : {"ledControls_roundBtn", "ledSelectAll_checkBox"})
        second.insert(QLatin1String(name), pending);
    usb.insert(QStringLiteral("scene_comboBox"), QStringLiteral("one preset offered: nothing to move to"));
    QTest::newRow("usb") << int(Usb) << usb;
    QTest::newRow("first generation") << int(FirstGeneration) << first;
    QTest::newRow("second generation") << int(SecondGeneration) << second;
}

// A control the panel shows for a camera is moved by a row or named, with
// its reason, among the ones left out; a new control or a dropped row
// shows here.
void ControlRoundTripTest::rowsCoverEveryOfferedControl()
{
    QFETCH(int, camera);
    QFETCH(ReasonByControl, uncovered);
    QVERIFY(open(Camera(camera)));
    // Controls a manual mode shows count too.
    for (const char *mode : {"expManual_rBtn", "wBManual_rBtn", "focusManual_rBtn"}) {
        auto *button = qobject_cast<QAbstractButton *>(control(mode));
        if (button && !button->isHidden() && button->isEnabled())
            button->setChecked(true);
    }
    settle();
    QSet<QString> moved;
    for (const auto &[name, row] : rows()) {
        if (row.camera != camera)
            continue;
        for (const char *w : {row.widget, row.before, row.partner})
            if (w)
                moved << stem(QLatin1String(w));
    }
    const QStringList offered = offeredControls();
    QStringList missing;
    for (const QString &name : offered)
        if (!moved.contains(stem(name)) && !uncovered.contains(name))
            missing << name;
    QStringList stale;
    for (auto it = uncovered.cbegin(); it != uncovered.cend(); ++it)
        if (!offered.contains(it.key()) || moved.contains(stem(it.key())))
            stale << it.key();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("offered, no row: ") + missing.join(QStringLiteral(", "))));
    QVERIFY2(stale.isEmpty(),
             qPrintable(QStringLiteral("left out but not offered or moved: ") + stale.join(QStringLiteral(", "))));
}

QTEST_MAIN(ControlRoundTripTest)
#include "test_gui_control_round_trip.moc"
