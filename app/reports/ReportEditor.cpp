// The report editor's core: construction, the modified flag, image slots
// (finding, inserting, filling, resizing) and the date placeholders.
#include "reports/ReportEditor.h"

#include "foundation/TranslationManager.h"
#include "reports/ReportPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Both defaults serve twice: as the fallback box of a slot with no size of its own, and as the
// pixel size of placeholder pictures. The width is also the upper limit for newly inserted slots.
constexpr int DefaultBoxWidth = 220;
constexpr int DefaultBoxHeight = 165;

// Slot indices start at 0 while the visible label counts from 1, so slot 0 is labelled 1.
QString slotLabel(int index)
{
    return translated("id_image_slot_label").arg(index + 1);
}

// The box is the space a slot may fill, kept apart from the size its picture is shown at. Each
// side falls back on its own: the stored box, then the shown size, then the default. Without the
// stored box, a square picture shown at 165 x 165 in a 220 x 165 box would shrink the slot for the
// next, wider picture.
QSizeF slotBox(const QTextImageFormat &format)
{
    const double width = format.hasProperty(ReportEditor::SlotBoxWidthProperty)
                             ? format.doubleProperty(ReportEditor::SlotBoxWidthProperty)
                             : (format.width() > 0 ? format.width() : DefaultBoxWidth);
    const double height = format.hasProperty(ReportEditor::SlotBoxHeightProperty)
                              ? format.doubleProperty(ReportEditor::SlotBoxHeightProperty)
                              : (format.height() > 0 ? format.height() : DefaultBoxHeight);
    return {width, height};
}

// Builds the format from nothing, so applying it with setCharFormat() drops whatever else the
// character carried. The name links the character to its bitmap in the document's resources, so
// copies of one slot share one bitmap.
QTextImageFormat slotFormat(int index, const QSizeF &shown, const QSizeF &box)
{
    QTextImageFormat format;
    format.setName(ReportEditor::slotName(index));
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    format.setProperty(ReportEditor::ImageSlotProperty, true);
    format.setProperty(ReportEditor::SlotIndexProperty, index);
    format.setProperty(ReportEditor::SlotBoxWidthProperty, box.width());
    format.setProperty(ReportEditor::SlotBoxHeightProperty, box.height());
    return format;
}

// Size of an image of iw x ih fitted into the box, rounded per side.
QSize fitted(const QSize &image, const QSizeF &box)
{
    // The smaller ratio wins, so neither side leaves the box: 1000 x 500 in 220 x 165 gives
    // min(0.22, 0.33) = 0.22 and thus 220 x 110. Both image sides must be above zero, which the
    // callers check first. A very thin picture can still round to 0 on one side.
    const double scale = std::min(box.width() / image.width(), box.height() / image.height());
    return {qRound(scale * image.width()), qRound(scale * image.height())};
}

// Empty text counts as blank. So does the paragraph separator that selectedText() puts between
// blocks, which lets a group of slots span two rows. The zero width space is named because
// isSpace() does not cover it.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace() && c != QChar(0x00A0) && c != QChar(0x200B))
            return false;
    }
    return true;
}

QString textBetween(QTextDocument *document, int from, int to)
{
    // Neighbouring slots give an empty range here, which isBlank() then accepts as nothing between
    // them.
    if (to <= from)
        return QString();
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

} // namespace

// A slot's format alone does not prove a picture, since ordinary characters can carry it too; the
// character itself has to be the object replacement character. The offset counts from the start of
// the fragment and must lie inside it.
bool ReportEditor::isObject(const QTextFragment &fragment, int offset)
{
    return fragment.text().at(offset) == QChar::ObjectReplacementCharacter;
}

ReportEditor::ReportEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptDrops(true);
    setAcceptRichText(true);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Black on white is fixed for every colour group, so a dark desktop theme cannot turn the
    // report's text light or its page dark.
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, Qt::black);
        pal.setColor(group, QPalette::Base, Qt::white);
    }
    setPalette(pal);
    QTextCharFormat format = currentCharFormat();
    format.setForeground(Qt::black);
    setCurrentCharFormat(format);
    // The connection belongs to the document present now; a document set later with setDocument()
    // would not report its changes here.
    connect(document(), &QTextDocument::contentsChanged, this, &ReportEditor::onContentsChanged);
}

