// The measurement text formatter: label lines and the English value text.
#include "shapes/MeasureTextFormatter.h"

#include "calibration/UnitConverter.h"
#include "foundation/DisplayNames.h"
#include "foundation/DrawProperty.h"
#include "foundation/TranslationManager.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/MeasureArithmetic.h"
#include "shapes/MeasurementLineParts.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr double Pi = 3.141592653589793;

QString fixed(double value, int decimals)
{
    // QString::number ignores the locale, so the decimal sign is a point in every language;
    // valueText's pattern and its comma-separated result rely on that.
    return QString::number(value, 'f', decimals);
}

// The ASCII blanks a regular expression's \s means.
bool isBlank(ushort c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The name of an entry (before "="): without blanks (the ASCII ones a
// regular expression's \s means) and, unless asked to keep them, without
// digits. Labels are made per shape and change: regular expressions here
// were a quarter of making one.
QString entryName(const QString &format, bool keepDigits)
{
    // A format without "=" is a name as a whole. "D1 = %1%2" gives "D", or "D1" with keepDigits.
    const int equals = format.indexOf(QLatin1Char('='));
    const int n = equals < 0 ? format.size() : equals;
    QString name;
    name.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ushort c = format.at(i).unicode();
        if (isBlank(c) || (!keepDigits && c >= '0' && c <= '9'))
            continue;
        name.append(format.at(i));
    }
    return name;
}

// Index of the first character after position from that is not a blank.
int skipBlanks(const QString &text, int from)
{
    while (from < text.size() && isBlank(text.at(from).unicode()))
        ++from;
    return from;
}

// A label line of the form "...[n]...= value": n and the value (after the
// blanks following the first "=" after "]"), from the first "[digits]"
// that has an "=" after it. What the pattern \[(\d+)\][^=]*=\s*(.*)
// finds, without building a match for every line of every label.
bool splitNumbered(const QString &line, QString &number, QString &value)
{
    // "[3] Len = 12.50 mm" gives number "3" and value "12.50 mm". Both are written only on
    // success.
    for (int open = line.indexOf(QLatin1Char('[')); open >= 0; open = line.indexOf(QLatin1Char('['), open + 1)) {
        int end = open + 1;
        while (end < line.size() && line.at(end).unicode() >= '0' && line.at(end).unicode() <= '9')
            ++end;
        if (end == open + 1 || end >= line.size() || line.at(end) != QLatin1Char(']'))
            continue;
        const int equals = line.indexOf(QLatin1Char('='), end + 1);
        // A later "[n]" has no "=" after it either.
        if (equals < 0)
            return false;
        number = line.mid(open + 1, end - open - 1);
        value = line.mid(skipBlanks(line, equals + 1));
        return true;
    }
    return false;
}

// A line "name = value" (a name of no blanks or "=" somewhere before the
// first such "="): the value after the blanks. What [^=\s]+\s*=\s*(.*)
// finds: the first "=" whose nearest character before it, blanks skipped,
// is neither "=" nor missing.
bool splitNamed(const QString &line, QString &value)
{
    for (int equals = line.indexOf(QLatin1Char('=')); equals >= 0;
         equals = line.indexOf(QLatin1Char('='), equals + 1)) {
        int before = equals - 1;
        while (before >= 0 && isBlank(line.at(before).unicode()))
            --before;
        if (before >= 0 && line.at(before) != QLatin1Char('=')) {
            value = line.mid(skipBlanks(line, equals + 1));
            return true;
        }
    }
    return false;
}

// The kind of value an entry's line shows, from its name ("R2" is a
// radius, "D1" a diameter); -1 for a line of no kind.
int valueKind(const QString &format)
{
    // Digits are dropped whatever the shape mode, because labelWords() holds no numbered names: an
    // ellipse's "D2" must still be found as "D".
    const QString word = entryName(format, false);
    const QMap<int, QString> &words = MeasureTextFormatter::labelWords();
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        if (it.value() == word)
            return it.key();
    }
    return -1;
}

int key(DrawProperty property)
{
    return static_cast<int>(property);
}

