// Tests of the translation table: language-file parsing, language-code
// resolution, disk files taking precedence over the built-in ones, the
// language table with its free functions, and the built-in language files.
#include "foundation/TranslationManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "testsupport/LanguageFiles.h"
#include "testsupport/MessageCatcher.h"

using TextMap = QMap<QString, QString>;

namespace {

// Creates the parent folders too, so a test can write "lang/lang_ja.xml" into an empty folder. A
// short write counts as failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

// The one text carries the code, such as "de text", so a lookup of id_probe tells which disk file
// was loaded.
QByteArray probeFile(const QString &code)
{
    return "<?xml version='1.0' encoding='utf-8'?>\n<translations>\n"
           "  <item id=\"id_probe\" tr=\"" + code.toUtf8() + " text\" />\n</translations>\n";
}

// Result of the independent reading. The items stay a list in file order with duplicates kept,
// because some tests check exactly order and repetition, which a map would hide.
struct ParsedFile
{
    // Empty when the file was opened and read to its end without an XML error.
    QString error;
    QString firstLine;
    bool rootHasLang = false;
    QList<QPair<QString, QString>> items;
};

// Reads a language file independently of the class under test.
ParsedFile parseLanguageFile(const QString &path)
{
    ParsedFile parsed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        parsed.error = QStringLiteral("cannot open ") + path;
        return parsed;
    }
    // Taken as raw text before parsing, since the reader does not hand back the declaration as it
    // was written. Trimming removes the line break.
    parsed.firstLine = QString::fromUtf8(file.readLine()).trimmed();
    // readLine has moved the position past the first line. Without going back, the reader would
    // start in the middle of the document.
    file.seek(0);
    QXmlStreamReader reader(&file);
    // An XML error also makes atEnd true, so the loop stops there and the items read before the
    // error stay in the list.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("translations"))
            parsed.rootHasLang = reader.attributes().hasAttribute(QLatin1String("lang"));
        else if (reader.name() == QLatin1String("item"))
            parsed.items.append({reader.attributes().value(QLatin1String("id")).toString(),
                                 reader.attributes().value(QLatin1String("tr")).toString()});
    }
    if (reader.hasError())
        parsed.error = reader.errorString();
    return parsed;
}

} // namespace

// Language files come from three places: short documents written into a temporary folder, probe
// files in a stand-alone program folder, and the files built into the resources. Parsing is
// checked against fixed tables and against a second reader, so a change to the loader has to
// satisfy both. Each test makes its own TranslationManager, so no loaded table carries over.
class TestTranslationManager : public QObject
{
    Q_OBJECT

private slots:
    void loadXml_data();
    void loadXml();
    void readsAsTheXmlReaderDoes_data();
    void readsAsTheXmlReaderDoes();
    void missingIdComesBackUnchanged();
    void unopenableFileLeavesEmptyTable();

    void resolveLanguageCode_data();
    void resolveLanguageCode();
    void setLanguage_data();
    void setLanguage();
    void setLanguageWithoutAnyFileChangesNothing();
    void diskFileNameUsesPrefix();

    void languageCodeFromIndex_data();
    void languageCodeFromIndex();
    void languageIndexFromCode_data();
    void languageIndexFromCode();
    void everyIndexRoundTrips();
    void languageCodeForLocale_data();
    void languageCodeForLocale();
    void languageNamesHoldNamedLanguagesOnly();

    void builtInFilesAreWellFormed();
    void builtInEnglishLoads();
    void builtInFilesReadAsTheXmlReaderDoes();
    void shippedLanguagesTranslateEveryId();
    void titlesKeepTheirSense();

private:
    // Loads the file and compares the whole table and the language with
    // an independent reading of it.
    void compareWithXmlReader(const QString &path);
    // Shared by all tests and rows. Each test uses its own file name and writes the file anew
    // before reading it.
    QTemporaryDir m_dir;
};

