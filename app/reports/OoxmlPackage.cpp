// The office file as a zip of parts (QuaZip) with DOM parts.
#include "reports/OoxmlPackage.h"

#include "foundation/AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

// Default namespace of a relationship part built from nothing in addRelationship. The entries
// added there carry no prefix, so they fall under it.
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Resolves a relationship target against the folder of its source part.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    // A leading slash counts from the package root. Part names in m_parts are stored without it,
    // so "/word/document.xml" becomes "word/document.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Dropping the last piece leaves the source part's folder; an empty source part, the package
    // itself, leaves an empty list, so its targets count from the root. From "word/document.xml",
    // the target "../customXml/item1.xml" first drops "word" and gives "customXml/item1.xml".
    QStringList parts = sourcePart.split(QLatin1Char('/'));
    parts.removeLast();
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

// A target for a relationship file, relative to the source part's folder.
QString relativeTarget(const QString &sourcePart, const QString &targetPart)
{
    // The inverse of resolveTarget: one ".." for each source folder that is not shared, then the
    // rest of the target path. From "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" one
    // folder is shared, which gives "../drawings/drawing1.xml".
    QStringList from = sourcePart.split(QLatin1Char('/'));
    from.removeLast();
    QStringList to = targetPart.split(QLatin1Char('/'));
    int common = 0;
    // The "- 1" keeps the file name out of the comparison, so the result ends in a file name even
    // when both parts share their whole folder.
    while (common < from.size() && common < to.size() - 1 && from.at(common) == to.at(common))
        ++common;
    QStringList out;
    for (int i = common; i < from.size(); ++i)
        out << QStringLiteral("..");
    for (int i = common; i < to.size(); ++i)
        out << to.at(i);
    return out.join(QLatin1Char('/'));
}

} // namespace

// Cuts the prefix from the tag name, "w:tbl" giving "tbl". QDomElement::localName() is no help
// here, because parseXml makes its elements with createElement, and for those it is empty.
QString ooxmlLocalName(const QDomElement &e)
{
    const QString name = e.tagName();
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// Looks at direct children only. A null parent has no children and gives a null element, so calls
// can be chained without a check at each step.
QDomElement ooxmlChild(const QDomElement &parent, const QString &localName)
{
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (ooxmlLocalName(e) == localName)
            return e;
    return QDomElement();
}

// The elements are handles onto the live tree, so editing one edits the document. Because the list
// is complete before it is returned, a caller may remove its elements while going through it.
QList<QDomElement> ooxmlChildren(const QDomElement &parent, const QString &localName)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (ooxmlLocalName(e) == localName)
            list << e;
    return list;
}

// Collects in document order, a match ahead of the matches inside it. The search goes on below a
// match, so a table nested in a table is listed too; root itself is not tested.
QList<QDomElement> ooxmlDescendants(const QDomElement &root, const QString &localName)
{
    QList<QDomElement> list;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (ooxmlLocalName(e) == localName)
            list << e;
        list << ooxmlDescendants(e, localName);
    }
    return list;
}

// Reads every part into memory and leaves the package either complete or empty. The cheap count of
// entries comes first, then the inflated size of each part, then the bounds of its XML.
bool OoxmlPackage::load(const QString &path, QString *error)
{
    m_order.clear();
    m_parts.clear();
    // Every failure after this point leaves through here, so has() and data() never show the parts
    // of a half-read archive.
    const auto refuse = [this, error, &path](const QString &reason) {
        m_order.clear();
        m_parts.clear();
        if (error)
            *error = reason + QStringLiteral(": ") + path;
        return false;
    };
    // Through a file device, so that built-in resources open too.
    QFile file(path);
    // Declared after the file, so on an early return the zip is destroyed before the device it
    // reads from.
    QuaZip zip(&file);
    if (!zip.open(QuaZip::mdUnzip))
        return refuse(QStringLiteral("not a readable office file"));
    if (zip.getEntriesCount() > MaxParts)
        return refuse(QStringLiteral("more than %1 parts in the office file").arg(MaxParts));
    qint64 total = 0;
    // goToNextFile() gives false both at the end of the list and on an error; the zip error read
    // after the loop tells the two apart.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        // Folder entries are not kept as parts, so save() does not write them back.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("cannot read part ") + name);
        // The sizes the archive states may lie: the inflated bytes are
        // counted as they come.
        QByteArray bytes;
        char chunk[64 * 1024];
        qint64 got = 0;
        while ((got = entry.read(chunk, sizeof chunk)) > 0) {
            // Tested before the append, so bytes never grows past the bound: a part of exactly 32
            // MiB passes, one byte more is refused.
            if (bytes.size() + got > MaxPartBytes)
                return refuse(QStringLiteral("part %1 inflates past %2 MiB").arg(name).arg(MaxPartBytes >> 20));
            total += got;
            // This bound runs over all parts together: four parts of 32 MiB just fit, and a
            // further byte in a fifth is refused.
            if (total > MaxPackageBytes)
                return refuse(QStringLiteral("the parts inflate past %1 MiB").arg(MaxPackageBytes >> 20));
            bytes.append(chunk, static_cast<int>(got));
        }
        // The checksum of an entry is compared when it is closed, so the error state has to be
        // read after this call. A negative got is a read that failed midway.
        entry.close();
        if (got < 0 || entry.getZipError() != UNZ_OK)
            return refuse(QStringLiteral("cannot read part ") + name);
        // Pictures and other binary parts skip the XML check. A part under another extension that
        // is later read as XML still meets the bounds in parseXml.
        if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) ||
            name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive)) {
            QString reason;
            if (!checkXmlBounds(bytes, &reason))
                return refuse(QStringLiteral("part ") + name + QLatin1Char(' ') + reason);
        }
        // A name that occurs twice in the archive keeps its first place and its last bytes.
        // m_order must hold each name once, as save() writes one entry for each item in it.
        if (!m_parts.contains(name))
            m_order << name;
        m_parts.insert(name, bytes);
    }
    // Taken before close(), which resets the error state.
    const int zipError = zip.getZipError();
    zip.close();
    if (zipError != UNZ_OK)
        return refuse(QStringLiteral("not a readable office file"));
    if (!m_parts.contains(QStringLiteral("[Content_Types].xml")))
        return refuse(QStringLiteral("not an office file"));
    return true;
}

