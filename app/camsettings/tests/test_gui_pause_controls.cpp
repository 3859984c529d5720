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
QImage iconImage(const QIcon &icon) { return icon.pixmap(26, 26).toImage(); }
} // namespace

class PauseControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerCameraMetaTypes();
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    void pauseButtonFollowsTheState();
    void resolutionMismatchWarns_data();
    void resolutionMismatchWarns();
};

void PauseControlsTest::pauseButtonFollowsTheState()
{
    CamSettings panel;
    const CameraResolution photo = panel.currentPhotoResolution();
    panel.setPreviewResolution(QStringLiteral("%1x%2").arg(photo.width).arg(photo.height)); // no warning
    QPushButton *pause = panel.pauseButton();
    QCOMPARE(pause->toolTip(), QStringLiteral("Pause"));
    QCOMPARE(pause->iconSize(), QSize(26, 26));
    QCOMPARE(pause->maximumSize(), QSize(32, 32));
    const QImage pauseIcon = iconImage(QIcon(ThemeIconPath + QStringLiteral("pause.svg")));
    const QImage playIcon = iconImage(QIcon(ThemeIconPath + QStringLiteral("play.svg")));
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
    const CameraResolution photo = panel.currentPhotoResolution();
    QVERIFY(photo.width > 0 && photo.width != 640);
    panel.setPreviewResolution(same ? QStringLiteral("%1x%2").arg(photo.width).arg(photo.height)
                                    : QStringLiteral("640x480"));
    ModalAnswers answers;
    answers.add(QStringLiteral("The photo resolution differs from the preview resolution!"), ModalAnswers::press("OK"));
    panel.pauseButton()->toggle();
    QCOMPARE(answers.pending(), same ? 1 : 0);
    QCOMPARE(answers.unexpected(), 0);
    // Resuming never warns.
    panel.pauseButton()->toggle();
    QCOMPARE(answers.unexpected(), 0);
}

QTEST_MAIN(PauseControlsTest)
#include "test_gui_pause_controls.moc"
