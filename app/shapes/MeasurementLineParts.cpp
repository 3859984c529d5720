/*
 * Picks the name or the value out of a label line by walking its characters. The name functions
 * start from a "] ", the value functions from an "=". Each moves on to the next marker when the
 * text after the current one does not fit, so the first fit wins. They keep no state.
 */
#include "shapes/MeasurementLineParts.h"

namespace {

// \s of a Unicode pattern: separators and the ASCII controls tab to
// carriage return.
bool isBlank(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '\t' && u <= '\r')
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

// \w of a Unicode pattern: letters, numbers and the underscore.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Returns the first index from "from" on that fails pred, or the text's size; a result equal to
// "from" means nothing matched.
template <typename Pred>
int skipWhile(const QString &text, int from, Pred pred)
{
    while (from < text.size() && pred(text.at(from)))
        ++from;
    return from;
}

} // namespace

namespace MeasurementLineParts {

QString key(const QString &line)
{
    for (int at = line.indexOf(QLatin1String("] ")); at >= 0; at = line.indexOf(QLatin1String("] "), at + 1)) {
        const int end = skipWhile(line, at + 2, isAsciiLetter);
        if (end > at + 2)
            return line.mid(at + 2, end - at - 2);
    }
    return QString();
}

QString wordBeforeEquals(const QString &line)
{
    for (int at = line.indexOf(QLatin1String("] ")); at >= 0; at = line.indexOf(QLatin1String("] "), at + 1)) {
        const int end = skipWhile(line, at + 2, isWordChar);
        if (end == at + 2)
            continue;
        // No shorter word needs trying, as a word character is neither a blank nor "=". In "[1] a
        // b = 2" the "b" ends the attempt at "a".
        const int after = skipWhile(line, end, isBlank);
        if (after < line.size() && line.at(after) == QLatin1Char('='))
            return line.mid(at + 2, end - at - 2);
    }
    return QString();
}

QString numberAfterEquals(const QString &line)
{
    const auto isDigit = [](QChar c) { return c.isDigit(); };
    for (int eq = line.indexOf(QLatin1Char('=')); eq >= 0; eq = line.indexOf(QLatin1Char('='), eq + 1)) {
        const int start = skipWhile(line, eq + 1, isBlank);
        int end = skipWhile(line, start, isDigit);
        if (end == start)
            continue;
        // A point counts only with a digit behind it: "= 1.23mm" gives "1.23mm", "= 5.mm" gives
        // "5".
        if (end + 1 < line.size() && line.at(end) == QLatin1Char('.') && line.at(end + 1).isDigit())
            end = skipWhile(line, end + 1, isDigit);
        // "²" counts as a number character, so "mm²" stays whole, while "°" ends the value.
        end = skipWhile(line, end, isWordChar);
        return line.mid(start, end - start);
    }
    return QString();
}

QString restAfterEquals(const QString &line)
{
    for (int eq = line.indexOf(QLatin1Char('=')); eq >= 0; eq = line.indexOf(QLatin1Char('='), eq + 1)) {
        // The blanks are taken greedily; when nothing but line breaks
        // follows them, the rest begins at the last blank that is not one.
        for (int start = skipWhile(line, eq + 1, isBlank); start > eq; --start) {
            // For "a = " the skip ends at the line's size, so start steps back once and the rest
            // is a single blank; for "a =" it reaches eq and nothing is found.
            if (start < line.size() && line.at(start) != QLatin1Char('\n')) {
                const int end = line.indexOf(QLatin1Char('\n'), start);
                return line.mid(start, end < 0 ? -1 : end - start);
            }
        }
    }
    return QString();
}

} // namespace MeasurementLineParts
