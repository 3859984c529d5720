// The calibration store in "calibration.ini": the arrays "calibrate" (ordinary
// calibrations, thirteen keys each) and "nosepieceCalibrate" (objective
// calibrations, seventeen keys), the "nosepiece" group with its
// "nosepieceData" array, and the scale-bar template of nosepiece calibrations.
// Every call opens the file afresh; nothing here is cached.
#include "foundation/SettingIni.h"

#include "foundation/IniFileFormat.h"

#include <QColor>
#include <QDebug>
#include <QSettings>

#include <cstring>

#include "foundation/CalibrateData.h"

namespace {

// Reads and writes calibrations as numbered QSettings arrays. Code that reads an array first
// bounds its size with presentArraySize, so a damaged count cannot drive a loop; readEntry and
// writeEntry then turn one array entry into a CalibrateData and back. On writing, the flag inside
// the data picks the array, while on reading a parameter picks it. The nosepiece group and the
// scale template sit beside the arrays under group names of their own, and only setting a
// nosepiece property sends a signal.
const QString CalibrateArray = QStringLiteral("calibrate");
const QString NosepieceCalibrateArray = QStringLiteral("nosepieceCalibrate");
const QString NosepieceGroupName = QStringLiteral("nosepiece");
const QString NosepieceDataArrayName = QStringLiteral("nosepieceData");
const QString ScaleTemplateGroupName = QStringLiteral("nosepieceScaleTemplate");

// The INI key is the property's name as spelled in the table, because the macro turns it into
// text; renaming a row cuts it off from values already stored. The map is built on the first call.
const QMap<int, QString> &nosepieceKeys()
{
    static const QMap<int, QString> keys = {
#define NOSEPIECE_PROPERTY(name, number, ...) {number, QStringLiteral(#name)},
#include "foundation/SettingGroupTables.def"
    };
    return keys;
}

// The array's "size" comes from the file and may be anything up to INT_MAX;
// reading that many entries would loop and allocate without end. Call right
// after beginReadArray: the result is never more than the entries the file
// actually holds (numbered sub-groups within the announced size).
int presentArraySize(const QSettings &settings, int announced, const QString &arrayName)
{
    if (announced <= 0)
        return 0;
    int present = 0;
    // Entries are numbered from 1 in the file, so index 0 lives in sub-group "1". With sub-groups
    // 1, 2 and 7 and an announced size of 5, only 1 and 2 count and the result is 2.
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        bool ok = false;
        const int number = group.toInt(&ok);
        if (ok && number >= 1 && number <= announced)
            ++present;
    }
    if (present < announced)
        qWarning().noquote() << QStringLiteral("calibration.ini: array \"%1\" announces %2 entries but holds %3; reading %3")
                                    .arg(arrayName).arg(announced).arg(present);
    return present;
}

// Gives the fallback for a missing key and for a stored colour of unknown kind, but not for text
// that names no colour: that yields an invalid QColor, which the caller receives as it is.
QColor readColor(const QSettings &settings, const QString &key, const QColor &fallback)
{
    const QVariant stored = settings.value(key);
    if (!stored.isValid())
        return fallback;
    if (stored.userType() == QMetaType::QColor) {
        // A stored colour's spec byte comes from the file unchecked; an
        // out-of-range value would be an invalid enumeration inside QColor.
        // Its first member is the colour kind (QColor::Spec), read here as a plain integer.
        int spec = 0;
        std::memcpy(&spec, stored.constData(), sizeof spec);
        if (spec < QColor::Invalid || spec > QColor::ExtendedRgb) {
            qWarning().noquote() << QStringLiteral("calibration.ini: \"%1\" holds a colour of unknown kind %2; using the default")
                                        .arg(key).arg(spec);
            return fallback;
        }
        return *static_cast<const QColor *>(stored.constData());
    }
    // A text naming a colour converts, and anything else gives an invalid colour.
    return stored.value<QColor>();
}

// One entry at the current array index. Missing keys read as the table of
// the file format says: most give empty or 0, the style keys their defaults.
CalibrateData readEntry(const QSettings &settings, bool nosepieceArray)
{
    CalibrateData data;
    data.name = settings.value("name").toString();
    data.magnification = settings.value("magnification").toString();
    data.length = settings.value("length").toDouble();
    data.unit = settings.value("unit").toString();
    data.real = settings.value("real").toDouble();
    data.pixel = settings.value("pixel").toDouble();
    data.resolution = settings.value("resolution").toString();
    data.scaleColor = readColor(settings, "scaleColor", QColor(Qt::red));
    data.scaleLineWidth = settings.value("scaleLineWidth", 1).toInt();
    data.scaleTextSize = settings.value("scaleTextSize", 13).toInt();
    data.scaleCurrentLength = settings.value("scaleCurrentLength").toString();
    data.scaleFontFamily = settings.value("scaleFontFamily").toString();
    data.scaleDecimalPrecision = settings.value("scaleDecimalPrecision", 2).toInt();
    if (nosepieceArray) {
        data.nosepieceSlot = settings.value("nosepieceSlot").toInt();
        data.af = settings.value("af").toInt();
        data.delta = settings.value("delta").toInt();
        data.isNosepiece = settings.value("isNosepiece", false).toBool();
    }
    return data;
}

