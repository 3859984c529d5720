// TranslationManager: loading of the XML language files and lookup of text
// ids, plus the language table (setting index, code, native name and the
// operating-system language that selects it) kept in one place below.
#include "foundation/TranslationManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace {

// Chooses a language, loads its text table from XML and answers lookups by text id. A setting
// index or the system locale becomes a code through the table below; setLanguage resolves that
// code to an offered one and picks a file on disk or a built-in resource. readXml then fills
// m_translations, first trying the strict SimpleLanguageFile and falling back to QXmlStreamReader
// for whatever that refuses. translate reads the same table and answers the id itself when there
// is no entry. The built-in languages other than English are laid over the English texts, so the
// order of those two reads matters.
struct LanguageRow
{
    // Also the part of the language file's name that setLanguage fills in, so changing a code
    // means renaming its files.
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

// Index 31 is the first one out of range with the present 31 rows. New rows belong at the end,
// since inserting one shifts the meaning of stored settings.
constexpr int kLanguageCount = int(sizeof(kLanguages) / sizeof(kLanguages[0]));

const char kEnglishCode[] = "en";
// The same path that setLanguage builds from its resource pattern for "en"; the two have to change
// together.
const char kEnglishResource[] = ":/Language/lang_en.xml";

// The language files as the program writes them: an XML declaration
// (UTF-8), a <translations> element and its empty <item id=".." tr=".."/>
// elements, with the five named and the numeric character references.
// Read straight from the bytes, this takes a fraction of the general XML
// reader's time at every start; anything else in a file (comments, other
// elements, text, another encoding, a syntax error) sends the whole file to
// the general reader instead, which then decides as it always did.
class SimpleLanguageFile
{
public:
    struct Item
    {
        QString id;
        QString tr;
    };

