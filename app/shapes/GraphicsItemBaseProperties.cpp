// Display properties: how a new shape takes its kind's drawing settings.
// Every kind's keys are its prefix plus a suffix; the kinds, their prefixes
// and the extra steps of each are one table (KindStyles).
#include "shapes/GraphicsItemBase.h"

#include "constants/DrawType.h"
#include "foundation/SettingIni.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsLineItem>
#include <QHash>

namespace {

// The straight-line step of the standard sequence.
enum LineStep { NoLineStep, FullLineStep, ThreePointStep };

// Flags stored directly after the base values.
enum FlagStep { StackedClosing, ShowAuxiliary, Cumulative, CentreBeforeLabel };

// One row of the style table, read by applyKindStyle. Rows are filled by position, so a new field
// must go where every row still lines up, or at the end with a default as underline has. The
// columns only say which keys exist and which extra steps run; the values come from the shape's
// two property maps.
struct KindStyle
{
    // Kinds in one list share all their settings: DrawRect and DrawCustomRect both read the Rect
    // keys.
    QList<int> drawTypes;
    const char *prefix;
    QStringList showSuffixes;
    bool fill;
    LineStep lineStep;
    QList<FlagStep> flags;
    bool centre; // ShowCenter (unscaled) to the show-centre flag, last
    // Replaced by the rows whose underline key is spelt differently: an arc reads ArcTextUnderArc,
    // a circle CircleTextUnderline.
    const char *underline = "TextUnderline";
};

const QList<KindStyle> &kindStyles()
{
    // Built on the first call and kept for the whole run. styleOf hands out pointers into this
    // list, so it must stay constant.
    static const QList<KindStyle> styles = {
        {{DrawLine, DrawSegmentedLine, DrawSegmentedVLine, DrawSegmentedHLine, DrawGetLineLength},
         "Line", {"ShowLength"}, false, FullLineStep, {}, false},
        {{DrawThreePointLine}, "ThreePointLine", {"ShowLength"}, false, ThreePointStep, {}, false},
        {{DrawHLine}, "HLine", {"ShowLength"}, false, FullLineStep, {}, false},
        {{DrawVLine}, "VLine", {"ShowLength"}, false, FullLineStep, {}, false},
        {{DrawAnyLine}, "AnyLine", {"ShowLength", "ShowArea"}, false, NoLineStep, {StackedClosing}, false},
        {{DrawPar}, "ParLine", {"ShowLength", "ShowDistance"}, false, NoLineStep, {}, false},
        {{DrawFourPointParLine}, "FourPointParLine", {"ShowDistance"}, false, NoLineStep, {ShowAuxiliary}, false},
        {{DrawAnyPar},
         "AnyParLine", {"ShowDistance", "ShowLength"}, false, NoLineStep, {ShowAuxiliary, Cumulative}, false},
        {{DrawVer}, "VerLine", {"ShowDistance", "ShowLength"}, false, NoLineStep, {ShowAuxiliary}, false},
        {{DrawFourPointVerLine}, "FourPointVerLine", {"ShowLength"}, false, NoLineStep, {ShowAuxiliary}, false},
        {{DrawAnyVerLine}, "AnyVerLine", {"ShowDistance", "ShowLength"}, false, NoLineStep, {ShowAuxiliary}, false},
        {{DrawFourAng}, "FourAngle", {"ShowAngle"}, false, NoLineStep, {}, false, "TextUnderFourAngle"},
        {{DrawThreeAng}, "ThreeAngle", {"ShowAngle"}, false, NoLineStep, {}, false, "TextUnderThreeAngle"},
        {{DrawRect, DrawCustomRect},
         "Rect", {"ShowWidth", "ShowHeight", "ShowPerimeter", "ShowArea", "ShowCenter"}, true, NoLineStep,
         {}, true},
        {{DrawThreePointRect},
         "ThreePointRect", {"ShowWidth", "ShowHeight", "ShowPerimeter", "ShowArea", "ShowCenter"}, true,
         NoLineStep, {}, true},
        {{DrawArc}, "Arc", {"ShowRadian", "ShowPerimeter", "ShowRadius"}, true, NoLineStep, {}, false, "TextUnderArc"},
        {{DrawCir},
         "Circle", {"ShowRadius", "ShowDiameter", "ShowPerimeter", "ShowArea", "ShowCenter"}, true, NoLineStep,
         {}, true},
        {{DrawRadiusCir},
         "RadiusCircle", {"ShowRadius", "ShowDiameter", "ShowPerimeter", "ShowArea", "ShowCenter"}, true,
         NoLineStep, {}, true},
        {{DrawDiameterCir},
         "DiameterCircle", {"ShowRadius", "ShowDiameter", "ShowPerimeter", "ShowArea", "ShowCenter"}, true,
         NoLineStep, {}, true},
        {{DrawTwoPointEllipse},
         "TwoPointEllipse", {"ShowDiameter", "ShowPerimeter", "ShowArea", "ShowEccentricity"}, true,
         NoLineStep, {}, false},
        {{DrawThreePointEllipse},
         "ThreePointEllipse", {"ShowDiameter", "ShowPerimeter", "ShowArea", "ShowEccentricity"}, true,
         NoLineStep, {}, false},
        {{DrawFivePointEllipse},
         "FivePointEllipse", {"ShowDiameter", "ShowPerimeter", "ShowArea", "ShowEccentricity"}, true,
         NoLineStep, {}, false},
        {{DrawPoly}, "Poly", {"ShowPerimeter", "ShowArea"}, true, NoLineStep, {}, false},
        {{DrawLCir}, "LineCircle", {"ShowLength", "ShowRadius", "ShowPerimeter", "ShowArea", "ShowCenter"}, true,
         NoLineStep, {}, true},
        {{DrawTCir},
         "TwoCircle", {"ShowDistance", "ShowRadius", "ShowPerimeter", "ShowArea"}, true, NoLineStep, {}, false},
        {{DrawFourPointTCir},
         "FourPointTwoCircle", {"ShowDistance", "ShowRadius", "ShowPerimeter", "ShowArea"}, true, NoLineStep,
         {}, false},
        {{DrawCCir}, "CircleCenterLine",
         {"ShowLength", "ShowRadius", "ShowPerimeter", "ShowArea", "ShowDistance", "ShowCenter"}, true, NoLineStep,
         {ShowAuxiliary, CentreBeforeLabel}, false},
        {{DrawFourPointConcentricCir},
         "FourPointConcentricCircle", {"ShowRadius", "ShowPerimeter", "ShowArea", "ShowDistance", "ShowCenter"},
         true, NoLineStep, {}, true},
        {{DrawCenterRadiusConcentricCir},
         "CenterRadiusConcentricCircle", {"ShowRadius", "ShowPerimeter", "ShowArea", "ShowCenter"}, true,
         NoLineStep, {}, true},
        {{DrawAnyPointConcentricCir},
         "AnyPointConcentricCircle", {"ShowRadius", "ShowPerimeter", "ShowArea", "ShowCenter"}, true,
         NoLineStep, {}, true},
    };
    return styles;
}

// Show suffix -> the value kind it switches.
int showKind(const QString &suffix)
{
    // A show suffix added to the style table needs an entry here too; without one applyKindStyle
    // would pass -1 to setShowValue.
    static const QHash<QString, int> kinds = {
        {"ShowLength", MeasureLength},     {"ShowDistance", MeasureDistance}, {"ShowRadius", MeasureRadius},
        {"ShowPerimeter", MeasurePerimeter}, {"ShowArea", MeasureArea},      {"ShowEccentricity", MeasureEccentricity},
        {"ShowWidth", MeasureWidth},       {"ShowHeight", MeasureHeight},     {"ShowRadian", MeasureRadian},
        {"ShowDiameter", MeasureDiameter}, {"ShowAngle", MeasureAngle},       {"ShowPosition", MeasurePosition},
        {"ShowCenter", MeasureCenter},     {"ShowSeriaNumber", MeasureSerialNumber},
    };
    return kinds.value(suffix, -1);
}

// Drawing key number of an INI key name; -1 when there is none.
int keyNumber(const QString &name)
{
    // Inverts SettingIni::drawKey once, by asking for the name of each number from 0 to 999.
    // Numbers without a name are left out, a key numbered 1000 or more would not be found, and if
    // two numbers shared a name the higher one would win.
    static const QHash<QString, int> numbers = [] {
        QHash<QString, int> n;
        for (int i = 0; i < 1000; ++i) {
            const QString key = SettingIni::drawKey(static_cast<DrawProperty>(i));
            if (!key.isEmpty())
                n.insert(key, i);
        }
        return n;
    }();
    return numbers.value(name, -1);
}

// The first row listing the kind wins, so a kind belongs in one row only. Null means the kind has
// no row.
const KindStyle *styleOf(int drawType)
{
    for (const KindStyle &style : kindStyles()) {
        if (style.drawTypes.contains(drawType))
            return &style;
    }
    return nullptr;
}

} // namespace