void TestTranslationManager::loadXml_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    // The number the loader reports in its log, which can differ from the size of the table when
    // ids repeat.
    QTest::addColumn<int>("count");
    QTest::addColumn<TextMap>("expected");
    QTest::addColumn<QString>("language");

    // An item without tr is still an item: "b" translates to an empty text and not to "b", as an
    // unknown id would.
    QTest::newRow("empty or absent tr gives an empty text")
        << QByteArray("<translations><item id=\"a\" tr=\"\"/><item id=\"b\"/></translations>")
        << true << 2 << TextMap{{"a", ""}, {"b", ""}} << QString();
    QTest::newRow("later duplicate wins, both counted")
        << QByteArray("<translations><item id=\"a\" tr=\"first\"/><item id=\"a\" tr=\"second\"/></translations>")
        << true << 2 << TextMap{{"a", "second"}} << QString();
    // Three items are in the document but one has a usable id, and the skipped ones are left out
    // of the count too.
    QTest::newRow("empty or absent id is passed over")
        << QByteArray("<translations><item id=\"\" tr=\"x\"/><item tr=\"y\"/><item id=\"c\" tr=\"C\"/></translations>")
        << true << 1 << TextMap{{"c", "C"}} << QString();
    // Items are found at any depth, and text inside an item element has no effect.
    QTest::newRow("nested items are found")
        << QByteArray("<translations><group><item id=\"a\" tr=\"A\"/><sub><item id=\"b\" tr=\"B\"/></sub></group>"
                      "<!-- comment --><item id=\"c\" tr=\"C\">text</item></translations>")
        << true << 3 << TextMap{{"a", "A"}, {"b", "B"}, {"c", "C"}} << QString();
    // The character reference &#10; survives as a real line break, whereas a break typed straight
    // into the attribute would be read as a space.
    QTest::newRow("escapes, line breaks and placeholders")
        << QByteArray("<translations><item id=\"a\" tr=\"&lt;%1&gt; &quot;%2&quot; &amp;&#10;end\"/></translations>")
        << true << 1 << TextMap{{"a", "<%1> \"%2\" &\nend"}} << QString();
    QTest::newRow("lang attribute sets the current language")
        << QByteArray("<translations lang=\"fr\"><item id=\"a\" tr=\"A\"/></translations>")
        << true << 1 << TextMap{{"a", "A"}} << QStringLiteral("fr");
    QTest::newRow("empty lang attribute is ignored")
        << QByteArray("<translations lang=\"\"><item id=\"a\" tr=\"A\"/></translations>")
        << true << 1 << TextMap{{"a", "A"}} << QString();
    // The closing tag does not match <broken>, so reading stops there. Item "z" lies behind the
    // error and is never loaded, which is why it translates to its own id.
    QTest::newRow("xml error keeps the items read before it")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=\"b\" tr=\"B\"/><broken></translations>"
                      "<item id=\"z\" tr=\"Z\"/>")
        << false << 2 << TextMap{{"a", "A"}, {"b", "B"}, {"z", "z"}} << QString();
    // Reaching the end of the data with the root still open is an error as well, but the complete
    // item before it is kept.
    QTest::newRow("unterminated document")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/>")
        << false << 1 << TextMap{{"a", "A"}} << QString();
}

void TestTranslationManager::loadXml()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(int, count);
    QFETCH(TextMap, expected);
    QFETCH(QString, language);

    const QString path = m_dir.filePath(QStringLiteral("parse.xml"));
    QVERIFY(writeFile(path, content));

    TranslationManager manager;
    // Has to exist before loadXml, as the count and any error text are looked for among the
    // messages written during that call.
    MessageCatcher catcher;
    QCOMPARE(manager.loadXml(path), result);
    QVERIFY2(catcher.has(QStringLiteral("Total parsed items: %1").arg(count)),
             qPrintable(catcher.messages().join(QLatin1Char('|'))));
    // An error line with its position must be written exactly when the load fails: a missing line
    // and a needless one both fail the comparison below.
    bool errorWritten = false;
    for (const QString &message : catcher.messages()) {
        if (message.startsWith(QLatin1String("XML Error: ")) && message.contains(QLatin1String(" at line ")))
            errorWritten = true;
    }
    QCOMPARE(errorWritten, !result);

    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(manager.translate(it.key()), it.value());
    QCOMPARE(manager.currentLanguage(), language);
}

