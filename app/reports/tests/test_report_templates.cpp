// The two built-in report templates: their layout tables, texts, margins,
// slots and measurement tables, the slots recognised after a save and a
// reading, building twice, the prefix without its one trailing underscore,
// and the modified flag cleared by a build.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

// Looks only at direct children of the root frame and returns the first table. The measurement
// table sits inside a layout cell, so it is not found this way. The result is null when there is
// no table.
QTextTable *layoutTable(QTextDocument *document)
{
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// Reads column 0. Qt returns paragraph breaks in a selection as U+2029; turning them into line
// feeds lets the expected texts be written with \n. An image stays in the text as one object
// replacement character.
QString cellText(QTextTable *table, int row)
{
    const QTextTableCell cell = table->cellAt(row, 0);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
}

// Scans the cell for the character that stands for an embedded object. The cursor goes one past
// it, because a cursor reports the format of the preceding character. Without an image the
// returned format is empty.
QTextImageFormat firstImageIn(QTextTable *table, int row)
{
    const QTextTableCell cell = table->cellAt(row, 0);
    for (int position = cell.firstCursorPosition().position(); position < cell.lastCursorPosition().position();
         ++position) {
        if (table->document()->characterAt(position) != QChar::ObjectReplacementCharacter)
            continue;
        QTextCursor cursor(table->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().toImageFormat();
    }
    return QTextImageFormat();
}

// Unlike the cell text above, titles are stripped of zero-width spaces, which mark measurement
// cells invisibly.
QStringList headerTexts(QTextTable *table)
{
    QStringList texts;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(0, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        texts.append(cursor.selectedText().remove(QChar(0x200B)));
    }
    return texts;
}

const QStringList TemplateHeader = {"Nnumber", "Name", "Length({unit})", "Distance({unit})", "Perimeter({unit})",
                                    "Area({unit}²)"};

} // namespace

class ReportTemplatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void measurementReport();
    void specialtyReport();
    void buildingTwiceGivesTheSameDocument();
    void specialtySlotsSurviveTheFile();
    void prefixLosesOneUnderscore();
    void buildClearsTheModifiedFlag();
};

void ReportTemplatesTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void ReportTemplatesTest::measurementReport()
{
    ReportEditor editor;
    editor.buildSimpleTemplate();
    QTextDocument *doc = editor.document();
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // Comparing the margins as one list checks the four sides together, in the order left, right,
    // top, bottom.
    QCOMPARE(QList<double>({root.leftMargin(), root.rightMargin(), root.topMargin(), root.bottomMargin()}),
             QList<double>({30, 30, 28, 28}));
    QCOMPARE(doc->defaultFont().pointSize(), 10);
    QTextTable *layout = layoutTable(doc);
    QVERIFY(layout);
    QCOMPARE(layout->rows(), 7);
    QCOMPARE(layout->format().cellPadding(), 4.0);
    QCOMPARE(layout->format().border(), 0.0);
    QCOMPARE(cellText(layout, 0), QStringLiteral("Measurement Report"));
    QCOMPARE(layout->cellAt(0, 0).firstCursorPosition().charFormat().fontPointSize(), 18.0);
    QCOMPARE(cellText(layout, 2), QStringLiteral("Author:\t\t\tTitle:"));
    const QTextImageFormat slot = firstImageIn(layout, 3);
    QCOMPARE(slot.name(), QStringLiteral("img_slot_0"));
    QCOMPARE(QSizeF(slot.width(), slot.height()), QSizeF(260, 195));
    QCOMPARE(slot.intProperty(ReportEditor::SlotIndexProperty), 0);
    // The slot's placeholder picture is stored as a document resource under the slot's name, at
    // the same 260 x 195 as the slot, so it is shown unscaled.
    QCOMPARE(doc->resource(QTextDocument::ImageResource, QUrl("img_slot_0")).value<QImage>().size(), QSize(260, 195));
    QCOMPARE(cellText(layout, 4), QStringLiteral("【Measurement Result】"));
    QTextTable *measurement = editor.measurementTable();
    QVERIFY(measurement);
    QCOMPARE(headerTexts(measurement), TemplateHeader);
    // Only the end of the cell is compared. A build leaves the date placeholders as they are; they
    // are filled in a separate step.
    QVERIFY(cellText(layout, 6).endsWith(QStringLiteral("\t\t\t\tReport Date:{Y}/{m}/{D} {H}:{M}:{S}")));
    QCOMPARE(editor.slotCount(), 1);
    // Undo must not lead back into the steps of the build, so a finished template starts with an
    // empty undo history.
    QVERIFY(!doc->isUndoAvailable());
}