// A missing key reads as an invalid value, which the setters ignore. The
// key numbers are looked up once per prefix and suffix: every shape made
// reads some thirty keys, and joining and looking up their names each time
// was a twentieth of opening a document of thousands of shapes. Prefixes
// and suffixes are literals (of the style table and of this file), so
// their addresses name them; the show suffixes, strings of the table, are
// named by their text.
template <typename Suffix>
static QVariant keyValue(const QMap<int, QVariant> &map, const char *prefix, Suffix suffix)
{
    // Each thread has its own cache, so no lock is needed, and each suffix type has its own too:
    // literals are compared by address, QString suffixes by text.
    thread_local QHash<QPair<const char *, Suffix>, int> numbers;
    const QPair<const char *, Suffix> name(prefix, suffix);
    auto it = numbers.constFind(name);
    // A name without a key number is cached as -1 like any other result, so the failed search is
    // not repeated. The map lookup then yields an invalid QVariant, provided the map holds no
    // entry at -1.
    if (it == numbers.cend())
        it = numbers.insert(name, keyNumber(QLatin1String(prefix) + QString(suffix)));
    return map.value(*it);
}

// Draws on two maps: the scaled values go through the setters, then the unscaled ones are written
// straight into the base fields. The order matters, since the guide pen copies the finished line
// pen and the base fields must have the last word over the setters. A kind without a row is left
// untouched.
void GraphicsItemBase::applyKindStyle()
{
    const KindStyle *style = styleOf(typeId());
    if (!style)
        return;
    const char *p = style->prefix;
    const QMap<int, QVariant> &s = m_scaledProperties;
    const QMap<int, QVariant> &u = m_properties;

    // Unlike the setters that take the raw value, this converts first, so a missing key switches
    // the value off.
    for (const QString &suffix : style->showSuffixes)
        setShowValue(showKind(suffix), keyValue(s, p, suffix).toBool());
    setLineColor(keyValue(s, p, "Color"));
    setLineWidth(keyValue(s, p, "Width"), false);
    setLineStyle(keyValue(s, p, "Style"));
    setTextColor(keyValue(s, p, "TextColor"));
    setTextSize(keyValue(s, p, "TextSize"));
    setTextBold(keyValue(s, p, "TextBold"));
    setTextItalic(keyValue(s, p, "TextItalics"));
    setTextUnderline(keyValue(s, p, style->underline));
    setTextBackgroundVisible(keyValue(s, p, "ShowTextBackground"));
    setTextBackgroundColor(keyValue(s, p, "TextBackgroundColor"));
    setTextBorderVisible(keyValue(s, p, "TextBorder"));
    setTextBorderStyle(keyValue(s, p, "TextBorderStyle"));
    if (style->fill) {
        // FillTransparency is used as the alpha, so 255 is opaque and 0, also the result of a
        // missing key, is invisible. A missing colour stays invalid and gets no alpha, but is
        // still passed on.
        QColor fill = keyValue(s, p, "FillColor").value<QColor>();
        if (fill.isValid())
            fill.setAlpha(keyValue(s, p, "FillTransparency").toInt());
        setFillColor(fill);
    }
    // The points have no colour key of their own here and follow the line colour.
    setPointColor(keyValue(s, p, "Color"));

    if (style->lineStep == FullLineStep) {
        setPointShape(keyValue(s, p, "PointShape").toInt());
        setShowPoints(keyValue(s, p, "ShowArrow").toBool());
        m_showAuxiliaryLine = keyValue(s, p, "ShowAuxiliaryLine").toBool();
        m_guideLineMode = keyValue(s, p, "ShowPaintGuideLine").toInt();
        m_auxiliaryLineLength = keyValue(s, p, "AuxiliaryLineLength").toInt();
    } else if (style->lineStep == ThreePointStep) {
        m_auxiliaryLineLength = 1.0;
    }
    if (style->lineStep != NoLineStep) {
        // Must come after the line colour, width and style are set, because the guides get a copy
        // of the pen as it is now.
        setGuidePen(m_linePen);
        setGuidesVisible(false);
    }

    // The same keys as above, now from the unscaled map: a circle's CircleWidth goes scaled to
    // setLineWidth and unscaled into m_lineWidth.
    m_lineWidth = keyValue(u, p, "Width").toInt();
    m_textSize = keyValue(u, p, "TextSize").toDouble();

    // The flags differ in their source: ShowAuxiliary reads the scaled map, the other three the
    // unscaled one.
    for (FlagStep flag : style->flags) {
        if (flag == StackedClosing)
            m_stackedClosingLength = keyValue(u, p, "StackedClosingLength").toBool();
        else if (flag == ShowAuxiliary)
            m_showAuxiliaryLine = keyValue(s, p, "ShowAuxiliaryLine").toBool();
        else if (flag == Cumulative)
            m_cumulativeMode = keyValue(u, p, "ShowCumulativeMode").toBool();
        else if (flag == CentreBeforeLabel)
            m_showCenter = keyValue(u, p, "ShowCenter").toBool();
    }
    if (m_label) {
        // These two options default to on when their key is missing, whereas a plain toBool would
        // turn them off. Slot 0 is the serial number, slot 1 the data type, and slot 2 is on for
        // every label.
        const QVariant dataType = keyValue(s, p, "ShowDataType");
        const QVariant serial = keyValue(s, p, "ShowSeriaNumber");
        m_labelOptions[1] = dataType.isValid() ? dataType.toBool() : true;
        m_labelOptions[0] = serial.isValid() ? serial.toBool() : true;
        m_labelOptions[2] = true;
    }
    // ShowCenter serves twice: as a show suffix it switches the centre value, here it sets the
    // flag. DrawCCir has false in this column because its CentreBeforeLabel flag has already done
    // this.
    if (style->centre)
        m_showCenter = keyValue(u, p, "ShowCenter").toBool();
}

// Reads its keys by number, without the style table, but keeps the same order: scaled values
// through the setters, then the unscaled width into m_lineWidth. Line and points share one colour.
void GraphicsItemBase::applyCalibrationStyle()
{
    const int colour = static_cast<int>(DrawProperty::CalibrationLineColor);
    const int width = static_cast<int>(DrawProperty::CalibrationLineWidth);
    setLineColor(m_scaledProperties.value(colour));
    setLineWidth(m_scaledProperties.value(width), false);
    setPointColor(m_scaledProperties.value(colour));
    m_lineWidth = m_properties.value(width).toInt();
}