// Works for malformed files too: the loader must fail exactly when the reference does and hold the
// same items up to that point. A failed check leaves just this function, though the calling test
// is still recorded as failed.
void TestTranslationManager::compareWithXmlReader(const QString &path)
{
    const ParsedFile reference = parseLanguageFile(path);
    TranslationManager manager;
    QCOMPARE(manager.loadXml(path), reference.error.isEmpty());
    QHash<QString, QString> expected;
    // Repeats the loader's own rules on the raw list: empty ids are dropped, and insert
    // overwrites, so the last duplicate wins.
    for (const auto &item : reference.items) {
        if (!item.first.isEmpty())
            expected.insert(item.first, item.second);
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(manager.translate(it.key()), it.value());
    // Nothing else came in: an id the reference lacks comes back unchanged.
    QCOMPARE(manager.translate(QStringLiteral("id_not_in_any_file")), QStringLiteral("id_not_in_any_file"));
}

void TestTranslationManager::readsAsTheXmlReaderDoes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("language");
    // The program's own layout, read directly; everything else goes to
    // the XML reader: both must give the same table.
    QTest::newRow("declaration, spacing, both quotes")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes'?>\r\n<translations lang='de' >"
                      "\n  <item  id = 'a'  tr=\"x 'y'\"/>\r\n\t<item tr='\"q\"' id='b' other=\"\" />\n</translations >\n")
        << QStringLiteral("de");
    // &#x41; and &#66; give "A" and "B". "&amp;amp;" is decoded once, to "&amp;", and not again to
    // "&". &#128512; lies above 65535 and so takes two QChar units. &#13; stays a carriage return.
    QTest::newRow("character references")
        << QByteArray("<translations><item id=\"a\" tr=\"&#x41;&#66;&apos;&amp;amp;&#x4E2D;&#128512;&#13;\"/></translations>")
        << QString();
    QTest::newRow("utf-8 text")
        << QByteArray("<translations><item id=\"a\" tr=\"\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9\"/></translations>") << QString();
    // XML replaces each of these by a space and treats CR LF as one line break, so the value reads
    // "one two three four".
    QTest::newRow("line breaks and tabs in a value become spaces")
        << QByteArray("<translations><item id=\"a\" tr=\"one\ntwo\tthree\r\nfour\"/></translations>") << QString();
    // The byte E9 is "é" in ISO-8859-1 but not valid UTF-8 on its own, so the declared encoding
    // has to be followed.
    QTest::newRow("another declared encoding")
        << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><translations><item id=\"a\" tr=\"caf\xE9\"/></translations>")
        << QString();
    QTest::newRow("an element with content")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"></item><item id=\"b\" tr=\"B\"/></translations>") << QString();
    QTest::newRow("a comment before the root")
        << QByteArray("<!-- made by hand --><translations><item id=\"a\" tr=\"A\"/></translations>") << QString();
    // XML forbids the same attribute twice in an element. From here on most rows put a good item
    // before the bad one, so they also check that the good one is kept.
    QTest::newRow("repeated attribute")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=\"b\" id=\"c\" tr=\"B\"/></translations>")
        << QString();
    // nbsp is an HTML name. XML itself predefines lt, gt, amp, apos and quot, and others need a
    // declaration.
    QTest::newRow("unknown reference")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=\"b\" tr=\"&nbsp;\"/></translations>") << QString();
    // XML 1.0 does not allow character 1, not even written as a reference.
    QTest::newRow("forbidden character reference")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=\"b\" tr=\"&#1;\"/></translations>") << QString();
    QTest::newRow("unquoted value")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=b tr=\"B\"/></translations>") << QString();
    // XML requires white space between attributes. The first item is already the irregular one
    // here, so there is no earlier item to keep.
    QTest::newRow("missing space between attributes")
        << QByteArray("<translations><item id=\"a\"tr=\"A\"/></translations>") << QString();
    QTest::newRow("less-than sign in a value")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=\"b\" tr=\"<\"/></translations>") << QString();
    // C3 opens a two-byte sequence, but 28 is not a continuation byte.
    QTest::newRow("invalid utf-8")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/><item id=\"b\" tr=\"\xC3\x28\"/></translations>") << QString();
    // The error comes after the last item, so the whole table is filled and the load still reports
    // failure.
    QTest::newRow("text after the root")
        << QByteArray("<translations><item id=\"a\" tr=\"A\"/></translations>trailing") << QString();
}

void TestTranslationManager::readsAsTheXmlReaderDoes()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, language);
    const QString path = m_dir.filePath(QStringLiteral("compare.xml"));
    QVERIFY(writeFile(path, content));
    compareWithXmlReader(path);
    // The helper keeps its manager to itself, so the file is loaded once more to look at the
    // language. The result of this load needs no check, as the helper has already compared it.
    TranslationManager manager;
    manager.loadXml(path);
    QCOMPARE(manager.currentLanguage(), language);
}

void TestTranslationManager::missingIdComesBackUnchanged()
{
    TranslationManager manager;
    {
        // The inner scope ends this catcher before the second one is created, so messages of the
        // two phases stay apart.
        MessageCatcher catcher;
        QCOMPARE(manager.translate(QStringLiteral("id_nothing")), QStringLiteral("id_nothing"));
        QVERIFY2(catcher.messages().isEmpty(), "an empty table writes nothing");
    }

    const QString path = m_dir.filePath(QStringLiteral("one.xml"));
    QVERIFY(writeFile(path, "<translations><item id=\"id_ok\" tr=\"OK\"/></translations>"));
    QVERIFY(manager.loadXml(path));

    MessageCatcher catcher;
    QCOMPARE(manager.translate(QStringLiteral("id_ok")), QStringLiteral("OK"));
    QVERIFY(catcher.messages().isEmpty());
    // Looked up twice on purpose: with a filled table every miss is written, not just the first
    // one for an id.
    QCOMPARE(manager.translate(QStringLiteral("id_nothing")), QStringLiteral("id_nothing"));
    QCOMPARE(manager.translate(QStringLiteral("id_nothing")), QStringLiteral("id_nothing"));
    const QString missing = QStringLiteral("Translation missing for ID: id_nothing");
    QCOMPARE(catcher.messages(), QStringList({missing, missing}));
}

