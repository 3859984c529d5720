// A results table turned into the lines the office exports write.
#include "reports/ReportTableData.h"

#include "measure/ExpandableTableWidget.h"

// Turns a results table into plain data in one pass. fromTable first settles which columns are
// non-empty, then stores one entry for each row below the header: a layer name, the values of one
// item, or nothing for a row that is left out. Cell texts come from valueText, which takes the
// stored numbers unless the user edited the cell, and otherwise splits the text with cellParts and
// strips each part with withoutUnit.
QStringList ReportTableData::cellParts(const QString &text)
{
    // "3.1, 4.2" becomes two parts, while "(3, 4)" stays whole because its comma belongs to the
    // value.
    if (!text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('(')))
        return {text.trimmed()};
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        parts << part.trimmed();
    return parts;
}

QString ReportTableData::withoutUnit(QString text, const QString &unit)
{
    if (!unit.isEmpty())
        text.remove(unit, Qt::CaseSensitive);
    // Comes after the unit: a unit that itself holds this sign would no longer match once it was
    // gone. With the unit "mm", "5mm²" becomes "5²" and then "5".
    text.remove(QChar(0x00B2));
    return text;
}

QString ReportTableData::valueText(const QTableWidgetItem *cell, const QString &unit)
{
    if (!cell)
        return QString();
    // The measured numbers as the cell shows them; a text the user typed
    // over them loses its unit.
    const QVariant numbers = cell->data(ExpandableTableWidget::NumberTextsRole);
    if (numbers.isValid() && !cell->data(ExpandableTableWidget::EditedRole).toBool())
        return numbers.toStringList().join(QStringLiteral(", "));
    QStringList parts = cellParts(cell->text());
    for (QString &part : parts)
        part = withoutUnit(part, unit);
    return parts.join(QStringLiteral(", "));
}

ReportTableData ReportTableData::fromTable(const ExpandableTableWidget *table, const QString &unit)
{
    ReportTableData data;
    // A null table gives empty data with a row count of 0.
    if (!table)
        return data;
    data.rowCount = table->rowCount();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->isColumnEmpty(c))
            continue;
        data.nonEmptyColumns << c;
        // A column without a header item adds no text, so headers can be shorter than
        // nonEmptyColumns.
        if (const QTableWidgetItem *header = table->horizontalHeaderItem(c))
            data.headers << header->text();
    }
    // Row 0 is the header. Since skipped rows get an entry too, entries[i] describes table row i +
    // 1.
    for (int t = 1; t < table->rowCount(); ++t) {
        Entry entry;
        entry.tableRow = t;
        if (table->isLayerRow(t)) {
            // A layer without checked items keeps the kind Nothing.
            if (table->layerHasCheckedItems(t)) {
                entry.kind = Entry::Layer;
                entry.layerName = table->layerName(t);
            }
            data.entries << entry;
            continue;
        }
        // One line per shape: a cell of several values (an ellipse's two
        // diameters, a centre's x and y) keeps them together in its column.
        QVector<QString> cells(table->columnCount());
        bool dropped = false;
        for (int c = 0; c < table->columnCount() && !dropped; ++c) {
            if (c == 0 && table->hasRowBox(t)) {
                // An unchecked or disabled box drops the whole row: the loop ends and the entry
                // stays Nothing.
                dropped = !table->isRowBoxChecked(t) || !table->isRowBoxEnabled(t);
                cells[c] = table->rowBoxText(t).trimmed();
            } else if (const QTableWidgetItem *item = table->item(t, c)) {
                cells[c] = valueText(item, unit);
            }
        }
        if (dropped) {
            data.entries << entry;
            continue;
        }
        entry.kind = Entry::Item;
        QStringList line;
        // Missing cells give empty strings, which keeps the values aligned. With non-empty columns
        // 0, 2 and 5, position 1 holds column 2.
        for (int c : qAsConst(data.nonEmptyColumns))
            line << cells.at(c);
        entry.lines << line;
        data.entries << entry;
    }
    return data;
}
