// Tests of the display-name tables: their rows and ids, the built-in English
// texts, whole-word label translation (letters inside longer words stay),
// unit and display-name lookups, with the built-in English file and with a
// marked language file that shows which id each text came from.
#include "foundation/DisplayNames.h"
#include "foundation/TranslationManager.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The tests load this resource as the baseline language, and two of them also parse it directly
// through idsOf to learn which ids it defines.
const QString kEnglish = QStringLiteral(":/Language/lang_en.xml");

// Ids of a language file, read independently of the translation table.
QSet<QString> idsOf(const QString &path)
{
    // A file that cannot be opened gives an empty set instead of an error, so callers check for
    // emptiness or a minimum size before they rely on the result.
    QSet<QString> ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    QXmlStreamReader xml(&file);
    // readNextStartElement returns false at an end tag as well as at the end of input. The atEnd
    // test keeps the loop going past end tags, and the isStartElement check below stops those
    // tokens from being taken for items.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("item"))
            ids << xml.attributes().value(QLatin1String("id")).toString();
        // Malformed XML ends the loop; ids gathered up to that point are still returned.
        if (xml.hasError())
            break;
    }
    return ids;
}

} // namespace

class TestDisplayNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each test function and before each data row, so a language file
    // loaded by one test does not carry over into the next.
    void init();

    void tablesHoldTheirRows();
    void everyIdHasAnEnglishText();
    void englishTextsReadAsWords();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs the test once per
    // row, so both names must change together.
    void measureLabelsWholeWords_data();
    void measureLabelsWholeWords();
    void measureLabelsTranslatedOnce();
    void unitNames_data();
    void unitNames();
    void displayNames_data();
    void displayNames();
    void displayNamesPickTheirRow_data();
    void displayNamesPickTheirRow();
    void displayNameReplacedAgainByLaterRow();

private:
    // Loads a language file in which every given id reads "[id]".
    bool loadMarked(const QMap<QString, QString> &overrides = {});

    // Holds the generated lang_marked.xml. The folder lives as long as the test object and is
    // deleted with it.
    QTemporaryDir m_dir;
};

void TestDisplayNames::initTestCase()
{
    // A failure here stops the run before the first test, since loadMarked needs this folder to
    // write into.
    QVERIFY(m_dir.isValid());
}

void TestDisplayNames::init()
{
    // The translation manager is reached through one shared instance, so its loaded language is
    // global state. Tests that need the marked file must call loadMarked themselves, after this
    // has run.
    QVERIFY(TranslationManager::instance()->loadXml(kEnglish));
}

// Builds a language file from the ids of all three tables, writes it to the temporary folder and
// loads it. An override replaces the text of one id; the other ids keep their brackets. Returns
// false if the file cannot be opened or the manager rejects it.
bool TestDisplayNames::loadMarked(const QMap<QString, QString> &overrides)
{
    // The tables may share ids; the set makes each id appear once in the file.
    QSet<QString> ids;
    for (const auto *table : {&measureLabelTable(), &unitNameTable(), &displayNameTable()}) {
        for (const DisplayNameRow &row : *table)
            ids << QString::fromLatin1(row.textId);
    }
    QString content = QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\n<translations>\n");
    for (const QString &id : ids) {
        // With no override, id_rect gets the text "[id_rect]", so a test result names the id that
        // produced it.
        const QString text = overrides.value(id, QLatin1Char('[') + id + QLatin1Char(']'));
        // The text is escaped because it sits inside a quoted XML attribute. Passing both values
        // to a single arg call substitutes them in one pass, so a percent sequence inside the id
        // would not be taken for a marker.
        content += QStringLiteral("  <item id=\"%1\" tr=\"%2\" />\n").arg(id, text.toHtmlEscaped());
    }
    content += QStringLiteral("</translations>\n");

    const QString path = m_dir.filePath(QStringLiteral("lang_marked.xml"));
    QFile file(path);
    // The same file name is reused by each call, so the old content has to be cut off first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content.toUtf8());
    // Closing flushes the buffered bytes; without it the manager could read an incomplete file.
    file.close();
    return TranslationManager::instance()->loadXml(path);
}

