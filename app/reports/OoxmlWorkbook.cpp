// The workbook edited in its parts: cells, rows, styles and drawings.
#include "reports/OoxmlWorkbook.h"

#include "reports/OoxmlFormula.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Serves in two ways: as it stands it is the value declared for xmlns:r, and with a suffix such as
// "/drawing" or "/image" appended it is a relationship type. It must therefore stay without a
// trailing slash.
const QString kRelDoc = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kXdrNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kDrawingMlNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
// Drawings keep lengths in EMU, 914400 to the inch, while callers of this class give and get
// points, 72 to the inch; 914400 / 72 = 12700.
constexpr double kEmuPerPoint = 12700.0;
// Excel's default column: 64 pixels; default row: 15 points.
constexpr double kDefaultColumnPoints = 48.0;
// Used when neither the row nor the sheet's format element gives a height.
constexpr double kDefaultRowPoints = 15.0;

// Joins every text run below the element in the order found, since a text with mixed formatting is
// stored in pieces: runs "To" and "tal" give "Total". An element without runs gives an empty
// string.
QString textOf(const QDomElement &e)
{
    QString text;
    for (const QDomElement &t : ooxmlDescendants(e, QStringLiteral("t")))
        text += t.text();
    return text;
}

// Looks the child up by its local name but creates it with the full qualified name, so a file that
// writes "x:alignment" is both found and extended in its own style. With first set the new child
// goes ahead of its siblings, for parents whose schema fixes the order of children; in an empty
// parent it simply becomes the only child.
QDomElement childOrNew(QDomDocument &doc, QDomElement parent, const QString &qualified, bool first = false)
{
    const int colon = qualified.indexOf(QLatin1Char(':'));
    QDomElement e = ooxmlChild(parent, colon < 0 ? qualified : qualified.mid(colon + 1));
    if (e.isNull()) {
        e = doc.createElement(qualified);
        if (first)
            parent.insertBefore(e, parent.firstChild());
        else
            parent.appendChild(e);
    }
    return e;
}

// The prefix (with its colon) of an element's qualified name.
QString prefixOf(const QDomElement &e)
{
    const QString name = e.tagName();
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : name.left(colon + 1);
}

// One corner of a drawing anchor as the file stores it: column and row count from 0, unlike the
// sheet, row and column numbers of the public methods, and the offsets are EMU measured from the
// left and top edge of that cell.
struct Marker
{
    int column = 0;
    qint64 columnOffset = 0;
    int row = 0;
    qint64 rowOffset = 0;
};

// A missing or unreadable child reads as 0, so an anchor without the marker yields the top left
// corner of the sheet.
Marker readMarker(const QDomElement &e)
{
    Marker m;
    m.column = ooxmlChild(e, QStringLiteral("col")).text().toInt();
    m.columnOffset = ooxmlChild(e, QStringLiteral("colOff")).text().toLongLong();
    m.row = ooxmlChild(e, QStringLiteral("row")).text().toInt();
    m.rowOffset = ooxmlChild(e, QStringLiteral("rowOff")).text().toLongLong();
    return m;
}

// The stored form of a text the office program reads as a number ("368.96",
// " -2 ", "1.5E3"); empty for any other text.
QString numberText(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!re.match(trimmed).hasMatch())
        return QString();
    // A text can fit the pattern and still not fit a double: "1e999" overflows, so it is refused
    // here and the caller stores it as text.
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return QString();
    // Writes the fewest digits that read back as the same double, so "368.960" is stored as 368.96
    // without rounding noise. The form does not depend on the user's locale, which the file format
    // requires.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Replaces all children with a single text node. The element is passed by value, but a QDomElement
// is a handle to its node, so the change lands in the caller's document.
void setElementText(QDomElement e, const QString &text)
{
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(text));
}

} // namespace

// Base 26 without a zero digit, hence the column - 1 in both steps. For 28: 27 % 26 = 1 gives B,
// 27 / 26 = 1 goes round again and gives A, so the result is "AB"; 26 gives Z and stops. Columns
// count from 1, and 0 or less gives an empty string.
QString OoxmlWorkbook::columnLetters(int column)
{
    QString letters;
    while (column > 0) {
        letters.prepend(QChar(QLatin1Char('A').unicode() + (column - 1) % 26));
        column = (column - 1) / 26;
    }
    return letters;
}

// The reverse of columnLetters, with dollar signs and lower case accepted: "$ab$12" gives row 12
// and column 1 * 26 + 2 = 28. If the text does not match, the outputs are left as they were, so
// callers that ignore the result must set them first. Row 0, or a row too large for an int, which
// toInt turns into 0, returns false with the outputs already written.
bool OoxmlWorkbook::parseCellReference(const QString &text, int *row, int *column)
{
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]+)$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    int c = 0;
    for (const QChar ch : m.captured(1).toUpper())
        c = c * 26 + (ch.unicode() - 'A' + 1);
    *column = c;
    *row = m.captured(2).toInt();
    return *row > 0;
}

// Loading turns the parts into DOM documents held by the workbook, and the editing methods work
// mostly on these. Nothing reaches the disk until close is called with save set. On failure the
// half-read workbook is dropped and null is returned.
std::unique_ptr<OoxmlWorkbook> OoxmlWorkbook::open(const QString &path, QString *error)
{
    std::unique_ptr<OoxmlWorkbook> book(new OoxmlWorkbook);
    if (!book->load(path, error))
        return nullptr;
    return book;
}

// The path is stored first because readParts names it in its messages and close saves back to the
// same path.
bool OoxmlWorkbook::load(const QString &path, QString *error)
{
    m_path = path;
    if (!m_package.load(path, error))
        return false;
    return readParts(error);
}

