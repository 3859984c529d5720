// The close prompt (its texts, what OK and Cancel store, the tray menu) and
// the diagnosis window (the start-up facts as a read-only table, their
// clipboard text, the missing log folder).
#include "dialogs/CloseAppDialog.h"
#include "dialogs/DiagnosisDialog.h"
#include "foundation/DiagnosticsCache.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// Ends the whole run if the widget is missing, so callers may use the result without a null check,
// also inside the callbacks that answer a modal prompt.
template <typename T = QWidget> T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// A property that nothing is written for reads as false, because the variant is then still
// invalid.
bool storedFlag(BaseProperty p)
{
    QVariant v;
    SettingIni::instance()->getBaseProperty(p, v);
    return v.toBool();
}

} // namespace

// Both dialogs read process-wide objects: the prompt its two stored flags, the diagnosis window
// the cached start-up facts. The flags are therefore reset before each test.
class ClosePromptAndDiagnosisTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Titles and button texts are compared in English, and the modal answers find their prompt
        // by its English title.
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    }
    // Qt Test calls this before each test and again before each data row, so an answer remembered
    // in one row cannot reach the next.
    void init()
    {
        SettingIni::instance()->setBaseProperty(BaseProperty::RememberExitBehavior, false);
        SettingIni::instance()->setBaseProperty(BaseProperty::MinimizeTray, false);
    }
    void promptTexts();
    void okStores_data();
    void okStores();
    void cancelStoresNothing();
    void storedAnswersAreShown();
    void trayMenu();
    void diagnosisTable();
    void clipboardTextKeepsValuesAsTheyAre();
    void missingLogFolderWarns();
};

// Shows the state of a fresh prompt with nothing remembered: quitting is preselected and the box
// is empty.
void ClosePromptAndDiagnosisTest::promptTexts()
{
    CloseAppDialog prompt;
    QCOMPARE(prompt.windowTitle(), QStringLiteral("Close Confirmation"));
    QCOMPARE(child<QLabel>(&prompt, "message_lab")->text(),
             QStringLiteral("Choosing \"Minimize to Tray\" will keep the program running in the background."));
    QCOMPARE(child<QRadioButton>(&prompt, "closeApp_radioButton")->text(),
             QStringLiteral("Completely close the software"));
    QVERIFY(child<QRadioButton>(&prompt, "closeApp_radioButton")->isChecked());
    QVERIFY(!prompt.isRememberChoiceChecked());
    QVERIFY(!prompt.isMinimizeToTraySelected());
    QCOMPARE(child<QPushButton>(&prompt, "ok_btn")->text(), QStringLiteral("OK"));
    // The tray icon is there as soon as the prompt object exists; the prompt itself was never
    // shown.
    QVERIFY(prompt.trayIcon()->isVisible());
}

void ClosePromptAndDiagnosisTest::okStores_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("storedMinimize");
    // The tray choice counts for this one run only: the dialog reports it, but the stored flag
    // stays at the false set in init().
    QTest::newRow("not remembered: answer kept out") << false << true << false;
    QTest::newRow("remembered tray") << true << true << true;
    QTest::newRow("remembered quit") << true << false << false;
}

void ClosePromptAndDiagnosisTest::okStores()
{
    QFETCH(bool, remember);
    QFETCH(bool, minimize);
    QFETCH(bool, storedMinimize);
    CloseAppDialog prompt;
    child<QCheckBox>(&prompt, "rememberChoice_checkBox")->setChecked(remember);
    child<QRadioButton>(&prompt, minimize ? "minimizeTray_radioButton" : "closeApp_radioButton")->setChecked(true);
    QCOMPARE(prompt.isMinimizeToTraySelected(), minimize);
    // The answer is set up before exec(), which blocks until the prompt is closed.
    answerModal(QStringLiteral("Close Confirmation"), [](QWidget *w) { child<QPushButton>(w, "ok_btn")->click(); });
    QCOMPARE(prompt.exec(), int(QDialog::Accepted));
    QCOMPARE(storedFlag(BaseProperty::RememberExitBehavior), remember);
    QCOMPARE(storedFlag(BaseProperty::MinimizeTray), storedMinimize);
}

// Makes both choices and then cancels, so that a value stored too early, on the click instead of
// on OK, would be noticed.
void ClosePromptAndDiagnosisTest::cancelStoresNothing()
{
    CloseAppDialog prompt;
    child<QCheckBox>(&prompt, "rememberChoice_checkBox")->setChecked(true);
    child<QRadioButton>(&prompt, "minimizeTray_radioButton")->setChecked(true);
    answerModal(QStringLiteral("Close Confirmation"), [](QWidget *w) { child<QPushButton>(w, "cancel_btn")->click(); });
    QCOMPARE(prompt.exec(), int(QDialog::Rejected));
    QVERIFY(!storedFlag(BaseProperty::RememberExitBehavior));
    QVERIFY(!storedFlag(BaseProperty::MinimizeTray));
    QVERIFY(prompt.isRememberChoiceChecked()); // the box stays checked for this run
    // Closing the window has to count as Cancel. The same object is run a second time, so the
    // prompt must be reusable.
    answerModal(QStringLiteral("Close Confirmation"), [](QWidget *w) { w->close(); });
    QCOMPARE(prompt.exec(), int(QDialog::Rejected));
}

