// The Folders page: visits recorded in the history (no repeat of the last
// entry, forward part dropped, 50 entries at most), back and forward
// without new entries, the quick-save jump with its Pictures fallback, and
// the explorer button's warning without a current folder.
#include "files/FileManager.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

#include <QDir>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// Each test function builds its own FileManager and drives it through the tree or through buttons
// found by object name, then compares history(), historyIndex() and the folderSelected signals.
// The folders are made once for the whole run, while the quick-save setting is put back before
// each test because quickSaveButton changes it.
class FolderTreeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void startsWithTheQuickSaveFolder();
    void historySteps_data();
    void historySteps();
    void historyKeepsFifty();
    void quickSaveButton_data();
    void quickSaveButton();
    void explorerWithoutFolderWarns();

private:
    QString folder(const QString &name) const { return m_dir.path() + "/" + name; }
    void select(FileManager &panel, const QString &path);
    // Holds the folders of the whole run and removes them when the test object is destroyed. No
    // test function creates or deletes folders in it.
    QTemporaryDir m_dir;
};

void FolderTreeTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Makes f0 to f50, one folder more than the 50 entries the history may hold, for
    // historyKeepsFifty.
    for (int i = 0; i < 51; ++i)
        QVERIFY(QDir().mkpath(folder(QStringLiteral("f%1").arg(i))));
    for (const char *name : {"A", "B", "C", "D", "quick"})
        QVERIFY(QDir().mkpath(folder(name)));
    // The standard location is only a path and need not exist yet. The fallback rows of
    // quickSaveButton expect a jump to it, so it is created here.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
}

void FolderTreeTest::init()
{
    SettingIni::instance()->setDrawProperty(DrawProperty::QuickSavePath, folder("quick"));
}

// Makes the folder the tree's current index, as a click on it would. The path has to exist,
// because the file system model gives an invalid index for a missing one.
void FolderTreeTest::select(FileManager &panel, const QString &path)
{
    const QModelIndex index = panel.fileModel()->index(path);
    QVERIFY2(index.isValid(), qPrintable(path));
    panel.treeView()->setCurrentIndex(index);
}

void FolderTreeTest::startsWithTheQuickSaveFolder()
{
    FileManager panel;
    QCOMPARE(panel.history(), QStringList{folder("quick")});
    QCOMPARE(panel.historyIndex(), 0);
    QVERIFY(!panel.findChild<QPushButton *>("back_btn")->isEnabled());
    QVERIFY(!panel.findChild<QPushButton *>("forward_btn")->isEnabled());
    // The first history entry comes without a selection in the tree, which
    // explorerWithoutFolderWarns relies on.
    QVERIFY(!panel.treeView()->currentIndex().isValid());
    // This test loads no language file, so the expected texts contain the bare ids.
    QCOMPARE(panel.findChild<QPushButton *>("settingsFolder_btn")->toolTip(), "id_open " + folder("quick"));
}

void FolderTreeTest::historySteps_data()
{
    // Steps: a name selects that folder in the tree, "<" is Back, ">" is Forward.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("announced");
    // After A, B, C the index is 3 and Back makes it 2. C is then announced again, but it equals
    // the last entry, so nothing is added and the index stays at 2, with Forward still enabled.
    QTest::newRow("selecting the last entry again")
        << QStringList{"A", "B", "C", "<", "C"} << QStringList{"quick", "A", "B", "C"} << 2
        << QStringList{"A", "B", "C", "B", "C"};
    // Two steps back from C reach A at index 1. Visiting D there removes B and C and appends D at
    // index 2.
    QTest::newRow("a new visit drops the forward part")
        << QStringList{"A", "B", "C", "<", "<", "D"} << QStringList{"quick", "A", "D"} << 2
        << QStringList{"A", "B", "C", "B", "A", "D"};
    QTest::newRow("back and forward record nothing")
        << QStringList{"A", "B", "<", ">"} << QStringList{"quick", "A", "B"} << 2
        << QStringList{"A", "B", "A", "B"};
}

void FolderTreeTest::historySteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, history);
    QFETCH(int, index);
    QFETCH(QStringList, announced);
    FileManager panel;
    // The spy starts after the panel is built, so the announced lists begin with the first step,
    // while the history already begins with "quick".
    QSignalSpy selected(&panel, &FileManager::folderSelected);
    auto *back = panel.findChild<QPushButton *>("back_btn");
    auto *forward = panel.findChild<QPushButton *>("forward_btn");
    for (const QString &step : steps) {
        if (step == "<")
            back->click();
        else if (step == ">")
            forward->click();
        else
            select(panel, folder(step));
    }
    QStringList expected;
    for (const QString &name : history)
        expected << folder(name);
    QCOMPARE(panel.history(), expected);
    QCOMPARE(panel.historyIndex(), index);
    QStringList got;
    for (const QList<QVariant> &signal : selected)
        got << QFileInfo(signal.at(0).toString()).fileName();
    QCOMPARE(got, announced);
    // With entries quick, A, B, C and index 2, both buttons are enabled. At the last index Forward
    // is disabled, at index 0 Back is.
    QCOMPARE(back->isEnabled(), index >= 1);
    QCOMPARE(forward->isEnabled(), index < history.size() - 1);
}

void FolderTreeTest::historyKeepsFifty()
{
    FileManager panel;
    for (int i = 0; i < 51; ++i)
        select(panel, folder(QStringLiteral("f%1").arg(i)));
    // The start folder and 51 visits make 52 entries. The two oldest, "quick" and f0, have to go,
    // which leaves f1 to f50 and the index at 49.
    QCOMPARE(panel.history().size(), 50);
    QCOMPARE(panel.history().first(), folder("f1"));
    QCOMPARE(panel.history().last(), folder("f50"));
    QCOMPARE(panel.historyIndex(), 49);
    QVERIFY(panel.findChild<QPushButton *>("back_btn")->isEnabled());
    QVERIFY(!panel.findChild<QPushButton *>("forward_btn")->isEnabled());
}

void FolderTreeTest::quickSaveButton_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("existing folder") << folder("B") << folder("B");
    QTest::newRow("empty: Pictures") << QString()
                                     << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QTest::newRow("missing: Pictures") << folder("gone")
                                       << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void FolderTreeTest::quickSaveButton()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    FileManager panel;
    // Changed after the panel is built with "quick", so the row passes only if the click uses the
    // current setting.
    SettingIni::instance()->setDrawProperty(DrawProperty::QuickSavePath, setting);
    QSignalSpy selected(&panel, &FileManager::folderSelected);
    panel.findChild<QPushButton *>("settingsFolder_btn")->click();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), expected);
    QCOMPARE(panel.history().last(), expected);
    // One click gives one signal and one entry, even though the jump could be recorded both by the
    // button and by the tree.
    QCOMPARE(panel.history().count(expected), 1);
}

void FolderTreeTest::explorerWithoutFolderWarns()
{
    FileManager panel;
    ModalAnswers answers;
    // Queued before the click, since the warning is modal and has to be answered while the click
    // is still being handled.
    answers.add(QStringLiteral("id_open_folder_failed"), ModalAnswers::press("&OK"));
    panel.findChild<QPushButton *>("openExplorer_btn")->click();
    QCOMPARE(answers.texts(), QStringList{"id_open_folder_failed"});
}

// The class with Q_OBJECT is defined in this .cpp, so the .moc include below has to stay: it
// supplies the class's meta-object code.
QTEST_MAIN(FolderTreeTest)
#include "test_gui_folder_tree.moc"