void TestTranslationManager::unopenableFileLeavesEmptyTable()
{
    const QString path = m_dir.filePath(QStringLiteral("good.xml"));
    QVERIFY(writeFile(path, "<translations><item id=\"id_ok\" tr=\"OK\"/></translations>"));
    TranslationManager manager;
    // The table has to be filled first. Otherwise the lookup below could not tell a cleared table
    // from one that never held anything.
    QVERIFY(manager.loadXml(path));

    MessageCatcher catcher;
    // A file that cannot be opened still empties the table, so id_ok comes back as its id. As the
    // table is then empty, no "Translation missing" line is written either.
    QVERIFY(!manager.loadXml(m_dir.filePath(QStringLiteral("missing.xml"))));
    QCOMPARE(manager.translate(QStringLiteral("id_ok")), QStringLiteral("id_ok"));
    QVERIFY(!catcher.hasPrefix(QStringLiteral("Translation missing")));
}

void TestTranslationManager::resolveLanguageCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("en") << "en" << "en";
    QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
    QTest::newRow("zh_TW") << "zh_TW" << "zh_TW";
    QTest::newRow("pt_BR") << "pt_BR" << "pt_BR";
    // The full code is tried first. When it is not supported, the part before the underscore is,
    // here "de".
    QTest::newRow("German, Austria") << "de_AT" << "de";
    // Cutting at the last underscore would give "fr_CA", which is not supported, and the result
    // would wrongly be English.
    QTest::newRow("split at the first underscore") << "fr_CA_x" << "fr";
    // There is no search for a related region: "pt" does not lead to pt_BR, and "zh_HK" does not
    // lead to zh_TW.
    QTest::newRow("Portuguese without region") << "pt" << "en";
    QTest::newRow("Portuguese, Portugal") << "pt_PT" << "en";
    QTest::newRow("Chinese, Hong Kong") << "zh_HK" << "en";
    QTest::newRow("Chinese without region") << "zh" << "en";
    // kk has an index in the setting table but no entry among the named languages, and resolving
    // accepts named ones.
    QTest::newRow("kk has no name") << "kk" << "en";
    QTest::newRow("kk with region") << "kk_KZ" << "en";
    QTest::newRow("leading underscore is not split") << "_x" << "en";
    // Splitting at position 0 would leave an empty language part. The rest after the underscore is
    // not tried, so "_de" does not become "de".
    QTest::newRow("leading underscore before a code") << "_de" << "en";
    QTest::newRow("case matters") << "DE" << "en";
    QTest::newRow("empty") << "" << "en";
}

void TestTranslationManager::resolveLanguageCode()
{
    QFETCH(QString, code);
    QFETCH(QString, resolved);
    TranslationManager manager;
    QCOMPARE(manager.resolveLanguageCode(code), resolved);
}

void TestTranslationManager::setLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("diskCodes");
    QTest::addColumn<QString>("current");
    QTest::addColumn<TextMap>("expected");

    // id_probe exists in the probe files alone, so getting the id back shows that no disk file was
    // read. id_out_of_range comes from the built-in English file.
    const TextMap englishOnly{{"id_out_of_range", "Out of range."}, {"id_probe", "id_probe"}};

    QTest::newRow("German, Austria loads the German disk file")
        << "de_AT" << QStringList{"de"} << "de" << TextMap{{"id_probe", "de text"}};
    // A German file lies on disk to show that the fallback is English and not whichever language
    // happens to be available.
    QTest::newRow("Portuguese without region loads English")
        << "pt" << QStringList{"de"} << "en" << englishOnly;
    QTest::newRow("Chinese, Hong Kong loads English") << "zh_HK" << QStringList() << "en" << englishOnly;
    QTest::newRow("kk loads English") << "kk" << QStringList() << "en" << englishOnly;
    QTest::newRow("leading underscore loads English") << "_x" << QStringList() << "en" << englishOnly;
    // The probe file lacks id_out_of_range, so the id comes back: the tables are not merged with
    // the built-in file of the language.
    QTest::newRow("disk Japanese replaces the whole table")
        << "ja" << QStringList{"ja"} << "ja"
        << TextMap{{"id_probe", "ja text"}, {"id_out_of_range", "id_out_of_range"}};
    // Without a disk file the built-in file of the language is read.
    for (const char *code : {"ja", "zh_CN", "zh_TW"}) {
        // The expected text is looked up instead of being written here, so rewording a translation
        // does not break the row.
        const QString text = languageFileText(QLatin1String(code), QStringLiteral("id_out_of_range"));
        // If the text were missing or the same as the English one, the row could not tell the
        // right file from the fallback.
        QVERIFY2(!text.isEmpty() && text != englishOnly.value(QStringLiteral("id_out_of_range")), code);
        QTest::newRow(qPrintable(QStringLiteral("built-in %1").arg(QLatin1String(code))))
            << code << QStringList() << code
            << TextMap{{"id_out_of_range", text}, {"id_probe", "id_probe"}};
    }
    QTest::newRow("disk English wins over built-in")
        << "en" << QStringList{"en"} << "en"
        << TextMap{{"id_probe", "en text"}, {"id_out_of_range", "id_out_of_range"}};
}