// Label word -> alias setting, in the order the look-up tries them.
const QList<QPair<QString, DrawProperty>> &aliasTable()
{
    static const QList<QPair<QString, DrawProperty>> table = {
        {QStringLiteral("Len"), DrawProperty::OtherSetAliasLen},
        {QStringLiteral("Dis"), DrawProperty::OtherSetAliasDis},
        {QStringLiteral("R"), DrawProperty::OtherSetAliasR},
        {QStringLiteral("D"), DrawProperty::OtherSetAliasD},
        {QStringLiteral("CLen"), DrawProperty::OtherSetAliasCLen},
        {QStringLiteral("Area"), DrawProperty::OtherSetAliasArea},
        {QStringLiteral("Wid"), DrawProperty::OtherSetAliasWid},
        {QStringLiteral("Hei"), DrawProperty::OtherSetAliasHei},
        {QStringLiteral("Angle"), DrawProperty::OtherSetAliasAngle},
        {QStringLiteral("Radian"), DrawProperty::OtherSetAliasRadian},
        {QStringLiteral("Eccentricity"), DrawProperty::OtherSetAliasEccentricity},
        {QStringLiteral("Center"), DrawProperty::OtherSetAliasCenter},
    };
    return table;
}

} // namespace

QString MeasuredValue::cellText() const
{
    // Several numbers, such as a centre's x and y, go in brackets without the unit: "(1.00,
    // 2.00)". A statistic value is its first text followed by the unit.
    if (!statistic)
        return QLatin1Char('(') + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
    return texts.value(0) + unit;
}

const QMap<int, QString> &MeasureTextFormatter::labelWords()
{
    // Looked up in both directions: valueKind and filterByShowFlags go from word to kind,
    // valueText from kind to word. Two kinds must therefore not share a word. The words are the
    // untranslated ones, so whatever searches by them has to run before translateMeasureLabels.
    static const QMap<int, QString> words = {
        {MeasureLength, QStringLiteral("Len")},        {MeasureDistance, QStringLiteral("Dis")},
        {MeasureRadius, QStringLiteral("R")},          {MeasurePerimeter, QStringLiteral("CLen")},
        {MeasureArea, QStringLiteral("Area")},         {MeasureEccentricity, QStringLiteral("Eccentricity")},
        {MeasureWidth, QStringLiteral("Wid")},         {MeasureHeight, QStringLiteral("Hei")},
        {MeasureRadian, QStringLiteral("Radian")},     {MeasureDiameter, QStringLiteral("D")},
        {MeasureAngle, QStringLiteral("Angle")},       {MeasurePosition, QStringLiteral("Pos")},
        {MeasureSerialNumber, QStringLiteral("Num")}, {MeasureCenter, QStringLiteral("Center")},
    };
    return words;
}

namespace {

// One switch for all formatters. It only stops reuse(): keep() goes on storing, so a result kept
// while it was off can be taken later if its inputs match.
bool CachingEnabled = true;

} // namespace

void MeasureTextFormatter::setCachingEnabled(bool on)
{
    CachingEnabled = on;
}

bool MeasureTextFormatter::isCachingEnabled()
{
    return CachingEnabled;
}

MeasureTextFormatter::MeasureTextFormatter(GraphicsItemBase *owner)
    : m_owner(owner)
{
}

bool MeasureTextFormatter::Inputs::operator==(const Inputs &o) const
{
    // Decides whether kept text may stand for a new run, so a value that starts to affect the text
    // has to be added here and in currentInputs. Numbers are compared exactly; a NaN equals
    // nothing, so such inputs are formatted afresh each time.
    return list == o.list && shapeMode == o.shapeMode && firstDimension == o.firstDimension
           && secondDimension == o.secondDimension && number == o.number && unit == o.unit
           && micronsPerPixel == o.micronsPerPixel && scaleRatio == o.scaleRatio && options[0] == o.options[0]
           && options[1] == o.options[1] && options[2] == o.options[2] && translations == o.translations
           && entries == o.entries && calibrationUnit == o.calibrationUnit && showFlags == o.showFlags
           && properties == o.properties;
}

