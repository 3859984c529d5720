// The scheme manager: numbered rows, delete of a selection with renumbering,
// rename refused for an empty, unchanged or taken name, export names with
// the chosen path (".json" added to a bare name), import path, and file
// dialogs cancelled emit nothing.
#include "dialogs/ConfigurationSchemeDialog.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"

namespace {

QStringList column(const QTableWidget *table, int c)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, c)->text();
    return texts;
}

ModalAnswers::Handler typeName(const QString &text)
{
    return [text](QWidget *w) {
        auto *input = qobject_cast<QInputDialog *>(w);
        QVERIFY(input);
        input->setTextValue(text);
        input->accept();
    };
}

void selectRows(QTableWidget *table, const QList<int> &rows)
{
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void click(ConfigurationSchemeDialog &dialog, const char *name)
{
    dialog.findChild<QPushButton *>(QLatin1String(name))->click();
}

} // namespace

class ConfigurationSchemeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsAreNumberedFromOne();
    void deleteRemovesTheSelectionAndRenumbers();
    void rename_data();
    void rename();
    void exportAndImportHandOverTheChosenFiles();
};

void ConfigurationSchemeDialogTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void ConfigurationSchemeDialogTest::rowsAreNumberedFromOne()
{
    ConfigurationSchemeDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Configuration Scheme Settings"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("rename_btn"))->text(), QStringLiteral("Rename"));
    dialog.setSchemes({"a", "b", "c"});
    QCOMPARE(column(dialog.table(), 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(column(dialog.table(), 1), (QStringList{"a", "b", "c"}));
    dialog.setSchemes({});
    QCOMPARE(dialog.table()->rowCount(), 0);
}

void ConfigurationSchemeDialogTest::deleteRemovesTheSelectionAndRenumbers()
{
    ConfigurationSchemeDialog dialog;
    QSignalSpy removed(&dialog, &ConfigurationSchemeDialog::signalRemoveConfigurationScheme);
    dialog.setSchemes({"one", "two", "three", "four", "five"});

    // Nothing selected: nothing asked, nothing removed.
    dialog.table()->clearSelection();
    click(dialog, "delete_btn");
    QCOMPARE(removed.count(), 0);

    // Answered No: the table stays.
    selectRows(dialog.table(), {1, 3});
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Confirm Deletion"), ModalAnswers::press(QStringLiteral("&No")));
        click(dialog, "delete_btn");
        QCOMPARE(answers.pending(), 0);
    }
    QCOMPARE(removed.count(), 0);
    QCOMPARE(dialog.table()->rowCount(), 5);

    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Confirm Deletion"), ModalAnswers::press(QStringLiteral("&Yes")));
        click(dialog, "delete_btn");
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    QCOMPARE(removed.count(), 1);
    QStringList names = removed.at(0).at(0).toStringList();
    names.sort();
    QCOMPARE(names, (QStringList{"four", "two"}));
    QCOMPARE(column(dialog.table(), 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(column(dialog.table(), 1), (QStringList{"one", "three", "five"}));
}

void ConfigurationSchemeDialogTest::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QString>("warning");

    QTest::newRow("new name") << "gamma" << true << "";
    QTest::newRow("other case of a taken name") << "ALPHA" << true << "";
    QTest::newRow("taken") << "alpha" << false << "This name already exists!";
    QTest::newRow("unchanged") << "beta" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void ConfigurationSchemeDialogTest::rename()
{
    QFETCH(QString, typed);
    QFETCH(bool, renamed);
    QFETCH(QString, warning);
    ConfigurationSchemeDialog dialog;
    QSignalSpy renames(&dialog, &ConfigurationSchemeDialog::signalRenameConfigurationScheme);
    dialog.setSchemes({"alpha", "beta"});
    // The Id cell of the row is the current one: the row's scheme is meant.
    dialog.table()->setCurrentCell(1, 0);

    ModalAnswers answers;
    answers.add(QStringLiteral("Please enter the new configuration name"), typeName(typed));
    if (renamed)
        answers.add(QStringLiteral("Rename successful!"), ModalAnswers::press(QStringLiteral("OK")));
    else if (!warning.isEmpty())
        answers.add(warning, ModalAnswers::press(QStringLiteral("OK")));
    click(dialog, "rename_btn");
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);

    QCOMPARE(renames.count(), renamed ? 1 : 0);
    if (renamed) {
        QCOMPARE(renames.at(0).at(0).toString(), QStringLiteral("beta"));
        QCOMPARE(renames.at(0).at(1).toString(), typed);
    }
    QCOMPARE(column(dialog.table(), 1), (QStringList{"alpha", renamed ? typed : QStringLiteral("beta")}));
    QCOMPARE(column(dialog.table(), 0), (QStringList{"1", "2"}));
}

void ConfigurationSchemeDialogTest::exportAndImportHandOverTheChosenFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ConfigurationSchemeDialog dialog;
    QSignalSpy exports(&dialog, &ConfigurationSchemeDialog::signalExportConfigurationSchemes);
    QSignalSpy imports(&dialog, &ConfigurationSchemeDialog::signalImportConfigurations);
    dialog.setSchemes({"a", "b", "c"});

    // No row: a warning, no file dialog.
    dialog.table()->clearSelection();
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Error"), ModalAnswers::press(QStringLiteral("OK")));
        click(dialog, "export_btn");
        QCOMPARE(answers.unexpected(), 0);
    }
    QCOMPARE(exports.count(), 0);

    selectRows(dialog.table(), {0, 2});
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Save Configurations"), ModalAnswers::chooseFile(dir.filePath("bare")));
        click(dialog, "export_btn");
        QCOMPARE(answers.unexpected(), 0);
    }
    QCOMPARE(exports.count(), 1);
    QStringList names = exports.at(0).at(0).toStringList();
    names.sort();
    QCOMPARE(names, (QStringList{"a", "c"}));
    QCOMPARE(exports.at(0).at(1).toString(), dir.filePath("bare.json"));

    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Save Configurations"), ModalAnswers::chooseFile(dir.filePath("named.json")));
        click(dialog, "export_btn");
    }
    QCOMPARE(exports.count(), 2);
    QCOMPARE(exports.at(1).at(1).toString(), dir.filePath("named.json"));

    // Cancelled file dialogs emit nothing.
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Save Configurations"), [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        answers.add(QStringLiteral("Open Configuration"), [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        click(dialog, "export_btn");
        click(dialog, "import_btn");
        QCOMPARE(answers.pending(), 0);
    }
    QCOMPARE(exports.count(), 2);
    QCOMPARE(imports.count(), 0);

    QFile existing(dir.filePath("in.json"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("{}");
    existing.close();
    {
        ModalAnswers answers;
        answers.add(QStringLiteral("Open Configuration"), ModalAnswers::chooseFile(dir.filePath("in.json")));
        click(dialog, "import_btn");
    }
    QCOMPARE(imports.count(), 1);
    QCOMPARE(imports.at(0).at(0).toString(), dir.filePath("in.json"));
    QCOMPARE(dialog.table()->rowCount(), 3);
}

QTEST_MAIN(ConfigurationSchemeDialogTest)
#include "test_gui_configuration_scheme_dialog.moc"
