// OfficeWordDocument: an opened word-processor document as the report
// export drives it, one member per call made on the office application's
// document (its tables, find and inline pictures). Tables, rows, columns
// and shapes are 1-based.
#pragma once

#include "reports/OfficeShapeInfo.h"

#include <QString>

class OfficeWordDocument
{
public:
    virtual ~OfficeWordDocument() = default;

    // "Tables" / "Count".
    virtual int tableCount() const = 0;
    // Table "Range" / "Find" / "Execute(const QString&)" (ignoring case).
    virtual bool tableContains(int table, const QString &text) const = 0;
    // Table "Rows" and "Columns" / "Count".
    virtual int tableRowCount(int table) const = 0;
    virtual int tableColumnCount(int table) const = 0;
    // "Rows" / "Add()" and "Columns" / "Add()": appended at the end.
    virtual void addTableRow(int table) = 0;
    virtual void addTableColumn(int table) = 0;
    // "Cell(int,int)" / "Range" / "Text"; false when the cell is missing.
    virtual bool hasCell(int table, int row, int column) const = 0;
    virtual QString cellText(int table, int row, int column) const = 0;
    virtual bool setCellText(int table, int row, int column, const QString &text) = 0;
    // "AutoFitBehavior(int)" with 1.
    virtual void autoFitToContent(int table) = 0;
    // "Content" / "Find" with "Forward" true, "MatchCase" false, "Wrap" 1,
    // "Execute()", then "Text" of the found range: the first occurrence.
    virtual bool replaceFirst(const QString &text, const QString &value) = 0;
    // "InlineShapes" / "Count", "Item(int)".
    virtual int inlineShapeCount() const = 0;
    virtual OfficeShapeInfo inlineShape(int index) const = 0;
    // The shape's "Range" / "InlineShapes" / "AddPicture", "Delete()" on the
    // old shape and "Width"/"Height" of the new one: the picture takes the
    // old one's place in the text.
    virtual bool replaceInlineShapeWithPicture(int index, const QString &file, double width, double height) = 0;
    // "Close(bool)": true saves the file in place.
    virtual bool close(bool save, QString *error = nullptr) = 0;
};
