// The line member's rebar and design state: design methods, rebar reading
// by analysis program and member kind, the column/brace rebar objects and
// section rebar per station, the confined length, and the column/brace
// design report.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group.h"
#include "CKT_Member_Line.h"
#include "CKT_Model.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"
#include "column_shear.h"
#include "model_of.h"

namespace {

// The analysis program ids the rebar readers tell apart.
constexpr long kProgram_ETABS7 = 3;
constexpr long kProgram_ETABS8 = 4;
constexpr long kProgram_ETABS9 = 5;
constexpr long kProgram_ETABS2013 = 6;
// read_rebars asks no reader for this program; it only prepares an empty rebar object and counts
// that as success.
constexpr long kProgram_No_Rebar = 8;

CKT_Database_Channel* channel_of(const CRecord& r) {
    auto* building = model_of(r);
    return building ? building->get_database_channel() : nullptr;
}

// Without a model or channel the answer is 0, which equals none of the ids above, so the
// comparisons with them simply fail.
long program_id_of(const CRecord& r) {
    CKT_Database_Channel* channel = channel_of(r);
    return channel ? channel->ml_Program : 0;
}

// The class is found by name, so its header is not needed here. A null file or an unregistered
// class answers false, and a derived class counts as its base.
bool is_kind(const CKT_ForceFile* file, const char* class_name) {
    const CRuntimeClass* cls = CRuntimeClass::FromName(class_name);
    return file && cls && file->IsKindOf(cls);
}

// n must not be negative, as it is turned into an unsigned length.
CString repeat(char c, int n) { return CString(std::string(static_cast<size_t>(n), c).c_str()); }

// Only reports, under the name of the calling method; the caller then goes on with the shorter of
// the two lists.
void report_mismatch(const char* function, size_t stations, size_t entries) {
    CString text;
    text.Format("NGS: %zu stations, %zu section rebar entries", stations, entries);
    CVORN_Error::report(function, __LINE__, text);
}

}  // namespace

// ---- design state ---------------------------------------------------------------------

long CKT_Member_Line::get_design_method(CString* text) {
    // Callers that want only the number pass null and skip the text.
    if (!text) return ml_Design_Method;
    switch (ml_Design_Method) {
        case 0: *text = "未設計"; break;
        case 1: *text = "VORN非韌性設計"; break;
        case 2: *text = "VORN韌性設計"; break;
        case 3: {
            // Method 3 is named after the analysis program itself, since its rebar comes from
            // there. Without a channel the name is empty.
            CKT_Database_Channel* channel = channel_of(*this);
            *text = channel ? channel->get_AnalyzingProgram_Name() : CString();
            break;
        }
        case 4: *text = "VORN內力計算(以內力配主筋,以ETABS配箍筋)"; break;
        // An unknown method leaves the caller's text as it was.
        default: break;
    }
    return ml_Design_Method;
}

void CKT_Member_Line::begin_design(long method) { ml_Design_Method = method; }

void CKT_Member_Line::complete_design() {}

// ColumnBrace_output_design takes a 0 from here as no finished design and ends with its failure
// line.
int CKT_Member_Line::is_designed() { return 0; }

// ---- rebar reading ----------------------------------------------------------------------

int CKT_Member_Line::can_read_rebars() {
    const long program = program_id_of(*this);
    // For these two programs the answer is yes without a look at the rebar status; for the others
    // the longitudinal bars must have been flagged as found.
    if (program == kProgram_ETABS9 || program == kProgram_ETABS2013) return 1;
    return get_Rebar_Status(REBAR_LONGITUDINAL_FOUND);
}

