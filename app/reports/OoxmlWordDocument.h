// OoxmlWordDocument: a ".docx" file edited directly in its main part
// (tables, text runs, inline pictures), standing in for the office
// application's document.
#pragma once

#include "reports/OfficeWordDocument.h"
#include "reports/OoxmlPackage.h"

#include <QDomDocument>

#include <memory>

class OoxmlWordDocument : public OfficeWordDocument
{
public:
    // "Documents" / "Open": null with an error when the file is no document.
    static std::unique_ptr<OoxmlWordDocument> open(const QString &path, QString *error);

    int tableCount() const override;
    bool tableContains(int table, const QString &text) const override;
    int tableRowCount(int table) const override;
    int tableColumnCount(int table) const override;
    void addTableRow(int table) override;
    void addTableColumn(int table) override;
    bool hasCell(int table, int row, int column) const override;
    QString cellText(int table, int row, int column) const override;
    bool setCellText(int table, int row, int column, const QString &text) override;
    void autoFitToContent(int table) override;
    bool replaceFirst(const QString &text, const QString &value) override;
    int inlineShapeCount() const override;
    OfficeShapeInfo inlineShape(int index) const override;
    bool replaceInlineShapeWithPicture(int index, const QString &file, double width, double height) override;
    bool close(bool save, QString *error = nullptr) override;

private:
    OoxmlWordDocument() = default;
    bool load(const QString &path, QString *error);
    QList<QDomElement> tables() const;
    QDomElement tableAt(int table) const;
    QDomElement cellAt(int table, int row, int column) const;
    QList<QDomElement> inlines() const;

    QString m_path;
    QString m_part;
    OoxmlPackage m_package;
    QDomDocument m_doc;
    bool m_closed = false;
};