// Fills the package with the smallest set of parts and then reads it through readParts, so a new
// workbook ends up in the same state as one that was opened. No file is written here; path is only
// the place where close will save.
std::unique_ptr<OoxmlWorkbook> OoxmlWorkbook::create(const QString &path)
{
    std::unique_ptr<OoxmlWorkbook> book(new OoxmlWorkbook);
    book->m_path = path;
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const QByteArray ml = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray officeType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    OoxmlPackage &p = book->m_package;
    p.setData("[Content_Types].xml",
              head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                     "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                     "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                     "</Types>");
    p.setData("_rels/.rels", head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                    "<Relationship Id=\"rId1\" Type=\"" + officeType + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                                    "</Relationships>");
    // Dropping the last character of officeType removes its slash: what remains is the namespace
    // for r:id, while the relationship types in the other parts need the slash before their final
    // word.
    p.setData("xl/workbook.xml", head + "<workbook xmlns=\"" + ml + "\" xmlns:r=\"" + officeType.chopped(1) +
                                         "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    p.setData("xl/_rels/workbook.xml.rels",
              head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"" + officeType + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"" + officeType + "styles\" Target=\"styles.xml\"/>"
                     "</Relationships>");
    p.setData("xl/worksheets/sheet1.xml", head + "<worksheet xmlns=\"" + ml + "\" xmlns:r=\"" + officeType.chopped(1) +
                                                  "\"><sheetData/></worksheet>");
    // styleWith can only derive from an existing xf, so the sheet starts with one in cellXfs,
    // which is also style 0 for cells without a style attribute. The fill list starts with the two
    // entries that spreadsheet programs reserve, none and gray125; a fill added by styleWith
    // therefore gets index 2 or higher.
    p.setData("xl/styles.xml",
              head + "<styleSheet xmlns=\"" + ml + "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                     "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
                     "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                     "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                     "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                     "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>");
    QString error;
    if (!book->readParts(&error))
        return nullptr;
    return book;
}

// Gives the cell a style derived from its present one, so its number format, font and borders
// stay. The colour is passed without alpha, since styleWith puts "FF" in front: "FFFF00" is stored
// as "FFFFFF00". The cell is created if it does not exist, and a bad sheet, row or column is
// ignored.
void OoxmlWorkbook::setCellFill(int sheet, int row, int column, const QString &rgb)
{
    Sheet *s = sheetAt(sheet);
    if (!s || row < 1 || column < 1)
        return;
    QDomElement c = cellForWrite(*s, row, column);
    // A cell without the attribute reads as style 0, which is the style the format gives it
    // anyway.
    c.setAttribute(QStringLiteral("s"), styleWith(c.attribute(QStringLiteral("s")).toInt(), false, false, rgb));
}

// Follows relationships from the package to the workbook, and from there to strings, styles and
// sheets, so no part name is assumed. The workbook part must come first because the other targets
// are resolved relative to it. Fails if there is no workbook document or if not one sheet could be
// read.
bool OoxmlWorkbook::readParts(QString *error)
{
    const QString path = m_path;
    const QString root = QStringLiteral("");
    const QString bookPart =
        m_package.relationTarget(root, m_package.relationIdOfType(root, QStringLiteral("/officeDocument")));
    m_bookPart = bookPart;
    m_book = m_package.xml(bookPart);
    const QDomDocument &book = m_book;
    if (book.documentElement().isNull()) {
        if (error)
            *error = QStringLiteral("no workbook in ") + path;
        return false;
    }
    const QString stringsPart =
        m_package.relationTarget(bookPart, m_package.relationIdOfType(bookPart, QStringLiteral("/sharedStrings")));
    const QDomDocument strings = m_package.xml(stringsPart);
    // Cells refer to a shared string by its position in this table, so each entry is added, even
    // an empty one; skipping one would shift every text after it.
    for (const QDomElement &si : ooxmlChildren(strings.documentElement(), QStringLiteral("si")))
        m_sharedStrings << textOf(si);
    const QString stylesPart =
        m_package.relationTarget(bookPart, m_package.relationIdOfType(bookPart, QStringLiteral("/styles")));
    m_styles = m_package.xml(stylesPart);
    m_stylesPart = stylesPart;
    const QDomElement sheets = ooxmlChild(book.documentElement(), QStringLiteral("sheets"));
    for (const QDomElement &s : ooxmlChildren(sheets, QStringLiteral("sheet"))) {
        Sheet sheet;
        sheet.name = s.attribute(QStringLiteral("name"));
        sheet.part = m_package.relationTarget(bookPart, s.attribute(QStringLiteral("r:id")));
        sheet.doc = m_package.xml(sheet.part);
        // Such a sheet takes no place in m_sheets. The sheet numbers used by the public methods
        // are positions in that list, so the sheets after it move down by one.
        if (sheet.doc.documentElement().isNull())
            continue;
        const QDomElement drawing = ooxmlChild(sheet.doc.documentElement(), QStringLiteral("drawing"));
        if (!drawing.isNull()) {
            sheet.drawingPart = m_package.relationTarget(sheet.part, drawing.attribute(QStringLiteral("r:id")));
            sheet.drawing = m_package.xml(sheet.drawingPart);
        }
        // Copying the struct does not copy the trees: QDomDocument shares its content, so the
        // entry in the list refers to the documents just parsed.
        m_sheets << sheet;
    }
    if (m_sheets.isEmpty()) {
        if (error)
            *error = QStringLiteral("the workbook has no sheets: ") + path;
        return false;
    }
    return true;
}

int OoxmlWorkbook::sheetCount() const { return m_sheets.size(); }

// Sheet numbers start at 1; anything outside the list gives null, which each caller has to test.
// The pointer leads into m_sheets and holds only as long as that list is not changed.
OoxmlWorkbook::Sheet *OoxmlWorkbook::sheetAt(int sheet)
{
    return sheet >= 1 && sheet <= m_sheets.size() ? &m_sheets[sheet - 1] : nullptr;
}

const OoxmlWorkbook::Sheet *OoxmlWorkbook::sheetAt(int sheet) const
{
    return sheet >= 1 && sheet <= m_sheets.size() ? &m_sheets.at(sheet - 1) : nullptr;
}

// Computes the extent from the cell references. A cell counts as soon as its element exists, even
// if it is empty or only carries a style. With no readable cell the last row and column stay 0 and
// the first ones INT_MAX, so callers must test the last values before using the first.
void OoxmlWorkbook::usedRange(const Sheet &s, int *firstRow, int *lastRow, int *firstColumn, int *lastColumn) const
{
    *firstRow = *firstColumn = INT_MAX;
    *lastRow = *lastColumn = 0;
    const QDomElement data = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetData"));
    for (const QDomElement &row : ooxmlChildren(data, QStringLiteral("row"))) {
        for (const QDomElement &c : ooxmlChildren(row, QStringLiteral("c"))) {
            int r = 0, col = 0;
            if (!parseCellReference(c.attribute(QStringLiteral("r")), &r, &col))
                continue;
            *firstRow = std::min(*firstRow, r);
            *lastRow = std::max(*lastRow, r);
            *firstColumn = std::min(*firstColumn, col);
            *lastColumn = std::max(*lastColumn, col);
        }
    }
}

// Counts from the first used row, not from row 1: with cells in rows 3 and 7 the result is 7 - 3 +
// 1 = 5, whereas lastUsedRow gives 7. The test for 0 keeps the INT_MAX of an empty sheet out of
// the subtraction.
int OoxmlWorkbook::usedRowCount(int sheet) const
{
    const Sheet *s = sheetAt(sheet);
    if (!s)
        return 0;
    int r1, r2, c1, c2;
    usedRange(*s, &r1, &r2, &c1, &c2);
    return r2 == 0 ? 0 : r2 - r1 + 1;
}

// Measured like the rows, from the first used column to the last, with 0 for an empty or unknown
// sheet.
int OoxmlWorkbook::usedColumnCount(int sheet) const
{
    const Sheet *s = sheetAt(sheet);
    if (!s)
        return 0;
    int r1, r2, c1, c2;
    usedRange(*s, &r1, &r2, &c1, &c2);
    return c2 == 0 ? 0 : c2 - c1 + 1;
}

// The number of the last row with a cell, or 0 when the sheet is empty or does not exist, so the
// next free row is this value plus 1.
int OoxmlWorkbook::lastUsedRow(int sheet) const
{
    const Sheet *s = sheetAt(sheet);
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    if (s)
        usedRange(*s, &r1, &r2, &c1, &c2);
    return r2;
}

int OoxmlWorkbook::lastUsedColumn(int sheet) const
{
    const Sheet *s = sheetAt(sheet);
    int r1 = 0, r2 = 0, c1 = 0, c2 = 0;
    if (s)
        usedRange(*s, &r1, &r2, &c1, &c2);
    return c2;
}

// Read-only lookup that creates nothing: a null element means that the sheet stores no such cell.
// Use cellForWrite to get a cell that is certain to exist.
QDomElement OoxmlWorkbook::cell(const Sheet &s, int row, int column) const
{
    const QString ref = columnLetters(column) + QString::number(row);
    const QDomElement data = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetData"));
    for (const QDomElement &r : ooxmlChildren(data, QStringLiteral("row"))) {
        if (r.attribute(QStringLiteral("r")).toInt() != row)
            continue;
        for (const QDomElement &c : ooxmlChildren(r, QStringLiteral("c")))
            if (c.attribute(QStringLiteral("r")).compare(ref, Qt::CaseInsensitive) == 0)
                return c;
    }
    return QDomElement();
}

// Finds the cell or creates it, along with its row, at the sorted position. The format wants rows
// and cells in ascending order, and the early stops in both loops rely on it too. With rows 1 and
// 5 present, a request for row 3 puts the new row before 5. Row and column must be at least 1,
// which this method leaves to its callers.
QDomElement OoxmlWorkbook::cellForWrite(Sheet &s, int row, int column)
{
    QDomElement data = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetData"));
    // New elements take the prefix of sheetData, so that in a file that writes "x:row" they belong
    // to the same namespace as their neighbours.
    const QString prefix = prefixOf(data);
    QDomElement rowElement;
    for (const QDomElement &r : ooxmlChildren(data, QStringLiteral("row"))) {
        const int n = r.attribute(QStringLiteral("r")).toInt();
        if (n == row) {
            rowElement = r;
            break;
        }
        // The first higher row marks the place. The loop must end after the insertion, or each
        // later row would bring another new one.
        if (n > row) {
            rowElement = s.doc.createElement(prefix + QStringLiteral("row"));
            rowElement.setAttribute(QStringLiteral("r"), row);
            data.insertBefore(rowElement, r);
            break;
        }
    }
    // Reached without a row only when all existing rows are lower, or there are none, so the end
    // is the sorted place.
    if (rowElement.isNull()) {
        rowElement = s.doc.createElement(prefix + QStringLiteral("row"));
        rowElement.setAttribute(QStringLiteral("r"), row);
        data.appendChild(rowElement);
    }
    const QString ref = columnLetters(column) + QString::number(row);
    for (const QDomElement &c : ooxmlChildren(rowElement, QStringLiteral("c"))) {
        // The result of the parse is not needed: a cell with an unreadable reference keeps column
        // 0, which is never equal to or above the wanted column, and is passed over.
        int r = 0, col = 0;
        parseCellReference(c.attribute(QStringLiteral("r")), &r, &col);
        if (col == column)
            return c;
        if (col > column) {
            QDomElement created = s.doc.createElement(prefix + QStringLiteral("c"));
            created.setAttribute(QStringLiteral("r"), ref);
            rowElement.insertBefore(created, c);
            return created;
        }
    }
    QDomElement created = s.doc.createElement(prefix + QStringLiteral("c"));
    created.setAttribute(QStringLiteral("r"), ref);
    rowElement.appendChild(created);
    // A row that lists its span must include the new cell.
    rowElement.removeAttribute(QStringLiteral("spans"));
    return created;
}

// Gives the stored value as text, without number formatting: a date comes back as its serial
// number, and a formula cell as the result last saved with it. An unknown sheet, a missing cell
// and an empty cell all give an empty string.
QString OoxmlWorkbook::cellValue(int sheet, int row, int column) const
{
    const Sheet *s = sheetAt(sheet);
    if (!s)
        return QString();
    const QDomElement c = cell(*s, row, column);
    if (c.isNull())
        return QString();
    const QString type = c.attribute(QStringLiteral("t"));
    if (type == QLatin1String("inlineStr"))
        return textOf(ooxmlChild(c, QStringLiteral("is")));
    const QString v = ooxmlChild(c, QStringLiteral("v")).text();
    // Here the value is not the text but an index into the shared string table; an index outside
    // it gives an empty string.
    if (type == QLatin1String("s"))
        return m_sharedStrings.value(v.toInt());
    if (type == QLatin1String("b"))
        return v == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
    return v;
}

// Replaces the whole content, including a formula, and keeps the style. The text is taken
// literally, so "=A1" is stored as text and not as a formula. New text goes inline into the cell,
// which leaves the shared string table and the indexes of other cells untouched.
void OoxmlWorkbook::setCellValue(int sheet, int row, int column, const QString &text)
{
    Sheet *s = sheetAt(sheet);
    if (!s || row < 1 || column < 1)
        return;
    QDomElement c = cellForWrite(*s, row, column);
    while (c.hasChildNodes())
        c.removeChild(c.firstChild());
    const QString prefix = prefixOf(c);
    // An empty text leaves an empty cell, as the office program does.
    c.removeAttribute(QStringLiteral("t"));
    // The element itself remains with its style, so usedRange still counts the cell.
    if (text.isEmpty())
        return;
    // A number is stored as a number, so that it can be totalled and
    // charted, unless the cell is formatted as text.
    const QString number = numberText(text);
    // The format check needs the cell in place within its row, because a cell without its own
    // style takes the one of its row or column.
    if (!number.isEmpty() && !isTextFormatted(*s, c, column)) {
        QDomElement v = s->doc.createElement(prefix + QStringLiteral("v"));
        v.appendChild(s->doc.createTextNode(number));
        c.appendChild(v);
        return;
    }
    c.setAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
    QDomElement is = s->doc.createElement(prefix + QStringLiteral("is"));
    QDomElement t = s->doc.createElement(prefix + QStringLiteral("t"));
    // Without this, spaces at the start or end of the text may be lost when the file is read.
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    t.appendChild(s->doc.createTextNode(text));
    is.appendChild(t);
    c.appendChild(is);
}

// Returns the index of a style that equals baseStyle plus the requested changes. Styles are shared
// by index between cells, so an existing xf is never altered: a copy is changed and appended.
// Results are remembered per request, which lets a thousand cells with the same base share one new
// entry. Without a style sheet or a list of xf entries the base index is returned unchanged.
int OoxmlWorkbook::styleWith(int baseStyle, bool leftAligned, bool thinBorder, const QString &fillRgb)
{
    if (m_styles.documentElement().isNull())
        return baseStyle;
    // The key holds base, flags and colour; left alignment on style 0 gives "0|1|0|" followed by
    // an empty colour.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(baseStyle).arg(leftAligned).arg(thinBorder).arg(fillRgb);
    if (m_derivedStyles.contains(key))
        return m_derivedStyles.value(key);
    QDomElement root = m_styles.documentElement();
    const QString prefix = prefixOf(root);
    QDomElement xfs = ooxmlChild(root, QStringLiteral("cellXfs"));
    if (xfs.isNull())
        return baseStyle;
    const QList<QDomElement> list = ooxmlChildren(xfs, QStringLiteral("xf"));
    if (list.isEmpty())
        return baseStyle;
    // A base index outside the list falls back to the first style. The clone is deep, so children
    // such as alignment are carried over, and it stays outside the document until it is appended
    // below.
    QDomElement xf = list.value(baseStyle, list.first()).cloneNode(true).toElement();
    if (leftAligned) {
        // Alignment has to precede protection inside an xf, so a new one goes to the front.
        QDomElement alignment = childOrNew(m_styles, xf, prefix + QStringLiteral("alignment"), true);
        alignment.setAttribute(QStringLiteral("horizontal"), QStringLiteral("left"));
        xf.setAttribute(QStringLiteral("applyAlignment"), 1);
    }
    if (thinBorder) {
        QDomElement borders = ooxmlChild(root, QStringLiteral("borders"));
        if (borders.isNull()) {
            borders = m_styles.createElement(prefix + QStringLiteral("borders"));
            // The style sheet has a fixed order of sections, with borders directly after fills.
            root.insertAfter(borders, ooxmlChild(root, QStringLiteral("fills")));
        }
        QDomElement border = m_styles.createElement(prefix + QStringLiteral("border"));
        // A border element also has a fixed order of sides, left, right, top, bottom, diagonal,
        // and this list together with the diagonal appended after it keeps that order.
        for (const char *side : {"left", "right", "top", "bottom"}) {
            QDomElement e = m_styles.createElement(prefix + QLatin1String(side));
            e.setAttribute(QStringLiteral("style"), QStringLiteral("thin"));
            QDomElement color = m_styles.createElement(prefix + QStringLiteral("color"));
            color.setAttribute(QStringLiteral("indexed"), 64);
            e.appendChild(color);
            border.appendChild(e);
        }
        border.appendChild(m_styles.createElement(prefix + QStringLiteral("diagonal")));
        borders.appendChild(border);
        // The new border was appended last, so its index is the new count minus 1. The count is
        // taken from the elements, not from the old attribute, which may be absent.
        const int borderCount = ooxmlChildren(borders, QStringLiteral("border")).size();
        borders.setAttribute(QStringLiteral("count"), borderCount);
        xf.setAttribute(QStringLiteral("borderId"), borderCount - 1);
        xf.setAttribute(QStringLiteral("applyBorder"), 1);
    }
    if (!fillRgb.isEmpty()) {
        QDomElement fills = ooxmlChild(root, QStringLiteral("fills"));
        QDomElement fill = m_styles.createElement(prefix + QStringLiteral("fill"));
        QDomElement pattern = m_styles.createElement(prefix + QStringLiteral("patternFill"));
        pattern.setAttribute(QStringLiteral("patternType"), QStringLiteral("solid"));
        QDomElement fg = m_styles.createElement(prefix + QStringLiteral("fgColor"));
        // The colour is stored as alpha, red, green, blue; FF makes it opaque. In a solid pattern
        // the foreground colour is the one that fills the cell.
        fg.setAttribute(QStringLiteral("rgb"), QStringLiteral("FF") + fillRgb);
        pattern.appendChild(fg);
        QDomElement bg = m_styles.createElement(prefix + QStringLiteral("bgColor"));
        bg.setAttribute(QStringLiteral("indexed"), 64);
        pattern.appendChild(bg);
        fill.appendChild(pattern);
        fills.appendChild(fill);
        const int fillCount = ooxmlChildren(fills, QStringLiteral("fill")).size();
        fills.setAttribute(QStringLiteral("count"), fillCount);
        xf.setAttribute(QStringLiteral("fillId"), fillCount - 1);
        xf.setAttribute(QStringLiteral("applyFill"), 1);
    }
    xfs.appendChild(xf);
    // The list was taken before the append, so its old size is the index of the new entry: with 5
    // styles, 0 to 4, the new one is 5 and the count becomes 6.
    const int index = list.size();
    xfs.setAttribute(QStringLiteral("count"), index + 1);
    m_derivedStyles.insert(key, index);
    // A derived style asked for again keeps what it already has.
    m_derivedStyles.insert(QStringLiteral("%1|%2|%3|%4").arg(index).arg(leftAligned).arg(thinBorder).arg(fillRgb), index);
    return index;
}

// Changes only the horizontal alignment. Repeating the call on a cell returns the same style,
// because styleWith also remembers the derived style as its own result.
void OoxmlWorkbook::setCellLeftAligned(int sheet, int row, int column)
{
    Sheet *s = sheetAt(sheet);
    if (!s || row < 1 || column < 1)
        return;
    QDomElement c = cellForWrite(*s, row, column);
    c.setAttribute(QStringLiteral("s"), styleWith(c.attribute(QStringLiteral("s")).toInt(), true, false));
}

// The corners may be given in any order and both are included. Each cell gets all four sides, and
// cells that do not exist are created so that an empty area shows its grid too; they count as used
// from then on.
void OoxmlWorkbook::setThinBorders(int sheet, int row1, int column1, int row2, int column2)
{
    Sheet *s = sheetAt(sheet);
    if (!s)
        return;
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        for (int c = std::min(column1, column2); c <= std::max(column1, column2); ++c) {
            QDomElement e = cellForWrite(*s, r, c);
            e.setAttribute(QStringLiteral("s"), styleWith(e.attribute(QStringLiteral("s")).toInt(), false, true));
        }
    }
}

