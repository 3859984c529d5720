// The calibration manager over a real calibration.ini and real ".cali"
// files: edit, move, delete, clear, export and import on the working list;
// OK writes only a changed list and signals the store; a broken, foreign or
// empty import leaves both lists intact.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/ModalAnswers.h"
#include "calibration/CalibrationManageDialog.h"
#include "calibration/CalibrationManageItemChangeDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Builds a record that differs from the others only in its name, its pixel count and the value
// derived from it: 300 pixels give a real of 10, 100 give 30 and 600 give 5.
CalibrateData record(const QString &name, double pixel)
{
    CalibrateData d;
    d.name = name;
    d.magnification = "10X";
    d.length = 3;
    d.unit = "mm";
    d.pixel = pixel;
    d.real = 3000 / pixel;
    d.resolution = "1920x1080";
    d.scaleCurrentLength = "1mm";
    return d;
}

// Reduces a list to its names in order, enough to check membership and sequence but not the other
// fields.
QStringList names(const QList<CalibrateData> &list)
{
    QStringList out;
    for (const CalibrateData &d : list)
        out << d.name;
    return out;
}

// A cell without an item yields an empty string, so a missing item shows up as a failed comparison
// instead of a null access.
QStringList column(const QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}

// Returns an empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The editor's answer: a new name, the rest as it was.
ModalAnswers::Handler rename(const QString &name)
{
    // Captures the name by value, since the handler runs after rename() has returned, while the
    // editor is open.
    return [name](QWidget *w) {
        auto *editor = qobject_cast<CalibrationManageItemChangeDialog *>(w);
        QVERIFY(editor);
        editor->nameEdit()->setText(name);
        editor->findChild<QPushButton *>("ok_btn")->click();
    };
}

} // namespace

