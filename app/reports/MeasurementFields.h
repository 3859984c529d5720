// The 16 measurement fields of the report editor's measurement table, in
// column order: the header text id, the placeholder of the unfilled row and
// how the unit joins the title.
#pragma once

#include <QString>

namespace MeasurementFields {

enum class UnitForm {
    None,       // title only
    Plain,      // "%1(%2)"
    Squared,    // "%1(%2²)"
    Degrees,    // "%1(°)" whatever the unit
    Radians,    // "%1(rad)" whatever the unit
};

struct Field {
    const char *textId;
    const char *placeholder;
    UnitForm unitForm;
};

constexpr int Count = 16;

// clang-format off
constexpr Field Table[Count] = {
    {"id_n_number",      "{no}",     UnitForm::None},
    {"id_name",          "{name}",   UnitForm::None},
    {"id_length",        "{len}",    UnitForm::Plain},
    {"id_distance",      "{dist}",   UnitForm::Plain},
    {"id_perimeter",     "{perm}",   UnitForm::Plain},
    {"id_area",          "{area}",   UnitForm::Squared},
    {"id_angle",         "{ang}",    UnitForm::Degrees},
    {"id_radian",        "{rad}",    UnitForm::Radians},
    {"id_width",         "{width}",  UnitForm::Plain},
    {"id_height",        "{height}", UnitForm::Plain},
    {"id_radius",        "{r}",      UnitForm::Plain},
    {"id_diameter",      "{diam}",   UnitForm::Plain},
    {"id_position",      "{pos}",    UnitForm::None},
    {"id_count",         "{cnt}",    UnitForm::None},
    {"id_eccentricity",  "{ecc}",    UnitForm::None},
    {"id_center_point",  "{ctr}",    UnitForm::Plain},
};
// clang-format on

inline bool isField(int field) { return field >= 0 && field < Count; }

inline QString placeholder(int field)
{
    return isField(field) ? QString::fromLatin1(Table[field].placeholder) : QString();
}

} // namespace MeasurementFields
