#include "CCmd3_DrawSheet_Create.h"

#include "dialog_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details.h"
#include "CKTUI_Manager.h"
#include "building_drawings.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "building_drawings.h"
#include "drawings_made.h"
#include "floor_groups.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "diagnostics_held.h"
#include "span_audit.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"
#include "beam_design_rules.h"
#include "MessageService.h"
#include "collect_records.h"
#include "record_rules_guard.h"
#include "string_helpers.h"
#include "command_args.h"
#include "drawn_bars_kept.h"
#include "span_bar_checks.h"
#include "DialogDriver.h"
#include "CKT_DrawSheet_Beam.h"
#include "nesting_layout.h"
#include "typed_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_DrawSheet_Create", {
    {.name = "groups", .type = vorn::ArgType::Names, .help = "the floor groups, by name or label", .def = "all"},
    {.name = "frames", .type = vorn::ArgType::Names, .help = "the frame lines", .def = "all"},
    {.name = "format", .type = vorn::ArgType::Int, .help = "the drawing format: 0 the continuous elevation, 1 three sections, 2 the text table, 3 one section", .lo = 0,
     .hi = 3, .bad = "NG: RC.DrawSheet_Beam.Create: format 0, 1, 2 or 3: %s"},
    {.name = "nesting", .type = vorn::ArgType::Int, .help = "0 a story a row, 1 stories nested on the sheets",
     .lo = 0, .hi = 1, .bad = "NG: RC.DrawSheet_Beam.Create: nesting 0 or 1: %s"},
    {.name = "range", .type = vorn::ArgType::Int, .help = "which beams: 1, 2 or 3", .lo = 1, .hi = 3,
     .bad = "NG: RC.DrawSheet_Beam.Create: range 1, 2 or 3: %s"},
    {.name = "girder", .type = vorn::ArgType::Yes, .help = "draw the girders"},
    {.name = "beam", .type = vorn::ArgType::Yes, .help = "draw the beams"},
    {.name = "report", .type = vorn::ArgType::Yes, .help = "write the list of the sheets"},
    {.name = "scale", .type = vorn::ArgType::Text, .help = "the sheets' scale, 1:<n> or <n> (n from 1 to 1000)"},
    {.name = "paper", .type = vorn::ArgType::Text, .help = "the paper: a size name or <width>x<height> mm"},
    {.name = "existing", .type = vorn::ArgType::Text,
     .help = "the chosen groups' drawings already there: replace or add (required when there are some)"},
});

// The drawings a replace run takes away are held out of their sheets (with
// the sheets they leave empty) until the run has succeeded, and deleted
// then. A run that fails puts them back where they were, after taking away
// what it made: the drawings, their spans and bars, the sheets, the scale
// and paper are as before the run.
class Held_Out_Drawings {
public:
    explicit Held_Out_Drawings(CKT_DrawCtl_Beam& control) : mo_Control(control) { note_staying(); }
    Held_Out_Drawings(const Held_Out_Drawings&) = delete;
    Held_Out_Drawings& operator=(const Held_Out_Drawings&) = delete;
    // Those held and never put back go with the run.
    ~Held_Out_Drawings() {
        for (const Place& place : mo_Held)
            if (CRecord::find_live(place.serial) == place.record) CRecord::del_record(place.record);
    }

    // Takes the drawings out of their sheets, and the sheets left without
    // drawings out of the controller; the spans taken out are let go in
    // kept. Notes what stays. Answers the number of spans taken out.
    long take_out(const std::vector<CKT_DrawBeams*>& drawings, Drawn_Bars_Kept& kept) {
        long spans = 0;
        if (drawings.empty()) {
            note_staying();
            return 0;
        }
        std::vector<CKT_DrawSheet_Beam*> touched;
        for (CKT_DrawBeams* drawing : drawings) {
            for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i)
                if (CKT_DrawSpan* span = drawing->get_DrawSpan(i)) {
                    kept.let_go(span);
                    ++spans;
                }
            auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
            if (sheet && std::find(touched.begin(), touched.end(), sheet) == touched.end()) touched.push_back(sheet);
            hold(drawing);
        }
        for (CKT_DrawSheet_Beam* sheet : touched) {
            std::vector<CKT_DrawBeams*> rest;
            sheet->get_DrawBeams(rest);
            if (rest.empty()) hold(sheet);
        }
        note_staying();
        mo_Control.relate_DrawSpan_2_BeamRC();
        std::vector<CKT_DrawSheet_Beam*> sheets;
        mo_Control.get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) mo_Control.cal_sheet_location(sheet);
        return spans;
    }

    // Notes the drawings and sheets there now as those the run found.
    void note_staying() {
        mo_Staying.clear();
        std::vector<CKT_DrawSheet_Beam*> sheets;
        mo_Control.get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) {
            mo_Staying.insert(sheet->get_serial());
            std::vector<CKT_DrawBeams*> drawings;
            sheet->get_DrawBeams(drawings);
            for (CKT_DrawBeams* drawing : drawings) mo_Staying.insert(drawing->get_serial());
        }
    }

    // The run failed: its drawings and sheets go, those held come back in
    // their places, and the scale and paper are those given.
    void put_back(double scale, double paper_w, double paper_h) {
        std::vector<CKT_DrawSheet_Beam*> sheets;
        mo_Control.get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) {
            std::vector<CKT_DrawBeams*> drawings;
            sheet->get_DrawBeams(drawings);
            for (CKT_DrawBeams* drawing : drawings)
                if (!mo_Staying.count(drawing->get_serial())) CRecord::del_record(drawing);
        }
        for (CKT_DrawSheet_Beam* sheet : sheets)
            if (!mo_Staying.count(sheet->get_serial())) CRecord::del_record(sheet);
        for (auto it = mo_Held.rbegin(); it != mo_Held.rend(); ++it) {
            if (CRecord::find_live(it->serial) != it->record) continue;
            if (CRecord::find_live(it->father_serial) == it->father && it->father->ins_record(it->index, it->record))
                continue;
            CRecord::del_record(it->record);
        }
        mo_Held.clear();
        if (scale > 0.0) {
            double width = 0.0, height = 0.0;
            mo_Control.get_paper(width, height);
            if (scale != mo_Control.get_scale() || paper_w != width || paper_h != height)
                mo_Control.set_scale_paper(scale, paper_w, paper_h, nullptr);
        }
        mo_Control.relate_DrawSpan_2_BeamRC();
        sheets.clear();
        mo_Control.get_DrawSheets_Beam(sheets);
        for (CKT_DrawSheet_Beam* sheet : sheets) mo_Control.cal_sheet_location(sheet);
        for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
        mo_Control.node_draw_name(nullptr);
    }

private:
    struct Place {
        CRecord* record = nullptr;
        ULONGLONG serial = 0;
        CRecord* father = nullptr;
        ULONGLONG father_serial = 0;
        long index = -1;
    };

    void hold(CRecord* record) {
        CRecord* father = record->get_father();
        if (!father) return;
        const std::vector<CRecord*>& children = father->get_children();
        const auto at = std::find(children.begin(), children.end(), record);
        if (at == children.end()) return;
        mo_Held.push_back({record, record->get_serial(), father, father->get_serial(),
                           static_cast<long>(at - children.begin())});
        father->rem_record(record);
    }

    CKT_DrawCtl_Beam& mo_Control;
    std::vector<Place> mo_Held;
    std::set<ULONGLONG> mo_Staying;
};

}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_DrawSheet_Create, CCmd3)

namespace {

const char* const kName = "RC.DrawSheet_Beam.Create";

std::vector<CString> split_names(const CString& text) {
    std::vector<CString> out;
    std::stringstream in(text.str());
    std::string item;
    while (std::getline(in, item, ',')) {
        const CString name = CString(item.c_str()).Trim();
        if (!name.IsEmpty()) out.push_back(name);
    }
    return out;
}



// Every RC beam of the building in creation order: story by story, each
// story's beam list in order. The place of a beam in it is its key.
std::map<CKT_Beam_RC*, long> creation_order(CKT_Model& building) {
    std::map<CKT_Beam_RC*, long> order;
    long n = 0;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (!story) continue;
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) order.emplace(rc, n++);
    }
    return order;
}

// The beams a span draws itself: on each story of its drawing, the RC beam
// of its model name (not the other members of that beam's group, which
// their own spans draw).
std::vector<CKT_Beam_RC*> own_beams(const CKT_DrawSpan& span) {
    std::vector<CKT_Beam_RC*> out;
    std::vector<CKT_Floor*> floors;
    span.get_floors(floors);
    for (CKT_Floor* floor : floors)
        if (auto* rc = dynamic_cast<CKT_Beam_RC*>(floor->get_beam(span.get_model_name().GetString())))
            out.push_back(rc);
    return out;
}

// The key of a span: the least creation place of its own beams, -1 without
// one. A numbered span's group members are other spans' beams: keyed by
// them, every span of a group would take the bars of one member's span.
long span_key(const CKT_DrawSpan& span, const std::map<CKT_Beam_RC*, long>& order) {
    long key = -1;
    for (CKT_Beam_RC* beam : own_beams(span)) {
        const auto it = order.find(beam);
        if (it != order.end() && (key < 0 || it->second < key)) key = it->second;
    }
    return key;
}