// The tests share the settings store and one temporary directory. init() puts the store back
// before each of them, and the directory with its ".cali" files is deleted along with this object.
class CalibrationManagerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SettingIni *store() { return SettingIni::instance(); }
    QString cali(const QString &name) { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
    }
    // Runs before every test function and every data row. It clears before saving, so each starts
    // with exactly A, B and C whatever the previous one stored.
    void init()
    {
        store()->clearCalibrations();
        store()->saveCalibrations({record("A", 300), record("B", 100), record("C", 600)});
    }

    void tableShowsTheStoredList()
    {
        CalibrationManageDialog dialog;
        QCOMPARE(column(dialog.table(), 0), (QStringList{"A,10X,3mm", "B,10X,3mm", "C,10X,3mm"}));
        // The second column shows pixels per unit: 300 pixels over 3 mm give 100, and 100 over 3
        // mm give 33.3333, cut to four decimals.
        QCOMPARE(dialog.table()->item(0, 1)->text(), QString("100Pixel/Millimeter(mm)"));
        QCOMPARE(dialog.table()->item(1, 1)->text(), QString("33.3333Pixel/Millimeter(mm)"));
        // isHidden() tells whether the button itself was hidden. isVisible() would be false for
        // any child here, because the dialog is never shown.
        QVERIFY(dialog.findChild<QPushButton *>("edit_btn")->isHidden());
    }

    // Moves a record away and back again. Once the order is restored the list counts as unchanged,
    // so OK ends in Rejected, without a signal or a difference in the file.
    void okWithoutChangeRejectsAndWritesNothing()
    {
        const QByteArray before = fileBytes(store()->calibrationFilePath());
        QSignalSpy changed(store(), &SettingIni::calibrateDataPropertyChanged);
        CalibrationManageDialog dialog;
        dialog.table()->setCurrentCell(0, 0);
        dialog.on_moveDown_btn_clicked();
        QCOMPARE(names(dialog.workingList()), (QStringList{"B", "A", "C"}));
        // The move back acts on the current row, so the order is restored only if the current row
        // followed A from row 0 to row 1.
        dialog.on_moveUp_btn_clicked();
        QCOMPARE(names(dialog.workingList()), (QStringList{"A", "B", "C"}));
        dialog.on_ok_btn_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(fileBytes(store()->calibrationFilePath()), before);
    }

    void editRecomputesFromTheRoundedResolution_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("pixel");
        QTest::newRow("300 pixels over 3 mm stay") << 0 << 300.0;
        // The editor works from the displayed resolution: 100 / 3 is rounded to 33.3333, and
        // 33.3333 * 3 gives 99.9999 instead of 100. In the row above, 300 / 3 is exactly 100, so
        // nothing is lost.
        QTest::newRow("100 pixels over 3 mm: 33.3333 per mm") << 1 << 99.9999;
    }
    void editRecomputesFromTheRoundedResolution()
    {
        QFETCH(int, row);
        QFETCH(double, pixel);
        ModalAnswers answers;
        answers.add(QStringLiteral("CalibrationManageItemChangeDialog"), rename("Renamed"));
        CalibrationManageDialog dialog;
        // The slot is called directly with the row and column that a double click would pass. The
        // queued handler renames the record while the editor is open.
        dialog.on_calibrationData_tableWidget_cellDoubleClicked(row, 1);
        QCOMPARE(answers.pending(), 0);
        const CalibrateData edited = dialog.workingList().at(row);
        QCOMPARE(edited.name, QString("Renamed"));
        QCOMPARE(edited.magnification, QString("10X"));
        // The tolerance is far below the 0.0001 that separates 99.9999 from 100, so a pixel count
        // that skipped the rounding would fail. Twelve digits in the message keep that difference
        // readable.
        QVERIFY2(qAbs(edited.pixel - pixel) < 1e-9, qPrintable(QString::number(edited.pixel, 'g', 12)));
        // The derived value must follow the recomputed pixel count: 3000 / 99.9999 is about
        // 30.00003, not the 30 that the record started with.
        QVERIFY(qAbs(edited.real - 3000 / pixel) < 1e-9);
        QCOMPARE(dialog.table()->item(row, 0)->text(), QString("Renamed,10X,3mm"));
        // Nothing reaches the store before OK; OK then writes and signals.
        QCOMPARE(names(store()->getCalibrations(false)), (QStringList{"A", "B", "C"}));
        // Created just before OK, so the single signal expected below belongs to OK and not to the
        // edit.
        QSignalSpy changed(store(), &SettingIni::calibrateDataPropertyChanged);
        dialog.on_ok_btn_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store()->getCalibrations(false), dialog.workingList());
    }

    // Row 1 is current in each case, so a confirmed delete takes B and leaves A and C, while a
    // confirmed clear leaves nothing.
    void deleteAndClearAskFirst_data()
    {
        QTest::addColumn<bool>("clearAll");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("delete, no") << false << "No" << QStringList{"A", "B", "C"};
        QTest::newRow("delete, yes") << false << "Yes" << QStringList{"A", "C"};
        QTest::newRow("clear, no") << true << "No" << QStringList{"A", "B", "C"};
        QTest::newRow("clear, yes") << true << "Yes" << QStringList{};
    }
    void deleteAndClearAskFirst()
    {
        QFETCH(bool, clearAll);
        QFETCH(QString, answer);
        QFETCH(QStringList, left);
        ModalAnswers answers;
        // The two actions ask different questions, so the expected text is chosen with the same
        // flag that later chooses the slot.
        answers.add(TranslationManager::instance()->translate(clearAll ? "id_delete_all_data_confirm" : "id_delete_current_data_confirm"),
                    ModalAnswers::press(answer));
        CalibrationManageDialog dialog;
        // Delete works on the current row, so it has to be set before the slot is called.
        dialog.table()->setCurrentCell(1, 0);
        if (clearAll)
            dialog.on_clearAll_btn_clicked();
        else
            dialog.on_delete_btn_clicked();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(names(dialog.workingList()), left);
        QCOMPARE(dialog.table()->rowCount(), left.size());
        // Pressing OK carries the result into the store: a refused action leaves the three records
        // there, and a confirmed clear stores an empty list.
        dialog.on_ok_btn_clicked();
        QCOMPARE(names(store()->getCalibrations(false)), left);
    }

    // Exports a shortened working list without pressing OK, then imports that file in a second
    // dialog and stores it there.
    void exportWritesTheWorkingListAndImportReplacesIt()
    {
        // The full name of the file that the export is expected to create, although the save
        // dialog is given the name without its extension.
        const QString path = cali("shortened.cali");
        {
            // The block destroys the first dialog and its answers before the second set is
            // created, so two sets never wait for dialogs at the same time.
            ModalAnswers answers;
            // The answers stand in the order in which the dialogs open: the delete confirmation,
            // the file dialog, then the success message.
            answers.add(TranslationManager::instance()->translate("id_delete_current_data_confirm"), ModalAnswers::press("Yes"));
            answers.add(TranslationManager::instance()->translate("id_save"),
                        ModalAnswers::chooseFile(m_dir.filePath("shortened"))); // the filter adds ".cali"
            answers.add(TranslationManager::instance()->translate("id_export_success_msg"), ModalAnswers::press("OK"));
            CalibrationManageDialog dialog;
            dialog.table()->setCurrentCell(0, 0);
            dialog.on_delete_btn_clicked();
            dialog.on_export_btn_clicked();
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(answers.texts().last(), TranslationManager::instance()->translate("id_export_success_msg"));
            QVariant folder;
            QVERIFY(store()->getBaseProperty(BaseProperty::exportCalibrationFilePath, folder));
            // Compares QDir objects rather than strings, so that two spellings of the same
            // directory still count as equal.
            QCOMPARE(QDir(folder.toString()), QDir(m_dir.path()));
        }
        QList<CalibrateData> exported;
        // Reads the file through the store instead of the dialog, which checks the export
        // independently of the import button.
        QVERIFY(store()->importCalibrations(path, exported));
        QCOMPARE(names(exported), (QStringList{"B", "C"}));
        QCOMPARE(names(store()->getCalibrations(false)), (QStringList{"A", "B", "C"})); // no OK pressed

        ModalAnswers answers;
        answers.add(TranslationManager::instance()->translate("id_import"), ModalAnswers::chooseFile(path));
        CalibrationManageDialog dialog;
        dialog.on_import_btn_clicked();
        QCOMPARE(answers.unexpected(), 0);
        // This dialog opened on the stored A, B and C, so a result of just B and C shows that the
        // import replaces the list rather than adding to it.
        QCOMPARE(names(dialog.workingList()), (QStringList{"B", "C"}));
        QCOMPARE(column(dialog.table(), 0), (QStringList{"B,10X,3mm", "C,10X,3mm"}));
        dialog.on_ok_btn_clicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(names(store()->getCalibrations(false)), (QStringList{"B", "C"}));
    }

    void failedImportKeepsBothLists_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Starts from twelve zero bytes and sets only those that matter, so this content differs
        // from an acceptable header in its version.
        QByteArray foreign(12, '\0');
        foreign[0] = 2; // version 2
        QByteArray empty(12, '\0');
        empty[0] = 1;
        empty[8] = 1; // version 1, no records, data type 1
        QTest::newRow("not calibration data") << QByteArray("hello, this is text");
        QTest::newRow("foreign version") << foreign;
        QTest::newRow("no records") << empty;
        // Has the same version and data type as the row above, but a nonzero field between them,
        // and the data stops after 13 bytes.
        QTest::newRow("truncated") << QByteArray::fromHex("01000000050000000100000003");
    }
    void failedImportKeepsBothLists()
    {
        QFETCH(QByteArray, content);
        // The row's tag is part of the name, so each row writes and imports a file of its own.
        const QString path = cali(QString("bad-%1.cali").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk before the dialog opens the same path.
        file.close();
        const QByteArray before = fileBytes(store()->calibrationFilePath());

        ModalAnswers answers;
        answers.add(TranslationManager::instance()->translate("id_import"), ModalAnswers::chooseFile(path));
        // The failure message comes after the file dialog, so its answer is queued second.
        answers.add(TranslationManager::instance()->translate("id_import_calibration_failed"), ModalAnswers::press("OK"));
        CalibrationManageDialog dialog;
        dialog.on_import_btn_clicked();
        QCOMPARE(answers.pending(), 0);
        // Compares the whole list, so a further message, such as one reporting success, would fail
        // here.
        QCOMPARE(answers.texts(), QStringList{TranslationManager::instance()->translate("id_import_calibration_failed")});
        QCOMPARE(names(dialog.workingList()), (QStringList{"A", "B", "C"}));
        QCOMPARE(dialog.table()->rowCount(), 3);
        dialog.on_ok_btn_clicked();
        // A failed import must not mark the list as changed; otherwise OK would accept and write
        // the file again.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(fileBytes(store()->calibrationFilePath()), before);
    }

    void buttonStatesFollowThePressedRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pressed"); // -1: the empty area below the rows
        QTest::addColumn<QList<bool>>("states"); // edit, delete, up, down
        QTest::newRow("first of three") << 3 << 0 << QList<bool>{true, true, false, true};
        QTest::newRow("middle") << 3 << 1 << QList<bool>{true, true, true, true};
        QTest::newRow("last") << 3 << 2 << QList<bool>{true, true, true, false};
        QTest::newRow("empty area") << 3 << -1 << QList<bool>{false, false, false, false};
        // A single row takes the states of a first row, so the down button stays enabled and the
        // slot itself has to cope with having no row below.
        QTest::newRow("single row") << 1 << 0 << QList<bool>{true, true, false, true};
    }
    void buttonStatesFollowThePressedRow()
    {
        QFETCH(int, rows);
        QFETCH(int, pressed);
        QFETCH(QList<bool>, states);
        // Replaces the three records that init() stored, before the dialog is constructed and
        // reads them.
        if (rows == 1) {
            store()->clearCalibrations();
            store()->saveCalibrations({record("Only", 300)});
        }
        CalibrationManageDialog dialog;
        dialog.show();
        // The click needs real geometry: until the window is exposed, the positions of the rows
        // may not be final.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget *table = dialog.table();
        // Row 0 is made current first, so that the click on the empty area has a selection to
        // clear.
        table->setCurrentCell(0, 0);
        // visualItemRect() gives viewport coordinates, which is why the click goes to the viewport
        // and not to the table. For -1 the point lies 3 pixels above the viewport's lower edge,
        // below the last row.
        const QPoint at = pressed >= 0 ? table->visualItemRect(table->item(pressed, 0)).center()
                                       : QPoint(5, table->viewport()->height() - 3);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        // Must keep the order of the "states" column: edit, delete, up, down.
        const QList<bool> got{dialog.findChild<QPushButton *>("edit_btn")->isEnabled(),
                              dialog.findChild<QPushButton *>("delete_btn")->isEnabled(),
                              dialog.findChild<QPushButton *>("moveUp_btn")->isEnabled(),
                              dialog.findChild<QPushButton *>("moveDown_btn")->isEnabled()};
        QCOMPARE(got, states);
        if (pressed < 0) {
            QCOMPARE(table->currentRow(), -1);
            QVERIFY(table->selectedItems().isEmpty());
        }
        // Moving down from the only row does nothing.
        dialog.on_moveDown_btn_clicked();
        // Checked in every row: a move may reorder the list but must not change its size, even at
        // the last row or with no current row.
        QCOMPARE(dialog.workingList().size(), rows);
    }
};

// The dialogs and the simulated mouse click need a QApplication, which this macro creates before
// it runs the tests.
QTEST_MAIN(CalibrationManagerTest)
#include "test_calibration_manager.moc"
