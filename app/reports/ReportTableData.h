// ReportTableData: a results table as the office exports write it, read
// once from the view's table on the GUI thread: the exported header texts,
// the non-empty columns, and per table row either a layer name or the
// lines of an item.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ExpandableTableWidget;
class QTableWidgetItem;

struct ReportTableData
{
    struct Entry
    {
        enum Kind { Nothing, Layer, Item };
        Kind kind = Nothing;
        QString layerName;
        // lines[0][j]: the j-th non-empty column's values without unit and
        // "²", several values joined with ", "; one line per shape.
        QVector<QStringList> lines;
        // The table row (1 = first row under the header).
        int tableRow = 0;
    };

    // The table's row count including its header row 0.
    int rowCount = 0;
    // Texts of the columns with a header item that are not empty.
    QStringList headers;
    // Columns that are not empty, in order.
    QList<int> nonEmptyColumns;
    QVector<Entry> entries;

    // Splits one cell text into its lines: at "," unless it holds "(",
    // parts trimmed, empty parts dropped.
    static QStringList cellParts(const QString &text);
    // Removes the unit text and then every "²" (case-sensitive).
    static QString withoutUnit(QString text, const QString &unit);
    // A value cell's numbers without unit, several joined with ", ".
    static QString valueText(const QTableWidgetItem *cell, const QString &unit);
    static ReportTableData fromTable(const ExpandableTableWidget *table, const QString &unit);
};
