// Cell references of stored formulas, found by one scan over the text and
// rewritten one end at a time.
#include "reports/OoxmlFormula.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

// One end of a reference: a cell ("$B5"), a whole column ("B") or a whole
// row ("$5").
struct End
{
    enum Kind { None, Cell, Column, Row } kind = None;
    bool absoluteColumn = false;
    bool absoluteRow = false;
    int column = 0;
    int row = 0;
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

End parseEnd(const QString &text)
{
    End e;
    int i = 0;
    const int n = text.size();
    if (i < n && text[i] == QLatin1Char('$')) {
        e.absoluteColumn = true;
        ++i;
    }
    int letters = 0;
    int column = 0;
    while (i < n && text[i].isLetter() && text[i].unicode() < 128) {
        column = column * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        ++letters;
        ++i;
    }
    if (letters > 3)
        return End();
    bool absoluteRow = false;
    if (i < n && text[i] == QLatin1Char('$')) {
        if (letters == 0)
            return End(); // "$$5"
        absoluteRow = true;
        ++i;
    }
    int digits = 0;
    qint64 row = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128 && digits < 8) {
        row = row * 10 + (text[i].unicode() - '0');
        ++digits;
        ++i;
    }
    if (i != n)
        return End();
    if (letters > 0 && digits > 0) {
        if (column > kMaxColumn || row < 1 || row > kMaxRow)
            return End();
        e.kind = End::Cell;
        e.absoluteRow = absoluteRow;
    } else if (letters > 0 && !absoluteRow) {
        if (column > kMaxColumn)
            return End();
        e.kind = End::Column;
    } else if (letters == 0 && digits > 0) {
        if (row < 1 || row > kMaxRow)
            return End();
        e.kind = End::Row;
        // A leading "$" of a row end belongs to its row.
        e.absoluteRow = e.absoluteColumn;
        e.absoluteColumn = false;
    } else {
        return End();
    }
    e.column = column;
    e.row = int(row);
    return e;
}

QString columnText(int column)
{
    QString letters;
    while (column > 0) {
        letters.prepend(QChar(QLatin1Char('A').unicode() + (column - 1) % 26));
        column = (column - 1) / 26;
    }
    return letters;
}

QString endText(const End &e)
{
    QString text;
    if (e.kind != End::Row)
        text += (e.absoluteColumn ? QStringLiteral("$") : QString()) + columnText(e.column);
    if (e.kind != End::Column)
        text += (e.absoluteRow ? QStringLiteral("$") : QString()) + QString::number(e.row);
    return text;
}

bool inBounds(const End &e)
{
    return (e.kind == End::Row || (e.column >= 1 && e.column <= kMaxColumn)) &&
           (e.kind == End::Column || (e.row >= 1 && e.row <= kMaxRow));
}

// Edits one end in place; false when it falls off the sheet.
using EndEdit = std::function<bool(End &)>;
// Edits a reference: a cell (b null) or both ends of a range at once.
using RangeEdit = std::function<bool(End &a, End *b)>;
// Whether references to this sheet are edited; qualified is false for a
// reference without sheet name.
using SheetTest = std::function<bool(const QString &sheet, bool qualified)>;

// The reference text "a" or "a:b" rewritten, or empty when the text is no
// reference ("#REF!" when an end falls off the sheet).
QString rewriteReference(const QString &first, const QString &second, bool range, const RangeEdit &edit)
{
    End a = parseEnd(first);
    if (a.kind == End::None)
        return QString();
    if (!range) {
        if (a.kind != End::Cell)
            return QString(); // a lone column or row text is a name or a number
        return edit(a, nullptr) && inBounds(a) ? endText(a) : QStringLiteral("#REF!");
    }
    End b = parseEnd(second);
    if (b.kind != a.kind)
        return QString();
    if (!edit(a, &b) || !inBounds(a) || !inBounds(b))
        return QStringLiteral("#REF!");
    return endText(a) + QLatin1Char(':') + endText(b);
}

int nameEnd(const QString &f, int i)
{
    while (i < f.size() && isNameChar(f[i]))
        ++i;
    return i;
}