// The envelope of the designs of the span's own beams (bars and required
// areas), in the span's direction; false when one of them has no design.
bool own_design(const CKT_DrawSpan& span, CVORN_MemberRebar_BeamRC& out) {
    out.reset_data();
    const std::vector<CKT_Beam_RC*> beams = own_beams(span);
    if (beams.empty()) return false;
    for (CKT_Beam_RC* beam : beams) {
        CVORN_MemberRebar_BeamRC* rebar = beam->get_rebar();
        if (!rebar || rebar->is_empty()) return false;
        CVORN_MemberRebar_BeamRC::update_criticalx(out, *rebar, 0, 0);
    }
    return true;
}

// A face's bars cover the area it needs (cm2) as the design counts bars: a
// rest of a bar up to the design's rounding threshold asks no more bar.
bool covers(const CKT_Beam_Rebar_Group& bars, double required) {
    const CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get();
    double bar = 0.0;
    for (int k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
        if (bars.ml_Num[k] > 0) bar = std::max(bar, REBAR_AREA(bars.size_of(k)));
    const double rest = design ? std::clamp(design->md_Round_Threshold, 0.0, 1.0) * bar : 0.0;
    return bars.inq_area() >= required - rest - 0.005;
}

// A span's bars place by place: each section's top and bottom areas and
// stirrups, the torsion bars, and the inner stirrup and tie sets.
constexpr size_t kBarPlaces = 11;
using Bar_Places = std::array<bool, kBarPlaces>;

long count_places(const Bar_Places& places) { return static_cast<long>(std::count(places.begin(), places.end(), true)); }

bool has_sets(const CVORN_MemberRebar_BeamRC& bars) {
    for (CRecord* child : bars.get_children())
        if (child) return true;
    return false;
}

// The places whose bars differ between two: by area against a design (as
// a drawing update lays it), bar by bar between two spans.
Bar_Places places_differing(const CVORN_MemberRebar_BeamRC& a, const CVORN_MemberRebar_BeamRC& b, bool by_area) {
    Bar_Places out{};
    for (int c = 0; c < 3; ++c) {
        for (int g = 0; g < 2; ++g) {
            const CKT_Beam_Rebar_Group &x = a.mo_Core[c].mo_Group[g], &y = b.mo_Core[c].mo_Group[g];
            out[static_cast<size_t>(c * 3 + g)] = by_area ? std::fabs(x.inq_area() - y.inq_area()) >= 0.005 : !(x == y);
        }
        out[static_cast<size_t>(c * 3 + 2)] = !(a.mo_Core[c].mo_Stirrup == b.mo_Core[c].mo_Stirrup);
    }
    out[9] = a.ml_Torsion_Size != b.ml_Torsion_Size || a.ml_Torsion_Num != b.ml_Torsion_Num;
    out[10] = a.get_children().size() != b.get_children().size();
    return out;
}

// The places of a span's bars set by hand: a face's area, a section's
// stirrups or the torsion bars that differ from the design of the span's
// own beams as a drawing update lays it, and its inner stirrup and tie sets
// (the span editor makes them). Only the sets where a beam of the span has
// no design.
Bar_Places hand_set(const CKT_DrawSpan& span, const CVORN_MemberRebar_BeamRC& bars) {
    Bar_Places places{};
    CVORN_MemberRebar_BeamRC own;
    if (own_design(span, own)) {
        CVORN_MemberRebar_BeamRC designed;
        designed.copy_rebar(own);
        span.girder_ends_top_at_least_bottom(designed);
        places = places_differing(bars, designed, true);
    }
    places[10] = has_sets(bars);
    return places;
}

// Where a span stands: its sheet (with its place among the sheets: two
// may have one name after a model was added), drawing and name.
CString span_place(const CKT_DrawSpan& span) {
    CString text;
    const CRecord* drawing = span.get_father();
    const CRecord* sheet = drawing ? drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)) : nullptr;
    if (sheet) {
        long place = 0;
        if (const CRecord* control = sheet->get_father())
            for (const CRecord* child : control->get_children()) {
                if (dynamic_cast<const CKT_DrawSheet_Beam*>(child)) ++place;
                if (child == sheet) break;
            }
        text.Format("%s (第 %ld 張圖紙)/", sheet->get_name().GetString(), place);
    }
    if (drawing) text += drawing->get_name() + "/";
    return text + span.get_name();
}

const char* const kPlace[3] = {"左", "中", "右"};
const char* const kFace[2] = {"上層", "下層"};

}  // namespace

// What the spans drawn again took of the spans they replace.
struct CCmd3_DrawSheet_Create::Carried {
    long whole = 0;                // every bar of the old span
    long group = 0;                // the group's envelope where the old bars were the design's
    long hand = 0;                 // places of those spans whose bars, set by hand, came along
    std::vector<CString> raised;   // hand-set bars under the span's need, raised to the envelope
    std::vector<CString> short_of; // still under the span's need
    long added = 0;                // spans that took bars for their beams' own Mu
    long ng = 0;                   // beams the bars carried cannot keep safe
    CString checks;                // one line for each
    long spans() const { return whole + group; }
    // The line that says it; empty when nothing was carried.
    CString line() const {
        CString text;
        if (spans() == 0) return text;
        text.Format("新跨沿用原跨配筋 %ld 跨", whole);
        if (group > 0)
            text.AppendFormat("; 依編號群組包絡配筋 %ld 跨 (原跨為設計配筋之處, 手動配筋 %ld 處沿用)", group, hand);
        auto names = [](const std::vector<CString>& list) {
            CString out;
            for (size_t i = 0; i < list.size() && i < 10; ++i) out += (i ? ", " : "") + list[i];
            if (list.size() > 10) out.AppendFormat(" ... (共 %zu 處)", list.size());
            return out;
        };
        if (!raised.empty())
            text.AppendFormat("; 原跨配筋低於本跨需求量, 改依編號群組包絡配筋: %s", names(raised).GetString());
        if (!short_of.empty()) text.AppendFormat("; NG 配筋低於本跨需求量: %s", names(short_of).GetString());
        if (added > 0) text.AppendFormat("; 依各梁設計檢核加筋 %ld 跨", added);
        if (ng > 0) text.AppendFormat("; NG 依各梁設計檢核不足 %ld 梁", ng);
        if (!checks.IsEmpty()) text += "\n" + checks;
        return text;
    }
};

// A span drawn again keeps its own required areas (those of the beams it
// draws, not of another member of their group) and carries at least them:
// at each section and face its old bars where they were set by hand (they
// differ from its beams' design), else what the drawing took from the
// model (its group's envelope); old bars under the need are raised to that
// envelope. What it carries is checked on each of its beams' own design
// (bars added where a section is short, else the beam NG). Its inner
// stirrup and tie sets come along.
void CCmd3_DrawSheet_Create::carry_over(CKT_DrawSpan& span, const CVORN_MemberRebar_BeamRC& old, Carried& said) {
    CVORN_MemberRebar_BeamRC fresh, own, result;
    fresh.copy_rebar(span.get_rebar());
    result.copy_rebar(old);
    bool took_group = false;
    long hand = 0;
    if (own_design(span, own)) {
        // The design's bars as a drawing update lays them: a girder's end
        // tops at least its bottoms.
        CVORN_MemberRebar_BeamRC designed;
        designed.copy_rebar(own);
        span.girder_ends_top_at_least_bottom(designed);
        for (int c = 0; c < 3; ++c) {
            CKT_Beam_Section_Rebar_Core& core = result.mo_Core[c];
            for (int g = 0; g < 2; ++g) {
                if (std::fabs(old.mo_Core[c].mo_Group[g].inq_area() - designed.mo_Core[c].mo_Group[g].inq_area()) >=
                    0.005) {
                    ++hand;
                    continue;
                }
                took_group = took_group || !(core.mo_Group[g] == fresh.mo_Core[c].mo_Group[g]);
                core.mo_Group[g] = fresh.mo_Core[c].mo_Group[g];
            }
            if (!(old.mo_Core[c].mo_Stirrup == designed.mo_Core[c].mo_Stirrup)) {
                ++hand;
            } else {
                took_group = took_group || !(core.mo_Stirrup == fresh.mo_Core[c].mo_Stirrup);
                core.mo_Stirrup = fresh.mo_Core[c].mo_Stirrup;
            }
            core.md_As_Top = own.mo_Core[c].md_As_Top;
            core.md_As_Bot = own.mo_Core[c].md_As_Bot;
            core.md_Av_s = own.mo_Core[c].md_Av_s;
            core.md_At_s = own.mo_Core[c].md_At_s;
            core.md_Avtt_s = own.mo_Core[c].md_Avtt_s;
        }
        if (old.ml_Torsion_Size != designed.ml_Torsion_Size || old.ml_Torsion_Num != designed.ml_Torsion_Num) {
            ++hand;
        } else {
            took_group = took_group || result.ml_Torsion_Size != fresh.ml_Torsion_Size ||
                         result.ml_Torsion_Num != fresh.ml_Torsion_Num;
            result.ml_Torsion_Size = fresh.ml_Torsion_Size;
            result.ml_Torsion_Num = fresh.ml_Torsion_Num;
        }
        result.md_Al = own.md_Al;
    }
    // At least the span's own need at every section and face.
    for (int c = 0; c < 3; ++c)
        for (int g = 0; g < 2; ++g) {
            CKT_Beam_Section_Rebar_Core& core = result.mo_Core[c];
            const double need = g == 0 ? core.md_As_Top : core.md_As_Bot;
            if (covers(core.mo_Group[g], need)) continue;
            CString place;
            place.Format("%s %s%s (%.2f < %.2f cm2)", span.get_name().GetString(), kPlace[c], kFace[g],
                         core.mo_Group[g].inq_area(), need);
            if (covers(fresh.mo_Core[c].mo_Group[g], need)) {
                core.mo_Group[g] = fresh.mo_Core[c].mo_Group[g];
                said.raised.push_back(place);
                took_group = true;
            } else {
                said.short_of.push_back(place);
            }
        }
    // The bars carried checked on each beam the span draws, as every step
    // that changes bars: its own Mu at each section, each layer at its own
    // depth, εt >= 0.004; a section short takes bars, else the beam is NG.
    std::vector<std::pair<CKT_Beam_RC*, bool>> served;
    span.get_Beam_RCs_directed(served, true);
    CString lines;
    CVORN_MemberRebar_BeamRC checked;
    checked.copy_rebar(result);
    const long ng = span.check_bars_on_beams(checked, served, took_group ? "依編號群組包絡配筋" : "新跨沿用原跨配筋", lines);
    said.checks += lines;
    said.ng += ng;
    bool added = false;
    for (int c = 0; c < 3; ++c)
        for (int g = 0; g < 2; ++g)
            if (!(checked.mo_Core[c].mo_Group[g] == result.mo_Core[c].mo_Group[g])) {
                added = true;
                result.mo_Core[c].mo_Group[g] = checked.mo_Core[c].mo_Group[g];
            }
    if (added) ++said.added;
    if (took_group) {
        ++said.group;
        said.hand += hand;
    } else {
        ++said.whole;
    }
    span.set_rebar(result);
    span.get_rebar().copy_sets(old);
}