namespace {

// Moves the merged areas that start in rows [firstRow, lastRow] at or right
// of firstColumn by the given rows and columns.
void shiftMerges(QDomElement worksheet, int firstRow, int lastRow, int firstColumn, int rows, int columns)
{
    // The list holds handles to the elements, so setting the attribute on the loop's copy changes
    // the document.
    const QDomElement merges = ooxmlChild(worksheet, QStringLiteral("mergeCells"));
    for (QDomElement m : ooxmlChildren(merges, QStringLiteral("mergeCell"))) {
        const QStringList ends = m.attribute(QStringLiteral("ref")).split(QLatin1Char(':'));
        if (ends.size() != 2)
            continue;
        int r1, c1, r2, c2;
        if (!OoxmlWorkbook::parseCellReference(ends[0], &r1, &c1) ||
            !OoxmlWorkbook::parseCellReference(ends[1], &r2, &c2))
            continue;
        // Only the top left corner decides. Both corners then move by the same amount, so the area
        // keeps its size: inserting two columns at B turns D2:E2 into F2:G2.
        if (r1 < firstRow || r1 > lastRow || c1 < firstColumn)
            continue;
        m.setAttribute(QStringLiteral("ref"), OoxmlWorkbook::columnLetters(c1 + columns) + QString::number(r1 + rows) +
                                                  QLatin1Char(':') + OoxmlWorkbook::columnLetters(c2 + columns) +
                                                  QString::number(r2 + rows));
    }
}

} // namespace