MeasureTextFormatter::Inputs MeasureTextFormatter::currentInputs(bool list) const
{
    // Has to be taken before formatting, which moves m_shapeMode and the dimensions on: the key
    // describes what a run started from, not what it left. The caller fills in the entries.
    Inputs in;
    in.list = list;
    in.shapeMode = m_shapeMode;
    // A list starts from no dimensions; a single line goes on from the last.
    in.firstDimension = list ? 0.0 : m_firstDimension;
    in.secondDimension = list ? 0.0 : m_secondDimension;
    in.properties = m_owner->properties();
    in.showFlags = m_owner->showValueFlags();
    in.number = m_owner->graphicNumber();
    in.unit = m_owner->unitIndex();
    in.micronsPerPixel = m_owner->micronsPerPixel();
    in.scaleRatio = m_owner->scaleRatio();
    m_owner->labelOptions(in.options[0], in.options[1], in.options[2]);
    in.calibrationUnit = UnitConverter::instance()->calibrationUnit();
    in.translations = TranslationManager::instance()->generation();
    return in;
}

bool MeasureTextFormatter::reuse(const Inputs &inputs, QString &out)
{
    // A hit must leave the formatter as a real run would have, not only answer the text. Were the
    // "Wid" line of a rectangle answered without restoring m_firstDimension, an "Area" line
    // formatted next would multiply by an older width. On a miss neither out nor any member is
    // touched.
    if (!CachingEnabled || !m_cacheValid || !(inputs == m_cachedInputs))
        return false;
    out = m_cachedOutputs.out;
    m_text = m_cachedOutputs.text;
    m_accumulated = m_cachedOutputs.accumulated;
    m_values = m_cachedOutputs.values;
    m_shapeMode = m_cachedOutputs.shapeMode;
    m_firstDimension = m_cachedOutputs.firstDimension;
    m_secondDimension = m_cachedOutputs.secondDimension;
    return true;
}

void MeasureTextFormatter::keep(Inputs &&inputs, const QString &out)
{
    // Runs last, when the members hold what the run left behind. There is room for one result, so
    // a list and a single line replace each other. The caller's inputs are moved from and must not
    // be read afterwards.
    m_cachedOutputs.out = out;
    m_cachedOutputs.text = m_text;
    m_cachedOutputs.accumulated = m_accumulated;
    m_cachedOutputs.values = m_values;
    m_cachedOutputs.shapeMode = m_shapeMode;
    m_cachedOutputs.firstDimension = m_firstDimension;
    m_cachedOutputs.secondDimension = m_secondDimension;
    m_cachedInputs = std::move(inputs);
    m_cacheValid = true;
}

void MeasureTextFormatter::formatEntries(const QList<MeasureEntry> &entries, QString &out)
{
    // The order of the entries matters: a marker sets the shape, the dimensions follow, and
    // derived values come after them. "Rect", then "Wid" 10 and "Hei" 4, make an "Area" of 40 and
    // a "CLen" of 28.
    Inputs inputs = currentInputs(true);
    inputs.entries = entries;
    if (reuse(inputs, out))
        return;
    m_text.clear();
    m_accumulated.clear();
    m_values.clear();
    m_firstDimension = 0.0;
    m_secondDimension = 0.0;
    QString result;
    QList<MeasuredValue> values;
    for (const MeasureEntry &entry : entries) {
        QString line;
        formatEntryUncached(entry, line);
        if (!line.isEmpty())
            result += line;
        // Tested apart from the line: an entry hidden by the show flags has an empty line and
        // still gives its value.
        if (m_entryValue.kind >= 0)
            values << m_entryValue;
    }
    m_values = values;
    // Line breaks come from the entries' formats; the one that ends the list is cut so that the
    // label has no empty last line.
    if (result.endsWith(QLatin1Char('\n')))
        result.chop(1);
    // formatEntryUncached leaves only its own line in m_text; valueText needs the lines of all
    // entries.
    m_text = m_accumulated;
    out = result;
    keep(std::move(inputs), out);
}

