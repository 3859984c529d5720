// The report file: a saved report is well-formed XML (checked by xmllint)
// with the HTML and one placeholder PNG per slot, reads back to the same
// document and saves again byte for byte; slot counts are clamped; damaged
// or incomplete files are refused and leave the editor as it was; a write
// that fails is reported and keeps the modified flag and the old file.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDomDocument>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// A file that cannot be opened reads as empty, so two missing files would compare equal; the tests
// check that saving succeeded before they compare bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing empties an existing file, so the data-driven tests can use one file name for
// all their rows.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The 4 to 1 shape differs from a slot's 4 to 3, so the fitted size cannot be mistaken for the box
// or the placeholder.
QImage photo()
{
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// Draws the placeholder through the editor's own function and the same PNG writer, so the text can
// be compared exactly. The label counts from 1, index 0 reading Image 1, and the size is 220 x 165
// whatever the slot's box is.
QByteArray placeholderBase64(int index)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ReportEditor::slotPlaceholderImage(220, 165, QStringLiteral("Image %1\n(Drag image here)").arg(index + 1))
        .save(&buffer, "PNG");
    return bytes.toBase64();
}

// Both parts go in unescaped, so the caller escapes HTML or wraps it in CDATA, or leaves it bare
// to build a file that must be refused.
QByteArray reportFile(const QByteArray &rootAttributes, const QByteArray &inside)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report " + rootAttributes + ">\n" + inside + "\n</report>\n";
}

} // namespace

// The tests share one temporary folder, which is removed with the test object. They keep apart by
// using different file names, so a new test needs names of its own.
class ReportFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void saveWritesPlaceholdersAndBoxes();
    void roundTripIsByteStable();
    void slotCountIsClamped_data();
    void slotCountIsClamped();
    void lenientReading();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void failedSaveKeepsFlagAndFile();
    void outsideFilesAreNotRead();

private:
    QTemporaryDir m_dir;
};

void ReportFileTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void ReportFileTest::saveWritesPlaceholdersAndBoxes()
{
    ReportEditor editor;
    editor.document()->setTextWidth(595);
    // The sequence ]]> ends a CDATA section, so this text would break the XML if the HTML were
    // written into one without care.
    editor.insertPlainText(QStringLiteral("Report ]]> text "));
    editor.insertImageSlots(1, 3);
    editor.setSlotImage(photo(), 1);
    editor.setEditMode(true);
    editor.insertPlainText(QStringLiteral("changed"));
    QVERIFY(editor.isModified());
    // The spy starts after the edit, so the one signal it counts comes from saving, which clears
    // the flag.
    QSignalSpy modified(&editor, &ReportEditor::signalModifiedChanged);

    const QString path = m_dir.filePath(QStringLiteral("three.rpt"));
    QVERIFY(editor.saveReport(path));
    QCOMPARE(modified.count(), 1);
    QVERIFY(!editor.isModified());

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint (libxml2-utils) is needed");
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), path});
    QVERIFY(lint.waitForFinished(60000));
    QCOMPARE(lint.exitCode(), 0);

    QDomDocument dom;
    QVERIFY(dom.setContent(readAll(path)));
    const QDomElement root = dom.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("report"));
    QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("1.0"));
    QCOMPARE(root.attribute(QStringLiteral("slotCount")), QStringLiteral("3"));
    const QDomNodeList slotElements = root.firstChildElement(QStringLiteral("images")).elementsByTagName("slot");
    QCOMPARE(slotElements.size(), 3);
    // Every slot is written with its placeholder, slot 1 as well although it holds the photograph:
    // a report file carries the boxes but not the pictures set in the editor.
    for (int i = 0; i < 3; ++i) {
        const QDomElement slot = slotElements.at(i).toElement();
        QCOMPARE(slot.attribute(QStringLiteral("index")), QString::number(i));
        QCOMPARE(slot.text().toLatin1(), placeholderBase64(i));
        QCOMPARE(QImage::fromData(QByteArray::fromBase64(slot.text().toLatin1()), "PNG").size(), QSize(220, 165));
    }
    // text() undoes the XML layer alone. The result is still HTML source, so the > may appear
    // escaped or bare.
    const QString html = root.firstChildElement(QStringLiteral("html")).text();
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    QVERIFY(html.contains(QStringLiteral("Report ]]&gt; text")) || html.contains(QStringLiteral("Report ]]> text")));
    // Slot 1 is written at its box (a third of the 587-point text width), not at
    // the fitted photograph's 193 x 48.
    QVERIFY(html.contains(QStringLiteral("src=\"img_slot_1\" width=\"193\" height=\"145\"")));
    QCOMPARE(editor.document()
                 ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("img_slot_1")))
                 .value<QImage>()
                 .size(),
             QSize(193, 48));
    // The editor still shows the photograph.
    QCOMPARE(editor.document()
                 ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("img_slot_1_orig")))
                 .value<QImage>()
                 .size(),
             QSize(800, 200));

    ReportEditor empty;
    empty.insertPlainText(QStringLiteral("no slots"));
    const QString emptyPath = m_dir.filePath(QStringLiteral("empty.rpt"));
    QVERIFY(empty.saveReport(emptyPath));
    QDomDocument emptyDom;
    QVERIFY(emptyDom.setContent(readAll(emptyPath)));
    QVERIFY(emptyDom.documentElement().firstChildElement(QStringLiteral("images")).firstChildElement().isNull());
}