// The constructor restores just the remember box. The radio buttons still show quit until
// selectStoredChoice() is called, although the tray answer is stored.
void ClosePromptAndDiagnosisTest::storedAnswersAreShown()
{
    SettingIni::instance()->setBaseProperty(BaseProperty::RememberExitBehavior, true);
    SettingIni::instance()->setBaseProperty(BaseProperty::MinimizeTray, true);
    CloseAppDialog prompt;
    QVERIFY(prompt.isRememberChoiceChecked());
    QVERIFY(!prompt.isMinimizeToTraySelected());
    prompt.selectStoredChoice();
    QVERIFY(prompt.isMinimizeToTraySelected());
    // The stored value is read anew on each call, and it must be able to switch the choice back as
    // well.
    SettingIni::instance()->setBaseProperty(BaseProperty::MinimizeTray, false);
    prompt.selectStoredChoice();
    QVERIFY(!prompt.isMinimizeToTraySelected());
}

void ClosePromptAndDiagnosisTest::trayMenu()
{
    CloseAppDialog prompt;
    const QList<QAction *> entries = prompt.trayMenu()->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), QStringLiteral("Show Main Interface"));
    QVERIFY(entries[1]->isSeparator());
    QCOMPARE(entries[2]->text(), QStringLiteral("Quit"));
    QCOMPARE(prompt.trayIcon()->contextMenu(), prompt.trayMenu());
    QList<int> states;
    connect(&prompt, &CloseAppDialog::signalMenuTriggered, this, [&states](MenuTriggeredState s) { states << s; });
    // Triggered in reverse menu order, so that each state is tied to its own entry and not to the
    // sequence.
    entries[2]->trigger();
    entries[0]->trigger();
    QCOMPARE(states, (QList<int>{QuitApplication, ShowMainInterface}));
    QList<int> reasons;
    connect(&prompt, &CloseAppDialog::signalIconActivated, this,
            [&reasons](QSystemTrayIcon::ActivationReason r) { reasons << r; });
    // The signal is emitted by hand, so no real click in a system tray is needed. Both reasons
    // must be passed on unfiltered; what to do about them is left to the receiver.
    Q_EMIT prompt.trayIcon()->activated(QSystemTrayIcon::Context);
    Q_EMIT prompt.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(reasons, (QList<int>{QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick}));
}

// Checks the table against the cache row by row, which also fixes the order of the facts, and then
// the copied text built from it.
void ClosePromptAndDiagnosisTest::diagnosisTable()
{
    DiagnosisDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Diagnosis"));
    QTableWidget *table = dialog.table();
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Property"));
    const QList<DiagnosticEntry> entries = DiagnosticsCache::instance()->entries();
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Computer"));
    QCOMPARE(table->item(8, 0)->text(), QStringLiteral("OpenGL Version"));
    QCOMPARE(table->item(11, 0)->text(), QStringLiteral("SDK"));
    QCOMPARE(table->item(11, 1)->text(), QStringLiteral("5.6.1"));
    for (int row = 0; row < table->rowCount(); ++row) {
        // Both columns must be read-only, so that the copied text cannot differ from the collected
        // facts.
        QVERIFY(!(table->item(row, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(table->item(row, 1)->flags() & Qt::ItemIsEditable));
        QCOMPARE(table->item(row, 1)->text(), entries[row].value);
    }
    child<QPushButton>(&dialog, "copy_btn")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    // Twelve rows give eleven line breaks: they stand between the rows, and none follows the last.
    QCOMPARE(copied.count(QLatin1Char('\n')), 11);
    QVERIFY(copied.startsWith(QStringLiteral("Computer\t") + entries[0].value + QLatin1Char('\n')));
    QVERIFY(copied.endsWith(QStringLiteral("\nSDK\t5.6.1")));
}

// The text is built from the table's present content, so the test can replace the rows. Tabs and
// line breaks inside a value are neither escaped nor removed: "x\ty" leaves its row with two tabs.
void ClosePromptAndDiagnosisTest::clipboardTextKeepsValuesAsTheyAre()
{
    DiagnosisDialog dialog;
    QTableWidget *table = dialog.table();
    table->setRowCount(3);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("A")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("x\ty")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("B")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("two\nlines")));
    // A null item empties the cell. The row still gives its separating tab, hence the lone "\t" at
    // the end of the expected text.
    table->setItem(2, 0, nullptr);
    table->setItem(2, 1, nullptr);
    QCOMPARE(dialog.clipboardText(), QStringLiteral("A\tx\ty\nB\ttwo\nlines\n\t"));
    // No rows give an empty string, without a stray line break.
    table->setRowCount(0);
    QCOMPARE(dialog.clipboardText(), QString());
}

// Pressing the button without a log folder must bring one warning, keep the window open and not
// create the folder.
void ClosePromptAndDiagnosisTest::missingLogFolderWarns()
{
    // This deletes the directory the dialog really uses, with all it holds, so run the test where
    // those logs may go.
    QDir(DiagnosisDialog::logDirectory()).removeRecursively();
    DiagnosisDialog dialog;
    dialog.show();
    ModalAnswers answers;
    // Registered before the click, because the warning blocks it. The two counts then show that
    // this message did appear and that no other one did.
    answers.add(QStringLiteral("The log directory cannot be found."), ModalAnswers::press(QStringLiteral("OK")));
    child<QPushButton>(&dialog, "openLog_btn")->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(!QDir(DiagnosisDialog::logDirectory()).exists());
}

QTEST_MAIN(ClosePromptAndDiagnosisTest)
#include "test_gui_close_prompt_and_diagnosis.moc"
