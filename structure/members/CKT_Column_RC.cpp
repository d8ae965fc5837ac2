/*
 * Runs the reinforcement design of a concrete column, checks and reports its outcome, and saves it
 * with the model. A design comes either from a list of forces or from the analysis program; both
 * entries hand the work to shared column and brace routines and first drop the kept design in
 * mp_Kept. A successful force design fills mp_Kept again, and output_report prints from that copy
 * alone, so the report can still be made after a save and reopen. Results per station sit in the
 * section rebar lists, which the validation, the extremes and the archive read.
 */
#include "CKT_Column_RC.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Parameter_RC_Column.h"
#include "CKT_Material.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Version.h"
#include "design_archive.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Ctl_Material_Volume.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"
#include "archive_vectors.h"
#include "column_brace_design.h"

// The schema number stays 0 because Serialize tells the stored layouts apart by the file version.
IMPLEMENT_SERIAL(CKT_Column_RC, CKT_Column, 0)

CKT_Column_RC::~CKT_Column_RC() { ColumnBrace_del_rebar(); }

// The kept design is copied into a new object, not shared, so a later design of one column leaves
// the other's report alone.
CKT_Column_RC& CKT_Column_RC::operator=(const CKT_Column_RC& other) {
    if (this == &other) return *this;
    CKT_Column::operator=(other);
    md_As_Stored = other.md_As_Stored;
    md_Real2 = other.md_Real2;
    mp_Kept = other.mp_Kept ? std::make_shared<Kept_Design>(*other.mp_Kept) : nullptr;
    return *this;
}

// The line member part is copied from any kind of member, the remaining fields only from another
// RC column. With any other source this column keeps its own stored area and kept design.
void CKT_Column_RC::copy_design_state(const CKT_Member_Line& other) {
    CKT_Member_Line::copy_design_state(other);
    const auto* column = dynamic_cast<const CKT_Column_RC*>(&other);
    if (!column || column == this) return;
    md_As_Stored = column->md_As_Stored;
    md_Real2 = column->md_Real2;
    mp_Kept = column->mp_Kept ? std::make_shared<Kept_Design>(*column->mp_Kept) : nullptr;
}

// Clears the result code so that one from an earlier run does not carry over; validate_data_rebar
// accepts a force design only while the code is 0.
void CKT_Column_RC::begin_design(long method) {
    CKT_Member_Line::begin_design(method);
    set_design_result(0);
}

int CKT_Column_RC::design_by_forces(CKT_Material& material, CKT_Parameter_RC_Column& parameter, double cover,
                                    std::vector<CVORN_Force>& forces, std::vector<double>& As,
                                    std::vector<double>& fai, CVORN_Capacity_Table*& table, CString& text,
                                    const Column_Design_Run& run) {
    // Dropped before the run, so that after a failed design output_report answers 0 instead of
    // printing the previous one.
    mp_Kept.reset();
    const int ok = column_brace_design_by_forces(*this, material, parameter, cover, forces, As, fai, table, text,
                                                 Column_Brace_Design_Options{true, &md_As_Stored}, run);
    if (!ok) return ok;
    // What the report prints besides the column's record, kept for the
    // report of this design after a save and a reopen.
    auto kept = std::make_shared<Kept_Design>();
    // Values are copied out of the material, the parameters and the table, with no pointer kept,
    // so later edits to those objects do not change the report of this design.
    kept->fc = material.get_fc();
    kept->fy = material.get_fy();
    kept->fys = material.get_fys();
    kept->Es = material.get_Es();
    kept->ecu = material.get_ecu();
    const long bar = parameter.get_Rebar(0);
    kept->bar_area = REBAR_AREA(bar);
    kept->bar_diameter = REBAR_DIAMETER(bar);
    kept->cover = cover;
    kept->has_table = table != nullptr;
    if (table) {
        kept->table_name = table->get_name();
        kept->table_end_ratio = table->inq_end_ratio();
    }
    kept->note = text;
    kept->forces = forces;
    kept->As = As;
    kept->fai = fai;
    // Handed over only once completely filled; until here the column has no kept design.
    mp_Kept = std::move(kept);
    return ok;
}

