// The report file (".rpt"): UTF-8 XML holding the document as HTML in a
// CDATA section and one Base64 PNG per image slot. Slots are always written
// as empty placeholders at their box size, so a saved report is a template.
#include "reports/ReportEditor.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/TranslationManager.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>

namespace {

// Applied when a report is loaded: a file that claims 250 slots gets 100, and a negative count
// becomes 0.
constexpr int MaxSlotCount = 100;
// Fallback box for a slot image with neither a stored box nor a positive size of its own. The PNGs
// in the file's slot elements are drawn at this size too.
constexpr double DefaultBoxWidth = 220;
constexpr double DefaultBoxHeight = 165;

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Works on a clone, so the open page keeps its pictures, formats and undo history. The clone's
// slot images are collected, their formats set back to the box size, and the result is written out
// as one byte array.
bool ReportEditor::saveReport(const QString &path)
{
    // The editor is the clone's parent, but the smart pointer deletes it on return; a deleted
    // QObject leaves its parent, so it is not freed twice.
    std::unique_ptr<QTextDocument> copy(document()->clone(this));
    struct SlotImage {
        int position;
        int index;
        QTextImageFormat format;
    };
    // Images are gathered before any is changed, because setting a format while walking would
    // disturb the fragments under the iterator. The stored positions stay valid since the later
    // pass changes formats and never the text length.
    QList<SlotImage> images;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int index = slotIndexOfFormat(fragment.charFormat());
            if (index < 0)
                continue;
            // Neighbouring characters with equal formats share one fragment, so each is tested by
            // itself; text that merely carries an image's format is passed over.
            for (int k = 0; k < fragment.length(); ++k) {
                if (isObject(fragment, k))
                    images.append({fragment.position() + k, index, fragment.charFormat().toImageFormat()});
            }
        }
    }
    QTextCursor cursor(copy.get());
    for (const SlotImage &image : images) {
        const QTextImageFormat &old = image.format;
        // The stored box wins over the shown size. A picture shown 180 wide in a 220 box is saved
        // as 220; without a box property a width of 300 is kept, and a width of 0 gives 220.
        const double width = old.hasProperty(SlotBoxWidthProperty) ? old.doubleProperty(SlotBoxWidthProperty)
                                                                   : (old.width() > 0 ? old.width() : DefaultBoxWidth);
        const double height = old.hasProperty(SlotBoxHeightProperty)
                                  ? old.doubleProperty(SlotBoxHeightProperty)
                                  : (old.height() > 0 ? old.height() : DefaultBoxHeight);
        QTextImageFormat format = old;
        // The custom properties do not survive the HTML form, so the name must carry the slot
        // index and the plain width and height must carry the box size.
        format.setName(slotName(image.index));
        format.setWidth(width);
        format.setHeight(height);
        format.setProperty(SlotIndexProperty, image.index);
        format.setProperty(ImageSlotProperty, true);
        format.setProperty(SlotBoxWidthProperty, width);
        format.setProperty(SlotBoxHeightProperty, height);
        cursor.setPosition(image.position);
        cursor.setPosition(image.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }

    // The whole file is composed first and then replaces the old one in one
    // step: a failed write leaves the previous file as it was.
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeAttribute(QStringLiteral("slotCount"), QString::number(m_slotCount));
    xml.writeStartElement(QStringLiteral("html"));
    // CDATA lets the markup stand unescaped, and readElementText() in loadReport() returns it as
    // one string.
    xml.writeCDATA(copy->toHtml("utf-8"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("images"));
    // Writes an element for each index below the slot count, whether or not the text still holds
    // that slot. Labels count from 1, so slot 0 is drawn with the number 1.
    for (int i = 0; i < m_slotCount; ++i) {
        xml.writeStartElement(QStringLiteral("slot"));
        xml.writeAttribute(QStringLiteral("index"), QString::number(i));
        const QImage placeholder = slotPlaceholderImage(static_cast<int>(DefaultBoxWidth),
                                                        static_cast<int>(DefaultBoxHeight),
                                                        translated("id_image_slot_label").arg(i + 1));
        if (!placeholder.isNull())
            xml.writeCharacters(QString::fromLatin1(pngBytes(placeholder).toBase64()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();

    // Cleared first, so that a successful save does not leave the message of an earlier failure
    // behind.
    m_fileError.clear();
    if (!AtomicFileWriter::writeFile(path, content, &m_fileError)) {
        qWarning().noquote() << "Cannot write report file:" << m_fileError;
        return false;
    }
    clearModified();
    return true;
}

// Reads the whole file into local variables before touching the page, so a refused file leaves the
// current document as it was. Failure is told by the return value and the log; m_fileError is not
// set here.
bool ReportEditor::loadReport(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader xml(&file);
    int slotCount = 0;
    QString html;
    QMap<int, QImage> pictures;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("report")) {
            // A missing or unreadable number becomes 0.
            slotCount = xml.attributes().value(QStringLiteral("slotCount")).toInt();
        } else if (name == QLatin1String("html")) {
            html = xml.readElementText();
        } else if (name == QLatin1String("slot")) {
            const int index = xml.attributes().value(QStringLiteral("index")).toInt();
            const QString data = xml.readElementText().trimmed();
            if (data.isEmpty())
                continue;
            QImage picture;
            // Data that does not decode as PNG is skipped without refusing the report. If an index
            // appears twice, the later picture replaces the earlier one.
            if (picture.loadFromData(QByteArray::fromBase64(data.toLatin1()), "PNG") && !picture.isNull())
                pictures.insert(index, picture);
        }
    }
    // Tested after the loop because a truncated file also ends it, with the error set.
    if (xml.hasError() || html.isEmpty()) {
        qWarning() << "Report file refused:" << path << xml.errorString();
        return false;
    }

    // Edit mode is off while the content is replaced. No return lies between here and the
    // restoring line, so the earlier value comes back on every path.
    const bool editMode = m_editMode;
    m_editMode = false;
    m_slotCount = std::clamp(slotCount, 0, MaxSlotCount);
    QTextDocument *doc = document();
    resetSlotImages();
    // Pictures are registered after the reset and before the HTML, so that the image names in it
    // find their resource once the page is laid out.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(slotName(it.key())), it.value());
    doc->setHtml(html);
    doc->setPageSize(QSizeF(595, 842));
    doc->setTextWidth(595);
    doc->clearUndoRedoStacks();
    markAllDirty();
    m_editMode = editMode;
    // Must follow the steps above, since replacing the content is itself a change to the document.
    clearModified();
    return true;
}