    // Keeps only pointers into the bytes, so the array must outlive this object and stay
    // unchanged. The cursor moves forward only, which makes an object good for a single read.
    explicit SimpleLanguageFile(const QByteArray &bytes)
        : m_p(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    // False when the file is not of the simple form (nothing is kept then).
    bool read(QString *language, std::vector<Item> *items)
    {
        // Steps over a UTF-8 byte order mark. The casts are needed because a signed char would
        // hold 0xEF as -17 and never match.
        if (m_end - m_p >= 3 && uchar(m_p[0]) == 0xEF && uchar(m_p[1]) == 0xBB && uchar(m_p[2]) == 0xBF)
            m_p += 3;
        if (startsWith("<?xml") && !readDeclaration())
            return false;
        skipSpace();
        // 13 is the length of "<translations". A longer element name is refused as well, because
        // readAttributes wants a space or a closing character right after those bytes.
        if (!startsWith("<translations") || !readAttributes(13, &m_rootAttributes) || !consume('>'))
            return false;
        for (const auto &attribute : m_rootAttributes) {
            if (attribute.first == "lang")
                *language = attribute.second;
        }
        std::vector<std::pair<QByteArray, QString>> attributes;
        for (;;) {
            skipSpace();
            if (startsWith("</translations")) {
                m_p += 14;
                skipSpace();
                if (!consume('>'))
                    return false;
                skipSpace();
                // Only white space may follow the closing tag; a trailing comment, for instance,
                // sends the file to the general reader.
                return m_p == m_end;
            }
            if (!startsWith("<item") || !readAttributes(5, &attributes) || !consume('/') || !consume('>'))
                return false;
            Item item;
            // The values are moved out, which is fine because readAttributes clears the vector
            // before the next item. Attributes other than id and tr are ignored.
            for (auto &attribute : attributes) {
                if (attribute.first == "id")
                    item.id = std::move(attribute.second);
                else if (attribute.first == "tr")
                    item.tr = std::move(attribute.second);
            }
            items->push_back(std::move(item));
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Covers ASCII names only. Any other byte ends the name early, the "=" is then not found, and
    // the file goes to the general reader.
    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == '.' || c == ':';
    }

    // Compares without moving the cursor; the length test comes first so that memcmp cannot read
    // past the end.
    bool startsWith(const char *text) const
    {
        const qsizetype n = qsizetype(qstrlen(text));
        return m_end - m_p >= n && memcmp(m_p, text, size_t(n)) == 0;
    }
    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }
    bool consume(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // <?xml version=".." encoding="utf-8"?>, encoding and standalone optional.
    bool readDeclaration()
    {
        m_p += 5;
        std::vector<std::pair<QByteArray, QString>> attributes;
        if (!readAttributes(0, &attributes) || !consume('?') || !consume('>'))
            return false;
        for (const auto &attribute : attributes) {
            if (attribute.first == "encoding") {
                // The values are decoded as UTF-8 without conversion, so a file declaring another
                // encoding has to be refused here.
                if (attribute.second.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0)
                    return false;
            } else if (attribute.first != "version" && attribute.first != "standalone") {
                return false;
            }
        }
        return true;
    }

    // Skips the element name (nameLength bytes), then reads name="value"
    // pairs up to the closing "/>", ">" or "?>" (left for the caller).
    bool readAttributes(int nameLength, std::vector<std::pair<QByteArray, QString>> *attributes)
    {
        attributes->clear();
        // Callers have already matched these bytes with startsWith, so the cursor stays within the
        // file. readDeclaration passes 0 because it has skipped its own five bytes.
        m_p += nameLength;
        for (;;) {
            // Remembered to see whether skipSpace moved: in id="1"tr="x" nothing separates the two
            // attributes, so the second round returns false.
            const char *before = m_p;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == '/' || *m_p == '>' || *m_p == '?')
                return true;
            // Attributes are separated from the name and each other by space.
            if (m_p == before)
                return false;
            const char *name = m_p;
            while (m_p < m_end && isNameChar(*m_p))
                ++m_p;
            if (m_p == name)
                return false;
            // Points into the file's bytes, which outlive the reading.
            QByteArray key = QByteArray::fromRawData(name, int(m_p - name));
            skipSpace();
            if (!consume('='))
                return false;
            skipSpace();
            QString value;
            if (!readValue(&value))
                return false;
            for (const auto &attribute : *attributes) {
                if (attribute.first == key)
                    return false; // a repeated attribute is an error
            }
            attributes->emplace_back(std::move(key), std::move(value));
        }
    }

    // Reads one quoted value in either quote style. The first pass finds the closing quote and
    // notes any "&"; a value without one is decoded directly, and only the others go through the
    // slower replacement below.
    bool readValue(QString *value)
    {
        if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
            return false;
        const char quote = *m_p++;
        const char *start = m_p;
        bool references = false;
        while (m_p < m_end && *m_p != quote) {
            const char c = *m_p;
            // '<' is an error; other white space than blanks is normalised
            // by the XML rules: both are left to the general reader.
            if (c == '<' || c == '\t' || c == '\n' || c == '\r')
                return false;
            if (c == '&')
                references = true;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        const QByteArray raw = QByteArray::fromRawData(start, int(m_p - start));
        ++m_p;
        if (!references) {
            *value = QString::fromUtf8(raw);
            return true;
        }
        QByteArray text;
        // Enough for the whole result, since the shortest reference takes four bytes and no
        // character needs more than four in UTF-8.
        text.reserve(raw.size());
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                text += raw[i];
                continue;
            }
            const int semicolon = raw.indexOf(';', i);
            if (semicolon < 0)
                return false;
            // For a&lt;b the "&" is at 1 and the semicolon at 4, so mid(2, 2) gives "lt". Moving i
            // to the semicolon makes the loop go on at "b" and keeps replaced text from being
            // decoded again: &amp;lt; gives &lt; and not <.
            const QByteArray name = raw.mid(i + 1, semicolon - i - 1);
            i = semicolon;
            if (name == "amp") {
                text += '&';
            } else if (name == "lt") {
                text += '<';
            } else if (name == "gt") {
                text += '>';
            } else if (name == "quot") {
                text += '"';
            } else if (name == "apos") {
                text += '\'';
            } else if (name.startsWith('#')) {
                bool ok = false;
                // "#x41" is read as hexadecimal 41 and "#65" as decimal 65, both the letter A. A
                // number too large for uint clears ok.
                const uint code = name.startsWith("#x") ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
                // Only the characters XML allows.
                if (!ok || code > 0x10FFFF || (code < 0x20 && code != 0x9 && code != 0xA && code != 0xD)
                    || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
                    return false;
                const char32_t character = char32_t(code);
                // Appended as UTF-8 because text collects bytes; the whole value is decoded once
                // at the end.
                text += QString::fromUcs4(&character, 1).toUtf8();
            } else {
                return false;
            }
        }
        *value = QString::fromUtf8(text);
        return true;
    }

    // The next unread byte; m_end is one past the last, and each read through m_p is preceded by a
    // check against it.
    const char *m_p;
    const char *m_end;
    std::vector<std::pair<QByteArray, QString>> m_rootAttributes;
};

// An empty country list is all zero, which is AnyCountry, so testing the first slot is enough. The
// loop skips unused slots; otherwise a locale with an unknown country would match the China row
// through its padding.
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

// Only named rows are entered, and isLanguageSupported asks this map. "kk" has a row but no name,
// so resolveLanguageCode turns it into "en".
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
    // With an empty table every lookup would miss, so the message is held back until something has
    // been loaded.
    if (!m_translations.isEmpty())
        qDebug().noquote() << "Translation missing for ID:" << id;
    return id;
}

QString TranslationManager::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

// Disk files come before built-in ones: "de_AT" with prefix "abc" looks for lang/abc_de.xml in the
// program folder, then for the resource lang_de.xml. If a disk file exists, its result is final,
// and the resource is not tried after a failed read.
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
    // Leaves before anything is changed, so the former language and its texts stay in use.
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
    // Counts every attempt, including one that fails to open its file. Switching to a built-in
    // language other than English therefore raises it by two.
    ++m_generation;
    // Happens before the file is opened, so a failed open with replaceTable set leaves an empty
    // table.
    if (replaceTable)
        m_translations.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "TranslationManager::loadXml cannot open" << path << "-" << file.errorString();
        return false;
    }

    const QByteArray bytes = file.readAll();
    // Invalid UTF-8 is the general reader's to report.
    QTextCodec::ConverterState state;
    // The decoded text is thrown away; only the count of invalid characters matters.
    // QString::fromUtf8 in the fast reader would silently put replacement characters in their
    // place.
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0) {
        QString language;
        std::vector<SimpleLanguageFile::Item> items;
        // A starting size of one item per 48 bytes, so 4800 bytes reserve 100; the vector still
        // grows if the file holds more.
        items.reserve(size_t(bytes.size() / 48));
        // Results go into locals first, so a refusal halfway through leaves the table and the
        // current language untouched for the general reader.
        if (SimpleLanguageFile(bytes).read(&language, &items)) {
            if (!language.isEmpty())
                m_currentLanguage = language;
            m_translations.reserve(m_translations.size() + int(items.size()));
            int count = 0;
            for (SimpleLanguageFile::Item &item : items) {
                if (item.id.isEmpty())
                    continue;
                // A repeated id keeps its last text, though count includes both items.
                m_translations.insert(item.id, item.tr);
                ++count;
            }
            qDebug().noquote() << "Total parsed items:" << count;
            return true;
        }
    }

    // Starts again from the first byte. Entries read before a syntax error stay in the table even
    // though the function then returns false.
    QXmlStreamReader reader(bytes);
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
            // An item without tr is stored with an empty text, just as on the fast path.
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

// Tries the full code, then the part before the first underscore, then English: "de_AT" gives
// "de", while "pt_PT" gives "en" because plain "pt" has no row.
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
    // Index 0 is English as well, so it can share the answer for values out of range.
    if (index < 1 || index >= kLanguageCount)
        return QString::fromLatin1(kEnglishCode);
    return QString::fromLatin1(kLanguages[index].code);
}

// Needs an exact match, including case: "de" gives 9, while "de_DE" gives defaultIndex. Shortened
// codes are resolveLanguageCode's work.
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

// The first matching row wins. Chinese with Hong Kong passes the China row and gives "zh_TW";
// Chinese with Singapore matches neither row and ends as "en". Portuguese gives "pt_BR" for any
// country.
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
