// The circular drawn column's text records (STD, QOP) and record text.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "CKT_Column.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_Floor.h"
#include "CKT_Material.h"
#include "CKT_Member_Line.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_RebarTableCtl.h"
#include "column_talm_text.h"
#include "string_helpers.h"

namespace {

// Without an open file the text is dropped silently, so the writers still return 1.
void write(CVORN_Ctl_CStdioFile& file, const CString& text) {
    if (CStdioFile* out = file.get_file()) out->WriteString(text.GetString());
}

// A row outside the list gives an empty name instead of reading past the end.
CString row_name(const std::vector<CString>& names, long row) {
    return row >= 0 && static_cast<size_t>(row) < names.size() ? names[static_cast<size_t>(row)] : CString();
}

// The column floor group of that name (else short name): its first story
// and its number of stories; null and 0 when there is none.
void floor_group_run(CKT_Model* building, const CString& name, CKT_Floor*& start, short& count) {
    column_talm::floor_group_run(building, name, 1, start, count);
}

}  // namespace

// Writes the record in the order read_talm_STD takes it back: names, four section values, bundle
// count, one entry per bundle, then the hoop line. A change to one must be matched in the other.
int CKT_DrawColumns_CIRC::write_data_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int titles) {
    long col = 0, row = 0;
    inq_location(col, row);
    const CString& marker = file.inq_comment();
    CString text;
    if (titles) text.Format("%s          樓群  形狀     name\n", marker.GetString());
    text.AppendFormat("%15s   CIRC %8s\n", column_talm::field(row_name(names, row)).GetString(),
                      column_talm::field(get_name()).GetString());
    text.AppendFormat("%6.1f %10.2f %.4f %.4f\n", static_cast<double>(mf_Diameter),
                      static_cast<double>(get_required_area()), static_cast<double>(mf_Av_s_2),
                      static_cast<double>(mf_Av_s_3));
    // With titles on, the text ends in an open comment marker on a new line. The first bundle, the
    // only one asked for titles, carries on from there; without bundles no marker may be left
    // hanging, hence the plain form.
    if (titles && !mo_Bundles.empty())
        text.AppendFormat("%6ld\n   %s", inq_bundles(), marker.GetString());
    else
        text.AppendFormat("%6ld\n", inq_bundles());
    write(file, text);
    for (size_t k = 0; k < mo_Bundles.size(); ++k) mo_Bundles[k].write_data(file, titles && k == 0 ? 1 : 0);
    // An empty hoop is written "-" so that the line keeps its four fields.
    text.Format("%37s %8s %8s,%-5.0f %8s\n", " ", column_talm::hoop_text(mo_Stirrups[0]).GetString(),
                column_talm::hoop_text(mo_Stirrups[1]).GetString(), static_cast<double>(get_confined_length()),
                column_talm::hoop_text(mo_Stirrups[2]).GetString());
    write(file, text);
    return 1;
}

// One line per column, which read_talm_QOP takes back by field position. Bundle layout and
// confined length are not part of it.
int CKT_DrawColumns_CIRC::write_data_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int titles) {
    long col = 0, row = 0;
    inq_location(col, row);
    const CString& marker = file.inq_comment();
    CString text;
    if (titles) {
        text.Format("%s    樓層    分析  斷面  Diameter  or  主筋  主筋  主筋比  主筋量  主筋比    箍筋  梁柱  圍束  "
                    "剪力  水平  垂直\n",
                    marker.GetString());
        text.AppendFormat("%s    名稱    名稱  形狀  Width  Depth  號數  根數    實配    分析    分析    號數  接頭  "
                          "箍筋  箍筋  繫筋  繫筋\n",
                          marker.GetString());
    }
    // The depth column is filled with blanks only, so it makes no field of its own and the bar
    // size follows the diameter as field 4 when the line is read.
    text.AppendFormat("%10s %8s CIRC %6.1f %6s", column_talm::field(row_name(names, row)).GetString(),
                      column_talm::field(get_name()).GetString(),
                      static_cast<double>(mf_Diameter), "");
    std::map<long, long> counts;
    inq_rebars(counts);
    // The line has room for a single bar size. Columns with mixed sizes keep size and count at 0,
    // while the steel ratio further on still covers all bars through inq_rebars_area.
    long size = 0, count = 0;
    if (counts.size() == 1) {
        size = std::max(counts.begin()->first, 0L);
        count = counts.begin()->second;
    }
    const double area = inq_section_area();
    const double required = get_required_area();
    // Ratios are plain fractions, not percent: 56.5 of steel in a section of 2827 prints as
    // 0.0200. A section without area prints 0 instead of dividing by it.
    text.AppendFormat("  %4s  %4ld  %6.4lf  %6.2lf  %6.4lf", REBAR_NAME(size).GetString(), count,
                      area > 0.0 ? inq_rebars_area() / area : 0.0, required, area > 0.0 ? required / area : 0.0);
    text.AppendFormat("  %6s  %4.0f  %4.0f  %4.0f", column_talm::simple_hoop_size(mo_Stirrups).GetString(),
                      mo_Stirrups[0].md_Spacing,
                      mo_Stirrups[1].md_Spacing, mo_Stirrups[2].md_Spacing);
    text += "\n";
    write(file, text);
    return 1;
}