// The key names must stay in step with readEntry, or a value reads back as its default. The caller
// sets the array index first; otherwise the keys land outside any entry.
void writeEntry(QSettings &settings, const CalibrateData &data, bool nosepieceArray)
{
    settings.setValue("name", data.name);
    settings.setValue("magnification", data.magnification);
    settings.setValue("length", data.length);
    settings.setValue("unit", data.unit);
    settings.setValue("real", data.real);
    settings.setValue("pixel", data.pixel);
    settings.setValue("resolution", data.resolution);
    settings.setValue("scaleColor", data.scaleColor);
    settings.setValue("scaleLineWidth", data.scaleLineWidth);
    settings.setValue("scaleTextSize", data.scaleTextSize);
    settings.setValue("scaleCurrentLength", data.scaleCurrentLength);
    settings.setValue("scaleFontFamily", data.scaleFontFamily);
    settings.setValue("scaleDecimalPrecision", data.scaleDecimalPrecision);
    if (nosepieceArray) {
        settings.setValue("nosepieceSlot", data.nosepieceSlot);
        settings.setValue("af", data.af);
        settings.setValue("delta", data.delta);
        settings.setValue("isNosepiece", data.isNosepiece);
    }
}

const QString &arrayFor(const CalibrateData &data)
{
    return data.isNosepiece ? NosepieceCalibrateArray : CalibrateArray;
}

} // namespace

QList<CalibrateData> SettingIni::getCalibrations(bool nosepiece)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    const QString &array = nosepiece ? NosepieceCalibrateArray : CalibrateArray;
    // beginReadArray runs while the arguments are being evaluated, so the array is already open
    // when presentArraySize lists its sub-groups.
    const int size = presentArraySize(settings, settings.beginReadArray(array), array);
    QList<CalibrateData> list;
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        list.append(readEntry(settings, nosepiece));
    }
    settings.endArray();
    return list;
}

// Appends by reading the present size, closing the array and opening it again for writing, one
// entry larger. With three entries the array is announced as 4 and index 3 is filled, which the
// file stores as sub-group 4.
bool SettingIni::addCalibration(const CalibrateData &data)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    const QString &array = arrayFor(data);
    const int size = presentArraySize(settings, settings.beginReadArray(array), array);
    settings.endArray();
    settings.beginWriteArray(array, size + 1);
    settings.setArrayIndex(size);
    writeEntry(settings, data, data.isNosepiece);
    settings.endArray();
    return true;
}

bool SettingIni::updateCalibration(const CalibrateData &data, int index)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    const QString &array = arrayFor(data);
    const int size = presentArraySize(settings, settings.beginReadArray(array), array);
    settings.endArray();
    // An index out of range, which includes any index into an empty array, writes nothing and
    // still gives true.
    if (index < 0 || index >= size)
        return true;
    settings.beginWriteArray(array, size);
    settings.setArrayIndex(index);
    writeEntry(settings, data, data.isNosepiece);
    settings.endArray();
    return true;
}

// Saves the ordinary calibrations as one list. The isNosepiece flag of the items is ignored, so
// everything lands in "calibrate" with thirteen keys.
void SettingIni::saveCalibrations(QList<CalibrateData> list)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    // The new size is what bounds later reads: saving two entries over five leaves sub-groups 3 to
    // 5 in the file, but readers stop after 2. An empty list sets the size to 0.
    settings.beginWriteArray(CalibrateArray, list.size());
    for (int i = 0; i < list.size(); ++i) {
        settings.setArrayIndex(i);
        writeEntry(settings, list.at(i), false);
    }
    settings.endArray();
}

// Drops each ordinary calibration whose display text equals the given one, duplicates included, by
// collecting the rest and rewriting the array. Nosepiece calibrations are not searched.
bool SettingIni::removeCalibration(const QString &displayText)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());

    // The surviving entries are copied key by key as stored, so a key that
    // was missing stays missing (and keeps reading as its default) instead of
    // being rewritten as an invalid colour or a zero width.
    QList<QMap<QString, QVariant>> kept;
    const int size = presentArraySize(settings, settings.beginReadArray(CalibrateArray), CalibrateArray);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        if (calibrateDisplayText(readEntry(settings, false)) == displayText)
            continue;
        QMap<QString, QVariant> entry;
        const QStringList keys = settings.childKeys();
        for (const QString &key : keys)
            entry.insert(key, settings.value(key));
        kept.append(entry);
    }
    settings.endArray();

    // The old array goes as a whole before the shorter one is written; otherwise old keys could
    // show through in entries that lack them. It must be closed first, because remove works
    // relative to the open group.
    settings.remove(CalibrateArray);
    settings.beginWriteArray(CalibrateArray, kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        settings.setArrayIndex(i);
        const QMap<QString, QVariant> &entry = kept.at(i);
        for (auto it = entry.cbegin(); it != entry.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    settings.endArray();
    return kept.size() < size;
}

void SettingIni::clearCalibrations()
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    settings.remove(CalibrateArray);
}

