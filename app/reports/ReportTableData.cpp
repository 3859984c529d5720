// A results table turned into the lines the office exports write.
#include "reports/ReportTableData.h"

#include "measure/ExpandableTableWidget.h"


#include <algorithm>

QStringList ReportTableData::cellParts(const QString &text)
{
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
    text.remove(QChar(0x00B2));
    return text;
}

ReportTableData ReportTableData::fromTable(const ExpandableTableWidget *table, const QString &unit)
{
    ReportTableData data;
    if (!table)
        return data;
    data.rowCount = table->rowCount();
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->isColumnEmpty(c))
            continue;
        data.nonEmptyColumns << c;
        if (const QTableWidgetItem *header = table->horizontalHeaderItem(c))
            data.headers << header->text();
    }
    for (int t = 1; t < table->rowCount(); ++t) {
        Entry entry;
        entry.tableRow = t;
        if (table->isLayerRow(t)) {
            if (table->layerHasCheckedItems(t)) {
                entry.kind = Entry::Layer;
                entry.layerName = table->layerName(t);
            }
            data.entries << entry;
            continue;
        }
        QVector<QStringList> parts(table->columnCount());
        bool dropped = false;
        for (int c = 0; c < table->columnCount() && !dropped; ++c) {
            QString text;
            if (c == 0 && table->hasRowBox(t)) {
                dropped = !table->isRowBoxChecked(t) || !table->isRowBoxEnabled(t);
                text = table->rowBoxText(t);
            } else if (const QTableWidgetItem *item = table->item(t, c)) {
                text = item->text();
            }
            parts[c] = cellParts(text);
        }
        if (dropped) {
            data.entries << entry;
            continue;
        }
        int lineCount = 1;
        for (const QStringList &p : parts)
            lineCount = std::max(lineCount, int(p.size()));
        entry.kind = Entry::Item;
        for (int i = 0; i < lineCount; ++i) {
            QStringList line;
            for (int c : qAsConst(data.nonEmptyColumns))
                line << withoutUnit(parts.at(c).value(i), unit);
            entry.lines << line;
        }
        data.entries << entry;
    }
    return data;
}
