// The firmware file dialog: its form, the path remembered in the settings
// store (read at construction, written on a choice, untouched on a cancel),
// the file dialog starting in the program's folder, Upgrade without a path
// (information, rejected, nothing emitted), the confirmation (Cancel keeps
// the dialog open, OK emits once and accepts) and the tool tip of a path
// wider than its field.
#include "dialogs/UpgradeDialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

namespace {

// Reads the path from the settings store and not from the dialog, so a check on it shows that the
// choice was written and not merely displayed.
QString storedPath()
{
    QVariant value;
    SettingIni::instance()->getBaseProperty(BaseProperty::UpgradeFilePath, value);
    return value.toString();
}

// The object name must stay in step with the dialog's form: findChild gives null when no line edit
// carries it.
QLineEdit *pathEdit(UpgradeDialog &d)
{
    return d.findChild<QLineEdit *>(QStringLiteral("upgradeFilePath_lineEdit"));
}

QPushButton *button(UpgradeDialog &d, const char *name)
{
    return d.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class UpgradeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void form();
    void upgradeWithoutPath();
    void choosingAndCancellingTheFile();
    void confirmation();
    void longPathToolTip();

private:
    // Lives as long as the test object and removes its folder on destruction, so the chosen file
    // exists for the whole run.
    QTemporaryDir m_dir;
};

void UpgradeDialogTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Later checks compare English captions and pick message boxes by their English text, so the
    // texts have to be loaded before the first test function.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// Qt Test calls this before every test function; without it the path stored at the end of form()
// would show up in upgradeWithoutPath().
void UpgradeDialogTest::init() { SettingIni::instance()->setBaseProperty(BaseProperty::UpgradeFilePath, QString()); }

void UpgradeDialogTest::form()
{
    UpgradeDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("UpgradeDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Upgrade"));
    QCOMPARE(dialog.size(), QSize(291, 90));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("upgradeFilePath_label"))->text(),
             QStringLiteral("Upgrade File Path"));
    QVERIFY(!pathEdit(dialog)->isEnabled());
    QCOMPARE(button(dialog, "openUpgradeFile_btn")->text(), QStringLiteral("Open"));
    QCOMPARE(button(dialog, "upgrade_btn")->text(), QStringLiteral("Upgrade"));
    QVERIFY(dialog.findChild<QLayout *>(QStringLiteral("verticalLayout")));
    QVERIFY(dialog.findChild<QLayout *>(QStringLiteral("horizontalLayout_4")));

    // A stored path is shown by the next dialog.
    SettingIni::instance()->setBaseProperty(BaseProperty::UpgradeFilePath, QStringLiteral("/fw/y276_update.img"));
    UpgradeDialog next;
    QCOMPARE(pathEdit(next)->text(), QStringLiteral("/fw/y276_update.img"));
}

void UpgradeDialogTest::upgradeWithoutPath()
{
    UpgradeDialog dialog;
    QSignalSpy upgrade(&dialog, &UpgradeDialog::upgrade);
    ModalAnswers answers;
    // The dialog under test is itself modal once exec() runs, so it is announced here; the count
    // of unexpected windows must still end at 0.
    answers.allow(&dialog);
    answers.add(QStringLiteral("Please select upgrade file first!"), [](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Info"));
        ModalAnswers::press(QStringLiteral("OK"))(w);
    });
    // The zero timer fires only when the event loop of exec() runs, so the click reaches an open
    // dialog.
    QTimer::singleShot(0, button(dialog, "upgrade_btn"), &QPushButton::click);
    // Nothing in the test closes the dialog after the box is answered, so exec() returns only if
    // the dialog rejects itself.
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(upgrade.count(), 0);
}

void UpgradeDialogTest::choosingAndCancellingTheFile()
{
    UpgradeDialog dialog;
    const QString file = m_dir.filePath(QStringLiteral("cam_update.bin"));
    QFile(file).open(QIODevice::WriteOnly);
    {
        // This answerer ends with the block, before the next one is created, so the two are never
        // active together.
        ModalAnswers answers;
        QString startFolder;
        answers.add(&QFileDialog::staticMetaObject, [&startFolder, file](QWidget *w) {
            auto *fileDialog = qobject_cast<QFileDialog *>(w);
            // Read before the file is chosen, because selecting a file in another folder can move
            // the file dialog there.
            startFolder = fileDialog->directory().absolutePath();
            ModalAnswers::chooseFile(file)(w);
        });
        button(dialog, "openUpgradeFile_btn")->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(startFolder, QDir(QCoreApplication::applicationDirPath()).absolutePath());
    }
    QCOMPARE(pathEdit(dialog)->text(), file);
    QCOMPARE(storedPath(), file);

    // Cancelling the next choice changes neither.
    ModalAnswers answers;
    answers.add(&QFileDialog::staticMetaObject, [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    button(dialog, "openUpgradeFile_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(pathEdit(dialog)->text(), file);
    QCOMPARE(storedPath(), file);
}

void UpgradeDialogTest::confirmation()
{
    SettingIni::instance()->setBaseProperty(BaseProperty::UpgradeFilePath, QStringLiteral("/fw/cam_update.bin"));
    UpgradeDialog dialog;
    QSignalSpy upgrade(&dialog, &UpgradeDialog::upgrade);
    ModalAnswers answers;
    answers.allow(&dialog);
    // The same question is queued twice with different answers: the first click has to meet Cancel
    // and the second OK.
    answers.add(QStringLiteral("Are you sure to upgrade?"), [](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Notice"));
        ModalAnswers::press(QStringLiteral("Cancel"))(w);
    });
    answers.add(QStringLiteral("Are you sure to upgrade?"), ModalAnswers::press(QStringLiteral("OK")));
    bool openAfterCancel = false;
    // Starts at -1 so that a timer function that never ran cannot pass for "nothing emitted",
    // which is 0.
    int emittedAfterCancel = -1;
    // Capturing locals by reference works because exec() keeps this function on the stack until
    // the second click has accepted the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        button(dialog, "upgrade_btn")->click();
        openAfterCancel = dialog.isVisible();
        emittedAfterCancel = upgrade.count();
        button(dialog, "upgrade_btn")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Cancelled: still open, nothing emitted; then confirmed.
    QVERIFY(openAfterCancel);
    QCOMPARE(emittedAfterCancel, 0);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(upgrade.count(), 1);
    QCOMPARE(upgrade.at(0).at(0).toString(), QStringLiteral("/fw/cam_update.bin"));
}

void UpgradeDialogTest::longPathToolTip()
{
    UpgradeDialog dialog;
    dialog.show();
    // The tool tip depends on the field's width, so the window is laid out and on screen before a
    // text is set.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *edit = pathEdit(dialog);
    // 9 + 8 * 26 + 15 = 232 characters, far more than fit in a dialog 291 pixels wide.
    const QString longPath = QStringLiteral("/firmware") + QStringLiteral("/a-rather-long-folder-name").repeated(8) +
                             QStringLiteral("/cam_update.bin");
    edit->setText(longPath);
    QCOMPARE(edit->toolTip(), longPath);
    // QLineEdit::setText leaves the cursor at the end, which would scroll a long path to its tail;
    // at 0 the start stays visible.
    QCOMPARE(edit->cursorPosition(), 0);
    edit->setText(QStringLiteral("/u.bin"));
    // A text that fits must also clear the tip of the longer one before it.
    QCOMPARE(edit->toolTip(), QString());
    QCOMPARE(edit->cursorPosition(), 0);
}

QTEST_MAIN(UpgradeDialogTest)
#include "test_gui_upgrade_dialog.moc"