CCmd3_DrawSheet_Create::CCmd3_DrawSheet_Create() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    profile_io(0);
}

CCmd3_DrawSheet_Create::~CCmd3_DrawSheet_Create() { profile_io(1); }

// The span report flag and the range keep the dialog's last choice in the
// profile; a typed run leaves them there as they were.
void CCmd3_DrawSheet_Create::profile_io(long io) {
    static const char* const kSection = "CCmd3_DrawSheet_Create";
    if (io != 0 && mb_Typed) return;
    if (io == 0) {
        int report = mb_ReportList;
        if (ini_read(kSection, "mb_ReportList", "0", nullptr, "%d", &report) == 1) mb_ReportList = report ? 1 : 0;
        long target = ml_Select_Target;
        if (ini_read(kSection, "mo_Select_Target", "0", nullptr, "%ld", &target) == 1 && target >= 0 && target <= 2)
            ml_Select_Target = target;
        return;
    }
    ini_write(kSection, "mb_ReportList", nullptr, "%ld", static_cast<long>(mb_ReportList));
    ini_write(kSection, "mo_Select_Target", nullptr, "%ld", ml_Select_Target);
}

int CCmd3_DrawSheet_Create::fill_groups() {
    mo_FloorGroups.clear();
    mo_FloorGroup_Texts.clear();
    mo_FloorGroup_Count.clear();
    mo_FloorGroup_Checked.clear();
    if (!mp_Building) return 0;
    // A model just imported has its stories' floor-group ids but not yet
    // the groups (a model file read builds them): they are built here.
    std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam));
    if (groups && groups->empty()) floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Beam));
    if (groups) mo_FloorGroups = *groups;
    if (mo_FloorGroups.empty()) return 0;
    for (CVORN_FloorGroup& g : mo_FloorGroups) {
        CKT_Floor* first = g.get_floors().empty() ? nullptr : g.get_floors().front();
        long all = 0, rc = 0, designed = 0;
        if (first) {
            long steel = 0;
            first->get_beam_count(all, rc, steel);
            long count = 0;
            count_designed_Beam_RC(first, count, designed);
            rc = count;
        }
        CString text;
        text.Format("%s, %ld %ld %ld", g.get_name().GetString(), all, rc, rc - designed);
        mo_FloorGroup_Texts.push_back(text);
        mo_FloorGroup_Count.push_back(rc);
        mo_FloorGroup_Checked.push_back(rc > 0 ? 1 : 0);
    }
    return 1;
}

void CCmd3_DrawSheet_Create::fill_frames(bool messages) {
    if (!mo_Frames.empty() || !mp_Building) return;
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    for (CKT_Frame* f : mp_Building->get_Frames().get_list())
        if (f) mo_Frames.push_back(f);
    if (mo_Frames.empty()) {
        if (messages) AfxMessageBox("尚無構架資料,故無法繪圖!", MB_OK);
        return;
    }
    if (control && control->get_Parameters().mb_Odering_By_GroupName)
        std::stable_sort(mo_Frames.begin(), mo_Frames.end(),
                         [](CKT_Frame* a, CKT_Frame* b) { return CKT_Frame::compare_by_beam_GroupName(a, b) != 0; });
    for (CKT_Frame* f : mo_Frames) {
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Beam_RC*> rcs;
        f->get_beams(beams);
        f->get_beams_RC(rcs);
        long designed = 0, marked = 0;
        std::set<CKT_Beam_RC_Union*> unions;
        for (CKT_Beam_RC* beam : rcs) {
            if (beam->is_designed()) ++designed;
            if (beam->get_Mark_Drawing()) ++marked;
            CKT_Beam_RC_Union* u = beam->inq_my_union();
            if (u && unions.insert(u).second) {
                if (u->is_designed()) ++designed;
                if (u->get_Mark_Drawing()) ++marked;
            }
        }
        CString text;
        text.Format("%s, %ld %ld %ld =%ld", f->get_name().GetString(), static_cast<long>(beams.size()),
                    static_cast<long>(rcs.size()), static_cast<long>(rcs.size()) - designed, marked);
        mo_Frame_Texts.push_back(text);
        mo_Frame_Checked.push_back(marked > 0 ? 1 : 0);
        mo_Frame_Enabled.push_back(marked > 0 ? 1 : 0);
    }
}

long CCmd3_DrawSheet_Create::DoCmd() {
    if (!fill_groups()) {
        AfxMessageBox("無樓群資料!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    bool designed = false;
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i) {
        CKT_Floor* first = mo_FloorGroups[i].get_floors().empty() ? nullptr : mo_FloorGroups[i].get_floors().front();
        long count = 0, done = 0;
        count_designed_Beam_RC(first, count, done);
        designed = designed || done > 0;
    }
    if (!designed) AfxMessageBox("尚無配筋資料:可先執行<全棟設計> 以產生配筋資料", MB_OK);
    // The dialog left without drawing or a parameter edited leaves the
    // model as it was.
    set_model_changed(0);
    DLG();
    set_button_state();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawSheet_Create::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !mp_Building->get_DrawCtl_Beam()) {
        CKTUI_Manager::get()->report_error(CString("NG: ") + kName + ": no building");
        return KTUI_CMD_FAILED;
    }
    if (!fill_groups()) {
        AfxMessageBox("無樓群資料!", MB_OK);
        CKTUI_Manager::get()->report_error(CString("NG: ") + kName + ": 無樓群資料!");
        return KTUI_CMD_FAILED;
    }
    fill_frames(false);
    CKT_DrawBeams_Parameters& parameters = mp_Building->get_DrawCtl_Beam()->get_Parameters();
    auto fail = [](const CString& why) {
        CKTUI_Manager::get()->report_error(CString("NG: ") + kName + ": " + why);
        return KTUI_CMD_FAILED;
    };
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    // The sheets' scale and paper are read first and taken last, both or
    // neither: a refused value leaves the sheets as they were.
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    double scale = 0.0, paper_w = 0.0, paper_h = 0.0;
    {
        CString error;
        if (!control->read_scale_paper(a.text("scale"), a.text("paper"), scale, paper_w, paper_h, error))
            return fail(error);
    }
    const CString groups = a.text("groups");
    if (!groups.IsEmpty() && groups.CompareNoCase("all") != 0) {
        const std::vector<CString> names = split_names(groups);
        for (const CString& name : names) {
            bool found = false;
            for (const CVORN_FloorGroup& g : mo_FloorGroups) found = found || g.get_name() == name || g.get_label() == name;
            if (!found) return fail("no floor group " + name);
        }
        for (size_t i = 0; i < mo_FloorGroups.size(); ++i) {
            bool chosen = false;
            for (const CString& name : names)
                chosen = chosen || mo_FloorGroups[i].get_name() == name || mo_FloorGroups[i].get_label() == name;
            mo_FloorGroup_Checked[i] = chosen && mo_FloorGroup_Count[i] > 0 ? 1 : 0;
        }
    }
    const CString frames = a.text("frames");
    if (!frames.IsEmpty() && frames.CompareNoCase("all") != 0) {
        const std::vector<CString> names = split_names(frames);
        for (const CString& name : names) {
            bool found = false;
            for (CKT_Frame* f : mo_Frames) found = found || f->get_name() == name;
            if (!found) return fail("no frame " + name);
        }
        for (size_t i = 0; i < mo_Frames.size(); ++i) {
            bool chosen = false;
            for (const CString& name : names) chosen = chosen || mo_Frames[i]->get_name() == name;
            mo_Frame_Checked[i] = chosen && mo_Frame_Enabled[i] ? 1 : 0;
        }
    }
    if (a.has("format")) {
        const long value = a.integer("format");
        mb_Table = value == CKT_DrawBeams::FORMAT_TABLE ? 1 : 0;
        if (!mb_Table) parameters.mo_Format_Drawing.set_value(value);
    }
    if (a.has("nesting")) parameters.nesting_method = a.integer("nesting");
    // A setting of the command's own left out takes its documented default,
    // never the dialog's last choice.
    mb_Typed = true;
    ml_Select_Target = a.has("range") ? a.integer("range") - 1 : 0;
    mb_ReportList = a.has("report") && a.yes("report") ? 1 : 0;
    ml_Existing = 0;
    if (a.has("existing")) {
        const CString existing = CString(a.text("existing")).Trim();
        if (existing.CompareNoCase("replace") == 0)
            ml_Existing = 1;
        else if (existing.CompareNoCase("add") == 0)
            ml_Existing = 2;
        else
            return fail(CString("existing=") + existing + ": replace or add");
    }
    if (a.has("girder")) parameters.scope.m_Girder = a.yes("girder") ? 1 : 0;
    if (a.has("beam")) parameters.scope.m_Beam = a.yes("beam") ? 1 : 0;
    {
        CString why;
        if (!settle_existing(why)) return fail(why);
    }
    note_scale_paper();
    CString error;
    if (!control->set_scale_paper(scale, paper_w, paper_h, &error)) return fail(error);
    CString why;
    const int made = compute_and_say(why);
    set_model_changed(1);
    // A run that placed some drawings keeps its scale and paper also when
    // it left others out.
    if ((made || !ms_Left_Out.IsEmpty()) && (a.has("scale") || a.has("paper"))) keep_scale_paper();
    if (!made) return fail(why);
    return KTUI_CMD_FINISHED;
}

