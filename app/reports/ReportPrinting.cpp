// Printing a report document: layout values, printer set-up, narrowing of
// image-slot tables and the page-by-page painting.
#include "reports/ReportPrinting.h"

#include "reports/ReportEditor.h"
#include "reports/TablePagination.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Lays out and paints reports in points, 72 to the inch, and scales to the device only while
// painting. paginateAndPaint works on a copy of the document: it sets page width and glyph style,
// lets the measurement table be replaced by spacers when there is one, places that table's rows,
// and then paints text and rows sheet by sheet. fitSlotTablesToPage and fitSlotTableToWidth, by
// contrast, change the very document they are given, shrinking slot tables wider than the page
// together with their pictures.
constexpr double PointsPerMm = 72.0 / 25.4;
} // namespace

ReportPrintLayout defaultPrintLayout()
{
    ReportPrintLayout layout;
    layout.markerProperty = ReportEditor::MeasureFieldProperty;
    layout.anchorPrefix = QStringLiteral("kt_mc_");
    layout.columnWidths = {36, 70, 46, 46, 46, 46, 46, 46, 46, 46, 46, 46, 58, 38, 58, 70};
    layout.fontFamily = ReportEditor::reportFontFamily();
    return layout;
}

QSizeF pageSizePoints(const ReportPrintLayout &layout)
{
    // 210 mm is 210 * 72 / 25.4, about 595.3 points; 297 mm is about 841.9.
    return {layout.pageWidthMm * PointsPerMm, layout.pageHeightMm * PointsPerMm};
}

double pageTextWidth()
{
    return pageSizePoints(defaultPrintLayout()).width();
}

void configurePrinter(QPagedPaintDevice *printer)
{
    if (!printer)
        return;
    printer->setPageSize(QPageSize(QPageSize::A4));
    // paginateAndPaint adds no offset of its own and maps a full page of the document to a sheet,
    // so its origin has to be the corner of the paper.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Collects the tables first and narrows them afterwards, because changing formats would disturb
// the blocks and fragments being walked.
void fitSlotTablesToPage(QTextDocument *document)
{
    if (!document)
        return;
    QList<QTextTable *> tables;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (ReportEditor::slotIndexOfFormat(it.fragment().charFormat()) < 0)
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(it.fragment().position());
            QTextTable *table = cursor.currentTable();
            // A table with several slots turns up once per slot but is listed once; a slot outside
            // a table gives null and is passed over.
            if (table && !tables.contains(table))
                tables.append(table);
        }
    }
    for (QTextTable *table : tables)
        fitSlotTableToWidth(table, pageTextWidth());
}

void fitSlotTableToWidth(QTextTable *table, double width)
{
    if (!table || table->columns() < 1 || width <= 0)
        return;
    QTextTableFormat format = table->format();
    // Only a fixed width can be compared with points. A table that already fits is left alone, so
    // a second call with the same width changes nothing.
    if (format.width().type() != QTextLength::FixedLength || format.width().rawValue() <= width)
        return;
    const int columns = table->columns();
    // Spacing and padding keep their size, so only the rest can shrink. With 3 columns, spacing 2,
    // padding 4 and a width going from 700 to 595, the overhead is 2 * 2 + 6 * 4 = 28, the content
    // goes from 672 to 567 and the factor is 0.84375.
    const double overhead = (columns - 1) * format.cellSpacing() + 2 * columns * format.cellPadding();
    const double oldContent = format.width().rawValue() - overhead;
    const double newContent = width - overhead;
    // The floors of 1 keep the division defined and the factor above zero when the overhead uses
    // up the width; the cap of 1 keeps pictures from growing.
    const double factor = std::min(1.0, std::max(newContent, 1.0) / std::max(oldContent, 1.0));
    if (qFuzzyCompare(factor, 1.0))
        return;
    format.setWidth(QTextLength(QTextLength::FixedLength, width));
    // The columns get equal shares whatever their widths were before: 567 over 3 columns is 189
    // each.
    format.setColumnWidthConstraints(
        QVector<QTextLength>(columns, QTextLength(QTextLength::FixedLength, std::max(newContent, 1.0) / columns)));
    table->setFormat(format);

    QTextDocument *document = table->document();
    // Positions and formats are gathered before a picture is changed, as a new format can split or
    // join the fragments being walked. Formatting moves no text, so the positions stay valid. A
    // merged cell is met once per grid place it covers and its pictures are listed as often, but
    // each entry holds the original size, so the factor still counts once.
    QList<QPair<int, QTextImageFormat>> images;
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            const int first = cell.firstCursorPosition().position();
            const int last = cell.lastCursorPosition().position();
            for (QTextBlock block = document->findBlock(first); block.isValid() && block.position() <= last;
                 block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment fragment = it.fragment();
                    if (ReportEditor::slotIndexOfFormat(fragment.charFormat()) < 0)
                        continue;
                    // Neighbouring pictures with equal formats share one fragment, so it is
                    // searched character by character.
                    for (int k = 0; k < fragment.length(); ++k) {
                        const int position = fragment.position() + k;
                        if (position >= first && position < last
                            && fragment.text().at(k) == QChar::ObjectReplacementCharacter)
                            images.append({position, fragment.charFormat().toImageFormat()});
                    }
                }
            }
        }
    }
    QTextCursor cursor(document);
    for (auto &image : images) {
        image.second.setWidth(image.second.width() * factor);
        image.second.setHeight(image.second.height() * factor);
        cursor.setPosition(image.first);
        cursor.setPosition(image.first + 1, QTextCursor::KeepAnchor);
        // The selection covers just the picture's one character. The format is a copy of its old
        // one with a new size, so its slot properties survive.
        cursor.setCharFormat(image.second);
    }
}