// The ES variant shares the QOP line unchanged, so both readers accept the same 13 fields.
int CKT_DrawColumns_CIRC::write_data_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int titles) {
    return write_data_QOP(file, names, titles);
}

// Reads and checks the whole record into locals first. Any throw before init_data leaves the
// drawing as it was, though the file has moved on by the lines already read.
int CKT_DrawColumns_CIRC::read_talm_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                        CKT_Model* building) {
    if (fields.size() != 3) throw CString("資料不合理: 圓形柱斷面之欄位不符");
    CKT_Floor* start = nullptr;
    short floors = 0;
    floor_group_run(building, fields[0], start, floors);
    std::vector<CString> values;
    file.read_n_fields(values);
    // At least four values are needed, in the order diameter, required area, mf_Av_s_2, mf_Av_s_3;
    // further ones are ignored.
    if (values.size() < 4) throw CString("資料異常: 圓柱斷面數值之欄位不足");
    std::vector<CString> line;
    file.read_n_fields(line);
    if (line.size() != 1) throw CString("資料異常: 圓柱,主筋幾束");
    long n = -1;
    // The bounds are tested before the count sizes the vector, so a damaged line cannot ask for a
    // negative or huge number of bundles. Zero bundles is accepted.
    if (!text_to_long(line[0].str(), n) || n < 0 || n > 10000) throw CString("資料異常: 圓柱,主筋幾束");
    std::vector<CBundleX_Rebar> bundles(static_cast<size_t>(n));
    for (CBundleX_Rebar& b : bundles) b.read_talm(file);
    std::vector<CString> hoops;
    file.read_n_fields(hoops);
    if (hoops.size() != 4) throw CString("資料異常: 圓柱箍筋不符");
    CVORN_Stirrup read[3];
    // The hoop line holds zone 0, zone 1, the confined length and zone 2, so the hoops sit in
    // fields 0, 1 and 3 and the length in field 2.
    const int fields_of[3] = {0, 1, 3};
    for (int z = 0; z < 3; ++z)
        read[z] = column_talm::hoop_read(file, hoops[static_cast<size_t>(fields_of[z])], "資料異常: 圓柱箍筋不符");
    const double confined = column_talm::number(file, hoops[2], "資料異常: 圓柱箍筋不符", 2);
    double diameter = 0.0, values_read[4];
    for (size_t k = 0; k < 4; ++k)
        values_read[k] = k == 0 ? column_talm::size(file, values[k], "資料異常: 圓柱斷面數值", k)
                                : column_talm::number(file, values[k], "資料異常: 圓柱斷面數值", k);
    diameter = values_read[0];

    // All read: the drawing takes it.
    init_data(start, floors, fields[2].GetString());
    // Set after init_data, so that the values from the file stand over whatever it fills in. The
    // confined length rule below also reads this new diameter.
    mf_Diameter = static_cast<float>(diameter);
    set_required_area(static_cast<float>(values_read[1]));
    mf_Av_s_2 = static_cast<float>(values_read[2]);
    mf_Av_s_3 = static_cast<float>(values_read[3]);
    mo_Bundles = std::move(bundles);
    for (int z = 0; z < 3; ++z) mo_Stirrups[z] = read[z];
    // The length the file carries is the drawing's own (one set by hand
    // may be shorter than the diameter and stays so through a round trip);
    // one under 45 cm, or none, is read as the rule's least.
    double L = confined;
    // The negated test also catches NaN. A stored 30 with a diameter of 60 passes 60 to the rule,
    // and with a diameter of 40 it passes 45; a stored 50 is kept even when the diameter is 60.
    if (!(L >= 45.0))
        L = CVORN_DesignCtl_Column_RC::get()->modify_confined_length(std::max(45.0, static_cast<double>(mf_Diameter)));
    set_confined_length(static_cast<float>(L));
    return 1;
}

