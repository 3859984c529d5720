// The calibration combo box: removal asked by a question, or by the
// administrator password while guarded and locked; the removal signal comes
// before the box moves its selection; the first entry becomes current.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "testsupport/ModalAnswers.h"
#include "calibration/ComboBox.h"
#include "calibration/ComboItem.h"
#include "calibration/ComboView.h"
#include "foundation/UnlockDialog.h"
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

namespace {

// Stored as the administrator password in initTestCase and typed back by the "password" row, so
// both uses must share this constant.
const QString Password = QStringLiteral("Calibr8-admin");

// Builds a handler that fills in the unlock prompt and presses one of its two buttons. The
// arguments are captured by value because the handler runs later, after this function has
// returned.
ModalAnswers::Handler typePassword(const QString &typed, bool ok)
{
    return [typed, ok](QWidget *w) {
        auto *dialog = qobject_cast<UnlockDialog *>(w);
        // Inside the lambda a failed QVERIFY records the failure and leaves only the lambda; the
        // test function itself carries on.
        QVERIFY(dialog);
        dialog->passwordEdit()->setText(typed);
        dialog->findChild<QPushButton *>(ok ? "ok_btn" : "cancel_btn")->click();
    };
}

// Each value is the length of its text, so all three entries carry 6.
void fill(ComboBox &box)
{
    for (const QString &text : {"A, 1mm", "B, 2mm", "C, 3mm"})
        box.addEntry(text, text.size());
}

// Reads the texts in index order, so a comparison checks both which entries are left and their
// sequence.
QStringList entries(const ComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

} // namespace

class CalibrationComboBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. The English texts must be loaded because the tests match dialogs
    // and buttons by their English wording.
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(":/Language/lang_en.xml"));
        AccessCodes(SettingIni::instance()).setAdminPassword(Password);
    }

    void removal_data()
    {
        QTest::addColumn<bool>("guarded");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("answer"); // "OK"/"Cancel" to the question, "password"/"wrong" to the guard
        QTest::addColumn<bool>("removed");
        QTest::newRow("unguarded, OK") << false << false << "OK" << true;
        QTest::newRow("unguarded, Cancel") << false << false << "Cancel" << false;
        QTest::newRow("unguarded and unlocked asks the same") << false << true << "OK" << true;
        QTest::newRow("guarded but unlocked: question") << true << true << "OK" << true;
        QTest::newRow("guarded and locked: password") << true << false << "password" << true;
        // Lower-case "cancel" closes the password prompt, while "Cancel" answers the question; the
        // comparisons in removal() are case-sensitive and rely on that difference.
        QTest::newRow("guarded and locked: cancelled") << true << false << "cancel" << false;
        QTest::newRow("guarded and locked: wrong password") << true << false << "wrong" << false;
    }
    // Queues the answers that the row expects, asks once for removal, then checks the dialogs
    // shown, the signal and the remaining entries.
    void removal()
    {
        QFETCH(bool, guarded);
        QFETCH(bool, unlocked);
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        ComboBox box;
        fill(box);
        // The middle entry is selected so that removing the current one cannot be confused with
        // removing the first or the last.
        box.setCurrentIndex(1);
        box.setDeleteGuarded(guarded);
        box.onUnlockStateChanged(unlocked);

        ModalAnswers answers;
        if (answer == "OK" || answer == "Cancel") {
            answers.add(QStringLiteral("Do you want to delete this item?"), ModalAnswers::press(answer));
        } else if (answer == "password") {
            answers.add(QStringLiteral("Unlock"), typePassword(Password, true));
        } else if (answer == "cancel") {
            answers.add(QStringLiteral("Unlock"), typePassword(QString(), false));
        } else {
            // A wrong password is reported (the next answer) and the prompt
            // stays open until cancelled.
            answers.add(QStringLiteral("Unlock"), [](QWidget *w) {
                auto *dialog = qobject_cast<UnlockDialog *>(w);
                QVERIFY(dialog);
                dialog->passwordEdit()->setText("not it");
                dialog->findChild<QPushButton *>("ok_btn")->click();
                // click() runs directly connected slots before it returns, so these checks see the
                // prompt as the refused password left it: still open, with its field emptied.
                QVERIFY(dialog->isVisible());
                QVERIFY(dialog->passwordEdit()->text().isEmpty());
                dialog->findChild<QPushButton *>("cancel_btn")->click();
            });
            answers.add(QStringLiteral("Password Error"), ModalAnswers::press("OK"));
        }

        // The owner hears of the removal while the entry is still selected.
        int selectionChangesAtRemoval = -1;
        // Created after setCurrentIndex(1), so that selection change is not counted.
        QSignalSpy selection(&box, QOverload<int>::of(&ComboBox::currentIndexChanged));
        QSignalSpy removedSpy(&box, &ComboBox::itemRemoved);
        connect(&box, &ComboBox::itemRemoved, this, [&] { selectionChangesAtRemoval = selection.count(); });

        // -1 stands for the current entry, here index 1, which is why "B, 2mm" is the one expected
        // to go.
        box.confirmRemoveEntry(-1);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
        const bool asked = answer == "OK" || answer == "Cancel";
        // The question must appear in its own rows and must not appear in the password rows.
        QCOMPARE(answers.texts().contains("Do you want to delete this item?"), asked);
        QCOMPARE(removedSpy.count(), removed ? 1 : 0);
        if (removed) {
            QCOMPARE(removedSpy.first().first().toString(), QString("B, 2mm"));
            // 0 shows that no currentIndexChanged had been emitted when itemRemoved arrived, so a
            // listener could still read the old selection.
            QCOMPARE(selectionChangesAtRemoval, 0);
            QCOMPARE(entries(box), (QStringList{"A, 1mm", "C, 3mm"}));
        } else {
            QCOMPARE(entries(box), (QStringList{"A, 1mm", "B, 2mm", "C, 3mm"}));
            QCOMPARE(selection.count(), 0);
        }
    }

    void rowButtonRemovesItsOwnEntry()
    {
        ComboBox box;
        fill(box);
        // Entry 0 is current while the button of row 2 is pressed, so a button that acted on the
        // current entry would remove "A, 1mm" and fail.
        box.setCurrentIndex(0);
        ModalAnswers answers;
        answers.add(QStringLiteral("Do you want to delete this item?"), ModalAnswers::press("OK"));
        QSignalSpy removedSpy(&box, &ComboBox::itemRemoved);
        ComboView *view = box.comboView();
        auto *row = qobject_cast<ComboItem *>(view->itemWidget(view->item(2)));
        QVERIFY(row);
        QCOMPARE(view->item(2)->toolTip(), QString("C, 3mm"));
        // 6 is the length of "C, 3mm", the value that fill() gave the entry.
        QCOMPARE(view->item(2)->data(Qt::UserRole).toInt(), 6);
        row->deleteButton()->click();
        QCOMPARE(removedSpy.count(), 1);
        QCOMPARE(removedSpy.first().first().toString(), QString("C, 3mm"));
        QCOMPARE(entries(box), (QStringList{"A, 1mm", "B, 2mm"}));
        // Removing an entry behind the current one leaves the current index alone.
        QCOMPARE(box.currentIndex(), 0);
    }

    void nothingToRemove()
    {
        ComboBox box;
        ModalAnswers answers;
        QSignalSpy removedSpy(&box, &ComboBox::itemRemoved);
        // In an empty box -1 finds no current entry and 3 lies past the end; neither may open a
        // prompt or emit the signal.
        box.confirmRemoveEntry(-1);
        box.confirmRemoveEntry(3);
        // Delivers events that are already queued, so that a prompt opened by a queued call also
        // has its chance to show.
        QCoreApplication::processEvents();
        QCOMPARE(answers.unexpected(), 0);
        QCOMPARE(removedSpy.count(), 0);
    }

    void firstEntryBecomesCurrent()
    {
        ComboBox box;
        QSignalSpy selection(&box, QOverload<int>::of(&ComboBox::currentIndexChanged));
        QVERIFY(box.addEntry("A, 1mm", 0.5));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(selection.count(), 1);
        QCOMPARE(selection.first().first().toInt(), 0);
        box.addEntry("B, 2mm", 1.5);
        // Still one signal: adding to a box that has a current entry does not move the selection,
        // and the current value stays 0.5, not 1.5.
        QCOMPARE(selection.count(), 1);
        QCOMPARE(box.currentData().toDouble(), 0.5);
    }
};

// The box and its dialogs are widgets, so the main function must create a QApplication. The moc
// include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(CalibrationComboBoxTest)
#include "test_calibration_combo_box.moc"