// Answers 0 and leaves text alone when no force design is kept; otherwise the report is appended
// to what text already holds.
int CKT_Column_RC::output_report(CString& text) {
    if (!mp_Kept) return 0;
    const Kept_Design& k = *mp_Kept;
    // The report reads the table's name and end-face share: the kept ones,
    // whether or not the table is still in memory (a stand-in table made
    // only when the design had one).
    std::optional<CVORN_Capacity_Table> table;
    if (k.has_table) {
        table.emplace();
        table->set_name(k.table_name);
        table->set_end_ratio(k.table_end_ratio);
    }
    // A working copy, because the kept record is read-only here while the output routine takes the
    // note by pointer.
    CString note = k.note;
    CString report;
    ColumnBrace_output_design(report, k.fc, k.fy, k.fys, k.Es, k.ecu, k.bar_area, k.bar_diameter, k.cover, &note,
                              table ? &*table : nullptr);
    ColumnBrace_output_force_As(report, k.forces, k.As, k.fai);
    text += report;
    return 1;
}

// The kept design belongs to a run from forces, so it goes whether or not this run succeeds, and
// output_report then answers 0.
int CKT_Column_RC::design_by_analyzing_program(CKT_Material& material, CKT_Parameter_RC_Column& parameter,
                                               double cover, CString& text) {
    mp_Kept.reset();
    return column_brace_design_by_analyzing_program(*this, material, parameter, cover, text,
                                                    Column_Brace_Design_Options{true, &md_As_Stored});
}

// Either kind of result counts: section records by station, or a rebar record that is not empty.
int CKT_Column_RC::is_designed() {
    if (!get_SectionRebar_A().empty()) return 1;
    CMemRebar_Column* rebar = ColumnBrace_get_rebar();
    return rebar && !rebar->is_empty() ? 1 : 0;
}

// Kind 0 looks at the section records alone, so a column that is_designed accepts for its rebar
// record can still answer 0 here.
int CKT_Column_RC::inq_rebars_ready(long kind) {
    if (kind == 0) return get_SectionRebar_A().empty() ? 0 : 1;
    if (kind == 4) return const_cast<CKT_Column_RC*>(this)->get_plot() ? 1 : 0;
    return 0;
}

// Condenses the station records into one record of maxima. A list that already holds exactly one
// record counts as done and is not worked out again, so it must be emptied before changed sections
// are taken in.
void CKT_Column_RC::analyzing_program_cal_section_extreme() {
    std::vector<CKT_SectionRebar_Column>& extreme = get_SectionRebar_B();
    if (extreme.size() == 1) return;
    extreme.resize(1);
    CKT_SectionRebar_Column& e = extreme[0];
    for (CKT_SectionRebar_Column& s : get_SectionRebar_A())
        for (int item = 0; item < 3; ++item) {
            // Ties keep the earlier record.
            if (!(s.value(item) > e.value(item))) continue;
            // The three items are judged separately and may come from different stations. With
            // longitudinal 20 and shear 0.10 at one station, 30 and 0.05 at the next, the record
            // ends with 30 and 0.10, each with the ID and check of its own station.
            e.value(item) = s.value(item);
            e.mo_ID[item] = s.mo_ID[item];
            e.ml_Check[item] = s.ml_Check[item];
        }
}

