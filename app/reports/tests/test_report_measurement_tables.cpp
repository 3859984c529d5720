// The report editor's measurement table: inserted columns and their titles
// and placeholders, filling from sources (unit, rows, columns found through
// the placeholder row or the header markers), rebuilding for another field
// choice, placement after a bordered table, and tables read back from HTML.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// Selects the cell from its first to its last cursor position and returns the visible text.
// Zero-width spaces are dropped because a measurement cell can hold one as an invisible carrier of
// its field property, and it would break the comparisons with plain titles.
QString cellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().remove(QChar(0x200B));
}

// Comparing the whole row as one list also checks the number of columns, so a surplus or missing
// column fails the test as well as a wrong text.
QStringList rowTexts(QTextTable *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columns(); ++column)
        texts.append(cellText(table, row, column));
    return texts;
}

// Walks the document block by block and asks for the innermost table around each one. A table
// comes up once per block inside it, so the list is searched before appending; the result is in
// document order.
QList<QTextTable *> tables(QTextDocument *document)
{
    QList<QTextTable *> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (QTextTable *table = cursor.currentTable(); table && !found.contains(table))
            found.append(table);
    }
    return found;
}

// Builds rows keyed by field number, with values derived from a running number. For example,
// source("um", 2, 4) gives the rows 4, L4, 4.5, 4.25 and 5, L5, 5.5, 5.25. Only fields 0, 1, 2 and
// 5 carry values, and a row count of 0 gives a source with a unit but no rows.
MeasurementSource source(const QString &unit, int rows, int first)
{
    MeasurementSource result;
    result.unit = unit;
    for (int i = 0; i < rows; ++i)
        result.rows.append({{0, QString::number(first + i)},
                            {1, QStringLiteral("L%1").arg(first + i)},
                            {2, QStringLiteral("%1.5").arg(first + i)},
                            {5, QStringLiteral("%1.25").arg(first + i)}});
    return result;
}

} // namespace

class ReportMeasurementTablesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void allFieldsInTheirOrder();
    void chosenFields();
    void fillAndFillAgain();
    void onlyMatchingPlaceholderColumnsAreFilled();
    void unitPlaceholderFoundInAnyCase();
    void rebuildReplacesUnitLineAndTable();
    void insertedAfterABorderedTable();
    void tableReadBackFromHtml();
    void typingInTheTableGetsItsFormat();
};