void TestDisplayNames::tablesHoldTheirRows()
{
    const QVector<DisplayNameRow> &labels = measureLabelTable();
    const QVector<DisplayNameRow> &units = unitNameTable();
    const QVector<DisplayNameRow> &names = displayNameTable();
    // The counts are fixed here, so adding or removing a row means updating them together with the
    // positions checked below.
    QCOMPARE(labels.size(), 14);
    QCOMPARE(units.size(), 9);
    QCOMPARE(names.size(), 131);

    // Longer words come before the one-letter keys they start with.
    QCOMPARE(QString::fromUtf8(labels.at(0).key), QStringLiteral("CLen"));
    // Position 7 is the one-letter "R", behind "CLen" at 0.
    QCOMPARE(QString::fromUtf8(labels.at(7).key), QStringLiteral("R"));
    QCOMPARE(QString::fromUtf8(labels.at(13).textId), QStringLiteral("id_center_point"));
    // The key is the letter U+00C5, not the separate angstrom sign U+212B, which looks the same.
    QCOMPARE(QString::fromUtf8(units.at(1).key), QString(QChar(0x00C5)));
    // Greek mu U+03BC, not the micro sign U+00B5; unitNames has a row showing that the latter is
    // not recognised.
    QCOMPARE(QString::fromUtf8(units.at(3).key), QString(QChar(0x03BC)) + QLatin1Char('m'));
    // The misspelling is part of the lookup key and must stay; displayNames shows that it yields
    // the text "Maximum".
    QCOMPARE(QString::fromUtf8(names.at(95).key), QStringLiteral("Maximun"));
    QCOMPARE(QString::fromUtf8(names.at(130).key), QStringLiteral("No."));
    QCOMPARE(QString::fromUtf8(names.at(130).textId), QStringLiteral("id_number_label"));

    // Every key of the display names appears once, except "Radian".
    QMap<QString, int> counts;
    for (const DisplayNameRow &row : names)
        ++counts[QString::fromUtf8(row.key)];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        QVERIFY2(it.value() == (it.key() == QLatin1String("Radian") ? 2 : 1), qPrintable(it.key()));
}

void TestDisplayNames::everyIdHasAnEnglishText()
{
    // The ids come straight from the XML, so the check does not depend on what a lookup returns
    // for an id it cannot find.
    const QSet<QString> english = idsOf(kEnglish);
    QVERIFY(!english.isEmpty());
    for (const auto *table : {&measureLabelTable(), &unitNameTable(), &displayNameTable()}) {
        for (const DisplayNameRow &row : *table)
            QVERIFY2(english.contains(QString::fromLatin1(row.textId)), row.textId);
    }
}

// A shape kind, a property or a tool reaches the user through its English
// text: none may read as a program identifier ("TwoPointEllipse",
// "ExportCSV"). The label words are abbreviations inside value texts and
// stay; a setting's name quoted in a message is the one exception.
void TestDisplayNames::englishTextsReadAsWords()
{
    QVERIFY(TranslationManager::instance()->loadXml(kEnglish));
    const QSet<QString> ids = idsOf(kEnglish);
    // Guards against a pass without content: a missing or cut-off file would leave the loop below
    // with little or nothing to check.
    QVERIFY(ids.size() > 1000);
    // Matches a small letter directly followed by a capital: "TwoPointEllipse" at "oP",
    // "ExportCSV" at "tC". "CLen" does not match, as its capitals come first.
    const QRegularExpression joined(QStringLiteral("[a-z][A-Z]"));
    const QSet<QString> allowed{QStringLiteral("OpenGL"), QStringLiteral("MaxPicturePixels")};
    for (const QString &id : ids) {
        const QString text = translated(id);
        // Splitting at non-letters judges each word alone: "Two-Point Ellipse" becomes "Two",
        // "Point" and "Ellipse", and none of them matches the pattern.
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts)) {
            if (!allowed.contains(word))
                QVERIFY2(!word.contains(joined), qPrintable(id + QLatin1String(": ") + text));
        }
    }
    for (const DisplayNameRow &row : displayNameTable()) {
        QString text = QString::fromUtf8(row.key);
        // Keys that already read as plain words, such as "Line", may keep their text; the joined
        // ones have to change.
        if (!text.contains(joined))
            continue;
        translateDisplayName(text);
        QVERIFY2(text != QString::fromUtf8(row.key), row.key);
    }
}

