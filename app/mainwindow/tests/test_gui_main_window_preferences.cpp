// The preferences, the close prompt, the diagnosis window and the about box
// in the running main window: the title bar's menu opens the preferences,
// every page is opened and changed, and the main window follows at once (a
// hidden module, a rebound key, the live overlay, the restart question) and
// the settings files hold the change for the next start; the annotate
// page's watermark button opens the watermark page; a remembered close
// answer is asked once; the diagnosis window and the about box open from
// the title bar's menu.
#include "mainwindow/MainWindow2.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/BasicSettings.h"
#include "dialogs/DiagnosisDialog.h"
#include "dialogs/HotkeysPage.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/TitleBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "MainWindowTestSupport.h"
#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"

namespace {

// Looks through the whole subtree, as findChild is recursive, so a widget deep inside a dialog's
// pages is found by its object name alone. A missing name ends the run through qFatal, so callers
// use the result without a null check.
template <typename T = QWidget> T *child(const QObject *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// A title-bar menu entry by its English text.
QAction *menuAction(MainWindow2 *window, const QString &text)
{
    // Goes through the menus breadth first: submenus queue up behind the menus already waiting, so
    // of two entries with equal text the one nearer the top is found. The text must match exactly,
    // in the language loaded by initTestCase.
    QList<QMenu *> menus{window->form()->titleBar->applicationMenu()};
    while (!menus.isEmpty()) {
        for (QAction *action : menus.takeFirst()->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                menus << action->menu();
        }
    }
    qFatal("no menu entry %s", qPrintable(text));
    return nullptr;
}

// Compares key sequences rather than strings and reads the window's present shortcut list, so a
// rebinding shows on the next call.
bool hasShortcut(MainWindow2 *window, const QString &key)
{
    for (QShortcut *shortcut : window->shortcuts())
        if (shortcut->key() == QKeySequence(key))
            return true;
    return false;
}

} // namespace

class MainWindowPreferencesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyPageChangedThroughTheMenu();
    void watermarkButtonOpensTheWatermarkPage();
    void rememberedCloseAnswerIsAskedOnce();
    void diagnosisAndAboutFromTheMenu();

private:
    // Holds the simulated camera list; the folder is deleted together with the test object.
    QTemporaryDir m_dir;
};

void MainWindowPreferencesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installTestLog();
    // Must come before the first window is built: menuAction and the modal answers look for
    // English text such as "Preferences".
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The list names no camera, so the windows of these tests run without one.
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("no-cameras.json")), R"({"cameras": []})"));
}