// Reached when the document has no resource under the name. While resourceImage() is asking, the
// answer is an invalid value, so that a missing picture can be told from a real one; at other
// times it is a transparent pixel.
QVariant ReportEditor::loadResource(int type, const QUrl &name)
{
    // A report file names its pictures; anything it names that the document
    // does not hold is not looked up on disk (a file named by an outside
    // report could be private, or a device that never ends).
    // The answer must be a picture: the layout reads the named file itself
    // when it gets none.
    Q_UNUSED(type)
    if (m_registeredOnly)
        return QVariant();
    qWarning() << "Report resource not found:" << name.toString();
    QImage empty(1, 1, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    return empty;
}

// Changes count only in edit mode, so filling a report by code outside it leaves the flag alone.
// The signal is sent on the first change, not on each keystroke.
void ReportEditor::onContentsChanged()
{
    if (m_editMode && !m_modified) {
        m_modified = true;
        Q_EMIT signalModifiedChanged(true);
    }
}

void ReportEditor::clearModified()
{
    if (m_modified) {
        m_modified = false;
        Q_EMIT signalModifiedChanged(false);
    }
}

// Unlike onContentsChanged(), this does not look at the edit mode. The signal still goes out only
// when the value really changes.
void ReportEditor::setModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT signalModifiedChanged(modified);
}

// Leaving edit mode also clears the modified flag and signals it, so a caller that wants to offer
// saving must read the flag before. Entering edit mode leaves the flag as it is.
void ReportEditor::setEditMode(bool on)
{
    m_editMode = on;
    if (!on)
        clearModified();
}

// The name is both the image name in the text and the resource key; with "_orig" added it keys the
// unscaled picture. The prefix must stay the same as the one parsed in slotIndexOfFormat().
QString ReportEditor::slotName(int index)
{
    return QStringLiteral("img_slot_%1").arg(index);
}

int ReportEditor::slotIndexOfFormat(const QTextCharFormat &format)
{
    if (!format.isImageFormat())
        return -1;
    // The property comes first, with the name as fallback for text that lost its custom
    // properties, as happens on a passage through HTML. "img_slot_7" gives 7, while
    // "img_slot_7_orig" fails the number conversion and gives -1.
    if (format.hasProperty(SlotIndexProperty))
        return format.intProperty(SlotIndexProperty);
    const QString name = format.toImageFormat().name();
    const QLatin1String prefix("img_slot_");
    if (!name.startsWith(prefix))
        return -1;
    bool ok = false;
    const int index = name.mid(prefix.size()).toInt(&ok);
    return ok ? index : -1;
}

QString ReportEditor::reportFontFamily()
{
    // The lambda runs once, on the first call; fonts installed later are not noticed until the
    // program restarts.
    static const QString family = [] {
        const QStringList installed = QFontDatabase().families();
        const char *const wanted[] = {"Microsoft YaHei", "微软雅黑",   "SimSun",           "宋体",
                                      "SimHei",          "黑体",       "PingFang SC",      "Noto Sans CJK SC",
                                      "WenQuanYi Micro Hei"};
        // The outer loop runs over the wanted names, so their order decides, not that of the
        // installed fonts. The result carries the installed spelling.
        for (const char *name : wanted) {
            const QString candidate = QString::fromUtf8(name);
            for (const QString &family : installed) {
                if (family.compare(candidate, Qt::CaseInsensitive) == 0)
                    return family;
            }
        }
        return QGuiApplication::font().family();
    }();
    return family;
}

QImage ReportEditor::slotPlaceholderImage(int width, int height, const QString &text)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(220, 220, 220));
    QPainter painter(&image);
    painter.setPen(QColor(80, 80, 80));
    // drawRect() with a one pixel pen draws its right and bottom lines at x + width and y +
    // height, so without the -1 they would fall outside the image.
    painter.drawRect(QRect(0, 0, width - 1, height - 1));
    QFont font(reportFontFamily());
    font.setPointSize(9);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

