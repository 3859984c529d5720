// OfficeReportFiller: fills an opened spreadsheet or word-processor
// template with one tab's results table, unit, date and time and picture,
// through the office member calls of OfficeWorkbook and OfficeWordDocument.
#pragma once

#include <QRectF>
#include <QSize>

#include "reports/ReportTableData.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class OfficeWorkbook;
class OfficeWordDocument;

class OfficeReportFiller
{
public:
    // Placeholder search area of a sheet: at most this many rows and columns.
    static constexpr int SearchLimit = 60;

    // Table at "{{MH}}", unit at "{{UNIT}}" and the first date cell, on every
    // sheet; false only when the workbook has no sheets.
    static bool fillWorkbookTable(OfficeWorkbook &book, const ReportTableData &table, const QString &unit,
                                  const QString &unitLabel, const QDateTime &now);
    // Whether the row below row holds a picture anchored there or text from
    // column first up to the search limit.
    static bool isRowOccupied(const OfficeWorkbook &book, int sheet, int row, int first);
    // Replaces the first "{{IP}}" picture of every sheet by image.
    static void fillWorkbookPictures(OfficeWorkbook &book, const QImage &image);
    // The largest box of the picture's aspect inside the frame, centred in
    // it: a specimen is never stretched to the frame's shape.
    static QRectF fittedPictureBox(const QSize &picture, const QRectF &frame);
    // Table in the first table holding "{{MH}}", then the date fields and the
    // unit ("unitWord:unit").
    static void fillDocumentTable(OfficeWordDocument &doc, const ReportTableData &table, const QString &unit,
                                  const QString &unitWord, const QDateTime &now);
    // Replaces the first inline picture marked "{{IP}}" by image.
    static void fillDocumentPictures(OfficeWordDocument &doc, const QImage &image);

    // The six date and time placeholders with their values, in order.
    static QList<QPair<QString, QString>> dateFields(const QDateTime &now);
};