void ReportTemplatesTest::specialtyReport()
{
    ReportEditor editor;
    editor.buildSpecialtyTemplate();
    QTextDocument *doc = editor.document();
    QCOMPARE(doc->rootFrame()->frameFormat().rightMargin(), 42.0);
    QCOMPARE(doc->rootFrame()->frameFormat().leftMargin(), 30.0);
    QTextTable *layout = layoutTable(doc);
    QCOMPARE(layout->rows(), 10);
    QCOMPARE(cellText(layout, 0),
             QStringLiteral("Hospital Name (Editable)\nDepartment Name (Editable)\nMicroscopy Examination Report"));
    QCOMPARE(cellText(layout, 2), QStringLiteral("\nName:\t\t\tID:\nAge:\t\t\tGender:\nSubmit Date:\t\t\tReport "
                                                 "Date:\nClinical Diagnosis:\t\t\t"));
    QCOMPARE(cellText(layout, 3), QStringLiteral("[Microscopy Findings]"));
    QCOMPARE(cellText(layout, 4), QStringLiteral("(Enter microscopy findings here)"));
    const QString images = cellText(layout, 5);
    // The two slots share one paragraph, kept apart by six no-break spaces.
    QCOMPARE(images, QString(QChar::ObjectReplacementCharacter) + QString(6, QChar(0x00A0))
                         + QChar(QChar::ObjectReplacementCharacter));
    const QTextImageFormat left = firstImageIn(layout, 5);
    QCOMPARE(left.name(), QStringLiteral("img_slot_0"));
    // This template's slot has no index property, unlike the one in the measurement report, so its
    // number, 0, can be read only from its name.
    QVERIFY(!left.hasProperty(ReportEditor::SlotIndexProperty));
    QCOMPARE(QSizeF(left.width(), left.height()), QSizeF(220, 165));
    QCOMPARE(editor.imageSlotIndices(), (QList<int>{0, 1}));
    QCOMPARE(cellText(layout, 6), QStringLiteral("[Diagnosis Conclusion]"));
    QCOMPARE(cellText(layout, 7), QStringLiteral("(Enter diagnosis conclusion here)"));
    QCOMPARE(headerTexts(editor.measurementTable()), TemplateHeader);
    QVERIFY(cellText(layout, 9).endsWith(
        QStringLiteral("Examiner:              Reviewer:              Report Date:")));
    QCOMPARE(editor.slotCount(), 2);
}

// A second build starts from a filled document. Equal HTML and unchanged slot counts, 1 and then
// 2, show that it replaces the content and slots instead of adding to them, also when the template
// changes.
void ReportTemplatesTest::buildingTwiceGivesTheSameDocument()
{
    ReportEditor editor;
    editor.buildSimpleTemplate();
    const QString simple = editor.toHtml();
    editor.buildSimpleTemplate();
    QCOMPARE(editor.toHtml(), simple);
    QCOMPARE(editor.slotCount(), 1);
    editor.buildSpecialtyTemplate();
    const QString specialty = editor.toHtml();
    editor.buildSpecialtyTemplate();
    QCOMPARE(editor.toHtml(), specialty);
    QCOMPARE(editor.slotCount(), 2);
}

void ReportTemplatesTest::specialtySlotsSurviveTheFile()
{
    QTemporaryDir dir;
    ReportEditor editor;
    editor.buildSpecialtyTemplate();
    const QString path = dir.filePath(QStringLiteral("report_template_specialty.rpt"));
    QVERIFY(editor.saveReport(path));
    // A fresh editor has nothing but the file to go by, so slots and measurement table must be
    // recognised from what was saved.
    ReportEditor reader;
    QVERIFY(reader.loadReport(path));
    QCOMPARE(reader.slotCount(), 2);
    QCOMPARE(reader.imageSlotIndices(), (QList<int>{0, 1}));
    QVERIFY(reader.measurementTable());
}

void ReportTemplatesTest::prefixLosesOneUnderscore()
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("lang.xml"));
    QFile file(xml);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<translations><item id=\"id_measurement_report_prefix\" tr=\"Report__\" /></translations>");
    // Closing writes out buffered data; the file must be complete before it is loaded as a
    // language.
    file.close();
    QVERIFY(TranslationManager::instance()->loadXml(xml));
    ReportEditor editor;
    editor.buildSimpleTemplate();
    // The translations are shared by the whole program, so English is restored before the
    // comparison: a failing comparison leaves the function at once and would hand the wrong texts
    // to later tests. Of "Report__" one underscore goes and "Report_" remains.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QCOMPARE(cellText(layoutTable(editor.document()), 0), QStringLiteral("Report_"));
}

void ReportTemplatesTest::buildClearsTheModifiedFlag()
{
    ReportEditor editor;
    editor.setEditMode(true);
    editor.insertPlainText(QStringLiteral("typed"));
    QVERIFY(editor.isModified());
    // The spy is attached after the typing, so the change to modified is not counted and the
    // single signal seen comes from the build. Edit mode must outlast the build.
    QSignalSpy modified(&editor, &ReportEditor::signalModifiedChanged);
    editor.buildSpecialtyTemplate();
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.first().first().toBool(), false);
    QVERIFY(editor.editMode());
    QVERIFY(!editor.isModified());
}

// Supplies main() with an application object, which the editor widget needs. The moc file is
// included below because the test class is declared in this source file and not in a header.
QTEST_MAIN(ReportTemplatesTest)
#include "test_report_templates.moc"
