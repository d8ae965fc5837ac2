// The rectangular drawn column's records in the column drawing text file:
// the standard record (everything, bundle by bundle) and the two simple
// table lines (totals and counts; the bundles are laid again on reading).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "CKT_Model.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_RebarTableCtl.h"
#include "column_talm_text.h"
#include "string_helpers.h"

CString talm_quoted(const CString& name);

// ---- shared helpers ----------------------------------------------------------------------------

namespace column_talm {

// Writes "-" for an empty hoop so that the line keeps its number of fields; hoop_read turns it
// back into an empty hoop.
CString hoop_text(const CVORN_Stirrup& hoop) {
    const CString text = hoop.inq_text();
    return text.IsEmpty() ? CString("-") : text;
}

// Both "-" and "0" mean no hoop and are not errors. Other text must be accepted by the hoop's own
// parser, else the error carries what and the text.
CVORN_Stirrup hoop_read(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what) {
    CVORN_Stirrup hoop;
    if (text == "-" || text == "0") return hoop;
    if (!hoop.init(text.GetString())) file.throw_error("%s: %s", what, text.GetString());
    return hoop;
}

// field counts from 0, while the message shows it from 1.
double number(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field) {
    const char* s = text.GetString();
    double v = 0.0;
    if (!text_to_double(text.str(), v))
        file.throw_error("%s: 第 %d 欄不是數字: \"%s\"", what, static_cast<int>(field + 1), s);
    return v;
}

// The simple line has one size column for three zones, so the first zone with a hoop gives the
// size for them all. Zones of different sizes come back with that one size.
CString simple_hoop_size(const CVORN_Stirrup hoops[3]) {
    for (int k = 0; k < 3; ++k)
        if (!hoops[k].is_empty()) return hoops[k].inq_size(0);
    return CString("-");
}

// fields[at] holds the size and the three fields after it the spacings of zones 0 to 2. The caller
// must have checked that at + 3 lies within the line.
void simple_hoops_read(CVORN_Ctl_CStdioFile& file, const std::vector<CString>& fields, size_t at, const char* what,
                       CVORN_Stirrup hoops[3]) {
    for (size_t k = 0; k < 3; ++k) {
        const size_t field = at + 1 + k;
        const double s = number(file, fields[field], what, field);
        if (s < 0.0)
            file.throw_error("%s: 第 %d 欄之箍筋間距不可為負: \"%s\"", what, static_cast<int>(field + 1),
                             fields[field].GetString());
        hoops[k].reset();
        // The zone has been reset already, so a spacing of 0 or a missing size leaves it empty.
        if (s == 0.0 || fields[at] == "-") continue;
        CString text;
        text.Format("%s@%s", fields[at].GetString(), fields[field].GetString());
        // Size and spacing are joined into the text form that hoop_read knows: "#4" and "15" give
        // "#4@15".
        hoops[k] = hoop_read(file, text, what);
    }
}

long whole(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field) {
    const char* s = text.GetString();
    long v = 0;
    if (!text_to_long(text.str(), v))
        file.throw_error("%s: 第 %d 欄不是整數: \"%s\"", what, static_cast<int>(field + 1), s);
    return v;
}

// Reads a line that holds only a count of records and checks it against what is left of the file.
// least is the smallest number of bytes one record can take, so a damaged count is stopped before
// a caller relies on it.
long count(CVORN_Ctl_CStdioFile& file, const char* error, size_t least) {
    std::vector<CString> f;
    if (file.read_n_fields(f) != 1) throw CString(error);
    long v = 0;
    if (!text_to_long(f[0].str(), v) || v < 0) throw CString(error);
    const CStdioFile* in = file.get_file();
    // Without an open file both values are 0, and then any count above 0 is refused.
    const ULONGLONG length = in ? in->GetLength() : 0, at = in ? in->GetPosition() : 0;
    // The values are unsigned, so a position past the end must give 0 here rather than wrap to a
    // huge number.
    const ULONGLONG left = length > at ? length - at : 0;
    // With 1500 bytes left and least = 20 at most 75 records fit, and a count of 100 is refused. A
    // least of 0 is taken as 1 to avoid dividing by zero.
    if (static_cast<ULONGLONG>(v) > left / std::max<size_t>(least, 1)) {
        CString text;
        text.Format("%s %ld: 檔案只剩 %llu 位元組, 容不下 (line %ld)", error, v, static_cast<unsigned long long>(left),
                    file.inq_line_last_read());
        throw text;
    }
    return v;
}

double size(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field) {
    const double v = number(file, text, what, field);
    if (v < 0.0 || v > kMaxSize)
        file.throw_error("%s: 第 %d 欄之尺寸 %s 不在 0 至 %.0f cm", what, static_cast<int>(field + 1), text.GetString(),
                         kMaxSize);
    // The block writes sizes to the millimetre: a size is read so, and a
    // drawing read and written again is the same drawing (a size under half
    // a millimetre, written 0.0, is none; its steel ratios are then 0).
    return std::round(v * 10.0) / 10.0;
}

// The limit holds on both sides of zero, and unlike size() the value is not rounded.
double offset(CVORN_Ctl_CStdioFile& file, const CString& text, const char* what, size_t field) {
    const double v = number(file, text, what, field);
    if (std::fabs(v) > kMaxOffset)
        file.throw_error("%s: 第 %d 欄 %s 超出 +-%.0f", what, static_cast<int>(field + 1), text.GetString(), kMaxOffset);
    return v;
}

// Finds the stories a row label stands for, as a first story and a count. The groups are tried
// first and a single story last, so a group wins over a story with the same label. A label that
// matches nothing leaves start null and count 0, which the readers here pass on without an error.
void floor_group_run(CKT_Model* building, const CString& label, int by_names, CKT_Floor*& start, short& count) {
    start = nullptr;
    count = 0;
    if (!building) return;
    CVORN_FloorGroup* group = nullptr;
    // With by_names the lookup is first made with 1; if that finds nothing it is repeated with 0,
    // so by_names sets a preference and not a restriction.
    if (by_names) group = floorgroup_inq(*building, RUNTIME_CLASS(CKT_Column), 1, label.GetString());
    if (!group) group = floorgroup_inq(*building, RUNTIME_CLASS(CKT_Column), 0, label.GetString());
    if (!group) {
        // The label the column tables write: the group's title, else its
        // story names highest first.
        std::vector<CVORN_FloorGroup*> groups;
        floorgroup_get(*building, RUNTIME_CLASS(CKT_Column), groups);
        for (CVORN_FloorGroup* g : groups)
            if (g && (vorn::column_drawings::floor_group_title(*g) == label || g->inq_name("~", 1) == label)) {
                group = g;
                break;
            }
    }
    if (!group) {
        // A table row of one story is labelled with the story's name.
        if (CKT_Floor* story = building->get_floor(label.GetString())) {
            start = story;
            count = 1;
        }
        return;
    }
    // A group without stories gives the same result as an unknown label, and front() is not called
    // on an empty list.
    if (group->get_floors().empty()) return;
    start = group->get_floors().front();
    count = static_cast<short>(group->get_floors().size());
}

CString field(const CString& name) { return talm_quoted(name); }

// A row outside the list, a negative one included, gives an empty name and not an error.
CString row_name(const std::vector<CString>& names, long row) {
    return row >= 0 && static_cast<size_t>(row) < names.size() ? names[static_cast<size_t>(row)] : CString();
}

// Without an open file the text is dropped silently.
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
    // Writes one line: the tie count, the bundle count, then one field per bundle. Two bars and
    // mark 1 give the two size names joined by "+" and followed by "/1". read_talm depends on this
    // form, so both must change together.
    CString line;
    if (header) line.Format("%s 繫筋數  束數  各束: 號數+號數.../繫筋記號\n", file.inq_comment().GetString());
    line.AppendFormat("%4ld %4ld", ml_Ties, static_cast<long>(mo_Bundles.size()));
    for (const CBundle_Rebar& b : mo_Bundles) {
        CString field;
        for (size_t k = 0; k < b.mo_Bars.size(); ++k) {
            if (k) field += "+";
            field += REBAR_NAME(b.mo_Bars[k]);
        }
        // A bundle without bars still needs a field, since the reader compares the bundle count
        // with the number of fields.
        if (field.IsEmpty()) field = "-";
        // Mark 0 is not written. An empty bundle with a mark becomes "-/2", for example, and the
        // reader takes that too.
        if (b.ml_Tie) field.AppendFormat("/%ld", b.ml_Tie);
        line += " ";
        line += field;
    }
    line += "\n";
    write(file, line);
}

