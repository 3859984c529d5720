// The report editor's measurement table: inserting, rebuilding for another
// field choice, filling from measurement sources, and the formatting that
// row, column and typing edits get inside it.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"
#include "shapes/ResultColumns.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace {

// Invisible character that carries a header cell's field marker. It has to be removed before cell
// text is compared or tested for being blank.
const QChar ZeroWidthSpace(0x200B);
const QString UnitPlaceholder = QStringLiteral("{unit}");
// Followed by the field number: field 3 has the anchor "kt_mc_3". fillMeasurementTables() parses
// the number back out of the name.
const QString AnchorPrefix = QStringLiteral("kt_mc_");

QString anchorName(int field)
{
    return AnchorPrefix + QString::number(field);
}

// The cell's text without marker characters and outer blanks, so that it can be compared exactly
// with a field's placeholder.
QString cellPlainText(const QTextTableCell &cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().remove(ZeroWidthSpace).trimmed();
}

// Italic and colour are set explicitly although they look like defaults: when
// applyMeasurementCellFormat() merges this over grey italic placeholder text, the text turns
// upright and black.
QTextCharFormat textFormat(double pointSize, bool bold)
{
    QTextCharFormat format;
    format.setFontFamily(ReportEditor::reportFontFamily());
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? 75 : 50);
    format.setFontItalic(false);
    format.setForeground(Qt::black);
    return format;
}

QTextCharFormat placeholderFormat(double pointSize)
{
    QTextCharFormat format;
    format.setFontFamily(ReportEditor::reportFontFamily());
    format.setFontPointSize(pointSize);
    format.setFontItalic(true);
    format.setForeground(QColor(170, 170, 170));
    return format;
}

// The fragments inside one cell, in order.
template <typename Visit>
void forEachCellFragment(const QTextTableCell &cell, Visit visit)
{
    const int first = cell.firstCursorPosition().position();
    const int last = cell.lastCursorPosition().position();
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            // The visitor returns true to end the walk early, as soon as it has found what it
            // wants.
            if (fragment.position() >= first && fragment.position() < last && visit(fragment))
                return;
        }
    }
}

// Recognises a marker by its property or, failing that, by its anchor name. With anyField false an
// anchor counts only as "kt_mc_0", while the property counts for any field number in both modes.
bool isMarker(const QTextCharFormat &format, bool anyField)
{
    if (format.hasProperty(ReportEditor::MeasureFieldProperty))
        return true;
    if (!format.isAnchor())
        return false;
    for (const QString &name : format.anchorNames()) {
        if (anyField ? name.startsWith(AnchorPrefix) : name == anchorName(0))
            return true;
    }
    return false;
}

// Changes a copy of the cell's present format and writes it back, so borders and other properties
// stay. An empty brush removes the background property instead of storing a brush that paints
// nothing.
void setCellBackground(QTextTable *table, int row, int column, const QBrush &brush)
{
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    if (brush.style() == Qt::NoBrush)
        format.clearBackground();
    else
        format.setBackground(brush);
    cell.setFormat(format);
}

// Centres by default, but insertMeasurementTable() also uses it to align right and left. The other
// properties of the paragraph are kept.
void centreBlock(QTextCursor &cursor, Qt::Alignment alignment = Qt::AlignCenter)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(alignment);
    cursor.setBlockFormat(format);
}

// Needed after columns are added or removed, as the constraints hold one entry per column: four
// columns get 25 percent each. The guard avoids dividing by zero.
void equalColumnWidths(QTextTable *table)
{
    if (table->columns() < 1)
        return;
    QTextTableFormat format = table->format();
    format.setColumnWidthConstraints(QVector<QTextLength>(
        table->columns(), QTextLength(QTextLength::PercentageLength, 100.0 / table->columns())));
    table->setFormat(format);
}

} // namespace

QStringList ReportEditor::measurementHeaderTexts()
{
    QStringList titles;
    for (const ResultColumns::Column &field : ResultColumns::Table)
        titles.append(translated(field.textId));
    return titles;
}