// The expected titles are the English texts, so the language must be loaded before a table is
// inserted. A failure here makes Qt Test skip the test functions instead of reporting wrong titles
// in each.
void ReportMeasurementTablesTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// An empty field list stands for the full set of sixteen fields, numbered 0 to 15, with a title
// row and a placeholder row.
void ReportMeasurementTablesTest::allFieldsInTheirOrder()
{
    ReportEditor editor;
    editor.insertMeasurementTable({});
    QTextTable *table = editor.measurementTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(rowTexts(table, 0),
             (QStringList{"Nnumber", "Name", "Length({unit})", "Distance({unit})", "Perimeter({unit})",
                          "Area({unit}²)", "Angle(°)", "Radian(rad)", "Width({unit})", "Height({unit})",
                          "Radius({unit})", "Diameter({unit})", "Position", "Count", "Eccentricity",
                          "Center({unit})"}));
    QCOMPARE(rowTexts(table, 1),
             (QStringList{"{no}", "{name}", "{len}", "{dist}", "{perm}", "{area}", "{ang}", "{rad}", "{width}",
                          "{height}", "{r}", "{diam}", "{pos}", "{cnt}", "{ecc}", "{ctr}"}));
    QCOMPARE(table->format().border(), 1.0);
    QCOMPARE(table->format().cellPadding(), 3.0);
    // The width is shared equally among the sixteen columns: 100 / 16 = 6.25. Column 3 is taken as
    // the sample.
    QCOMPARE(table->format().columnWidthConstraints().at(3).rawValue(), 100.0 / 16);
    QCOMPARE(editor.document()->begin().text(), QStringLiteral("Unit:{unit}"));
    // The alignment value can hold vertical flags too, so only its horizontal part is compared.
    QCOMPARE(editor.document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void ReportMeasurementTablesTest::chosenFields()
{
    ReportEditor editor;
    editor.insertMeasurementTable({2, 5});
    QTextTable *table = editor.measurementTable();
    QCOMPARE(rowTexts(table, 0), (QStringList{"Length({unit})", "Area({unit}²)"}));
    QCOMPARE(rowTexts(table, 1), (QStringList{"{len}", "{area}"}));
    // Without a unit, the titles stand alone.
    QCOMPARE(ReportEditor::measurementHeaderText(2, QString()), QStringLiteral("Length"));
    // Fields end at 15, so 16 is the first number past the end. It gives an empty title, even with
    // a unit.
    QCOMPARE(ReportEditor::measurementHeaderText(16, QStringLiteral("mm")), QString());
}

// The first fill works from the placeholder row, the second from what is left after that row has
// been replaced by values.
void ReportMeasurementTablesTest::fillAndFillAgain()
{
    ReportEditor editor;
    editor.insertMeasurementTable({0, 2, 5});
    // The first source has a blank unit and no rows. The titles must pass over it and take the
    // trimmed "mm" of the second source, and the "um" of the third must not replace it.
    editor.fillMeasurementTables({source(QStringLiteral(" "), 0, 0), source(QStringLiteral(" mm "), 3, 1),
                                  source(QStringLiteral("um"), 2, 4)});
    QTextTable *table = editor.measurementTable();
    QCOMPARE(editor.document()->begin().text(), QStringLiteral("Unit:mm"));
    QCOMPARE(rowTexts(table, 0), (QStringList{"Nnumber", "Length(mm)", "Area(mm²)"}));
    // One title row plus 0 + 3 + 2 value rows. The placeholder row is not kept, and the last row
    // comes from the third source, whose numbers are 4 and 5.
    QCOMPARE(table->rows(), 6);
    QCOMPARE(rowTexts(table, 1), (QStringList{"1", "1.5", "1.25"}));
    QCOMPARE(rowTexts(table, 5), (QStringList{"5", "5.5", "5.25"}));

    // No placeholders remain, so the columns have to be recognised by their header. The old values
    // are replaced, not extended: one title row plus two new rows makes 3. The table pointer stays
    // in use, so filling must resize the table in place.
    editor.fillMeasurementTables({source(QStringLiteral("mm"), 2, 10)});
    QCOMPARE(table->rows(), 3);
    QCOMPARE(rowTexts(table, 1), (QStringList{"10", "10.5", "10.25"}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"11", "11.5", "11.25"}));
}

void ReportMeasurementTablesTest::onlyMatchingPlaceholderColumnsAreFilled()
{
    ReportEditor editor;
    editor.insertMeasurementTable({1, 2, 5});
    QTextTable *table = editor.measurementTable();
    for (int column : {0, 2}) {
        // Inserting text over a selection replaces it, so this removes {name} and {area} and
        // leaves {len} as the only placeholder.
        QTextCursor cell = table->cellAt(1, column).firstCursorPosition();
        cell.setPosition(table->cellAt(1, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cell.insertText(QStringLiteral("edited"));
    }
    editor.fillMeasurementTables({source(QStringLiteral("mm"), 2, 1)});
    QCOMPARE(table->rows(), 3);
    // The overwritten columns come out empty, although their titles are intact: one recognised
    // placeholder is enough to keep the header from being used to find further columns.
    QCOMPARE(rowTexts(table, 1), (QStringList{"", "1.5", ""}));
    QCOMPARE(rowTexts(table, 2), (QStringList{"", "2.5", ""}));
}

// The document holds no measurement table here, so the unit must also be replaced in ordinary
// text, whatever the case of its letters.
void ReportMeasurementTablesTest::unitPlaceholderFoundInAnyCase()
{
    ReportEditor editor;
    editor.insertPlainText(QStringLiteral("Scale in {UNIT}, plain {Unit} and {unit}"));
    editor.fillMeasurementTables({source(QStringLiteral("um"), 1, 1)});
    QCOMPARE(editor.toPlainText(), QStringLiteral("Scale in um, plain um and um"));
    // An empty unit leaves the placeholders.
    ReportEditor other;
    other.insertPlainText(QStringLiteral("{unit}"));
    other.fillMeasurementTables({source(QString(), 1, 1)});
    QCOMPARE(other.toPlainText(), QStringLiteral("{unit}"));
}

void ReportMeasurementTablesTest::rebuildReplacesUnitLineAndTable()
{
    ReportEditor editor;
    editor.insertPlainText(QStringLiteral("Before"));
    QTextCursor cursor = editor.textCursor();
    // The new block keeps "Before" in a paragraph of its own. The cursor is a copy, so it has to
    // be handed back to the editor before the table is inserted there.
    cursor.insertBlock();
    editor.setTextCursor(cursor);
    editor.insertMeasurementTable({2, 5});
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("After"));

    editor.updateMeasurementTables({0, 1, 3});
    // A rebuild that only added a table would leave two here, and a forgotten unit line would show
    // up in the count of "Unit:" below.
    QCOMPARE(tables(editor.document()).size(), 1);
    QTextTable *table = editor.measurementTable();
    QCOMPARE(rowTexts(table, 0), (QStringList{"Nnumber", "Name", "Distance({unit})"}));
    const QString text = editor.toPlainText();
    QCOMPARE(text.count(QStringLiteral("Unit:")), 1);
    QVERIFY(text.startsWith(QStringLiteral("Before")));
    QVERIFY(text.endsWith(QStringLiteral("After")));

    // An empty choice rebuilds with every field.
    editor.updateMeasurementTables({});
    QCOMPARE(editor.measurementTable()->columns(), 16);
    QCOMPARE(editor.toPlainText().count(QStringLiteral("Unit:")), 1);
}

void ReportMeasurementTablesTest::insertedAfterABorderedTable()
{
    ReportEditor editor;
    QTextTableFormat format;
    format.setBorder(1);
    QTextCursor cursor(editor.document());
    QTextTable *first = cursor.insertTable(1, 2, format);
    // The position after a table's last one is outside it, so this text lands behind the table and
    // must survive the insertion.
    cursor.setPosition(first->lastPosition() + 1);
    cursor.insertText(QStringLiteral("Text after"));
    // The editor's cursor is put inside a cell, where a plain insertion would nest the new table
    // in the bordered one.
    editor.setTextCursor(first->cellAt(0, 1).firstCursorPosition());
    editor.insertMeasurementTable({0});

    const QList<QTextTable *> all = tables(editor.document());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0), first);
    QCOMPARE(all.at(1), editor.measurementTable());
    QCOMPARE(first->columns(), 2);
    QVERIFY(editor.toPlainText().contains(QStringLiteral("Text after")));
    // A nested table would also appear in the list above; only its start lying beyond the end of
    // the first table proves that the two stand one after the other.
    QVERIFY(editor.measurementTable()->firstPosition() > first->lastPosition());
}

