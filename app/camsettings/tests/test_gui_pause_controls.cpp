// The panel's pause and one-shot focus buttons: icon and tool tip follow the
// pause state, pausing with a photo resolution other than the live one warns.
#include "camsettings/CamSettings.h"
#include "camera/CameraMetaTypes.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Icons are compared by their pixels, since QIcon has no equality operator; 26x26 is the icon size
// the pause button is checked for.
QImage iconImage(const QIcon &icon) { return icon.pixmap(26, 26).toImage(); }

// A record streaming 1280x720 MJPEG, able to take photos up to 1920x1080.
CameraInfo streamingRecord()
{
    CameraInfo info;
    const CaptureCapability small(0, CameraResolution(1280, 720), {30}, 30, {20000}, 20000);
    const CaptureCapability large(0, CameraResolution(1920, 1080), {30}, 30, {20000}, 20000);
    info.captureCapabilities[StreamFormat(0)] = {small, large};
    // The live size, 1280x720, is deliberately not the photo size, 1920x1080, so a panel given
    // this record starts out mismatched until a test sets the preview resolution.
    info.captureCapability = small;
    info.snapResolution = CameraResolution(1920, 1080);
    info.resolutionSelectable = true;
    return info;
}
} // namespace

// Each test builds its own panel, so pause state and resolutions never carry over; only the set-up
// done in initTestCase is shared.
class PauseControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerCameraMetaTypes();
        // The tests compare tool tips and the warning with English literals. A failure here makes
        // QtTest skip the test functions.
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void pauseButtonFollowsTheState();
    void resolutionMismatchWarns_data();
    void resolutionMismatchWarns();
    void freshPanelHasNoPhotoResolution();
};

void PauseControlsTest::pauseButtonFollowsTheState()
{
    CamSettings panel;
    panel.applyCameraInfo(streamingRecord());
    const CameraResolution photo = panel.currentPhotoResolution();
    // This test queues no dialog answers, so the preview must equal the photo size before the
    // first toggle.
    panel.setPreviewResolution(QStringLiteral("%1x%2").arg(photo.width).arg(photo.height)); // no warning
    QPushButton *pause = panel.pauseButton();
    QCOMPARE(pause->toolTip(), QStringLiteral("Pause"));
    QCOMPARE(pause->iconSize(), QSize(26, 26));
    QCOMPARE(pause->maximumSize(), QSize(32, 32));
    const QImage pauseIcon = iconImage(QIcon(ThemeIconPath + QStringLiteral("pause.svg")));
    const QImage playIcon = iconImage(QIcon(ThemeIconPath + QStringLiteral("play.svg")));
    // Guards the comparisons below: if the icons failed to load, or were alike, they would match
    // whichever icon the button showed.
    QVERIFY(!pauseIcon.isNull() && pauseIcon != playIcon);
    QCOMPARE(iconImage(pause->icon()), pauseIcon);

    pause->toggle();
    QCOMPARE(pause->toolTip(), QStringLiteral("Play"));
    QCOMPARE(iconImage(pause->icon()), playIcon);
    pause->toggle();
    QCOMPARE(pause->toolTip(), QStringLiteral("Pause"));
    QCOMPARE(iconImage(pause->icon()), pauseIcon);

    QCOMPARE(panel.focusOnceTriggerButton()->text(), QStringLiteral("Once"));
}

void PauseControlsTest::resolutionMismatchWarns_data()
{
    QTest::addColumn<bool>("same");
    QTest::newRow("live as the photo") << true;
    QTest::newRow("live other than the photo") << false;
}

void PauseControlsTest::resolutionMismatchWarns()
{
    QFETCH(bool, same);
    CamSettings panel;
    panel.applyCameraInfo(streamingRecord());
    const CameraResolution photo = panel.currentPhotoResolution();
    // Pins the photo size, so that 640x480 below is certain to differ from it.
    QCOMPARE(photo.text, QStringLiteral("1920x1080"));
    panel.setPreviewResolution(same ? QStringLiteral("%1x%2").arg(photo.width).arg(photo.height)
                                    : QStringLiteral("640x480"));
    // The answer is queued before the toggle, because a modal box would hold up the toggle call
    // until it is closed.
    ModalAnswers answers;
    answers.add(QStringLiteral("The photo resolution differs from the preview resolution!"), ModalAnswers::press("OK"));
    panel.pauseButton()->toggle();
    // With equal sizes the queued answer stays unused, leaving 1 pending; with 640x480 against
    // 1920x1080 the warning consumes it, leaving 0.
    QCOMPARE(answers.pending(), same ? 1 : 0);
    QCOMPARE(answers.unexpected(), 0);
    // Resuming never warns.
    panel.pauseButton()->toggle();
    QCOMPARE(answers.unexpected(), 0);
}

void PauseControlsTest::freshPanelHasNoPhotoResolution()
{
    // Without a camera record there are no photo sizes, and pausing cannot
    // tell a mismatch.
    CamSettings panel;
    QCOMPARE(panel.currentPhotoResolution().text, QStringLiteral("0x0"));
    panel.setPreviewResolution(QStringLiteral("640x480"));
    // No answer is queued, so a warning about 640x480 against 0x0 would count as unexpected.
    ModalAnswers answers;
    panel.pauseButton()->toggle();
    QVERIFY(panel.pauseButton()->isChecked());
    QCOMPARE(answers.unexpected(), 0);
}

QTEST_MAIN(PauseControlsTest)
#include "test_gui_pause_controls.moc"
