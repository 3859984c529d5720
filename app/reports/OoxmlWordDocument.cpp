// The document edited in its main part: tables, text and inline pictures.
#include "reports/OoxmlWordDocument.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Serves twice when a picture is inserted: as the namespace of the "r" prefix and as the front of
// the image relationship's type.
const QString kRelDoc = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// Drawing sizes are stored in EMU, 914400 to the inch; with 72 points to the inch that makes 12700
// to the point.
constexpr double kEmuPerPoint = 12700.0;

// Looks through all ancestors, so a table counts as nested however many cells, rows or other
// elements lie between.
bool insideTable(const QDomElement &e)
{
    for (QDomNode n = e.parentNode(); !n.isNull(); n = n.parentNode())
        if (n.isElement() && ooxmlLocalName(n.toElement()) == QLatin1String("tbl"))
            return true;
    return false;
}

// The text elements of a paragraph in reading order.
QList<QDomElement> textElements(const QDomElement &paragraph)
{
    // Reaches runs at any depth, such as those inside a hyperlink. Tabs and line breaks are
    // elements of their own and add nothing to the text.
    QList<QDomElement> list;
    for (const QDomElement &t : ooxmlDescendants(paragraph, QStringLiteral("t")))
        list << t;
    return list;
}

// Word often splits a word over several runs. Joining them lets "Inv" and "oice" be found as
// "Invoice".
QString paragraphText(const QDomElement &p)
{
    QString text;
    for (const QDomElement &t : textElements(p))
        text += t.text();
    return text;
}

// The element is passed by value but is a handle, so the change reaches the document.
void setText(QDomElement t, const QString &text)
{
    while (t.hasChildNodes())
        t.removeChild(t.firstChild());
    // Without this attribute Word drops spaces at the start and end of the text, which would glue
    // neighbouring runs together.
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    if (!text.isEmpty())
        t.appendChild(t.ownerDocument().createTextNode(text));
}

// Empties a cell down to one paragraph (keeping its paragraph and run
// formatting) holding text.
void writeCell(QDomElement tc, const QString &text)
{
    QDomDocument doc = tc.ownerDocument();
    QList<QDomElement> paragraphs = ooxmlChildren(tc, QStringLiteral("p"));
    QDomElement p;
    if (paragraphs.isEmpty()) {
        p = doc.createElement(QStringLiteral("w:p"));
        tc.appendChild(p);
    } else {
        // takeFirst() leaves only the surplus paragraphs in the list, and these are removed next.
        p = paragraphs.takeFirst();
        for (const QDomElement &other : paragraphs)
            tc.removeChild(other);
        // Nested tables and other blocks of the cell go too.
        for (const QDomElement &tbl : ooxmlChildren(tc, QStringLiteral("tbl")))
            tc.removeChild(tbl);
    }
    // The format comes from the paragraph's first run and has to be fetched before the loop below
    // removes the runs.
    QDomElement runFormat;
    const QList<QDomElement> runs = ooxmlDescendants(p, QStringLiteral("r"));
    if (!runs.isEmpty())
        runFormat = ooxmlChild(runs.first(), QStringLiteral("rPr"));
    for (QDomElement e = p.firstChildElement(); !e.isNull();) {
        // Fetched before the removal, since a removed element no longer has a next sibling.
        QDomElement next = e.nextSiblingElement();
        if (ooxmlLocalName(e) != QLatin1String("pPr"))
            p.removeChild(e);
        e = next;
    }
    // An emptied cell keeps its bare paragraph, because the format requires one in every cell.
    if (text.isEmpty())
        return;
    QDomElement r = doc.createElement(QStringLiteral("w:r"));
    // The format must be the first child of the run, ahead of its text.
    if (!runFormat.isNull())
        r.appendChild(runFormat.cloneNode(true));
    QDomElement t = doc.createElement(QStringLiteral("w:t"));
    setText(t, text);
    r.appendChild(t);
    p.appendChild(r);
}

} // namespace

std::unique_ptr<OoxmlWordDocument> OoxmlWordDocument::open(const QString &path, QString *error)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OoxmlWordDocument> doc(new OoxmlWordDocument);
    if (!doc->load(path, error))
        return nullptr;
    return doc;
}

