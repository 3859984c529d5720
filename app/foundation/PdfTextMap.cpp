/*
 * Rewrites the character maps (ToUnicode) inside a finished PDF so that radical code points are
 * replaced by their equivalent ideographs. mendRadicals() finds each map's stream and hands its
 * text to mendCMap(), which passes each bfchar or bfrange section through the tokenizer and mends
 * the destinations by table lookup. Changed maps become a list of edits in offsets of the original
 * file. Once all maps are collected, the cross-reference table is recalculated for the shifted
 * bytes and the edits are applied. The caller's bytes are replaced only in the last step, so a
 * failure leaves them as they were.
 */
#include "foundation/PdfTextMap.h"

#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

struct Equivalent
{
    uint radical;
    uint ideograph;
};

// ideographFor() does a binary search here, so the entries in the .def file must stay in ascending
// order of radical; one out of place could make lookups miss.
constexpr Equivalent kEquivalents[] = {
#define EQUIVALENT_IDEOGRAPH(radical, ideograph) {radical, ideograph},
#include "foundation/EquivalentIdeographs.def"
#undef EQUIVALENT_IDEOGRAPH
};

// ---- the map's text ----

struct Token
{
    enum Kind { Hex, Open, Close } kind;
    QByteArray text; // the hex digits of a Hex token
};

// Only white space, brackets and <...> strings are accepted. Anything else returns false, and
// mendSection() then leaves the whole section alone rather than rewrite something it does not
// understand.
bool tokenize(const QByteArray &body, QVector<Token> *tokens)
{
    for (int i = 0; i < body.size();) {
        const char c = body.at(i);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++i;
        } else if (c == '[' || c == ']') {
            tokens->append(Token{c == '[' ? Token::Open : Token::Close, {}});
            ++i;
        } else if (c == '<') {
            const int end = body.indexOf('>', i);
            if (end < 0)
                return false;
            // The text between the angle brackets is not checked for being hex here; decode() and
            // the number conversions do that.
            tokens->append(Token{Token::Hex, body.mid(i + 1, end - i - 1).trimmed()});
            i = end + 1;
        } else {
            return false;
        }
    }
    return true;
}

// The characters a destination names (UTF-16 code units in hex).
bool decode(const QByteArray &hex, QVector<uint> *codePoints)
{
    // Each UTF-16 unit takes four digits, and a destination may hold several: "D840DC00" is two
    // units, a surrogate pair that toUcs4() joins into the single character U+20000.
    if (hex.isEmpty() || hex.size() % 4 != 0)
        return false;
    QString units;
    for (int i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        units.append(QChar(ushort(hex.mid(i, 4).toUInt(&ok, 16))));
        if (!ok)
            return false;
    }
    *codePoints = units.toUcs4();
    return true;
}

