// The rectangular drawn column's records in the column drawing text file:
// the standard record (everything, bundle by bundle) and the two simple
// table lines (totals and counts; the bundles are laid again on reading).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Floor.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_RebarTableCtl.h"
#include "column_talm_text.h"

// ---- shared helpers ----------------------------------------------------------------------------

namespace column_talm {

CString hoop_text(const CVORN_Stirrup& hoop) {
    const CString text = hoop.inq_text();
    return text.IsEmpty() ? CString("-") : text;
}

CVORN_Stirrup hoop_read(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what) {
    CVORN_Stirrup hoop;
    if (text == "-" || text == "0") return hoop;
    if (!hoop.init(text.GetString())) file.throw_error("%s: %s", what, text.GetString());
    return hoop;
}

double number(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field) {
    const char* s = text.GetString();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s, &end);
    if (end == s || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        file.throw_error("%s: 第 %d 欄不是數字: \"%s\"", what, static_cast<int>(field + 1), s);
    return v;
}

long whole(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field) {
    const char* s = text.GetString();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno == ERANGE)
        file.throw_error("%s: 第 %d 欄不是整數: \"%s\"", what, static_cast<int>(field + 1), s);
    return v;
}

void floor_group_run(CKT_Building* building, const CString& label, int by_names, CKT_Floor*& start, short& count) {
    start = nullptr;
    count = 0;
    if (!building) return;
    CVORN_FloorGroup* group = nullptr;
    if (by_names) group = building->floorgroup_inq(RUNTIME_CLASS(CKT_Column), 1, label.GetString());
    if (!group) group = building->floorgroup_inq(RUNTIME_CLASS(CKT_Column), 0, label.GetString());
    if (!group || group->get_floors().empty()) return;
    start = group->get_floors().front();
    count = static_cast<short>(group->get_floors().size());
}

CString row_name(const std::vector<CString>& names, long row) {
    return row >= 0 && static_cast<size_t>(row) < names.size() ? names[static_cast<size_t>(row)] : CString();
}

void write(CVORN_Ctl_CStdioFile& file, const CString& text) {
    if (CStdioFile* out = file.get_file()) out->WriteString(text.GetString());
}

}  // namespace column_talm

using column_talm::hoop_read;
using column_talm::hoop_text;
using column_talm::number;
using column_talm::row_name;
using column_talm::whole;
using column_talm::write;

// ---- bundle lists -------------------------------------------------------------------------------

void CEdge_Rebar::write_data(CVORN_Ctl_CStdioFile& file, int header) const {
    CString line;
    if (header) line.Format("%s 繫筋數  束數  各束: 號數+號數.../繫筋記號\n", file.inq_comment().GetString());
    line.AppendFormat("%4ld %4ld", ml_Ties, static_cast<long>(mo_Bundles.size()));
    for (const CBundle_Rebar& b : mo_Bundles) {
        CString field;
        for (size_t k = 0; k < b.mo_Bars.size(); ++k) {
            if (k) field += "+";
            field += REBAR_NAME(b.mo_Bars[k]);
        }
        if (field.IsEmpty()) field = "-";
        if (b.ml_Tie) field.AppendFormat("/%ld", b.ml_Tie);
        line += " ";
        line += field;
    }
    line += "\n";
    write(file, line);
}

