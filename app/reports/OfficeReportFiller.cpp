// Filling office templates: measurement table, unit, date, picture.
#include "reports/OfficeReportFiller.h"

#include "foundation/AtomicFileWriter.h"
#include "reports/OfficeWordDocument.h"
#include "reports/OfficeWorkbook.h"
#include "reports/OoxmlWorkbook.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>

namespace {

// Puts report content into an opened template through the two abstract document interfaces, by
// searching for marker texts and overwriting what holds them. The workbook path makes room around
// the marker cell before it writes, while the document path grows an existing table by appended
// columns and rows. Both fill the table before unit and date, and both put pictures in through a
// temporary PNG scaled to the placeholder's size. No state is kept between calls, so positions are
// searched anew each time, and saving or closing is left to the caller.
const QString kTable = QStringLiteral("{{MH}}");
const QString kUnit = QStringLiteral("{{UNIT}}");
const QString kPicture = QStringLiteral("{{IP}}");

// Used for workbook shapes only: a chart or text box that carries the marker text is passed over.
bool isPictureType(int type) { return type == 11 || type == 13; }

QString markerOf(const OfficeShapeInfo &shape)
{
    // The title counts only when the alternative text is empty, so any other alternative text
    // hides a marker in the title.
    return shape.alternativeText.isEmpty() ? shape.title : shape.alternativeText;
}

// The first cell of the search area whose trimmed value satisfies test.
template<typename Test>
bool findCell(const OfficeWorkbook &book, int sheet, Test test, int *row, int *column)
{
    // An empty sheet reports 0 used rows, so the loops do not run and the result is false with row
    // and column untouched. The scan goes row by row, so the topmost match wins, then the
    // leftmost.
    const int rows = std::min(book.usedRowCount(sheet), OfficeReportFiller::SearchLimit);
    const int columns = std::min(book.usedColumnCount(sheet), OfficeReportFiller::SearchLimit);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (test(book.cellValue(sheet, r, c).trimmed())) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

// The image written where the picture call can read it; removed by the
// caller (unique name: the user's own files are never touched).
QString saveTemporaryImage(const QImage &image, QTemporaryFile &file)
{
    file.setFileTemplate(QDir::tempPath() + QStringLiteral("/orvant-report-XXXXXX.png"));
    if (!file.open())
        return QString();
    // Opening was needed only to create the unique file; the writer then works by name. The object
    // still owns that name and deletes the file when destroyed, so it must outlive the call that
    // reads the picture.
    file.close();
    // Checked writes: a picture cut short would go into the document as is.
    const bool written = AtomicFileWriter::writeFile(file.fileName(), [&image](AtomicFileWriter &out) {
        return image.save(&out, "PNG");
    });
    return written ? QDir::toNativeSeparators(file.fileName()) : QString();
}

} // namespace

QList<QPair<QString, QString>> OfficeReportFiller::dateFields(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    // Numbers carry no leading zeros: 9 March, 07:05 gives "3", "9", "7" and "5". Month and minute
    // differ only in the case of their markers.
    return {{QStringLiteral("{{YYYY}}"), QString::number(d.year())}, {QStringLiteral("{{mm}}"), QString::number(d.month())},
            {QStringLiteral("{{DD}}"), QString::number(d.day())},    {QStringLiteral("{{HH}}"), QString::number(t.hour())},
            {QStringLiteral("{{MM}}"), QString::number(t.minute())}, {QStringLiteral("{{SS}}"), QString::number(t.second())}};
}

bool OfficeReportFiller::isRowOccupied(const OfficeWorkbook &book, int sheet, int row, int first)
{
    // Only the top-left corner counts; a picture that starts higher and reaches down into the row
    // does not make it occupied.
    for (int i = 1; i <= book.shapeCount(sheet); ++i) {
        const OfficeShapeInfo shape = book.shape(sheet, i);
        if (isPictureType(shape.type) && shape.topLeftRow == row + 1)
            return true;
    }
    for (int c = first; c <= SearchLimit; ++c)
        if (!book.cellValue(sheet, row + 1, c).trimmed().isEmpty())
            return true;
    return false;
}

bool OfficeReportFiller::fillWorkbookTable(OfficeWorkbook &book, const ReportTableData &table, const QString &unit,
                                           const QString &unitLabel, const QDateTime &now)
{
    if (book.sheetCount() < 1)
        return false;
    // The header row is not part of n, so the table block spans rows mr to mr + n.
    const int n = table.rowCount;
    const int k = table.headers.size();
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        int mr = 0, mc = 0;
        if (findCell(book, sheet, [](const QString &v) { return v == kTable; }, &mr, &mc)) {
            // Content beside the anchor moves right to make room.
            bool blocked = false;
            // The check reaches column mc + k, one past the table's last column, so content that
            // would touch the table's right edge also counts as blocking.
            for (int r = mr; k > 0 && r <= mr + n && !blocked; ++r)
                for (int c = mc + 1; c <= mc + k && !blocked; ++c)
                    blocked = !book.cellValue(sheet, r, c).trimmed().isEmpty();
            // The marker's own column is reused by the first header, so k - 1 new columns are
            // enough. With the marker in B5, four headers and three rows, C5:E8 is inserted and
            // the old C5 lands in F5.
            if (blocked && k > 1)
                book.insertRangeShiftRight(sheet, QStringLiteral("%1:%2").arg(
                                                      OoxmlWorkbook::columnLetters(mc + 1) + QString::number(mr),
                                                      OoxmlWorkbook::columnLetters(mc + k - 1) + QString::number(mr + n)));
            int written = 0;
            for (const QString &header : table.headers) {
                book.setCellValue(sheet, mr, mc + written, header);
                book.setCellLeftAligned(sheet, mr, mc + written);
                ++written;
            }
            // Frees the first row below the headers; the entry loop then looks one row ahead of
            // the row it is writing.
            if (isRowOccupied(book, sheet, mr, mc))
                book.insertRow(sheet, mr + 1);
            int current = mr + 1;
            for (const ReportTableData::Entry &entry : table.entries) {
                // The last row needs no free row after it: with a rowCount of 3, an entry whose
                // tableRow is 2 inserts nothing.
                const bool notLast = entry.tableRow < n - 1;
                if (entry.kind == ReportTableData::Entry::Layer) {
                    if (isRowOccupied(book, sheet, current, mc) && notLast)
                        book.insertRow(sheet, current + 1);
                    book.setCellValue(sheet, current, mc, entry.layerName);
                    ++current;
                } else if (entry.kind == ReportTableData::Entry::Item) {
                    for (int i = 0; i < entry.lines.size(); ++i) {
                        // Runs before the line is written and tests the row below it, so template
                        // content there is pushed down instead of being overwritten by the next
                        // line.
                        if (isRowOccupied(book, sheet, current + i, mc) && notLast)
                            book.insertRow(sheet, current + i + 1);
                        const QStringList &line = entry.lines.at(i);
                        for (int j = 0; j < line.size(); ++j) {
                            book.setCellValue(sheet, current + i, mc + j, line.at(j));
                            book.setCellLeftAligned(sheet, current + i, mc + j);
                        }
                    }
                    current += entry.lines.size();
                }
            }
            // By now current is one past the last written row. Without headers the range would end
            // left of its start, hence the test.
            if (written > 0)
                book.setThinBorders(sheet, mr, mc, current - 1, mc + written - 1);
        }
        int ur = 0, uc = 0;
        // Searched only after the table is in place, because inserted rows and shifted cells may
        // have moved the marker.
        if (findCell(book, sheet, [](const QString &v) { return v == kUnit; }, &ur, &uc)) {
            book.setCellValue(sheet, ur, uc, unitLabel + unit);
            book.setCellLeftAligned(sheet, ur, uc);
        }
        const QList<QPair<QString, QString>> fields = dateFields(now);
        int dr = 0, dc = 0;
        const bool hasDate = findCell(
            book, sheet,
            [&fields](const QString &v) {
                // A part match is enough, so a cell such as "Date: {{YYYY}}-{{mm}}" is found and
                // keeps its other text.
                return std::any_of(fields.begin(), fields.end(), [&v](const auto &f) { return v.contains(f.first); });
            },
            &dr, &dc);
        if (hasDate) {
            QString value = book.cellValue(sheet, dr, dc).trimmed();
            // Case must be respected here, or the month would also replace the minute marker.
            for (const auto &field : fields)
                value.replace(field.first, field.second, Qt::CaseSensitive);
            book.setCellValue(sheet, dr, dc, value);
        }
    }
    return true;
}

