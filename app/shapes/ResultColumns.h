// ResultColumns: the 16 columns of measured results, in order, as one table
// for the results table of a tab, its CSV file and the report editor's
// measurement tables: the title's text id, the name of the value in the
// shapes' measurement texts, the kind of value it holds, the placeholder of
// a report's unfilled row and how the unit joins the title in a report and
// in the CSV header.
#pragma once

#include <QString>

#include "shapes/MeasureTextFormatter.h"

namespace ResultColumns {

enum class UnitForm {
    None,    // title only
    Plain,   // "%1(%2)"
    Squared, // "%1(%2²)" in a report, "%1(%2^2)" in the CSV header
    Degrees, // "%1(°)" whatever the unit
    Radians, // "%1(rad)" whatever the unit
};

struct Column {
    const char *textId;
    const char *key; // the value's name in measurement texts; empty for the number and the name
    int kind;        // MeasureValueKind; -1 for the number and the name
    const char *placeholder;
    UnitForm reportUnit;
    UnitForm csvUnit;
};

constexpr int Count = 16;

// clang-format off
constexpr Column Table[Count] = {
    {"id_n_number",     "",             -1,                  "{no}",     UnitForm::None,    UnitForm::None},
    {"id_name",         "",             -1,                  "{name}",   UnitForm::None,    UnitForm::None},
    {"id_length",       "Len",          MeasureLength,       "{len}",    UnitForm::Plain,   UnitForm::Plain},
    {"id_distance",     "Dis",          MeasureDistance,     "{dist}",   UnitForm::Plain,   UnitForm::Plain},
    {"id_perimeter",    "CLen",         MeasurePerimeter,    "{perm}",   UnitForm::Plain,   UnitForm::Plain},
    {"id_area",         "Area",         MeasureArea,         "{area}",   UnitForm::Squared, UnitForm::Squared},
    {"id_angle",        "Angle",        MeasureAngle,        "{ang}",    UnitForm::Degrees, UnitForm::Degrees},
    {"id_radian",       "Radian",       MeasureRadian,       "{rad}",    UnitForm::Radians, UnitForm::Radians},
    {"id_width",        "Wid",          MeasureWidth,        "{width}",  UnitForm::Plain,   UnitForm::Plain},
    {"id_height",       "Hei",          MeasureHeight,       "{height}", UnitForm::Plain,   UnitForm::Plain},
    {"id_radius",       "R",            MeasureRadius,       "{r}",      UnitForm::Plain,   UnitForm::Plain},
    {"id_diameter",     "D",            MeasureDiameter,     "{diam}",   UnitForm::Plain,   UnitForm::Plain},
    {"id_position",     "Position",     MeasurePosition,     "{pos}",    UnitForm::None,    UnitForm::None},
    {"id_count",        "SerialNumber", MeasureSerialNumber, "{cnt}",    UnitForm::None,    UnitForm::None},
    // A ratio: no unit anywhere.
    {"id_eccentricity", "Eccentricity", MeasureEccentricity, "{ecc}",    UnitForm::None,    UnitForm::None},
    {"id_center_point", "Center",       MeasureCenter,       "{ctr}",    UnitForm::Plain,   UnitForm::None},
};
// clang-format on

inline bool isColumn(int column) { return column >= 0 && column < Count; }

inline QString placeholder(int column)
{
    return isColumn(column) ? QString::fromLatin1(Table[column].placeholder) : QString();
}

// The column of a kind of value; -1 for none.
inline int columnOfKind(int kind)
{
    for (int column = 2; column < Count; ++column)
        if (Table[column].kind == kind)
            return column;
    return -1;
}

} // namespace ResultColumns