void CEdge_Rebar::read_talm(CVORN_Ctl_CStdioFile& file) {
    const char* what = "資料異常: 矩形柱主筋束";
    std::vector<CString> f;
    if (file.read_n_fields(f) < 2) file.throw_error("%s: 欄位不足 (繫筋數, 束數)", what);
    const long ties = whole(file, f[0], what, 0);
    const long count = whole(file, f[1], what, 1);
    if (ties < 0 || count < 0 || f.size() != static_cast<size_t>(2 + count))
        file.throw_error("%s: 束數 %ld 與欄位數 %d 不符", what, count, static_cast<int>(f.size()) - 2);
    CEdge_Rebar read;
    read.ml_Ties = ties;
    read.mo_Bundles.resize(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        CString text = f[static_cast<size_t>(2 + i)];
        CBundle_Rebar& b = read.mo_Bundles[static_cast<size_t>(i)];
        const int slash = text.Find('/');
        if (slash >= 0) {
            const CString mark = text.Mid(slash + 1);
            if (mark != "1" && mark != "2")
                file.throw_error("%s: 第 %ld 束之繫筋記號不是 1 或 2: \"%s\"", what, i + 1, text.GetString());
            b.ml_Tie = mark == "1" ? 1 : 2;
            text = text.Left(slash);
        }
        if (text == "-") continue;
        int from = 0;
        for (;;) {
            const int plus = text.Find('+', from);
            const CString name = plus < 0 ? text.Mid(from) : text.Mid(from, plus - from);
            const long size = REBAR_ID(name.GetString());
            if (size < 0 || !(REBAR_AREA(size) > 0.0))
                file.throw_error("%s: 第 %ld 束之號數不在使用中的鋼筋表: \"%s\"", what, i + 1, name.GetString());
            b.mo_Bars.push_back(size);
            if (plus < 0) break;
            from = plus + 1;
        }
        if (b.mo_Bars.size() > 3) file.throw_error("%s: 第 %ld 束超過 3 根", what, i + 1);
    }
    *this = std::move(read);
}

// ---- writing ------------------------------------------------------------------------------------

namespace {

const char* const kHeadQOP1 =
    "    樓層    分析  斷面  Diameter  or  主筋  主筋  主筋比  主筋量  主筋比    箍筋  梁柱  圍束  剪力  水平  垂直\n";
const char* const kHeadQOP2 =
    "    名稱    名稱  形狀  Width  Depth  號數  根數    實配    分析    分析    號數  接頭  箍筋  箍筋  繫筋  繫筋\n";
const char* const kHeadES1 =
    "    樓層    分析  斷面  Diameter  or  主筋  主筋  底端  左側  主筋比  主筋量  主筋比    箍筋  梁柱  圍束  剪力  水平  "
    "垂直  水平圍束  垂直圍束  15-3,//Y  15-4,//Y  15-3,//X  15-4,//X\n";
const char* const kHeadES2 =
    "    名稱    名稱  形狀  Width  Depth  號數  總數  根數  根數    實配    分析    分析    號數  接頭  箍筋  箍筋  繫筋  "
    "繫筋  區需要量  區需要量    需要量    需要量    需要量    需要量\n";

}  // namespace

int CKT_DrawColumns_RECT::write_data_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) {
    long col = 0, row = 0;
    inq_location(col, row);
    const CString& marker = file.inq_comment();
    CString text;
    if (header) {
        text.Format("%s          樓群  形狀     name\n", marker.GetString());
        text.AppendFormat("%s  DX     DY         As   Av/s[22]  Av/s[33]\n", marker.GetString());
        text.AppendFormat("%s                                        BC箍   圍束箍,長度    中段箍\n", marker.GetString());
    }
    text.AppendFormat("%15s   RECT %8s\n", row_name(names, row).GetString(), get_name().GetString());
    text.AppendFormat("%6.1f %6.1f %10.2f %.4f %.4f\n", static_cast<double>(mf_Width), static_cast<double>(mf_Depth),
                      static_cast<double>(get_required_area()), static_cast<double>(mf_Av_s_22),
                      static_cast<double>(mf_Av_s_33));
    write(file, text);
    mo_End.write_data(file, header);
    mo_Side.write_data(file, 0);
    text.Format("%37s %8s %8s,%-5.0f %8s\n", " ", hoop_text(mo_Stirrups[0]).GetString(),
                hoop_text(mo_Stirrups[1]).GetString(), static_cast<double>(get_confined_length()),
                hoop_text(mo_Stirrups[2]).GetString());
    write(file, text);
    return 1;
}

namespace {

// The single bar size and count of the section; size 0 and count 0 when it
// has bars of more than one size (or none).
void single_size(std::map<long, long>& counts, long& size, long& count) {
    size = 0;
    count = 0;
    if (counts.size() != 1) return;
    size = std::max(counts.begin()->first, 0L);
    count = counts.begin()->second;
}

// The joint-zone hoop's size for a simple line; "-" without a hoop, so that
// the line keeps its fields.
CString hoop_size(const CVORN_Stirrup& hoop) { return hoop.is_empty() ? CString("-") : hoop.inq_size(0); }

}  // namespace