bool OoxmlPackage::checkXmlBounds(const QByteArray &bytes, QString *reason)
{
    // A stream pass only: no tree is built, so a hostile part costs time in
    // proportion to its bytes and no memory.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    int nodes = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Counted on the way in, so 256 nested elements pass and the 257th is refused.
            if (++depth > MaxXmlDepth) {
                *reason = QStringLiteral("is nested deeper than %1 levels").arg(MaxXmlDepth);
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
        // Elements and text runs count as nodes, as in parseXml; attributes and comments do not.
        if ((token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Characters) &&
            ++nodes > MaxXmlNodes) {
            *reason = QStringLiteral("holds more than %1 XML nodes").arg(MaxXmlNodes);
            return false;
        }
    }
    // Malformed XML is not refused here: such a part reads as missing, as
    // the office programs treat parts they do not need.
    return true;
}

bool OoxmlPackage::save(const QString &path, QString *error) const
{
    // The archive goes into the checked device: a write the zip library
    // loses is still a failed file, and its own close result and error
    // state are checked as well.
    return AtomicFileWriter::writeFile(
        path,
        [this](AtomicFileWriter &file) {
            QuaZip zip(&file);
            // Otherwise zip.close() would also close the device, which belongs to the
            // AtomicFileWriter and is still needed after this function returns.
            zip.setAutoClose(false);
            bool ok = zip.open(QuaZip::mdCreate);
            // Parts go out in the order they were read, with new ones at the end. The first
            // failure ends the loop.
            for (int i = 0; ok && i < m_order.size(); ++i) {
                QuaZipFile entry(&zip);
                QuaZipNewInfo info(m_order.at(i));
                info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
                ok = entry.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED);
                const QByteArray bytes = m_parts.value(m_order.at(i));
                ok = ok && entry.write(bytes) == bytes.size();
                // Closing completes the entry, so its error is known only afterwards. The same
                // holds for zip.close() below, which writes the archive's directory.
                entry.close();
                ok = ok && entry.getZipError() == ZIP_OK;
            }
            zip.close();
            ok = ok && zip.getZipError() == ZIP_OK;
            if (!ok)
                file.fail(QStringLiteral("cannot write the zip archive"));
            return ok;
        },
        error);
}

// Keeps m_order and m_parts in step: a new part goes to the end, a replaced one keeps its place.
void OoxmlPackage::setData(const QString &part, const QByteArray &bytes)
{
    if (!m_parts.contains(part))
        m_order << part;
    m_parts.insert(part, bytes);
}

// Each call parses the bytes into a new tree. Changes to it reach the package only through setXml.
QDomDocument OoxmlPackage::xml(const QString &part) const
{
    return m_parts.contains(part) ? parseXml(m_parts.value(part)) : QDomDocument();
}

void OoxmlPackage::setXml(const QString &part, const QDomDocument &doc) { setData(part, serializeXml(doc)); }