// With unit "mm" a Plain field reads "title(mm)" and a Squared one "title(mm²)"; without a unit
// both are the bare title. Degrees and Radians ignore the unit. New tables pass "{unit}" itself as
// the unit, which leaves "title({unit})" for fillUnitPlaceholders() to complete. An unknown field
// gives an empty string.
QString ReportEditor::measurementHeaderText(int field, const QString &unit)
{
    using ResultColumns::UnitForm;
    if (!ResultColumns::isColumn(field))
        return QString();
    const ResultColumns::Column &entry = ResultColumns::Table[field];
    const QString title = translated(entry.textId);
    switch (entry.reportUnit) {
    case UnitForm::None:
        return title;
    case UnitForm::Plain:
        return unit.isEmpty() ? title : QStringLiteral("%1(%2)").arg(title, unit);
    case UnitForm::Squared:
        return unit.isEmpty() ? title : QStringLiteral("%1(%2%3)").arg(title, unit, QStringLiteral("²"));
    case UnitForm::Degrees:
        return QStringLiteral("%1(%2)").arg(title, QStringLiteral("°"));
    case UnitForm::Radians:
        return QStringLiteral("%1(rad)").arg(title);
    }
    return title;
}

// Spaces, no-break spaces and zero-width spaces count as blank; an image counts as content even
// without text.
bool ReportEditor::blockHasContent(const QTextBlock &block)
{
    QString text = block.text();
    text.remove(ZeroWidthSpace);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    if (!text.trimmed().isEmpty())
        return true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            return true;
    }
    return false;
}

// The first marked table in document order, or null. currentTable() gives the innermost table, so
// for a table nested in a template's layout table the measurement table is returned, not the
// layout around it.
QTextTable *ReportEditor::measurementTable() const
{
    QTextDocument *doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!isMarker(it.fragment().charFormat(), false))
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(it.fragment().position());
            if (QTextTable *table = cursor.currentTable())
                return table;
        }
    }
    return nullptr;
}

// Replaces the cell's content with an invisible marker followed by the visible title. The title
// itself carries no marker, so its wording and language play no part in finding the field again.
void ReportEditor::writeMeasurementHeaderCell(const QTextTableCell &cell, int field, const QString &unit,
                                              const QString &family)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    centreBlock(cursor);
    // The field number is stored twice, as a property and as an anchor name; readers try the
    // property first and fall back on the anchor.
    QTextCharFormat marker;
    marker.setProperty(MeasureFieldProperty, field);
    marker.setAnchor(true);
    marker.setAnchorNames({anchorName(field)});
    marker.setFontPointSize(7);
    // A character format needs a character to live on, hence the zero-width space.
    cursor.insertText(QString(ZeroWidthSpace), marker);
    QTextCharFormat title = textFormat(7, true);
    title.setFontFamily(family);
    cursor.insertText(measurementHeaderText(field, unit), title);
}

