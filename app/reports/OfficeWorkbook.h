// OfficeWorkbook: an opened spreadsheet as the report export drives it, one
// member per call made on the office application's workbook (its sheets,
// cells, ranges and shapes). Rows, columns, sheets and shapes are 1-based.
#pragma once

#include "reports/OfficeShapeInfo.h"

#include <QString>

class OfficeWorkbook
{
public:
    virtual ~OfficeWorkbook() = default;

    // "Sheets" / "Count".
    virtual int sheetCount() const = 0;
    // "UsedRange" / "Rows" and "Columns" / "Count" (0 for an empty sheet).
    virtual int usedRowCount(int sheet) const = 0;
    virtual int usedColumnCount(int sheet) const = 0;
    // "Cells(int,int)" / "Value2" read as text.
    virtual QString cellValue(int sheet, int row, int column) const = 0;
    // "Value2" written as text.
    virtual void setCellValue(int sheet, int row, int column, const QString &text) = 0;
    // "HorizontalAlignment" -4131.
    virtual void setCellLeftAligned(int sheet, int row, int column) = 0;
    // "Range(const QString&)" / "Insert(int)" with -4161: the cells of the
    // range and right of it move right by the range's width.
    virtual bool insertRangeShiftRight(int sheet, const QString &range) = 0;
    // "Rows(int)" / "Insert()": a row above row, content moving down.
    virtual void insertRow(int sheet, int row) = 0;
    // "Range(cell, cell)" / "Borders" / "LineStyle" 1 and "Weight" 2.
    virtual void setThinBorders(int sheet, int row1, int column1, int row2, int column2) = 0;
    // "Shapes" / "Count", "Item(int)" with the members read of a shape.
    virtual int shapeCount(int sheet) const = 0;
    virtual OfficeShapeInfo shape(int sheet, int index) const = 0;
    // Shape "Delete()".
    virtual void deleteShape(int sheet, int index) = 0;
    // "Shapes" / "AddPicture" (not linked, saved with the file) into the box.
    virtual bool addPicture(int sheet, const QString &file, double left, double top, double width,
                            double height) = 0;
    // "Close(bool)": true saves the file in place.
    virtual bool close(bool save, QString *error = nullptr) = 0;
};