void TestTranslationManager::setLanguage()
{
    QFETCH(QString, code);
    QFETCH(QStringList, diskCodes);
    QFETCH(QString, current);
    QFETCH(TextMap, expected);

    // A new folder for each row, so that a disk file of one row cannot be found by the next.
    QTemporaryDir programFolder;
    QVERIFY(programFolder.isValid());
    for (const QString &disk : diskCodes)
        QVERIFY(writeFile(programFolder.filePath(QStringLiteral("lang/lang_%1.xml").arg(disk)), probeFile(disk)));

    TranslationManager manager;
    // Must come before setLanguage, because the path of the disk file starts with this folder.
    manager.setProgramFolder(programFolder.path());
    MessageCatcher catcher;
    QVERIFY(manager.setLanguage(code, QStringLiteral("lang")));
    // The logged path carries the resolved code, not the requested one: "de_AT" gives lang_de.xml.
    // It is written even when no such file exists and the built-in one is read.
    QVERIFY(catcher.has(QStringLiteral("TranslationManager::setLanguage diskPath = %1/lang/lang_%2.xml")
                            .arg(programFolder.path(), current)));
    QCOMPARE(manager.currentLanguage(), current);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(manager.translate(it.key()), it.value());
}

void TestTranslationManager::setLanguageWithoutAnyFileChangesNothing()
{
    QTemporaryDir programFolder;
    QVERIFY(writeFile(programFolder.filePath(QStringLiteral("lang/lang_ja.xml")), probeFile(QStringLiteral("ja"))));
    TranslationManager manager;
    manager.setProgramFolder(programFolder.path());
    // Loads Japanese first, so there is a language and a table that the failing call could damage.
    QVERIFY(manager.setLanguage(QStringLiteral("ja"), QStringLiteral("lang")));

    // "de" is a supported code, but it has neither a disk file nor a built-in one. The call fails
    // without falling back to English and leaves the previous state alone.
    QVERIFY(!manager.setLanguage(QStringLiteral("de"), QStringLiteral("lang")));
    QCOMPARE(manager.currentLanguage(), QStringLiteral("ja"));
    QCOMPARE(manager.translate(QStringLiteral("id_probe")), QStringLiteral("ja text"));

    // A broken disk file still counts as found: the result is the parse result.
    QVERIFY(writeFile(programFolder.filePath(QStringLiteral("lang/lang_de.xml")),
                      "<translations><item id=\"id_probe\" tr=\"de\"/><oops>"));
    // The file is found but not well formed: the items before the error replace the table and the
    // language changes, yet the result is false. A false result therefore does not mean that the
    // old language is still in use.
    QVERIFY(!manager.setLanguage(QStringLiteral("de"), QStringLiteral("lang")));
    QCOMPARE(manager.currentLanguage(), QStringLiteral("de"));
    QCOMPARE(manager.translate(QStringLiteral("id_probe")), QStringLiteral("de"));
}

void TestTranslationManager::diskFileNameUsesPrefix()
{
    QTemporaryDir programFolder;
    // The prefix changes just the file name. The folder is called "lang" for either prefix.
    QVERIFY(writeFile(programFolder.filePath(QStringLiteral("lang/custom_ja.xml")), probeFile(QStringLiteral("custom"))));
    TranslationManager manager;
    manager.setProgramFolder(programFolder.path());

    QVERIFY(manager.setLanguage(QStringLiteral("ja"), QStringLiteral("custom")));
    QCOMPARE(manager.translate(QStringLiteral("id_probe")), QStringLiteral("custom text"));

    // There is no lang_ja.xml on disk, so the built-in file is read. It has no id_probe, which
    // shows that the custom table is gone.
    QVERIFY(manager.setLanguage(QStringLiteral("ja"), QStringLiteral("lang")));
    QCOMPARE(manager.translate(QStringLiteral("id_probe")), QStringLiteral("id_probe"));
}

void TestTranslationManager::languageCodeFromIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");

    // Valid indices run from 0 to 30. The rows -1 and 31 sit right outside both ends, and any
    // index out of range gives English.
    QTest::newRow("-1") << -1 << "en";
    QTest::newRow("0") << 0 << "en";
    QTest::newRow("1") << 1 << "zh_CN";
    QTest::newRow("2") << 2 << "zh_TW";
    QTest::newRow("3") << 3 << "ja";
    QTest::newRow("14") << 14 << "gd";
    QTest::newRow("20") << 20 << "kk";
    QTest::newRow("26") << 26 << "pt_BR";
    QTest::newRow("30") << 30 << "uk";
    QTest::newRow("31") << 31 << "en";
    QTest::newRow("large") << 100000 << "en";
}

void TestTranslationManager::languageCodeFromIndex()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    // The leading :: is needed because the test method has the same name and would hide the free
    // function.
    QCOMPARE(::languageCodeFromIndex(index), code);
}