// Inserts at the editor's own cursor, so callers place that cursor first. The table has a header
// row with markers and a second row of placeholders that tells fillMeasurementTables() which field
// belongs to which column.
void ReportEditor::insertMeasurementTable(const QList<int> &fields)
{
    QTextDocument *doc = document();
    QTextCursor cursor = textCursor();
    // Inside a bordered table the insertion moves behind it, so tables do not end up nested in one
    // another. The templates' layout tables have border 0 and fail this test, which is why
    // insertion stays inside their cells.
    if (QTextTable *table = cursor.currentTable(); table && table->format().border() > 0) {
        // characterCount() - 1 is the last position a cursor can take; the clamp keeps a table at
        // the document's end from pushing the cursor past it.
        cursor.setPosition(std::max(0, std::min(table->lastPosition() + 1, doc->characterCount() - 1)));
        while (cursor.currentTable() == table) {
            if (!cursor.movePosition(QTextCursor::NextBlock))
                break;
        }
        // Text that follows the table is not split: the new table goes into a fresh paragraph
        // after it.
        if (blockHasContent(cursor.block())) {
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertBlock();
        }
        setTextCursor(cursor);
    }

    QList<int> columns = fields;
    // An empty choice means every field, not an empty table; it also keeps the width division
    // below from dividing by zero.
    if (columns.isEmpty()) {
        for (int field = 0; field < ResultColumns::Count; ++field)
            columns.append(field);
    }

    const QString family = reportFontFamily();
    cursor.beginEditBlock();
    // The unit line stands right-aligned above the table. The block opened after it would inherit
    // that alignment, so it is set back to left.
    centreBlock(cursor, Qt::AlignRight);
    cursor.insertText(translated("id_unit_label"), textFormat(8, false));
    QTextCharFormat unitFormat = placeholderFormat(8);
    cursor.insertText(UnitPlaceholder, unitFormat);
    cursor.insertBlock();
    centreBlock(cursor, Qt::AlignLeft);

    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(QVector<QTextLength>(
        columns.size(), QTextLength(QTextLength::PercentageLength, 100.0 / columns.size())));
    QTextTable *table = cursor.insertTable(2, columns.size(), format);
    for (int i = 0; i < columns.size(); ++i) {
        const int field = columns.at(i);
        setCellBackground(table, 0, i, QColor(232, 232, 232));
        writeMeasurementHeaderCell(table->cellAt(0, i), field, UnitPlaceholder, family);
        setCellBackground(table, 1, i, QColor(245, 245, 245));
        QTextCursor cell = table->cellAt(1, i).firstCursorPosition();
        centreBlock(cell);
        if (ResultColumns::isColumn(field))
            cell.insertText(ResultColumns::placeholder(field), placeholderFormat(6));
    }
    cursor.endEditBlock();
    // insertTable() moved the cursor into the table's first cell, so the editor's caret ends up in
    // the first header cell, not behind the table.
    setTextCursor(cursor);
}

// Replaces each marked table, together with its unit line, by a new one with the given fields.
// Values already filled in are not carried over: the new table has placeholders again.
void ReportEditor::updateMeasurementTables(const QList<int> &fields)
{
    QTextDocument *doc = document();
    QList<QTextTable *> tables;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!isMarker(it.fragment().charFormat(), true))
                continue;
            QTextCursor cursor(doc);
            cursor.setPosition(it.fragment().position());
            QTextTable *table = cursor.currentTable();
            // A table has a marker in several header cells; the check keeps it from being listed,
            // and later removed, more than once.
            if (table && !tables.contains(table))
                tables.append(table);
        }
    }

    const QString label = translated("id_unit_label");
    QList<QPair<int, int>> ranges;
    for (QTextTable *table : tables) {
        // firstPosition() lies inside the table; one position earlier is the character that opens
        // it, so the removal takes the whole table and not just its text.
        int start = std::max(0, table->firstPosition() - 1);
        // Insertion writes its own unit line, so the old one must go too or the lines would pile
        // up. A line still holding "{unit}" is recognised by that, one already filled in by its
        // label; the first other paragraph ends the search.
        for (QTextBlock block = doc->findBlock(start).previous(); block.isValid(); block = block.previous()) {
            QString text = block.text();
            text.remove(ZeroWidthSpace);
            text.replace(QChar(0x00A0), QLatin1Char(' '));
            text = text.trimmed();
            if (!text.contains(UnitPlaceholder) && !text.startsWith(label))
                break;
            start = block.position();
        }
        const int end = std::min(table->lastPosition() + 1, doc->characterCount() - 1);
        if (start < end)
            ranges.append({start, end});
    }
    // Working from the end of the document backwards keeps the positions still to come valid. With
    // ranges 40 to 120 and 300 to 410, replacing the second first leaves 40 and 120 untouched.
    std::sort(ranges.begin(), ranges.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

    // A QTextCursor is adjusted as the document changes, so this copy remains usable after the
    // replacements.
    const QTextCursor saved = textCursor();
    QTextCursor cursor(doc);
    // The edit blocks of insertMeasurementTable() nest inside this one, so a single undo takes
    // back the whole rebuild.
    cursor.beginEditBlock();
    for (const auto &range : ranges) {
        QTextCursor remover(doc);
        remover.setPosition(range.first);
        remover.setPosition(range.second, QTextCursor::KeepAnchor);
        remover.removeSelectedText();
        // insertMeasurementTable() works at the editor's cursor, so that cursor must first go
        // where the old table was.
        setTextCursor(remover);
        insertMeasurementTable(fields);
    }
    cursor.endEditBlock();
    setTextCursor(saved);
}