// Picks a reader by program, by the class of the first force file and by member kind, then turns
// the outcome into a status text. A nonzero return means usable rebar; on that path mo_Status is
// left untouched.
int CKT_Member_Line::read_rebars() {
    const long program = program_id_of(*this);
    int result = 0;
    if (program == kProgram_No_Rebar) {
        init_rebars();
        result = 1;
    } else if (can_read_rebars()) {
        std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
        CKT_ForceFile* first = files.empty() ? nullptr : files[0];
        const char* function = "CKT_Member_Line::read_rebars";
        if (is_kind(first, "CKT_ForceFile_ETABS8")) {
            const bool beam = IsKindOf(RUNTIME_CLASS(CKT_Beam));
            const bool column = IsKindOf(RUNTIME_CLASS(CKT_Column));
            // A member that is neither beam nor column takes the ETABS8 reader whatever the
            // program id is, so this test must come before those by program.
            if (!beam && !column) {
                result = read_rebars_ETABS8();
            } else if (program == kProgram_ETABS7 && beam) {
                // Only beams have a reader of their own for ETABS7; a column of that program falls
                // through to the ETABS8 reader in the next branch.
                result = read_rebars_ETABS7();
            } else if (program == kProgram_ETABS7 || program == kProgram_ETABS8) {
                result = read_rebars_ETABS8();
            } else if (program == kProgram_ETABS9) {
                // The report does not end the reading: the reader still runs and its result is
                // used. The branch below works the same way.
                CVORN_Error::report(function, __LINE__, "NGS");
                result = read_rebars_ETABS9();
            } else if (program == kProgram_ETABS2013) {
                CVORN_Error::report(function, __LINE__, "NGS");
                result = read_rebars_ETABS2013();
            } else {
                CVORN_Error::report(function, __LINE__, "?");
                result = 0;
            }
        } else if (is_kind(first, "CKT_ForceFile_ETABS6")) {
            result = read_rebars_ETABS6();
        } else if (is_kind(first, "CKT_ForceFile_QUBEX")) {
            result = read_rebars_QUBEX();
        }
    }
    // A result of 0 covers several cases alike: rebar that may not be read, a first file that is
    // missing or of another class, and a reader that failed.
    if (result == 0) {
        mo_Status = "全部斷面配筋異常";
        return 0;
    }
    // Flagged stations turn a successful reading into a failure for the caller, with a text of
    // their own to tell it from the total failure above.
    if (get_Rebar_Status(REBAR_LONGITUDINAL_NG) || get_Rebar_Status(REBAR_SHEAR_NG)) {
        mo_Status = "部分斷面配筋異常";
        return 0;
    }
    // A reading can succeed and still yield no station. That holds for the program without rebar
    // too, where init_rebars alone gave the result 1.
    if (!mo_Locs.empty()) return result;
    mo_Status = "無斷面配筋資料";
    return 0;
}

// Makes the rebar object that fits the section's shape once, then clears it on every call. An
// object already present is kept without comparing it with the section. With no section, or one of
// another shape, mp_Rebar_Column stays null, so users of it must test.
void CKT_Member_Line::init_rebars() {
    if (!mp_Rebar_Column) {
        if (dynamic_cast<CKT_Frame_Section_Rectangle*>(mp_Frame_Section))
            mp_Rebar_Column = new CMemRebar_Column_RECT();
        else if (dynamic_cast<CKT_Frame_Section_Circle*>(mp_Frame_Section))
            mp_Rebar_Column = new CMemRebar_Column_CIRC();
        else
            return;
    }
    mp_Rebar_Column->init();
}

// Takes over ownership: the old object is deleted here and the new one must not be deleted by the
// caller. Null simply removes the object.
void CKT_Member_Line::set_rebar_column(CMemRebar_Column* rebar) {
    // Setting the same object again would otherwise delete the very one that is to be kept.
    if (rebar == mp_Rebar_Column) return;
    delete mp_Rebar_Column;
    mp_Rebar_Column = rebar;
}

void CKT_Member_Line::read_talm_rebar(CVORN_Ctl_CStdioFile& file) {
    // Six rows follow every RC beam's header line; a member without a rebar
    // object still passes over them, so the next record stays in step.
    std::optional<CVORN_MemberRebar_BeamRC> scratch;
    // The scratch object is built only when the member has none of its own. Both choices are
    // lvalues, so target refers to the real object and is no copy.
    CVORN_MemberRebar_BeamRC& target = mp_MemberRebar ? *mp_MemberRebar : scratch.emplace();
    std::vector<CString> rows(6);
    long lines[6] = {};
    for (size_t i = 0; i < rows.size(); ++i) {
        // i is the number of rows read so far: a file that ends after three rows is reported as 3
        // of 6.
        if (!file.read_string(rows[i]))
            file.throw_error("NG: %s: member rebar rows: %zu of 6 rows", get_name().GetString(), i);
        // The rows are interpreted only after all six are read, when the file already stands at
        // the last one, so each row's line number is kept for the error text.
        lines[i] = file.inq_line_last_read();
    }
    if (target.read_talm_lines(rows)) return;
    // The row that does not read is named at its own line.
    const char* tag = "";
    // The maximum turns a negative answer, one that names no row, into row 0, so the two lookups
    // by bad below stay inside their arrays.
    const int bad = std::max(CVORN_MemberRebar_BeamRC::first_unread_talm_row(rows, tag), 0);
    struct Shown {
        CVORN_Ctl_CStdioFile& file;
        // Runs while the error thrown below passes through, so the line set for this message does
        // not stay on the file for later ones.
        ~Shown() { file.show_line(0); }
    } shown{file};
    file.show_line(lines[bad]);
    file.throw_error("NG: %s: member rebar rows: row %s does not read: \"%s\"", get_name().GetString(), tag,
                     rows[static_cast<size_t>(bad)].GetString());
}