void TestTranslationManager::languageIndexFromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("defaultIndex");
    QTest::addColumn<int>("index");

    // The defaults 5 and 7 differ from the right index in each row that has one, so a found code
    // cannot be mistaken for the fallback.
    QTest::newRow("en") << "en" << 5 << 0;
    QTest::newRow("zh_TW") << "zh_TW" << 5 << 2;
    QTest::newRow("kk") << "kk" << 5 << 20;
    QTest::newRow("pt_BR") << "pt_BR" << 5 << 26;
    QTest::newRow("uk") << "uk" << 5 << 30;
    QTest::newRow("no case folding") << "EN" << 5 << 5;
    QTest::newRow("lower-case region") << "zh_cn" << 7 << 7;
    QTest::newRow("empty") << "" << 5 << 5;
    QTest::newRow("not in the table") << "pt" << 7 << 7;
}

void TestTranslationManager::languageIndexFromCode()
{
    QFETCH(QString, code);
    QFETCH(int, defaultIndex);
    QFETCH(int, index);
    QCOMPARE(::languageIndexFromCode(code, defaultIndex), index);
}

void TestTranslationManager::everyIndexRoundTrips()
{
    // -1 is not a valid index, so a code that is not found cannot match i. The loop also proves
    // that no two indices share a code: the reverse lookup gives one index per code, and it would
    // be wrong for one of the two.
    for (int i = 0; i <= 30; ++i)
        QCOMPARE(::languageIndexFromCode(::languageCodeFromIndex(i), -1), i);
}

void TestTranslationManager::languageCodeForLocale_data()
{
    // Both enums travel as int, which Qt Test can store and print without a type registration, and
    // are cast back in the test.
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("country");
    QTest::addColumn<QString>("code");

    QTest::newRow("Chinese, China") << int(QLocale::Chinese) << int(QLocale::China) << "zh_CN";
    QTest::newRow("Chinese, Taiwan") << int(QLocale::Chinese) << int(QLocale::Taiwan) << "zh_TW";
    // Hong Kong and Macau go with Taiwan here, although resolveLanguageCode turns the code "zh_HK"
    // into English.
    QTest::newRow("Chinese, Hong Kong") << int(QLocale::Chinese) << int(QLocale::HongKong) << "zh_TW";
    QTest::newRow("Chinese, Macau") << int(QLocale::Chinese) << int(QLocale::Macau) << "zh_TW";
    // Chinese outside the four regions above is not guessed and gives English.
    QTest::newRow("Chinese, Singapore") << int(QLocale::Chinese) << int(QLocale::Singapore) << "en";
    // The country is ignored for Portuguese, unlike in resolveLanguageCode, where "pt_PT" ends in
    // English.
    QTest::newRow("Portuguese, Portugal") << int(QLocale::Portuguese) << int(QLocale::Portugal) << "pt_BR";
    QTest::newRow("Portuguese, Brazil") << int(QLocale::Portuguese) << int(QLocale::Brazil) << "pt_BR";
    QTest::newRow("German, Austria") << int(QLocale::German) << int(QLocale::Austria) << "de";
    QTest::newRow("Japanese") << int(QLocale::Japanese) << int(QLocale::Japan) << "ja";
    QTest::newRow("Scottish Gaelic") << int(QLocale::Gaelic) << int(QLocale::UnitedKingdom) << "gd";
    QTest::newRow("Norwegian Nynorsk") << int(QLocale::NorwegianNynorsk) << int(QLocale::Norway) << "nn";
    // The locale may give a code that has no name. setLanguage then loads English for it.
    QTest::newRow("Kazakh") << int(QLocale::Kazakh) << int(QLocale::Kazakhstan) << "kk";
    QTest::newRow("English") << int(QLocale::English) << int(QLocale::UnitedStates) << "en";
    QTest::newRow("unlisted language") << int(QLocale::Swahili) << int(QLocale::Kenya) << "en";
    // Bokmal is a separate language value in QLocale and is not mapped to the "nn" of Nynorsk.
    QTest::newRow("Norwegian Bokmal is not listed") << int(QLocale::NorwegianBokmal) << int(QLocale::Norway) << "en";
}

void TestTranslationManager::languageCodeForLocale()
{
    QFETCH(int, language);
    QFETCH(int, country);
    QFETCH(QString, code);
    QCOMPARE(::languageCodeForLocale(QLocale::Language(language), QLocale::Country(country)), code);
}