QString rewrite(const QString &f, const SheetTest &sheetTest, const RangeEdit &edit)
{
    QString out;
    out.reserve(f.size() + 8);
    int i = 0;
    const int n = f.size();
    // The reference starting at i (after any sheet name); appended to out.
    auto reference = [&](bool editable) {
        const int firstEnd = nameEnd(f, i);
        const QString first = f.mid(i, firstEnd - i);
        int end = firstEnd;
        QString second;
        bool range = false;
        if (end < n && f[end] == QLatin1Char(':')) {
            const int secondEnd = nameEnd(f, end + 1);
            if (secondEnd > end + 1) {
                second = f.mid(end + 1, secondEnd - end - 1);
                range = true;
                end = secondEnd;
            }
        }
        const bool function = end < n && f[end] == QLatin1Char('(');
        QString replaced;
        if (editable && !function && !first.isEmpty())
            replaced = rewriteReference(first, second, range, edit);
        if (replaced.isEmpty() && range && editable && !function) {
            // "A1" followed by ":" and something that is no end: the first alone.
            replaced = rewriteReference(first, QString(), false, edit);
            if (!replaced.isEmpty()) {
                out += replaced;
                i = firstEnd;
                return;
            }
        }
        out += replaced.isEmpty() ? f.mid(i, end - i) : replaced;
        i = end;
    };
    bool afterBracket = false;
    while (i < n) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (f[j] == QLatin1Char('"')) {
                    if (j + 1 < n && f[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += f.mid(i, j + 1 - i);
            i = j + 1;
            afterBracket = false;
        } else if (c == QLatin1Char('[')) {
            // Structured references and external workbooks are not ours.
            int depth = 0;
            int j = i;
            for (; j < n; ++j) {
                if (f[j] == QLatin1Char('['))
                    ++depth;
                else if (f[j] == QLatin1Char(']') && --depth == 0)
                    break;
            }
            out += f.mid(i, j + 1 - i);
            i = j + 1;
            afterBracket = true;
        } else if (c == QLatin1Char('\'')) {
            int j = i + 1;
            QString name;
            while (j < n) {
                if (f[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && f[j + 1] == QLatin1Char('\'')) {
                        name += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j++];
            }
            out += f.mid(i, j + 1 - i);
            i = j + 1;
            if (i < n && f[i] == QLatin1Char('!')) {
                out += QLatin1Char('!');
                ++i;
                const bool several = name.contains(QLatin1Char(':')) || name.startsWith(QLatin1Char('['));
                reference(!afterBracket && !several && sheetTest(name, true));
            }
            afterBracket = false;
        } else if (isNameChar(c)) {
            const int end = nameEnd(f, i);
            if (end < n && f[end] == QLatin1Char('!') && !(i > 0 && f[i - 1] == QLatin1Char('#'))) {
                const QString name = f.mid(i, end - i);
                out += f.mid(i, end + 1 - i);
                i = end + 1;
                reference(!afterBracket && sheetTest(name, true));
            } else if (end < n && f[end] == QLatin1Char(':') && nameEnd(f, end + 1) < n &&
                       f[nameEnd(f, end + 1)] == QLatin1Char('!')) {
                // "Sheet1:Sheet3!A1": several sheets at once.
                const int bang = nameEnd(f, end + 1);
                out += f.mid(i, bang + 1 - i);
                i = bang + 1;
                reference(false);
            } else {
                // "#REF!" and the other error values are no sheet names.
                const bool error = i > 0 && f[i - 1] == QLatin1Char('#');
                reference(!afterBracket && !error && sheetTest(QString(), false));
            }
            afterBracket = false;
        } else {
            out += c;
            ++i;
            afterBracket = false;
        }
    }
    return out;
}

// Each end edited on its own.
RangeEdit eachEnd(const EndEdit &edit)
{
    return [edit](End &a, End *b) { return edit(a) && (!b || edit(*b)); };
}

// References to targetSheet; an unqualified one means ownSheet.
SheetTest onSheet(const QString &ownSheet, const QString &targetSheet)
{
    return [ownSheet, targetSheet](const QString &sheet, bool qualified) {
        const QString meant = qualified ? sheet : ownSheet;
        return !meant.isEmpty() && meant.compare(targetSheet, Qt::CaseInsensitive) == 0;
    };
}

} // namespace

QString OoxmlFormula::shiftRows(const QString &formula, const QString &ownSheet, const QString &targetSheet,
                                int fromRow, int count)
{
    if (count == 0)
        return formula;
    return rewrite(
        formula,
        onSheet(ownSheet, targetSheet),
        eachEnd([&](End &e) {
            if (e.kind != End::Column && e.row >= fromRow)
                e.row += count;
            return true;
        }));
}

QString OoxmlFormula::shiftColumns(const QString &formula, const QString &ownSheet, const QString &targetSheet,
                                   int firstRow, int lastRow, int fromColumn, int count)
{
    if (count == 0)
        return formula;
    return rewrite(
        formula,
        onSheet(ownSheet, targetSheet),
        [&](End &a, End *b) {
            if (a.kind == End::Row)
                return true; // whole rows keep their columns
            // Only the band's cells move: a range moves (or grows, when it
            // starts left of the inserted cells) if all its rows lie in the
            // band, as the office program does; any other range stays.
            const int top = a.kind == End::Column ? 1 : (b ? std::min(a.row, b->row) : a.row);
            const int bottom = a.kind == End::Column ? kMaxRow : (b ? std::max(a.row, b->row) : a.row);
            if (top < firstRow || bottom > lastRow)
                return true;
            for (End *e : {&a, b}) {
                if (e && e->column >= fromColumn)
                    e->column += count;
            }
            return true;
        });
}

QString OoxmlFormula::translate(const QString &formula, int rows, int columns)
{
    if (rows == 0 && columns == 0)
        return formula;
    return rewrite(
        formula, [](const QString &, bool) { return true; },
        eachEnd([&](End &e) {
            if (e.kind != End::Column && !e.absoluteRow)
                e.row += rows;
            if (e.kind != End::Row && !e.absoluteColumn)
                e.column += columns;
            return true;
        }));
}

QString OoxmlFormula::shiftRowsInList(const QString &refs, int fromRow, int count)
{
    QStringList parts = refs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = shiftRows(part, QStringLiteral("-"), QStringLiteral("-"), fromRow, count);
    return parts.join(QLatin1Char(' '));
}

QString OoxmlFormula::shiftColumnsInList(const QString &refs, int firstRow, int lastRow, int fromColumn, int count)
{
    QStringList parts = refs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = shiftColumns(part, QStringLiteral("-"), QStringLiteral("-"), firstRow, lastRow, fromColumn, count);
    return parts.join(QLatin1Char(' '));
}