// The reverse of decode(): U+0041 becomes "0041", padded to four digits, and U+20000 becomes
// "D840DC00" again.
QByteArray encode(const QVector<uint> &codePoints)
{
    const QString text = QString::fromUcs4(codePoints.constData(), codePoints.size());
    QByteArray hex;
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// A destination with its radicals mended; false when nothing changed.
bool mendDestination(const QByteArray &hex, QByteArray *mended)
{
    // Callers pass the same byte array as hex and mended. That works because hex is fully decoded
    // here before mended is assigned at the end.
    QVector<uint> codePoints;
    if (!decode(hex, &codePoints))
        return false;
    bool changed = false;
    for (uint &c : codePoints) {
        const uint ideograph = PdfTextMap::ideographFor(c);
        changed |= ideograph != c;
        c = ideograph;
    }
    if (changed)
        *mended = encode(codePoints);
    return changed;
}

// One "beginbfchar" or "beginbfrange" section's entries, mended; an empty
// result when nothing changed or the section is not understood.
QByteArray mendSection(const QByteArray &body, bool ranges)
{
    QVector<Token> tokens;
    if (!tokenize(body, &tokens))
        return {};
    QByteArray out;
    bool changed = false;
    int i = 0;
    const auto hexAt = [&](int n) { return n < tokens.size() && tokens.at(n).kind == Token::Hex; };
    while (i < tokens.size()) {
        if (!ranges) {
            if (!hexAt(i) || !hexAt(i + 1))
                return {};
            QByteArray destination = tokens.at(i + 1).text;
            // The |= runs the call for every entry; a short-circuiting || would stop mending after
            // the first change. If the table maps 2F00 to 4E00, "<0003> <2F00>" comes out as
            // "<0003> <4E00>", with the source code copied as it stands.
            changed |= mendDestination(destination, &destination);
            out += '<' + tokens.at(i).text + "> <" + destination + ">\n";
            i += 2;
            continue;
        }
        if (!hexAt(i) || !hexAt(i + 1) || i + 2 >= tokens.size())
            return {};
        bool okFirst = false, okLast = false;
        const uint first = tokens.at(i).text.toUInt(&okFirst, 16);
        const uint last = tokens.at(i + 1).text.toUInt(&okLast, 16);
        // A reversed range would wrap around in the unsigned subtraction, and the cap holds the
        // expansion below to 65536 entries.
        if (!okFirst || !okLast || last < first || last - first > 0xFFFF)
            return {};
        out += '<' + tokens.at(i).text + "> <" + tokens.at(i + 1).text + "> ";
        if (tokens.at(i + 2).kind == Token::Open) {
            out += '[';
            int n = i + 3;
            // A range may list one destination per code in brackets. The loop stops at the first
            // token that is not hex, which has to be the closing bracket.
            for (; hexAt(n); ++n) {
                QByteArray destination = tokens.at(n).text;
                changed |= mendDestination(destination, &destination);
                out += '<' + destination + "> ";
            }
            if (n >= tokens.size() || tokens.at(n).kind != Token::Close)
                return {};
            out += "]\n";
            i = n + 1;
            continue;
        }
        if (tokens.at(i + 2).kind != Token::Hex)
            return {};
        // A run of consecutive characters: as a list when one of them is a
        // radical (the ideographs are not consecutive).
        const QByteArray start = tokens.at(i + 2).text;
        QVector<uint> codePoints;
        QByteArray list;
        bool runChanged = false;
        // Only a start of a single UTF-16 unit is expanded; a longer one is copied through
        // unchanged. For "<0010> <0012> <2F00>" the loop tries 2F00, 2F01 and 2F02, and if the
        // table maps them to 4E00, 4E28 and 4E36 the range ends in "[<4E00> <4E28> <4E36> ]".
        if (start.size() == 4 && decode(start, &codePoints)) {
            for (uint n = 0; n <= last - first; ++n) {
                QByteArray destination = encode({codePoints.first() + n});
                runChanged |= mendDestination(destination, &destination);
                list += '<' + destination + "> ";
            }
        }
        // A run without radicals keeps its short form, so the map grows only where it must.
        if (runChanged)
            out += '[' + list + "]\n";
        else
            out += '<' + start + ">\n";
        changed |= runChanged;
        i += 3;
    }
    // The rebuilt text is dropped when nothing was mended, and the empty result tells mendCMap()
    // to keep the original bytes.
    return changed ? out : QByteArray();
}

// ---- the file ----

struct Edit
{
    // Position and length refer to the file before any edit, which is what lets the edits be
    // collected first and applied later.
    int position;
    int length;
    QByteArray replacement;
};

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Where object number's body starts ("N 0 obj" at the start of a line).
int findObject(const QByteArray &pdf, int number)
{
    const QByteArray mark = QByteArray::number(number) + " 0 obj";
    for (int at = pdf.indexOf(mark); at >= 0; at = pdf.indexOf(mark, at + 1)) {
        // Without the line-start check a search for object 2 would also stop at "12 0 obj".
        if (at == 0 || pdf.at(at - 1) == '\n' || pdf.at(at - 1) == '\r')
            return at + mark.size();
    }
    return -1;
}

} // namespace

uint PdfTextMap::ideographFor(uint codePoint)
{
    // lower_bound gives the first entry not below codePoint, which may belong to a later radical,
    // hence the equality test. An unlisted character comes back unchanged, and mendDestination()
    // relies on that to detect a change.
    const auto it = std::lower_bound(std::begin(kEquivalents), std::end(kEquivalents), codePoint,
                                     [](const Equivalent &e, uint c) { return e.radical < c; });
    return it != std::end(kEquivalents) && it->radical == codePoint ? it->ideograph : codePoint;
}

