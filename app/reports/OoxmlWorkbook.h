// OoxmlWorkbook: a ".xlsx" file edited directly in its parts (sheet cells,
// shared strings, styles, drawings), standing in for the office
// application's workbook.
#pragma once

#include "reports/OfficeWorkbook.h"
#include "reports/OoxmlPackage.h"

#include <QDomDocument>
#include <QHash>
#include <QVector>

#include <functional>
#include <memory>

class OoxmlWorkbook : public OfficeWorkbook
{
public:
    // "Workbooks" / "Open": null with an error when the file is no workbook.
    static std::unique_ptr<OoxmlWorkbook> open(const QString &path, QString *error);

    int sheetCount() const override;
    int usedRowCount(int sheet) const override;
    int usedColumnCount(int sheet) const override;
    QString cellValue(int sheet, int row, int column) const override;
    void setCellValue(int sheet, int row, int column, const QString &text) override;
    void setCellLeftAligned(int sheet, int row, int column) override;
    bool insertRangeShiftRight(int sheet, const QString &range) override;
    void insertRow(int sheet, int row) override;
    void setThinBorders(int sheet, int row1, int column1, int row2, int column2) override;
    int shapeCount(int sheet) const override;
    OfficeShapeInfo shape(int sheet, int index) const override;
    void deleteShape(int sheet, int index) override;
    bool addPicture(int sheet, const QString &file, double left, double top, double width, double height) override;
    bool close(bool save, QString *error = nullptr) override;

    // The last row and column holding a cell (0 for an empty sheet).
    int lastUsedRow(int sheet) const;
    int lastUsedColumn(int sheet) const;

    // A new workbook of one empty sheet, written to path on close(true).
    static std::unique_ptr<OoxmlWorkbook> create(const QString &path);
    // A solid background colour ("FFFF00") for a cell.
    void setCellFill(int sheet, int row, int column, const QString &rgb);

    // "A" for 1, "Z" for 26, "AA" for 27.
    static QString columnLetters(int column);
    // "B5" to (5, 2); false for text that is no cell reference.
    static bool parseCellReference(const QString &text, int *row, int *column);

private:
    struct Sheet
    {
        QString name;
        QString part;
        QDomDocument doc;
        QString drawingPart;
        QDomDocument drawing;
    };

    OoxmlWorkbook() = default;
    bool load(const QString &path, QString *error);
    bool readParts(QString *error);
    Sheet *sheetAt(int sheet);
    const Sheet *sheetAt(int sheet) const;
    QDomElement cell(const Sheet &s, int row, int column) const;
    QDomElement cellForWrite(Sheet &s, int row, int column);
    void usedRange(const Sheet &s, int *firstRow, int *lastRow, int *firstColumn, int *lastColumn) const;
    QList<QDomElement> anchors(const Sheet &s) const;
    double columnWidthPoints(const Sheet &s, int column0) const;
    double rowHeightPoints(const Sheet &s, int row0) const;
    int styleWith(int baseStyle, bool leftAligned, bool thinBorder, const QString &fillRgb = QString());
    void shiftAnchors(Sheet &s, int fromRow0);
    // Row insertion as the office program does it to formulas: every shared
    // formula becomes a formula of its own cell (its references may no
    // longer move alike), then every reference to the rows that moved, in
    // every sheet and defined name, follows them.
    void unshareFormulas();
    // Every formula, defined name, array range, conditional format,
    // validation and hyperlink of the book rewritten after cells of sheet
    // moved: formula(text, own sheet, moved sheet) and list(cell list).
    using FormulaShift = std::function<QString(const QString &, const QString &, const QString &)>;
    using ListShift = std::function<QString(const QString &)>;
    void shiftFormulaReferences(int sheet, const FormulaShift &formula, const ListShift &list);
    // The cell is formatted as text ("@"): what is written stays text.
    bool isTextFormatted(const Sheet &s, const QDomElement &cell, int column) const;
    bool hasFormulas() const;

    QString m_path;
    OoxmlPackage m_package;
    QVector<Sheet> m_sheets;
    QStringList m_sharedStrings;
    QDomDocument m_styles;
    QHash<QString, int> m_derivedStyles;
    QString m_stylesPart;
    QString m_bookPart;
    QDomDocument m_book;
    bool m_formulasMoved = false;
    bool m_closed = false;
};