// The similar names do not clash: remove takes a key or group by its full name, so "nosepiece" and
// "nosepieceScaleTemplate" stay.
void SettingIni::clearNosepieceCalibrations()
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    settings.remove(NosepieceCalibrateArray);
}

// The lens map always gives true, with an empty map when nothing is stored. For the other
// properties a missing or unknown key gives false and leaves value untouched.
bool SettingIni::getNosepieceProperty(NosepieceProperty property, QVariant &value)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    settings.beginGroup(NosepieceGroupName);
    if (property == NosepieceProperty::NosepieceData) {
        QMap<int, double> magnifications;
        const int size = presentArraySize(settings, settings.beginReadArray(NosepieceDataArrayName),
                                          NosepieceDataArrayName);
        for (int i = 0; i < size; ++i) {
            settings.setArrayIndex(i);
            magnifications.insert(settings.value("lensIndex").toInt(),
                                  settings.value("magnification").toDouble());
        }
        settings.endArray();
        value = QVariant::fromValue(magnifications);
        return true;
    }
    const QString key = nosepieceKeys().value(static_cast<int>(property));
    if (key.isEmpty() || !settings.contains(key))
        return false;
    value = settings.value(key);
    return true;
}

// The inner block ends the settings object before the signal, so a slot that reads the property
// again finds the new value.
void SettingIni::setNosepieceProperty(NosepieceProperty property, const QVariant &value)
{
    {
        QSettings settings(settled(File::Calibration), IniFileFormat::format());
        settings.beginGroup(NosepieceGroupName);
        if (property == NosepieceProperty::NosepieceData) {
            const QMap<int, double> magnifications = value.value<QMap<int, double>>();
            settings.beginWriteArray(NosepieceDataArrayName, magnifications.size());
            int i = 0;
            // Array positions follow the map's ascending keys and not the lens index: lenses 0 and
            // 3 become entries 0 and 1.
            for (auto it = magnifications.cbegin(); it != magnifications.cend(); ++it, ++i) {
                settings.setArrayIndex(i);
                settings.setValue("lensIndex", it.key());
                // Stored as text with two decimals, so 4 becomes "4.00" and 1.256 becomes "1.26";
                // the signal still carries the unrounded value.
                settings.setValue("magnification", QString::number(it.value(), 'f', 2));
            }
            settings.endArray();
        } else {
            const QString key = nosepieceKeys().value(static_cast<int>(property));
            // A number without a key writes nothing, yet the signal below still goes out.
            if (!key.isEmpty())
                settings.setValue(key, value);
        }
        settings.endGroup();
    }
    // No cache: every call is written and signalled, changed or not.
    Q_EMIT nosepiecePropertyChanged(property, value);
}

bool SettingIni::getNosepieceScaleTemplate(CalibrateData &data)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    settings.beginGroup(ScaleTemplateGroupName);
    // setNosepieceScaleTemplate always writes this key, so its absence means no template was
    // saved. In that case data stays as the caller passed it.
    if (!settings.contains("scaleColor"))
        return false;
    data.scaleColor = readColor(settings, "scaleColor", QColor(Qt::red));
    data.scaleLineWidth = settings.value("scaleLineWidth", 1).toInt();
    data.scaleTextSize = settings.value("scaleTextSize", 13).toInt();
    data.scaleFontFamily = settings.value("scaleFontFamily", QStringLiteral("Arial")).toString();
    data.scaleDecimalPrecision = settings.value("scaleDecimalPrecision", 2).toInt();
    return true;
}

// Only these five appearance keys form the template; the name, lengths and resolution of the given
// calibration are not stored.
void SettingIni::setNosepieceScaleTemplate(const CalibrateData &data)
{
    QSettings settings(settled(File::Calibration), IniFileFormat::format());
    settings.beginGroup(ScaleTemplateGroupName);
    settings.setValue("scaleColor", data.scaleColor);
    settings.setValue("scaleLineWidth", data.scaleLineWidth);
    settings.setValue("scaleTextSize", data.scaleTextSize);
    settings.setValue("scaleFontFamily", data.scaleFontFamily);
    settings.setValue("scaleDecimalPrecision", data.scaleDecimalPrecision);
    settings.endGroup();
}