// Parses into a local list and moves it into this object only at the end, so a line that fails
// leaves the old bundles as they were.
void CEdge_Rebar::read_talm(CVORN_Ctl_CStdioFile& file) {
    const char* what = "資料異常: 矩形柱主筋束";
    std::vector<CString> f;
    if (file.read_n_fields(f) < 2) file.throw_error("%s: 欄位不足 (繫筋數, 束數)", what);
    const long ties = whole(file, f[0], what, 0);
    const long count = whole(file, f[1], what, 1);
    // The signs are tested first, before the count is converted to an unsigned number. The line
    // must then hold exactly the two counts and one field per bundle.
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
            // Only 1 and 2 are accepted; a "/0" is an error, because the writer leaves that mark
            // out.
            if (mark != "1" && mark != "2")
                file.throw_error("%s: 第 %ld 束之繫筋記號不是 1 或 2: \"%s\"", what, i + 1, text.GetString());
            b.ml_Tie = mark == "1" ? 1 : 2;
            text = text.Left(slash);
        }
        // Tested after the mark has been cut off, so an empty bundle keeps its mark.
        if (text == "-") continue;
        int from = 0;
        for (;;) {
            // Cuts the field at each plus sign; the name after the last one ends the loop.
            const int plus = text.Find('+', from);
            const CString name = plus < 0 ? text.Mid(from) : text.Mid(from, plus - from);
            const long size = REBAR_ID(name.GetString());
            // The size must be known to the bar table and have a positive area there, so a size
            // the table does not use is refused on reading.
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

// Writes five data lines: the names, the section values, the end bundles, the side bundles and the
// hoops. read_talm_STD reads them in this same order. Comment lines come first when header is set,
// and names is looked up by the drawing's row.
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
    // These three fields are what read_talm_STD later receives as its fields argument.
    text.AppendFormat("%15s   RECT %8s\n", column_talm::field(row_name(names, row)).GetString(),
                      column_talm::field(get_name()).GetString());
    text.AppendFormat("%6.1f %6.1f %10.2f %.4f %.4f\n", static_cast<double>(mf_Width), static_cast<double>(mf_Depth),
                      static_cast<double>(get_required_area()), static_cast<double>(mf_Av_s_22),
                      static_cast<double>(mf_Av_s_33));
    write(file, text);
    mo_End.write_data(file, header);
    mo_Side.write_data(file, 0);
    // The confined length is joined by a comma to the hoop of zone 1 and is read back as a field
    // of its own. The line therefore has four fields, with the middle zone's hoop at index 3.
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
    // write_simple puts this count into the line as the total. A section with mixed sizes is thus
    // written with total 0, and reading that line back empties both bar lists.
    size = 0;
    count = 0;
    if (counts.size() != 1) return;
    size = std::max(counts.begin()->first, 0L);
    count = counts.begin()->second;
}


}  // namespace