// Field positions follow write_data_QOP: floor group 0, name 1, shape 2, diameter 3, bar size 4,
// count 5, required area 7 and hoops from 9. The two steel ratios in 6 and 8 are derived values
// and are not read.
int CKT_DrawColumns_CIRC::read_talm_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                        CKT_Model* building) {
    const char* what = "資料異常: 圓柱 QOP";
    if (fields.size() < 13) throw CString("資料異常: 圓柱 QOP 欄位不足");
    // Everything is read before the drawing takes any of it.
    const double diameter = column_talm::size(file, fields[3], what, 3);
    const long count = column_talm::whole(file, fields[5], what, 5);
    if (count < 0) file.throw_error("%s: 主筋根數不可為負: %ld", what, count);
    // The size is looked up only when there are bars. A count of 0 makes the size field
    // irrelevant, while a positive count needs a size with an area in the rebar table in use.
    const long size = count > 0 ? REBAR_ID(fields[4].GetString()) : -1;
    if (count > 0 && (size < 0 || !(REBAR_AREA(size) > 0.0)))
        file.throw_error("資料異常: 圓柱主筋號數不在使用中的鋼筋表: \"%s\"", fields[4].GetString());
    // The required area is taken back too, so that the line reads as written.
    const double required = column_talm::number(file, fields[7], what, 7);
    CVORN_Stirrup hoops[3];
    column_talm::simple_hoops_read(file, fields, 9, what, hoops);
    CKT_Floor* start = nullptr;
    short floors = 0;
    floor_group_run(building, fields[0], start, floors);

    init_data(start, floors, fields[1].GetString());
    mf_Diameter = static_cast<float>(diameter);
    set_required_area(static_cast<float>(required));
    // Cleared whatever the count is, so a line without bars leaves no bundles from the earlier
    // state.
    mo_Bundles.clear();
    if (count > 0) {
        // Bars are first laid out singly from count and size, and only then joined into bundles
        // where they stand too close, so this order matters.
        init_rebar(count, size);
        use_bundles_if_too_close();
    }
    for (int k = 0; k < 3; ++k) mo_Stirrups[k] = hoops[k];
    return 1;
}

int CKT_DrawColumns_CIRC::read_talm_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                           CKT_Model* building) {
    return read_talm_QOP(file, fields, building);
}

// Appends a block of key=value; lines to out, with the reinforcement nested in its own braces.
// Text already in out is kept.
void CKT_DrawColumns_CIRC::list_2_string(CString& out) {
    CKT_Member_Line* first = get_1_member(0);
    out += "class=CVORN_MemberBlock_Column;\n";
    CString name;
    // The first member line supplies name and material. A grouped member goes by its group's name,
    // and a drawing without members writes both as empty.
    if (first) name = first->get_mpGroup() ? first->get_Group_Name() : first->get_name();
    out.AppendFormat("name=%s;\n", name.GetString());
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    CString joined;
    // The comma goes before each name but the first, so the list has no trailing separator.
    for (size_t k = 0; k < floors.size(); ++k) joined += (k ? "," : "") + floors[k]->get_name();
    out.AppendFormat("floors=%s;\n", joined.GetString());
    out += "floors.ETABS=0;\n";
    out += "shape=CIRC;\n";
    CKT_Material* material = first ? first->get_material() : nullptr;
    out.AppendFormat("section.material=%s;\n", material ? material->get_name_output().GetString() : "");
    // The section is given by its radius: a diameter of 60 is written as 30.00000.
    out.AppendFormat("r=%.5lf;\n", static_cast<double>(mf_Diameter) / 2.0);
    out += "mp_Analysis_Rebar=\n{class=CVORN_Analysis_Rebar_Column_CIRC;\n";
    std::map<long, long> counts;
    inq_rebars(counts);
    CString longitude;
    for (const auto& [size, count] : counts)
        longitude.AppendFormat("%lu-%s", static_cast<unsigned long>(count), REBAR_NAME(size).GetString());
    out.AppendFormat("longitude=%s;\n", longitude.GetString());
    out.AppendFormat("longitude.bundles=%lu;\n", static_cast<unsigned long>(mo_Bundles.size()));
    // Bundles and points are numbered from 0. Each point gives bar size, x, y and a z of 0, with x
    // and y measured from the section centre as in update_drawing.
    for (size_t k = 0; k < mo_Bundles.size(); ++k) {
        const CBundleX_Rebar& b = mo_Bundles[k];
        out.AppendFormat("bundle.%lu.np=%lu;\n", static_cast<unsigned long>(k), static_cast<unsigned long>(b.inq_count()));
        for (size_t j = 0; j < b.mo_Bars.size(); ++j)
            out.AppendFormat("bundle.%lu.pt.%lu=%s, %.5lf, %.5lf, %.5lf;\n", static_cast<unsigned long>(k),
                             static_cast<unsigned long>(j), REBAR_NAME(b.mo_Bars[j].size).GetString(),
                             static_cast<double>(b.mo_Bars[j].x), static_cast<double>(b.mo_Bars[j].y), 0.0);
    }
    // A circular section has no cross ties, so their number is fixed at 0 and only the three hoop
    // zones follow.
    out += "shear.tie.num=0;\n";
    out.AppendFormat("shear.BC=%s;\n", mo_Stirrups[0].inq_text().GetString());
    out.AppendFormat("shear.Confined=%s;\n", mo_Stirrups[1].inq_text().GetString());
    out.AppendFormat("shear.Middle=%s;\n", mo_Stirrups[2].inq_text().GetString());
    out += "};\n\n";
}
