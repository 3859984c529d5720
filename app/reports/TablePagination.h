// The measurement table on paper: taken out of the printed copy, replaced by
// invisible spacer lines of the same height, and painted row by row so that
// no row is split and a row that does not fit starts the next page.
#pragma once

#include "reports/ReportPrinting.h"

#include <QStringList>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QVector>

class QFont;
class QPainter;
class QTextDocument;
class QTextTable;
class QTextTableCell;

struct PrintedCell {
    QString text;
    QStringList lines;
    QTextCharFormat charFormat;
    QTextTableCellFormat cellFormat;
};

struct PrintedRow {
    QVector<PrintedCell> cells;
    double height = 0;
};

struct TablePaginationState {
    ReportPrintLayout layout;
    QTextTableFormat tableFormat;
    QVector<PrintedRow> rows;
    QVector<double> columnWidths;
    int columns = 0;
    int firstPosition = 0;
    int lastPosition = 0;
    double left = 0;
    double top = 0;
    double width = 0;
};

// Where one row lands: its page and its offset from that page's top.
struct RowPlacement {
    int page = 0;
    double y = 0;
};

QTextTable *findMarkedTable(QTextDocument *document, const ReportPrintLayout &layout);
bool extractMeasurementTable(TablePaginationState &state, QTextDocument *document);
QTextCharFormat cellTextFormat(const QTextTableCell &cell);
QVector<double> tableColumnWidths(const TablePaginationState &state, const QTextTableFormat &format, int columns,
                                  double width);
QStringList wrapCellText(const QString &text, const QFont &font, double maxWidth);
// Places rows of the given heights, the first starting at top, on pages of height H.
QVector<RowPlacement> placeRows(double top, const QVector<double> &heights, double pageHeight);
QVector<RowPlacement> placeRows(const TablePaginationState &state, double pageHeight);
void replaceTableWithSpacers(TablePaginationState &state, QTextDocument *document, double pageHeight);
QFont cellPaintFont(const ReportPrintLayout &layout, const QTextCharFormat &format, double scale);
void paintTableRow(const TablePaginationState &state, QPainter *painter, int row, double y, double height);