namespace {

// The simple table line of a rectangular drawing, in the QOP form or, with
// es, the QOP_ES form: the ES line adds the bar counts of the two faces
// after the total, and the shear steel and the 15-3 and 15-4 amounts after
// the ties.
void write_simple(CKT_DrawColumns_RECT& drawing, CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header,
                  bool es) {
    long col = 0, row = 0;
    drawing.inq_location(col, row);
    const CString& marker = file.inq_comment();
    CString text;
    if (header) {
        text.Format("%s%s", marker.GetString(), es ? kHeadES1 : kHeadQOP1);
        text.AppendFormat("%s%s", marker.GetString(), es ? kHeadES2 : kHeadQOP2);
    }
    // The fields of the line have fixed places, which read_simple counts on: 0 row, 1 name, 2
    // shape, 3 and 4 size, 5 bar size, 6 total. A column added or moved here must be followed
    // there.
    text.AppendFormat("%10s %8s RECT %6.1f %6.1f", column_talm::field(row_name(names, row)).GetString(),
                      column_talm::field(drawing.get_name()).GetString(), drawing.get_dimension_w(),
                      drawing.get_dimension_h());
    std::map<long, long> counts;
    drawing.inq_rebars(counts);
    long size = 0, count = 0;
    single_size(counts, size, count);
    double required = 0.0, provided = 0.0;
    drawing.inq_rebars_area(required, provided);
    const double area = drawing.inq_section_area();
    text.AppendFormat("  %4s  %4ld", REBAR_NAME(size).GetString(), count);
    if (es) text.AppendFormat("  %4ld  %4ld", drawing.get_end_bars().inq_bundles(), drawing.get_side_bars().inq_bundles());
    // The steel ratios are 0 for a section without area, which avoids a division by zero. Only the
    // required area in the middle is read back; the two ratios are for the reader of the table.
    text.AppendFormat("  %6.4lf  %6.2lf  %6.4lf", area > 0.0 ? provided / area : 0.0, required,
                      area > 0.0 ? required / area : 0.0);
    const CVORN_Stirrup hoops[3] = {drawing.get_stirrup(0), drawing.get_stirrup(1), drawing.get_stirrup(2)};
    // The spacings are written without decimals, so 12.7 comes back as 13, and one that rounds to
    // 0 comes back as no hoop.
    text.AppendFormat("  %6s  %4.0f  %4.0f  %4.0f", column_talm::simple_hoop_size(hoops).GetString(), hoops[0].md_Spacing,
                      hoops[1].md_Spacing, hoops[2].md_Spacing);
    // The ties of the side bars come before those of the end bars; read_simple takes them in this
    // order.
    text.AppendFormat("  %4hd  %4hd", static_cast<short>(drawing.get_side_bars().inq_ties()),
                      static_cast<short>(drawing.get_end_bars().inq_ties()));
    if (es) {
        text.AppendFormat("  %8.4lf  %8.4lf", static_cast<double>(drawing.get_Av_s(0)),
                          static_cast<double>(drawing.get_Av_s(1)));
        double a3y = 0.0, a4y = 0.0, a3x = 0.0, a4x = 0.0;
        // These four amounts are computed for the table only and are not taken back when the line
        // is read.
        drawing.shear_cal_15_3(a3y, a4y, a3x, a4x);
        text.AppendFormat("  %8.5lf  %8.5lf  %8.5lf  %8.5lf", a3y, a4y, a3x, a4x);
    }
    text += "\n";
    write(file, text);
}

}  // namespace