QDomDocument OoxmlPackage::parseXml(const QByteArray &bytes, QString *reason)
{
    // Built by hand from the stream reader: QDomDocument's own parser drops
    // text nodes made of white space only (a blank run of a document).
    QDomDocument doc;
    // The first node gives the document its body (a node taken before that
    // would stay empty).
    doc.appendChild(doc.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"")));
    QXmlStreamReader reader(bytes);
    // The insertion point: it moves into each element that starts and back to the parent when the
    // element ends.
    QDomNode current = doc;
    int depth = 0;
    int nodes = 0;
    while (!reader.atEnd()) {
        // The same bounds as a read package, for parts set from elsewhere.
        if (depth > MaxXmlDepth || nodes > MaxXmlNodes) {
            if (reason)
                *reason = QStringLiteral("passes the XML bounds");
            return QDomDocument();
        }
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The reader reports namespace declarations apart from the attributes, so they are put
            // back as plain "xmlns" or "xmlns:w" attributes. Without them the prefixes would be
            // unbound in the saved part.
            QDomElement e = doc.createElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations())
                e.setAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                     : QStringLiteral("xmlns:") + ns.prefix().toString(),
                               ns.namespaceUri().toString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            current = current.appendChild(e);
            ++depth;
            ++nodes;
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // White space before or after the root element arrives with the document itself as
            // current, which cannot hold text, and is skipped.
            if (current.isElement()) {
                current.appendChild(doc.createTextNode(reader.text().toString()));
                ++nodes;
            }
            break;
        default:
            break;
        }
    }
    // A tree cut short by an error is thrown away whole, so callers need to test only for a null
    // root element.
    if (reader.hasError() || doc.documentElement().isNull()) {
        if (reason)
            *reason = reader.hasError() ? reader.errorString() : QStringLiteral("has no root element");
        return QDomDocument();
    }
    return doc;
}

// An indent of -1 adds no white space at all. Any other value would put line breaks between
// elements.
QByteArray OoxmlPackage::serializeXml(const QDomDocument &doc) { return doc.toByteArray(-1); }

// "word/document.xml" gives "word/_rels/document.xml.rels". An empty part gives "_rels/.rels", the
// relationships of the package itself, as no slash is found and both halves are empty.
QString OoxmlPackage::relsPartOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A part without a relationship file gives a null document, whose empty list of children leads to
// the empty result.
QString OoxmlPackage::relationTarget(const QString &part, const QString &id) const
{
    const QDomDocument rels = xml(relsPartOf(part));
    for (const QDomElement &r : ooxmlChildren(rels.documentElement(), QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Id")) == id)
            return resolveTarget(part, r.attribute(QStringLiteral("Target")));
    return QString();
}

// Only the end of the type is compared because its front differs between the transitional and
// strict forms of the format.
QString OoxmlPackage::relationIdOfType(const QString &part, const QString &typeSuffix) const
{
    const QDomDocument rels = xml(relsPartOf(part));
    for (const QDomElement &r : ooxmlChildren(rels.documentElement(), QStringLiteral("Relationship")))
        if (r.attribute(QStringLiteral("Type")).endsWith(typeSuffix))
            return r.attribute(QStringLiteral("Id"));
    return QString();
}

QString OoxmlPackage::addRelationship(const QString &part, const QString &type, const QString &target)
{
    const QString relsName = relsPartOf(part);
    QDomDocument rels = xml(relsName);
    // Starts an empty list when the part has no relationship file that can be read.
    if (rels.documentElement().isNull()) {
        rels = parseXml(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                   "<Relationships xmlns=\"") +
                        kRelNs.toUtf8() + "\"/>");
    }
    QDomElement root = rels.documentElement();
    QSet<QString> used;
    for (const QDomElement &r : ooxmlChildren(root, QStringLiteral("Relationship")))
        used.insert(r.attribute(QStringLiteral("Id")));
    // Starting past the count usually hits a free id at once. With "rId1" and "rId3" in use, n
    // starts at 3, which is taken, and the new id is "rId4".
    int n = used.size() + 1;
    while (used.contains(QStringLiteral("rId%1").arg(n)))
        ++n;
    const QString id = QStringLiteral("rId%1").arg(n);
    QDomElement r = rels.createElement(QStringLiteral("Relationship"));
    r.setAttribute(QStringLiteral("Id"), id);
    r.setAttribute(QStringLiteral("Type"), type);
    r.setAttribute(QStringLiteral("Target"), relativeTarget(part, target));
    root.appendChild(r);
    // rels is a separate tree, so the new entry exists in the package only after this call.
    setXml(relsName, rels);
    return id;
}

// An extension that is already declared keeps its type, even if mime differs; the comparison
// ignores case, so "PNG" covers "png".
void OoxmlPackage::ensureDefaultContentType(const QString &extension, const QString &mime)
{
    const QString name = QStringLiteral("[Content_Types].xml");
    QDomDocument types = xml(name);
    QDomElement root = types.documentElement();
    for (const QDomElement &d : ooxmlChildren(root, QStringLiteral("Default")))
        if (d.attribute(QStringLiteral("Extension")).compare(extension, Qt::CaseInsensitive) == 0)
            return;
    QDomElement d = types.createElement(QStringLiteral("Default"));
    d.setAttribute(QStringLiteral("Extension"), extension);
    d.setAttribute(QStringLiteral("ContentType"), mime);
    // Goes in front, so the Default entries stay ahead of any Override entries.
    root.insertBefore(d, root.firstChild());
    setXml(name, types);
}

// Gives the lowest free number, gaps included. The name is not reserved: until setData stores a
// part under it, a second call returns the same one. The pattern must hold %1, or the name would
// never change.
QString OoxmlPackage::freePartName(const QString &pattern) const
{
    int n = 1;
    while (m_parts.contains(pattern.arg(n)))
        ++n;
    return pattern.arg(n);
}
