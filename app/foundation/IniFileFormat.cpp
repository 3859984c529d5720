// The INI text of the settings files, as Qt 5's INI format writes and reads
// it, committed with a checked flush.
#include "foundation/IniFileFormat.h"

#include <QDataStream>
#include <QDebug>
#include <QPoint>
#include <QRect>
#include <QSaveFile>
#include <QSize>
#include <QStringList>
#include <QTextCodec>

#include <cerrno>
#include <cstring>

namespace {

// Turns a settings map into INI text and back, and registers both directions with QSettings as two
// custom formats, one Latin-1 and one UTF-8. Writing goes from writeIni() through serialize(),
// which groups the keys, to variantToString() and escapeString(). Reading goes from readIni()
// through parse(), which cuts the text at its group headers, to readSection(), unescapeValue() and
// stringToVariant(). The two directions mirror each other, so a change to an escape, a type tag or
// a stream version on one side needs its counterpart on the other. The last write error is kept
// per thread.
const char hexDigits[] = "0123456789ABCDEF";

// ---- writing ----

void escapeKey(const QString &key, QByteArray &out)
{
    for (const QChar c : key) {
        uint ch = c.unicode();
        // A backslash stands for the slash between nested groups. It stays unambiguous because a
        // real backslash in a key goes through the percent branch and becomes %5C.
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            // A space becomes %20 and the percent sign itself %25. Characters such as '[', '=' and
            // ';' are escaped here too, so a written key cannot be taken for a header, a separator
            // or a comment.
            out += '%';
            out += hexDigits[ch / 16];
            out += hexDigits[ch % 16];
        } else {
            // The U tells unescapeKey() to take four digits instead of two: U+03A9 becomes %U03A9.
            // The digits are filled in from the last to the first.
            out += "%U";
            char code[4];
            for (int i = 3; i >= 0; --i) {
                code[i] = hexDigits[ch % 16];
                ch >>= 4;
            }
            out.append(code, 4);
        }
    }
}

