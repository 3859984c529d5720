// OoxmlPackage: an office file (a zip of XML parts) held in memory. Parts are
// read and written as DOM trees built with Qt's stream reader, so that
// white space inside text runs survives; saving writes a new zip beside the
// target and renames it over the target only when every byte was written.
// A template is outside input (a colleague's file, a download): reading
// stops at bounds on the inflated size, the number of parts and the depth
// and size of each XML tree, with the reason, before memory runs out.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QMap>
#include <QString>
#include <QStringList>

class OoxmlPackage
{
public:
    // Bounds of a readable package; real templates stay far below them.
    static constexpr qint64 MaxPartBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxPackageBytes = 128 * 1024 * 1024;
    static constexpr int MaxParts = 4096;
    static constexpr int MaxXmlDepth = 256;
    static constexpr int MaxXmlNodes = 1000000;

    bool load(const QString &path, QString *error);
    bool save(const QString &path, QString *error) const;

    bool has(const QString &part) const { return m_parts.contains(part); }
    QByteArray data(const QString &part) const { return m_parts.value(part); }
    void setData(const QString &part, const QByteArray &bytes);
    // A part as a DOM tree; a missing or malformed part gives a null document.
    QDomDocument xml(const QString &part) const;
    void setXml(const QString &part, const QDomDocument &doc);

    // The part a relationship of part points to ("" when there is none).
    QString relationTarget(const QString &part, const QString &id) const;
    // The first relationship of part whose type ends with typeSuffix.
    QString relationIdOfType(const QString &part, const QString &typeSuffix) const;
    // Adds a relationship from part to target (a part name); returns its id.
    QString addRelationship(const QString &part, const QString &type, const QString &target);
    void ensureDefaultContentType(const QString &extension, const QString &mime);
    // A part name not yet used: pattern with %1 counting from 1.
    QString freePartName(const QString &pattern) const;

    static QString relsPartOf(const QString &part);
    // A null document when bytes are malformed or pass the XML bounds
    // (reason, when given, then says which).
    static QDomDocument parseXml(const QByteArray &bytes, QString *reason = nullptr);
    static QByteArray serializeXml(const QDomDocument &doc);

private:
    // Whether an XML part stays within the depth and node bounds (reason
    // says which it passes).
    static bool checkXmlBounds(const QByteArray &bytes, QString *reason);

    QStringList m_order;
    QMap<QString, QByteArray> m_parts;
};

// Element helpers shared by the workbook and the document: names are
// compared without their namespace prefix.
QString ooxmlLocalName(const QDomElement &e);
QDomElement ooxmlChild(const QDomElement &parent, const QString &localName);
QList<QDomElement> ooxmlChildren(const QDomElement &parent, const QString &localName);
QList<QDomElement> ooxmlDescendants(const QDomElement &root, const QString &localName);