void CKT_Member_Line::write_talm_rebar(CVORN_Ctl_CStdioFile& file) {
    if (mp_MemberRebar) {
        file.get_file()->WriteString(mp_MemberRebar->inq_talm_text().GetString());
        return;
    }
    // A member without rebar writes the text of an empty object instead of nothing, because
    // read_talm_rebar takes six rows after every beam's header.
    const CVORN_MemberRebar_BeamRC empty;
    file.get_file()->WriteString(empty.inq_talm_text().GetString());
}

// ---- section rebar per station ------------------------------------------------------------

CKT_SectionRebar_Column* CKT_Member_Line::SectionRebar_Column_inquire(double x) {
    // Unequal lists are reported, but the search still runs over the part they share.
    if (mo_Locs.size() != mo_SectionRebar_A.size())
        report_mismatch("CKT_Member_Line::SectionRebar_Column_inquire", mo_Locs.size(), mo_SectionRebar_A.size());
    // The first station nearer than the tolerance wins, as in get_Loc_position. The pointer leads
    // into the vector and does not outlive the next SectionRebar_Column_create.
    for (size_t i = 0; i < mo_Locs.size() && i < mo_SectionRebar_A.size(); ++i)
        if (std::fabs(mo_Locs[i] - x) < md_Tol_Loc) return &mo_SectionRebar_A[i];
    return nullptr;
}

// Adds a station every time, even where one already exists at x; a caller that wants one entry per
// station asks SectionRebar_Column_inquire first. mo_Locs must be in ascending order for the
// search. The force table is laid out by the number of stations and is not moved here, so stations
// belong in place before init_forces.
CKT_SectionRebar_Column* CKT_Member_Line::SectionRebar_Column_create(double x) {
    if (mo_Locs.size() != mo_SectionRebar_A.size())
        report_mismatch("CKT_Member_Line::SectionRebar_Column_create", mo_Locs.size(), mo_SectionRebar_A.size());
    // Station and entry go in at the same place, so the two stay paired.
    auto at = std::upper_bound(mo_Locs.begin(), mo_Locs.end(), x);
    // An equal position goes after those already there: adding 150 to 0, 150, 300 gives index 2.
    size_t index = static_cast<size_t>(at - mo_Locs.begin());
    // If the rebar list is the shorter one, the index is cut to its end so that the insert and the
    // returned address stay valid.
    index = std::min(index, mo_SectionRebar_A.size());
    mo_Locs.insert(mo_Locs.begin() + static_cast<long>(std::min(index, mo_Locs.size())), x);
    mo_SectionRebar_A.insert(mo_SectionRebar_A.begin() + static_cast<long>(index), CKT_SectionRebar_Column());
    return &mo_SectionRebar_A[index];
}

CKT_SectionRebar_Column* CKT_Member_Line::ColumnBrace_get_rebar_loc(long method, long index) {
    // Method 3 reads set A and method 4 set C, the same pairing as in ColumnBrace_get_chk and the
    // report. Any other method, or an index out of range, gives null without a report.
    std::vector<CKT_SectionRebar_Column>* set =
        method == 3 ? &mo_SectionRebar_A : method == 4 ? &mo_SectionRebar_C : nullptr;
    if (!set || index < 0 || index >= static_cast<long>(set->size())) return nullptr;
    return &(*set)[static_cast<size_t>(index)];
}

// Counts, for each of the three items, the stations whose check is -1. Any type but 3 or 4 is
// reported and leaves all three counts at 0.
void CKT_Member_Line::ColumnBrace_get_chk(long type, long& n_long, long& n_v22, long& n_v33) {
    n_long = n_v22 = n_v33 = 0;
    std::vector<CKT_SectionRebar_Column>* set =
        type == 3 ? &mo_SectionRebar_A : type == 4 ? &mo_SectionRebar_C : nullptr;
    if (!set) {
        CVORN_Error::report("CKT_Member_Line::ColumnBrace_get_chk", __LINE__, "NGS");
        return;
    }
    for (const CKT_SectionRebar_Column& s : *set) {
        // The three items are counted independently, so one station can add to all of them.
        n_long += s.ml_Check[CKT_SectionRebar_Column::ITEM_LONGITUDINAL] == -1 ? 1 : 0;
        n_v22 += s.ml_Check[CKT_SectionRebar_Column::ITEM_SHEAR22] == -1 ? 1 : 0;
        n_v33 += s.ml_Check[CKT_SectionRebar_Column::ITEM_SHEAR33] == -1 ? 1 : 0;
    }
}

// ---- confined length and column drawings -------------------------------------------------

