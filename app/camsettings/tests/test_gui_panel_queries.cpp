// The panel's queries in the running program (camera object on the main
// window's control thread, a simulated second-generation network camera):
// every query the panel declares is either asked by a step of the program
// or tagged as never asked. An untagged query no step asks fails, and so
// does a tagged one the panel sends while every control is moved, the
// record applied again and the camera closed.
#include "mainwindow/MainWindow2.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

#include "SimCameraSet.h"
#include "SimDefaultState.h"
#include "SimNetCamera.h"
#include "camera/FirmwareFile.h"
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/CameraSettle.h"
#include "testsupport/NetworkCameraRun.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;
constexpr int kAskTimeoutMs = 10000;

// The queries the panel declares (signals without arguments named get…),
// with whether the declaration carries the never-asked tag.
std::map<QByteArray, bool> declaredQueries()
{
    std::map<QByteArray, bool> queries;
    const QMetaObject &mo = CamSettings::staticMetaObject;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name().startsWith("get") && m.parameterCount() == 0)
            queries[m.name()] = qstrcmp(m.tag(), "UNASKED_QUERY") == 0;
    }
    return queries;
}

// A firmware image the camera's own checks take: the model's file name,
// a trailer with the payload's check value and no version demand.
QString writeUpgradeFile(const QString &dir, const QString &suffix)
{
    QByteArray payload(4096, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char((i * 13) & 0xFF);
    QByteArray trailer(16, '\0');
    const quint32 crc = FirmwareFile::crc32(payload.constData(), size_t(payload.size()));
    for (int i = 0; i < 4; ++i)
        trailer[12 + i] = char((crc >> (8 * i)) & 0xFF);
    const QString path = QDir(dir).filePath(QStringLiteral("v848%1_update.lpk").arg(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(payload + trailer) != payload.size() + trailer.size())
        return QString();
    return path;
}

} // namespace

class PanelQueriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void askedQueriesAreAskedByTheProgram();
    void taggedQueriesAreNeverAsked();

private:
    CamSettings *panel() const { return m_window->form()->devicePage_widget; }
    BaseCamera *camera() const { return panel()->camera().data(); }
    // Every call queued to the camera before this one has run and the panel
    // took the answers.
    void settle()
    {
        settleCamera([this] { return camera(); });
    }
    int asked(const QByteArray &query) const { return int(m_spies.at(query)->count()); }

    QTemporaryDir m_dir;
    std::unique_ptr<netsim::SimNetCamera> m_sim;
    std::unique_ptr<MainWindow2> m_window;
    std::map<QByteArray, bool> m_queries;
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> m_spies;
};

void PanelQueriesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const int port = prepareNetworkCameraRun(m_dir.filePath(QStringLiteral("cameras.json")), R"({"cameras": []})");
    QVERIFY(port > 0);
    // The camera with a focus and zoom motor, the distance sensor and LEDs.
    netsim::SimCameraConfig config = networkCameraConfig("127.0.0.7", "V848_IPC", 2);
    // The distance sensor comes with firmware 1.1.
    config.swVer = "1.1.0";
    config.state = netsim::ledMotorCameraState(config.model);
    m_sim = std::make_unique<netsim::SimNetCamera>(config, port);
    std::string error;
    QVERIFY2(m_sim->start(&error), error.c_str());

    m_queries = declaredQueries();
    // The Parts name 47 queries.
    QCOMPARE(int(m_queries.size()), 47);
    m_window = std::make_unique<MainWindow2>();
    for (const auto &query : m_queries) {
        const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + query.first + "()";
        m_spies[query.first] = std::make_unique<QSignalSpy>(panel(), signal.constData());
        QVERIFY2(m_spies[query.first]->isValid(), query.first.constData());
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void PanelQueriesTest::cleanupTestCase()
{
    m_spies.clear();
    m_window.reset();
    if (m_sim)
        m_sim->stop();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

void PanelQueriesTest::askedQueriesAreAskedByTheProgram()
{
    // A query asked by one of these steps carries no tag; every untagged
    // query is asked by one of them.
    struct Step
    {
        const char *what;
        std::function<void()> run;
        QList<QByteArray> asks;
    };
    // Dialogs the steps open (the network settings, the upgrade's verdict)
    // are closed.
    ModalAnswers answers;
    QString upgradeFile;
    const QList<Step> steps{
        {"the main window opens the camera, which has the distance sensor",
         [&] {
             QComboBox *list = panel()->cameraComboBox();
             QVERIFY(QTest::qWaitFor([&] { return list->count() > 0; }, kOpenTimeoutMs));
             if (!camera())
                 panel()->cameraOpenButton()->click();
             QVERIFY(QTest::qWaitFor(
                 [&] { return camera() && m_window->cameraPlayThread() && m_window->cameraPlayThread()->isRunning(); },
                 kOpenTimeoutMs));
             panel()->form()->buildAllSections();
             QVERIFY(camera()->getCameraInfo().tofSupported);
         },
         {"getCameraAllInfo", "getCameraTofDistance"}},
        {"the video view asks for one-shot focus, whose end brings the focus value",
         [&] { panel()->onTriggerFocusOnceForFusion(); },
         {"getCameraFocusState", "getCameraFocusValue"}},
        {"the network settings button",
         [&] {
             qobject_cast<QAbstractButton *>(panel()->form()->widget(QStringLiteral("changeIP_btn")))->click();
             settle();
         },
         {"getCameraIpInfo"}},
        {"an upgrade of the network camera polls its state",
         [&] {
             upgradeFile = writeUpgradeFile(m_dir.path(), camera()->getCameraInfo().modelSuffix);
             QVERIFY(!upgradeFile.isEmpty());
             panel()->doUpgrade(upgradeFile);
         },
         {"getCameraUpgradeStatus"}},
    };
    QSet<QByteArray> askedBySteps;
    for (const Step &step : steps) {
        step.run();
        if (QTest::currentTestFailed())
            QFAIL(step.what);
        for (const QByteArray &query : step.asks) {
            QVERIFY2(m_queries.count(query), query.constData());
            QVERIFY2(!m_queries.at(query), (query + " is asked but tagged as never asked").constData());
            QTRY_VERIFY2_WITH_TIMEOUT(asked(query) > 0, (query + " not asked by: " + step.what).constData(),
                                      kAskTimeoutMs);
            askedBySteps.insert(query);
        }
    }
    // The upgrade's verdict ends its run here: left to a later test
    // function, its box would open there, where nothing expects it.
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
            for (const QString &text : answers.texts())
                if (text.startsWith(QLatin1String("Upgrade")))
                    return true;
            return false;
        }(),
        "the upgrade gave no verdict", 60000);
    QStringList untaggedUnasked;
    for (const auto &query : m_queries)
        if (!query.second && !askedBySteps.contains(query.first))
            untaggedUnasked << QString::fromLatin1(query.first);
    QVERIFY2(untaggedUnasked.isEmpty(),
             qPrintable(QStringLiteral("no step asks: ") + untaggedUnasked.join(QStringLiteral(", "))));
}

void PanelQueriesTest::taggedQueriesAreNeverAsked()
{
    QVERIFY(camera());
    settle();
    ModalAnswers answers;
    CamSettingsForm *form = panel()->form();
    form->buildAllSections();
    // The panel's own controls, not those of the dialogs it holds.
    QList<QWidget *> widgets;
    for (QWidget *w : panel()->findChildren<QWidget *>())
        if (w->window() == panel()->window())
            widgets << w;
    const auto usable = [&](QWidget *w) { return w->isEnabled() && w->objectName() != QLatin1String("camera_comboBox"); };
    const std::size_t requestsBefore = m_sim->rawRequests().size();
    // Every value control to its other end and back, every switch both ways,
    // every list entry.
    for (QWidget *w : widgets) {
        if (!usable(w))
            continue;
        if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
            const int was = slider->value();
            slider->setValue(was == slider->maximum() ? slider->minimum() : slider->maximum());
            slider->setValue(was);
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            spin->stepUp();
            spin->stepDown();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            const int was = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i)
                combo->setCurrentIndex(i);
            combo->setCurrentIndex(was);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable()) {
            button->click();
            if (!qobject_cast<QRadioButton *>(button))
                button->click();
        }
        settle();
    }
    // Every command button but opening and closing.
    for (QWidget *w : widgets) {
        auto *button = qobject_cast<QPushButton *>(w);
        if (!button || button->isCheckable() || !usable(w) || w->objectName() == QLatin1String("cameraOpen_btn"))
            continue;
        button->click();
        settle();
    }
    // The record applied again, the polls given time, the camera closed.
    panel()->applyCameraInfo(camera()->getCameraInfo());
    QTest::qWait(600);
    settle();
    // The run reached the camera.
    QVERIFY2(m_sim->rawRequests().size() > requestsBefore + 20,
             qPrintable(QString::number(m_sim->rawRequests().size() - requestsBefore)));
    panel()->closeAllCameras();
    QTRY_VERIFY_WITH_TIMEOUT(!camera(), kOpenTimeoutMs);
    QStringList askedTagged;
    for (const auto &query : m_queries)
        if (query.second && asked(query.first) > 0)
            askedTagged << QString::fromLatin1(query.first);
    QVERIFY2(askedTagged.isEmpty(),
             qPrintable(QStringLiteral("asked though tagged: ") + askedTagged.join(QStringLiteral(", "))));
}

QTEST_MAIN(PanelQueriesTest)
#include "test_gui_panel_queries.moc"
