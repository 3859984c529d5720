// The display-name tables and the three lookups over them. The order of the
// rows matters: the first matching row wins for labels and units, and display
// names are checked against every row in turn.
#include "foundation/DisplayNames.h"

#include "foundation/TranslationManager.h"

#include <cstddef>

namespace {

constexpr DisplayNameRow kMeasureLabels[] = {
    {"CLen", "id_cLen"},
    {"Len", "id_len"},
    {"Wid", "id_wid"},
    {"Hei", "id_hei"},
    {"Dis", "id_dis"},
    {"Area", "id_area"},
    {"Radian", "id_radian"},
    {"R", "id_R"},
    {"D", "id_d"},
    {"Angle", "id_angle"},
    {"Pos", "id_pos"},
    {"Num", "id_num"},
    {"Eccentricity", "id_eccentricity"},
    {"Center", "id_center_point"},
};

// "\u00C5" is the angstrom sign's letter form, "\u03BC" the Greek small mu.
constexpr DisplayNameRow kUnitNames[] = {
    {"pm", "id_picometer"},
    {"\u00C5", "id_angstrom_symbol"},
    {"nm", "id_nanometer"},
    {"\u03BCm", "id_micrometer"},
    {"mm", "id_millimeter"},
    {"cm", "id_centimeter"},
    {"m", "id_meter"},
    {"mil", "id_mil"},
    {"inch", "id_inch"},
};

constexpr DisplayNameRow kDisplayNames[] = {
    {"Point1", "id_point1"},
    {"Point2", "id_point2"},
    {"Point3", "id_point3"},
    {"Point4", "id_point4"},
    {"Point5", "id_point5"},
    {"Point6", "id_point6"},
    {"Position", "id_position"},
    {"SerialNumber", "id_serial_number"},
    {"Line", "id_line_upper"},
    {"HLine", "id_hLine"},
    {"VLine", "id_vLine"},
    {"ThreePointLine", "id_three_point_line"},
    {"ParLine", "id_par_line"},
    {"Par", "id_par"},
    {"FourPointParLine", "id_four_point_par_line"},
    {"AnyPar", "id_any_par"},
    {"AnyParLine", "id_any_par_line"},
    {"VerLine", "id_ver_line"},
    {"FourPointVerLine", "id_four_point_ver_line"},
    {"AnyVerLine", "id_any_ver_line"},
    {"Ver", "id_ver"},
    {"TCir", "id_t_cir"},
    {"TwoCircle", "id_two_circle"},
    {"FourPointTwoCircle", "id_four_point_two_circle"},
    {"FourPointTCir", "id_four_pointtcir"},
    {"LCir", "id_l_cir"},
    {"LineCircle", "id_line_circle"},
    {"CCir", "id_c_cir"},
    {"CircleCenterLine", "id_circle_center_line"},
    {"Rect", "id_rect"},
    {"ThreePointRect", "id_three_point_rect"},
    {"Poly", "id_poly"},
    {"AnyLine", "id_any_line"},
    {"Cir", "id_cir"},
    {"Circle", "id_circle_upper"},
    {"RadiusCir", "id_radius_cir"},
    {"RadiusCircle", "id_radius_circle"},
    {"DiameterCir", "id_diameter_cir"},
    {"DiameterCircle", "id_diameter_circle"},
    {"Arc", "id_arc"},
    {"FourPointConcentricCir", "id_four_point_concentric_cir"},
    {"FourPointConcentricCircle", "id_four_point_concentric_circle"},
    {"CenterRadiusConcentricCir", "id_center_radius_concentric_cir"},
    {"CenterRadiusConcentricCircle", "id_center_radius_concentric_circle"},
    {"AnyPointConcentricCircle", "id_any_point_concentric_circle"},
    {"AnyPointConcentricCir", "id_any_point_concentric_cir"},
    {"TwoPointEllipse", "id_two_point_ellipse"},
    {"FourAng", "id_four_ang"},
    {"ThreeAng", "id_three_ang"},
    {"ThreeAngle", "id_three_angle"},
    {"Count", "id_count"},
    {"Pos", "id_pos"},
    {"MarkArrow", "id_mark_arrow"},
    {"MarkAnyLine", "id_mark_any_line"},
    {"MarkCir", "id_mark_cir"},
    {"MarkRect", "id_mark_rect"},
    {"MeasureScale", "id_measure_scale"},
    {"LText", "id_l_text"},
    {"ShowLength", "id_show_length"},
    {"ShowAuxiliaryLine", "id_show_auxiliary_line"},
    {"ShowDistance", "id_show_distance"},
    {"ShowPerimeter", "id_show_perimeter"},
    {"ShowRadius", "id_show_radius"},
    {"ShowDiameter", "id_show_diameter"},
    {"ShowArea", "id_show_area"},
    {"ShowWidth", "id_show_width"},
    {"ShowHeight", "id_show_height"},
    {"ShowRadian", "id_show_radian"},
    {"ShowAngle", "id_show_angle"},
    {"ShowPosition", "id_show_position"},
    {"ShowSerialNumber", "id_show_serial_number"},
    {"ShowEccentricity", "id_show_eccentricity"},
    {"ShowCenterPoint", "id_show_center_point"},
    {"Length", "id_length"},
    {"Distance", "id_distance"},
    {"Perimeter", "id_perimeter"},
    {"Radius", "id_radius"},
    {"Diameter", "id_diameter"},
    {"Area", "id_area"},
    {"Width", "id_width"},
    {"Height", "id_height"},
    {"Radian", "id_radian"},
    {"Angle", "id_angle"},
    {"Color", "id_color"},
    {"LineWidth", "id_line_width"},
    {"FillColor", "id_fill_color"},
    {"Style", "id_style"},
    {"Nnumber", "id_n_number"},
    {"Name", "id_name"},
    {"Eccentricity", "id_eccentricity"},
    {"ThreePointEllipse", "id_three_point_ellipse"},
    {"FivePointEllipse", "id_five_point_ellipse"},
    {"Total", "id_total"},
    {"Mean", "id_mean"},
    {"Standard Deviation", "id_standard_deviation"},
    {"Maximun", "id_maximum"},
    {"Minimun", "id_minimum"},
    {"Sample Standard Deviation", "id_sample_standard_deviation"},
    {"Hide", "id_hide"},
    {"ShowOnSelect", "id_show_on_select"},
    {"AlwaysShow", "id_always_show"},
    {"ShowOnDraw", "id_show_on_draw"},
    {"Show", "id_show"},
    {"Stacked closing length", "id_stacked_closing_length1"},
    {"DataType", "id_data_type"},
    {"ReferenceGuideLine", "id_reference_guide_line"},
    {"Cumulative Mode", "id_measureItemControl_cumulative_mode"},
    {"PaintGuideLine", "id_paint_guide_line"},
    {"Line Type", "id_line_type"},
    {"AuxiliaryLineLength", "id_auxiliary_line_length"},
    {"Arrow", "id_arrow"},
    {"Text", "id_text"},
    {"Size", "id_size"},
    {"Background", "id_background"},
    {"Border", "id_border"},
    {"Fill", "id_fill"},
    {"Transparency", "id_transparency"},
    {"CLen", "id_cLen"},
    {"Len", "id_len"},
    {"Wid", "id_wid"},
    {"Hei", "id_hei"},
    {"Dis", "id_dis"},
    {"Radian", "id_radian"},
    {"R", "id_R"},
    {"D", "id_d"},
    {"Arrow Type", "id_arrow_type"},
    {"SegmentedLine", "id_segmented_line"},
    {"SegmentedHLine", "id_segmented_h_line"},
    {"SegmentedVLine", "id_segmented_v_line"},
    {"Center", "id_center_point"},
    {"No.", "id_number_label"},
};

QString translated(const DisplayNameRow &row)
{
    return TranslationManager::instance()->translate(QString::fromLatin1(row.textId));
}

// A table with its keys as QStrings, built on first use.
struct NameTable
{
    QVector<DisplayNameRow> rows;
    QVector<QString> keys;

