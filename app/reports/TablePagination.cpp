// The measurement table painted by hand across pages: finding and taking
// out the table, wrapping cell texts, placing rows, spacers and painting.
#include "reports/TablePagination.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

// Gives the spacer lines a character without visible width; it is stripped again wherever cell
// text is read or tested.
const QChar ZeroWidthSpace(0x200B);

// Metrics in points: a device of 72 dots per inch.
const QPaintDevice *pointDevice()
{
    // Static, so the device is built once and the returned pointer stays valid. 72 / 0.0254 rounds
    // to 2835 dots per metre, which makes one pixel one point.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

QString cellText(const QTextTableCell &cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    // selectedText() separates paragraphs with U+2029; wrapCellText splits at newlines, so they
    // are converted here.
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    text.remove(ZeroWidthSpace);
    return text;
}

QFont cellFont(const ReportPrintLayout &layout, const QTextCharFormat &format)
{
    // Starts from the format's own font to keep weight and style, then fills in family and size
    // from the layout where the format has none.
    QFont font = format.font();
    font.setFamily(format.fontFamily().isEmpty() ? layout.fontFamily : format.fontFamily());
    font.setPointSizeF(format.fontPointSize() > 0 ? format.fontPointSize() : layout.defaultPointSize);
    return font;
}

bool hasAnchorWithPrefix(const QTextCharFormat &format, const QString &prefix)
{
    for (const QString &name : format.anchorNames()) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

// Walks the text in document order and returns the table around the first marked fragment. A mark
// is either the layout's property or an anchor name with the layout's prefix.
QTextTable *findMarkedTable(QTextDocument *document, const ReportPrintLayout &layout)
{
    if (!document)
        return nullptr;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A negative markerProperty switches the first test off. An empty prefix must switch
            // off the second, since every name starts with an empty string.
            const bool marked = (layout.markerProperty >= 0 && format.hasProperty(layout.markerProperty))
                                || (format.isAnchor() && !layout.anchorPrefix.isEmpty()
                                    && hasAnchorWithPrefix(format, layout.anchorPrefix));
            if (!marked)
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(it.fragment().position());
            // A marked fragment outside a table does not end the search.
            if (QTextTable *table = cursor.currentTable())
                return table;
        }
    }
    return nullptr;
}

// One format stands for the whole cell: that of its first fragment with visible text. Blanks and
// zero-width spaces are passed over, and a cell with nothing else falls back to its own format.
QTextCharFormat cellTextFormat(const QTextTableCell &cell)
{
    const int first = cell.firstCursorPosition().position();
    const int last = cell.lastCursorPosition().position();
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            if (fragment.position() < first || fragment.position() >= last)
                continue;
            if (!fragment.text().remove(ZeroWidthSpace).trimmed().isEmpty())
                return fragment.charFormat();
        }
    }
    return cell.format();
}

// Takes the widths from the table's constraints, or from the layout if there is not exactly one
// constraint per column, then scales them to fill the given width.
QVector<double> tableColumnWidths(const TablePaginationState &state, const QTextTableFormat &format, int columns,
                                  double width)
{
    QVector<double> widths;
    if (columns < 1)
        return widths;
    const QVector<QTextLength> constraints = format.columnWidthConstraints();
    if (constraints.size() == columns) {
        for (const QTextLength &length : constraints) {
            double value = 0;
            // A percentage refers to the full width: 25 % of 400 is 100.
            if (length.type() == QTextLength::PercentageLength)
                value = length.rawValue() * width / 100;
            else if (length.type() == QTextLength::FixedLength)
                value = length.rawValue();
            // A column of variable length still has the value 0 here; the minimum of 1 keeps it
            // from vanishing.
            widths.append(std::max(value, 1.0));
        }
    } else {
        for (int c = 0; c < columns; ++c)
            widths.append(c < state.layout.columnWidths.size() ? state.layout.columnWidths.at(c)
                                                                 : 6 * state.layout.defaultPointSize);
    }
    double sum = 0;
    for (double value : widths)
        sum += value;
    // Scaling keeps the proportions: columns of 100 and 300 in a width of 200 become 50 and 150.
    if (sum > 0) {
        for (double &value : widths)
            value *= width / sum;
    }
    return widths;
}

// Breaks wherever the width is used up, inside words too, so a long number without spaces still
// fits. Existing line breaks are kept, and even an empty text gives one line.
QStringList wrapCellText(const QString &text, const QFont &font, double maxWidth)
{
    QString all = text.trimmed();
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(pointDevice()));
    // A first guess that saves measuring from one character upwards: a width of 100 at 5 per
    // character gives 20. The lower bounds prevent division by zero and a guess of zero.
    const int estimate = std::max(1, static_cast<int>(std::floor(maxWidth / std::max(metrics.averageCharWidth(), 1.0))));
    QStringList lines;
    for (const QString &rawPart : all.split(QLatin1Char('\n'))) {
        QString rest = rawPart.trimmed();
        if (rest.isEmpty()) {
            lines.append(QString());
            continue;
        }
        while (!rest.isEmpty()) {
            // The guess is shortened until it fits, then lengthened while one more character fits.
            // k never drops below 1, so the loop ends even if a single character is wider than the
            // column.
            int k = std::min(estimate, static_cast<int>(rest.size()));
            while (k > 1 && metrics.horizontalAdvance(rest.left(k)) > maxWidth)
                --k;
            while (k < rest.size() && metrics.horizontalAdvance(rest.left(k + 1)) <= maxWidth)
                ++k;
            lines.append(rest.left(k).trimmed());
            rest = rest.mid(k).trimmed();
        }
    }
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

