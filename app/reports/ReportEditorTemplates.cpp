// The two report templates built into the program: the measurement report
// and the specialty examination report, built as documents in the editor
// with every text taken from the current language.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

// Formats the cursor's current paragraph and inserts into it without opening a new one, so callers
// add insertBlock() between lines. The cursor is taken by reference and ends behind the text.
void insertTemplateText(const QString &family, QTextCursor &cursor, const QString &text, double pointSize, bool bold,
                        Qt::Alignment alignment)
{
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    QTextCharFormat format;
    format.setFontFamily(family);
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? 75 : 50);
    format.setForeground(Qt::black);
    format.setProperty(ReportEditor::ImageSlotProperty, false);
    cursor.insertText(text, format);
}

// A full-width horizontal rule: a one-cell table with only a bottom border.
// The cursor ends after it.
void insertSeparatorLine(QTextCursor &cursor)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable *table = cursor.insertTable(1, 1, format);
    QTextTableCell cell = table->cellAt(0, 0);
    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
    cellFormat.setTopBorder(0);
    cellFormat.setLeftBorder(0);
    cellFormat.setRightBorder(0);
    cellFormat.setBottomBorder(1);
    cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cellFormat.setBottomBorderBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    cell.setFormat(cellFormat);
    // A transparent one-point space keeps the row thin; an empty cell would be as high as a line
    // in the default font.
    QTextCharFormat space;
    space.setFontPointSize(1);
    space.setForeground(QColor(0, 0, 0, 0));
    QTextCursor inside = cell.firstCursorPosition();
    inside.insertText(QStringLiteral(" "), space);
    // insertTable() left the cursor inside the rule's cell. Without this step, text written next
    // would land there instead of below the line.
    cursor.setPosition(table->lastPosition() + 1);
}

// One borderless column at the document's start, one row per section of the report. Border 0
// matters: insertMeasurementTable() leaves tables that have a border, but stays within this one.
QTextTable *insertLayoutTable(QTextDocument *document, int rows)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::Start);
    return cursor.insertTable(rows, 1, format);
}

// Drops a single underscore, so a prefix such as "Report_" can serve as the title "Report".
QString withoutTrailingUnderscore(QString text)
{
    if (text.endsWith(QLatin1Char('_')))
        text.chop(1);
    return text;
}

// The language file may carry the brackets already; they are not doubled.
QString bracketed(const QString &text)
{
    if (text.startsWith(QChar(0x3010)) && text.endsWith(QChar(0x3011)))
        return text;
    return QStringLiteral("\u3010%1\u3011").arg(text);
}

// Field numbers, giving six columns. They include field 0, whose anchor name isMarker() accepts in
// both of its modes.
const QList<int> TemplateFields = {0, 1, 2, 3, 4, 5};

} // namespace

// Empties the document and sets page and margins; both templates start here. The text area is 595
// - 30 - 30 = 535 units wide for the measurement report and 595 - 30 - 42 = 523 for the specialty
// report.
void ReportEditor::resetTemplatePage(double rightMargin)
{
    // Slot names are made from this counter, so it restarts with the empty document and the
    // template's first picture is slot 0 again.
    m_slotCount = 0;
    QTextDocument *doc = document();
    doc->clear();
    doc->setPageSize(QSizeF(595, 842));
    doc->setTextWidth(595);
    doc->setDefaultFont(QFont(reportFontFamily(), 10));
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setLeftMargin(30);
    root.setRightMargin(rightMargin);
    root.setTopMargin(28);
    root.setBottomMargin(28);
    doc->rootFrame()->setFrameFormat(root);
}

// Builds the measurement report in seven rows: title, rule, author and title fields, picture,
// result heading, measurement table, and date line. Whatever the editor held before is discarded.
void ReportEditor::buildSimpleTemplate()
{
    const bool editMode = m_editMode;
    m_editMode = false;
    const QString family = reportFontFamily();
    resetTemplatePage(30);
    QTextTable *layout = insertLayoutTable(document(), 7);
    // Looks the cell up afresh at each use, since positions further down move as the rows above
    // are filled.
    const auto cell = [layout](int row) { return layout->cellAt(row, 0).firstCursorPosition(); };

    QTextCursor cursor = cell(0);
    insertTemplateText(family, cursor, withoutTrailingUnderscore(translated("id_measurement_report_prefix")), 18, true,
                       Qt::AlignCenter);
    cursor = cell(1);
    insertSeparatorLine(cursor);
    cursor = cell(2);
    insertTemplateText(family, cursor,
                       translated("id_report_field_author") + QStringLiteral("\t\t\t")
                           + translated("id_report_field_title"),
                       11, false, Qt::AlignLeft);

    cursor = cell(3);
    const int index = m_slotCount++;
    // The placeholder picture is registered under the slot's name before an image refers to that
    // name. The index counts from 0 while its label counts from 1.
    document()->addResource(QTextDocument::ImageResource, QUrl(slotName(index)),
                            slotPlaceholderImage(260, 195, translated("id_image_slot_label").arg(1)));
    QTextImageFormat image;
    image.setName(slotName(index));
    image.setWidth(260);
    image.setHeight(195);
    // The image itself carries its slot number and the box of 260 by 195, so these stay with it in
    // the document apart from its current width and height.
    image.setProperty(SlotIndexProperty, index);
    image.setProperty(ImageSlotProperty, true);
    image.setProperty(SlotBoxWidthProperty, 260.0);
    image.setProperty(SlotBoxHeightProperty, 195.0);
    cursor.insertImage(image);

    cursor = cell(4);
    insertTemplateText(family, cursor, bracketed(translated("id_measurement_result")), 12, true, Qt::AlignLeft);

    // insertMeasurementTable() takes no position, so the editor's cursor chooses the row.
    setTextCursor(cell(5));
    insertMeasurementTable(TemplateFields);
    // This is the cursor that insertMeasurementTable() leaves in the table's first header cell. It
    // is put back at the end so that the caret starts there.
    const QTextCursor afterTable = textCursor();

    cursor = cell(6);
    insertSeparatorLine(cursor);
    // Continues below the rule in the same cell; the tabs push the date towards the right.
    insertTemplateText(family, cursor, QStringLiteral("\t\t\t\t"), 11, false, Qt::AlignLeft);
    QTextCharFormat label;
    label.setFontFamily(family);
    label.setFontPointSize(10);
    label.setFontWeight(50);
    label.setForeground(Qt::black);
    cursor.insertText(translated("id_template_field_report_date"), label);
    QTextCharFormat date = label;
    date.setFontPointSize(8);
    // The date goes in as literal placeholder text; nothing is filled in while the template is
    // built.
    cursor.insertText(QStringLiteral("{Y}/{m}/{D} {H}:{M}:{S}"), date);

    setTextCursor(afterTable);
    // The finished template is the starting point: undo cannot take it apart, and clearModified()
    // at the end keeps its construction from counting as an edit.
    document()->clearUndoRedoStacks();
    m_editMode = editMode;
    clearModified();
}