void CCmd3_DrawSheet_Create::set_button_state() {
    if (!mp_Building || !mp_Building->get_DrawCtl_Beam()) return;
    const long method = mp_Building->get_DrawCtl_Beam()->get_Parameters().nesting_method;
    const bool group = std::find(mo_FloorGroup_Checked.begin(), mo_FloorGroup_Checked.end(), 1) !=
                       mo_FloorGroup_Checked.end();
    const bool frame = std::find(mo_Frame_Checked.begin(), mo_Frame_Checked.end(), 1) != mo_Frame_Checked.end();
    int enabled = 1;
    if (method == 0) enabled = group && frame ? 1 : 0;
    if (method == 1) enabled = group ? 1 : 0;
    dlg_enableControl_Item(ml_Id_Button200, enabled);
}

long CCmd3_DrawSheet_Create::DLG() {
    if (!mp_Building || !mp_Building->get_DrawCtl_Beam()) return 0;
    CKT_DrawBeams_Parameters& parameters = mp_Building->get_DrawCtl_Beam()->get_Parameters();
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    ml_Id_Button200 = dlg_item_Defbutton(kButtonRun, "新增配筋圖", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 繪圖格式");
    parameters.edit_ui_format(this, 1, 1);
    dlg_item_group("2. 繪圖範圍");
    static const std::vector<CString> targets{"1 部份梁跨,有繪圖標記者", "2 所有梁跨,忽略繪圖標記",
                                              "3 從梁配筋圖提取複製,且不重複編號"};
    dlg_item_combo("2.1 範圍,1\n1從模型中提取,依分析配筋量,僅限有繪圖標記\n2從模型中提取,依分析配筋量,忽略繪圖標記,每跨都要\n3從"
                   "配筋圖複製,適用於已調過配筋量,但因同編號有多跨時",
                   targets, ml_Select_Target, 1);
    dlg_item_checkbox("2.2 大梁,y", parameters.scope.m_Girder, 1);
    dlg_item_checkbox("2.3 小梁,y", parameters.scope.m_Beam, 1);
    dlg_item_group("3. 指定樓群名稱-總數-RC梁-尚未設計");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_Group_All, &ml_Id_Group_Invert, nullptr);
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        dlg_item_checkbox(mo_FloorGroup_Texts[i].GetString(), mo_FloorGroup_Checked[i], mo_FloorGroup_Count[i] > 0);
    if (parameters.nesting_method == 0) {
        fill_frames(true);
        dlg_item_group("   構架名稱-總數-RC梁-尚未設計-需要繪圖數");
        dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_Frame_All, &ml_Id_Frame_Invert, nullptr);
        for (size_t i = 0; i < mo_Frames.size(); ++i)
            dlg_item_checkbox(mo_Frame_Texts[i].GetString(), mo_Frame_Checked[i], mo_Frame_Enabled[i]);
    }
    dlg_item_group("4. 圖紙");
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    md_Scale = control->get_scale();
    control->get_paper(md_Paper_W, md_Paper_H);
    dlg_item_double("4.1 比例尺 1:N,50\n註記 (文字, 箭頭, 間距) 以圖紙尺寸繪製, 放大 N 倍", md_Scale, 1.0, 1000.0, 1);
    dlg_item_double("4.2 圖紙寬 mm,841\nA1 橫式 841 x 594", md_Paper_W, 100.0, 5000.0, 1);
    dlg_item_double("4.3 圖紙高 mm,594", md_Paper_H, 100.0, 5000.0, 1);
    dlg_item_group("5. 列出訊息");
    dlg_item_checkbox("列出訊息,y", mb_ReportList, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawSheet_Create::OnGridNotify(unsigned long long code, long long item) {
    if (mp_Building && mp_Building->get_DrawCtl_Beam()) {
        CKT_DrawBeams_Parameters& parameters = mp_Building->get_DrawCtl_Beam()->get_Parameters();
        const long before = parameters.nesting_method;
        if (parameters.OnGridNotify(this, code, item)) {
            set_model_changed(1);
            if (parameters.nesting_method != before) DLG();
            set_button_state();
            return 0;
        }
    }
    if (code == kGridButtonsItem) {
        const long id = dlg_getItemID(item);
        if (id == ml_Id_Group_All || id == ml_Id_Group_Invert) {
            for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
                if (mo_FloorGroup_Count[i] > 0)
                    mo_FloorGroup_Checked[i] = id == ml_Id_Group_All ? 1 : !mo_FloorGroup_Checked[i];
            dlg_flushControl_Item();
        } else if (id == ml_Id_Frame_All || id == ml_Id_Frame_Invert) {
            for (size_t i = 0; i < mo_Frames.size(); ++i)
                if (mo_Frame_Enabled[i]) mo_Frame_Checked[i] = id == ml_Id_Frame_All ? 1 : !mo_Frame_Checked[i];
            dlg_flushControl_Item();
        }
    }
    if (code == kGridButton || code == kGridButtonsItem) set_button_state();
    return 0;
}

long CCmd3_DrawSheet_Create::CBS() {
    CString why;
    // Each 存檔 asks again what becomes of the drawings already there.
    ml_Existing = 0;
    if (!settle_existing(why)) {
        vorn::DialogDriver::refuse_statement(why.str());
        return 1;
    }
    note_scale_paper();
    if (CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr) {
        CString error;
        if (!control->set_scale_paper(md_Scale, md_Paper_W, md_Paper_H, &error)) {
            AfxMessageBox(error, MB_OK);
            return 1;
        }
    }
    const int made = compute_and_say(why);
    if (made || !ms_Left_Out.IsEmpty()) keep_scale_paper();
    if (!made && !why.IsEmpty()) AfxMessageBox(why, MB_OK);
    set_model_changed(1);
    return 1;
}

// The sheets' scale and paper of a run that drew go to the profile section
// of the beam drawing controller, as the column sheets' do: a later run
// that does not give them (also in another session) draws at them.
void CCmd3_DrawSheet_Create::keep_scale_paper() {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control) return;
    const CString section = control->get_profile_section();
    double width = 0.0, height = 0.0;
    control->get_paper(width, height);
    ini_write(section.GetString(), "scale", nullptr, "%g", control->get_scale());
    ini_write(section.GetString(), "paper", nullptr, "%g, %g", width, height);
    ini_write(section.GetString(), "sw_sh", nullptr, "%lf, %lf", control->get_dimension().x,
              control->get_dimension().y);
}