int CKT_DrawColumns_RECT::write_data_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) {
    long col = 0, row = 0;
    inq_location(col, row);
    const CString& marker = file.inq_comment();
    CString text;
    if (header) {
        text.Format("%s%s", marker.GetString(), kHeadQOP1);
        text.AppendFormat("%s%s", marker.GetString(), kHeadQOP2);
    }
    text.AppendFormat("%10s %8s RECT %6.1f %6.1f", row_name(names, row).GetString(), get_name().GetString(),
                      static_cast<double>(mf_Width), static_cast<double>(mf_Depth));
    std::map<long, long> counts;
    inq_rebars(counts);
    long size = 0, count = 0;
    single_size(counts, size, count);
    double required = 0.0, provided = 0.0;
    inq_rebars_area(required, provided);
    const double area = inq_section_area();
    text.AppendFormat("  %4s  %4ld  %6.4lf  %6.2lf  %6.4lf", REBAR_NAME(size).GetString(), count,
                      area > 0.0 ? provided / area : 0.0, required, area > 0.0 ? required / area : 0.0);
    text.AppendFormat("  %6s  %4.0f  %4.0f  %4.0f", hoop_size(mo_Stirrups[0]).GetString(), mo_Stirrups[0].md_Spacing,
                      mo_Stirrups[1].md_Spacing, mo_Stirrups[2].md_Spacing);
    text.AppendFormat("  %4hd  %4hd\n", static_cast<short>(mo_Side.inq_ties()), static_cast<short>(mo_End.inq_ties()));
    write(file, text);
    return 1;
}

int CKT_DrawColumns_RECT::write_data_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) {
    long col = 0, row = 0;
    inq_location(col, row);
    const CString& marker = file.inq_comment();
    CString text;
    if (header) {
        text.Format("%s%s", marker.GetString(), kHeadES1);
        text.AppendFormat("%s%s", marker.GetString(), kHeadES2);
    }
    text.AppendFormat("%10s %8s RECT %6.1f %6.1f", row_name(names, row).GetString(), get_name().GetString(),
                      static_cast<double>(mf_Width), static_cast<double>(mf_Depth));
    std::map<long, long> counts;
    inq_rebars(counts);
    long size = 0, count = 0;
    single_size(counts, size, count);
    double required = 0.0, provided = 0.0;
    inq_rebars_area(required, provided);
    const double area = inq_section_area();
    text.AppendFormat("  %4s  %4ld  %4ld  %4ld  %6.4lf  %6.2lf  %6.4lf", REBAR_NAME(size).GetString(), count,
                      mo_End.inq_bundles(), mo_Side.inq_bundles(), area > 0.0 ? provided / area : 0.0, required,
                      area > 0.0 ? required / area : 0.0);
    text.AppendFormat("  %6s  %4.0f  %4.0f  %4.0f", hoop_size(mo_Stirrups[0]).GetString(), mo_Stirrups[0].md_Spacing,
                      mo_Stirrups[1].md_Spacing, mo_Stirrups[2].md_Spacing);
    text.AppendFormat("  %4hd  %4hd", static_cast<short>(mo_Side.inq_ties()), static_cast<short>(mo_End.inq_ties()));
    text.AppendFormat("  %8.4lf  %8.4lf", static_cast<double>(mf_Av_s_22), static_cast<double>(mf_Av_s_33));
    double a3y = 0.0, a4y = 0.0, a3x = 0.0, a4x = 0.0;
    shear_cal_15_3(a3y, a4y, a3x, a4x);
    text.AppendFormat("  %8.5lf  %8.5lf  %8.5lf  %8.5lf\n", a3y, a4y, a3x, a4x);
    write(file, text);
    return 1;
}

// ---- reading ------------------------------------------------------------------------------------