void TestDisplayNames::measureLabelsWholeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("label and value") << "CLen=12.50mm" << "[id_cLen]=12.50mm";
    QTest::newRow("CLen is not C plus Len") << "CLen" << "[id_cLen]";
    QTest::newRow("Rect stays whole") << "Rect" << "Rect";
    QTest::newRow("Rectangle-like words stay") << "Rectangle Radius Diameter Dist" << "Rectangle Radius Diameter Dist";
    // Digits and signs end a word, so "R1" holds the label "R" and becomes "[id_R]1".
    QTest::newRow("R next to digits and signs") << "R1=2.0, D=4.0" << "[id_R]1=2.0, [id_d]=4.0";
    QTest::newRow("Radian is one word") << "Radian:1.2" << "[id_radian]:1.2";
    QTest::newRow("several labels") << "Wid=3 Hei=4 Area=12" << "[id_wid]=3 [id_hei]=4 [id_area]=12";
    // The key is "Center" but its id is id_center_point, the id found in the last label row.
    QTest::newRow("center with point") << "Center = (10, 20)" << "[id_center_point] = (10, 20)";
    QTest::newRow("lower case is no label") << "len=3 r=2" << "len=3 r=2";
    // "Area" and "Len" are both labels, yet joined together they form a longer word and neither is
    // replaced.
    QTest::newRow("label joined to a word") << "AreaLen=1" << "AreaLen=1";
    QTest::newRow("label at both ends") << "Pos\nNum" << "[id_pos]\n[id_num]";
    QTest::newRow("empty") << "" << "";
}

void TestDisplayNames::measureLabelsWholeWords()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QVERIFY(loadMarked());
    // The function changes its argument in place, so the fetched input is also the result that
    // gets compared.
    translateMeasureLabels(text);
    QCOMPARE(text, expected);
}

void TestDisplayNames::measureLabelsTranslatedOnce()
{
    // A translation that holds label words is not translated again.
    QVERIFY(loadMarked({{QStringLiteral("id_cLen"), QStringLiteral("R D Len")}}));
    // A second pass over the result would turn the "R" of "R D Len" into "[id_R]".
    QString text = QStringLiteral("CLen=5");
    translateMeasureLabels(text);
    QCOMPARE(text, QStringLiteral("R D Len=5"));

    // With the English file every label reads as itself.
    QVERIFY(TranslationManager::instance()->loadXml(kEnglish));
    // Fourteen words, as many as the label table has rows; a new label belongs here too.
    QString all = QStringLiteral("CLen Len Wid Hei Dis Area Radian R D Angle Pos Num Eccentricity Center");
    const QString before = all;
    translateMeasureLabels(all);
    QCOMPARE(all, before);
}

