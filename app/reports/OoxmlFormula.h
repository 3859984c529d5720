// OoxmlFormula: the cell references inside a stored spreadsheet formula
// ("SUM(B5:B9)", "'Sheet 2'!$C$3", "$4:$6"), rewritten the way the office
// program rewrites them when rows are inserted or a shared formula is
// copied to another cell. Strings, function names, structured and external
// references and references to several sheets at once are left as they are.
#pragma once

#include <QString>

class OoxmlFormula
{
public:
    // Rows from fromRow on (1-based) of sheet targetSheet move down by count:
    // every row number at or below fromRow in a reference to that sheet
    // grows by count, so a range spanning fromRow grows with it. ownSheet
    // names the sheet an unqualified reference means (empty for a defined
    // name, whose references are always qualified).
    static QString shiftRows(const QString &formula, const QString &ownSheet, const QString &targetSheet,
                             int fromRow, int count);

    // The formula of a shared formula's master cell as it reads in a cell
    // rows and columns away: relative rows and columns move, "$" ones stay.
    static QString translate(const QString &formula, int rows, int columns);

    // Cells of rows firstRow..lastRow from column fromColumn on move right by
    // count (cells inserted there, the others shifted right): a reference to
    // a moved cell follows it; a range moves, or grows when it starts left of
    // fromColumn, only when all its rows lie in the band. Other ranges stay,
    // as the office program keeps them.
    static QString shiftColumns(const QString &formula, const QString &ownSheet, const QString &targetSheet,
                                int firstRow, int lastRow, int fromColumn, int count);

    // A space-separated list of cells and ranges ("A1 B3:C5", as conditional
    // formats and data validations store theirs), shifted as shiftRows does.
    static QString shiftRowsInList(const QString &refs, int fromRow, int count);
    static QString shiftColumnsInList(const QString &refs, int firstRow, int lastRow, int fromColumn, int count);
};