// Makes room for a block by moving the cells at and right of it, in its rows only. For "B2:C4" the
// width is 3 - 2 + 1 = 2, so D3 becomes F3 while row 5 stays. Merged areas and formula references
// follow. The new room holds no cells; cellForWrite creates them when needed. A bad sheet or range
// returns false before anything has changed.
bool OoxmlWorkbook::insertRangeShiftRight(int sheet, const QString &range)
{
    Sheet *s = sheetAt(sheet);
    const QStringList ends = range.split(QLatin1Char(':'));
    int r1, c1, r2, c2;
    if (!s || ends.size() != 2 || !parseCellReference(ends[0], &r1, &c1) || !parseCellReference(ends[1], &r2, &c2))
        return false;
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    const int width = c2 - c1 + 1;
    // Must run before any cell is renumbered: the offset between a shared formula and its master
    // is computed from the cell references, and the references are shifted below in each formula's
    // own text.
    unshareFormulas();
    const QDomElement data = ooxmlChild(s->doc.documentElement(), QStringLiteral("sheetData"));
    for (QDomElement row : ooxmlChildren(data, QStringLiteral("row"))) {
        const int n = row.attribute(QStringLiteral("r")).toInt();
        if (n < r1 || n > r2)
            continue;
        row.removeAttribute(QStringLiteral("spans"));
        for (QDomElement c : ooxmlChildren(row, QStringLiteral("c"))) {
            int r = 0, col = 0;
            // Only the references change. All cells from the first column of the range onwards
            // move by the same width, so the elements stay in ascending order without being
            // rearranged.
            if (parseCellReference(c.attribute(QStringLiteral("r")), &r, &col) && col >= c1)
                c.setAttribute(QStringLiteral("r"), columnLetters(col + width) + QString::number(r));
        }
    }
    shiftMerges(s->doc.documentElement(), r1, r2, c1, 0, width);
    shiftFormulaReferences(
        sheet,
        [=](const QString &text, const QString &own, const QString &target) {
            return OoxmlFormula::shiftColumns(text, own, target, r1, r2, c1, width);
        },
        [=](const QString &refs) { return OoxmlFormula::shiftColumnsInList(refs, r1, r2, c1, width); });
    return true;
}