void TestTranslationManager::languageNamesHoldNamedLanguagesOnly()
{
    TranslationManager manager;
    const QMap<QString, QString> names = manager.languageNames();
    // One less than the 31 indices of the setting table, because kk has no name.
    QCOMPARE(names.size(), 30);
    QVERIFY(!names.contains(QStringLiteral("kk")));
    // QMap sorts by code, so the first and last keys are fixed whatever the order of insertion.
    QCOMPARE(names.firstKey(), QStringLiteral("ar"));
    QCOMPARE(names.lastKey(), QStringLiteral("zh_TW"));
    QCOMPARE(names.value(QStringLiteral("zh_CN")), QStringLiteral("简体中文"));
    QCOMPARE(names.value(QStringLiteral("bg")), QStringLiteral("Българski"));
    QCOMPARE(names.value(QStringLiteral("ko")), QStringLiteral("한국어 / 조선말"));

    // Every named code of the setting table is offered, and only those.
    for (int i = 0; i <= 30; ++i) {
        // Ties three sources together: the index table, the map of names and isLanguageSupported.
        // A language added to one of them alone fails here or in the size check above.
        const QString code = ::languageCodeFromIndex(i);
        QCOMPARE(names.contains(code), code != QLatin1String("kk"));
        QCOMPARE(manager.isLanguageSupported(code), code != QLatin1String("kk"));
    }
    QVERIFY(!manager.isLanguageSupported(QStringLiteral("pt")));
}

void TestTranslationManager::builtInFilesAreWellFormed()
{
    const ParsedFile english = parseLanguageFile(QStringLiteral(":/Language/lang_en.xml"));
    QVERIFY2(english.error.isEmpty(), qPrintable(english.error));
    QVERIFY(!english.items.isEmpty());
    QCOMPARE(english.items.first().first, QStringLiteral("id_out_of_range"));
    QCOMPARE(english.items.first().second, QStringLiteral("Out of range."));

    QSet<QString> englishIds;
    for (const auto &item : english.items) {
        QVERIFY2(item.first.startsWith(QLatin1String("id_")), qPrintable(item.first));
        // The loader lets a later duplicate win without an error, so a repeated id would otherwise
        // go unnoticed.
        QVERIFY2(!englishIds.contains(item.first), qPrintable("duplicate " + item.first));
        englishIds.insert(item.first);
        // A text that repeats an id means the text was never written.
        QVERIFY2(!item.second.startsWith(QLatin1String("id_")), qPrintable(item.first));
        // QString::arg fills the lowest-numbered marker first. A text with %2 but no %1 would take
        // the first argument in the place of the second.
        QVERIFY2(!item.second.contains(QLatin1String("%2")) || item.second.contains(QLatin1String("%1")),
                 qPrintable(item.first));
    }

    const QStringList codes{"en", "zh_CN", "zh_TW", "ja"};
    for (const QString &code : codes) {
        const ParsedFile parsed = parseLanguageFile(QStringLiteral(":/Language/lang_%1.xml").arg(code));
        QVERIFY2(parsed.error.isEmpty(), qPrintable(code + ": " + parsed.error));
        QCOMPARE(parsed.firstLine, QStringLiteral("<?xml version='1.0' encoding='utf-8'?>"));
        // loadXml takes the current language from this attribute when it is set, so the built-in
        // files leave it out.
        QVERIFY2(!parsed.rootHasLang, qPrintable(code));
        QSet<QString> seen;
        for (const auto &item : parsed.items) {
            // Looks for ids that English does not have. Ids missing from a translation are caught
            // in shippedLanguagesTranslateEveryId.
            QVERIFY2(englishIds.contains(item.first), qPrintable(code + ": " + item.first));
            QVERIFY2(!seen.contains(item.first), qPrintable(code + ": duplicate " + item.first));
            seen.insert(item.first);
        }
    }
}

void TestTranslationManager::builtInEnglishLoads()
{
    TranslationManager manager;
    MessageCatcher catcher;
    QVERIFY(manager.loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QVERIFY(!catcher.hasPrefix(QStringLiteral("XML Error:")));
    QCOMPARE(manager.translate(QStringLiteral("id_out_of_range")), QStringLiteral("Out of range."));
    // Without a lang attribute loadXml cannot know the language, so it stays empty. It is
    // setLanguage that records the code.
    QCOMPARE(manager.currentLanguage(), QString());
}

void TestTranslationManager::builtInFilesReadAsTheXmlReaderDoes()
{
    const QStringList files = QDir(QStringLiteral(":/Language")).entryList({QStringLiteral("*.xml")});
    // With an empty listing the loop below would check nothing and the test would pass.
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        compareWithXmlReader(QStringLiteral(":/Language/") + file);
}

// Every language the program ships (its built-in files) translates every
// id of the English file, keeping the placeholders, markup, file-filter
// patterns and line breaks; the ids come in the English order.
void TestTranslationManager::shippedLanguagesTranslateEveryId()
{
    const LanguageFile english = readLanguageFile(builtInLanguagePath(QStringLiteral("en")));
    QVERIFY2(english.error.isEmpty(), qPrintable(english.error));
    // All languages are measured against this file, so a badly shortened English file must not
    // make the comparison trivial.
    QVERIFY(english.items.size() > 1000);

    QStringList shipped;
    // Cuts "lang_" (5 characters) and ".xml" (4) off the name: "lang_zh_CN.xml" has 14 characters,
    // and mid(5, 14 - 9) leaves "zh_CN".
    for (const QString &file : QDir(QStringLiteral(":/Language")).entryList({QStringLiteral("lang_*.xml")}))
        shipped << file.mid(5, file.size() - 9);
    // Languages found beyond these four are checked by the loop below as well, so a new file needs
    // no change here.
    for (const char *code : {"en", "ja", "zh_CN", "zh_TW"})
        QVERIFY2(shipped.contains(QLatin1String(code)), code);

    for (const QString &code : shipped) {
        if (code == QLatin1String("en"))
            continue;
        const LanguageFile language = readLanguageFile(builtInLanguagePath(code));
        QVERIFY2(language.error.isEmpty(), qPrintable(language.error));
        // Has to come before the loop, which reads both lists by the same index.
        QCOMPARE(language.items.size(), english.items.size());
        int sameAsEnglish = 0;
        for (int i = 0; i < english.items.size(); ++i) {
            const QString &id = english.items.at(i).first;
            const QString &source = english.items.at(i).second;
            const QString &text = language.items.at(i).second;
            const QString where = code + QStringLiteral(": ") + id;
            // Items are paired by position, so the ids must agree before the texts can be
            // compared. The first difference in order is reported with both ids.
            QVERIFY2(language.items.at(i).first == id, qPrintable(where + " expected, found " + language.items.at(i).first));
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(where + " is empty"));
            QVERIFY2(textMarks(text) == textMarks(source),
                     qPrintable(where + ": " + textMarks(source).join(' ') + " | " + textMarks(text).join(' ')));
            // The comparison counts as 1 or 0.
            sameAsEnglish += text == source;
        }
        // Codes, units and abbreviations may stay as they are; words may not.
        QVERIFY2(sameAsEnglish * 20 < english.items.size(),
                 qPrintable(QStringLiteral("%1: %2 texts left in English").arg(code).arg(sameAsEnglish)));
    }
}

