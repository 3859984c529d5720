// PdfTextMap: Chinese and Japanese text in a PDF written by Qt extracts as
// the ideographs drawn, the file stays whole for outside readers, and files
// it does not understand are left as they are.
#include "foundation/PdfTextMap.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Text whose ideographs share their glyphs with radicals in the CJK fonts
// (日 文 人 with Kangxi radicals, 長 角 with the radicals supplement), beside
// digits and Latin letters.
const QString kText = QStringLiteral("日文人 测量报告 長さ 角度 2026/08/05 Image1_1");

// Text is set in the CJK font named below, from a fixed point on one line with no wrapping. Where
// that font is not installed Qt picks another, and its glyphs may not be shared with radicals;
// extractsTheIdeographsDrawn checks for that first.
QByteArray writePdf(const QString &text)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends before the buffer is read: the painter is destroyed first and closes the
        // document, then the writer goes. Read any earlier, the bytes would lack their
        // cross-reference table and trailer.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        QFont font(QStringLiteral("Noto Sans CJK SC"), 12);
        font.setStyleStrategy(QFont::PreferNoShaping);
        painter.setFont(font);
        painter.drawText(QPointF(100, 300), text);
    }
    return buffer.data();
}

// Runs an outside program and returns what it printed. A missing or hanging program yields a text
// such as "<qpdf missing>", so the caller's comparison fails with the cause in its message; errors
// is then left untouched. The exit code is not looked at.
QString tool(const QString &name, const QStringList &arguments, QByteArray *errors = nullptr)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return QStringLiteral("<%1 missing>").arg(name);
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(name);
    if (errors)
        *errors = process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Searches the raw bytes, so it finds only a map stored uncompressed, and only the first one.
// Empty when there is none.
QByteArray cmapOf(const QByteArray &pdf)
{
    const int begin = pdf.indexOf("begincmap");
    return begin < 0 ? QByteArray() : pdf.mid(begin, pdf.indexOf("endcmap", begin) - begin);
}

} // namespace

class PdfTextMapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void extractsTheIdeographsDrawn()
    {
        const QByteArray written = writePdf(kText);
        QByteArray mended = written;
        QString error;
        QVERIFY2(PdfTextMap::mendRadicals(&mended, &error), qPrintable(error));
        // If the font gave no radical to mend, the checks below would prove nothing, so an
        // unchanged file fails here and prints its map.
        QVERIFY2(mended != written, ("no radical in the file's map:\n" + cmapOf(written)).constData());

        const QString before = m_dir.filePath(QStringLiteral("before.pdf"));
        const QString after = m_dir.filePath(QStringLiteral("after.pdf"));
        // Each file is closed at the end of its pass, so the bytes are on disk before the tools
        // read them.
        for (const auto &file : {qMakePair(before, written), qMakePair(after, mended)}) {
            QFile out(file.first);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(file.second), qint64(file.second.size()));
        }
        // Qt's own file names radicals: the fault this mends.
        QVERIFY(tool(QStringLiteral("pdftotext"), {before, QStringLiteral("-")}).contains(QChar(0x2F47)));

        QByteArray errors;
        const QString text = tool(QStringLiteral("pdftotext"), {after, QStringLiteral("-")}, &errors);
        // simplified() trims the ends and folds runs of white space, which drops the line and page
        // breaks pdftotext adds; kText itself has single spaces only.
        QVERIFY2(text.simplified() == kText, qPrintable(text));
        // A reader that checks the cross references finds nothing to repair.
        QVERIFY2(errors.isEmpty(), errors.constData());
        const QString info = tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), after});
        QVERIFY2(info.contains(QStringLiteral("No syntax or stream encoding errors")), qPrintable(info));
        // The pages look as before.
        const QString prefix = m_dir.filePath(QStringLiteral("page"));
        // pdftoppm adds the page number to the prefix, giving pagebefore-1.png and
        // pageafter-1.png. Its result is ignored here, as a failed run shows in the null image
        // check.
        for (const QString &name : {before, after})
            tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), name,
                                               prefix + QFileInfo(name).baseName()});
        const QImage a(prefix + QStringLiteral("before-1.png")), b(prefix + QStringLiteral("after-1.png"));
        // Two images that failed to load would compare equal.
        QVERIFY(!a.isNull());
        QCOMPARE(a, b);

        // Mending again changes nothing.
        QByteArray again = mended;
        QVERIFY(PdfTextMap::mendRadicals(&again));
        QCOMPARE(again, mended);
    }

    void mapsEveryEntryForm_data()
    {
        QTest::addColumn<QByteArray>("cmap");
        QTest::addColumn<QByteArray>("expected");
        // Entries: glyph codes are never touched, only the characters.
        QTest::newRow("list") << QByteArray("1 beginbfrange\n<0001> <0003> [<2F47> <0041> <2ED1> ]\nendbfrange\n")
                              << QByteArray("1 beginbfrange\n<0001> <0003> [<65E5> <0041> <9577> ]\nendbfrange\n");
        // The characters run on from U+2F00, but their ideographs U+4E00 and U+4E28 are not
        // neighbours, so one start value can no longer describe them and the run has to become a
        // list. The codes on the left look like radicals too and must stay.
        QTest::newRow("run through a radical")
            << QByteArray("1 beginbfrange\n<2F00> <2F01> <2F00>\nendbfrange\n")
            << QByteArray("1 beginbfrange\n<2F00> <2F01> [<4E00> <4E28> ]\nendbfrange\n");
        QTest::newRow("run without one") << QByteArray("1 beginbfrange\n<0010> <0012> <0030>\nendbfrange\n")
                                         << QByteArray("1 beginbfrange\n<0010> <0012> <0030>\nendbfrange\n");
        QTest::newRow("single") << QByteArray("2 beginbfchar\n<2F47> <2F47>\n<0005> <0031>\nendbfchar\n")
                                << QByteArray("2 beginbfchar\n<2F47> <65E5>\n<0005> <0031>\nendbfchar\n");
        // A radical whose ideograph lies beyond the first plane: a pair.
        QTest::newRow("beyond the first plane")
            << QByteArray("1 beginbfchar\n<0007> <2E87>\nendbfchar\n")
            << QByteArray("1 beginbfchar\n<0007> <D841DE28>\nendbfchar\n");
        // The target lacks its angle brackets, so the map must come back byte for byte although
        // the digits spell a radical.
        QTest::newRow("not understood") << QByteArray("1 beginbfchar\n<0007> 2F47\nendbfchar\n")
                                        << QByteArray("1 beginbfchar\n<0007> 2F47\nendbfchar\n");
    }

    void mapsEveryEntryForm()
    {
        QFETCH(QByteArray, cmap);
        QFETCH(QByteArray, expected);
        QCOMPARE(PdfTextMap::mendCMap(cmap), expected);
    }

    void leavesOtherFilesAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("pdf");
        const QByteArray whole = writePdf(kText);
        QTest::newRow("not a PDF") << QByteArray("hello");
        // Cuts just after the newline before the table, so the objects are complete but the table
        // and trailer are gone.
        QTest::newRow("cut before its table") << whole.left(whole.indexOf("\nxref\n") + 1);
        // A map whose stated length runs past its end.
        QByteArray overlong = whole;
        // Searching backwards from the map's text finds the length in that stream's own
        // dictionary, not another stream's.
        const int length = overlong.lastIndexOf("/Length", overlong.indexOf("begincmap"));
        // "/Length " is 8 characters, so the digits go in front of the number: 512 would become
        // 9999512.
        overlong.insert(length + 8, "9999");
        QTest::newRow("map longer than its stream") << overlong;
        QTest::newRow("without its table") << QByteArray(whole).replace("startxref", "startxrez");
        QByteArray updated = whole;
        // /Prev points to an earlier cross-reference table, the mark of a PDF with updates
        // appended to it.
        updated.replace("trailer\n<<", "trailer\n<< /Prev 10");
        QTest::newRow("updated in place") << updated;
    }

    void leavesOtherFilesAsTheyAre()
    {
        QFETCH(QByteArray, pdf);
        QByteArray copy = pdf;
        QString error;
        // A refusal has to give a reason and leave the caller's bytes alone, hence the copy to
        // compare with.
        QVERIFY(!PdfTextMap::mendRadicals(&copy, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(copy, pdf);
    }

private:
    QTemporaryDir m_dir;
};

// Drawing text needs a GUI application, so the guiless main would not do here.
QTEST_MAIN(PdfTextMapTest)
#include "test_pdf_text_map.moc"