// Adds one row to each marker at or below the 0-based row. The two ends are tested separately, so
// a picture that spans the new row grows with it: with from 2 and to 8, a row inserted at 5 leaves
// from alone and moves to to 9. Anchors without markers stay where they are.
void OoxmlWorkbook::shiftAnchors(Sheet &s, int fromRow0)
{
    for (const QDomElement &anchor : anchors(s)) {
        for (const char *end : {"from", "to"}) {
            QDomElement marker = ooxmlChild(anchor, QLatin1String(end));
            QDomElement row = ooxmlChild(marker, QStringLiteral("row"));
            if (!row.isNull() && row.text().toInt() >= fromRow0)
                setElementText(row, QString::number(row.text().toInt() + 1));
        }
    }
}

// Moves the given row and all below it down by one and adjusts whatever refers to them. No element
// is created for the new row; the gap in the numbering is the empty row. Inserting at 3 turns rows
// 3 and 4 into 4 and 5.
void OoxmlWorkbook::insertRow(int sheet, int row)
{
    Sheet *s = sheetAt(sheet);
    if (!s || row < 1)
        return;
    // Comes first because translating shared formulas depends on the cell references as they are
    // before the move.
    unshareFormulas();
    const QDomElement data = ooxmlChild(s->doc.documentElement(), QStringLiteral("sheetData"));
    for (QDomElement r : ooxmlChildren(data, QStringLiteral("row"))) {
        const int n = r.attribute(QStringLiteral("r")).toInt();
        if (n < row)
            continue;
        r.setAttribute(QStringLiteral("r"), n + 1);
        for (QDomElement c : ooxmlChildren(r, QStringLiteral("c"))) {
            int rr = 0, col = 0;
            // The row number comes from the row element, not from the cell, so the two agree
            // afterwards.
            if (parseCellReference(c.attribute(QStringLiteral("r")), &rr, &col))
                c.setAttribute(QStringLiteral("r"), columnLetters(col) + QString::number(n + 1));
        }
    }
    // Row 1 to INT_MAX style limits make every area that starts at or below the inserted row move,
    // whatever its column.
    shiftMerges(s->doc.documentElement(), row, INT_MAX, 1, 1, 0);
    // Pictures move with the cells under them.
    shiftAnchors(*s, row - 1);
    shiftFormulaReferences(
        sheet,
        [row](const QString &text, const QString &own, const QString &target) {
            return OoxmlFormula::shiftRows(text, own, target, row, 1);
        },
        [row](const QString &refs) { return OoxmlFormula::shiftRowsInList(refs, row, 1); });
}

// Tells setCellValue whether digits must stay text, as with "0012" in a column formatted as text.
// The style is resolved to an xf, and its number format id is then compared with the built-in text
// format and the custom ones.
bool OoxmlWorkbook::isTextFormatted(const Sheet &s, const QDomElement &cell, int column) const
{
    // The cell's own style, else its row's, else its column's.
    QString style = cell.attribute(QStringLiteral("s"));
    if (style.isEmpty()) {
        const QDomElement r = cell.parentNode().toElement();
        // A row's style counts only when customFormat marks it as being in force.
        if (r.attribute(QStringLiteral("customFormat")) == QLatin1String("1") && r.hasAttribute(QStringLiteral("s")))
            style = r.attribute(QStringLiteral("s"));
    }
    if (style.isEmpty()) {
        const QDomElement cols = ooxmlChild(s.doc.documentElement(), QStringLiteral("cols"));
        for (const QDomElement &c : ooxmlChildren(cols, QStringLiteral("col")))
            if (column >= c.attribute(QStringLiteral("min")).toInt() && column <= c.attribute(QStringLiteral("max")).toInt())
                style = c.attribute(QStringLiteral("style"));
    }
    const QDomElement root = m_styles.documentElement();
    const QList<QDomElement> xfs = ooxmlChildren(ooxmlChild(root, QStringLiteral("cellXfs")), QStringLiteral("xf"));
    // With no style found anywhere the empty string becomes 0, the default style.
    const int index = style.toInt();
    if (index < 0 || index >= xfs.size())
        return false;
    const int format = xfs.at(index).attribute(QStringLiteral("numFmtId")).toInt();
    if (format == 49) // the built-in "@"
        return true;
    for (const QDomElement &f : ooxmlChildren(ooxmlChild(root, QStringLiteral("numFmts")), QStringLiteral("numFmt")))
        if (f.attribute(QStringLiteral("numFmtId")).toInt() == format)
            return f.attribute(QStringLiteral("formatCode")) == QLatin1String("@");
    return false;
}