void ReportMeasurementTablesTest::tableReadBackFromHtml()
{
    ReportEditor source;
    // This local editor hides the helper of the same name, which is why the sources below are
    // written out by hand, rows first and unit second.
    source.insertMeasurementTable({2, 5});
    ReportEditor editor;
    editor.setHtml(source.toHtml());
    // Without the field property only an anchor "kt_mc_0" marks the table.
    QVERIFY(!editor.measurementTable());
    editor.updateMeasurementTables({0, 2});
    QVERIFY(editor.measurementTable());
    QCOMPARE(rowTexts(editor.measurementTable(), 0), (QStringList{"Nnumber", "Length({unit})"}));

    // A table read back fills through its anchors once its placeholder row is gone.
    ReportEditor filled;
    filled.insertMeasurementTable({0, 2});
    filled.fillMeasurementTables({MeasurementSource{{{{0, "1"}, {2, "2.0"}}}, QStringLiteral("mm")}});
    ReportEditor reread;
    reread.setHtml(filled.toHtml());
    // Field 0 is among the columns here, unlike in the table with fields 2 and 5 above, so this
    // one is found straight after reading.
    QVERIFY(reread.measurementTable());
    reread.fillMeasurementTables({MeasurementSource{{{{0, "7"}, {2, "7.5"}}, {{0, "8"}, {2, "8.5"}}}, "mm"}});
    QCOMPARE(reread.measurementTable()->rows(), 3);
    QCOMPARE(rowTexts(reread.measurementTable(), 2), (QStringList{"8", "8.5"}));
}

void ReportMeasurementTablesTest::typingInTheTableGetsItsFormat()
{
    ReportEditor editor;
    editor.insertMeasurementTable({0, 1});
    QTextTable *table = editor.measurementTable();
    editor.setTextCursor(table->cellAt(1, 1).lastCursorPosition());
    // Real key events go through the editor's own key handling, which a text insertion by cursor
    // would bypass.
    QTest::keyClicks(&editor, QStringLiteral("z"));
    QTextCursor typed = table->cellAt(1, 1).lastCursorPosition();
    QCOMPARE(typed.charFormat().fontPointSize(), 7.0);
    QCOMPARE(typed.charFormat().fontWeight(), 50);
    QCOMPARE(typed.charFormat().fontItalic(), false);
    QCOMPARE(typed.charFormat().foreground().color(), QColor(Qt::black));

    // The same typing in the title row must give weight 75 instead of 50, so the format depends on
    // the row.
    editor.setTextCursor(table->cellAt(0, 1).lastCursorPosition());
    QTest::keyClicks(&editor, QStringLiteral("y"));
    QCOMPARE(table->cellAt(0, 1).lastCursorPosition().charFormat().fontWeight(), 75);
}

QTEST_MAIN(ReportMeasurementTablesTest)
#include "test_report_measurement_tables.moc"