// Finds the main part, parses it into m_doc and keeps that one tree for all later reads and edits.
// The package's own copy of the part stays as loaded until close() saves.
bool OoxmlWordDocument::load(const QString &path, QString *error)
{
    m_path = path;
    if (!m_package.load(path, error))
        return false;
    // An empty source part stands for the package itself, whose relationships name the main part.
    // That way the part is found under any name, not just "word/document.xml".
    const QString root;
    m_part = m_package.relationTarget(root, m_package.relationIdOfType(root, QStringLiteral("/officeDocument")));
    m_doc = m_package.xml(m_part);
    // Also catches a package without a main part or with a malformed one, as both give a null
    // tree.
    if (m_doc.documentElement().isNull() || ooxmlChild(m_doc.documentElement(), QStringLiteral("body")).isNull()) {
        if (error)
            *error = QStringLiteral("no document in ") + path;
        return false;
    }
    return true;
}

// Lists the outer tables in document order, which fixes the numbers used by the other table
// methods. The tree is searched anew on each call, so no list has to be kept up to date after an
// edit.
QList<QDomElement> OoxmlWordDocument::tables() const
{
    QList<QDomElement> list;
    for (const QDomElement &t : ooxmlDescendants(m_doc.documentElement(), QStringLiteral("tbl")))
        if (!insideTable(t))
            list << t;
    return list;
}

// Tables count from 1. Any other number gives a null element, on which the helpers find no rows or
// cells, so callers need no range check of their own.
QDomElement OoxmlWordDocument::tableAt(int table) const
{
    const QList<QDomElement> list = tables();
    return table >= 1 && table <= list.size() ? list.at(table - 1) : QDomElement();
}

int OoxmlWordDocument::tableCount() const { return tables().size(); }