double CKT_Member_Line::cal_confined_length() {
    check_RC_column_or_brace();
    // A section of another shape leaves both sizes at 0, and the length then comes from Ln / 6 or
    // the fixed minimum alone.
    double b = 0.0, c = 0.0;
    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(mp_Frame_Section)) {
        b = rect->get_Width();
        c = rect->get_Depth();
    } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(mp_Frame_Section)) {
        b = c = circle->get_diameter();
    }
    // ACI 318-11 21.6.4.1: the largest of the section sizes, Ln / 6 and
    // 450 mm.
    const double length = std::max({b, c, inq_net_length() / 6.0, 45.0});
    // Sizes are in cm. A 40 x 60 section with a net length of 300 gives max(40, 60, 50, 45) = 60;
    // with a net length of 420, Ln / 6 = 70 governs. The design settings have the last word on the
    // value returned.
    return CVORN_DesignCtl_Column_RC::get()->modify_confined_length(length);
}

CKT_DrawColumns* CKT_Member_Line::create_1_DrawColumns() {
    check_RC_column_or_brace();
    // Other shapes get null without a report, while a missing drawing part is reported below.
    // Callers must be ready for null either way.
    if (!dynamic_cast<CKT_Frame_Section_Rectangle*>(mp_Frame_Section) &&
        !dynamic_cast<CKT_Frame_Section_Circle*>(mp_Frame_Section))
        return nullptr;
    if (CKT_DrawColumns* drawing = CKT_Drawing_Part::get().new_DrawColumns(*this)) return drawing;
    // A build without the drawing part makes no drawings.
    CVORN_Error::report("CKT_Member_Line::create_1_DrawColumns", __LINE__, "NGS: column drawings not built");
    return nullptr;
}

// ---- design report ------------------------------------------------------------------------