int CKT_Column_RC::validate_data_rebar(double minimum, const char*, CString& message) {
    // A design from forces, or a force run that could not start, is judged
    // by its own outcome: designed with bars, or failed with its reason.
    const long method = get_design_method(nullptr);
    if (method == 4 || (method == 0 && get_SectionRebar_A().empty() && !get_status_text().IsEmpty())) {
        CMemRebar_Column* rebar = ColumnBrace_get_rebar();
        // A result code of 0 is not enough: the rebar record must exist and have a positive bar
        // area.
        if (method == 4 && get_design_result() == 0 && rebar && rebar->inq_rebars_area() > 0.0) return 1;
        CString reason = get_status_text();
        // Line breaks become spaces so that the reason stays on one line of the message.
        reason.Replace("\n", " ");
        message += "NG= ";
        message += reason.IsEmpty() ? CString("無主筋量") : reason;
        return 0;
    }
    CKT_SectionRebar_Column top;
    for (CKT_SectionRebar_Column& s : get_SectionRebar_A())
        for (int item = 0; item < 3; ++item) top.value(item) = std::max(top.value(item), s.value(item));
    int failures = 0;
    for (int item = 0; item < 3; ++item) {
        // Each item's largest value over the stations must reach the minimum; equal passes. With
        // minimum 0.1 and maxima of 40 longitudinal, 0.05 and 0.3 shear, one item fails, the
        // message gains "NG= " and the shear text, and the answer is 0. Further failures follow
        // after a comma.
        if (!(minimum > top.value(item))) continue;
        message += failures++ == 0 ? "NG= " : ",";
        message += item == CKT_SectionRebar_Column::ITEM_LONGITUDINAL ? "無主筋量" : "無剪力筋量";
    }
    return failures == 0 ? 1 : 0;
}

// Finds the record at the location or makes it, so main and shear values given for the same
// location in either order land in one record.
CKT_SectionRebar_Column* CKT_Column_RC::section_at(double location) {
    CKT_SectionRebar_Column* s = SectionRebar_Column_inquire(location);
    return s ? s : SectionRebar_Column_create(location);
}

// Sets the area and does not sum: a second call for the same location replaces the first value.
void CKT_Column_RC::SectionRebar_Column_add_main(double location, double area) { section_at(location)->md_As = area; }

void CKT_Column_RC::SectionRebar_Column_add_shear(double location, double shear22, double shear33) {
    CKT_SectionRebar_Column* s = section_at(location);
    s->md_Av_s22 = shear22;
    s->md_Av_s33 = shear33;
}

// Meant for a column without stations and section records; one that has them is reported.
// Locations and records are copied together so that they keep matching. A null source does
// nothing.
void CKT_Column_RC::SectionRebar_Column_copy(CKT_Column_RC* other) {
    if (!other) return;
    if (get_Loc_count() != 0) CVORN_Error::report("CKT_Column_RC::SectionRebar_Column_copy", 192, "NGS");
    if (!get_SectionRebar_A().empty()) CVORN_Error::report("CKT_Column_RC::SectionRebar_Column_copy", 195, "NGS");
    *get_Loc_array() = *other->get_Loc_array();
    get_SectionRebar_A() = other->get_SectionRebar_A();
}

// Returns the volume in cm³, while the appended text shows m, m² and m³. For a length of 350, an
// upper slab of 15 to be removed and a 40 x 60 section, the length becomes 335 and the result
// 804000, printed as 3.35 x 0.24 = 0.804. Without a story no slab is taken off; without a section
// the volume is 0.
double CKT_Column_RC::cal_volume(CVORN_Ctl_Material_Volume& ctl, CString& text) {
    double length = inq_c2c_length();
    if (CKT_Floor* story = get_floor_ancestor()) {
        if (ctl.column.mb_RemoveSlabT) length -= story->get_mpParameter_RC_Slab()->get_Thickness();
        if (ctl.column.mb_RemoveSlabB) length -= story->get_mpParameter_RC_Slab()->get_Thickness_Lower();
    }
    const double area = get_pFrame_Section() ? get_pFrame_Section()->cal_area() : 0.0;
    text.AppendFormat("L x A= %10.2lf x %10.5lf = %10.3lf", length / 100.0, area / 10000.0, area * length / 1000000.0);
    return area * length;
}

namespace {

const CVORN_Version kVersion_Columns_Plain(2026, 12, 12, 1);

}  // namespace