// Fills the state from the marked table and changes nothing in the document. state.layout must be
// set beforehand; everything else is reset first, so a failed call leaves no rows and the later
// steps do nothing.
bool extractMeasurementTable(TablePaginationState &state, QTextDocument *document)
{
    state.rows.clear();
    state.columnWidths.clear();
    state.columns = 0;
    state.firstPosition = state.lastPosition = 0;
    state.left = state.top = state.width = 0;
    QTextTable *table = findMarkedTable(document, state.layout);
    if (!table || table->rows() < 1 || table->columns() < 1)
        return false;
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // Row heights and painting assume one cell per column and row, so a table with merged
            // cells is refused before anything is taken from it.
            if (cell.rowSpan() != 1 || cell.columnSpan() != 1)
                return false;
        }
    }
    // The geometry has to be read now, while the table is still part of the document's layout.
    const QRectF rect = document->documentLayout()->frameBoundingRect(table);
    state.columns = table->columns();
    // Widened by one position on each side to cover the frame's boundaries, so that removing the
    // range removes the table and not just its text. Both ends are kept within the document.
    state.firstPosition = std::max(0, table->firstPosition() - 1);
    state.lastPosition = std::min(table->lastPosition() + 1, document->characterCount() - 1);
    state.left = rect.isValid() ? rect.left() : 0;
    state.top = rect.isValid() ? std::max(0.0, rect.top()) : 0;
    // Without a usable rectangle the table is taken to be as wide as the text. This must precede
    // the column widths, which are scaled to it.
    state.width = rect.isValid() && rect.width() > 0 ? rect.width() : document->textWidth();
    state.tableFormat = table->format();
    state.columnWidths = tableColumnWidths(state, state.tableFormat, state.columns, state.width);

    const QTextTableFormat &format = state.tableFormat;
    for (int row = 0; row < table->rows(); ++row) {
        PrintedRow printed;
        int lineCount = 1;
        for (int column = 0; column < state.columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            PrintedCell out;
            out.charFormat = cellTextFormat(cell);
            out.cellFormat = cell.format().toTableCellFormat();
            out.text = cellText(cell);
            const double columnWidth =
                column < state.columnWidths.size() ? state.columnWidths.at(column) : state.width / state.columns;
            // Text gets the column less the padding on both sides: 60 with a padding of 4 leaves
            // 52.
            const double inner = std::max(columnWidth - 2 * state.layout.cellPaddingX, 1.0);
            out.lines = wrapCellText(out.text, cellFont(state.layout, out.charFormat), inner);
            // The cell with the most lines sets the height of the whole row.
            lineCount = std::max(lineCount, static_cast<int>(out.lines.size()));
            printed.cells.append(out);
        }
        // Three lines of 14 with border 1, padding 2 and no spacing give 42 + 2 + 4 = 48. Spacers
        // and page breaks both rely on this height.
        printed.height = lineCount * state.layout.lineHeight + 2 * format.border() + 2 * format.cellPadding()
                         + format.cellSpacing();
        state.rows.append(printed);
    }
    return !state.rows.isEmpty();
}

// Pages count from 0 and pageHeight must be positive. With pages of 800 and top 950 the first row
// starts on page 1 at 150; rows of 300, 300 and 100 land at 150 and 450, and the third on page 2
// at 0, because 750 + 100 exceeds 800.
QVector<RowPlacement> placeRows(double top, const QVector<double> &heights, double pageHeight)
{
    QVector<RowPlacement> placements;
    int page = static_cast<int>(std::floor(top / pageHeight));
    double y = top - page * pageHeight;
    for (double height : heights) {
        // Strictly greater, so a row that ends exactly at the page's edge stays there.
        if (y + height > pageHeight) {
            ++page;
            y = 0;
        }
        placements.append({page, y});
        y += height;
    }
    return placements;
}

QVector<RowPlacement> placeRows(const TablePaginationState &state, double pageHeight)
{
    QVector<double> heights;
    for (const PrintedRow &row : state.rows)
        heights.append(row.height);
    return placeRows(state.top, heights, pageHeight);
}