// Looks for formula elements in the cells of all sheets; close uses it to decide whether the file
// needs a recalculation.
bool OoxmlWorkbook::hasFormulas() const
{
    for (const Sheet &s : m_sheets)
        if (!ooxmlDescendants(ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetData")), QStringLiteral("f")).isEmpty())
            return true;
    return false;
}

// Gives each member of a shared formula its own text. In the file only the master cell holds the
// text and the range, and the others just name the group, so their references could not be shifted
// one by one. If C2 holds the master A2*B2, then C5 in the same group lies 3 rows down and becomes
// A5*B5.
void OoxmlWorkbook::unshareFormulas()
{
    for (Sheet &s : m_sheets) {
        const QDomElement data = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetData"));
        struct Master
        {
            QString text;
            int row = 0;
            int column = 0;
        };
        // Created anew for each sheet, because the group numbers are unique only within one sheet.
        QHash<QString, Master> masters;
        // Members are collected first and rewritten in a second pass, so a member that comes
        // before its master in the file is still resolved.
        QList<QPair<QDomElement, QDomElement>> shared; // (cell, formula)
        for (const QDomElement &r : ooxmlChildren(data, QStringLiteral("row"))) {
            for (const QDomElement &c : ooxmlChildren(r, QStringLiteral("c"))) {
                const QDomElement f = ooxmlChild(c, QStringLiteral("f"));
                if (f.isNull() || f.attribute(QStringLiteral("t")) != QLatin1String("shared"))
                    continue;
                shared << qMakePair(c, f);
                Master m;
                if (f.hasAttribute(QStringLiteral("ref")) && !f.text().isEmpty() &&
                    parseCellReference(c.attribute(QStringLiteral("r")), &m.row, &m.column)) {
                    m.text = f.text();
                    masters.insert(f.attribute(QStringLiteral("si")), m);
                }
            }
        }
        for (auto &pair : shared) {
            QDomElement f = pair.second;
            const QString si = f.attribute(QStringLiteral("si"));
            int row = 0, column = 0;
            // A member whose master was not found keeps its shared form.
            if (!masters.contains(si) || !parseCellReference(pair.first.attribute(QStringLiteral("r")), &row, &column))
                continue;
            const Master &m = masters.value(si);
            // The master passes through here as well, with offsets of 0, and becomes an ordinary
            // formula once the three attributes are gone.
            setElementText(f, OoxmlFormula::translate(m.text, row - m.row, column - m.column));
            f.removeAttribute(QStringLiteral("t"));
            f.removeAttribute(QStringLiteral("si"));
            f.removeAttribute(QStringLiteral("ref"));
        }
    }
}

// Applies a move on one sheet to everything in the workbook that names cells. Formulas are visited
// on all sheets, as any of them may refer to the moved one. Plain range lists are shifted only on
// the sheet itself, because they carry no sheet name and always mean their own sheet. Callers run
// unshareFormulas first.
void OoxmlWorkbook::shiftFormulaReferences(int sheet, const FormulaShift &formula, const ListShift &list)
{
    const Sheet *target = sheetAt(sheet);
    if (!target)
        return;
    const QString name = target->name;
    // The function gets the sheet the formula stands on and the sheet that changed, because a
    // reference without a sheet name means the former. Text that comes back unchanged is not
    // rewritten.
    auto shift = [&](QDomElement e, const QString &own) {
        const QString text = e.text();
        const QString shifted = formula(text, own, name);
        if (shifted != text)
            setElementText(e, shifted);
    };
    auto shiftList = [&](QDomElement e, const QString &attribute) {
        if (e.hasAttribute(attribute))
            e.setAttribute(attribute, list(e.attribute(attribute)));
    };
    bool anyFormula = false;
    for (int k = 0; k < m_sheets.size(); ++k) {
        Sheet &s = m_sheets[k];
        const bool same = k + 1 == sheet;
        const QDomElement root = s.doc.documentElement();
        for (QDomElement f : ooxmlDescendants(ooxmlChild(root, QStringLiteral("sheetData")), QStringLiteral("f"))) {
            anyFormula = true;
            shift(f, s.name);
            // An array formula names the cells it fills.
            if (same)
                shiftList(f, QStringLiteral("ref"));
        }
        // Conditional formats and validations: their ranges and formulas.
        for (const QDomElement &cf : ooxmlChildren(root, QStringLiteral("conditionalFormatting"))) {
            if (same)
                shiftList(cf, QStringLiteral("sqref"));
            for (const QDomElement &e : ooxmlDescendants(cf, QStringLiteral("formula")))
                shift(e, s.name);
        }
        for (const QDomElement &dv : ooxmlDescendants(ooxmlChild(root, QStringLiteral("dataValidations")),
                                                      QStringLiteral("dataValidation"))) {
            if (same)
                shiftList(dv, QStringLiteral("sqref"));
            for (const char *child : {"formula1", "formula2"})
                for (const QDomElement &e : ooxmlChildren(dv, QLatin1String(child)))
                    shift(e, s.name);
        }
        if (same)
            for (const QDomElement &h : ooxmlChildren(ooxmlChild(root, QStringLiteral("hyperlinks")), QStringLiteral("hyperlink")))
                shiftList(h, QStringLiteral("ref"));
    }
    for (const QDomElement &n : ooxmlDescendants(m_book.documentElement(), QStringLiteral("definedName"))) {
        anyFormula = true;
        // A defined name stands on no sheet, so there is no own sheet to pass.
        shift(n, QString());
    }
    // The calculation chain has to be dropped only once, on the first move in a workbook with cell
    // formulas or defined names. The flag set below also makes close ask for a recalculation.
    if (!anyFormula || m_formulasMoved)
        return;
    m_formulasMoved = true;
    // The stored calculation order names cells that have moved: the office
    // program builds it anew when it is absent.
    const QString chainId = m_package.relationIdOfType(m_bookPart, QStringLiteral("/calcChain"));
    if (chainId.isEmpty())
        return;
    // The target has to be looked up before the relationship is removed, since the id leads to it;
    // the part name is still needed for the content types.
    const QString chain = m_package.relationTarget(m_bookPart, chainId);
    const QString relsPart = OoxmlPackage::relsPartOf(m_bookPart);
    QDomDocument rels = m_package.xml(relsPart);
    for (QDomElement r : ooxmlChildren(rels.documentElement(), QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Id")) == chainId)
            rels.documentElement().removeChild(r);
    m_package.setXml(relsPart, rels);
    QDomDocument types = m_package.xml(QStringLiteral("[Content_Types].xml"));
    for (QDomElement o : ooxmlChildren(types.documentElement(), QStringLiteral("Override")))
        if (o.attribute(QStringLiteral("PartName")) == QLatin1Char('/') + chain)
            types.documentElement().removeChild(o);
    m_package.setXml(QStringLiteral("[Content_Types].xml"), types);
}

// Lists the anchors in document order. This order defines the 1-based index used by shape and
// deleteShape, and other children of the drawing are not counted.
QList<QDomElement> OoxmlWorkbook::anchors(const Sheet &s) const
{
    QList<QDomElement> list;
    if (s.drawing.documentElement().isNull())
        return list;
    for (QDomElement e = s.drawing.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = ooxmlLocalName(e);
        if (name == QLatin1String("twoCellAnchor") || name == QLatin1String("oneCellAnchor") ||
            name == QLatin1String("absoluteAnchor"))
            list << e;
    }
    return list;
}

int OoxmlWorkbook::shapeCount(int sheet) const
{
    const Sheet *s = sheetAt(sheet);
    return s ? anchors(*s).size() : 0;
}

// Takes a 0-based column, while min and max are 1-based and both included. The stored width is in
// characters, turned into whole pixels at 7 each and then into points at 0.75 each: 9.14 * 7 =
// 63.98, rounded to 64, gives 48, the same as the default. A column entry without a width falls
// through to the sheet's default.
double OoxmlWorkbook::columnWidthPoints(const Sheet &s, int column0) const
{
    const QDomElement cols = ooxmlChild(s.doc.documentElement(), QStringLiteral("cols"));
    for (const QDomElement &c : ooxmlChildren(cols, QStringLiteral("col"))) {
        if (column0 + 1 >= c.attribute(QStringLiteral("min")).toInt() &&
            column0 + 1 <= c.attribute(QStringLiteral("max")).toInt() && c.hasAttribute(QStringLiteral("width")))
            return std::round(c.attribute(QStringLiteral("width")).toDouble() * 7.0) * 0.75;
    }
    const QDomElement format = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetFormatPr"));
    if (format.hasAttribute(QStringLiteral("defaultColWidth")))
        return std::round(format.attribute(QStringLiteral("defaultColWidth")).toDouble() * 7.0) * 0.75;
    return kDefaultColumnPoints;
}

// Takes a 0-based row. Heights are stored in points already, so they need no conversion; a row
// without its own height uses the sheet's default.
double OoxmlWorkbook::rowHeightPoints(const Sheet &s, int row0) const
{
    const QDomElement data = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetData"));
    for (const QDomElement &r : ooxmlChildren(data, QStringLiteral("row")))
        if (r.attribute(QStringLiteral("r")).toInt() == row0 + 1 && r.hasAttribute(QStringLiteral("ht")))
            return r.attribute(QStringLiteral("ht")).toDouble();
    const QDomElement format = ooxmlChild(s.doc.documentElement(), QStringLiteral("sheetFormatPr"));
    if (format.hasAttribute(QStringLiteral("defaultRowHeight")))
        return format.attribute(QStringLiteral("defaultRowHeight")).toDouble();
    return kDefaultRowPoints;
}

// Describes the shape at a 1-based index, with position and size in points. A bad sheet or index
// returns the info as constructed. The position is computed from the column widths and row heights
// in force now, so it changes when these do.
OfficeShapeInfo OoxmlWorkbook::shape(int sheet, int index) const
{
    OfficeShapeInfo info;
    const Sheet *s = sheetAt(sheet);
    const QList<QDomElement> list = s ? anchors(*s) : QList<QDomElement>();
    if (index < 1 || index > list.size())
        return info;
    const QDomElement anchor = list.at(index - 1);
    QDomElement body;
    // The anchor also holds its markers and client data; the first child of a drawable kind is the
    // shape itself.
    for (QDomElement e = anchor.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = ooxmlLocalName(e);
        if (name == QLatin1String("pic") || name == QLatin1String("sp") || name == QLatin1String("graphicFrame") ||
            name == QLatin1String("grpSp") || name == QLatin1String("cxnSp")) {
            body = e;
            break;
        }
    }
    const QString kind = ooxmlLocalName(body);
    if (kind == QLatin1String("pic"))
        info.type = 13;
    else if (kind == QLatin1String("graphicFrame"))
        info.type = 3;
    else if (kind == QLatin1String("grpSp"))
        info.type = 6;
    else if (kind == QLatin1String("sp")) {
        const QList<QDomElement> sp = ooxmlDescendants(body, QStringLiteral("cNvSpPr"));
        info.type = !sp.isEmpty() && sp.first().attribute(QStringLiteral("txBox")) == QLatin1String("1") ? 17 : 1;
    } else
        info.type = 1;
    const QList<QDomElement> names = ooxmlDescendants(body, QStringLiteral("cNvPr"));
    if (!names.isEmpty()) {
        info.alternativeText = names.first().attribute(QStringLiteral("descr"));
        info.title = names.first().attribute(QStringLiteral("title"));
    }
    // Adds the sizes of all cells before the marker to its offset. Column 2 with an offset of
    // 12700 and default widths gives 1 + 48 + 48 = 97 points.
    auto pointsOf = [this, s](const Marker &m, double *x, double *y) {
        *x = m.columnOffset / kEmuPerPoint;
        for (int c = 0; c < m.column; ++c)
            *x += columnWidthPoints(*s, c);
        *y = m.rowOffset / kEmuPerPoint;
        for (int r = 0; r < m.row; ++r)
            *y += rowHeightPoints(*s, r);
    };
    const QString anchorKind = ooxmlLocalName(anchor);
    if (anchorKind == QLatin1String("absoluteAnchor")) {
        const QDomElement pos = ooxmlChild(anchor, QStringLiteral("pos"));
        info.left = pos.attribute(QStringLiteral("x")).toDouble() / kEmuPerPoint;
        info.top = pos.attribute(QStringLiteral("y")).toDouble() / kEmuPerPoint;
        double y = 0;
        int row = 0;
        // An absolute anchor names no row, so the rows are walked down to the one that contains
        // the top edge. With rows of 15 points and a top of 40, rows 0 and 1 end at 30 and the
        // next would end at 45, so row is 2 and the reported row is 3. The limit is the last row
        // of a sheet, counted from 0.
        while (y + rowHeightPoints(*s, row) <= info.top && row < 1048575)
            y += rowHeightPoints(*s, row++);
        info.topLeftRow = row + 1;
    } else {
        const Marker from = readMarker(ooxmlChild(anchor, QStringLiteral("from")));
        pointsOf(from, &info.left, &info.top);
        info.topLeftRow = from.row + 1;
    }
    // A two-cell anchor takes its size from the distance between its corners; the other kinds
    // carry an explicit extent.
    if (anchorKind == QLatin1String("twoCellAnchor")) {
        double right = 0, bottom = 0;
        pointsOf(readMarker(ooxmlChild(anchor, QStringLiteral("to"))), &right, &bottom);
        info.width = right - info.left;
        info.height = bottom - info.top;
    } else {
        const QDomElement ext = ooxmlChild(anchor, QStringLiteral("ext"));
        info.width = ext.attribute(QStringLiteral("cx")).toDouble() / kEmuPerPoint;
        info.height = ext.attribute(QStringLiteral("cy")).toDouble() / kEmuPerPoint;
    }
    return info;
}

// Takes the anchor out of the drawing. Later shapes move down by one index, so delete from the
// highest index when removing several. The image part and its relationship are not touched. An
// unknown sheet has an empty list and stops at the index test.
void OoxmlWorkbook::deleteShape(int sheet, int index)
{
    Sheet *s = sheetAt(sheet);
    QList<QDomElement> list = s ? anchors(*s) : QList<QDomElement>();
    if (index < 1 || index > list.size())
        return;
    s->drawing.documentElement().removeChild(list.at(index - 1));
}

// Places an image file on the sheet, with position and size in points. The bytes go into the
// package as a media part, the drawing gets a relationship to it, and an anchor refers to that
// relationship by id. The file is read before any change, so one that cannot be opened leaves the
// workbook as it was.
bool OoxmlWorkbook::addPicture(int sheet, const QString &file, double left, double top, double width, double height)
{
    Sheet *s = sheetAt(sheet);
    QFile image(file);
    if (!s || !image.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = image.readAll();
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (s->drawing.documentElement().isNull()) {
        // A sheet without drawings gets its drawing part.
        s->drawingPart = m_package.freePartName(QStringLiteral("xl/drawings/drawing%1.xml"));
        s->drawing = OoxmlPackage::parseXml(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                           "<xdr:wsDr xmlns:xdr=\"%1\" xmlns:a=\"%2\"/>")
                .arg(kXdrNs, kDrawingMlNs)
                .toUtf8());
        const QString id =
            m_package.addRelationship(s->part, kRelDoc + QStringLiteral("/drawing"), s->drawingPart);
        QDomElement root = s->doc.documentElement();
        // The r:id below needs this prefix to be declared, and a sheet without any relationships
        // may lack it.
        if (!root.hasAttribute(QStringLiteral("xmlns:r")))
            root.setAttribute(QStringLiteral("xmlns:r"), kRelDoc);
        QDomElement drawing = s->doc.createElement(prefixOf(root) + QStringLiteral("drawing"));
        drawing.setAttribute(QStringLiteral("r:id"), id);
        QDomElement before;
        // The children of a worksheet have a fixed order. The drawing goes before the first
        // element that must follow it, or to the end if there is none.
        for (QDomElement e = root.firstChildElement(); !e.isNull() && before.isNull(); e = e.nextSiblingElement()) {
            static const QStringList later = {"legacyDrawing", "legacyDrawingHF", "picture", "oleObjects",
                                              "controls", "webPublishItems", "tableParts", "extLst"};
            if (later.contains(ooxmlLocalName(e)))
                before = e;
        }
        if (before.isNull())
            root.appendChild(drawing);
        else
            root.insertBefore(drawing, before);
        QDomDocument types = m_package.xml(QStringLiteral("[Content_Types].xml"));
        QDomElement o = types.createElement(QStringLiteral("Override"));
        o.setAttribute(QStringLiteral("PartName"), QLatin1Char('/') + s->drawingPart);
        o.setAttribute(QStringLiteral("ContentType"),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.drawing+xml"));
        types.documentElement().appendChild(o);
        m_package.setXml(QStringLiteral("[Content_Types].xml"), types);
    }
    const QString mediaPart = m_package.freePartName(QStringLiteral("xl/media/report_image%1.") + suffix);
    m_package.setData(mediaPart, bytes);
    // The subtype for JPEG is "jpeg" even though the suffix is usually "jpg"; other suffixes are
    // used as they are.
    m_package.ensureDefaultContentType(suffix, QStringLiteral("image/") +
                                                   (suffix == QLatin1String("jpg") ? QStringLiteral("jpeg") : suffix));
    // The drawing's relationships are edited through the package: write the
    // drawing first so a later save keeps both.
    const QString rid = m_package.addRelationship(s->drawingPart, kRelDoc + QStringLiteral("/image"), mediaPart);

    // The reverse of the marker sums in shape: walks over whole columns and rows while they fit
    // and stores the rest as an offset. With default columns x = 100 passes two of 48, giving
    // column 2 and (100 - 96) * 12700 = 50800 EMU. The limits are the last column and row, counted
    // from 0.
    auto markerAt = [this, s](double x, double y) {
        Marker m;
        double acc = 0;
        while (acc + columnWidthPoints(*s, m.column) <= x && m.column < 16383)
            acc += columnWidthPoints(*s, m.column++);
        m.columnOffset = qRound64((x - acc) * kEmuPerPoint);
        acc = 0;
        while (acc + rowHeightPoints(*s, m.row) <= y && m.row < 1048575)
            acc += rowHeightPoints(*s, m.row++);
        m.rowOffset = qRound64((y - acc) * kEmuPerPoint);
        return m;
    };
    const Marker from = markerAt(left, top);
    const Marker to = markerAt(left + width, top + height);
    // Shape ids should be unique within a drawing, so the new one is one above the highest in use,
    // or 1 in an empty drawing.
    int id = 1;
    for (const QDomElement &n : ooxmlDescendants(s->drawing.documentElement(), QStringLiteral("cNvPr")))
        id = std::max(id, n.attribute(QStringLiteral("id")).toInt() + 1);
    // The new elements take the prefix of the existing drawing, which may be empty if the file
    // uses a default namespace.
    const QString p = prefixOf(s->drawing.documentElement());
    // The two strings are filled in together and each later arg replaces the lowest number left,
    // so the calls must stay in the order of the placeholders.
    auto marker = [&p](const char *name, const Marker &m) {
        return QStringLiteral("<%1%2><%1col>%3</%1col><%1colOff>%4</%1colOff><%1row>%5</%1row>"
                              "<%1rowOff>%6</%1rowOff></%1%2>")
            .arg(p, QLatin1String(name))
            .arg(m.column)
            .arg(m.columnOffset)
            .arg(m.row)
            .arg(m.rowOffset);
    };
    // The snippet is parsed as a document of its own, so it has to declare every namespace it
    // uses, in the form that suits the prefix.
    const QString ns = p.isEmpty() ? QStringLiteral("xmlns=\"%1\"").arg(kXdrNs)
                                   : QStringLiteral("xmlns:%1=\"%2\"").arg(p.chopped(1), kXdrNs);
    // Each arg chain belongs only to the literal before it, so the numbering starts again in the
    // last piece. The setting oneCell lets the picture move with its cells without being resized.
    const QString snippet =
        QStringLiteral("<%1twoCellAnchor %2 xmlns:a=\"%3\" xmlns:r=\"%4\" editAs=\"oneCell\">").arg(p, ns, kDrawingMlNs, kRelDoc) +
        marker("from", from) + marker("to", to) +
        QStringLiteral("<%1pic><%1nvPicPr><%1cNvPr id=\"%2\" name=\"Picture %2\"/><%1cNvPicPr>"
                       "<a:picLocks noChangeAspect=\"1\"/></%1cNvPicPr></%1nvPicPr>"
                       "<%1blipFill><a:blip r:embed=\"%3\"/><a:stretch><a:fillRect/></a:stretch></%1blipFill>"
                       "<%1spPr><a:xfrm><a:off x=\"%4\" y=\"%5\"/><a:ext cx=\"%6\" cy=\"%7\"/></a:xfrm>"
                       "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></%1spPr></%1pic><%1clientData/>"
                       "</%1twoCellAnchor>")
            .arg(p)
            .arg(id)
            .arg(rid)
            .arg(qRound64(left * kEmuPerPoint))
            .arg(qRound64(top * kEmuPerPoint))
            .arg(qRound64(width * kEmuPerPoint))
            .arg(qRound64(height * kEmuPerPoint));
    const QDomDocument piece = OoxmlPackage::parseXml(snippet.toUtf8());
    if (piece.documentElement().isNull())
        return false;
    // A node belongs to the document that made it, so it is imported into the drawing before it is
    // appended.
    s->drawing.documentElement().appendChild(s->drawing.importNode(piece.documentElement(), true));
    return true;
}

// Ends the editing. Without save all changes are dropped; with it the documents go back into the
// package, which is then written to the path the workbook was opened or created with. Only the
// first call does anything, and later ones return true.
bool OoxmlWorkbook::close(bool save, QString *error)
{
    if (m_closed)
        return true;
    m_closed = true;
    if (!save)
        return true;
    for (Sheet &s : m_sheets) {
        // The stored extent of the used cells, as the office programs write it.
        int r1, r2, c1, c2;
        usedRange(s, &r1, &r2, &c1, &c2);
        QDomElement dimension = ooxmlChild(s.doc.documentElement(), QStringLiteral("dimension"));
        // Only an existing dimension is updated, and the test on the last row keeps the INT_MAX
        // values of an empty sheet out of the reference.
        if (!dimension.isNull() && r2 > 0)
            dimension.setAttribute(QStringLiteral("ref"), columnLetters(c1) + QString::number(r1) + QLatin1Char(':') +
                                                              columnLetters(c2) + QString::number(r2));
        m_package.setXml(s.part, s.doc);
        if (!s.drawing.documentElement().isNull())
            m_package.setXml(s.drawingPart, s.drawing);
    }
    if (!m_styles.documentElement().isNull())
        m_package.setXml(m_stylesPart, m_styles);
    // The first condition covers workbooks whose only references were defined names, which
    // hasFormulas does not see.
    if (m_formulasMoved || hasFormulas()) {
        // Cells under the formulas have changed: the office program
        // recalculates when it opens the file, as it would have on editing.
        QDomElement root = m_book.documentElement();
        QDomElement calc = ooxmlChild(root, QStringLiteral("calcPr"));
        if (calc.isNull()) {
            calc = m_book.createElement(prefixOf(root) + QStringLiteral("calcPr"));
            // The children of the workbook have a fixed order, with calcPr after these four. The
            // names are listed in that order and each hit replaces the one before, so the last one
            // present is the place to insert after.
            QDomElement after;
            for (const char *name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
                if (!ooxmlChild(root, QLatin1String(name)).isNull())
                    after = ooxmlChild(root, QLatin1String(name));
            root.insertAfter(calc, after);
        }
        calc.setAttribute(QStringLiteral("fullCalcOnLoad"), 1);
        m_package.setXml(m_bookPart, m_book);
    }
    return m_package.save(m_path, error);
}