QImage ReportEditor::resourceImage(const QString &name) const
{
    // Only what the document holds: no stand-in for a missing picture.
    m_registeredOnly = true;
    const QVariant value = document()->resource(QTextDocument::ImageResource, QUrl(name));
    m_registeredOnly = false;
    // A resource may be held as an image, a pixmap or still encoded bytes, depending on who added
    // it. Anything else ends as a null image, which callers test with isNull().
    if (value.canConvert<QImage>() && value.userType() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    if (value.userType() == QMetaType::QByteArray)
        return QImage::fromData(value.toByteArray());
    return QImage();
}

// Replacing a resource under an unchanged name does not make the document lay out or paint again,
// so methods that swap bitmaps finish with this call.
void ReportEditor::markAllDirty()
{
    document()->markContentsDirty(0, document()->characterCount());
    viewport()->update();
}

// Collects slots in document order, table cells included, from the half-open range [from, to); a
// negative end means no limit. The positions are a snapshot: inserting or removing text makes them
// stale, changing formats does not.
QList<ReportEditor::Occurrence> ReportEditor::allOccurrences(int from, int to) const
{
    QList<Occurrence> found;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int index = slotIndexOfFormat(fragment.charFormat());
            if (index < 0)
                continue;
            // Equal neighbouring images share one fragment: one occurrence per character.
            for (int k = 0; k < fragment.length(); ++k) {
                const int position = fragment.position() + k;
                if (position < from || (to >= 0 && position >= to) || !isObject(fragment, k))
                    continue;
                found.append({position, index, block.blockNumber(), fragment.charFormat().toImageFormat()});
            }
        }
    }
    return found;
}

// One index can occur several times, for example after a slot was copied, so callers have to
// handle a list.
QList<ReportEditor::Occurrence> ReportEditor::occurrences(int slotIndex) const
{
    QList<Occurrence> found;
    for (const Occurrence &occurrence : allOccurrences()) {
        if (occurrence.index == slotIndex)
            found.append(occurrence);
    }
    return found;
}

// Looks at the character that starts at the position, thus the one to the right of a cursor
// standing there. A position past the end finds an invalid block without fragments and gives -1.
int ReportEditor::slotIndexAt(int position) const
{
    if (position < 0)
        return -1;
    const QTextBlock block = document()->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() <= position && position < fragment.position() + fragment.length())
            return isObject(fragment, position - fragment.position()) ? slotIndexOfFormat(fragment.charFormat()) : -1;
    }
    return -1;
}

int ReportEditor::slotIndexAtCursor(const QTextCursor &cursor) const
{
    const int p = cursor.position();
    // The picture right of the cursor goes before the one on its left. With a slot at position 11,
    // a cursor at 11 or 12 finds it.
    int index = slotIndexAt(p);
    if (index >= 0)
        return index;
    if (p > 0 && (index = slotIndexAt(p - 1)) >= 0)
        return index;
    QTextTable *table = cursor.currentTable();
    if (!table)
        return -1;
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid())
        return -1;
    const int first = cell.firstCursorPosition().position();
    const int last = cell.lastCursorPosition().position();
    int best = -1;
    int bestDistance = 0;
    // Inside a table cell the nearest slot counts, whatever text lies between. On a tie the
    // earlier one stays: with slots at 17 and 23 and the cursor at 20, the one at 17 is taken.
    // Outside tables there is no such search.
    for (const Occurrence &occurrence : allOccurrences(first, last)) {
        const int distance = std::abs(occurrence.position - p);
        if (best < 0 || distance < bestDistance) {
            best = occurrence.index;
            bestDistance = distance;
        }
    }
    return best;
}

// Read from the document rather than from m_slotCount, so the numbers of deleted slots at the top
// become free again. Without slots the result is -1, which makes the first new index 0.
int ReportEditor::maxSlotIndex() const
{
    int highest = -1;
    for (const Occurrence &occurrence : allOccurrences())
        highest = std::max(highest, occurrence.index);
    return highest;
}