int CKT_DrawColumns_RECT::read_talm_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                        CKT_Building* building) {
    if (fields.size() != 3) throw CString("資料不合理: 矩形柱斷面之欄位不符");
    const char* what = "資料異常: 矩形柱斷面數值";
    CKT_Floor* start = nullptr;
    short floors = 0;
    column_talm::floor_group_run(building, fields[0], 0, start, floors);
    std::vector<CString> values;
    if (file.read_n_fields(values) < 5) file.throw_error("%s: 欄位不足 (DX DY As Av/s[22] Av/s[33])", what);
    double v[5];
    for (size_t k = 0; k < 5; ++k) v[k] = number(file, values[k], what, k);
    if (v[0] < 0.0 || v[1] < 0.0) file.throw_error("%s: 斷面尺寸不可為負", what);
    CEdge_Rebar end, side;
    end.read_talm(file);
    side.read_talm(file);
    std::vector<CString> hoops;
    if (file.read_n_fields(hoops) != 4) throw CString("資料異常: 矩柱箍筋不符");
    const char* hoop_what = "資料異常: 矩柱箍筋不符";
    CVORN_Stirrup read[3] = {hoop_read(file, hoops[0], hoop_what), hoop_read(file, hoops[1], hoop_what),
                             hoop_read(file, hoops[3], hoop_what)};
    double Lo = number(file, hoops[2], hoop_what, 2);

    // All read: the drawing takes it.
    init_data(start, floors, fields[2].GetString());
    mf_Width = static_cast<float>(v[0]);
    mf_Depth = static_cast<float>(v[1]);
    set_required_area(static_cast<float>(v[2]));
    mf_Av_s_22 = static_cast<float>(v[3]);
    mf_Av_s_33 = static_cast<float>(v[4]);
    mo_End = std::move(end);
    mo_Side = std::move(side);
    for (int z = 0; z < 3; ++z) mo_Stirrups[z] = read[z];
    Lo = std::max({Lo, 45.0, v[0], v[1]});
    set_confined_length(static_cast<float>(CVORN_DesignCtl_Column_RC::get()->modify_confined_length(Lo)));
    return 1;
}

namespace {

// Reads a simple line's bars: the drawing keeps its old bars when the counts
// do not fit (the text of init_rebar goes on).
void read_simple_bars(CKT_DrawColumns_RECT& drawing, CVORN_Ctl_CStdioFile& file, const CString& size_text,
                      long total, long nEnd, long nSide, bool by_faces) {
    if (total == 0) {
        drawing.get_end_bars().reset_data();
        drawing.get_side_bars().reset_data();
        return;
    }
    const long size = REBAR_ID(size_text.GetString());
    if (size < 0 || !(REBAR_AREA(size) > 0.0))
        file.throw_error("資料異常: 矩形柱主筋號數不在使用中的鋼筋表: \"%s\"", size_text.GetString());
    if (total < 4) file.throw_error("資料異常: 矩形柱主筋根數 %ld 少於 4", total);
    if (by_faces)
        drawing.init_rebar(total, nEnd, nSide, size, 4.0);
    else
        drawing.init_rebar(total, size, 4.0);
    drawing.use_bundles_if_too_close();
}

}  // namespace

int CKT_DrawColumns_RECT::read_talm_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                        CKT_Building* building) {
    const char* what = "資料異常: 矩形柱 QOP";
    if (fields.size() < 16) file.throw_error("%s: 欄位不足 16 (%d)", what, static_cast<int>(fields.size()));
    const double w = number(file, fields[3], what, 3);
    const double h = number(file, fields[4], what, 4);
    if (w < 0.0 || h < 0.0) file.throw_error("%s: 斷面尺寸不可為負", what);
    const long total = whole(file, fields[6], what, 6);
    if (total < 0) file.throw_error("%s: 主筋根數不可為負", what);
    CVORN_Stirrup hoops[3];
    for (int k = 0; k < 3; ++k) {
        const double s = number(file, fields[static_cast<size_t>(11 + k)], what, static_cast<size_t>(11 + k));
        CString text;
        text.Format("%s@%s", fields[10].GetString(), fields[static_cast<size_t>(11 + k)].GetString());
        if (s > 0.0 && fields[10] != "-") hoops[k] = hoop_read(file, text, what);
    }
    const long side_ties = whole(file, fields[14], what, 14);
    const long end_ties = whole(file, fields[15], what, 15);
    CKT_Floor* start = nullptr;
    short floors = 0;
    column_talm::floor_group_run(building, fields[0], 1, start, floors);

    // The bars may not fit the counts: the drawing stays as it was then.
    const CString name = get_name();
    CKT_Floor* const old_start = get_floor_start();
    const short old_count = static_cast<short>(get_floor_count());
    const float old_w = mf_Width, old_h = mf_Depth;
    const CEdge_Rebar old_end = mo_End, old_side = mo_Side;
    const CVORN_Stirrup old_hoops[3] = {mo_Stirrups[0], mo_Stirrups[1], mo_Stirrups[2]};
    try {
        init_data(start, floors, fields[1].GetString());
        mf_Width = static_cast<float>(w);
        mf_Depth = static_cast<float>(h);
        for (int k = 0; k < 3; ++k) mo_Stirrups[k] = hoops[k];
        read_simple_bars(*this, file, fields[5], total, 0, 0, false);
    } catch (...) {
        CKT_DrawColumns::init_data(old_start, old_count, name.GetString());
        mf_Width = old_w;
        mf_Depth = old_h;
        mo_End = old_end;
        mo_Side = old_side;
        for (int k = 0; k < 3; ++k) mo_Stirrups[k] = old_hoops[k];
        throw;
    }
    mo_Side.set_ties(side_ties);
    mo_End.set_ties(end_ties);
    return 1;
}