void TestDisplayNames::unitNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Built from its code point, so the test does not depend on the encoding of the source file.
    const QString mu(QChar(0x03BC));
    QTest::newRow("picometer") << "pm" << "Picometer(pm)";
    QTest::newRow("angstrom") << QString(QChar(0x00C5)) << QString(QChar(0x00C5));
    QTest::newRow("micrometer") << mu + "m" << "Micrometer(" + mu + "m)";
    QTest::newRow("micro sign is not mu") << QString(QChar(0x00B5)) + "m" << QString(QChar(0x00B5)) + "m";
    QTest::newRow("meter") << "m" << "Meter(m)";
    QTest::newRow("millimeter") << "mm" << "Millimeter(mm)";
    QTest::newRow("mil") << "mil" << "mil";
    QTest::newRow("inch") << "inch" << "inch(in)";
    QTest::newRow("pixels unknown") << "pix" << "pix";
    QTest::newRow("case matters") << "MM" << "MM";
    // The whole text must equal the key; blanks are not trimmed.
    QTest::newRow("trailing blank") << "mm " << "mm ";
    QTest::newRow("empty") << "" << "";
}

void TestDisplayNames::unitNames()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Uses the English texts loaded by init, so the expected values are those of lang_en.xml.
    translateUnitName(text);
    QCOMPARE(text, expected);
}

void TestDisplayNames::displayNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("misspelt maximum") << "Maximun" << "Maximum";
    QTest::newRow("misspelt minimum") << "Minimun" << "Minimum";
    QTest::newRow("data type") << "DataType" << "Annotation Type";
    QTest::newRow("line") << "Line" << "Line";
    QTest::newRow("shape kind") << "TwoPointEllipse" << "Two-Point Ellipse";
    // As a display name "Rect" is translated, while measureLabelsWholeWords expects the same word
    // to stay as it is.
    QTest::newRow("short kind") << "Rect" << "Rectangle";
    QTest::newRow("property") << "ShowPerimeter" << "Show Perimeter";
    QTest::newRow("number label") << "No." << "No.";
    QTest::newRow("statistics row with blank") << "Standard Deviation" << "Standard Deviation";
    // Display names match the entire text, unlike measure labels, which are found inside longer
    // strings.
    QTest::newRow("line inside a text") << "Line 1" << "Line 1";
    QTest::newRow("other case") << "line" << "line";
    QTest::newRow("unknown") << "Hexagon" << "Hexagon";
    QTest::newRow("empty") << "" << "";
}

void TestDisplayNames::displayNames()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    translateDisplayName(text);
    QCOMPARE(text, expected);
}

void TestDisplayNames::displayNamesPickTheirRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first row") << "Point1" << "[id_point1]";
    QTest::newRow("HLine is not Line") << "HLine" << "[id_hLine]";
    QTest::newRow("Line") << "Line" << "[id_line_upper]";
    QTest::newRow("Rect") << "Rect" << "[id_rect]";
    // The first matching row turns the text into "[id_radian]", which no longer equals the key of
    // the second row.
    QTest::newRow("Radian, listed twice") << "Radian" << "[id_radian]";
    QTest::newRow("one letter") << "R" << "[id_R]";
    QTest::newRow("last row") << "No." << "[id_number_label]";
    QTest::newRow("key inside a text") << "Rect 2" << "Rect 2";
}

void TestDisplayNames::displayNamesPickTheirRow()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QVERIFY(loadMarked());
    translateDisplayName(text);
    QCOMPARE(text, expected);
}

void TestDisplayNames::displayNameReplacedAgainByLaterRow()
{
    // Rows are tried in order against the text as it stands, so a result
    // that equals a later key is translated by that row too.
    QVERIFY(loadMarked({{QStringLiteral("id_line_upper"), QStringLiteral("Rect")}}));
    QString text = QStringLiteral("Line");
    translateDisplayName(text);
    QCOMPARE(text, QStringLiteral("[id_rect]"));

    // A result equal to an earlier key stays.
    QVERIFY(loadMarked({{QStringLiteral("id_rect"), QStringLiteral("Line")}}));
    QString rect = QStringLiteral("Rect");
    translateDisplayName(rect);
    QCOMPARE(rect, QStringLiteral("Line"));
}

// Runs with a core application and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestDisplayNames)
#include "test_display_names.moc"