int CCmd3_DrawSheet_Create::compute_and_say(CString& why) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    drawings_made made(
        control,
        [](CRecord* sheet, std::vector<CRecord*>& out) {
            for (CRecord* child : sheet->get_children())
                if (dynamic_cast<CKT_DrawBeams*>(child)) out.push_back(child);
        },
        [](CRecord* drawing) { return static_cast<CKT_DrawBeams*>(drawing)->get_DrawSpans_Count(); });
    ms_Left_Out.Empty();
    int done = 0;
    {
        // The spans of numbered beams give a group's members the same bars
        // span after span: each beam checked once for each set of bars.
        vorn::beam_drawings::Span_Bar_Checks checks;
        done = do_compute(why);
    }
    if (!done) return 0;
    // What was made, in the output pane; the first new sheet shown.
    made.count();
    // Every drawn span checked on each beam it stands for: the NG ones
    // listed (their names on the sheets say NG) and counted in the last line.
    CString line = made.line("梁配筋圖", "梁配筋圖", "梁跨");
    long ng = 0;
    CString listed;
    std::vector<CKT_DrawSpan*> spans;
    if (control) control->search_DrawSpan(spans);
    std::vector<std::pair<CString, CString>> ng_spans;
    for (CKT_DrawSpan* span : spans) {
        // The audit against the members, and the marks the sheet puts after
        // the span's name (a span still without bars or stirrups, bars its
        // layers cannot hold): every span the sheet says NG is counted.
        CString reason = vorn::beam_drawings::span_audit(*span);
        const CString marks = CKT_DrawCtl_Beam::span_check_marks(*span);
        if (marks.Find("NG1") >= 0) reason += CString(reason.IsEmpty() ? "" : "; ") + "NG1 尚無配筋";
        if (marks.Find("NG2") >= 0) reason += CString(reason.IsEmpty() ? "" : "; ") + "NG2 主筋太多,雙層無法容納";
        if (reason.IsEmpty()) continue;
        ++ng;
        ng_spans.emplace_back(span->get_name_FloorGroup() + " " + span->get_draw_name(1), reason);
    }
    for (const CString& named : vorn::beam_drawings::ng_spans_once_a_name(ng_spans)) listed += named + "\n";
    if (!listed.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(listed, "\n");
    line.AppendFormat(", NG %ld 跨", ng);
    CKTUI_Manager::get()->KTUI_output_strings(line, "\n");
    if (CRecord* sheet = made.shown()) CKTUI_Manager::get()->run_command("view.adjust", {sheet});
    // What fit is placed; what did not fails the run, named.
    if (!ms_Left_Out.IsEmpty()) {
        why = ms_Left_Out;
        return 0;
    }
    return done;
}

namespace {

// Of the drawings, those whose every span draws a beam drawn again (as again
// answers): the drawings a replacing run takes away.
std::vector<CKT_DrawBeams*> drawn_again(const std::vector<CKT_DrawBeams*>& drawings,
                                        const std::function<bool(CKT_Beam_RC*)>& again) {
    std::vector<CKT_DrawBeams*> going;
    for (CKT_DrawBeams* drawing : drawings) {
        bool all = drawing->get_DrawSpans_Count() > 0;
        for (long i = 0; all && i < drawing->get_DrawSpans_Count(); ++i) {
            CKT_DrawSpan* span = drawing->get_DrawSpan(i);
            CKT_Beam_RC* beam = span ? span->get_beam_RC() : nullptr;
            all = beam && again(beam);
        }
        if (all) going.push_back(drawing);
    }
    return going;
}

}  // namespace

int CCmd3_DrawSheet_Create::do_compute(CString& why) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control) {
        why = "no building";
        return 0;
    }
    CKT_DrawBeams_Parameters& parameters = control->get_Parameters();
    if (!parameters.scope.m_Girder && !parameters.scope.m_Beam) {
        why = "NG: 未勾選大梁或小梁";
        AfxMessageBox(why, MB_OK);
        return 0;
    }
    if (ml_Select_Target == 2) {
        mb_Report_Written = false;
        const int made = do_compute_from_DrawSpan(why);
        const bool listed = !mb_ReportList || mb_Report_Written || control->check_spans(nullptr) >= 0;
        redraw_all_views(1);
        if (made && !listed) {
            why = "the span check's report could not be written: " + control->check_spans_path();
            return 0;
        }
        return made;
    }
    if (ml_Select_Target != 0 && ml_Select_Target != 1) {
        CVORN_Error::report("CCmd3_DrawSheet_Create::do_compute", __LINE__, "NGS");
        why = "NGS";
        return 0;
    }
    // The chosen groups, from the last to the first.
    std::vector<CVORN_FloorGroup> groups = mo_FloorGroups;
    std::vector<CKT_Floor*> floors;
    for (size_t n = groups.size(); n-- > 0;) {
        groups[n].set_drawn(mo_FloorGroup_Checked[n]);
        if (mo_FloorGroup_Checked[n])
            for (CKT_Floor* story : groups[n].get_floors()) floors.push_back(story);
    }
    if (floors.empty()) {
        why = "No floor group selected!";
        AfxMessageBox(why, MB_OK);
        if (mb_ReportList) control->check_spans(nullptr);
        redraw_all_views(1);
        return 0;
    }
    // The bars of the drawings there now, before anything is laid out.
    Drawn_Bars_Kept kept(*control);
    // Every RC beam of the chosen stories with its mark, to give back.
    std::vector<std::pair<CKT_Beam_RC*, int>> remembered;
    for (CKT_Floor* story : floors) {
        std::vector<CKT_Beam_RC*> beams;
        {
            record_rules_guard guard(RUNTIME_CLASS(CKT_Beam_RC), 2, 1);
            collect_records_by_rules(story, beams);
        }
        for (CKT_Beam_RC* beam : beams) remembered.emplace_back(beam, beam->get_Mark_Drawing());
    }
    const int girders = parameters.scope.m_Girder, others = parameters.scope.m_Beam;
    std::vector<CKT_Beam_RC*> targets;
    for (auto& [beam, mark] : remembered) {
        if (ml_Select_Target == 0 && !mark) continue;
        int on = 1;
        if (girders && !others) on = beam->is_girder_by_plottype() ? 1 : 0;
        if (others && !girders) on = beam->is_girder_by_plottype() ? 0 : 1;
        beam->set_Mark_Drawing(on);
        if (on) targets.push_back(beam);
    }
    std::set<CKT_Beam_RC*> on_frames;
    if (!mb_Table && parameters.nesting_method == 0)
        for (size_t i = 0; i < mo_Frames.size(); ++i)
            if (i < mo_Frame_Checked.size() && mo_Frame_Checked[i]) {
                std::vector<CKT_Beam_RC*> rcs;
                mo_Frames[i]->get_beams_RC(rcs);
                on_frames.insert(rcs.begin(), rcs.end());
            }
    // Bars of spans drawn before go to the new spans of the same beams, the
    // spans keyed by the first of their beams in creation order; the bars
    // as they were before this run (also of the drawings replaced).
    const std::map<CKT_Beam_RC*, long> order = creation_order(*mp_Building);
    // A beam drawn twice (a drawing added beside it) gives the bars of the
    // span set by hand (of two that lay the same bars, the one with more
    // hand work: its tie sets); two spans of it whose bars were set by hand
    // differently refuse the run, naming both: which the engineer means is
    // theirs to say.
    std::map<long, const CVORN_MemberRebar_BeamRC*> by_key;
    {
        std::set<CKT_Beam_RC*> drawn_now(targets.begin(), targets.end());
        std::vector<CKT_DrawSpan*> existing;
        control->search_DrawSpan(existing);
        std::map<long, std::vector<CKT_DrawSpan*>> spans_of;
        for (CKT_DrawSpan* span : existing) {
            const long key = span_key(*span, order);
            if (key >= 0 && kept.bars_of(span)) spans_of[key].push_back(span);
        }
        CString both;
        for (auto& [key, spans] : spans_of) {
            CKT_DrawSpan* giver = spans.front();
            for (size_t k = 1; k < spans.size(); ++k) {
                CKT_DrawSpan* other = spans[k];
                const CVORN_MemberRebar_BeamRC& giver_bars = *kept.bars_of(giver);
                const CVORN_MemberRebar_BeamRC& bars = *kept.bars_of(other);
                const Bar_Places giver_hand = hand_set(*giver, giver_bars), hand = hand_set(*other, bars);
                const Bar_Places differing = places_differing(giver_bars, bars, false);
                // Where the two differ, whose is set by hand there: a span
                // laid from the group's envelope differs from its beams'
                // design without being set by hand where the other is not.
                bool giver_has = false, other_has = false;
                for (size_t p = 0; p < kBarPlaces; ++p)
                    if (differing[p]) {
                        giver_has = giver_has || giver_hand[p];
                        other_has = other_has || hand[p];
                    }
                if (giver_has && other_has) {
                    bool drawn_again_now = false;
                    for (CKT_Beam_RC* beam : own_beams(*other)) drawn_again_now = drawn_again_now || drawn_now.count(beam);
                    if (drawn_again_now && both.IsEmpty())
                        both = span_place(*giver) + " 與 " + span_place(*other);
                    continue;
                }
                // The one that holds the other's hand work, or of the same
                // bars the one with more of it.
                if (other_has || (!giver_has && count_places(hand) > count_places(giver_hand))) giver = other;
            }
            by_key[key] = kept.bars_of(giver);
        }
        if (!both.IsEmpty()) {
            for (auto& [beam, mark] : remembered) beam->set_Mark_Drawing(mark);
            Held_Out_Drawings(*control).put_back(md_Scale_Before, md_Paper_W_Before, md_Paper_H_Before);
            why = "同一梁有兩跨配筋圖, 手動配筋不同: " + both +
                  " (existing=replace 不知沿用何者: 請先刪除其一; nothing was replaced: the drawings are as they were)";
            return 0;
        }
    }
    // Replaced: the drawings of the chosen groups whose every span draws a
    // beam drawn again now go first (held until the run has succeeded).
    long replaced = 0, replaced_spans = 0;
    Held_Out_Drawings held(*control);
    if (ml_Existing == 1) {
        const std::set<CKT_Beam_RC*> drawn(targets.begin(), targets.end());
        const std::vector<CKT_DrawBeams*> going = drawn_again(drawings_of_chosen_groups(), [&](CKT_Beam_RC* beam) {
            return drawn.count(beam) && (on_frames.empty() || on_frames.count(beam));
        });
        replaced = static_cast<long>(going.size());
        replaced_spans = held.take_out(going, kept);
    }
    std::vector<CKT_DrawSheet_Beam*> sheets_before;
    control->get_DrawSheets_Beam(sheets_before);
    std::vector<CKT_Beam_RC*> beams;
    std::vector<CKT_Group_Beam*> beam_groups;
    for (CKT_Floor* story : floors) vorn::story_drawings::inq_marked_beams_groups(*story, beams, beam_groups);
    control->set_changed_members(&beams, &beam_groups);

    const int made = create_drawings(groups);
    control->relate_DrawSpan_2_BeamRC();
    control->node_draw_name(nullptr);
    control->set_changed_members(nullptr, nullptr);
    for (auto& [beam, mark] : remembered) beam->set_Mark_Drawing(mark);
    // The drawings not replaced keep their bars.
    kept.put_back(*control);

    std::vector<CKT_DrawSpan*> now;
    control->search_DrawSpan(now);
    std::vector<CKT_DrawBeams*> changed;
    long fresh = 0;
    Carried carried;
    for (CKT_DrawSpan* span : now) {
        if (kept.had(span)) continue;
        ++fresh;
        const auto it = by_key.find(span_key(*span, order));
        if (it == by_key.end() || !it->second) continue;
        carry_over(*span, *it->second, carried);
        if (auto* drawing = dynamic_cast<CKT_DrawBeams*>(span->get_father()))
            if (std::find(changed.begin(), changed.end(), drawing) == changed.end()) changed.push_back(drawing);
    }
    for (CKT_DrawBeams* drawing : changed) drawing->update();

    // Every chosen span must have been drawn.
    long missing = 0;
    CString first_missing;
    std::vector<CKT_Beam_RC*> missing_beams;
    auto count_missing = [&] {
        missing = 0;
        first_missing.Empty();
        missing_beams.clear();
        for (CKT_Beam_RC* beam : targets) {
            if (!mb_Table && parameters.nesting_method == 0 && !on_frames.count(beam)) continue;
            bool chosen_story = false;
            for (const CVORN_FloorGroup& g : groups)
                chosen_story = chosen_story || (g.get_drawn() && !g.get_floors().empty() &&
                                                g.get_floors().front() == beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
            if (!chosen_story) continue;
            std::vector<CKT_DrawSpan*> spans;
            if (control->search_direct_DrawSpans(beam, spans) > 0) continue;
            if (beam->inq_my_union()) continue;
            if (missing++ == 0) first_missing = beam->get_name();
            missing_beams.push_back(beam);
        }
    };
    // Counted before the drawings whose texts find no room go: those are
    // listed for that reason, not as spans that fit no sheet.
    count_missing();
    const CString unannotated = take_away_unannotated(kept);
    // Spans that fit no sheet at its scale are listed as not placed, with
    // the drawings whose texts find no room.
    auto left_out = [&]() -> CString {
        CString out = unannotated;
        if (missing > 0) {
            CString not_placed;
            not_placed.Format("%ld chosen spans not placed (first %s): they fit no sheet of %g x %g mm at 1:%g",
                              missing, first_missing.GetString(),
                              control->get_dimension().x * 10.0 / control->get_scale(),
                              control->get_dimension().y * 10.0 / control->get_scale(), control->get_scale());
            const double fits = scale_fitting(missing_beams);
            if (fits > 0.0)
                not_placed.AppendFormat(" (at 1:%g they do)", fits);
            else
                not_placed += " (nor at any scale up to 1:1000)";
            out += (out.IsEmpty() ? CString() : CString("; ")) + not_placed;
        } else if (!made && out.IsEmpty()) {
            out = "a drawing fits no sheet at its scale: it was not placed";
        }
        return out;
    };
    // A run that fails takes away what it made and puts back what it
    // replaced, with the sheets' scale and paper it found: the model is as
    // it was. Whatever can fail is done before the older sheets are laid out
    // again at a new scale (which takes their old sheets away).
    auto give_back = [&](const CString& failure) {
        held.put_back(md_Scale_Before, md_Paper_W_Before, md_Paper_H_Before);
        if (mb_ReportList) control->check_spans(nullptr);
        redraw_all_views(1);
        why = failure + (ml_Existing == 1 ? " (nothing was replaced: the drawings are as they were)"
                                          : " (nothing was drawn: the drawings, the sheets' scale and paper are as "
                                            "they were)");
        return 0;
    };
    // The spans of this run that stay on the sheets: a run that placed
    // some keeps them and says what it left out; one that placed none
    // draws nothing.
    long placed_now = 0;
    {
        std::vector<CKT_DrawSpan*> after;
        control->search_DrawSpan(after);
        for (CKT_DrawSpan* span : after) placed_now += kept.had(span) ? 0 : 1;
    }
    const CString leftover = left_out();
    if (fresh == 0) return give_back(leftover.IsEmpty() ? CString("no drawing was made")
                                                        : "no drawing was made: " + leftover);
    if (placed_now == 0 && !leftover.IsEmpty()) return give_back(leftover);
    // The span check's report ("tmp_Beam_Plot.txt" in the model folder): a
    // run that cannot write it draws nothing.
    if (mb_ReportList && control->check_spans(nullptr) < 0)
        return give_back("the span check's report could not be written: " + control->check_spans_path());
    // A floor group whose stories no longer hold the same beams (one was
    // deleted on a story) draws on its first story's beams: the spans of a
    // beam that a story of the run lacks are taken out, each said.
    {
        std::vector<CString> dropped;
        drop_drawn_spans_of_gone_beams(*mp_Building, dropped);
        for (const CString& line : dropped) CKTUI_Manager::get()->KTUI_output_strings(line, "\r\n");
    }
    CString relaid;
    if (!lay_out_again(sheets_before, relaid)) return give_back(relaid);
    if (ml_Existing == 1) {
        CString text;
        text.Format("取代梁配筋圖 %ld 張 (%ld 跨)", replaced, replaced_spans);
        if (carried.spans() == 0) text += "; 新跨沿用原配筋 0 跨";
        CKTUI_Manager::get()->KTUI_output_strings(text, "\r\n");
    }
    if (carried.spans() > 0) CKTUI_Manager::get()->KTUI_output_strings(carried.line(), "\r\n");
    // The new spans' bars checked on each beam they serve.
    if (const CString checks = control->take_bar_checks(); !checks.IsEmpty())
        CKTUI_Manager::get()->KTUI_output_strings("梁配筋圖配筋依各梁設計檢核:\n" + checks, "\r\n");
    // What was drawn is shown: a creation switches the drawings on.
    if (fresh > 0) control->show_drawings();
    redraw_all_views(1);
    if (!leftover.IsEmpty()) ms_Left_Out = leftover + " (the other drawings were placed)";
    return 1;
}