// The PDF writer tells a reader which character each glyph shows from the
// font's character map only. A font's default substitutions (the CJK report
// fonts give digits other glyphs than their map's) leave those glyphs
// without a character, so "2026" could not be copied or searched. Text of
// scripts that need no shaping is therefore laid out with the mapped glyphs.
static void keepTextExtractable(QTextDocument *document)
{
    QFont font = document->defaultFont();
    // Adds the flag to the strategy already set instead of replacing it.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    document->setDefaultFont(font);
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    // Merging sets this one property and keeps the other formatting. It is needed beside the
    // default font, because a character format with its own strategy overrides that font.
    cursor.mergeCharFormat(format);
}

void paginateAndPaint(QTextDocument *document, QPagedPaintDevice *printer, const ReportPrintLayout &layout)
{
    if (!document || !printer)
        return;
    const QSizeF page = pageSizePoints(layout);
    // The copy looks its pictures up where the given document does.
    std::unique_ptr<QTextDocument> copy(document->clone(document->parent()));
    copy->setUseDesignMetrics(true);
    copy->setPageSize(page);
    copy->setTextWidth(page.width());
    if (copy->defaultFont().family().isEmpty())
        copy->setDefaultFont(QFont(layout.fontFamily, 10));
    keepTextExtractable(copy.get());
    // Asking for the size makes the layout run to its end with the new width and font before the
    // measurement table is looked for.
    copy->documentLayout()->documentSize();

    const double pageHeight = page.height();
    TablePaginationState state;
    state.layout = layout;
    QVector<RowPlacement> placements;
    if (extractMeasurementTable(state, copy.get())) {
        replaceTableWithSpacers(state, copy.get(), pageHeight);
        // The spacers change the height of the text, so the layout is brought up to date before
        // rows are placed and pages counted.
        copy->documentLayout()->documentSize();
        placements = placeRows(state, pageHeight);
    }

    QPainter painter;
    if (!painter.begin(printer))
        return;
    // Drawing stays in points; at 600 dpi the painter scales by 600 / 72, about 8.33.
    const double sx = printer->logicalDpiX() / 72.0;
    const double sy = printer->logicalDpiY() / 72.0;
    const double height = copy->documentLayout()->documentSize().height();
    // A height of exactly n pages is n pages, whatever the rounding.
    int pages = std::max(1, static_cast<int>(std::ceil(height / pageHeight - 1e-9)));
    // Rows can reach past the end of the text. Page numbers count from 0, so a last row on page 2
    // needs 3 pages.
    if (!placements.isEmpty())
        pages = std::max(pages, placements.last().page + 1);

    for (int i = 0; i < pages; ++i) {
        // Beginning to paint has already opened the first page.
        if (i > 0)
            printer->newPage();
        painter.save();
        painter.scale(sx, sy);
        painter.save();
        // Slides page i to the top of the sheet: for i = 1, text at 900 points is drawn at about
        // 900 - 841.9 = 58.1. The rectangle passed to drawContents is in document coordinates and
        // so carries the same offset.
        painter.translate(0, -i * pageHeight);
        copy->drawContents(&painter, QRectF(0, i * pageHeight, page.width(), pageHeight));
        // Drops the slide but keeps the scale, since a row's y counts from the top of its own
        // page.
        painter.restore();
        for (int row = 0; row < placements.size(); ++row) {
            // placements and state.rows run in parallel, so one index serves both.
            if (placements.at(row).page == i)
                paintTableRow(state, &painter, row, placements.at(row).y, state.rows.at(row).height);
        }
        painter.restore();
    }
    painter.end();
}