namespace {

// The checks of a design from forces: the bars against every force, the
// shear of each direction and the hoops of the confined length. Nothing for
// a check that was not made.
void append_design_checks(CString& body, const CMemRebar_Column& rebar, const std::vector<CKT_ForceFile*>& files,
                          double confined_length, bool circle, double fc) {
    const Column_Design_Checks& c = rebar.mo_Checks;
    if (c.layout) {
        // The small margin keeps a ratio of 1 that rounding pushed up slightly from being printed
        // as NG. The location is stored in cm and shown in m.
        body.AppendFormat("主筋配置檢核(各組合,雙軸P-M): 最大強度比=%.3lf (%s, %.2lfm) %s\n", c.ratio,
                          c.ratio_id.inq_name(files).GetString(), c.ratio_location / 100.0,
                          c.ratio <= 1.0 + 1e-9 ? "<= 1 OK" : "> 1 NG");
        // Tells that an earlier bar layout was given up, with its bar count and the reason, so the
        // reader sees why the bars differ from the first choice.
        if (c.first_count > 0)
            body.AppendFormat("  原配置 %ld 支%s, 改用下一配置\n", c.first_count, c.first_reason.GetString());
    }
    if (c.shear) {
        body += "剪力設計: φ=0.75, Vc=0.53(1+Nu/140Ag)√fc' bw d (壓), 0.53(1+Nu/35Ag)√fc' bw d (拉), "
                "Av/s=(Vu/φ-Vc)/(fyt d)\n";
        if (circle) body += "  圓柱無強弱軸: 各站剪力取合力 Vu=√(V2²+V3²)\n";
        const char* names[2] = {circle ? "V" : "V2", circle ? "V" : "V3"};
        // A circle has one pass only: its shear is the resultant of both directions and sits in
        // slot 0.
        for (int j = 0; j < (circle ? 1 : 2); ++j) {
            const Column_Shear_Need& n = c.need[j];
            // Each zone is held against its own need: the confined zone against the required value
            // on the rebar object, the middle zone against the one kept with the checks. Both must
            // hold for the OK.
            const double have_confined = rebar.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, j);
            const double have_middle = rebar.inq_Av_s_used(CMemRebar_Column::ZONE_MIDDLE, j);
            const bool ok = have_confined + 1e-12 >= rebar.md_Av_s_Required[j] &&
                            have_middle + 1e-12 >= c.av_s_middle[j];
            body.AppendFormat("  %s: Vu=%.2lft Nu=%.2lft bw=%.1lf d=%.1lf Vc=%.2lft Vs=%.2lft (%s)\n", names[j],
                              n.Vu / 1000.0, n.Nu / 1000.0, c.bw[j], c.d[j], n.Vc / 1000.0, n.Vs / 1000.0,
                              c.id[j].inq_name(files).GetString());
            // Without hoops laid out there is nothing to judge, so the line says so instead of OK
            // or NG.
            body.AppendFormat("      Av/s 需(圍束,中段)=(%.4lf, %.4lf) 實配(圍束,中段)=(%.4lf, %.4lf) cm2/cm %s\n",
                              rebar.md_Av_s_Required[j], c.av_s_middle[j], have_confined, have_middle,
                              c.hoops ? (ok ? "OK" : "NG") : "未配置");
            // 11.4.5.3: a heavy shear halves the spacing limit to d/4.
            const double vs_limit = 1.06 * std::sqrt(fc) * c.bw[j] * c.d[j];
            // Entry 0 is the confined zone and entry 1 the middle one. The decision comes from
            // column_shear_halves_spacing; vs_limit above is computed only to be printed, so a
            // change to the limit has to be made in both. For fc' = 280 and bw = d = 50 it is 1.06
            // x 16.73 x 50 x 50, about 44.34 t, and the spacing limit shown is 50 / 4 = 12.5 cm.
            const bool halves[2] = {column_shear_halves_spacing(fc, c.bw[j], c.d[j], n.Vs),
                                    column_shear_halves_spacing(fc, c.bw[j], c.d[j], c.vs_middle[j])};
            if (halves[0] || halves[1])
                body.AppendFormat("      Vs(圍束,中段)=(%.2lf, %.2lf)t > 1.06√fc' bw d=%.2lft: 間距上限 d/4=%.2lfcm "
                                  "(%s, 11.4.5.3)\n",
                                  n.Vs / 1000.0, c.vs_middle[j] / 1000.0, vs_limit / 1000.0, c.d[j] / 4.0,
                                  halves[0] && halves[1] ? "圍束及中段" : halves[0] ? "圍束" : "中段");
        }
        // Only prints the values the design left behind. Moments go from kg-cm to t-m and the
        // length from cm to m: an Mpr of 6000000 with Ln = 300 shows as 2x60.00/3.00, which is 40
        // t.
        if (c.ductile)
            body.AppendFormat("  韌性柱 Ve=2Mpr/Ln (1.25fy): V2 2x%.2lf/%.2lf=%.2lft, V3 2x%.2lf/%.2lf=%.2lft%s\n",
                              c.Mpr[0] / 100000.0, c.Ln / 100.0, c.Ve[0] / 1000.0, c.Mpr[1] / 100000.0, c.Ln / 100.0,
                              c.Ve[1] / 1000.0, c.vc_zero ? ", Pu<Ag fc'/20: 圍束區 Vc=0" : "");
    }
    if (c.hoops) {
        const Column_Hoops& h = c.hoop;
        // A circular column with plain hoops comes here as well, since it is checked by the same
        // volumetric ratio as a spiral. Only rectangles with ties take the Ash branch.
        if (c.spiral || circle) {
            // Which column it was designed as: a spiral one only with a
            // spiral over the whole height (7.10.4.3, 10.9.3).
            if (c.spiral)
                body.AppendFormat("柱型式: 螺箍柱 (φ=0.75, φPn,max=0.85φPo), 全高螺箍 @%g/@%g 淨距 2.5~7.5cm\n", h.s,
                                  rebar.md_Stirrup_Spacing[CMemRebar_Column::ZONE_MIDDLE]);
            else
                body.AppendFormat("柱型式: 橫箍柱 (φ=0.65, φPn,max=0.80φPo)%s%s\n",
                                  c.tied_reason.IsEmpty() ? "" : ", 螺箍無法配置: ", c.tied_reason.GetString());
            // Circular hoops and spirals alike: the volumetric ratio
            // (21.6.4.4(a)).
            body.AppendFormat("圍束箍筋: Lo=%.0lfcm %s %s@%g (上限 %.1lf)  ρs 需=%.5lf 實配=%.5lf %s\n",
                              confined_length, c.spiral ? "螺箍" : "圓箍", REBAR_NAME(h.bar).GetString(), h.s, h.so,
                              h.ash_s[0], h.rho_s, h.rho_s + 1e-12 >= h.ash_s[0] ? "OK" : "NG");
        } else {
            // The indexes cross on purpose: the need of the b direction, ash_s[0], is met by
            // have[1], and that of the h direction by have[0]. With needs of 0.20 and 0.30, have =
            // {0.32, 0.21} passes, as 0.21 covers 0.20 and 0.32 covers 0.30. The printed pairs are
            // swapped in the same way so that they line up.
            const bool ok = h.have[1] + 1e-12 >= h.ash_s[0] && h.have[0] + 1e-12 >= h.ash_s[1];
            body.AppendFormat("圍束箍筋: Lo=%.0lfcm %s 肢數(//b,//h)=(%ld, %ld) @%g (so=%.1lf hx=%.1lf)  "
                              "Ash/s 需(b向,h向)=(%.4lf, %.4lf) 實配=(%.4lf, %.4lf) %s\n",
                              confined_length, REBAR_NAME(h.bar).GetString(), h.legs[0], h.legs[1], h.s, h.so, h.hx,
                              h.ash_s[0], h.ash_s[1], h.have[1], h.have[0], ok ? "OK" : "NG");
        }
        // Shown for every shape once hoops exist, with the spacing from the rebar object and its
        // limit from the checks.
        body.AppendFormat("中段箍筋: @%g (間距上限 %.1lf)\n", rebar.md_Stirrup_Spacing[CMemRebar_Column::ZONE_MIDDLE],
                          c.middle_limit);
    }
}