// Menus, page names and dialog titles read in the sense the English means:
// "Settings" is a dialog of settings (not a set of things), "Interface" is
// the user interface (not a port or an API).
void TestTranslationManager::titlesKeepTheirSense()
{
    const LanguageFile english = readLanguageFile(builtInLanguagePath(QStringLiteral("en")));
    QVERIFY2(english.error.isEmpty(), qPrintable(english.error));
    struct Sense
    {
        // Selects the English texts a rule applies to. The other two patterns are then tested on
        // the translation of the same item in the language given by code: wanted must occur and
        // wrong must not.
        QRegularExpression english;
        const char *code;
        QRegularExpression wanted;
        QRegularExpression wrong;
    };
    // An empty negative lookahead fails at every position, so this pattern matches no text. It
    // fills the last field of rules that have no wrong word.
    const QRegularExpression never(QStringLiteral("(?!)"));
    // Whole words with a capital S, singular or plural. Lower-case "settings" inside a sentence is
    // not selected.
    const QRegularExpression settings(QStringLiteral("\\bSettings?\\b"));
    const QRegularExpression interface(QStringLiteral("\\bInterfaces?\\b"));
    const Sense senses[] = {
        {settings, "ja", QRegularExpression(QStringLiteral("設定")), QRegularExpression(QStringLiteral("セット"))},
        {settings, "zh_CN", QRegularExpression(QStringLiteral("设置|配置")), never},
        {settings, "zh_TW", QRegularExpression(QStringLiteral("設定")), never},
        {interface, "zh_CN", QRegularExpression(QStringLiteral("界面")), QRegularExpression(QStringLiteral("接口"))},
        {interface, "zh_TW", QRegularExpression(QStringLiteral("介面|畫面")), never},
        {interface, "ja", QRegularExpression(QStringLiteral("画面")), never},
    };
    // Read once up front, since the loop below needs all three files for each matching title.
    QMap<QString, LanguageFile> languages;
    for (const char *code : {"ja", "zh_CN", "zh_TW"})
        languages.insert(QLatin1String(code), readLanguageFile(builtInLanguagePath(QLatin1String(code))));
    int checked = 0;
    for (int i = 0; i < english.items.size(); ++i) {
        const QString &source = english.items.at(i).second;
        if (source.size() > 40) // titles and menu entries, not messages
            continue;
        // A text is tested against every rule, so a title with both words has to satisfy all six.
        for (const Sense &sense : senses) {
            if (!source.contains(sense.english))
                continue;
            // value(i) gives an empty text when the language has no such item. That fails the
            // wanted pattern with a readable message instead of reading out of range.
            const QString text = languages.value(QLatin1String(sense.code)).items.value(i).second;
            const QString where = QLatin1String(sense.code) + QStringLiteral(": ") + english.items.at(i).first + " " + text;
            QVERIFY2(text.contains(sense.wanted) && !text.contains(sense.wrong), qPrintable(where));
            ++checked;
        }
    }
    // Makes sure the patterns still select something. A title with one of the two words counts
    // three times, once per language, so 17 such titles give 51 and are enough.
    QVERIFY(checked > 50);
}

// Creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestTranslationManager)
#include "test_translation_manager.moc"
