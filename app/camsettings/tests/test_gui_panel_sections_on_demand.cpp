// The device panel's folding sections are made when first needed: none of
// their controls exists when the main window is first painted, and they are
// made after that, before a camera opens; a section made later shows what
// was asked for before it existed (texts of a language chosen earlier, a
// camera value, a control hidden by the camera's record) and its controls
// act on the camera, each connected once. The advanced tab's page is made
// the same way, when first shown or asked for, and looks and reads the same
// either way.
#include "mainwindow/MainWindow2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/EventWait.h"
#include "testsupport/LanguageFiles.h"
#include "testsupport/PictureMeter.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

const char *const kOneCamera = R"({"cameras": [
  {"name": "solo", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// The bodies whose controls wait (the region-of-interest one is made at once).
QStringList foldingBodies()
{
    QStringList bodies{"nosepiece_widget",  "focusSettings_widget", "zoomSettings_widget", "expSettings_widget",
                       "generalWBSettings_widget", "bBSettings_widget", "wBSettings_widget", "led_widget",
                       "histogram_widget", "ffc_widget", "rotate_widget", "func_widget", "gamma_widget"};
    bodies.sort();
    return bodies;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

void enableAllDisplayOptions()
{
    offerEveryDisplayOption();
}

} // namespace

class PanelSectionsOnDemandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void hiddenSectionsAreNotMadeAtStart();
    void stateAskedForBeforeASectionIsMadeReachesIt();
    void controlIdsReachTheirRowsWithoutMakingSections();
    void sectionsMadeForACameraShowEarlierStateAndDriveIt();
    void advancedPageIsMadeWhenFirstShownAsWhenAskedFor();
    void generalPageIsLaidOutWhenFirstShown();
    void advancedPageShowsStateGivenBeforeItExists_data();
    void advancedPageShowsStateGivenBeforeItExists();

private:
    std::unique_ptr<MainWindow2> makeWindow(const char *cameras);
    QTemporaryDir m_dir;
};

void PanelSectionsOnDemandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
}

void PanelSectionsOnDemandTest::cleanup()
{
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

std::unique_ptr<MainWindow2> PanelSectionsOnDemandTest::makeWindow(const char *cameras)
{
    if (!useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(cameras))), cameras))
        qWarning("simulated cameras not set");
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

// What the device panel holds when the window is first painted.
struct FirstPaintProbe : QObject
{
    CamSettings *panel = nullptr;
    bool painted = false;
    QStringList unbuilt;
    QStringList present;
    int widgets = 0;
    bool advancedPageBuilt = true;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted && panel) {
            painted = true;
            unbuilt = panel->form()->unbuiltSections();
            advancedPageBuilt = panel->form()->isPageBuilt(QStringLiteral("advancedSettings_tab"));
            widgets = panel->findChildren<QWidget *>().size();
            for (const char *name : {"gain_horizontalSlider", "hue_horizontalSlider", "objectiveBtn1",
                                     "gamma_graphicsView", "histogram_customPlot", "rotate1_rbtn",
                                     "led_horizontalSlider", "wBRed_spinBox", "focusValue_spinBox", "zoom_spinBox",
                                     "ffcEnable_cBox", "wBOnce_btn"})
                if (panel->findChild<QWidget *>(QLatin1String(name)))
                    present << QLatin1String(name);
        }
        return QObject::eventFilter(watched, event);
    }
};

void PanelSectionsOnDemandTest::hiddenSectionsAreNotMadeAtStart()
{
    enableAllDisplayOptions();
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("none.json")), R"({"cameras": []})"));
    MainWindow2 window;
    FirstPaintProbe probe;
    probe.panel = window.form()->devicePage_widget;
    window.installEventFilter(&probe);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(probe.painted, kEventWaitMs);
    QCOMPARE(sorted(probe.unbuilt), foldingBodies());
    QCOMPARE(probe.present, QStringList());
    QVERIFY(!probe.advancedPageBuilt);
    // Under half of the full panel (468 widgets).
    QVERIFY2(probe.widgets < 234, qPrintable(QString::number(probe.widgets)));

    // Once the window is on the screen they are made, before any camera.
    CamSettings *panel = probe.panel;
    QTRY_VERIFY_WITH_TIMEOUT(panel->form()->allSectionsBuilt(), kEventWaitMs);
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("gain_horizontalSlider")));
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("expSettings_widget"))->isHidden());
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("wBOnce_btn"))->isHidden());
}