void CKT_Column_RC::Serialize(CArchive& ar) {
    CKT_Column::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        // The loading half reads in exactly this order, so a field added or moved here needs the
        // same change there, guarded by a file version. The result code is written as int32 to
        // give it a fixed width.
        ar << static_cast<int32_t>(get_design_result()) << md_As_Stored << md_Real2;
        Serialize_object_vector(ar, get_SectionRebar_A(), 84);
        Serialize_object_vector(ar, get_SectionRebar_B(), 84);
        Serialize_object_vector(ar, get_SectionRebar_C(), 84);
        ar.WriteObject(ColumnBrace_get_rebar());
        CKT_Drawing_Part::get().write_DrawColumns_ptr(xar, ar, plot_slot());
        if (keeps_design(ar)) Serialize_kept_design(ar);
        return;
    }
    // Files of this program's first version stored RC columns as plain
    // columns: they keep no design of their own.
    if (CKT_Database_Channel::FileVersioni(ar) == kVersion_Columns_Plain) return;
    int32_t result = 0;
    ar >> result >> md_As_Stored >> md_Real2;
    set_design_result(result);
    Serialize_object_vector(ar, get_SectionRebar_A(), 84);
    // Files before 2017.3.15.1 hold no extremes. The list is left empty for them, which lets
    // analyzing_program_cal_section_extreme work them out from the sections.
    get_SectionRebar_B().clear();
    if (CKT_Database_Channel::FileVersioni(ar).compare(2017, 3, 15, 1) >= 0)
        Serialize_object_vector(ar, get_SectionRebar_B(), 84);
    Serialize_object_vector(ar, get_SectionRebar_C(), 84);
    CMemRebar_Column* rebar = nullptr;
    ar >> rebar;
    set_rebar_column(rebar);
    plot_slot() = nullptr;
    CKT_Drawing_Part::get().get_DrawColumns_pointer(xar, xar.read_ptr(ar), plot_slot());
    // Cleared first, so a file without a kept design does not leave the column with the one it had
    // before loading.
    mp_Kept.reset();
    if (keeps_design(ar)) Serialize_kept_design(ar);
}

namespace {

// Files of this version and later keep the column's last design from the
// forces.
const CVORN_Version kVersion_Design_Kept(2026, 12, 12, 5);
// The kept design's field list. Adding a field to Kept_Design: append its
// io call at the end of the fields below, under `if (layout >= N)` with N =
// kDesign_Layout + 1, and make N the new kDesign_Layout.
constexpr int32_t kDesign_Layout = 1;

// Stops the build when the record's size changes. The size also depends on the string and vector
// types in use, so another compiler or library can trip it with the fields unchanged.
static_assert(sizeof(CKT_Column_RC::Kept_Design) == 216,
              "Kept_Design changed: archive its new fields in CKT_Column_RC::Serialize_kept_design");

}  // namespace

// Saving asks for the version about to be written, loading for the version of the file read. Both
// halves of Serialize must decide alike, or everything after this block would be read from the
// wrong position.
bool CKT_Column_RC::keeps_design(const CArchive& ar) {
    if (ar.IsStoring()) {
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        return written >= kVersion_Design_Kept;
    }
    return CKT_Database_Channel::FileVersioni(ar) >= kVersion_Design_Kept;
}

void CKT_Column_RC::Serialize_kept_design(CArchive& ar) {
    // One field list serves storing and loading, so the two orders cannot drift apart. The inner
    // function holds the record by reference, so the record must outlive the block call.
    auto fields = [](Kept_Design& k) {
        return [&k](CArchive& a, int32_t) {
            using vorn::design_archive::io;
            for (double* v : {&k.fc, &k.fy, &k.fys, &k.Es, &k.ecu, &k.bar_area, &k.bar_diameter, &k.cover}) io(a, *v);
            io(a, k.has_table);
            io(a, k.table_name);
            io(a, k.table_end_ratio);
            io(a, k.note);
            io(a, k.forces);
            io(a, k.As);
            io(a, k.fai);
        };
    };
    if (ar.IsStoring()) {
        // An empty record stands in when nothing is kept, since the field list needs an object to
        // refer to; the flag passed along says that no design is present.
        Kept_Design none;
        vorn::design_archive::store_block(ar, kDesign_Layout, mp_Kept != nullptr, fields(mp_Kept ? *mp_Kept : none));
        return;
    }
    auto kept = std::make_shared<Kept_Design>();
    // The column takes the loaded record only when load_block reports success; otherwise mp_Kept
    // stays as the caller left it, which is empty.
    if (vorn::design_archive::load_block(ar, kDesign_Layout, fields(*kept))) mp_Kept = std::move(kept);
}