namespace {

// The first spacer reuses the block the cursor stands in, each later one opens its own; first
// carries this between calls. A height of zero, as when the page is exactly full, adds nothing.
void insertSpacerLine(QTextCursor &cursor, bool &first, double height, const QTextBlockFormat &blockFormat,
                      const QTextCharFormat &charFormat)
{
    if (height <= 0)
        return;
    if (!first)
        cursor.insertBlock();
    first = false;
    QTextBlockFormat format = blockFormat;
    format.setLineHeight(height, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(format);
    cursor.insertText(QString(ZeroWidthSpace), charFormat);
}

} // namespace

// Swaps the table for one fixed-height line per row, so that the text after it flows as if the
// table were there. The positions come from extractMeasurementTable, so the document must not be
// edited between the two calls. The rows stay in the state for painting.
void replaceTableWithSpacers(TablePaginationState &state, QTextDocument *document, double pageHeight)
{
    if (!document || state.rows.isEmpty() || pageHeight <= 0)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(state.firstPosition);
    cursor.setPosition(state.lastPosition, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Read before the spacers change the block at the cursor; the text after the table gets these
    // formats back at the end.
    const QTextBlockFormat keptBlock = cursor.blockFormat();
    const QTextCharFormat keptChar = cursor.charFormat();

    QTextCharFormat spacerChar;
    spacerChar.setForeground(QColor(255, 255, 255, 0));
    spacerChar.setFontPointSize(1);
    QTextBlockFormat spacerBlock;
    // Margins would add to the fixed heights and shift the spacers away from the computed row
    // positions.
    spacerBlock.setTopMargin(0);
    spacerBlock.setBottomMargin(0);
    spacerBlock.setLeftMargin(0);
    spacerBlock.setRightMargin(0);

    const QVector<RowPlacement> placements = placeRows(state, pageHeight);
    int page = placements.isEmpty() ? 0 : static_cast<int>(std::floor(state.top / pageHeight));
    double y = state.top - page * pageHeight;
    bool first = true;
    for (int row = 0; row < state.rows.size(); ++row) {
        if (placements.at(row).page != page) {
            // Fills the rest of the page before a row that moves on: with pages of 800 and y at
            // 750 this spacer is 50 high.
            insertSpacerLine(cursor, first, pageHeight - y, spacerBlock, spacerChar);
            page = placements.at(row).page;
            y = 0;
        }
        insertSpacerLine(cursor, first, state.rows.at(row).height, spacerBlock, spacerChar);
        y += state.rows.at(row).height;
    }
    // Ends the last spacer's block, so that what follows does not inherit its fixed line height.
    cursor.insertBlock(keptBlock, keptChar);
}

QFont cellPaintFont(const ReportPrintLayout &layout, const QTextCharFormat &format, double scale)
{
    QFont font = format.font();
    font.setFamily(format.fontFamily().isEmpty() ? layout.fontFamily : format.fontFamily());
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : layout.defaultPointSize;
    // The painter's transform enlarges the text again, so size 12 at scale 2 is set as 6. scale
    // must not be zero; paintTableRow passes at least 1.
    font.setPointSizeF(size / scale);
    return font;
}

// Paints one row at the y and height the caller gives; only the left edge and column widths come
// from the state. An invalid row or a null painter paints nothing, and the painter's pen and font
// are restored at the end.
void paintTableRow(const TablePaginationState &state, QPainter *painter, int row, double y, double height)
{
    if (!painter || row < 0 || row >= state.rows.size())
        return;
    const ReportPrintLayout &layout = state.layout;
    // The vertical scale of the painter; anything below 1 counts as 1, so fonts are never enlarged
    // to make up for a reduction.
    const double scale = std::max(1.0, painter->worldTransform().m22());
    painter->save();
    painter->setPen(QPen(Qt::black, layout.borderWidth, Qt::SolidLine));
    double x = state.left;
    const PrintedRow &printed = state.rows.at(row);
    for (int c = 0; c < state.columns; ++c) {
        const double w = c < state.columnWidths.size() ? state.columnWidths.at(c) : 1;
        const QRectF rect(x, y, w, height);
        // A row with fewer cells than columns is completed with empty ones, so the grid stays
        // whole.
        const PrintedCell cell = c < printed.cells.size() ? printed.cells.at(c) : PrintedCell();
        const QBrush background = cell.cellFormat.background();
        // Filled before the border is drawn, which would otherwise be partly covered.
        if (background.style() != Qt::NoBrush)
            painter->fillRect(rect, background);
        painter->drawRect(rect);
        const QFont font = cellPaintFont(layout, cell.charFormat, scale);
        painter->setFont(font);
        QStringList lines = cell.lines;
        // Extraction stores at least one line per cell, so wrapping here is for cells that did not
        // come from it.
        if (lines.isEmpty())
            lines = wrapCellText(cell.text, font, std::max(w - 2 * layout.cellPaddingX, 1.0));
        // Centres the lines in the row: two lines of 14 in a height of 48 start 10 below its top.
        // minTextTop is the least distance when the text nearly fills the row.
        double lineTop = y + std::max((height - std::max(1, static_cast<int>(lines.size())) * layout.lineHeight) / 2,
                                      layout.minTextTop);
        for (const QString &line : lines) {
            painter->drawText(QRectF(x + layout.cellPaddingX, lineTop, w - 2 * layout.cellPaddingX, layout.lineHeight),
                              Qt::AlignCenter | Qt::TextWordWrap, line.trimmed());
            lineTop += layout.lineHeight;
        }
        x += w;
    }
    painter->restore();
}