int CKT_DrawColumns_RECT::write_data_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) {
    write_simple(*this, file, names, header, false);
    return 1;
}

int CKT_DrawColumns_RECT::write_data_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& names, int header) {
    write_simple(*this, file, names, header, true);
    return 1;
}

// ---- reading ------------------------------------------------------------------------------------

int CKT_DrawColumns_RECT::read_talm_STD(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                        CKT_Model* building) {
    // fields is the record's first line, already read by the caller; the four lines after it are
    // read here.
    if (fields.size() != 3) throw CString("資料不合理: 矩形柱斷面之欄位不符");
    const char* what = "資料異常: 矩形柱斷面數值";
    CKT_Floor* start = nullptr;
    short floors = 0;
    column_talm::floor_group_run(building, fields[0], 0, start, floors);
    std::vector<CString> values;
    if (file.read_n_fields(values) < 5) file.throw_error("%s: 欄位不足 (DX DY As Av/s[22] Av/s[33])", what);
    double v[5];
    // The two dimensions go through the range check and rounding of size(), while the steel
    // amounts only need to be numbers.
    for (size_t k = 0; k < 5; ++k) v[k] = k < 2 ? column_talm::size(file, values[k], what, k) : number(file, values[k], what, k);
    CEdge_Rebar end, side;
    // The two lists look alike in the file, so only their order tells them apart: end bars first,
    // then side bars.
    end.read_talm(file);
    side.read_talm(file);
    std::vector<CString> hoops;
    if (file.read_n_fields(hoops) != 4) throw CString("資料異常: 矩柱箍筋不符");
    const char* hoop_what = "資料異常: 矩柱箍筋不符";
    // Index 2 is skipped here because it holds the confined length, which is read next.
    CVORN_Stirrup read[3] = {hoop_read(file, hoops[0], hoop_what), hoop_read(file, hoops[1], hoop_what),
                             hoop_read(file, hoops[3], hoop_what)};
    // A 60 by 80 section whose file holds 0 here passes the largest of 45, 60 and 80, which is 80,
    // to modify_confined_length below.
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
    // The length the file carries is the drawing's own (one set by hand
    // may be shorter than the section's size and stays so through a round
    // trip); one under 45 cm, or none, is read as the rule's least.
    if (!(Lo >= 45.0)) Lo = CVORN_DesignCtl_Column_RC::get()->modify_confined_length(std::max({45.0, v[0], v[1]}));
    set_confined_length(static_cast<float>(Lo));
    return 1;
}