void MainWindowPreferencesTest::everyPageChangedThroughTheMenu()
{
    SettingIni *store = SettingIni::instance();
    // A known start: the preferences later switch to another style, and without a real change
    // there would be no restart to offer.
    store->changeUIStyle(UIStyle::Professional);
    auto window = makeShownWindow();
    // The module button is shown and F1 is bound at the start, so the opposite checks after the
    // dialog can fail.
    QVERIFY(!window->form()->report_tBtn->isHidden());
    QVERIFY(hasShortcut(window.get(), QStringLiteral("F1")));

    // Both answers are queued before the menu entry is triggered, so they are in place when the
    // dialogs come up.
    ModalAnswers answers;
    answers.add(QStringLiteral("Preferences"), [](QWidget *w) {
        auto *d = qobject_cast<BasicSettings *>(w);
        QVERIFY(d);
        // Runs from the last page down to row 0, so each page has been current once before its
        // widgets are changed below.
        for (int row = BasicSettings::PageCount - 1; row >= 0; --row)
            d->pageList()->setCurrentRow(row);
        // Index 1 is what the new store must return under InterfaceStyleProperty, and it reads
        // back as UIStyle::Custom.
        child<QComboBox>(d, "style_comboBox")->setCurrentIndex(1);
        child<QCheckBox>(d, "reportModule_cBox")->setChecked(false);
        // Field 0 belongs to the snap key: its text must turn up under ShortcutProperty::Snap and
        // take the place of F1.
        d->hotkeysPage()->keyField(0)->setText(QStringLiteral("F10"));
        child<QCheckBox>(d, "watermarkCustomText_cBox")->setChecked(true);
        child<QLineEdit>(d, "watermarkCustomText_lineEdit")->setText(QStringLiteral("Lab 3"));
        child<QComboBox>(d, "watermarkCustomTextLoc_comboBox")->setCurrentIndex(2);
        child<QComboBox>(d, "videoScaleFiltering_comboBox")->setCurrentIndex(2);
        d->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    // The theme takes effect at the next start: the main window offers a restart.
    answers.add(translated("id_resart_to_take_effect"), ModalAnswers::press(QStringLiteral("&No")));
    menuAction(window.get(), QStringLiteral("Preferences"))->trigger();
    // Reaches 0 once the preferences and the restart question have both been answered. The next
    // check then rules out a further modal window.
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
    QCOMPARE(answers.unexpected(), 0);

    QVERIFY(window->form()->report_tBtn->isHidden());
    QVERIFY(hasShortcut(window.get(), QStringLiteral("F10")));
    // The new key must replace the old one, not join it.
    QVERIFY(!hasShortcut(window.get(), QStringLiteral("F1")));
    // Entry 3 is the custom text; its position 2 is the index chosen in the location box.
    const RenderTextInfo custom = window->watermarkInfo(3);
    QVERIFY(custom.enabled);
    QCOMPARE(custom.text, QStringLiteral("Lab 3"));
    QCOMPARE(custom.position, 2);

    // What the next start reads: a store over the same files.
    SettingIni next(SettingIni::dataFolder(), QCoreApplication::applicationDirPath());
    // The shared store already has the new values in memory, so asking it would not show that they
    // reached the files.
    QCOMPARE(next.getUIStyle(), UIStyle::Custom);
    QCOMPARE(next.getDisplayOptionProperties().value(int(DisplayOptionProperty::EnableOptionReportModule)).toBool(),
             false);
    QVariant value;
    // The return value is checked before the content, because the same variable serves several
    // reads and could still hold an earlier value.
    QVERIFY(next.getShortcutProperty(ShortcutProperty::Snap, value));
    QCOMPARE(value.toString(), QStringLiteral("F10"));
    QVERIFY(next.getBaseProperty(BaseProperty::InterfaceStyleProperty, value));
    QCOMPARE(value.toInt(), 1);
    QVERIFY(next.getBaseProperty(BaseProperty::VideoScaleMode, value));
    QCOMPARE(value.toInt(), 2);
    QCOMPARE(next.getWatermarkProperties().value(int(WatermarkProperty::CustomText)).toString(), QStringLiteral("Lab 3"));

    // A second main window (the next start) hides the module from the outset.
    window.reset();
    auto again = makeShownWindow();
    QVERIFY(again->form()->report_tBtn->isHidden());
    QVERIFY(hasShortcut(again.get(), QStringLiteral("F10")));
    again.reset();
    // Style and snap key are put back because the later tests in this process share the same
    // store.
    store->setBaseProperty(BaseProperty::InterfaceStyleProperty, 0);
    store->setShortcutProperty(ShortcutProperty::Snap, QStringLiteral("F1"));
    store->changeUIStyle(UIStyle::Professional);
}

void MainWindowPreferencesTest::watermarkButtonOpensTheWatermarkPage()
{
    auto window = makeShownWindow();
    QString shownPage;
    // The page index is taken while the dialog is open and compared right after the click, without
    // waiting, so the dialog must open and close within click(). If no dialog came, shownPage
    // stays empty and the comparison fails.
    answerModal(QStringLiteral("Preferences"), [&shownPage](QWidget *w) {
        auto *d = qobject_cast<BasicSettings *>(w);
        // Reading the index as a property avoids a cast to the stacked widget's type; page 3 is
        // the watermark page.
        shownPage = child<QWidget>(d, "stackedWidget")->property("currentIndex").toString();
        d->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    });
    child<QPushButton>(window->labelPage(), "watermarkSettings_btn")->click();
    QCOMPARE(shownPage, QStringLiteral("3"));
}

void MainWindowPreferencesTest::rememberedCloseAnswerIsAskedOnce()
{
    SettingIni *store = SettingIni::instance();
    // The prompt has to appear, and the stored answer is the opposite of the one chosen below, so
    // the change in the store can be seen.
    store->setBaseProperty(BaseProperty::RememberExitBehavior, false);
    store->setBaseProperty(BaseProperty::MinimizeTray, true);
    auto window = makeShownWindow();
    ModalAnswers answers;
    answers.add(QStringLiteral("Close Confirmation"), [](QWidget *w) {
        QVERIFY(child<QRadioButton>(w, "minimizeTray_radioButton")->isChecked()); // the stored answer
        child<QRadioButton>(w, "closeApp_radioButton")->setChecked(true);
        child<QCheckBox>(w, "rememberChoice_checkBox")->setChecked(true);
        child<QPushButton>(w, "ok_btn")->click();
    });
    // The prompt is answered inside this emit, which is why pending() is compared without waiting;
    // hiding the window may take a little longer.
    Q_EMIT window->form()->titleBar->signalCloseWindow();
    QCOMPARE(answers.pending(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kEventWaitMs);
    QVariant value;
    QVERIFY(store->getBaseProperty(BaseProperty::RememberExitBehavior, value) && value.toBool());
    QVERIFY(store->getBaseProperty(BaseProperty::MinimizeTray, value) && !value.toBool());
    window.reset();

    // The next start closes at once, without asking.
    auto again = makeShownWindow();
    // No answer is queued here, so a prompt would be counted as unexpected.
    ModalAnswers none;
    Q_EMIT again->form()->titleBar->signalCloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!again->isVisible(), kEventWaitMs);
    QCOMPARE(none.unexpected(), 0);
    // Later tests should meet the prompt again.
    store->setBaseProperty(BaseProperty::RememberExitBehavior, false);
}

void MainWindowPreferencesTest::diagnosisAndAboutFromTheMenu()
{
    auto window = makeShownWindow();
    // A result of -1 means that no dialog came, -2 that a dialog of another class came under this
    // title.
    int rows = -1;
    answerModal(QStringLiteral("Diagnosis"), [&rows](QWidget *w) {
        auto *d = qobject_cast<DiagnosisDialog *>(w);
        rows = d ? d->table()->rowCount() : -2;
        // Searched on the widget itself, so the dialog is closed even when the cast above gave
        // null.
        child<QPushButton>(w, "ok_btn")->click();
    });
    menuAction(window.get(), QStringLiteral("Diagnosis"))->trigger();
    QCOMPARE(rows, 12);

    QString version;
    answerModal(QStringLiteral("About"), [&version](QWidget *w) {
        auto *d = qobject_cast<AboutDialog *>(w);
        version = d ? d->versionLabel()->text() : QString();
        child<QPushButton>(w, "ok_btn")->click();
    });
    menuAction(window.get(), QStringLiteral("About"))->trigger();
    // The expected text is a literal, so a new version number has to be entered here too.
    QCOMPARE(version, QStringLiteral("x64, 5.6.1"));
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(MainWindowPreferencesTest)
#include "test_gui_main_window_preferences.moc"