void PanelSectionsOnDemandTest::stateAskedForBeforeASectionIsMadeReachesIt()
{
    enableAllDisplayOptions();
    CamSettings panel;
    QCOMPARE(sorted(panel.form()->unbuiltSections()), foldingBodies());
    QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("hue_label")));
    panel.hideCameraControls();
    CameraInfo info;
    info.saturation.supported = true; // hue not
    panel.refreshControlVisibility(info);
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_zh_CN.xml")));
    panel.retranslateTexts();
    QVERIFY(!panel.form()->isSectionBuilt(QStringLiteral("func_widget")));

    // A camera's answer for a control of the section makes it, and only it.
    QSignalSpy negative(&panel, &CamSettings::setNegativeStatus);
    QVERIFY(QMetaObject::invokeMethod(&panel, "onRecvNegativeStatus", Q_ARG(bool, true)));
    QVERIFY(panel.form()->isSectionBuilt(QStringLiteral("func_widget")));
    QCOMPARE(panel.form()->unbuiltSections().size(), foldingBodies().size() - 1);
    auto *active = panel.form()->get<QRadioButton>("activeNegative_rBtn");
    QCOMPARE(panel.form()->get<QRadioButton>("activeNegative_rBtn"), active);
    QVERIFY(active->isChecked());
    QCOMPARE(negative.count(), 1);
    // The language chosen before.
    QCOMPARE(panel.form()->get<QLabel>("hue_label")->text(), languageFileText(QStringLiteral("zh_CN"), QStringLiteral("id_hue")));
    QVERIFY(panel.form()->get<QLabel>("hue_label")->text() != QStringLiteral("Hue"));
    // The record's visibility, given before: hue hidden, saturation not.
    QVERIFY(panel.form()->get<QWidget>("hue_label")->isHidden());
    QVERIFY(panel.form()->get<QWidget>("hue_horizontalSlider")->isHidden());
    QVERIFY(!panel.form()->get<QWidget>("saturation_label")->isHidden());
    // Hidden without a camera, made later: still hidden.
    QVERIFY(!panel.form()->isSectionBuilt(QStringLiteral("generalWBSettings_widget")));
    QVERIFY(panel.form()->get<QWidget>("wBOnce_btn")->isHidden());
    // Set up like the controls made at once: tracking off, paired with its
    // spin box, connected to its slot exactly once.
    auto *saturation = panel.form()->get<QSlider>("saturation_horizontalSlider");
    QVERIFY(!saturation->hasTracking());
    saturation->setRange(0, 100);
    saturation->setValue(42);
    QCOMPARE(panel.form()->get<QSpinBox>("saturation_spinBox")->value(), 42);
    active->click();
    QCOMPARE(negative.count(), 2);
    QCOMPARE(negative.last().at(0).toBool(), false);

    // Laid out as when made at construction: a combo box filled by the
    // panel keeps the smallest size of an empty one.
    auto *units = panel.form()->get<QComboBox>("gainUnit_comboBox");
    QCOMPARE(units->count(), 2);
    QComboBox empty(panel.form()->widget(QStringLiteral("expSettings_widget")));
    QCOMPARE(units->minimumSizeHint(), empty.minimumSizeHint());
}

void PanelSectionsOnDemandTest::controlIdsReachTheirRowsWithoutMakingSections()
{
    enableAllDisplayOptions();
    CamSettings panel;
    CamSettingsForm *form = panel.form();
    QCOMPARE(sorted(form->unbuiltSections()), foldingBodies());
    // Every id names one row of the table.
    QSet<QString> rows;
    for (const CamSettingsForm::Item &item : CamSettingsForm::items())
        rows.insert(QLatin1String(item.name));
    for (int id = 0; id < int(Ctl::Count); ++id)
        QVERIFY2(rows.contains(QLatin1String(CamSettingsForm::objectName(Ctl(id)))),
                 CamSettingsForm::objectName(Ctl(id)));

    // Reading or hiding a control of a waiting section does not make it.
    QVERIFY(!form->existing(Ctl::hue_label));
    QVERIFY(form->isChecked(Ctl::activeNegative_rBtn, true));
    QVERIFY(!form->isChecked(Ctl::activeNegative_rBtn, false));
    form->setControlVisible(Ctl::hue_label, false);
    form->setControlVisible(Ctl::saturation_label, true);
    form->setControlVisible(Ctl::gain_spinBox, false);
    QVERIFY(!form->isSectionBuilt(Ctl::func_widget));
    QVERIFY(!form->isSectionBuilt(Ctl::expSettings_widget));
    // Made later, the section shows it, whatever its own set-up does.
    form->buildSection(Ctl::func_widget);
    QVERIFY(form->isSectionBuilt(Ctl::func_widget));
    QVERIFY(!form->isSectionBuilt(Ctl::expSettings_widget));
    QVERIFY(form->existing(Ctl::hue_label)->isHidden());
    QVERIFY(!form->existing(Ctl::saturation_label)->isHidden());
    QVERIFY(!form->existing(Ctl::activeNegative_rBtn)->property("checked").toBool());
    // Asked for through its id, a control is made with its section.
    QSpinBox *gain = form->control<QSpinBox>(Ctl::gain_spinBox);
    QVERIFY(gain);
    QVERIFY(form->isSectionBuilt(Ctl::expSettings_widget));
    QVERIFY(gain->isHidden());
    QCOMPARE(form->existing(Ctl::gain_spinBox), gain);
    QCOMPARE(form->widget(QStringLiteral("gain_spinBox")), gain);

    // A folded section opened through its header is made and shown (its
    // body is made with the page, its controls wait).
    QVERIFY(!form->isSectionBuilt(Ctl::zoomSettings_widget));
    form->setControlVisible(Ctl::zoomSettings_widget, false);
    QVERIFY(form->existing(Ctl::zoomSettings_widget)->isHidden());
    QVERIFY(!form->isSectionBuilt(Ctl::zoomSettings_widget));
    form->zoom_btn()->click();
    QVERIFY(form->isSectionBuilt(Ctl::zoomSettings_widget));
    QVERIFY(!form->zoomSettings_widget()->isHidden());
    QVERIFY(form->zoom_horizontalSlider());

    // Every accessor finds a control of its class.
#define CHECK_ACCESSOR(Type, name) QVERIFY2(form->name(), #name);
    CAMSETTINGS_CONTROLS(CHECK_ACCESSOR)
#undef CHECK_ACCESSOR
    QVERIFY(form->allSectionsBuilt());
}