void MeasureTextFormatter::formatEntry(const MeasureEntry &entry, QString &out)
{
    Inputs inputs = currentInputs(false);
    inputs.entries = {entry};
    if (reuse(inputs, out))
        return;
    formatEntryUncached(entry, out);
    // Only a list reads the joined lines; a single line must not pile them
    // up paint after paint.
    m_accumulated.clear();
    m_values.clear();
    if (m_entryValue.kind >= 0)
        m_values << m_entryValue;
    keep(std::move(inputs), out);
}

// Works in two stages: first the English line with number and unit, kept in m_text and
// m_accumulated, then the filtered, translated and renamed text for out. The shape mode and both
// dimensions carry over to the next entry.
void MeasureTextFormatter::formatEntryUncached(const MeasureEntry &entry, QString &out)
{
    const QMap<int, QVariant> properties = m_owner->properties();
    const int p = m_owner->valuePrecision();
    const int n = m_owner->graphicNumber();
    const int unit = m_owner->unitIndex();
    const bool showUnit = properties.value(key(DrawProperty::GeneralShowUnit), true).toBool();
    // Cleared, like m_entryValue below, before the marker check can return, so that a marker does
    // not keep the text and value of the entry before it.
    m_text.clear();

    QString line;
    QString partial;
    bool unitPath = false;   // the converted-length path, where show unit applies
    bool labelOptions = false;
    m_entryValue = MeasuredValue();
    // The number a line shows, kept beside its text.
    const auto carry = [this, &entry](double number, const QString &text, const QString &unit) {
        m_entryValue.kind = valueKind(entry.format);
        m_entryValue.numbers = {number};
        m_entryValue.texts = QStringList{text};
        m_entryValue.unit = unit;
    };
    if (entry.isRadian) {
        // The value comes in degrees: 90 with two decimals becomes "1.57 rad". Neither unit
        // conversion, nor the show-unit setting, nor the label options touch this line.
        const double radians = entry.value / 180.0 * Pi;
        line = entry.format.arg(fixed(radians, p)).arg(QStringLiteral(" rad"));
        carry(radians, fixed(radians, p), QStringLiteral(" rad"));
    } else {
        // A format containing one of these words sets the shape mode for the entries after it and
        // answers an empty text. The numbers have to stay equal to MeasureArithmetic::ShapeMode,
        // since derivedValue switches on them.
        for (const auto &marker : {qMakePair(QStringLiteral("Cir"), 2), qMakePair(QStringLiteral("Ellipse"), 3),
                                   qMakePair(QStringLiteral("Rect"), 1)}) {
            if (entry.format.contains(marker.first)) {
                m_shapeMode = marker.second;
                out.clear();
                return;
            }
        }
        // An ellipse has two diameters, so only there do digits stay and tell "D1" from "D2". In
        // the other modes "D1" is read as "D", which derivedValue makes from the first dimension.
        const QString name = entryName(entry.format, m_shapeMode == 3);
        UnitConverter *units = UnitConverter::instance();
        const double v = units->fromPixels(entry.value, unit, 1.0, m_owner->micronsPerPixel(), entry.isArea,
                                           m_owner->scaleRatio());
        if (name == QLatin1String("Eccentricity")) {
            line = entry.format.arg(fixed(entry.value, p));
            carry(entry.value, fixed(entry.value, p), QString());
        } else if (unit == UnitConverter::RawValue) {
            line = entry.format.arg(fixed(v, p)).arg(QString(QChar(0x00B0)));
            carry(v, fixed(v, p), QString(QChar(0x00B0)));
        } else {
            // A pixel count keeps "pix" until a calibration in a length unit applies.
            const QString unitText = units->convertedUnitName(unit);
            const QString t = fixed(v, p);
            labelOptions = true;
            if (name == QLatin1String("Center")) {
                const QString x = fixed(entry.center.x(), p);
                const QString y = fixed(entry.center.y(), p);
                line = QStringLiteral("Center = (%1, %2)").arg(x, y);
                m_entryValue.kind = MeasureCenter;
                m_entryValue.numbers = {entry.center.x(), entry.center.y()};
                m_entryValue.texts = QStringList{x, y};
                m_entryValue.unit = unitText;
                m_entryValue.statistic = false;
            } else {
                // The sides keep full precision: a perimeter or an area made
                // from the rounded sides would differ from unit to unit.
                if (name == QLatin1String("Wid") || name == QLatin1String("R") || name == QLatin1String("D1"))
                    m_firstDimension = v;
                else if (name == QLatin1String("Hei") || name == QLatin1String("D2"))
                    m_secondDimension = v;
                // The entry's own value stands unless derivedValue replaces it. With two decimals
                // a circle of radius 2.004 reads "2.00", yet its area is 2.004 * 2.004 * Pi and
                // reads "12.62"; from the rounded radius it would be "12.57".
                QString number = t;
                double value = v;
                if (MeasureArithmetic::derivedValue(name, m_shapeMode, m_firstDimension, m_secondDimension, value))
                    number = fixed(value, p);
                const QString suffix = entry.isArea ? unitText + QChar(0x00B2) : unitText;
                // Filled in two steps so that the unit's place is still open in partial: the
                // show-unit setting can then close it with an empty text further down.
                partial = entry.format.arg(number);
                line = partial.arg(suffix);
                carry(value, number, suffix);
                unitPath = true;
            }
        }
    }

    const QString prefix = n != 0 ? QStringLiteral("[%1] ").arg(n) : QString();
    line = prefix + line;
    // Kept before hiding, translating and renaming, so that valueText finds the English words with
    // their numbers even for a line the label does not show.
    m_text = line;
    m_accumulated += line;
    if (unitPath && !showUnit)
        line = prefix + partial.arg(QString());
    // The order follows from what each step looks for. The show flags go by the English word, so
    // they come before translation. The aliases match the word or its translation. The label
    // options may cut the name off, so they come after everything that needs it.
    filterByShowFlags(line);
    translateMeasureLabels(line);
    applyAliases(line);
    if (labelOptions)
        applyLabelOptions(line);
    out = line;
}