QRectF OfficeReportFiller::fittedPictureBox(const QSize &picture, const QRectF &frame)
{
    // Without a usable size there is no ratio to keep, and an empty picture would mean dividing by
    // zero.
    if (picture.isEmpty() || frame.width() <= 0 || frame.height() <= 0)
        return frame;
    // The tighter side decides. A 400 x 200 picture in a 100 x 100 frame at (10, 20) gets scale
    // 0.25, size 100 x 50 and position (10, 45).
    const double scale = std::min(frame.width() / picture.width(), frame.height() / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    return QRectF(frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2,
                  size.width(), size.height());
}

void OfficeReportFiller::fillWorkbookPictures(OfficeWorkbook &book, const QImage &image)
{
    if (image.isNull())
        return;
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        for (int i = 1; i <= book.shapeCount(sheet); ++i) {
            const OfficeShapeInfo shape = book.shape(sheet, i);
            if (!isPictureType(shape.type) || markerOf(shape) != kPicture)
                continue;
            QTemporaryFile file;
            const QString path = saveTemporaryImage(image, file);
            if (path.isEmpty()) {
                // The marker stays rather than leaving a hole in the sheet.
                qWarning("Report picture could not be written; the picture placeholder is kept");
                // Leaves the remaining sheets untouched too, while pictures already placed on
                // earlier sheets stay.
                return;
            }
            // The shape's box was copied into shape beforehand, so it is still available after the
            // deletion.
            book.deleteShape(sheet, i);
            const QRectF box =
                fittedPictureBox(image.size(), QRectF(shape.left, shape.top, shape.width, shape.height));
            book.addPicture(sheet, path, box.left(), box.top(), box.width(), box.height());
            // One picture per sheet. Stopping here also avoids going on with indexes that the
            // deletion and addition have changed.
            break;
        }
    }
}