// Builds the specialty report in ten rows: heading, rule, patient fields, findings with their
// hint, two pictures, conclusion with its hint, measurement table, and signature line. It follows
// the same order of reset, filling and clean-up as buildSimpleTemplate().
void ReportEditor::buildSpecialtyTemplate()
{
    const bool editMode = m_editMode;
    m_editMode = false;
    const QString family = reportFontFamily();
    resetTemplatePage(42);
    QTextTable *layout = insertLayoutTable(document(), 10);
    const auto cell = [layout](int row) { return layout->cellAt(row, 0).firstCursorPosition(); };

    QTextCursor cursor = cell(0);
    insertTemplateText(family, cursor, translated("id_template_hospital_name"), 16, true, Qt::AlignCenter);
    cursor.insertBlock();
    insertTemplateText(family, cursor, translated("id_template_department_name"), 11, false, Qt::AlignCenter);
    cursor.insertBlock();
    insertTemplateText(family, cursor, translated("id_template_report_title"), 13, true, Qt::AlignCenter);

    cursor = cell(1);
    insertSeparatorLine(cursor);

    cursor = cell(2);
    // Each pair shares one line, separated by tabs; a null second entry leaves the rest of its
    // line empty.
    const QPair<const char *, const char *> fields[] = {
        {"id_template_field_name", "id_template_field_id"},
        {"id_template_field_age", "id_template_field_gender"},
        {"id_template_field_submit_date", "id_template_field_report_date"},
        {"id_template_field_clinical_diagnosis", nullptr},
    };
    for (const auto &pair : fields) {
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        // The block is opened before the text, so the cell begins with an empty paragraph: four
        // field lines make five paragraphs.
        cursor.insertBlock(left);
        insertTemplateText(family, cursor,
                           translated(pair.first) + QStringLiteral("\t\t\t")
                               + (pair.second ? translated(pair.second) : QString()),
                           9, false, Qt::AlignLeft);
    }

    cursor = cell(3);
    insertTemplateText(family, cursor, translated("id_template_section_findings"), 10, true, Qt::AlignLeft);
    cursor = cell(4);
    insertTemplateText(family, cursor, translated("id_template_hint_findings"), 10, false, Qt::AlignLeft);

    cursor = cell(5);
    cursor.setBlockFormat(QTextBlockFormat());
    const char *const labels[] = {"id_template_left_image", "id_template_right_image"};
    // Two pictures of 220 take 440 of the 523 units between the margins, which leaves room for the
    // gap and the cell padding on one line.
    for (int i = 0; i < 2; ++i) {
        const int index = m_slotCount++;
        document()->addResource(QTextDocument::ImageResource, QUrl(slotName(index)),
                                slotPlaceholderImage(220, 165, translated(labels[i])));
        QTextImageFormat image;
        image.setName(slotName(index));
        image.setWidth(220);
        image.setHeight(165);
        cursor.insertImage(image);
        if (i == 0) {
            QTextCharFormat gap;
            gap.setFontPointSize(10);
            gap.setForeground(QColor(0, 0, 0, 0));
            // No-break spaces, because ordinary ones would allow a line break between the two
            // pictures.
            cursor.insertText(QString(6, QChar(0x00A0)), gap);
        }
    }

    cursor = cell(6);
    insertTemplateText(family, cursor, translated("id_template_section_conclusion"), 10, true, Qt::AlignLeft);
    cursor = cell(7);
    insertTemplateText(family, cursor, translated("id_template_hint_conclusion"), 10, false, Qt::AlignLeft);

    // Row 8 belongs to a borderless table, so the measurement table is placed in this cell and not
    // behind the layout.
    setTextCursor(cell(8));
    insertMeasurementTable(TemplateFields);
    const QTextCursor afterTable = textCursor();

    cursor = cell(9);
    insertSeparatorLine(cursor);
    insertTemplateText(family, cursor, translated("id_template_signature_line"), 10, false, Qt::AlignLeft);

    setTextCursor(afterTable);
    document()->clearUndoRedoStacks();
    // Restored to the value found on entry, so building the template does not switch editing on or
    // off.
    m_editMode = editMode;
    clearModified();
}