void ReportFileTest::roundTripIsByteStable()
{
    ReportEditor editor;
    editor.buildSimpleTemplate();
    editor.setSlotImage(photo(), 0);
    const QString first = m_dir.filePath(QStringLiteral("first.rpt"));
    QVERIFY(editor.saveReport(first));
    // Saving twice must give the same bytes, so a save may neither alter the document nor write
    // anything that varies, such as the time.
    QVERIFY(editor.saveReport(m_dir.filePath(QStringLiteral("again.rpt"))));
    QCOMPARE(readAll(m_dir.filePath(QStringLiteral("again.rpt"))), readAll(first));

    ReportEditor reader;
    QVERIFY(reader.loadReport(first));
    QCOMPARE(reader.slotCount(), 1);
    QCOMPARE(reader.imageSlotIndices(), QList<int>{0});
    // The HTML import may add an empty paragraph after a table.
    QCOMPARE(reader.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             editor.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    QVERIFY(reader.measurementTable());
    // The reader was given no width here, so 595 has to come from loadReport().
    QCOMPARE(reader.document()->textWidth(), 595.0);
    const QImage shown = reader.document()
                             ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("img_slot_0")))
                             .value<QImage>();
    // The photograph was not stored, so the reader shows the placeholder. Its picture is 220 x 165
    // while the box stays at 260 x 195: the box travels in the HTML, apart from the pixel size of
    // the picture.
    QCOMPARE(shown.size(), QSize(220, 165));
    QVERIFY(reader.toHtml().contains(QStringLiteral("src=\"img_slot_0\" width=\"260\" height=\"195\"")));

    // From the first reading on, save and read give the same file again.
    const QString second = m_dir.filePath(QStringLiteral("second.rpt"));
    QVERIFY(reader.saveReport(second));
    ReportEditor again;
    QVERIFY(again.loadReport(second));
    const QString third = m_dir.filePath(QStringLiteral("third.rpt"));
    QVERIFY(again.saveReport(third));
    QCOMPARE(readAll(third), readAll(second));
}

void ReportFileTest::slotCountIsClamped_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("expected");
    // The count is held between 0 and 100: -4 gives 0 and 250 gives 100. A missing or unreadable
    // number counts as 0 and does not refuse the file, nor does a missing or different version.
    QTest::newRow("negative") << QByteArray("version=\"1.0\" slotCount=\"-4\"") << 0;
    QTest::newRow("too many") << QByteArray("version=\"1.0\" slotCount=\"250\"") << 100;
    QTest::newRow("missing") << QByteArray("version=\"1.0\"") << 0;
    QTest::newRow("not a number") << QByteArray("slotCount=\"two\"") << 0;
    QTest::newRow("another version") << QByteArray("version=\"2.0\" slotCount=\"5\"") << 5;
}