    template<std::size_t N>
    explicit NameTable(const DisplayNameRow (&table)[N])
    {
        for (const DisplayNameRow &row : table) {
            rows << row;
            keys << QString::fromUtf8(row.key);
        }
    }

    int firstRowEqualTo(const QStringRef &text) const
    {
        for (int i = 0; i < keys.size(); ++i) {
            if (text == keys.at(i))
                return i;
        }
        return -1;
    }
};

const NameTable &labels()
{
    static const NameTable table(kMeasureLabels);
    return table;
}

const NameTable &units()
{
    static const NameTable table(kUnitNames);
    return table;
}

const NameTable &names()
{
    static const NameTable table(kDisplayNames);
    return table;
}

} // namespace

const QVector<DisplayNameRow> &measureLabelTable() { return labels().rows; }
const QVector<DisplayNameRow> &unitNameTable() { return units().rows; }
const QVector<DisplayNameRow> &displayNameTable() { return names().rows; }

void translateMeasureLabels(QString &text)
{
    // Words are runs of letters; digits, blanks and signs separate them, so
    // "R1" still holds the word "R" while "Rect" is a word of its own.
    QString result;
    result.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        if (!text.at(i).isLetter()) {
            result += text.at(i++);
            continue;
        }
        const int start = i;
        while (i < text.size() && text.at(i).isLetter())
            ++i;
        const QStringRef word = text.midRef(start, i - start);
        const int row = labels().firstRowEqualTo(word);
        if (row >= 0)
            result += translated(labels().rows.at(row));
        else
            result += word;
    }
    text = result;
}

void translateUnitName(QString &text)
{
    const int row = units().firstRowEqualTo(QStringRef(&text));
    if (row >= 0)
        text = translated(units().rows.at(row));
}

void translateDisplayName(QString &text)
{
    // Every row is tried against the text as the rows before it left it.
    const NameTable &table = names();
    for (int i = 0; i < table.keys.size(); ++i) {
        if (text == table.keys.at(i))
            text = translated(table.rows.at(i));
    }
}
