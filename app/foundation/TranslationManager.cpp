// TranslationManager: loading of the XML language files and lookup of text
// ids, plus the language table (setting index, code, native name and the
// operating-system language that selects it) kept in one place below.
#include "foundation/TranslationManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

struct LanguageRow
{
    const char *code;
    const char *nativeName; // nullptr: the language has no name and is not offered
    QLocale::Language systemLanguage;
    // Countries that select the row; all AnyCountry means any country.
    QLocale::Country countries[3];
};

// The row position is the value of the language setting.
const LanguageRow kLanguages[] = {
    {"en", "English", QLocale::English, {}},
    {"zh_CN", "简体中文", QLocale::Chinese, {QLocale::China}},
    {"zh_TW", "繁體中文", QLocale::Chinese, {QLocale::HongKong, QLocale::Macau, QLocale::Taiwan}},
    {"ja", "日本語", QLocale::Japanese, {}},
    {"ar", "العربية", QLocale::Arabic, {}},
    {"bg", "Българski", QLocale::Bulgarian, {}},
    {"ca", "Català", QLocale::Catalan, {}},
    {"cs", "Čeština", QLocale::Czech, {}},
    {"da", "Dansk", QLocale::Danish, {}},
    {"de", "Deutsch", QLocale::German, {}},
    {"es", "Español", QLocale::Spanish, {}},
    {"fa", "فارسی", QLocale::Persian, {}},
    {"fi", "Suomi", QLocale::Finnish, {}},
    {"fr", "Français", QLocale::French, {}},
    {"gd", "Gàidhlig", QLocale::Gaelic, {}},
    {"he", "עברית", QLocale::Hebrew, {}},
    {"hr", "Hrvatski", QLocale::Croatian, {}},
    {"hu", "Magyar", QLocale::Hungarian, {}},
    {"it", "Italiano", QLocale::Italian, {}},
    {"ka", "ქართული", QLocale::Georgian, {}},
    {"kk", nullptr, QLocale::Kazakh, {}},
    {"ko", "한국어 / 조선말", QLocale::Korean, {}},
    {"lv", "Latviešu", QLocale::Latvian, {}},
    {"nl", "Nederlands", QLocale::Dutch, {}},
    {"nn", "Norsk nynorsk", QLocale::NorwegianNynorsk, {}},
    {"pl", "Polski", QLocale::Polish, {}},
    {"pt_BR", "Português do Brasil", QLocale::Portuguese, {}},
    {"ru", "Русский", QLocale::Russian, {}},
    {"sk", "Slovenčina", QLocale::Slovak, {}},
    {"tr", "Türkçe", QLocale::Turkish, {}},
    {"uk", "Українська", QLocale::Ukrainian, {}},
};

constexpr int kLanguageCount = int(sizeof(kLanguages) / sizeof(kLanguages[0]));

const char kEnglishCode[] = "en";
const char kEnglishResource[] = ":/Language/lang_en.xml";

bool rowMatchesCountry(const LanguageRow &row, QLocale::Country country)
{
    if (row.countries[0] == QLocale::AnyCountry)
        return true;
    for (QLocale::Country c : row.countries) {
        if (c != QLocale::AnyCountry && c == country)
            return true;
    }
    return false;
}

} // namespace

TranslationManager *TranslationManager::instance()
{
    static TranslationManager manager;
    return &manager;
}

TranslationManager::TranslationManager()
{
    for (const LanguageRow &row : kLanguages) {
        if (row.nativeName)
            m_languageNames.insert(QString::fromLatin1(row.code), QString::fromUtf8(row.nativeName));
    }
}

QString TranslationManager::translate(const QString &id) const
{
    const auto it = m_translations.constFind(id);
    if (it != m_translations.constEnd())
        return it.value();
    if (!m_translations.isEmpty())
        qDebug().noquote() << "Translation missing for ID:" << id;
    return id;
}

QString TranslationManager::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

bool TranslationManager::setLanguage(const QString &code, const QString &prefix)
{
    const QString resolved = resolveLanguageCode(code);
    const QString diskPath =
        QDir(programFolder()).filePath(QStringLiteral("lang/%1_%2.xml").arg(prefix, resolved));
    qDebug().noquote().nospace() << "TranslationManager::setLanguage diskPath = " << diskPath;

    if (QFileInfo(diskPath).isFile()) {
        m_currentLanguage = resolved;
        return loadXml(diskPath);
    }

    const QString resourcePath = QStringLiteral(":/Language/lang_%1.xml").arg(resolved);
    if (!QFileInfo(resourcePath).isFile())
        return false;

    m_currentLanguage = resolved;
    if (resolved == QLatin1String(kEnglishCode))
        return loadXml(resourcePath);

    // The built-in files of the other languages hold only the texts they
    // have; English supplies every id they lack.
    readXml(QString::fromLatin1(kEnglishResource), true);
    return readXml(resourcePath, false);
}

bool TranslationManager::loadXml(const QString &path)
{
    return readXml(path, true);
}

bool TranslationManager::readXml(const QString &path, bool replaceTable)
{
    ++m_generation;
    if (replaceTable)
        m_translations.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "TranslationManager::loadXml cannot open" << path << "-" << file.errorString();
        return false;
    }

    QXmlStreamReader reader(&file);
    int count = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("translations")) {
            const QString lang = reader.attributes().value(QLatin1String("lang")).toString();
            if (!lang.isEmpty())
                m_currentLanguage = lang;
        } else if (reader.name() == QLatin1String("item")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString id = attributes.value(QLatin1String("id")).toString();
            if (id.isEmpty())
                continue;
            m_translations.insert(id, attributes.value(QLatin1String("tr")).toString());
            ++count;
        }
    }

    if (reader.hasError())
        qDebug().noquote() << "XML Error:" << reader.errorString() << "at line" << reader.lineNumber();
    qDebug().noquote() << "Total parsed items:" << count;
    return !reader.hasError();
}

bool TranslationManager::isLanguageSupported(const QString &code) const
{
    return m_languageNames.contains(code);
}

QString TranslationManager::resolveLanguageCode(const QString &code) const
{
    if (isLanguageSupported(code))
        return code;
    const int separator = code.indexOf(QLatin1Char('_'));
    if (separator > 0) {
        const QString language = code.left(separator);
        if (isLanguageSupported(language))
            return language;
    }
    return QString::fromLatin1(kEnglishCode);
}

QString languageCodeFromIndex(int index)
{
    if (index < 1 || index >= kLanguageCount)
        return QString::fromLatin1(kEnglishCode);
    return QString::fromLatin1(kLanguages[index].code);
}

int languageIndexFromCode(const QString &code, int defaultIndex)
{
    if (code.isEmpty())
        return defaultIndex;
    for (int i = 0; i < kLanguageCount; ++i) {
        if (code == QLatin1String(kLanguages[i].code))
            return i;
    }
    return defaultIndex;
}

QString languageCodeForLocale(QLocale::Language language, QLocale::Country country)
{
    for (const LanguageRow &row : kLanguages) {
        if (row.systemLanguage == language && rowMatchesCountry(row, country))
            return QString::fromLatin1(row.code);
    }
    return QString::fromLatin1(kEnglishCode);
}

QString systemLanguageCode()
{
    const QLocale locale = QLocale::system();
    return languageCodeForLocale(locale.language(), locale.country());
}