QList<int> ReportEditor::imageSlotIndices() const
{
    QList<int> indices;
    for (const Occurrence &occurrence : allOccurrences()) {
        if (!indices.contains(occurrence.index))
            indices.append(occurrence.index);
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

void ReportEditor::focusFirstImageSlot()
{
    const QList<Occurrence> all = allOccurrences();
    if (all.isEmpty())
        return;
    QTextCursor cursor(document());
    // One past the picture, so the cursor stands directly after it and slotIndexAtCursor() finds
    // it by its left-hand check. First means first in the text, not the lowest index.
    cursor.setPosition(all.first().position + 1);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Removes the whole run of slots the cursor touches, so that a new group takes its place. It
// returns false and changes nothing when no slot is near enough. On success the passed cursor
// stands where the run began, ready for inserting.
bool ReportEditor::replaceSlotGroupAtCursor(QTextCursor &cursor)
{
    QTextDocument *doc = document();
    int from = 0;
    int to = doc->characterCount();
    bool inCell = false;
    if (QTextTable *table = cursor.currentTable()) {
        const QTextTableCell cell = table->cellAt(cursor);
        if (!cell.isValid())
            return false;
        from = cell.firstCursorPosition().position();
        to = cell.lastCursorPosition().position();
        inCell = true;
    }
    const QList<Occurrence> found = allOccurrences(from, to);
    if (found.isEmpty())
        return false;

    const int p = cursor.position();
    const int cursorBlock = cursor.blockNumber();
    int winner = -1;
    int winnerDistance = 0;
    for (int i = 0; i < found.size(); ++i) {
        const Occurrence &occurrence = found.at(i);
        // Outside a table, only slots in the cursor's own block or a directly neighbouring one
        // qualify; inside a cell the cell itself is the limit.
        if (!inCell && std::abs(occurrence.block - cursorBlock) > 1)
            continue;
        // Any real text between cursor and slot rules the slot out, in either direction, so a
        // group behind a caption is not removed by accident.
        if (p < occurrence.position && !isBlank(textBetween(doc, p, occurrence.position)))
            continue;
        if (p > occurrence.position + 1 && !isBlank(textBetween(doc, occurrence.position + 1, p)))
            continue;
        const int distance = std::abs(p - occurrence.position);
        if (winner < 0 || distance < winnerDistance) {
            winner = i;
            winnerDistance = distance;
        }
    }
    if (winner < 0)
        return false;

    // Grows from the winner both ways while only blanks separate the slots. A group of 2 x 2 has a
    // non-breaking space inside each row and a paragraph separator between the rows, so all four
    // slots go together.
    int first = winner;
    while (first > 0 && isBlank(textBetween(doc, found.at(first - 1).position + 1, found.at(first).position)))
        --first;
    int last = winner;
    while (last + 1 < found.size()
           && isBlank(textBetween(doc, found.at(last).position + 1, found.at(last + 1).position)))
        ++last;

    const int start = found.at(first).position;
    QTextCursor remover(doc);
    remover.setPosition(start);
    remover.setPosition(found.at(last).position + 1, QTextCursor::KeepAnchor);
    remover.removeSelectedText();
    for (int i = first; i <= last; ++i)
        m_filledSlots.remove(found.at(i).index);

    // characterCount() includes the final paragraph separator, so the last valid cursor position
    // is one less.
    cursor.setPosition(std::max(0, std::min(start, doc->characterCount() - 1)));
    setTextCursor(cursor);
    return true;
}

void ReportEditor::insertImageSlots(int rows, int columns)
{
    if (rows < 1 || rows > 2 || columns < 1 || columns > 4)
        return;
    QTextCursor cursor = textCursor();
    // The result does not matter: without a group nearby the new slots simply go in at the cursor.
    // The call has to come before maxSlotIndex(), so that removed numbers can be used again.
    replaceSlotGroupAtCursor(cursor);

    const int first = maxSlotIndex() + 1;
    // The count never shrinks here. It is the upper limit for setSlotImage() and
    // resetSlotImages(), so it must exceed the highest index just handed out.
    m_slotCount = std::max(m_slotCount, first + rows * columns);

    QTextDocument *doc = document();
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    double available = std::min(pageTextWidth(), doc->textWidth() - root.leftMargin() - root.rightMargin());
    const QTextBlockFormat block = cursor.blockFormat();
    available -= block.leftMargin() + block.rightMargin();
    if (QTextTable *table = cursor.currentTable()) {
        const QTextTableFormat format = table->format();
        available -= 2 * (format.cellPadding() + format.cellSpacing() + format.border());
    }
    // Reserves 3 units for each gap between columns and 2 spare. With 600 available and 3 columns,
    // 592 remain, giving a width of 197 and, at 4:3, a height of 148.
    available -= (columns - 1) * 3 + 2;
    const int width = std::max(1, std::min(DefaultBoxWidth, static_cast<int>(std::floor(available / columns))));
    const int height = static_cast<int>(std::floor(width * 3 * 0.25 + 0.5));

    // The gap is a tiny non-breaking space: it keeps a row of slots from wrapping between
    // pictures, and isBlank() accepts it when the group is replaced later.
    QTextCharFormat gap;
    gap.setFontPointSize(4);
    cursor.beginEditBlock();
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            // Numbers run along each row first: with first = 4 and 2 x 2 slots, the second row
            // gets 6 and 7.
            const int n = first + r * columns + k;
            // The bitmap has the default size whatever the slot measures; the width and height in
            // the format scale it on display.
            doc->addResource(QTextDocument::ImageResource, QUrl(slotName(n)),
                             slotPlaceholderImage(DefaultBoxWidth, DefaultBoxHeight, slotLabel(n)));
            cursor.insertImage(slotFormat(n, QSizeF(width, height), QSizeF(width, height)));
            if (k + 1 < columns)
                cursor.insertText(QString(QChar(0x00A0)), gap);
        }
        if (r + 1 < rows)
            cursor.insertBlock();
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void ReportEditor::setSlotImage(const QImage &image, int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= m_slotCount)
        return;
    const QList<Occurrence> found = occurrences(slotIndex);
    if (found.isEmpty()) {
        qWarning() << "Image slot not found:" << slotIndex;
        return;
    }
    QTextDocument *doc = document();
    // An image without a size cannot be fitted, since fitted() would divide by zero; the slot then
    // keeps the size of its box.
    const bool sized = image.width() > 0 && image.height() > 0;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (int i = 0; i < found.size(); ++i) {
        const QSizeF box = slotBox(found.at(i).format);
        QSize shown = sized ? fitted(image.size(), box) : QSize(qRound(box.width()), qRound(box.height()));
        // Copies share one resource, so only the first sets the bitmap, scaled for its own box.
        // The others show the same bitmap at the size fitted to theirs.
        if (i == 0) {
            // The unscaled picture is kept beside the displayed one, so that resizeSlotImage() can
            // enlarge it again without loss.
            doc->addResource(QTextDocument::ImageResource, QUrl(slotName(slotIndex) + QStringLiteral("_orig")), image);
            shown = shown.expandedTo(QSize(1, 1));
            const QImage displayed = sized && shown != image.size()
                                         ? image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         : image;
            doc->addResource(QTextDocument::ImageResource, QUrl(slotName(slotIndex)), displayed);
        }
        // Selects exactly the picture's character. Changing its format leaves the text length
        // alone, so the positions collected before the loop stay valid.
        cursor.setPosition(found.at(i).position);
        cursor.setPosition(found.at(i).position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(slotFormat(slotIndex, shown, box));
    }
    cursor.endEditBlock();
    markAllDirty();
}

bool ReportEditor::resizeSlotImage(int slotIndex, double factor)
{
    if (slotIndex < 0 || factor <= 0)
        return false;
    const QList<Occurrence> found = occurrences(slotIndex);
    if (found.isEmpty())
        return false;
    const QSizeF oldBox = slotBox(found.first().format);
    // Each side is limited on its own: 220 x 165 with factor 2 would be 440 x 330 and becomes 420
    // x 320. The first occurrence sets the box for all copies.
    const QSizeF box(std::clamp(oldBox.width() * factor, 120.0, 420.0),
                     std::clamp(oldBox.height() * factor, 90.0, 320.0));

    QTextDocument *doc = document();
    const QString origName = slotName(slotIndex) + QStringLiteral("_orig");
    QImage source = resourceImage(origName);
    // Without a kept original, the displayed bitmap becomes the original before it is overwritten
    // below. Otherwise each further resize would scale an already scaled picture.
    if (source.isNull()) {
        source = resourceImage(slotName(slotIndex));
        if (!source.isNull())
            doc->addResource(QTextDocument::ImageResource, QUrl(origName), source);
    }
    QSizeF shown = box;
    if (!source.isNull()) {
        const QSize size = fitted(source.size(), box).expandedTo(QSize(1, 1));
        doc->addResource(QTextDocument::ImageResource, QUrl(slotName(slotIndex)),
                         source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        shown = size;
    }
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const Occurrence &occurrence : found) {
        // Starts from the existing format, unlike slotFormat(), so properties not set here survive
        // the resize.
        QTextImageFormat format = occurrence.format;
        format.setName(slotName(slotIndex));
        format.setWidth(shown.width());
        format.setHeight(shown.height());
        format.setProperty(ImageSlotProperty, true);
        format.setProperty(SlotIndexProperty, slotIndex);
        format.setProperty(SlotBoxWidthProperty, box.width());
        format.setProperty(SlotBoxHeightProperty, box.height());
        cursor.setPosition(occurrence.position);
        cursor.setPosition(occurrence.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
    markAllDirty();
    return true;
}

// Only bitmaps are replaced; the slots keep their places and sizes in the text. The "_orig" copy
// is overwritten too, or the next resize would bring the old picture back.
void ReportEditor::resetSlotImages()
{
    QTextDocument *doc = document();
    for (int n = 0; n < m_slotCount; ++n) {
        const QImage placeholder = slotPlaceholderImage(DefaultBoxWidth, DefaultBoxHeight, slotLabel(n));
        doc->addResource(QTextDocument::ImageResource, QUrl(slotName(n)), placeholder);
        doc->addResource(QTextDocument::ImageResource, QUrl(slotName(n) + QStringLiteral("_orig")), placeholder);
    }
    markAllDirty();
}

void ReportEditor::insertDatePlaceholder()
{
    QTextCursor cursor = textCursor();
    QTextCharFormat format = cursor.charFormat();
    format.setFontFamily(reportFontFamily());
    format.setFontPointSize(8);
    format.setFontItalic(false);
    format.setForeground(Qt::black);
    // The tokens must match those in fillDatePlaceholdersAt() exactly, including case: {m} is the
    // month and {M} the minute.
    cursor.insertText(QStringLiteral("{Y}/{m}/{D} {H}:{M}:{S}"), format);
    setTextCursor(cursor);
}

void ReportEditor::fillDatePlaceholders()
{
    fillDatePlaceholdersAt(QDateTime::currentDateTime());
}

void ReportEditor::fillDatePlaceholdersAt(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Pads to two digits, so 7 becomes "07"; the year is written without padding.
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    const QPair<QString, QString> parts[] = {
        {QStringLiteral("{Y}"), QString::number(date.year())}, {QStringLiteral("{m}"), twoDigits(date.month())},
        {QStringLiteral("{D}"), twoDigits(date.day())},        {QStringLiteral("{H}"), twoDigits(time.hour())},
        {QStringLiteral("{M}"), twoDigits(time.minute())},     {QStringLiteral("{S}"), twoDigits(time.second())},
    };
    QTextDocument *doc = document();
    QTextCursor block(doc);
    // The edit block covers the whole document, so replacements made through the other cursor join
    // it and are undone in one step.
    block.beginEditBlock();
    for (const auto &part : parts) {
        QTextCursor found = doc->find(part.first, 0, QTextDocument::FindCaseSensitively);
        while (!found.isNull()) {
            // insertText() replaces the selected token in the token's own format and leaves the
            // cursor behind the new text, where the next search starts. The inserted digits
            // contain no braces, so they cannot form a new token and the loop ends.
            found.insertText(part.second, found.charFormat());
            found = doc->find(part.first, found, QTextDocument::FindCaseSensitively);
        }
    }
    block.endEditBlock();
}

#include "moc_ReportEditor.cpp"