int CCmd3_DrawSheet_Create::create_drawings(std::vector<CVORN_FloorGroup>& groups) {
    CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam();
    CKT_DrawBeams_Parameters& parameters = control->get_Parameters();
    int made = 1;
    // Each list of spans stands clear of its sheet's drawings.
    if (mb_Table) {
        const long format = parameters.mo_Format_Drawing.get_value();
        made = lay_out_clear_of_summaries(
            *control, [&] { return create_drawing_beam_Format_TableMOLP(*mp_Building, groups); });
        parameters.mo_Format_Drawing.set_value(format);
    } else if (parameters.nesting_method == 0) {
        lay_out_clear_of_summaries(*control, [&] {
            for (size_t i = 0; i < mo_Frames.size(); ++i)
                if (i < mo_Frame_Checked.size() && mo_Frame_Checked[i])
                    vorn::frame_drawings::create_drawing_beam(*mo_Frames[i], groups);
            if (parameters.Nesting_Merge_Sheets) control->nesting_x();
            return 1;
        });
    } else if (parameters.nesting_method == 1) {
        made = lay_out_clear_of_summaries(*control, [&] { return create_drawing_beam(*mp_Building, groups); });
    }
    return made;
}

// ---- range 3: one span per beam group number, from the drawings ---------------

namespace {

// The beams of the chosen stories with the spans already drawn for them,
// gathered per beam group: the first beam of a group with spans stands for
// its number and is drawn again, its bars then copied to the new span.
class CMy_Ctl {
public:
    struct Item {
        CKT_Beam_RC* beam = nullptr;
        int mark = 0;
        std::vector<CKT_DrawSpan*> spans;
    };
    struct Entry {
        CKT_Group_Beam* group = nullptr;
        std::vector<Item*> items;
    };

    std::vector<std::unique_ptr<Item>> items;
    std::map<CKT_Beam_RC*, Item*> by_beam;
    std::vector<Entry> entries;
    std::vector<Item*> chosen;

    void add(CKT_Beam_RC* beam) {
        auto item = std::make_unique<Item>();
        item->beam = beam;
        item->mark = beam->get_Mark_Drawing();
        items.push_back(std::move(item));
    }