void ReportFileTest::slotCountIsClamped()
{
    QFETCH(QByteArray, attributes);
    QFETCH(int, expected);
    const QString path = m_dir.filePath(QStringLiteral("count.rpt"));
    QVERIFY(writeAll(path, reportFile(attributes, "<html><![CDATA[<p>Body</p>]]></html>")));
    ReportEditor editor;
    QVERIFY(editor.loadReport(path));
    // The body holds no slot at all, so a count of 100 or 5 can come from the attribute alone.
    QCOMPARE(editor.slotCount(), expected);
    QCOMPARE(editor.toPlainText(), QStringLiteral("Body"));
}

void ReportFileTest::lenientReading()
{
    // Escaped HTML, two html elements (the last wins), a slot without index
    // (index 0) and a later picture for the same index winning.
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(40, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const auto base64 = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toBase64();
    };
    const QString path = m_dir.filePath(QStringLiteral("lenient.rpt"));
    QVERIFY(writeAll(path, reportFile("slotCount=\"2\"",
                                      "<html>&lt;p&gt;First&lt;/p&gt;</html><html>&lt;p&gt;Second &lt;img "
                                      "src=\"img_slot_0\" width=\"50\" height=\"40\" /&gt;&lt;/p&gt;</html>"
                                      "<images><slot>"
                                          + base64(red) + "</slot><slot index=\"0\">" + base64(blue)
                                          + "</slot><slot index=\"1\">not base64 png</slot></images>")));
    ReportEditor editor;
    QVERIFY(editor.loadReport(path));
    QCOMPARE(editor.toPlainText(), QStringLiteral("Second ") + QChar(QChar::ObjectReplacementCharacter));
    // The attribute announces two slots but the HTML places one. The indices follow the document,
    // while slot 1 still gets a picture resource below.
    QCOMPARE(editor.imageSlotIndices(), QList<int>{0});
    const auto image = [&editor](const char *name) {
        return editor.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name))).value<QImage>();
    };
    // The blue picture keeps its own 40 x 10 rather than the 50 x 40 shown in the page. The _orig
    // resource has the placeholder's size and not the file picture's, and slot 1, whose data is no
    // PNG, falls back to that size too.
    QCOMPARE(image("img_slot_0").size(), QSize(40, 10));
    QCOMPARE(image("img_slot_0_orig").size(), QSize(220, 165));
    QCOMPARE(image("img_slot_1").size(), QSize(220, 165));
}

void ReportFileTest::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    ReportEditor source;
    source.buildSpecialtyTemplate();
    const QString path = m_dir.filePath(QStringLiteral("whole.rpt"));
    QVERIFY(source.saveReport(path));
    const QByteArray whole = readAll(path);
    QTest::newRow("truncated") << whole.left(whole.size() / 2);
    // Only the closing tag is missing here. The HTML and the pictures are complete, so the reader
    // must reach the end of the root element before it accepts the content.
    QTest::newRow("cut before the end tag") << whole.left(whole.lastIndexOf("</report>"));
    QTest::newRow("no html") << reportFile("slotCount=\"1\"", "<images/>");
    QTest::newRow("empty html") << reportFile("slotCount=\"1\"", "<html></html>");
    // The HTML has to arrive as text, escaped or in CDATA; markup nested as XML elements is
    // refused.
    QTest::newRow("element inside html") << reportFile("slotCount=\"1\"", "<html><p>text</p></html>");
    QTest::newRow("not xml") << QByteArray("PK\x03\x04 binary garbage");
    QTest::newRow("empty file") << QByteArray();
}

