// DrawGraphicsInfo: the option tables (key name, property index, control,
// read default) and the index access over the named fields.
#include "dialogs/DrawGraphicsInfo.h"

namespace {

using Info = DrawGraphicsInfo;

struct OptionRow
{
    const char *key;
    int propertyIndex;
    const char *control;
    QVariant readDefault;
};

// One row per option, in declared order.
const OptionRow &row(int option)
{
    static const QColor red(255, 0, 0, 255);
    static const OptionRow rows[Info::OptionCount] = {
        {"ShowLength", 0, "showLength_checkBox", true},
        {"ShowWidth", 2, "showWidth_checkBox", true},
        {"ShowHeight", 3, "showHeight_checkBox", true},
        {"ShowRadian", 5, "showRadian_checkBox", true},
        {"ShowRadius", 4, "showRadius_checkBox", true},
        {"ShowDiameter", 6, "showDiameter_checkBox", true},
        {"ShowPerimeter", 7, "showPerimeter_checkBox", true},
        {"ShowArea", 8, "showArea_checkBox", true},
        {"ShowDistance", 1, "showDistance_checkBox", true},
        {"TextUnderline", 28, "underline_btn", false},
        {"StackedClosingLength", 13, "stackedClosingLength_checkBox", false},
        {"ShowEccentricity", 11, "showEccentricity_checkBox", true},
        {"ShowCenter", 12, "showCenter_checkBox", true},
        {"ShowAngle", 9, "showAngle_checkBox", true},
        {"ShowPosition", 10, "showPosition_checkBox", true},
        {"ShowSeriaNumber", 16, "showSeriaNumber_checkBox", true},
        {"ShowDataType", 17, "showDataType_checkBox", true},
        {"ShowAuxiliaryLine", 14, "showReferenceGuideLine_checkBox", true},
        {"ShowCumulativeMode", 15, "cumulative_checkBox", true},
        {"ShowArrow", 20, "showArrow_checkBox", false},
        {"ShowTextBackground", 29, "textBackground_checkBox", false},
        {"TextBorder", 31, "border_checkBox", false},
        {"TextBold", 26, "bold_btn", false},
        {"TextItalics", 27, "italics_btn", false},
        {"Color", 21, "lineColor_tBtn", red},
        {"TextColor", 24, "textColor_tBtn", red},
        {"FillColor", 33, "fillColor_tBtn", red},
        {"TextBackgroundColor", 30, "textBackgroundColor_tBtn", red},
        {"Style", 23, "lineStyle_lineStylecomboBox", 1},
        {"PointShape", 35, "arrowType_arrowTypeComboBox", 2},
        {"TextBorderStyle", 32, "borderStyle_lineStylecomboBox", 1},
        // Absent widths read 9 and absent guide modes 1, unlike the record's
        // own defaults.
        {"Width", 22, "lineWidth_spinBox", 9},
        {"TextSize", 25, "textWidth_spinBox", 13},
        {"AuxiliaryLineLength", 19, "auxiliaryLineLength_comboBox", 0},
        {"FillTransparency", 34, "transparency_slider", 0},
        {"ShowPaintGuideLine", 18, "paintGuideLine_comboBox", 1},
    };
    return rows[option];
}

DrawOption<bool> Info::*const BoolFields[Info::BoolCount] = {
    &Info::showLength, &Info::showWidth, &Info::showHeight, &Info::showRadian, &Info::showRadius,
    &Info::showDiameter, &Info::showPerimeter, &Info::showArea, &Info::showDistance, &Info::textUnderline,
    &Info::stackedClosingLength, &Info::showEccentricity, &Info::showCenter, &Info::showAngle,
    &Info::showPosition, &Info::showSeriaNumber, &Info::showDataType, &Info::showAuxiliaryLine,
    &Info::showCumulativeMode, &Info::showArrow, &Info::showTextBackground, &Info::textBorder, &Info::textBold,
    &Info::textItalics,
};
DrawOption<QColor> Info::*const ColorFields[Info::ColorCount] = {
    &Info::color, &Info::textColor, &Info::fillColor, &Info::textBackgroundColor,
};
DrawOption<int> Info::*const IntFields[Info::OptionCount - Info::BoolCount - Info::ColorCount] = {
    &Info::style, &Info::pointShape, &Info::textBorderStyle, &Info::width, &Info::textSize,
    &Info::auxiliaryLineLength, &Info::fillTransparency, &Info::showPaintGuideLine,
};

constexpr int FirstInt = Info::BoolCount + Info::ColorCount;

} // namespace

QWidget *&DrawGraphicsInfo::widgetAt(int option)
{
    if (option < BoolCount)
        return (this->*BoolFields[option]).widget;
    if (option < FirstInt)
        return (this->*ColorFields[option - BoolCount]).widget;
    return (this->*IntFields[option - FirstInt]).widget;
}

bool &DrawGraphicsInfo::enabledAt(int option)
{
    if (option < BoolCount)
        return (this->*BoolFields[option]).enabled;
    if (option < FirstInt)
        return (this->*ColorFields[option - BoolCount]).enabled;
    return (this->*IntFields[option - FirstInt]).enabled;
}

bool DrawGraphicsInfo::isEnabled(int option) const
{
    return const_cast<DrawGraphicsInfo *>(this)->enabledAt(option);
}

QVariant DrawGraphicsInfo::valueAt(int option) const
{
    if (option < BoolCount)
        return (this->*BoolFields[option]).value;
    if (option < FirstInt)
        return (this->*ColorFields[option - BoolCount]).value;
    return (this->*IntFields[option - FirstInt]).value;
}

void DrawGraphicsInfo::setValueAt(int option, const QVariant &value)
{
    if (option < BoolCount)
        (this->*BoolFields[option]).value = value.toBool();
    else if (option < FirstInt)
        // A stored colour variant gives its colour name; other text that is
        // no colour name gives an invalid colour.
        (this->*ColorFields[option - BoolCount]).value = QColor(value.toString());
    else
        (this->*IntFields[option - FirstInt]).value = value.toInt();
}

QString DrawGraphicsInfo::keyName(int option) { return QLatin1String(row(option).key); }
int DrawGraphicsInfo::propertyIndex(int option) { return row(option).propertyIndex; }
QVariant DrawGraphicsInfo::readDefault(int option) { return row(option).readDefault; }
QString DrawGraphicsInfo::controlName(int option) { return QLatin1String(row(option).control); }