// The slenderness of a column, which the design does not check (ACI
// 318-11 10.10: the moments are not magnified): where k lu/r passes 22,
// the limit below which a sway column's slenderness may be neglected
// (10.10.1(a)), the report says so. k = 1.0, the least a sway column
// takes (the design does not find k), lu the clear height, r = 0.3 of the
// smaller side of a rectangle, 0.25 of a circle's diameter (10.10.1.2).
void slenderness_line(CString& body, double lu, double side, bool circle) {
    // With lu = 300 and a smaller side of 40, r is 12 and the ratio 25, so the line is printed; a
    // side of 60 gives 16.7 and nothing is said. A circle of diameter 40 has r = 10 and a ratio of
    // 30.
    const double f = circle ? 0.25 : 0.3;
    // Written as a negated comparison so that a value that is not a number leaves here too, just
    // like zero or a negative size.
    if (!(lu > 0.0) || !(side > 0.0)) return;
    const double klu_r = lu / (f * side);
    if (!(klu_r > 22.0)) return;
    body.AppendFormat("細長比 k lu/r = 1.0 x %.0lf/(%.2lf x %.0lf) = %.1lf > 22: 細長效應未檢核 (ACI 318-11 10.10, "
                      "moments not magnified)\n",
                      lu, f, side, klu_r);
}

}  // namespace