void ReportFileTest::damagedFilesAreRefused()
{
    QFETCH(QByteArray, content);
    const QString path = m_dir.filePath(QStringLiteral("damaged.rpt"));
    QVERIFY(writeAll(path, content));
    ReportEditor editor;
    editor.buildSimpleTemplate();
    // The template gives the editor content that a failed load could spoil. The file must
    // therefore be judged as a whole before the document, its slots or their count are touched.
    const QString before = editor.toHtml();
    QVERIFY(!editor.loadReport(path));
    QCOMPARE(editor.toHtml(), before);
    QCOMPARE(editor.slotCount(), 1);
    QVERIFY(!editor.loadReport(m_dir.filePath(QStringLiteral("missing.rpt"))));
}

void ReportFileTest::failedSaveKeepsFlagAndFile()
{
    const QString path = m_dir.filePath(QStringLiteral("kept.rpt"));
    ReportEditor editor;
    editor.insertPlainText(QStringLiteral("original"));
    QVERIFY(editor.saveReport(path));
    const QByteArray saved = readAll(path);

    editor.setEditMode(true);
    editor.insertPlainText(QStringLiteral(" changed"));
    QSignalSpy modified(&editor, &ReportEditor::signalModifiedChanged);
    // A folder that is a file cannot take the file nor its temporary twin.
    QVERIFY(!editor.saveReport(path + QStringLiteral("/inside.rpt")));
    // Missing folders are not created by saving, so this path fails as well.
    QVERIFY(!editor.saveReport(m_dir.filePath(QStringLiteral("no/such/folder.rpt"))));
    QVERIFY(editor.isModified());
    // The flag stayed set throughout, so no signal may be sent. The first file is compared as
    // well, to show that failed saves elsewhere leave it alone.
    QCOMPARE(modified.count(), 0);
    QCOMPARE(readAll(path), saved);
}

void ReportFileTest::outsideFilesAreNotRead()
{
    // A report naming a picture elsewhere on disk: neither the page nor its
    // print reads that file.
    const QString outside = m_dir.filePath(QStringLiteral("outside.png"));
    // The size of 50 x 40 serves as a mark: it differs from the 1 x 1 expected below, so reading
    // the file would show in the result.
    QImage picture(50, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(outside));
    const QString path = m_dir.filePath(QStringLiteral("outside.rpt"));
    QVERIFY(writeAll(path, reportFile("slotCount=\"0\"", "<html><![CDATA[<p>x<img src=\"" + outside.toUtf8()
                                                             + "\" width=\"50\" height=\"40\" /></p>]]></html>")));
    ReportEditor editor;
    QVERIFY(editor.loadReport(path));
    const QVariant shown = editor.document()->resource(QTextDocument::ImageResource, QUrl(outside));
    // Asking for the size forces a full layout, the step in which the document requests its
    // pictures. The resource is checked once from before that step and once after it, and is 1 x 1
    // both times.
    editor.document()->documentLayout()->documentSize();
    QCOMPARE(shown.value<QImage>().size(), QSize(1, 1));
    QCOMPARE(editor.document()->resource(QTextDocument::ImageResource, QUrl(outside)).value<QImage>().size(),
             QSize(1, 1));

    const QString pdf = m_dir.filePath(QStringLiteral("outside.pdf"));
    editor.exportPdf(pdf);
    QVERIFY(QFile::exists(pdf));
    // pdfimages lists the pixel size of each embedded picture, so a row with 50 and 40 side by
    // side would mean that the file reached the PDF. Unlike xmllint the tool is optional, and
    // without it this last check is left out.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
        QProcess images;
        images.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), pdf});
        QVERIFY(images.waitForFinished(60000));
        QVERIFY(!QString::fromUtf8(images.readAllStandardOutput())
                     .contains(QRegularExpression(QStringLiteral("\\s50\\s+40\\s"))));
    }
}

QTEST_MAIN(ReportFileTest)
#include "test_report_file.moc"