void OfficeReportFiller::fillDocumentTable(OfficeWordDocument &doc, const ReportTableData &table, const QString &unit,
                                           const QString &unitWord, const QDateTime &now)
{
    int found = 0;
    for (int t = 1; t <= doc.tableCount() && found == 0; ++t)
        if (doc.tableContains(t, kTable))
            found = t;
    if (found == 0 || doc.tableRowCount(found) == 0)
        return;
    int mr = 0, mc = 0;
    for (int r = 1; r <= doc.tableRowCount(found) && mr == 0; ++r) {
        for (int c = 1; c <= doc.tableColumnCount(found); ++c) {
            if (doc.cellText(found, r, c).trimmed().contains(kTable)) {
                mr = r;
                mc = c;
                break;
            }
        }
    }
    // Possible although a table was found: tableContains ignores case, while the cell comparison
    // above does not.
    if (mr == 0)
        return;
    int j = 0;
    for (const QString &header : table.headers) {
        // The first header takes the marker's cell, so only the later ones need a new column.
        if (j > 0)
            doc.addTableColumn(found);
        if (doc.setCellText(found, mr, mc + j, header))
            ++j;
    }
    int current = mr + 1;
    for (const ReportTableData::Entry &entry : table.entries) {
        if (entry.kind == ReportTableData::Entry::Layer) {
            doc.addTableRow(found);
            doc.setCellText(found, current, mc, entry.layerName);
            ++current;
        } else if (entry.kind == ReportTableData::Entry::Item) {
            for (const QStringList &line : entry.lines) {
                doc.addTableRow(found);
                int column = 0;
                // The column advances only after a successful write, so a value whose cell is
                // missing leaves no gap before the next one.
                for (const QString &value : line)
                    if (doc.setCellText(found, current, mc + column, value))
                        ++column;
                ++current;
            }
        }
    }
    doc.autoFitToContent(found);
    // Each call replaces one occurrence in the whole document, not just in the table.
    for (const auto &field : dateFields(now))
        doc.replaceFirst(field.first, field.second);
    doc.replaceFirst(kUnit, unitWord + QLatin1Char(':') + unit);
}

void OfficeReportFiller::fillDocumentPictures(OfficeWordDocument &doc, const QImage &image)
{
    if (image.isNull())
        return;
    for (int i = 1; i <= doc.inlineShapeCount(); ++i) {
        const OfficeShapeInfo shape = doc.inlineShape(i);
        if (markerOf(shape) != kPicture)
            continue;
        QTemporaryFile file;
        const QString path = saveTemporaryImage(image, file);
        if (path.isEmpty())
            continue;
        // Only the size is used, since an inline picture takes its position from the text; the
        // frame's origin is therefore zero.
        const QRectF box = fittedPictureBox(image.size(), QRectF(0, 0, shape.width, shape.height));
        doc.replaceInlineShapeWithPicture(i, path, box.width(), box.height());
        return;
    }
}
