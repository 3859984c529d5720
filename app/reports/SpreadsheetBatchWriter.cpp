// One workbook of several tabs, written with libxlsxwriter.
#include "reports/SpreadsheetBatchWriter.h"

#include "reports/OoxmlWorkbook.h"
#include "reports/ReportFiles.h"

#include <QBuffer>
#include <QFile>

#include <xlsxwriter.h>

#include <cmath>

namespace {

const QString kImageKey = QStringLiteral("#image_800x600");
// Row height of a new workbook: 15 points.
constexpr double kRowPoints = 15.0;
constexpr int kBlockRows = 40;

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

QString SpreadsheetBatchWriter::write(const QString &target, const QString &templatePath,
                                      const QVector<Block> &blocks, const std::function<void(int)> &progress)
{
    QString error;
    std::unique_ptr<OoxmlWorkbook> layout = OoxmlWorkbook::open(templatePath, &error);
    if (!layout)
        return error;
    const QString temp = ReportFiles::temporaryPathBeside(target);
    if (temp.isEmpty())
        return QStringLiteral("cannot create a file beside ") + target;
    lxw_workbook *book = workbook_new(QFile::encodeName(temp).constData());
    if (!book) {
        QFile::remove(temp);
        return QStringLiteral("cannot create the workbook");
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *header = workbook_add_format(book);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0xFFFF00);

    m_sheetRowOffset = 0;
    const QPair<int, int> imageCell = findTemplateCell(*layout, kImageKey);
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
    for (auto it = m_columnIndex.cbegin(); it != m_columnIndex.cend(); ++it)
        if (!fieldCells.contains(it.value()) && m_sheetCells.value(it.key()).first > 0)
            fieldCells.insert(it.value(), m_sheetCells.value(it.key()));

    lxw_error status = LXW_NO_ERROR;
    if (progress)
        progress(0);
    for (int i = 0; i < blocks.size() && status == LXW_NO_ERROR; ++i) {
        const Block &block = blocks.at(i);
        // The picture, then the offset grows by the rows it spans.
        if (imageCell.first > 0 && !block.image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            block.image.save(&buffer, "PNG");
            status = worksheet_insert_image_buffer(sheet, lxw_row_t(m_sheetRowOffset + imageCell.first - 1),
                                                   lxw_col_t(imageCell.second - 1),
                                                   reinterpret_cast<const unsigned char *>(png.constData()),
                                                   size_t(png.size()));
            const int rowPixels = std::max(1, int(std::ceil(kRowPoints * 96.0 / 72.0)));
            const int spanned = int(std::ceil(double(block.image.height()) / rowPixels));
            const int gap = numberCell.first > imageCell.first ? numberCell.first - imageCell.first : 36;
            m_sheetRowOffset += spanned - gap + 4;
        }
        // The header labels.
        for (auto it = m_sheetCells.cbegin(); it != m_sheetCells.cend() && status == LXW_NO_ERROR; ++it) {
            if (it.value().first < 1)
                continue;
            status = worksheet_write_string(sheet, lxw_row_t(it.value().first + m_sheetRowOffset - 1),
                                            lxw_col_t(it.value().second - 1),
                                            m_headerLabels.value(it.key()).toUtf8().constData(), header);
        }
        // The rows: layer names, then one output row per line of an item.
        int n = 0;
        int itemLines = 0;
        auto put = [&](int field, int outputRow, const QString &text) {
            if (!fieldCells.contains(field) || status != LXW_NO_ERROR)
                return;
            const QPair<int, int> cell = fieldCells.value(field);
            status = worksheet_write_string(sheet, lxw_row_t(cell.first + m_sheetRowOffset + outputRow - 1),
                                            lxw_col_t(cell.second - 1), text.toUtf8().constData(), nullptr);
        };
        for (const Row &row : block.rows) {
            if (row.layer) {
                ++n;
                put(0, n, row.layerName);
                continue;
            }
            int lines = 1;
            for (const QStringList &p : row.parts)
                lines = std::max(lines, int(p.size()));
            for (int j = 0; j < lines; ++j)
                for (int c = 0; c < row.parts.size(); ++c)
                    put(c, n + 1 + j, row.parts.at(c).value(j).trimmed());
            n += lines;
            itemLines += lines;
        }
        m_sheetRowOffset += itemLines;
        if (progress)
            progress(i + 1);
        m_sheetRowOffset += kBlockRows;
    }
    const lxw_error closed = workbook_close(book);
    if (status != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        QFile::remove(temp);
        return QString::fromUtf8(lxw_strerror(status != LXW_NO_ERROR ? status : closed));
    }
    if (!ReportFiles::replaceFile(temp, target, &error))
        return error;
    return QString();
}