QByteArray PdfTextMap::mendCMap(const QByteArray &cmap, bool *changed)
{
    QByteArray out;
    bool any = false;
    // Everything before this offset is already in out. Sections that need no mending do not move
    // it, so they are copied along with the text before the next mended one.
    int from = 0;
    static const QRegularExpression section(QStringLiteral("begin(bfchar|bfrange)\\s"));
    // Latin-1 turns each byte into exactly one character, so the match offsets can be used
    // directly as byte offsets into cmap.
    QRegularExpressionMatchIterator it = section.globalMatch(QString::fromLatin1(cmap.constData(), cmap.size()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const bool ranges = match.captured(1) == QLatin1String("bfrange");
        const int bodyStart = match.capturedEnd();
        const int bodyEnd = cmap.indexOf(ranges ? "endbfrange" : "endbfchar", bodyStart);
        if (bodyEnd < 0 || bodyStart < from)
            break;
        const QByteArray mended = mendSection(cmap.mid(bodyStart, bodyEnd - bodyStart), ranges);
        if (mended.isEmpty())
            continue;
        out += cmap.mid(from, bodyStart - from) + mended;
        // The end keyword stays in the original text and is copied with the next piece.
        from = bodyEnd;
        any = true;
    }
    out += cmap.mid(from);
    if (changed)
        *changed = any;
    return any ? out : cmap;
}

// Returns true both when the file was mended and when nothing needed mending; on false, *pdf is
// unchanged.
bool PdfTextMap::mendRadicals(QByteArray *pdf, QString *error)
{
    if (!pdf || !pdf->startsWith("%PDF-"))
        return fail(error, QStringLiteral("not a PDF file"));
    const QByteArray &in = *pdf;

    // The maps: uncompressed streams with a direct length, as Qt writes them.
    QVector<Edit> edits;
    // Several fonts can share one map. Handling it twice would record overlapping edits for the
    // same bytes.
    QVector<int> seen;
    static const QRegularExpression reference(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    QRegularExpressionMatchIterator refs = reference.globalMatch(QString::fromLatin1(in.constData(), in.size()));
    while (refs.hasNext()) {
        const int number = refs.next().captured(1).toInt();
        if (seen.contains(number))
            continue;
        seen.append(number);
        const int body = findObject(in, number);
        const int streamWord = body < 0 ? -1 : in.indexOf("stream", body);
        const int lengthKey = body < 0 ? -1 : in.indexOf("/Length", body);
        // A /Length found after the stream keyword does not belong to this object's dictionary.
        if (streamWord < 0 || lengthKey < 0 || lengthKey > streamWord)
            return fail(error, QStringLiteral("character map %1 not found").arg(number));
        const QByteArray dictionary = in.mid(body, streamWord - body);
        if (dictionary.contains("/Filter"))
            continue; // a compressed map is not Qt's; left as it is
        // The second group catches an indirect length such as "/Length 12 0 R", where 12 is an
        // object number and not a size.
        static const QRegularExpression lengthValue(QStringLiteral("^/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
        const QRegularExpressionMatch length =
            lengthValue.match(QString::fromLatin1(in.mid(lengthKey, streamWord - lengthKey)));
        if (!length.hasMatch() || length.capturedLength(2) > 0)
            return fail(error, QStringLiteral("character map %1 has no direct length").arg(number));
        // Six is the length of "stream". The format requires CR LF or a lone LF after it, and
        // neither counts as data.
        int dataStart = streamWord + 6;
        if (in.mid(dataStart, 2) == "\r\n")
            dataStart += 2;
        else if (dataStart < in.size() && in.at(dataStart) == '\n')
            dataStart += 1;
        else
            return fail(error, QStringLiteral("character map %1 is malformed").arg(number));
        const int dataLength = length.captured(1).toInt();
        // The twelve bytes leave room for "endstream" and up to three bytes of white space before
        // it. Finding it there confirms that the stated length is right.
        if (dataStart + dataLength > in.size()
            || !in.mid(dataStart + dataLength, 12).trimmed().startsWith("endstream"))
            return fail(error, QStringLiteral("character map %1 is cut short").arg(number));
        bool changed = false;
        const QByteArray mended = mendCMap(in.mid(dataStart, dataLength), &changed);
        if (!changed)
            continue;
        const int valueAt = lengthKey + length.capturedStart(1);
        // Each changed map needs two edits, its length value and its data. The value can gain a
        // digit, as from 980 to 1010, and so shifts what follows as well.
        edits.append({valueAt, length.capturedLength(1), QByteArray::number(mended.size())});
        edits.append({dataStart, dataLength, mended});
    }
    if (edits.isEmpty())
        return true;

    // The cross-reference table: one, with entries of 20 bytes.
    const int startxref = in.lastIndexOf("startxref");
    if (startxref < 0)
        return fail(error, QStringLiteral("no cross-reference table"));
    bool ok = false;
    const int xref = in.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toInt(&ok);
    // The offset must lead to the word "xref". A file that uses a cross-reference stream has an
    // object there instead and is refused.
    if (!ok || xref <= 0 || xref >= startxref || !in.mid(xref).startsWith("xref"))
        return fail(error, QStringLiteral("no cross-reference table"));
    const int trailer = in.indexOf("trailer", xref);
    // /Prev points to an older table whose offsets would need moving too; only one table is
    // rewritten here.
    if (trailer < 0 || trailer > startxref || in.mid(trailer, startxref - trailer).contains("/Prev"))
        return fail(error, QStringLiteral("the file has been updated in place; not mended"));

    // Maps are found in the order of their references, not of their place in the file, and the
    // back-to-front replacement below needs ascending positions.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.position < b.position; });
    // Turns an offset in the original file into one in the result. With edits at 500 (3 bytes
    // become 4) and 520 (980 become 1010), offset 300 stays and 2000 becomes 2031.
    const auto moved = [&edits](long long offset) {
        long long shift = 0;
        for (const Edit &e : edits) {
            if (e.position < offset)
                shift += e.replacement.size() - e.length;
        }
        return offset + shift;
    };

    QByteArray table = in.mid(xref, trailer - xref);
    int at = table.indexOf('\n') + 1;
    while (at > 0 && at < table.size()) {
        const int lineEnd = table.indexOf('\n', at);
        if (lineEnd < 0)
            break;
        // A subsection opens with its first object number and its entry count, for example "0 25".
        const QList<QByteArray> header = table.mid(at, lineEnd - at).trimmed().split(' ');
        bool okCount = false;
        const int count = header.size() == 2 ? header.at(1).toInt(&okCount) : -1;
        if (!okCount || count < 0)
            return fail(error, QStringLiteral("the cross-reference table is malformed"));
        at = lineEnd + 1;
        // An entry has ten digits of offset, a space, five digits of generation, a space, the type
        // letter at index 17 and a two-byte line end.
        for (int n = 0; n < count; ++n, at += 20) {
            if (at + 20 > table.size())
                return fail(error, QStringLiteral("the cross-reference table is cut short"));
            // Free entries hold the number of the next free object in that field, not a file
            // offset, so they must not be shifted.
            if (table.at(at + 17) != 'n')
                continue;
            const long long offset = table.mid(at, 10).toLongLong(&ok);
            if (!ok)
                return fail(error, QStringLiteral("the cross-reference table is malformed"));
            // Padding to ten digits keeps the entry at 20 bytes, so the table keeps its size and
            // the fixed stepping stays valid.
            table.replace(at, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
        }
    }

    QByteArray out = in.left(xref);
    // Working from the last edit to the first keeps the positions of those still to come valid,
    // since each replacement moves only the bytes after it.
    for (int n = edits.size() - 1; n >= 0; --n)
        out.replace(edits.at(n).position, edits.at(n).length, edits.at(n).replacement);
    out += table;
    // The trailer dictionary is copied as it is; it names objects by number, and those have not
    // changed.
    out += in.mid(trailer, startxref - trailer);
    out += "startxref\n" + QByteArray::number(moved(xref)) + "\n%%EOF\n";
    *pdf = out;
    return true;
}