// Each paragraph is compared by itself, so text that runs over two paragraphs is not found.
// Paragraphs of nested tables count too.
bool OoxmlWordDocument::tableContains(int table, const QString &text) const
{
    const QDomElement t = tableAt(table);
    for (const QDomElement &p : ooxmlDescendants(t, QStringLiteral("p")))
        if (paragraphText(p).contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

int OoxmlWordDocument::tableRowCount(int table) const
{
    return ooxmlChildren(tableAt(table), QStringLiteral("tr")).size();
}

// Takes the larger of the grid and the fullest row. Merged cells make a row shorter than the grid:
// with three grid columns and rows of two cells the result is 3.
int OoxmlWordDocument::tableColumnCount(int table) const
{
    const QDomElement grid = ooxmlChild(tableAt(table), QStringLiteral("tblGrid"));
    int count = ooxmlChildren(grid, QStringLiteral("gridCol")).size();
    for (const QDomElement &tr : ooxmlChildren(tableAt(table), QStringLiteral("tr")))
        count = std::max(count, int(ooxmlChildren(tr, QStringLiteral("tc")).size()));
    return count;
}

void OoxmlWordDocument::addTableRow(int table)
{
    QDomElement t = tableAt(table);
    const QList<QDomElement> rows = ooxmlChildren(t, QStringLiteral("tr"));
    if (rows.isEmpty())
        return;
    // A deep copy brings the row's height, borders and cell formats along; only the content is
    // emptied. It is filled in before it joins the table.
    QDomElement row = rows.last().cloneNode(true).toElement();
    for (const QDomElement &tc : ooxmlChildren(row, QStringLiteral("tc")))
        writeCell(tc, QString());
    t.insertAfter(row, rows.last());
}

void OoxmlWordDocument::addTableColumn(int table)
{
    QDomElement t = tableAt(table);
    QDomElement grid = ooxmlChild(t, QStringLiteral("tblGrid"));
    const QList<QDomElement> cols = ooxmlChildren(grid, QStringLiteral("gridCol"));
    // The new column takes the width of the last one. Grid and rows grow together, so that
    // tableColumnCount and the layout agree.
    if (!cols.isEmpty())
        grid.appendChild(cols.last().cloneNode(true));
    for (QDomElement tr : ooxmlChildren(t, QStringLiteral("tr"))) {
        const QList<QDomElement> cells = ooxmlChildren(tr, QStringLiteral("tc"));
        // Each row grows from its own last cell, so a row with merged cells stays as much shorter
        // as it was. A row without cells has nothing to copy.
        if (cells.isEmpty())
            continue;
        QDomElement tc = cells.last().cloneNode(true).toElement();
        writeCell(tc, QString());
        tr.insertAfter(tc, cells.last());
    }
}

// Rows and columns count from 1, and a column is the position of the cell in its row, not in the
// grid. If the first cell spans two grid columns, column 2 is the cell right after it.
QDomElement OoxmlWordDocument::cellAt(int table, int row, int column) const
{
    const QList<QDomElement> rows = ooxmlChildren(tableAt(table), QStringLiteral("tr"));
    if (row < 1 || row > rows.size())
        return QDomElement();
    const QList<QDomElement> cells = ooxmlChildren(rows.at(row - 1), QStringLiteral("tc"));
    return column >= 1 && column <= cells.size() ? cells.at(column - 1) : QDomElement();
}

bool OoxmlWordDocument::hasCell(int table, int row, int column) const { return !cellAt(table, row, column).isNull(); }

// Paragraphs are separated by a carriage return. A cell that does not exist reads as empty text
// just like an empty one; hasCell tells them apart.
QString OoxmlWordDocument::cellText(int table, int row, int column) const
{
    QStringList lines;
    for (const QDomElement &p : ooxmlDescendants(cellAt(table, row, column), QStringLiteral("p")))
        lines << paragraphText(p);
    return lines.join(QLatin1Char('\r'));
}

bool OoxmlWordDocument::setCellText(int table, int row, int column, const QString &text)
{
    QDomElement tc = cellAt(table, row, column);
    if (tc.isNull())
        return false;
    writeCell(tc, text);
    return true;
}

void OoxmlWordDocument::autoFitToContent(int table)
{
    QDomElement t = tableAt(table);
    if (t.isNull())
        return;
    QDomElement pr = ooxmlChild(t, QStringLiteral("tblPr"));
    if (pr.isNull()) {
        pr = m_doc.createElement(QStringLiteral("w:tblPr"));
        // The table properties must be the first child of the table, ahead of grid and rows.
        t.insertBefore(pr, t.firstChild());
    }
    QDomElement width = ooxmlChild(pr, QStringLiteral("tblW"));
    if (width.isNull()) {
        width = m_doc.createElement(QStringLiteral("w:tblW"));
        pr.appendChild(width);
    }
    // With the type "auto" the width value is ignored and the content decides.
    width.setAttribute(QStringLiteral("w:w"), 0);
    width.setAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
    // A table without a layout element already fits itself to its content, so only an existing one
    // has to be changed.
    QDomElement layout = ooxmlChild(pr, QStringLiteral("tblLayout"));
    if (!layout.isNull())
        layout.setAttribute(QStringLiteral("w:type"), QStringLiteral("autofit"));
}

// Replaces one match, the first in the body, ignoring case. The search runs over the joined text
// of a paragraph, so a match may span runs but not paragraphs.
bool OoxmlWordDocument::replaceFirst(const QString &text, const QString &value)
{
    // An empty text would match at position 0 of the first paragraph and insert the value there.
    if (text.isEmpty())
        return false;
    const QDomElement body = ooxmlChild(m_doc.documentElement(), QStringLiteral("body"));
    for (const QDomElement &p : ooxmlDescendants(body, QStringLiteral("p"))) {
        const QList<QDomElement> pieces = textElements(p);
        QString joined;
        // starts holds where each run begins in the joined text, which maps the match back to the
        // runs.
        QList<int> starts;
        for (const QDomElement &t : pieces) {
            starts << joined.size();
            joined += t.text();
        }
        const int at = joined.indexOf(text, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const int end = at + text.size();
        bool placed = false;
        // The value goes where the match starts; the matched characters are
        // cut from every run they span.
        for (int i = 0; i < pieces.size(); ++i) {
            const QString old = pieces.at(i).text();
            const int s = starts.at(i);
            const int e = s + old.size();
            // Runs that end before the match or begin after it keep their text and attributes
            // untouched.
            if (e <= at || s >= end)
                continue;
            // For "NAME" in the runs "Dear NA" and "ME,", the match covers 5 to 9. The first run,
            // 0 to 7, is cut from 5 to 7 and becomes "Dear " plus the value; the second, 7 to 10,
            // is cut from 0 to 2 and keeps ",". The value thus takes the format of the first run
            // it touches.
            const int cutFrom = std::max(at, s) - s;
            const int cutTo = std::min(end, e) - s;
            QString updated = old.left(cutFrom);
            if (!placed) {
                updated += value;
                placed = true;
            }
            updated += old.mid(cutTo);
            setText(pieces.at(i), updated);
        }
        return true;
    }
    return false;
}

// Only drawings placed in the line of text are listed; floating ones sit in "anchor" elements and
// have no index here.
QList<QDomElement> OoxmlWordDocument::inlines() const
{
    return ooxmlDescendants(ooxmlChild(m_doc.documentElement(), QStringLiteral("body")), QStringLiteral("inline"));
}

int OoxmlWordDocument::inlineShapeCount() const { return inlines().size(); }

OfficeShapeInfo OoxmlWordDocument::inlineShape(int index) const
{
    OfficeShapeInfo info;
    const QList<QDomElement> list = inlines();
    if (index < 1 || index > list.size())
        return info;
    const QDomElement shape = list.at(index - 1);
    // A shape that holds a picture element gets 3, anything else, such as a chart, gets 1.
    info.type = ooxmlDescendants(shape, QStringLiteral("pic")).isEmpty() ? 1 : 3;
    const QDomElement extent = ooxmlChild(shape, QStringLiteral("extent"));
    // An extent of 1270000 becomes 100 points. A missing extent or attribute reads as 0.
    info.width = extent.attribute(QStringLiteral("cx")).toDouble() / kEmuPerPoint;
    info.height = extent.attribute(QStringLiteral("cy")).toDouble() / kEmuPerPoint;
    const QDomElement pr = ooxmlChild(shape, QStringLiteral("docPr"));
    info.alternativeText = pr.attribute(QStringLiteral("descr"));
    info.title = pr.attribute(QStringLiteral("title"));
    return info;
}

// Stores the image as a new part, declares its type, relates it to the main part and then swaps
// the drawing's content. The index counts from 1 as in inlineShape, and width and height are in
// points.
bool OoxmlWordDocument::replaceInlineShapeWithPicture(int index, const QString &file, double width, double height)
{
    const QList<QDomElement> list = inlines();
    QFile image(file);
    // Index and file are checked before the package is touched, so a wrong index or an unreadable
    // image changes nothing.
    if (index < 1 || index > list.size() || !image.open(QIODevice::ReadOnly))
        return false;
    const QDomElement old = list.at(index - 1);
    // Only the content of this drawing element is exchanged, so the run and paragraph around it
    // keep their place and format.
    QDomNode drawing = old.parentNode();
    if (!drawing.isElement() || ooxmlLocalName(drawing.toElement()) != QLatin1String("drawing"))
        return false;
    const QString suffix = QFileInfo(file).suffix().toLower();
    const QString mediaPart = m_package.freePartName(QStringLiteral("word/media/report_image%1.") + suffix);
    m_package.setData(mediaPart, image.readAll());
    // The registered type is "image/jpeg", so the suffix "jpg" cannot be used as it stands.
    m_package.ensureDefaultContentType(suffix, QStringLiteral("image/") +
                                                   (suffix == QLatin1String("jpg") ? QStringLiteral("jpeg") : suffix));
    const QString rid = m_package.addRelationship(m_part, kRelDoc + QStringLiteral("/image"), mediaPart);
    // Drawing ids should be unique in the document, so the new one lies above the highest found:
    // with 1 and 4 in use it is 5. Ids that are not numbers count as 0.
    int id = 1;
    for (const QDomElement &pr : ooxmlDescendants(m_doc.documentElement(), QStringLiteral("docPr")))
        id = std::max(id, pr.attribute(QStringLiteral("id")).toInt() + 1);
    // EMU values are whole numbers; 72.5 points give 920750.
    const qint64 cx = qRound64(width * kEmuPerPoint);
    const qint64 cy = qRound64(height * kEmuPerPoint);
    // The snippet declares all its prefixes itself, so it can be parsed alone and does not depend
    // on what the document's root declares. It carries no description or title, so inlineShape
    // reports both as empty afterwards.
    const QString snippet =
        QStringLiteral(
            "<wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" xmlns:r=\"%1\" "
            "distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"%2\" cy=\"%3\"/>"
            "<wp:docPr id=\"%4\" name=\"Picture %4\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks "
            "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic><a:graphicData "
            "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
            "<pic:cNvPr id=\"%4\" name=\"Picture %4\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
            "<a:blip r:embed=\"%5\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
            "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"%2\" cy=\"%3\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
            "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>")
            .arg(kRelDoc)
            .arg(cx)
            .arg(cy)
            .arg(id)
            .arg(rid);
    const QDomDocument piece = OoxmlPackage::parseXml(snippet.toUtf8());
    if (piece.documentElement().isNull())
        return false;
    // The snippet belongs to its own document; importNode makes a deep copy that m_doc may hold.
    drawing.replaceChild(m_doc.importNode(piece.documentElement(), true), old);
    return true;
}

bool OoxmlWordDocument::close(bool save, QString *error)
{
    if (m_closed)
        return true;
    // Set before saving, so the file is written at most once; later calls return true without
    // doing anything.
    m_closed = true;
    if (!save)
        return true;
    // The edits so far live only in m_doc and must go into the package before it is written, or
    // the file would get the text as loaded. The target is the path the document was opened from.
    m_package.setXml(m_part, m_doc);
    return m_package.save(m_path, error);
}