void PanelSectionsOnDemandTest::sectionsMadeForACameraShowEarlierStateAndDriveIt()
{
    enableAllDisplayOptions();
    auto window = makeWindow(kOneCamera);
    CamSettings *panel = window->form()->devicePage_widget;
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_zh_CN.xml")));
    window->slotLanguageChange(0);

    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->cameraControlsHidden(), kOpenTimeoutMs);
    QVERIFY(panel->form()->allSectionsBuilt());
    const auto get = [panel](const char *name) { return panel->form()->widget(QLatin1String(name)); };
    QCOMPARE(qobject_cast<QLabel *>(get("label_10"))->text(), languageFileText(QStringLiteral("zh_CN"), QStringLiteral("id_gain")));
    QVERIFY(qobject_cast<QLabel *>(get("label_10"))->text() != QStringLiteral("Gain"));
    QCOMPARE(qobject_cast<QAbstractButton *>(get("bBReset_btn"))->text(),
             languageFileText(QStringLiteral("zh_CN"), QStringLiteral("id_reset")));

    // Opened through its header, the exposure section shows and drives the camera.
    auto *header = qobject_cast<QAbstractButton *>(get("exp_btn"));
    QVERIFY(!header->isHidden());
    if (get("expSettings_widget")->isHidden())
        header->click();
    QTRY_VERIFY_WITH_TIMEOUT(get("gain_horizontalSlider")->isVisible(), kEventWaitMs);
    PictureMeter meter;
    connect(window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &meter,
            [&meter](VideoFrame frame, int) { meter.measure(frame); });
    QTRY_VERIFY_WITH_TIMEOUT(meter.frames() > 3, kOpenTimeoutMs);
    const double luma = meter.last().luma;
    qobject_cast<QRadioButton *>(get("expManual_rBtn"))->click();
    auto *gain = qobject_cast<QSlider *>(get("gain_horizontalSlider"));
    // From the other end first: a record of an earlier session may hold the target.
    gain->setValue(gain->minimum());
    gain->setValue(gain->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.last().luma > luma * 1.5, kEventWaitMs);
}

// A panel on the screen, the advanced tab open to it, no camera.
std::unique_ptr<CamSettings> shownPanel()
{
    SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, true);
    auto panel = std::make_unique<CamSettings>();
    panel->resize(480, 900);
    panel->hideCameraControls();
    return panel;
}

void PanelSectionsOnDemandTest::advancedPageIsMadeWhenFirstShownAsWhenAskedFor()
{
    enableAllDisplayOptions();
    // One page made while hidden by asking for a control, one by showing it.
    const QString page = QStringLiteral("advancedSettings_tab");
    auto asked = shownPanel();
    auto shown = shownPanel();
    QVERIFY(asked->form()->widget(QStringLiteral("roi_widget")));
    QVERIFY(asked->form()->isPageBuilt(page));
    for (CamSettings *panel : {asked.get(), shown.get()}) {
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
    }
    QVERIFY(!shown->form()->isPageBuilt(page));
    QVERIFY(!shown->findChild<QWidget *>(QStringLiteral("lockAdvSettings_btn")));
    for (CamSettings *panel : {asked.get(), shown.get()})
        panel->setCurrentWidget(panel->form()->existing(page));
    QVERIFY(shown->form()->isPageBuilt(page));
    QCOMPARE(shown->currentWidget(), shown->form()->existing(page));
    QTest::qWait(50);
    const QImage a = asked->grab().toImage();
    const QImage b = shown->grab().toImage();
    QCOMPARE(a.size(), b.size());
    QVERIFY(a == b);
    // Every control of the page, once each, in the same places.
    for (const char *name : {"roiRegion_ComboBox", "lockAdvSettings_btn", "bB_btn", "ledControls_btn", "roi_widget"}) {
        QCOMPARE(shown->findChildren<QWidget *>(QLatin1String(name)).size(), 1);
        QCOMPARE(shown->form()->existing(QLatin1String(name))->geometry(),
                 asked->form()->existing(QLatin1String(name))->geometry());
    }
}