// Collects the report in body and hands it over at the end. It returns 1 with or without a design,
// so the caller learns of a failed one only from the text. note is added last and may be null, and
// so may table.
int CKT_Member_Line::ColumnBrace_output_design(CString& out, double fc, double fy, double fyh, double, double,
                                               double, double, double a, CString* note,
                                               CVORN_Capacity_Table* table) {
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    CKT_Frame_Section* section = mp_Frame_Section;
    // A section redefined for the analysis program gets the reduced output.
    const bool reduced = ctl->mb_Output_Reduced && section && section->get_ETABS6_Redefinition().is_present();

    CString head;
    if (ctl->mb_Output_Code) head.AppendFormat("設計規範: %s\n", CVORN_Code::get()->get_name().GetString());
    CString method_text;
    // Fetched even when the method line is switched off, because the number chooses the station
    // set and several lines further down.
    const long method = get_design_method(&method_text);
    if (ctl->mb_Output_Method) head.AppendFormat("配筋方法: %s\n", method_text.GetString());
    if (table) head.AppendFormat("柱表名稱: %s\n", table->get_name().GetString());
    head.AppendFormat("樓層柱位: %s %s\n", get_story_name().GetString(), get_Group_Name(",").GetString());
    head += repeat('=', 60) + "\n";
    head.AppendFormat("斷面: %s %s 角度=%.2lf\n",
                      section ? section->get_name_shape(program_id_of(*this)).GetString() : "",
                      section ? section->get_name().GetString() : "", md_Rotate);

    CString body = "\n" + head;
    // Any method other than 3 and 4 has no station rebar to show, which leads to the failure line
    // below.
    std::vector<CKT_SectionRebar_Column>* set =
        method == 3 ? &mo_SectionRebar_A : method == 4 ? &mo_SectionRebar_C : nullptr;
    // Each of these would leave the tables without content, so the report ends here with the
    // heading and one line.
    if (!is_designed() || mo_Locs.empty() || !set || set->empty()) {
        body += "  chk# or 設計失敗\n";
        out = body;
        return 1;
    }

    const std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const double area = section ? section->cal_area() : 0.0;
    // A missing section has area 0; the ratio is then shown as 0 instead of being divided by zero.
    auto ratio = [area](double as) { return area > 0.0 ? as / area : 0.0; };
    // At most one of the two casts succeeds. A part for a shape is printed only if the section and
    // the rebar object agree on it; otherwise the report goes straight on to the tables of
    // extremes.
    auto* rect_rebar = dynamic_cast<CMemRebar_Column_RECT*>(mp_Rebar_Column);
    auto* circle_rebar = dynamic_cast<CMemRebar_Column_CIRC*>(mp_Rebar_Column);
    auto stirrup_line = [&](CMemRebar_Column& rebar) {
        CString warning;
        // The three spacings are in the order of the label: BC, confined, middle. The check fills
        // warning, which goes at the end of the same line.
        ctl->has_too_small_stirrup_disnance(rebar.md_Stirrup_Spacing[0], rebar.md_Stirrup_Spacing[1],
                                            rebar.md_Stirrup_Spacing[2], warning);
        body.AppendFormat("箍筋:(  BC, 圍束, 中段) = (%s, %s, %s) %s\n", rebar.mo_Stirrup_Text[0].GetString(),
                          rebar.mo_Stirrup_Text[1].GetString(), rebar.mo_Stirrup_Text[2].GetString(),
                          warning.GetString());
    };

    if (auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section); rect && rect_rebar) {
        // b and h of the section frame (Column_Axes: b = B the width, h = D
        // the depth).
        const Column_Axes axes(rect->get_Width(), rect->get_Depth());
        body.AppendFormat("fy=%.0lf  fyh=%.0lf  fc'=%.0lf  Len=%.0lf  Ln=%.0lf  b,h=%.0lf,%.0lf\n", fy, fyh, fc,
                          md_C2C_Length, inq_net_length(), axes.b(), axes.h());
        // The smaller side gives the smaller radius of gyration and so the larger ratio.
        slenderness_line(body, inq_net_length(), std::min(axes.b(), axes.h()), false);
        // These stay 0 unless the rebar comes from the analysis program and the output is not
        // reduced, so the chk# mark can appear only then. Of the three counts only n_long is
        // printed.
        long n_long = 0, n_v22 = 0, n_v33 = 0;
        if (method == 4)
            body.AppendFormat("端主筋比值: %.4lf\n", table ? table->inq_end_ratio() : 0.0);
        else if (method == 3 && !reduced)
            ColumnBrace_get_chk(3, n_long, n_v22, n_v33);
        body += "        鋼筋比    鋼筋量 SHEAR22 SHEAR33\n";
        body += repeat('-', 50) + "\n";
        // Taken once, since the same area feeds the ratio, the amount and the bar line.
        const double provided = rect_rebar->inq_rebars_area();
        body.AppendFormat("計算值: %.6lf", ratio(rect_rebar->md_As_Required));
        body.AppendFormat("  %6.2lf", rect_rebar->md_As_Required);
        body.AppendFormat("  %6.4lf", rect_rebar->md_Av_s_Required[0]);
        body.AppendFormat("  %6.4lf\n", rect_rebar->md_Av_s_Required[1]);
        body.AppendFormat("實配值: %.6lf", ratio(provided));
        body.AppendFormat("  %6.2lf", provided);
        // The required values in the row above are set beside the confined zone's hoops; the
        // middle zone is compared separately in append_design_checks.
        body.AppendFormat("  %6.4lf", rect_rebar->inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 0));
        body.AppendFormat("  %6.4lf\n", rect_rebar->inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 1));
        body.AppendFormat("主筋:(一端, 一邊, 總數) =(%d, %d)= %.2lf %s %s\n",
                          static_cast<int>(rect_rebar->ml_Bars_Edge[0]), static_cast<int>(rect_rebar->ml_Bars_Edge[1]),
                          provided, rect_rebar->inq_rebars_string("-", "+").GetString(), n_long > 0 ? "chk#" : "");
        stirrup_line(*rect_rebar);
        ctl->design_details_stirrup_RECT_info(body, fc, fyh, rect->get_Width(), rect->get_Depth(), a,
                                              rect_rebar->ml_Bars_Edge[0], rect_rebar->ml_Bars_Edge[1],
                                              rect_rebar->mo_Stirrup_Text);
        // The confined length is worked out afresh from the section and net length, so it follows
        // the member as it stands now.
        append_design_checks(body, *rect_rebar, files, cal_confined_length(), false, fc);
    } else if (auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section); circle && circle_rebar) {
        const double provided = circle_rebar->inq_rebars_area();
        body.AppendFormat("fy=%.0lf  fyh=%.0lf  fc'=%.0lf  Len=%.0lf  Ln=%.0lf  直徑=%.0lf\n", fy, fyh, fc,
                          md_C2C_Length, inq_net_length(), circle->get_diameter());
        slenderness_line(body, inq_net_length(), circle->get_diameter(), true);
        body += "        鋼筋比    鋼筋量 SHEAR22  SHEAR33\n";
        body.AppendFormat("計算值: %.5lf", ratio(circle_rebar->md_As_Required));
        body.AppendFormat("  %6.2lf", circle_rebar->md_As_Required);
        body.AppendFormat("  %6.4lf", circle_rebar->md_Av_s_Required[0]);
        body.AppendFormat("  %6.4lf\n", circle_rebar->md_Av_s_Required[1]);
        body.AppendFormat("實配值: %.5lf", ratio(provided));
        // The row ends after the area; the provided hoops of a circle appear only in the shear and
        // hoop checks.
        body.AppendFormat("  %6.2lf\n", provided);
        body.AppendFormat("主筋: %s = %.2lf\n", circle_rebar->inq_rebars_string("-", "+").GetString(), provided);
        stirrup_line(*circle_rebar);
        append_design_checks(body, *circle_rebar, files, cal_confined_length(), true, fc);
    }
    // The extremes of the whole column come from the rebar object, which may be missing, so the
    // heading can stand alone.
    if (ctl->mb_Output_Whole) {
        body += "全柱之配筋極值:    LONGITUDINAL     COMBO     SHEAR22     COMBO     SHEAR33     COMBO\n";
        if (mp_Rebar_Column) mp_Rebar_Column->convert_data(body, files);
    }
    if (!reduced && ctl->mb_Output_Sections) {
        body += "\n各斷面配筋極值:    LONGITUDINAL     COMBO     SHEAR22     COMBO     SHEAR33     COMBO\n";
        // Stations and entries are paired by index; stopping at the shorter list keeps an uneven
        // pair from being read past its end.
        for (size_t k = 0; k < mo_Locs.size() && k < set->size(); ++k) (*set)[k].convert_data(body, mo_Locs[k], files);
    }
    out += body;
    if (note && !note->IsEmpty()) out += "\n***" + *note;
    return 1;
}

