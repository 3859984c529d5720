// The parts of measurement lines the result table's cells take, against
// what the patterns they are named after find, on lines of every form a
// label line takes and the odd ones around them (no key, no "=", blanks
// and line breaks after "=", Unicode digits, units and blanks).
#include <QRegularExpression>
#include <QtTest>

#include "shapes/MeasurementLineParts.h"

// Runs each line of a table through the functions of MeasurementLineParts and through a regular
// expression for each of them, and demands the same result. The expressions are the reference, so
// a row needs no expected text of its own, and a new odd line is covered by adding it to the list.
class MeasurementLinePartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partsAsThePatterns_data();
    void partsAsThePatterns();
};

void MeasurementLinePartsTest::partsAsThePatterns_data()
{
    QTest::addColumn<QString>("line");
    const QString micro = QString(QChar(0x00B5)) + "m";
    const QString arabicTwo = QString(QChar(0x0662));
    const QString noBreak = QString(QChar(0x00A0));
    // The odd lines pin where a search must go on after a failed start. "[a] b] c = 2" has the key
    // "b", but its word before "=" is "c", since "b" is followed by "]". "a = b = 4" has the
    // number "4" but the rest "b = 4".
    const QStringList lines = {
        "[3] Wid = 1.23mm",
        "[3] Area = 2.46mm" + QString(QChar(0x00B2)),
        "[12] Len1 = 4.5" + micro,
        "[12] Len2=7",
        "[1] Center = (10.00, 20.00)",
        "[1] Angle = 45.00" + QString(QChar(0x00B0)),
        "Len = 5",
        "GraphicsLine",
        "",
        "[4]",
        "[4] ",
        "[4] =",
        "[4] R =",
        "[4] R =   ",
        "[4] R =\n  7",
        "[4] R =\n",
        "] ] x = 1",
        "]  x = 1",
        "[a] b] c = 2",
        "[5] Len_1 = 3.x",
        "[5] Len = 1.2.3",
        "[5] Len = .5",
        "[5] Len = 12abc_9 rest",
        "= = 3",
        "a = b = 4",
        "[6] D" + noBreak + "= 3",
        "[6] D = " + arabicTwo + ".5",
        "[7] \u00c9cart = 1,2",
    };
    for (const QString &line : lines)
        QTest::newRow(qPrintable(QString(line).replace('\n', "\\n"))) << line;
}

void MeasurementLinePartsTest::partsAsThePatterns()
{
    QFETCH(QString, line);
    const auto capture = [&line](const char *pattern) {
        // The Unicode option lets \d, \w and \s match the Arabic digit, the accented letter and
        // the no-break blank of the rows.
        const QRegularExpression re(QString::fromLatin1(pattern), QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = re.match(line);
        return match.hasMatch() ? match.captured(1) : QString();
    };
    const struct
    {
        const char *pattern;
        QString found;
    } parts[] = {
        {"\\] ([A-Za-z]+)", MeasurementLineParts::key(line)},
        {"\\] (\\w+)\\s*=", MeasurementLineParts::wordBeforeEquals(line)},
        {"=\\s*(\\d+(\\.\\d+)?\\w*)", MeasurementLineParts::numberAfterEquals(line)},
        {"=\\s*([^\\n]+)", MeasurementLineParts::restAfterEquals(line)},
    };
    for (const auto &part : parts) {
        const QString expected = capture(part.pattern);
        // QString compares null and empty as equal, so isNull is compared too: no match must give
        // a null string.
        QVERIFY2(part.found == expected && part.found.isNull() == expected.isNull(),
                 qPrintable(QStringLiteral("%1: \"%2\" against \"%3\"").arg(part.pattern, part.found, expected)));
    }
}

QTEST_MAIN(MeasurementLinePartsTest)
#include "test_measurement_line_parts.moc"
