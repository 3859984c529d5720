// The camera settings panel's live sizes on a stream-format change (the
// largest not above the previous one, never a fall to the smallest), and
// what the visibility rules tell the rest of the program: the grid focus
// region to the view and the nosepiece state to the main window's objective
// bar, each time the rules run.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "testsupport/ProgramTestState.h"

namespace {

CaptureCapability capability(int format, int width, int height, bool photoOnly = false)
{
    CaptureCapability c(format, CameraResolution(width, height), {30}, 30, {86000}, 86000);
    c.superResolution = photoOnly;
    return c;
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A camera with the nosepiece and a grid focus region (coarse grid, shown,
// local focus on).
CameraInfo gridFocusCamera(bool nosepiece)
{
    CameraInfo info;
    info.nosepieceSupported = nosepiece;
    info.focus.value.supported = true;
    info.focus.mode = FocusModeAuto;
    info.focus.areaSelectable = true;
    info.focus.regionVersion = 1;
    info.focus.region.enable = true;
    info.focus.region.check = true;
    info.focus.region.displayRegion = true;
    info.focus.region.modeSelectable = true;
    info.focus.region.mode = 1;
    info.focus.region.x.max = 8;
    info.focus.region.y.max = 6;
    return info;
}

} // namespace

class PanelFormatsAndRuleSignalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void formatChangeKeepsTheLargestSizeNotAbove_data();
    void formatChangeKeepsTheLargestSizeNotAbove();
    void rulesTellTheGridRegionAndTheNosepiece();
};

void PanelFormatsAndRuleSignalsTest::initTestCase()
{
    registerCameraMetaTypes();
    offerEveryDisplayOption();
}

void PanelFormatsAndRuleSignalsTest::formatChangeKeepsTheLargestSizeNotAbove_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QStringList>("sizes"); // the new format's, in the record's order; "*" photo only
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("listed");

    const QStringList four{"640x480", "1280x720", "1920x1080", "2592x1944"};
    QTest::newRow("same size offered") << "1920x1080" << four << "1920x1080" << four;
    QTest::newRow("largest below") << "1600x1200" << four << "1280x720" << four;
    QTest::newRow("720p stays, not 480p") << "1280x720" << QStringList{"640x480", "1280x720"} << "1280x720"
                                          << QStringList{"640x480", "1280x720"};
    QTest::newRow("nothing below: the first") << "320x240" << QStringList{"1280x720", "640x480"} << "1280x720"
                                              << QStringList{"1280x720", "640x480"};
    QTest::newRow("no previous: the first") << "" << four << "640x480" << four;
    QTest::newRow("photo-only sizes left out") << "3840x2160" << QStringList{"640x480", "1920x1080", "*3840x2160"}
                                               << "1920x1080" << QStringList{"640x480", "1920x1080"};
    QTest::newRow("last one not above wins") << "1920x1080" << QStringList{"1920x1080", "640x480", "1280x720"}
                                             << "1280x720" << QStringList{"1920x1080", "640x480", "1280x720"};
}

void PanelFormatsAndRuleSignalsTest::formatChangeKeepsTheLargestSizeNotAbove()
{
    QFETCH(QString, previous);
    QFETCH(QStringList, sizes);
    QFETCH(QString, selected);
    QFETCH(QStringList, listed);

    CamSettings panel;
    CameraInfo info;
    for (QString size : sizes) {
        const bool photoOnly = size.startsWith(QLatin1Char('*'));
        const CameraResolution r = CamSettings::parseResolutionText(size.remove(QLatin1Char('*')));
        info.captureCapabilities[StreamFormatYuy2].push_back(
            capability(StreamFormatYuy2, r.width, r.height, photoOnly));
    }
    info.captureCapability = capability(StreamFormatMjpeg, 7, 7);
    panel.setCameraInfoForPanel(info);
    auto *previews = panel.form()->get<QComboBox>("previewRes_comboBox");
    previews->addItem(previous);
    QSignalSpy changed(previews, &QComboBox::currentTextChanged);

    QVERIFY(panel.fillPreviewResolutions(StreamFormatYuy2));
    QCOMPARE(items(previews), listed);
    QCOMPARE(previews->currentText(), selected);
    QCOMPARE(changed.count(), 0); // filled quietly: the caller hands the capability on
    const CaptureCapability chosen = panel.cameraInfo().captureCapability;
    QCOMPARE(chosen.resolution.text, selected);
    QCOMPARE(chosen.format, int(StreamFormatYuy2));
    // The photo sizes of the format follow.
    QCOMPARE(panel.photoResolutionTexts().size(), sizes.size());

    // A format the record lacks: nothing listed, the capability kept.
    QVERIFY(panel.fillPreviewResolutions(StreamFormatH264));
    QCOMPARE(previews->count(), 0);
    QCOMPARE(panel.cameraInfo().captureCapability.resolution.text, selected);
}

void PanelFormatsAndRuleSignalsTest::rulesTellTheGridRegionAndTheNosepiece()
{
    CamSettings panel;
    QSignalSpy region(&panel, &CamSettings::focusRegionChanged);
    QSignalSpy nosepiece(&panel, &CamSettings::signalNosepieceUiChanged);
    const CameraInfo info = gridFocusCamera(true);
    panel.applyCameraInfo(info);
    CamSettingsForm *ui = panel.form();
    QVERIFY(ui->get<QRadioButton>("enableLocalFocus_rBtn")->isChecked());
    QVERIFY(ui->get<QCheckBox>("displayFocusRegion_checkBox")->isChecked());

    // The rules alone, as when the display options were edited.
    region.clear();
    nosepiece.clear();
    panel.refreshControlVisibility(info);
    QCOMPARE(region.count(), 1);
    QCOMPARE(region.at(0).at(0).toBool(), true); // click focus
    QCOMPARE(region.at(0).at(1).toBool(), true); // the coarse grid
    QCOMPARE(region.at(0).at(2).toBool(), true); // drawn
    QCOMPARE(nosepiece.count(), 1);
    QCOMPARE(nosepiece.at(0).at(4).toBool(), true);

    // The focus option switched off: the region is not drawn, no click
    // focus; a camera without the nosepiece hides the objective bar.
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, false);
    region.clear();
    nosepiece.clear();
    panel.refreshControlVisibility(gridFocusCamera(false));
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, true);
    QCOMPARE(region.count(), 1);
    QCOMPARE(region.at(0).at(0).toBool(), false);
    QCOMPARE(region.at(0).at(2).toBool(), false);
    QCOMPARE(nosepiece.count(), 1);
    QCOMPARE(nosepiece.at(0).at(4).toBool(), false);

    // A legacy grid is drawn without click focus.
    CameraInfo legacy = gridFocusCamera(true);
    legacy.focus.region.legacy = true;
    panel.applyCameraInfo(legacy);
    region.clear();
    panel.refreshControlVisibility(legacy);
    QCOMPARE(region.count(), 1);
    QCOMPARE(region.at(0).at(0).toBool(), false);
    QCOMPARE(region.at(0).at(2).toBool(), true);
}

QTEST_MAIN(PanelFormatsAndRuleSignalsTest)
#include "test_gui_panel_formats_and_rule_signals.moc"