void MeasureTextFormatter::filterByShowFlags(QString &line) const
{
    int kind = -1;
    bool isInt = false;
    line.toInt(&isInt, 10);
    if (isInt) {
        kind = MeasureSerialNumber;
    } else if (line.startsWith(QLatin1Char('(')) && line.endsWith(QLatin1Char(')'))) {
        kind = MeasurePosition;
    } else {
        const QString word = MeasurementLineParts::key(line);
        if (word.isEmpty())
            return;
        // A word labelWords() does not hold is treated as a length and follows that flag; a kind
        // absent from the flags counts as hidden.
        kind = labelWords().key(word, MeasureLength);
    }
    if (!m_owner->showValueFlags().value(kind, false))
        line.clear();
}

QString MeasureTextFormatter::aliasFor(const QString &key) const
{
    const QMap<int, QVariant> properties = m_owner->properties();
    for (const auto &pair : aliasTable()) {
        QString translated = pair.first;
        translateMeasureLabels(translated);
        for (const QString &word : {pair.first, translated}) {
            // Anchored at both ends: "R" takes "R" and "R2" but not "Radian". Escaped, because a
            // translated word may hold characters with a meaning in a pattern.
            const QRegularExpression pattern(
                QStringLiteral("^%1(\\d+)?$").arg(QRegularExpression::escape(word)));
            const QRegularExpressionMatch match = pattern.match(key);
            if (!match.hasMatch())
                continue;
            const QString alias =
                properties.value(static_cast<int>(pair.second), QString()).toString().trimmed();
            // The first word that matches ends the search, even without an alias. The digits go
            // over to the alias: "D2" with the alias "Dia" becomes "Dia2".
            return alias.isEmpty() ? QString() : alias + match.captured(1);
        }
    }
    return QString();
}