namespace {

// Reads a simple line's bars: the drawing keeps its old bars when the counts
// do not fit (the text of init_rebar goes on).
void read_simple_bars(CKT_DrawColumns_RECT& drawing, CVORN_Ctl_CStdioFile& file, const CString& size_text,
                      long total, long nEnd, long nSide, bool by_faces) {
    // A total of 0 is a valid line without bars: both lists are emptied and the size field is not
    // looked at.
    if (total == 0) {
        drawing.get_end_bars().reset_data();
        drawing.get_side_bars().reset_data();
        return;
    }
    const long size = REBAR_ID(size_text.GetString());
    if (size < 0 || !(REBAR_AREA(size) > 0.0))
        file.throw_error("資料異常: 矩形柱主筋號數不在使用中的鋼筋表: \"%s\"", size_text.GetString());
    if (total < 4) file.throw_error("資料異常: 矩形柱主筋根數 %ld 少於 4", total);
    // The ES line states the bars of each face, and these go to init_rebar with the total; the QOP
    // line gives the total alone.
    if (by_faces)
        drawing.init_rebar(total, nEnd, nSide, size, 4.0);
    else
        drawing.init_rebar(total, size, 4.0);
    drawing.use_bundles_if_too_close();
}

}  // namespace

namespace {

// Reads the simple table line of the QOP form or, with es, the QOP_ES form
// (see write_simple) into the drawing.
int read_simple(CKT_DrawColumns_RECT& drawing, CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                CKT_Model* building, bool es) {
    // The values of the line are read and checked before the drawing is touched. From then on only
    // laying the bars can still be refused, and the try block below covers that.
    const char* what = es ? "資料異常: 矩形柱 QOP_ES" : "資料異常: 矩形柱 QOP";
    // The ES line's two face counts shift every later field by two.
    const size_t o = es ? 2 : 0;
    // Later fields are optional. 16 + o reaches just past the end ties, the last field that must
    // be present.
    if (fields.size() < 16 + o)
        file.throw_error("%s: 欄位不足 %d (%d)", what, static_cast<int>(16 + o), static_cast<int>(fields.size()));
    const double w = column_talm::size(file, fields[3], what, 3);
    const double h = column_talm::size(file, fields[4], what, 4);
    const long total = whole(file, fields[6], what, 6);
    long nEnd = 0, nSide = 0;
    if (es) {
        nEnd = whole(file, fields[7], what, 7);
        nSide = whole(file, fields[8], what, 8);
    }
    if (total < 0 || nEnd < 0 || nSide < 0) file.throw_error("%s: 主筋根數不可為負", what);
    // Both face counts include the corners, so a section with bars needs at least 2 on each.
    if (es && total > 0 && (nEnd < 2 || nSide < 2)) file.throw_error("%s: 底端, 左側根數至少 2", what);
    CVORN_Stirrup hoops[3];
    // The hoop size stands at field 10 in the QOP line and at 12 in the ES line, with its three
    // spacings right after it.
    column_talm::simple_hoops_read(file, fields, 10 + o, what, hoops);
    const long side_ties = whole(file, fields[14 + o], what, 14 + o);
    const long end_ties = whole(file, fields[15 + o], what, 15 + o);
    // The required area (and the ES line's shear steel, when the line holds
    // it) are taken back too, so that the line reads as written.
    const double required = number(file, fields[8 + o], what, 8 + o);
    double av_s[2] = {0.0, 0.0};
    if (es)
        for (size_t k = 0; k < 2 && 18 + k < fields.size(); ++k) av_s[k] = number(file, fields[18 + k], what, 18 + k);
    CKT_Floor* start = nullptr;
    short floors = 0;
    // The QOP form asks for the lookup with by_names first; the ES form, like the standard record,
    // does not.
    column_talm::floor_group_run(building, fields[0], es ? 0 : 1, start, floors);

    // The bars may not fit the counts: the drawing stays as it was then.
    const CString name = drawing.get_name();
    // Everything the try block replaces is saved by value here. A further setting changed inside
    // that block has to be saved here and restored in the handler as well.
    CKT_Floor* const old_start = drawing.get_floor_start();
    const short old_count = static_cast<short>(drawing.get_floor_count());
    const double old_w = drawing.get_dimension_w(), old_h = drawing.get_dimension_h();
    const CEdge_Rebar old_end = drawing.get_end_bars(), old_side = drawing.get_side_bars();
    const CVORN_Stirrup old_hoops[3] = {drawing.get_stirrup(0), drawing.get_stirrup(1), drawing.get_stirrup(2)};
    try {
        drawing.init_data(start, floors, fields[1].GetString());
        // The size and the hoops go in before the bars, so that the bars are laid in the new
        // section and not in the old one.
        drawing.set_dimension(w, h);
        for (int k = 0; k < 3; ++k) drawing.get_stirrup(k) = hoops[k];
        read_simple_bars(drawing, file, fields[5], total, nEnd, nSide, es);
    } catch (...) {
        // Puts back the stories and the name through the base class's init_data, then the size,
        // the bars and the hoops. The name comes from the local copy, since the drawing's own has
        // been overwritten by then.
        drawing.CKT_DrawColumns::init_data(old_start, old_count, name.GetString());
        drawing.set_dimension(old_w, old_h);
        drawing.get_end_bars() = old_end;
        drawing.get_side_bars() = old_side;
        for (int k = 0; k < 3; ++k) drawing.get_stirrup(k) = old_hoops[k];
        // The original error goes on to the caller, who finds the drawing with its old bars, size
        // and hoops.
        throw;
    }
    // The tie counts are set after the bars because laying or emptying them works on the same two
    // lists. Nothing from here on is undone by the handler above.
    drawing.get_side_bars().set_ties(side_ties);
    drawing.get_end_bars().set_ties(end_ties);
    drawing.set_required_area(static_cast<float>(required));
    if (es) drawing.set_Av_s(static_cast<float>(av_s[0]), static_cast<float>(av_s[1]));
    return 1;
}

}  // namespace



int CKT_DrawColumns_RECT::read_talm_QOP(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                        CKT_Model* building) {
    return read_simple(*this, file, fields, building, false);
}

int CKT_DrawColumns_RECT::read_talm_QOP_ES(CVORN_Ctl_CStdioFile& file, std::vector<CString>& fields,
                                           CKT_Model* building) {
    return read_simple(*this, file, fields, building, true);
}