// Explains the axes used in the report: x along the end edge, y along the side edge, M2 about x
// and M3 about y. Prints nothing unless the schematic is switched on.
void CKT_Member_Line::ColumnBrace_output_design_convention(CString& out) {
    if (!CVORN_DesignCtl_Column_RC::get()->mb_Output_Schematic) return;
    out += "示意圖說明:\n";
    out += repeat('-', 60) + "\n";
    out += "矩柱斷面之local coord. system 示意圖:(x//端軸, y//邊軸, M2中性軸//x, M3中性軸//y)\n";
    out += "                                上端\n";
    // The columns are lined up by tabs and full-width characters, so a change in one row has to
    // keep the others in line.
    static const char* const picture[] = {
        "\t\t\t┌─────────┐    \n",
        "\t\t\t│┌───────┐│    \n",
        "\t\t\t││●●●●●●●││    \n",
        "\t\t\t││              ││\t  \n",
        "\t\t左\t││●          ●││ 右 \n",
        "\t\t邊\t││              ││ 邊 \n",
        "\t\t y\t││●●●●●●●││\t  \n",
        "\t\t│\t│└───────┘│\t  \n",
        "\t\t│\t└─────────┘    \n",
        "\t\t└──> x       下端         \n",
    };
    for (const char* line : picture) out += line;
    out += "\n";
    out += repeat('-', 60) + "\n";
    out += "\n";
}

// One row per force. As and fai belong to forces by index; where either list is shorter, its
// missing values print as 0 instead of ending the table.
void CKT_Member_Line::ColumnBrace_output_force_As(CString& out, const std::vector<CVORN_Force>& forces,
                                                  const std::vector<double>& As, const std::vector<double>& fai) {
    if (!CVORN_DesignCtl_Column_RC::get()->mb_Output_Force_Table || forces.empty()) return;
    out += "\n各組載重之主筋量\n";
    out += "       Combo-Load        Loc          P         M2         M3      鋼筋量   鋼筋比    fai\n";
    out.AppendFormat("       %s\n", repeat('-', 82).GetString());
    const std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const double area = mp_Frame_Section ? mp_Frame_Section->cal_area() : 0.0;
    for (size_t i = 0; i < forces.size(); ++i) {
        const CVORN_Force& f = forces[i];
        // The id is rebuilt from the tags that cal_combination_force left on the record, so a
        // force without them would carry a wrong label.
        CVORN_ForceID id;
        id.set(f.ml_Type, f.ml_File, f.ml_Load, f.ml_Loc);
        CString label;
        label.Format("%3ld  %s", static_cast<long>(i + 1), id.inq_name(files).GetString());
        // ml_Loc is an index into mo_Locs. A force from no known station shows position 0.
        const double location =
            (f.ml_Loc >= 0 && f.ml_Loc < get_Loc_count()) ? mo_Locs[static_cast<size_t>(f.ml_Loc)] : 0.0;
        const double as = i < As.size() ? As[i] : 0.0;
        const double phi = i < fai.size() ? fai[i] : 0.0;
        // Stored values are in kg and cm, shown ones in t and m: a moment of 2500000 prints as
        // 25.0000. The steel area stays in cm2.
        out.AppendFormat("%17s %10.3lf %10.4f %10.4f %10.4f %10.2lf %9.4lf %6.3lf\n", label.GetString(),
                         location / 100.0, f.md_P / 1000.0, f.md_M2 / 100000.0, f.md_M3 / 100000.0, as,
                         area > 0.0 ? as / area : 0.0, phi);
    }
}