// Replaces "{unit}" in the whole document, unit line and header titles alike. A blank unit changes
// nothing, so a later call can still fill the placeholders.
void ReportEditor::fillUnitPlaceholders(const QString &unit)
{
    const QString text = unit.trimmed();
    if (text.isEmpty())
        return;
    QTextDocument *doc = document();
    QTextCursor block(doc);
    block.beginEditBlock();
    QTextCursor found = doc->find(UnitPlaceholder, 0);
    while (!found.isNull()) {
        // Size and weight come from the placeholder, so a bold header stays bold; only the italic
        // and grey of an unfilled field are dropped.
        QTextCharFormat format = found.charFormat();
        format.setFontItalic(false);
        format.setForeground(Qt::black);
        found.insertText(text, format);
        // The search goes on behind the inserted text, so it ends even if the unit itself contains
        // the placeholder.
        found = doc->find(UnitPlaceholder, found);
    }
    block.endEditBlock();
}

// Fills the first measurement table with one row per measured row, in the order of the sources.
// Two sources with 2 and 3 rows give a table of 6 rows, header included.
void ReportEditor::fillMeasurementTables(const QList<MeasurementSource> &sources)
{
    // The report has one unit: the first source with a non-blank one decides it for the whole
    // document.
    QString unit;
    for (const MeasurementSource &source : sources) {
        if (!source.unit.trimmed().isEmpty()) {
            unit = source.unit.trimmed();
            break;
        }
    }
    fillUnitPlaceholders(unit);
    QTextTable *table = measurementTable();
    if (!table)
        return;

    QTextCursor editBlock(document());
    editBlock.beginEditBlock();
    // Maps column to field number. It must be complete before the rows are removed, as the
    // placeholders in row 1 go with them.
    QMap<int, int> fieldOfColumn;
    if (table->rows() >= 2) {
        for (int column = 0; column < table->columns(); ++column) {
            const QString text = cellPlainText(table->cellAt(1, column));
            for (int field = 0; field < ResultColumns::Count; ++field) {
                if (text == ResultColumns::placeholder(field)) {
                    fieldOfColumn.insert(column, field);
                    break;
                }
            }
        }
    }
    // Without any placeholder in row 1, for instance after an earlier fill replaced them with
    // values, the header markers name the fields. If even one placeholder was recognised, this
    // step is skipped and unrecognised columns stay empty.
    if (fieldOfColumn.isEmpty()) {
        static const QRegularExpression anchorPattern(QStringLiteral("^%1(\\d+)$").arg(AnchorPrefix));
        for (int column = 0; column < table->columns(); ++column) {
            int field = -1;
            forEachCellFragment(table->cellAt(0, column), [&field](const QTextFragment &fragment) {
                if (fragment.charFormat().hasProperty(MeasureFieldProperty)) {
                    field = fragment.charFormat().intProperty(MeasureFieldProperty);
                    return true;
                }
                return false;
            });
            // A marker without the property is read from its anchor name: "kt_mc_4" gives field 4.
            if (field < 0) {
                forEachCellFragment(table->cellAt(0, column), [&field](const QTextFragment &fragment) {
                    if (!fragment.charFormat().isAnchor())
                        return false;
                    for (const QString &name : fragment.charFormat().anchorNames()) {
                        const QRegularExpressionMatch match = anchorPattern.match(name.trimmed());
                        if (match.hasMatch()) {
                            field = match.captured(1).toInt();
                            return true;
                        }
                    }
                    return false;
                });
            }
            if (field >= 0)
                fieldOfColumn.insert(column, field);
        }
    }

    // Edit mode is off while the rows are rebuilt, then returns to the value it had rather than
    // simply to true.
    const bool editMode = m_editMode;
    m_editMode = false;
    setUpdatesEnabled(false);
    // The header stays, as it holds the markers that a later fill needs. Removing the old rows
    // makes a second fill replace the values instead of adding to them.
    while (table->rows() > 1)
        table->removeRows(1, 1);
    const QTextCharFormat valueFormat = textFormat(7, false);
    for (const MeasurementSource &source : sources) {
        for (const QMap<int, QString> &row : source.rows) {
            table->appendRows(1);
            const int r = table->rows() - 1;
            for (auto it = fieldOfColumn.cbegin(); it != fieldOfColumn.cend(); ++it) {
                QTextCursor cell = table->cellAt(r, it.key()).firstCursorPosition();
                centreBlock(cell);
                // A field missing from the row's map yields an empty string, so its cell stays
                // blank.
                cell.insertText(row.value(it.value()), valueFormat);
            }
        }
    }
    editBlock.endEditBlock();
    setUpdatesEnabled(true);
    m_editMode = editMode;
}