    void step1_collect_spans(const std::vector<CKT_DrawSpan*>& existing) {
        for (auto& item : items) by_beam[item->beam] = item.get();
        for (CKT_DrawSpan* span : existing) {
            const auto it = by_beam.find(span->get_beam_RC());
            if (it != by_beam.end()) it->second->spans.push_back(span);
        }
        for (auto& item : items) {
            if (item->spans.empty()) continue;
            CKT_Group_Beam* group = nullptr;
            int reverse = 0;
            item->beam->get_group(group, reverse);
            if (!group) continue;
            auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.group == group; });
            if (entry == entries.end()) entry = entries.insert(entries.end(), Entry{group, {}});
            entry->items.push_back(item.get());
        }
    }

    long step2_mark_beam(int girders, int beams) {
        for (auto& item : items) item->beam->set_Mark_Drawing(0);
        for (Entry& entry : entries) {
            Item* first = entry.items.empty() ? nullptr : entry.items.front();
            if (!first || !first->beam || first->spans.empty()) {
                CVORN_Error::report("CCmd3_DrawSheet_Create::do_compute_from_DrawSpan::CMy_Ctl::step2_mark_beam",
                                    __LINE__, "NGS");
                continue;
            }
            const bool girder = first->beam->is_girder_by_plottype() != 0;
            const bool taken = girders ? (beams || girder) : (beams && !girder);
            if (!taken) continue;
            first->beam->set_Mark_Drawing(1);
            chosen.push_back(first);
        }
        return static_cast<long>(chosen.size());
    }

    void step3_inq_selected_groups(std::vector<CKT_Group_Beam*>& groups) {
        for (Item* item : chosen) {
            CKT_Group_Beam* group = nullptr;
            int reverse = 0;
            item->beam->get_group(group, reverse);
            if (!group) {
                CVORN_Error::report("CCmd3_DrawSheet_Create::do_compute_from_DrawSpan::CMy_Ctl::step3_inq_selected_groups",
                                    __LINE__, "NGS");
                continue;
            }
            groups.push_back(group);
        }
    }

    // The new spans take the bars the span their beam stood for had before
    // the run; the drawings that took bars, each once.
    std::vector<CKT_DrawBeams*> step4_copy_rebar(const Drawn_Bars_Kept& kept, const std::vector<CKT_DrawSpan*>& all) {
        std::map<CKT_Beam_RC*, const CVORN_MemberRebar_BeamRC*> source;
        for (Item* item : chosen) source[item->beam] = kept.bars_of(item->spans.front());
        std::vector<CKT_DrawBeams*> noted;
        for (CKT_DrawSpan* span : all) {
            if (kept.had(span)) continue;
            const auto it = source.find(span->get_beam_RC());
            if (it == source.end() || !it->second) {
                CVORN_Error::report("CCmd3_DrawSheet_Create::do_compute_from_DrawSpan::CMy_Ctl::step4_copy_rebar",
                                    __LINE__, "NGS");
                continue;
            }
            span->set_rebar(*it->second);
            span->get_rebar().copy_sets(*it->second);
            if (auto* drawing = dynamic_cast<CKT_DrawBeams*>(span->get_ancestor(RUNTIME_CLASS(CKT_DrawBeams))))
                if (std::find(noted.begin(), noted.end(), drawing) == noted.end()) noted.push_back(drawing);
        }
        return noted;
    }

    void restore_marks() {
        for (auto& item : items) item->beam->set_Mark_Drawing(item->mark);
    }
};

}  // namespace

int CCmd3_DrawSheet_Create::do_compute_from_DrawSpan(CString& why) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control || ml_Select_Target != 2) {
        CVORN_Error::report("CCmd3_DrawSheet_Create::do_compute_from_DrawSpan", __LINE__, "NGS");
        why = "NGS";
        return 0;
    }
    CKT_DrawBeams_Parameters& parameters = control->get_Parameters();
    // The chosen groups, from the last to the first.
    std::vector<CVORN_FloorGroup> groups = mo_FloorGroups;
    CMy_Ctl ctl;
    bool any = false;
    for (size_t n = groups.size(); n-- > 0;) {
        groups[n].set_drawn(mo_FloorGroup_Checked[n]);
        if (!mo_FloorGroup_Checked[n]) continue;
        any = true;
        for (CKT_Floor* story : groups[n].get_floors())
            for (CKT_Beam* beam : story->get_Beams().get_list())
                if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) ctl.add(rc);
    }
    if (!any) {
        why = "No floor group selected";
        AfxMessageBox(why, MB_OK);
        return 0;
    }
    // The bars of the drawings there now, before anything is laid out.
    Drawn_Bars_Kept kept(*control);
    std::vector<CKT_DrawSpan*> existing;
    control->search_DrawSpan(existing);
    ctl.step1_collect_spans(existing);
    const long count = ctl.step2_mark_beam(parameters.scope.m_Girder, parameters.scope.m_Beam);
    CString text;
    text.Format("新增梁配筋圖跨數= %ld", count);
    if (count > 0)
        CKTUI_Manager::get()->KTUI_output_strings(text, "\r\n");
    else
        AfxMessageBox(text, MB_OK);
    std::vector<CKT_Beam_RC*> no_beams;
    std::vector<CKT_Group_Beam*> beam_groups;
    ctl.step3_inq_selected_groups(beam_groups);
    // Replaced: the drawings of the chosen groups whose every span draws a
    // beam of a group drawn again now go first (held until the run has
    // succeeded).
    long replaced = 0, replaced_spans = 0;
    Held_Out_Drawings held(*control);
    if (ml_Existing == 1 && count > 0) {
        const std::set<CKT_Group_Beam*> redrawn(beam_groups.begin(), beam_groups.end());
        const std::vector<CKT_DrawBeams*> going = drawn_again(drawings_of_chosen_groups(), [&](CKT_Beam_RC* beam) {
            CKT_Group_Beam* group = nullptr;
            int reverse = 0;
            beam->get_group(group, reverse);
            return group && redrawn.count(group);
        });
        replaced = static_cast<long>(going.size());
        replaced_spans = held.take_out(going, kept);
    }
    std::vector<CKT_DrawSheet_Beam*> sheets_before;
    control->get_DrawSheets_Beam(sheets_before);
    control->set_changed_members(&no_beams, &beam_groups);
    const int made = create_drawings(groups);
    control->relate_DrawSpan_2_BeamRC();
    control->node_draw_name(nullptr);
    control->set_changed_members(nullptr, nullptr);
    // The drawings not replaced keep their bars.
    kept.put_back(*control);
    std::vector<CKT_DrawSpan*> now;
    control->search_DrawSpan(now);
    for (CKT_DrawBeams* drawing : ctl.step4_copy_rebar(kept, now)) drawing->update();
    ctl.restore_marks();
    const CString unannotated = take_away_unannotated(kept);
    long fresh = 0;
    for (CKT_DrawSpan* span : now) fresh += kept.had(span) ? 0 : 1;
    // The spans of this run that stay after those whose texts found no
    // room went: a run that placed some keeps them and lists the others.
    long placed_now = 0;
    {
        std::vector<CKT_DrawSpan*> after;
        control->search_DrawSpan(after);
        for (CKT_DrawSpan* span : after) placed_now += kept.had(span) ? 0 : 1;
    }
    CString leftover = unannotated;
    if (!made) leftover += (leftover.IsEmpty() ? "" : "; ") + CString("a drawing fits no sheet at its scale: it was not placed");
    auto layout_failure = [&]() -> CString {
        if (fresh <= 0) return count > 0 ? CString("no drawing was made") : text;
        if (placed_now <= 0) return leftover;
        return CString();
    };
    // A run that fails takes away what it made and puts back what it
    // replaced, with the sheets' scale and paper it found (see do_compute).
    auto give_back = [&](const CString& failure) {
        held.put_back(md_Scale_Before, md_Paper_W_Before, md_Paper_H_Before);
        why = failure + (ml_Existing == 1 ? " (nothing was replaced: the drawings are as they were)"
                                          : " (nothing was drawn: the drawings, the sheets' scale and paper are as "
                                            "they were)");
        return 0;
    };
    {
        const CString failure = layout_failure();
        if (!failure.IsEmpty()) return give_back(failure);
    }
    // The span check's report is written before the replaced drawings go:
    // a run that cannot write it draws nothing.
    if (mb_ReportList) {
        if (control->check_spans(nullptr) < 0)
            return give_back("the span check's report could not be written: " + control->check_spans_path());
        mb_Report_Written = true;
    }
    // A floor group whose stories no longer hold the same beams (one was
    // deleted on a story) draws on its first story's beams: the spans of a
    // beam that a story of the run lacks are taken out, each said.
    {
        std::vector<CString> dropped;
        drop_drawn_spans_of_gone_beams(*mp_Building, dropped);
        for (const CString& line : dropped) CKTUI_Manager::get()->KTUI_output_strings(line, "\r\n");
    }
    CString relaid;
    if (!lay_out_again(sheets_before, relaid)) return give_back(relaid);
    if (ml_Existing == 1 && count > 0) {
        CString replaced_text;
        replaced_text.Format("取代梁配筋圖 %ld 張 (%ld 跨)", replaced, replaced_spans);
        CKTUI_Manager::get()->KTUI_output_strings(replaced_text, "\r\n");
    }
    if (fresh > 0) control->show_drawings();
    if (!leftover.IsEmpty()) ms_Left_Out = leftover + " (the other drawings were placed)";
    return 1;
}