void MeasureTextFormatter::applyAliases(QString &line) const
{
    // Labels are re-made on every paint: without any alias there is nothing
    // to look up.
    const QMap<int, QVariant> properties = m_owner->properties();
    bool anyAlias = false;
    for (const auto &pair : aliasTable()) {
        const auto it = properties.constFind(static_cast<int>(pair.second));
        if (it != properties.cend() && !it->toString().trimmed().isEmpty()) {
            anyAlias = true;
            break;
        }
    }
    if (!anyAlias)
        return;
    static const QRegularExpression numberPrefix(QStringLiteral("^\\[(\\d+)\\]\\s*"));
    QStringList parts = line.split(QLatin1Char('\n'));
    for (QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString k = part.left(eq).trimmed();
        QString prefix;
        const QRegularExpressionMatch match = numberPrefix.match(k);
        if (match.hasMatch()) {
            // Takes the blanks after "]" along, so the prefix goes back unchanged. "[3] R = 5.00
            // mm" with the alias "Rad" splits into "[3] ", "R" and "= 5.00 mm" and becomes "[3]
            // Rad = 5.00 mm".
            prefix = match.captured(0);
            k = k.mid(match.capturedLength(0)).trimmed();
        }
        const QString alias = aliasFor(k);
        // One arg() call fills all three places at once, so a "%2" inside an alias stays text.
        if (!alias.isEmpty())
            part = QStringLiteral("%1%2 %3").arg(prefix, alias, part.mid(eq));
    }
    line = parts.join(QLatin1Char('\n'));
}

void MeasureTextFormatter::applyLabelOptions(QString &line) const
{
    bool showSerial = true, showDataType = true, showUnit = true;
    m_owner->labelOptions(showSerial, showDataType, showUnit);
    QString result;
    QString number;
    QString value;
    for (QString part : line.split(QLatin1Char('\n'))) {
        if (splitNumbered(part, number, value)) {
            // With the data type off "[3] Len = 12.50 mm" becomes "[3] 12.50 mm". The serial is
            // removed afterwards because this step writes "[n]" anew.
            if (!showDataType)
                part = QStringLiteral("[%1] %2").arg(number, value);
            if (!showSerial)
                part.remove(QStringLiteral("[") + number + QStringLiteral("]"), Qt::CaseSensitive);
        } else if (splitNamed(part, value)) {
            part = value;
        }
        // Each part gets a break and the last one is cut below. "Len\n" splits into "Len" and an
        // empty part, so a break that ended the line survives.
        result += part + QLatin1Char('\n');
    }
    result.chop(1);
    line = result;
}

void MeasureTextFormatter::valueText(int kind, QString &out) const
{
    // Whole numbers count as values too: with no decimals a label has no
    // decimal point, and the results table must still see the value.
    const QString word = labelWords().value(kind);
    // For a radius the pattern takes "R = " and "R2 = " but not "Radian = ", as the word has to
    // end there. The second group holds the number without its unit.
    const QRegularExpression pattern(QStringLiteral("\\b") + QRegularExpression::escape(word)
                                     + QStringLiteral("(C?Len|R|Area|Dis|\\d+)?\\b\\s*=\\s*(\\d+(?:\\.\\d+)?)"));
    QStringList values;
    // Reads what the last formatting call or reused result left in m_text. "R1 = 2.00 mm" and "R2
    // = 3.50 mm" give "2.00,3.50"; a centre gives nothing, since a bracket follows its "=".
    for (const QString &line : m_text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            values << match.captured(2);
    }
    out = values.join(QLatin1Char(','));
}

void MeasureTextFormatter::formatLength(double pixels, QString &out) const
{
    UnitConverter *units = UnitConverter::instance();
    const int unit = m_owner->unitIndex();
    const double v = units->fromPixels(pixels, unit, 1.0, m_owner->micronsPerPixel(), false, m_owner->scaleRatio());
    // Two decimals unless the owner is a GraphicsMeasureScaleItem, for which the cast succeeds and
    // its own precision applies; valuePrecision() plays no part here.
    int digits = 2;
    if (auto *bar = dynamic_cast<GraphicsMeasureScaleItem *>(m_owner))
        digits = bar->decimalPrecision();
    out = fixed(v, digits) + units->convertedUnitName(unit);
}