// The general page is the current one from the start but is laid out when
// the panel first shows, not while it is built; it then looks as one laid
// out while the panel was hidden.
void PanelSectionsOnDemandTest::generalPageIsLaidOutWhenFirstShown()
{
    enableAllDisplayOptions();
    auto early = shownPanel();
    auto deferred = shownPanel();
    const QString page = QStringLiteral("basicSettings_tab");
    QWidget *general = deferred->form()->existing(page);
    QCOMPARE(deferred->currentWidget(), general);
    QVERIFY(general->layout()->isEnabled());
    QCOMPARE(general->layout()->geometry(), QRect());
    QLayout *earlyLayout = early->form()->existing(page)->layout();
    QVERIFY(earlyLayout->activate());
    QVERIFY(earlyLayout->geometry().isValid());
    for (CamSettings *panel : {early.get(), deferred.get()}) {
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
    }
    QTest::qWait(50);
    QCOMPARE(general->layout()->geometry(), earlyLayout->geometry());
    const QImage a = early->grab().toImage();
    const QImage b = deferred->grab().toImage();
    QCOMPARE(a.size(), b.size());
    QVERIFY(a == b);
    for (const char *name : {"camera_comboBox", "presetConfig_comboBox", "basicSettingsAdd_btn"}) {
        const QWidget *control = deferred->form()->existing(QLatin1String(name));
        QVERIFY2(control && control->isVisible(), name);
        QCOMPARE(control->geometry(), early->form()->existing(QLatin1String(name))->geometry());
        QCOMPARE(control->minimumSizeHint(), early->form()->existing(QLatin1String(name))->minimumSizeHint());
    }
}

void PanelSectionsOnDemandTest::advancedPageShowsStateGivenBeforeItExists_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // The language, the closed camera and the stored folding, all given
    // before the page is made.
    QTest::newRow("lock text") << "lockAdvSettings_btn" << QByteArray("text") << QVariant(QStringLiteral("id_lock"));
    QTest::newRow("upgrade text") << "cameraUpgrade_btn" << QByteArray("text")
                                  << QVariant(QStringLiteral("id_upgrade"));
    QTest::newRow("header disabled") << "bB_btn" << QByteArray("enabled") << QVariant(false);
    QTest::newRow("white balance header disabled") << "wB_btn" << QByteArray("enabled") << QVariant(false);
    QTest::newRow("roi header hidden") << "roi_btn" << QByteArray("visible") << QVariant(false);
    QTest::newRow("rotate header hidden") << "rotate_btn" << QByteArray("visible") << QVariant(false);
    QTest::newRow("roi unchecked") << "chooseRoi_checkBox" << QByteArray("checked") << QVariant(false);
    QTest::newRow("roi width reset") << "roiWidth_spinBox" << QByteArray("value") << QVariant(0);
    QTest::newRow("save disabled") << "advancedSettingsSave_btn" << QByteArray("enabled") << QVariant(false);
}

void PanelSectionsOnDemandTest::advancedPageShowsStateGivenBeforeItExists()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    enableAllDisplayOptions();
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_zh_CN.xml")));
    auto panel = shownPanel();
    panel->retranslateTexts();
    const QString page = QStringLiteral("advancedSettings_tab");
    QVERIFY(!panel->form()->isPageBuilt(page));
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    panel->setCurrentWidget(panel->form()->existing(page));
    QVERIFY(panel->form()->isPageBuilt(page));

    QWidget *w = panel->form()->existing(control);
    QVERIFY(w);
    QVariant value = w->property(property.constData());
    if (property == "visible")
        value = !w->isHidden();
    if (expected.type() == QVariant::String) // a text id: its Simplified Chinese text
        expected = languageFileText(QStringLiteral("zh_CN"), expected.toString());
    QCOMPARE(value, expected);
}

QTEST_MAIN(PanelSectionsOnDemandTest)
#include "test_gui_panel_sections_on_demand.moc"
