// One workbook of several tabs, written as a new office file.
#include "reports/SpreadsheetBatchWriter.h"

#include "foundation/AtomicFileWriter.h"
#include "reports/OoxmlWorkbook.h"
#include "reports/ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cmath>

namespace {

const QString kImageKey = QStringLiteral("#image_800x600");
// Row height and column width of a new workbook: 15 and 48 points.
constexpr double kRowPoints = 15.0;
// Used to place pictures: one anchored in column 3 starts after two columns, at 96 points.
constexpr double kColumnPoints = 48.0;
// Rows added to the offset after each block, on top of its item lines.
constexpr int kBlockRows = 40;

// Scans the first sheet row by row and returns the first match, counted from 1. A missing key
// gives {-1, -1}, so callers test for a positive row.
QPair<int, int> findTemplateCell(const OoxmlWorkbook &book, const QString &key)
{
    for (int r = 1; r <= book.lastUsedRow(1); ++r)
        for (int c = 1; c <= book.lastUsedColumn(1); ++c)
            if (book.cellValue(1, r, c).trimmed() == key)
                return {r, c};
    return {-1, -1};
}

} // namespace

SpreadsheetBatchWriter::SpreadsheetBatchWriter(const QMap<QString, int> &columnIndex,
                                               const QMap<QString, QString> &headerLabels)
    : m_columnIndex(columnIndex)
    , m_headerLabels(headerLabels)
{
}

// Looks up all positions in the template once, then writes block after block, with
// m_sheetRowOffset carrying the shift from the template's rows to the current block. progress may
// be empty.
QString SpreadsheetBatchWriter::write(const QString &target, const QString &templatePath,
                                      const QVector<Block> &blocks, const std::function<void(int)> &progress)
{
    QString error;
    std::unique_ptr<OoxmlWorkbook> layout = OoxmlWorkbook::open(templatePath, &error);
    if (!layout)
        return error;
    // The new workbook is saved beside the target and renamed over it.
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::create(target);
    if (!book)
        return QStringLiteral("cannot create the workbook");

    // Starts from zero so that a second call does not continue below the blocks of the first.
    m_sheetRowOffset = 0;
    const QPair<int, int> imageCell = findTemplateCell(*layout, kImageKey);
    // The key of field 0, the first in map order; its cell marks the header row when the picture's
    // space is worked out.
    QString numberKey;
    for (auto it = m_columnIndex.cbegin(); it != m_columnIndex.cend() && numberKey.isEmpty(); ++it)
        if (it.value() == 0)
            numberKey = it.key();
    const QPair<int, int> numberCell = findTemplateCell(*layout, numberKey);
    m_sheetCells.clear();
    for (auto it = m_columnIndex.cbegin(); it != m_columnIndex.cend(); ++it)
        m_sheetCells.insert(it.key(), findTemplateCell(*layout, it.key()));
    // The cell of each field: that of its first key.
    QMap<int, QPair<int, int>> fieldCells;
    // Several keys may share a field. The map is walked in key order and keys absent from the
    // template are passed over, so the first one found there wins.
    for (auto it = m_columnIndex.cbegin(); it != m_columnIndex.cend(); ++it)
        if (!fieldCells.contains(it.value()) && m_sheetCells.value(it.key()).first > 0)
            fieldCells.insert(it.value(), m_sheetCells.value(it.key()));

    if (progress)
        progress(0);
    for (int i = 0; i < blocks.size(); ++i) {
        const Block &block = blocks.at(i);
        // The picture at its own size, then the offset grows by the rows it spans.
        if (imageCell.first > 0 && !block.image.isNull()) {
            // Declared inside this branch so that the file still exists while addPicture runs and
            // is removed at the end of the branch.
            QTemporaryFile file(QDir::tempPath() + QStringLiteral("/orvant-batch-XXXXXX.png"));
            if (!file.open())
                return QStringLiteral("cannot write a temporary picture");
            file.close();
            if (!AtomicFileWriter::writeFile(file.fileName(), [&block](AtomicFileWriter &out) {
                    return block.image.save(&out, "PNG");
                }))
                return QStringLiteral("cannot write a temporary picture");
            // Template cells count from 1, while the position in points counts rows and columns
            // from 0.
            const int row0 = m_sheetRowOffset + imageCell.first - 1;
            const int column0 = imageCell.second - 1;
            // Pixels at 96 per inch become points at 72 per inch: 800 x 600 pixels give 600 x 450
            // points.
            book->addPicture(1, file.fileName(), column0 * kColumnPoints, row0 * kRowPoints,
                             block.image.width() * 0.75, block.image.height() * 0.75);
            // 15 points are 20 pixels, so a picture 600 pixels high spans 30 rows.
            const int rowPixels = std::max(1, int(std::ceil(kRowPoints * 96.0 / 72.0)));
            const int spanned = int(std::ceil(double(block.image.height()) / rowPixels));
            // Rows the template leaves between picture and header, or 36 if the header is not
            // below the picture.
            const int gap = numberCell.first > imageCell.first ? numberCell.first - imageCell.first : 36;
            // Puts the header four rows past the picture's end whatever the template's gap: with
            // 30 rows spanned and a gap of 32 the offset grows by 2. A wider gap makes the change
            // negative and moves the header up.
            m_sheetRowOffset += spanned - gap + 4;
        }
        // The header labels.
        for (auto it = m_sheetCells.cbegin(); it != m_sheetCells.cend(); ++it) {
            // Keys the template does not contain have row -1 and get no header.
            if (it.value().first < 1)
                continue;
            const int row = it.value().first + m_sheetRowOffset;
            book->setCellValue(1, row, it.value().second, m_headerLabels.value(it.key()));
            book->setCellFill(1, row, it.value().second, QStringLiteral("FFFF00"));
        }
        // The rows: layer names, then one output row per line of an item.
        int n = 0;
        // Counts only the lines of items, for the offset of the next block, while n counts every
        // row used under the header.
        int itemLines = 0;
        auto put = [&](int field, int outputRow, const QString &text) {
            // A field without a cell in the template is left out of the output.
            if (!fieldCells.contains(field))
                return;
            const QPair<int, int> cell = fieldCells.value(field);
            book->setCellValue(1, cell.first + m_sheetRowOffset + outputRow, cell.second, text);
        };
        for (const Row &row : block.rows) {
            if (row.layer) {
                // n is raised first because output row 0 is the header. A layer followed by an
                // item of two lines uses rows 1, 2 and 3, and n ends at 3.
                ++n;
                put(0, n, row.layerName);
                continue;
            }
            // The field with the most parts sets the item's height; an item without parts still
            // takes one row.
            int lines = 1;
            for (const QStringList &p : row.parts)
                lines = std::max(lines, int(p.size()));
            // value(j) yields an empty string past the end of a shorter list, so uneven fields are
            // filled with blanks.
            for (int j = 0; j < lines; ++j)
                for (int c = 0; c < row.parts.size(); ++c)
                    put(c, n + 1 + j, row.parts.at(c).value(j).trimmed());
            n += lines;
            itemLines += lines;
        }
        m_sheetRowOffset += itemLines;
        if (progress)
            progress(i + 1);
        // Together with the item lines above, a block of 12 lines moves the next one down by 52
        // rows.
        m_sheetRowOffset += kBlockRows;
    }
    if (!book->close(true, &error))
        return error;
    return QString();
}