// Gives a body row the look of a filled one, without background. Calls for another table or a row
// out of range do nothing.
void ReportEditor::formatMeasurementRow(QTextTable *table, int row)
{
    if (!table || table != measurementTable() || row < 0 || row >= table->rows())
        return;
    const QTextCharFormat body = textFormat(7, false);
    for (int column = 0; column < table->columns(); ++column) {
        setCellBackground(table, row, column, Qt::NoBrush);
        QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
        centreBlock(cell);
        // An empty cell keeps a format only through text that carried it.
        cell.insertText(QString(ZeroWidthSpace), body);
        cell.deletePreviousChar();
        // Sets the format that typing into the still empty paragraph will start with.
        cell.setBlockCharFormat(body);
    }
}

// The column is clamped, so an index equal to the column count appends at the right. In the
// measurement table the new cells get the table's look but no field marker.
void ReportEditor::insertTableColumn(QTextTable *table, int column)
{
    if (!table)
        return;
    const bool measurement = table == measurementTable();
    column = std::clamp(column, 0, table->columns());
    QTextCursor block(document());
    block.beginEditBlock();
    table->insertColumns(column, 1);
    equalColumnWidths(table);
    if (measurement) {
        for (int row = 0; row < table->rows(); ++row) {
            setCellBackground(table, row, column, row == 0 ? QBrush(QColor(232, 232, 232)) : QBrush(Qt::NoBrush));
            QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
            centreBlock(cell);
            // The header row is bold, as in writeMeasurementHeaderCell(); the other rows use the
            // plain weight.
            const QTextCharFormat format = textFormat(7, row == 0);
            cell.insertText(QString(ZeroWidthSpace), format);
            cell.deletePreviousChar();
            cell.setBlockCharFormat(format);
        }
    }
    block.endEditBlock();
}

// Columns that remain share the full width again: going from five to four takes each from 20 to 25
// percent.
void ReportEditor::deleteTableColumn(QTextTable *table, int column)
{
    if (!table || column < 0 || column >= table->columns())
        return;
    QTextCursor block(document());
    block.beginEditBlock();
    table->removeColumns(column, 1);
    if (table->columns() > 0)
        equalColumnWidths(table);
    block.endEditBlock();
}

void ReportEditor::applyMeasurementCellFormat()
{
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table || table != measurementTable())
        return;
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid())
        return;
    const QTextCharFormat format = textFormat(7, cell.row() == 0);
    // Merging rather than setting leaves properties this format lacks in place, so a selected
    // marker character keeps its field number and anchor.
    cursor.mergeCharFormat(format);
    // Covers text typed next, which the merge into existing text does not reach.
    setCurrentCharFormat(format);
    // The mask drops the vertical part, so a paragraph set to Qt::AlignCenter also counts as
    // centred. Without the test each call would write a block format that changes nothing.
    if ((cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask) != Qt::AlignHCenter)
        centreBlock(cursor, Qt::AlignHCenter);
    setTextCursor(cursor);
}
