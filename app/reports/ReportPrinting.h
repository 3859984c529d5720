// Putting a report on paper: the print layout (A4 without printer margins),
// the printer set-up, the narrowing of image-slot tables wider than the
// page, and the painting of a document page by page with its measurement
// table painted row by row (TablePagination.h). Free functions, GUI thread.
#pragma once

#include <QSizeF>
#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QTextDocument;
class QTextTable;

struct ReportPrintLayout {
    int markerProperty = 0;
    QString anchorPrefix;
    double pageWidthMm = 210;
    double pageHeightMm = 297;
    double lineHeight = 18;
    double defaultPointSize = 7;
    double cellPaddingX = 1;
    double minTextTop = 1;
    double borderWidth = 0.35;
    QVector<double> columnWidths;
    QString fontFamily;
};

// A fresh layout for one rendering.
ReportPrintLayout defaultPrintLayout();
// The page in points (72 per inch) from the layout's millimetres.
QSizeF pageSizePoints(const ReportPrintLayout &layout);
// The A4 page width in points, also the widest a new slot row may be.
double pageTextWidth();
// A4 with zero margins (the print library's printers print the full page).
void configurePrinter(QPagedPaintDevice *printer);
void fitSlotTablesToPage(QTextDocument *document);
void fitSlotTableToWidth(QTextTable *table, double width);
void paginateAndPaint(QTextDocument *document, QPagedPaintDevice *printer, const ReportPrintLayout &layout);