void escapeString(const QString &text, QByteArray &out, bool utf8)
{
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    // Byte strings and streamed values stay byte for byte (escaped).
    const bool useCodec = utf8 && !text.startsWith(QLatin1String("@ByteArray("))
        && !text.startsWith(QLatin1String("@Variant("));
    const int start = out.size();
    for (int i = 0; i < text.size(); ++i) {
        const uint ch = text.at(i).unicode();
        // Unquoted, these would end the value or split it into a list when read. The text a,b is
        // therefore written as "a,b" in quotes.
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // The reader takes hex digits after \x without a limit, so a literal digit right behind an
        // escape would be swallowed. Character 1 followed by "a1" is written \x1\x61\x31. The flag
        // stays set across the continue, because the digit just written is an escape as well.
        if (escapeNextIfDigit
            && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            // Without the codec everything from 0x7F up is escaped, which keeps the Latin-1
            // format's values in plain ASCII.
            if (ch <= 0x1F || (ch >= 0x7F && !useCodec)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (useCodec) {
                out += QTextCodec::codecForName("UTF-8")->fromUnicode(text.constData() + i, 1);
            } else {
                out += char(ch);
            }
        }
    }
    // The reader drops unquoted spaces at both ends of a value, so they need quotes to survive.
    // Tabs need none, as they are written as \t. The size test comes first because an empty text
    // adds no byte to look at.
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QByteArray streamed(const QVariant &value, QDataStream::Version version)
{
    // The whole QVariant is streamed, type number included, so that stringToVariant() can restore
    // the type without knowing it. The version has to be the one set there for the same tag.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << value;
    return bytes;
}

QString variantToString(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Latin-1 maps each byte to one character and back, so the bytes pass through the text
        // unchanged.
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        // These types are written as bare text without a type tag, so a number or a bool is read
        // back as a string, which the code using the setting converts.
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QLatin1String("@String(") + text + QLatin1Char(')');
        // A leading @ marks a type tag. Doubling it keeps ordinary text apart from one: "@home" is
        // stored as "@@home", and stringToVariant() takes one @ off again.
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    case QMetaType::QDateTime: {
        const QByteArray bytes = streamed(value, QDataStream::Qt_5_6);
        return QLatin1String("@DateTime(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    default: {
        // Types without a case above, float for one, end up here as an escaped binary stream.
        const QByteArray bytes = streamed(value, QDataStream::Qt_4_0);
        return QLatin1String("@Variant(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

// ---- reading ----

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isSpecial(char c) { return c == '\n' || c == '\r' || c == '\\' || c == ';' || c == '"' || c == '='; }

// One logical line: a value may run on over escaped line ends and quotes.
bool readLine(const QByteArray &data, int &pos, int &lineStart, int &lineLength, int &equalsPos)
{
    const int size = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = pos;
    // Blank lines and indentation are skipped here, so lineStart points at the first character
    // that counts. A rest made of blanks gives length 0 and with it the result false, which ends
    // the callers' loops.
    while (lineStart < size && isSpace(data.at(lineStart)))
        ++lineStart;
    int i = lineStart;
    while (i < size) {
        char ch = data.at(i);
        while (!isSpecial(ch)) {
            if (++i == size)
                goto done;
            ch = data.at(i);
        }
        ++i;
        if (ch == '=') {
            // Only the first unquoted equals sign separates key and value; in a=b=c the value is
            // b=c.
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // A line end as the very first character only moves the start on. Otherwise it ends
            // the line, unless a quote is open, in which case the value continues on the next
            // line. An unmatched quote thus draws the following lines into its value.
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            if (i < size) {
                // The escaped byte is skipped unseen, so an escaped quote does not toggle inQuotes
                // and an escaped line end does not end the line. A CR LF pair, in either order,
                // counts as one line end.
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // At the start of a line the semicolon opens a comment, which is skipped together with
            // the blanks after it. Further on it ends the line, and stepping back by one lets the
            // next call meet it as the start of a comment.
            if (i == lineStart + 1) {
                while (i < size && (ch = data.at(i)) != '\n' && ch != '\r')
                    ++i;
                while (i < size && isSpace(data.at(i)))
                    ++i;
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    lineLength = i - lineStart;
    return lineLength > 0;
}

void unescapeKey(const QByteArray &key, int from, int to, QString &out)
{
    int i = from;
    while (i < to) {
        const int ch = uchar(key.at(i));
        if (ch == '\\') {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        // A percent sign in the last place has no digits behind it and is kept as it is.
        if (ch != '%' || i == to - 1) {
            out += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int digits = 2;
        int first = i + 1;
        if (key.at(i + 1) == 'U') {
            ++first;
            digits = 4;
        }
        // Escapes that are cut off or hold no hex number are not an error: the percent sign is
        // copied and reading goes on behind it, so "50%zz" stays as it stands.
        if (first + digits > to) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        bool ok = false;
        const int code = key.mid(first, digits).toInt(&ok, 16);
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
}

void chopTrailingSpaces(QString &text, int limit)
{
    int n = text.size() - 1;
    // The limit protects characters that came from escapes: only blanks appended as raw text after
    // it are removed.
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

// A value: a single text, or a list when it holds unquoted commas.
bool unescapeValue(const QByteArray &str, int from, int to, QString &text, QStringList &list, bool utf8)
{
    static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    char16_t escapeValue = 0;
    int i = from;
    char ch = 0;
    int chopLimit = 0;

skipSpaces:
    while (i < to && ((ch = str.at(i)) == ' ' || ch == '\t'))
        ++i;
normal:
    // Passed again after each known escape, which moves the limit behind the character just added.
    // A value ending in \t therefore keeps its tab, while plain blanks at the end are cut.
    chopLimit = text.size();
    while (i < to) {
        switch (str.at(i)) {
        case '\\':
            ++i;
            if (i >= to)
                goto end;
            ch = str.at(i++);
            for (const auto &escape : escapes) {
                if (ch == escape[0]) {
                    text += QLatin1Char(escape[1]);
                    goto normal;
                }
            }
            // With no hex digit behind the x nothing is added. The same holds for unknown escapes:
            // \q vanishes altogether.
            if (ch == 'x') {
                escapeValue = 0;
                if (i >= to)
                    goto end;
                ch = str.at(i);
                if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'))
                    goto hexEscape;
            } else if (ch >= '0' && ch <= '7') {
                escapeValue = char16_t(ch - '0');
                goto octalEscape;
            } else if (ch == '\n' || ch == '\r') {
                if (i < to) {
                    const char next = str.at(i);
                    if ((next == '\n' || next == '\r') && next != ch)
                        ++i;
                }
            }
            // An escaped line end adds nothing to the text, but blanks in front of it are now
            // behind the limit and stay.
            chopLimit = text.size();
            break;
        case '"':
            ++i;
            // Remembered beyond the closing quote, so that blanks inside the quotes are not cut.
            // Blanks after the closing quote are skipped, and further text is joined on: "a" "b"
            // gives ab.
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                goto skipSpaces;
            break;
        case ',':
            if (!inQuotes) {
                // An unquoted comma closes one item, and the first one turns the value into a
                // list. The state is reset for the next item, so 1, 2 gives "1" and "2" without
                // the blank.
                if (!quoted)
                    chopTrailingSpaces(text, chopLimit);
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(text);
                text.clear();
                quoted = false;
                ++i;
                goto skipSpaces;
            }
            Q_FALLTHROUGH();
        default: {
            // The run starts behind the current character, because that may be a quoted comma,
            // which belongs to the text. Decoding a whole run at once keeps multi-byte UTF-8
            // characters together; the three stop characters cannot occur inside one.
            int j = i + 1;
            while (j < to) {
                ch = str.at(j);
                if (ch == '\\' || ch == '"' || ch == ',')
                    break;
                ++j;
            }
            if (utf8)
                text += QString::fromUtf8(str.constData() + i, j - i);
            else
                text += QString::fromLatin1(str.constData() + i, j - i);
            i = j;
        }
        }
    }
    if (!quoted)
        chopTrailingSpaces(text, chopLimit);
    goto end;

hexEscape:
    if (i >= to) {
        text += QChar(escapeValue);
        goto end;
    }
    ch = str.at(i);
    if (ch >= 'a')
        ch = char(ch - ('a' - 'A'));
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) {
        // Each digit shifts the value by four bits, so \x3a9 gives 0x3A9. There is no digit limit,
        // and bits beyond sixteen are lost.
        escapeValue = char16_t(escapeValue << 4);
        escapeValue = char16_t(escapeValue + (std::strchr(hexDigits, ch) - hexDigits));
        ++i;
        goto hexEscape;
    }
    text += QChar(escapeValue);
    goto normal;

octalEscape:
    if (i >= to) {
        text += QChar(escapeValue);
        goto end;
    }
    ch = str.at(i);
    if (ch >= '0' && ch <= '7') {
        // The octal counterpart, three bits a digit; it also reads the \0 written for a null
        // character.
        escapeValue = char16_t((escapeValue << 3) + (ch - '0'));
        ++i;
        goto octalEscape;
    }
    text += QChar(escapeValue);
    goto normal;

end:
    // The last item has no comma behind it and is added here. A trailing comma gives an empty last
    // item: 1, is read as "1" and "".
    if (isList)
        list.append(text);
    return isList;
}

QStringList splitArguments(const QString &text, int open)
{
    QStringList result;
    QString item;
    // open is the index of the opening bracket. "@Size(3 4)" with open = 5 gives "3" and "4"; the
    // space closes the first item and the bracket the last.
    for (int i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(')')) {
            result.append(item);
        } else if (c == QLatin1Char(' ')) {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

QVariant stringToVariant(const QString &text)
{
    if (text.startsWith(QLatin1Char('@'))) {
        // Text that opens with a tag but lacks the closing bracket, or has the wrong number of
        // arguments, is not rejected: it falls through to the end and is returned as a plain
        // string.
        if (text.endsWith(QLatin1Char(')'))) {
            if (text.startsWith(QLatin1String("@ByteArray(")))
                return QVariant(text.midRef(11, text.size() - 12).toLatin1());
            if (text.startsWith(QLatin1String("@String(")))
                return QVariant(text.midRef(8, text.size() - 9).toString());
            if (text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("))) {
                const bool dateTime = text.at(1) == QLatin1Char('D');
                // The closing bracket stays in the bytes; the stream reads just one QVariant and
                // never gets to it.
                QByteArray bytes = text.midRef(dateTime ? 10 : 9).toLatin1();
                QDataStream stream(&bytes, QIODevice::ReadOnly);
                stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
                QVariant result;
                stream >> result;
                return result;
            }
            if (text.startsWith(QLatin1String("@Rect("))) {
                const QStringList args = splitArguments(text, 5);
                if (args.size() == 4)
                    return QVariant(QRect(args[0].toInt(), args[1].toInt(), args[2].toInt(), args[3].toInt()));
            } else if (text.startsWith(QLatin1String("@Size("))) {
                const QStringList args = splitArguments(text, 5);
                if (args.size() == 2)
                    return QVariant(QSize(args[0].toInt(), args[1].toInt()));
            } else if (text.startsWith(QLatin1String("@Point("))) {
                const QStringList args = splitArguments(text, 6);
                if (args.size() == 2)
                    return QVariant(QPoint(args[0].toInt(), args[1].toInt()));
            } else if (text == QLatin1String("@Invalid()")) {
                return QVariant();
            }
        }
        if (text.startsWith(QLatin1String("@@")))
            return QVariant(text.mid(1));
    }
    return QVariant(text);
}

QVariant stringListToVariant(const QStringList &list)
{
    QStringList texts = list;
    for (int i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        if (!text.startsWith(QLatin1Char('@')))
            continue;
        // An escaped @ is plain text, so the list can still be a string list once one @ is taken
        // off.
        if (text.size() >= 2 && text.at(1) == QLatin1Char('@')) {
            texts[i].remove(0, 1);
            continue;
        }
        QVariantList values;
        // One tagged item makes the whole list a list of variants. The items come from the
        // untouched input, since earlier entries of texts may already have lost an @ that
        // stringToVariant() has to see.
        for (const QString &item : list)
            values.append(stringToVariant(item));
        return values;
    }
    return texts;
}

// The "key=value" lines of one group; false when a line is neither that
// nor a comment.
bool readSection(const QString &prefix, const QByteArray &data, bool utf8, QSettings::SettingsMap *map)
{
    bool ok = true;
    int pos = 0;
    int lineStart = 0;
    int lineLength = 0;
    int equalsPos = 0;
    while (readLine(data, pos, lineStart, lineLength, equalsPos)) {
        // A line without an equals sign is skipped and reported through the result, while the
        // other lines are still read.
        if (equalsPos == -1) {
            if (data.at(lineStart) != ';')
                ok = false;
            continue;
        }
        int keyEnd = equalsPos;
        char ch = 0;
        // Blanks before the equals sign do not belong to the key, so "a = 1" sets "a".
        while (keyEnd > lineStart && ((ch = data.at(keyEnd - 1)) == ' ' || ch == '\t'))
            --keyEnd;
        QString key = prefix;
        unescapeKey(data, lineStart, keyEnd, key);
        QString text;
        QStringList list;
        const bool isList = unescapeValue(data, equalsPos + 1, lineStart + lineLength, text, list, utf8);
        // The prefix already ends in a slash, as in "draw/", or is empty for keys without a group.
        // A key that occurs twice keeps its later value.
        map->insert(key, isList ? stringListToVariant(list) : stringToVariant(text));
    }
    return ok;
}

bool readIni(QIODevice &device, QSettings::SettingsMap &map, bool utf8)
{
    // Qt's INI format keeps what it could read from a damaged file; a read
    // function that gave false would lose it all (and the next write would
    // drop the keys from the file).
    if (!IniFileFormat::parse(device.readAll(), utf8, &map)) {
        auto *file = qobject_cast<QFileDevice *>(&device);
        qWarning().noquote() << "Settings file" << (file ? file->fileName() : QString())
                             << "holds lines that are no INI lines; they are left out";
    }
    return true;
}

thread_local QString lastWriteError;

bool writeIni(QIODevice &device, const QSettings::SettingsMap &map, bool utf8)
{
    const QByteArray text = IniFileFormat::serialize(map, utf8);
    // QSettings commits the save file only when this gives true: the final
    // flush, which its commit would not check, happens here.
    auto *file = qobject_cast<QFileDevice *>(&device);
    // Cleared first, so that an error number left by some earlier call is not reported as the
    // reason for this failure.
    errno = 0;
    const bool written = device.write(text) == text.size() && (!file || file->flush());
    if (!written) {
        // Qt's text for a short write is "Unknown error": the system's reason
        // is errno's.
        const int reason = errno;
        // A success does not reset the stored text, so clearWriteError() has to be called before a
        // write whose outcome is to be read from writeError(), and both on the thread that writes.
        lastWriteError = reason != 0 ? QString::fromLocal8Bit(std::strerror(reason)) : device.errorString();
        qWarning().noquote() << "Settings file" << (file ? file->fileName() : QString())
                             << "not written, the old file is kept:" << lastWriteError;
    }
    return written;
}

// QSettings hands its read and write functions no encoding, so each encoding needs its own pair.
bool readLatin1(QIODevice &device, QSettings::SettingsMap &map) { return readIni(device, map, false); }
bool writeLatin1(QIODevice &device, const QSettings::SettingsMap &map) { return writeIni(device, map, false); }
bool readUtf8(QIODevice &device, QSettings::SettingsMap &map) { return readIni(device, map, true); }
bool writeUtf8(QIODevice &device, const QSettings::SettingsMap &map) { return writeIni(device, map, true); }

} // namespace

QString IniFileFormat::writeError() { return lastWriteError; }

void IniFileFormat::clearWriteError() { lastWriteError.clear(); }

QSettings::Format IniFileFormat::format(bool utf8)
{
    // Registration lasts for the life of the process and each call yields a new format number. The
    // statics make it happen once, so equal arguments always give the same format.
    static const QSettings::Format plain = QSettings::registerFormat(QStringLiteral("ini"), readLatin1, writeLatin1);
    static const QSettings::Format unicode = QSettings::registerFormat(QStringLiteral("ini"), readUtf8, writeUtf8);
    return utf8 ? unicode : plain;
}

QByteArray IniFileFormat::serialize(const QSettings::SettingsMap &map, bool utf8)
{
    // Groups in name order ("General", the keys without a group, first),
    // keys in name order within them, as Qt 5 writes them.
    QMap<QString, QVariantMap> groups;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Only the first slash separates the group: "a/b/c" goes to group "a" with key "b/c",
        // written as b\c.
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash == -1)
            groups[QString()].insert(it.key(), it.value());
        else
            groups[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray out;
    bool first = true;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        QByteArray header;
        escapeKey(group.key(), header);
        // An empty name means keys without a group. A real group called General gets a percent
        // sign, so that parse() can tell the two apart.
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (!first)
            out += '\n';
        first = false;
        out += header + '\n';
        for (auto it = group.value().cbegin(); it != group.value().cend(); ++it) {
            escapeKey(it.key(), out);
            out += '=';
            const QVariant &value = it.value();
            // A variant list with exactly one item is streamed as @Variant, because a single item
            // without a comma would be read back as a plain value. A string list of one is written
            // as bare text and does come back as a string.
            if (value.userType() == QMetaType::QStringList
                || (value.userType() == QMetaType::QVariantList && value.toList().size() != 1)) {
                const QVariantList items = value.toList();
                // An empty list is written as an invalid value, since an empty text would be read
                // as an empty string.
                if (items.isEmpty())
                    out += "@Invalid()";
                for (int i = 0; i < items.size(); ++i) {
                    if (i != 0)
                        out += ", ";
                    escapeString(variantToString(items.at(i)), out, utf8);
                }
            } else {
                escapeString(variantToString(value), out, utf8);
            }
            out += '\n';
        }
    }
    return out;
}

bool IniFileFormat::parse(const QByteArray &data, bool utf8, QSettings::SettingsMap *map)
{
    bool ok = true;
    QString section;
    int sectionStart = 0;
    int pos = 0;
    // A UTF-8 byte order mark selects UTF-8; as in Qt, it stays part of the
    // text before the first group.
    if (data.startsWith("\xef\xbb\xbf")) {
        utf8 = true;
        // Skipped only for finding lines; sectionStart remains 0.
        pos = 3;
    }
    int lineStart = 0;
    int lineLength = 0;
    int equalsPos = 0;
    while (readLine(data, pos, lineStart, lineLength, equalsPos)) {
        if (data.at(lineStart) != '[')
            continue;
        // Lines up to a header belong to the group before it, so that group is read now, under the
        // old name. The call stands left of && so that an earlier error does not keep it from
        // running.
        ok = readSection(section, data.mid(sectionStart, lineStart - sectionStart), utf8, map) && ok;
        QByteArray name;
        const int close = data.indexOf(']', lineStart);
        // A header without its closing bracket counts as an error, but the rest of the line still
        // serves as the group name, so the keys below it are kept.
        if (close == -1 || close >= lineStart + lineLength) {
            ok = false;
            name = data.mid(lineStart + 1, lineLength - 1);
        } else {
            name = data.mid(lineStart + 1, close - lineStart - 1);
        }
        name = name.trimmed();
        section.clear();
        if (name.compare("general", Qt::CaseInsensitive) != 0) {
            if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QLatin1String(name.constData() + 1);
            else
                unescapeKey(name, 0, name.size(), section);
            section += QLatin1Char('/');
        }
        sectionStart = pos;
    }
    // The last group has no header after it and is read here; for a text without headers this is
    // the only call.
    return readSection(section, data.mid(sectionStart), utf8, map) && ok;
}
