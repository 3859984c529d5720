// MeasureTextFormatter: turns the measured values a shape hands over (one
// MeasureEntry per label line, lengths in pixels, areas in square pixels,
// angles in degrees) into the lines of its label: converted into the tab's
// unit, rounded, numbered, filtered by the shape's show flags, translated,
// aliased and shortened by the label options. It also keeps the same lines
// in English before any of that, so that valueText finds every value.
#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>

class GraphicsItemBase;

// The kinds of measured values; keys of the show flags and of the aliases.
enum MeasureValueKind : int {
    MeasureLength = 0,
    MeasureDistance = 2,
    MeasureRadius = 3,
    MeasurePerimeter = 4,
    MeasureArea = 5,
    MeasureEccentricity = 7,
    MeasureWidth = 8,
    MeasureHeight = 9,
    MeasureRadian = 10,
    MeasureDiameter = 11,
    MeasureAngle = 12,
    MeasurePosition = 13,
    MeasureSerialNumber = 14,
    MeasureCenter = 15,
};

struct MeasureEntry
{
    QString format;
    double value = 0.0;
    bool isArea = false;
    bool isRadian = false;
    QPointF center;
    bool hasCenter = false;

    bool operator==(const MeasureEntry &other) const
    {
        return value == other.value && isArea == other.isArea && isRadian == other.isRadian
               && center == other.center && hasCenter == other.hasCenter && format == other.format;
    }
};

// One measured value of a label line, carried as numbers beside the text
// the line shows, so that the results table, its statistics and the
// exports never read a number back out of a text.
struct MeasuredValue
{
    int kind = -1;          // MeasureValueKind
    QList<double> numbers;  // in unit, unrounded; a centre: its x and y
    QStringList texts;      // the numbers as the line shows them
    QString unit;           // what follows the number: "mm", "mm²", "°", " rad"; empty for a ratio
    bool statistic = true;  // false for a centre, which is a place, not a size

    // The text of the value in a results cell: "4.51mm", "(20.00, 5.00)".
    QString cellText() const;
    bool operator==(const MeasuredValue &other) const
    {
        return kind == other.kind && numbers == other.numbers && texts == other.texts && unit == other.unit
               && statistic == other.statistic;
    }
};

class MeasureTextFormatter
{
public:
    explicit MeasureTextFormatter(GraphicsItemBase *owner);

    // The label text of all entries; the English lines go to text().
    void formatEntries(const QList<MeasureEntry> &entries, QString &out);
    // The displayed line of one entry (empty for a kind marker or a hidden kind).
    void formatEntry(const MeasureEntry &entry, QString &out);
    // A length with its unit, for the scale bar.
    void formatLength(double pixels, QString &out) const;
    // The values of one kind found in the English text, joined with ",".
    void valueText(int kind, QString &out) const;
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    // The values of the lines in text(), in line order; set beside
    // setText by shapes that compose their own lines.
    QList<MeasuredValue> values() const { return m_values; }
    void setValues(const QList<MeasuredValue> &values) { m_values = values; }
    // 0 none, 1 rectangle, 2 circle, 3 ellipse: set by the kind markers.
    int shapeMode() const { return m_shapeMode; }

    static const QMap<int, QString> &labelWords();

    // The owner's label options on a text, line by line: a line
    // "[n] name = value" loses its name without the data type and "[n]"
    // without the serial number; a line "name = value" keeps the value.
    void applyLabelOptions(QString &line) const;

    // The last lines are kept with everything they were made from (entries,
    // the owner's unit, calibration, decimals, show flags, label options and
    // settings, the calibration unit and the translations) and handed out
    // again while all of that is equal: a shape asks for its label on every
    // paint. Off only to compare pictures with and without the keeping.
    static void setCachingEnabled(bool on);
    static bool isCachingEnabled();

private:
    struct Inputs
    {
        QList<MeasureEntry> entries;
        bool list = false;
        int shapeMode = 0;
        double firstDimension = 0.0;
        double secondDimension = 0.0;
        QMap<int, QVariant> properties;
        QMap<int, bool> showFlags;
        int number = 0;
        int unit = 0;
        double micronsPerPixel = 0.0;
        double scaleRatio = 0.0;
        bool options[3] = {true, true, true};
        QString calibrationUnit;
        int translations = 0;

        bool operator==(const Inputs &other) const;
    };
    struct Outputs
    {
        QString out;
        QString text;
        QString accumulated;
        QList<MeasuredValue> values;
        int shapeMode = 0;
        double firstDimension = 0.0;
        double secondDimension = 0.0;
    };
    Inputs currentInputs(bool list) const;
    bool reuse(const Inputs &inputs, QString &out);
    void keep(Inputs &&inputs, const QString &out);
    void formatEntryUncached(const MeasureEntry &entry, QString &out);

    void filterByShowFlags(QString &line) const;
    void applyAliases(QString &line) const;
    QString aliasFor(const QString &key) const;

    double m_firstDimension = 0.0;
    double m_secondDimension = 0.0;
    QString m_text;
    QString m_accumulated;
    QList<MeasuredValue> m_values;
    // The value of the entry last formatted (kind -1 for none).
    MeasuredValue m_entryValue;
    GraphicsItemBase *m_owner;
    int m_shapeMode = 0;
    bool m_cacheValid = false;
    Inputs m_cachedInputs;
    Outputs m_cachedOutputs;
};
