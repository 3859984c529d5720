// Test helper: the texts of a language file read with Qt's XML reader alone,
// so that a test expects what the shipped file says and not what the
// translation table under test makes of it.
//  - readLanguageFile(path): the items in file order, or an error.
//  - languageFileText(code, id): the text of id in the built-in file of
//    code (":/Language/lang_<code>.xml"), or in the file at a path; a null
//    text when the file lacks the id.
//  - textMarks(text): what a translation must keep of its source text:
//    the placeholders, the markup, the file-filter patterns and line breaks.
#pragma once

#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

struct LanguageFile
{
    QString error;
    QList<QPair<QString, QString>> items;

    QString text(const QString &id) const
    {
        for (const auto &item : items)
            if (item.first == id)
                return item.second;
        return QString();
    }
};

inline LanguageFile readLanguageFile(const QString &path)
{
    LanguageFile parsed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        parsed.error = QStringLiteral("cannot open ") + path;
        return parsed;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("item"))
            parsed.items.append({reader.attributes().value(QLatin1String("id")).toString(),
                                 reader.attributes().value(QLatin1String("tr")).toString()});
    }
    if (reader.hasError())
        parsed.error = path + QStringLiteral(": ") + reader.errorString();
    return parsed;
}

inline QString builtInLanguagePath(const QString &code)
{
    return QStringLiteral(":/Language/lang_%1.xml").arg(code);
}

// A path (containing '/') or a language code of a built-in file.
inline QString languageFileText(const QString &codeOrPath, const QString &id)
{
    const QString path = codeOrPath.contains(QLatin1Char('/')) ? codeOrPath : builtInLanguagePath(codeOrPath);
    return readLanguageFile(path).text(id);
}

inline QStringList textMarks(const QString &text)
{
    static const QRegularExpression mark(
        QStringLiteral(R"(%\d+|\{\{[^}]*\}\}|<[^>]+>|\(\*[^)]*\)|;;)"));
    QStringList marks;
    for (auto it = mark.globalMatch(text); it.hasNext();)
        marks << it.next().captured();
    for (int i = text.count(QLatin1Char('\n')); i > 0; --i)
        marks << QStringLiteral("\\n");
    std::sort(marks.begin(), marks.end());
    return marks;
}