int CKT_DrawColumns_RECT::read_talm_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                           CKT_Building* building) {
    const char* what = "資料異常: 矩形柱 QOP_ES";
    if (fields.size() < 18) file.throw_error("%s: 欄位不足 18 (%d)", what, static_cast<int>(fields.size()));
    const double w = number(file, fields[3], what, 3);
    const double h = number(file, fields[4], what, 4);
    if (w < 0.0 || h < 0.0) file.throw_error("%s: 斷面尺寸不可為負", what);
    const long total = whole(file, fields[6], what, 6);
    const long nEnd = whole(file, fields[7], what, 7);
    const long nSide = whole(file, fields[8], what, 8);
    if (total < 0 || nEnd < 0 || nSide < 0) file.throw_error("%s: 主筋根數不可為負", what);
    if (total > 0 && (nEnd < 2 || nSide < 2)) file.throw_error("%s: 底端, 左側根數至少 2", what);
    CVORN_Stirrup hoops[3];
    for (int k = 0; k < 3; ++k) {
        const double s = number(file, fields[static_cast<size_t>(13 + k)], what, static_cast<size_t>(13 + k));
        CString text;
        text.Format("%s@%s", fields[12].GetString(), fields[static_cast<size_t>(13 + k)].GetString());
        if (s > 0.0 && fields[12] != "-") hoops[k] = hoop_read(file, text, what);
    }
    const long side_ties = whole(file, fields[16], what, 16);
    const long end_ties = whole(file, fields[17], what, 17);
    CKT_Floor* start = nullptr;
    short floors = 0;
    column_talm::floor_group_run(building, fields[0], 0, start, floors);

    // The bars may not fit the counts: the drawing stays as it was then.
    const CString name = get_name();
    CKT_Floor* const old_start = get_floor_start();
    const short old_count = static_cast<short>(get_floor_count());
    const float old_w = mf_Width, old_h = mf_Depth;
    const CEdge_Rebar old_end = mo_End, old_side = mo_Side;
    const CVORN_Stirrup old_hoops[3] = {mo_Stirrups[0], mo_Stirrups[1], mo_Stirrups[2]};
    try {
        init_data(start, floors, fields[1].GetString());
        mf_Width = static_cast<float>(w);
        mf_Depth = static_cast<float>(h);
        for (int k = 0; k < 3; ++k) mo_Stirrups[k] = hoops[k];
        read_simple_bars(*this, file, fields[5], total, nEnd, nSide, true);
    } catch (...) {
        CKT_DrawColumns::init_data(old_start, old_count, name.GetString());
        mf_Width = old_w;
        mf_Depth = old_h;
        mo_End = old_end;
        mo_Side = old_side;
        for (int k = 0; k < 3; ++k) mo_Stirrups[k] = old_hoops[k];
        throw;
    }
    mo_Side.set_ties(side_ties);
    mo_End.set_ties(end_ties);
    return 1;
}
