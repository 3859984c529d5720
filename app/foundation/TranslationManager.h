// TranslationManager: the process-wide table from a text id ("id_ok") to the
// text of the current language, filled once at start-up from one XML
// language file (a file in the program's "lang" folder, else the built-in
// resource). Also holds the language table shared by the numbered language
// setting, the language menu and the operating-system language rule.
#pragma once

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QString>

class TranslationManager
{
public:
    // The instance of the whole process, created on the first call.
    static TranslationManager *instance();

    TranslationManager();

    // The text of id in the loaded language, or id itself when the table
    // has no entry for it.
    QString translate(const QString &id) const;

    // Loads the file of the resolved code: "<program folder>/lang/<prefix>_<code>.xml"
    // when it exists, else the built-in ":/Language/lang_<code>.xml". True when
    // a file was found and read without an XML error.
    bool setLanguage(const QString &code, const QString &prefix);

    // Replaces the whole table with the items of one language file. True when
    // the file opened and was read to its end without an XML error.
    bool loadXml(const QString &path);

    bool isLanguageSupported(const QString &code) const;
    QString resolveLanguageCode(const QString &code) const;
    QMap<QString, QString> languageNames() const { return m_languageNames; }
    QString currentLanguage() const { return m_currentLanguage; }
    // Counts the loads of the table: texts made from it are stale once it moves.
    int generation() const { return m_generation; }

    // The folder whose "lang" sub-folder is searched; the program's own
    // folder unless set (tests point it at a temporary folder).
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    QString programFolder() const;

private:
    bool readXml(const QString &path, bool replaceTable);

    QMap<QString, QString> m_languageNames;
    QHash<QString, QString> m_translations;
    QString m_currentLanguage;
    QString m_programFolder;
    int m_generation = 0;
};

// Code of the language-setting index; every index outside 1 to 30 gives "en".
QString languageCodeFromIndex(int index);

// Index of the row whose code equals code exactly; defaultIndex otherwise.
int languageIndexFromCode(const QString &code, int defaultIndex);

// Code chosen by the operating system's locale.
QString systemLanguageCode();

// The rule behind systemLanguageCode, for any language and country.
QString languageCodeForLocale(QLocale::Language language, QLocale::Country country);

// The text of id in the loaded language: the one helper every window, dialog
// and test uses (named so that QObject::tr does not hide it inside members).
inline QString translated(const QString &id)
{
    return TranslationManager::instance()->translate(id);
}
inline QString translated(const char *id)
{
    return translated(QString::fromLatin1(id));
}