double CCmd3_DrawSheet_Create::scale_fitting(const std::vector<CKT_Beam_RC*>& beams) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control || beams.empty()) return 0.0;
    const double scale = control->get_scale();
    double paper_w = 0.0, paper_h = 0.0;
    control->get_paper(paper_w, paper_h);
    static const double kUsual_Scales[] = {2,  5,   10,  20,  25,  30,  40,  50,  60,  75,  100,
                                           125, 150, 200, 250, 300, 400, 500, 600, 750, 1000};
    double works = 0.0;
    {
        // What the trial drawings say is not the run's.
        Diagnostics_Held trials;
        for (const double n : kUsual_Scales) {
            if (n <= scale || !control->set_scale_paper(n, paper_w, paper_h)) continue;
            // A span is laid out alone on a sheet when its drawing, texts
            // included, fits between the sheet's margins.
            const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
            bool all = true;
            for (CKT_Beam_RC* beam : beams) {
                auto* story = static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
                if (!story) continue;
                CKT_DrawBeams alone;
                alone.init_data(0.0, 0.0, story, 1, beam->get_name());
                MKT_RangeUV box;
                if (!alone.Mark_inq_bounding_box(0, nullptr, box) || box.is_empty()) continue;
                const double w = box.get_high().x - box.get_low().x, h = box.get_high().y - box.get_low().y;
                if (w > margins.W - 2.0 * margins.L || h > margins.H - 2.0 * margins.T) {
                    all = false;
                    break;
                }
            }
            if (all) {
                works = n;
                break;
            }
        }
        control->set_scale_paper(scale, paper_w, paper_h);
    }
    return works;
}

CString CCmd3_DrawSheet_Create::take_away_unannotated(Drawn_Bars_Kept& kept) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control) return CString();
    std::vector<CKT_DrawBeams*> drawings, misfits;
    control->get_drawings(drawings);
    CString names;
    for (CKT_DrawBeams* drawing : drawings) {
        if (!drawing->is_annotation_misfit()) continue;
        bool made_now = false;
        for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i)
            if (CKT_DrawSpan* span = drawing->get_DrawSpan(i)) made_now = made_now || !kept.had(span);
        if (!made_now) continue;
        misfits.push_back(drawing);
        names += " " + drawing->get_name();
    }
    if (misfits.empty()) return CString();
    // The hint: the first of the usual scales under the run's at which the
    // texts of every drawing left out find room (each drawn again at it),
    // or that none does. The run's scale and paper are taken back after.
    const double scale = control->get_scale();
    double paper_w = 0.0, paper_h = 0.0;
    control->get_paper(paper_w, paper_h);
    static const double kUsual_Scales[] = {1000, 750, 600, 500, 400, 300, 250, 200, 150, 125, 100,
                                           75,   60,  50,  40,  30,  25,  20,  10,  5,   2,   1};
    double works = 0.0;
    {
        // What the drawings say at the scales tried is not the run's.
        Diagnostics_Held trials;
        for (const double n : kUsual_Scales) {
            if (n >= scale || !control->set_scale_paper(n, paper_w, paper_h)) continue;
            bool all = true;
            for (CKT_DrawBeams* drawing : misfits) {
                drawing->update();
                all = all && !drawing->is_annotation_misfit();
            }
            if (all) {
                works = n;
                break;
            }
        }
        control->set_scale_paper(scale, paper_w, paper_h);
    }
    delete_drawings(misfits, kept);
    CString why;
    if (works > 0.0)
        why.Format("not placed: the texts of%s find no room at 1:%g (at 1:%g they do)", names.GetString(), scale,
                   works);
    else
        why.Format("not placed: the texts of%s find no room at 1:%g (nor at any scale from 1:1 up)", names.GetString(),
                   scale);
    return why;
}

// ---- the drawings already there ---------------------------------------------------

std::vector<CKT_DrawBeams*> CCmd3_DrawSheet_Create::drawings_of_chosen_groups() const {
    std::vector<CKT_DrawBeams*> out;
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control) return out;
    std::set<CKT_Floor*> floors;
    for (size_t i = 0; i < mo_FloorGroups.size() && i < mo_FloorGroup_Checked.size(); ++i)
        if (mo_FloorGroup_Checked[i])
            for (CKT_Floor* story : mo_FloorGroups[i].get_floors()) floors.insert(story);
    std::set<CKT_Frame*> frames;
    const bool by_frame = !mb_Table && control->get_Parameters().nesting_method == 0;
    if (by_frame)
        for (size_t i = 0; i < mo_Frames.size() && i < mo_Frame_Checked.size(); ++i)
            if (mo_Frame_Checked[i]) frames.insert(mo_Frames[i]);
    std::vector<CKT_DrawBeams*> drawings;
    control->get_DrawBeams(drawings);
    for (CKT_DrawBeams* drawing : drawings) {
        if (!floors.count(drawing->get_floor_start())) continue;
        if (by_frame && !frames.count(drawing->get_frame())) continue;
        out.push_back(drawing);
    }
    return out;
}

bool CCmd3_DrawSheet_Create::settle_existing(CString& why) {
    why.Empty();
    if (ml_Existing != 0) return true;
    const std::vector<CKT_DrawBeams*> drawings = drawings_of_chosen_groups();
    if (drawings.empty()) return true;
    long spans = 0;
    for (CKT_DrawBeams* drawing : drawings) spans += drawing->get_DrawSpans_Count();
    if (mb_Typed) {
        why.Format("the chosen floor groups have %ld beam drawings (%ld spans) already: existing=replace draws them "
                   "again (a new span takes the bars of the span it replaces), existing=add adds the new drawings "
                   "beside them",
                   static_cast<long>(drawings.size()), spans);
        return false;
    }
    CString question;
    question.Format("所選樓群已有梁配筋圖 %ld 張 (%ld 跨)。\n是: 取代 (重新繪製, 新跨沿用原跨之配筋)\n"
                    "否: 新增 (保留原圖, 另加新圖)\n取消: 不執行",
                    static_cast<long>(drawings.size()), spans);
    ml_Existing = vorn::ask_existing(question);
    if (ml_Existing == 0) why = "取消: 未繪製梁配筋圖";
    return ml_Existing != 0;
}

long CCmd3_DrawSheet_Create::delete_drawings(const std::vector<CKT_DrawBeams*>& drawings, Drawn_Bars_Kept& kept) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control || drawings.empty()) return 0;
    // Taken out as a replace run holds them, and deleted at once (with the
    // sheets they leave empty).
    Held_Out_Drawings gone(*control);
    return gone.take_out(drawings, kept);
}

void CCmd3_DrawSheet_Create::note_scale_paper() {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control) return;
    md_Scale_Before = control->get_scale();
    control->get_paper(md_Paper_W_Before, md_Paper_H_Before);
}

int CCmd3_DrawSheet_Create::lay_out_again(const std::vector<CKT_DrawSheet_Beam*>& before, CString& why) {
    CKT_DrawCtl_Beam* control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (!control || md_Scale_Before <= 0.0) return 1;
    double width = 0.0, height = 0.0;
    control->get_paper(width, height);
    auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); };
    if (same(control->get_scale(), md_Scale_Before) && same(width, md_Paper_W_Before) &&
        same(height, md_Paper_H_Before))
        return 1;
    // The sheets there before this run's drawings, as they are now.
    std::vector<CKT_DrawSheet_Beam*> now;
    control->get_DrawSheets_Beam(now);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    long untied = 0;
    for (CKT_DrawSheet_Beam* sheet : before) {
        if (std::find(now.begin(), now.end(), sheet) == now.end()) continue;
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        if (drawings.empty()) continue;
        for (CKT_DrawBeams* drawing : drawings)
            for (long i = 0; i < drawing->get_DrawSpans_Count(); ++i) {
                CKT_DrawSpan* span = drawing->get_DrawSpan(i);
                if (!span || !span->get_beam_RC()) ++untied;
            }
        sheets.push_back(sheet);
    }
    if (sheets.empty()) return 1;
    if (untied > 0) {
        why.Format("%ld drawn spans draw no model beam: the %ld sheets drawn before were not laid out again at 1:%g "
                   "(NewSheet.B or a re-nesting of the sheets lays them out)",
                   untied, static_cast<long>(sheets.size()), control->get_scale());
        return 0;
    }
    // Laid out as a creation lays its sheets: each list of spans clear of the
    // drawings.
    const int laid = lay_out_clear_of_summaries(*control, [&] {
        std::vector<CKT_DrawSheet_Beam*> chosen = sheets;
        return control->re_nesting(chosen);
    });
    if (!laid) {
        why.Format("the %ld sheets drawn before could not be laid out again at 1:%g on %g x %g mm: they stay as "
                   "they were",
                   static_cast<long>(sheets.size()), control->get_scale(), width, height);
        return 0;
    }
    for (CKT_DrawSheet_Beam* sheet : sheets) CRecord::del_record(sheet);
    control->relate_DrawSpan_2_BeamRC();
    std::vector<CKT_DrawSheet_Beam*> rest;
    control->get_DrawSheets_Beam(rest);
    for (CKT_DrawSheet_Beam* sheet : rest) control->cal_sheet_location(sheet);
    for (CKT_DrawSheet_Beam* sheet : rest) sheet->update();
    CString text;
    text.Format("圖紙比例或尺寸已變更: 原有圖紙 %zu 張依 1:%g 重新排版", sheets.size(), control->get_scale());
    CKTUI_Manager::get()->KTUI_output_strings(text, "\r\n");
    return 1;
}
