/*
 * Keeps the data of a continuous beam line, answers geometry and rebar questions about it, and
 * ties its spans to the building's stories and beams. Each span carries the support under its left
 * end and the drawing holds the one closing the right end, so width and support queries look to
 * the next span first and fall back to the drawing. Model queries go through the building to the
 * start story and the stories listed after it, then look beams up by each span's model name. That
 * run is worked out afresh on each call, so an empty run has to be expected.
 */
#include "CKT_DrawBeams.h"

#include <algorithm>
#include <cstdint>

#include "CArchive.h"
#include "CAttribute_Records.h"
#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "floor_groups.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC.h"
#include "CMatrix.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"
#include "model_of.h"
#include "string_helpers.h"

// Schema number 0 plays no part in choosing the layout; Serialize goes by the file version of the
// archive's channel.
IMPLEMENT_SERIAL(CKT_DrawBeams, CKT_Draw, 0)

namespace {

// The program's own files of these versions keep drawings and spans as bare
// records; files before them (of the earlier programs) and after them keep
// the drawing tree's own form.
const CVORN_Version kVersion_Own_First(2026, 12, 12, 1);
// Both bounds belong to the bare range, so a file of exactly this version still has no drawing
// tree.
const CVORN_Version kVersion_Drawing_Tree_Bare_Last(2026, 12, 12, 5);

}  // namespace

CKT_DrawBeams::CKT_DrawBeams() {
    mo_DrawSpans.set_name("梁跨");
    mo_DrawSpans.set_father(this);
    // Spans may share a name or have none, because a span is found by its place in the list or by
    // its model name.
    if (auto* attribute = dynamic_cast<CAttribute_Records*>(mo_DrawSpans.get_attribute())) {
        attribute->set_mmRepeat_Allowed(1);
        attribute->set_mmName_Required(0);
    }
    // Registers the list as a field of this record; the destructor has to take it off again.
    push_fields(&mo_DrawSpans, nullptr);
}

CKT_DrawBeams::~CKT_DrawBeams() {
    // The spans go while the drawing is whole: they walk up to it when they
    // let their beams go.
    mo_DrawSpans.empty();
    // Members are destroyed before the CKT_Draw destructor runs, so the base must no longer hold
    // the address of mo_DrawSpans by then.
    pop_field(&mo_DrawSpans);
}

// ---- stored form ----------------------------------------------------------------------

bool CKT_DrawBeams::has_drawing_tree(const CVORN_Version& file_version) {
    return !(file_version >= kVersion_Own_First && file_version <= kVersion_Drawing_Tree_Bare_Last);
}

// The loading half must read in exactly the order the storing half writes, since the archive
// carries no field names. A new field needs a line in both halves and a version test for files
// written without it.
void CKT_DrawBeams::Serialize(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        CKT_Draw::Serialize(ar);
        xar.write_ptr(ar, mp_Floor_Start);
        // The casts fix the stored widths at 4 and 2 bytes whatever the members' types are, and
        // loading reads into locals of the same widths.
        ar << static_cast<int32_t>(ml_Format_Drawing) << static_cast<int16_t>(ml_Floor_Count);
        ar << md_LSpan_Depth << md_LSpan_Length << md_UpColumn_Width_R << md_RSpan_Length << md_RSpan_Depth
           << md_RSpan_Relative_Height;
        mo_Support_RD.Serialize(ar);
        mo_DrawSpans.Serialize(ar);
        return;
    }
    // Calling CRecord::Serialize skips the CKT_Draw part, which such a file does not contain.
    // Format, start story, count and outer span sizes then keep the values they had, in a new
    // drawing the member defaults.
    if (!has_drawing_tree(CKT_Database_Channel::FileVersioni(ar))) {
        // The bare record: its spans come as its children (add_record).
        CRecord::Serialize(ar);
        return;
    }
    CKT_Draw::Serialize(ar);
    xar.get_pointer(xar.read_ptr(ar), mp_Floor_Start);
    int32_t format = 0;
    int16_t count = 0;
    ar >> format >> count;
    ml_Format_Drawing = format;
    ml_Floor_Count = count;
    ar >> md_LSpan_Depth >> md_LSpan_Length >> md_UpColumn_Width_R >> md_RSpan_Length >> md_RSpan_Depth >>
        md_RSpan_Relative_Height;
    mo_Support_RD.Serialize(ar);
    mo_DrawSpans.Serialize(ar);
}

// ---- building -------------------------------------------------------------------------

int CKT_DrawBeams::add_record(CRecord* record) {
    auto* span = dynamic_cast<CKT_DrawSpan*>(record);
    return span ? mo_DrawSpans.add_record(span) : 0;
}

// Pointers to records that are going are cleared here so that they do not dangle; each one cleared
// adds one to the count from the base class.
long CKT_DrawBeams::release_links(const gone_records& gone) {
    long dropped = CKT_Draw::release_links(gone);
    if (is_gone(gone, mp_Floor_Start)) {
        mp_Floor_Start = nullptr;
        ++dropped;
    }
    if (is_gone(gone, mo_Support_RD.get_member())) {
        mo_Support_RD.set_member(nullptr);
        ++dropped;
    }
    return dropped;
}

long CKT_DrawBeams::record_notify(const char* what, void*, void*, CVORN_MenuItem*) {
    // The null test comes first, so a null text gives 0 and no CString is built from it.
    return what && CString(what).CompareNoCase("System_PreDestory") == 0 ? 1 : 0;
}

void CKT_DrawBeams::copy(CRecord* other) {
    CKT_Draw::copy(other);
    auto* source = dynamic_cast<CKT_DrawBeams*>(other);
    // The container part has already been copied at this point, even when other is some other kind
    // of record.
    if (!source || source == this) return;
    ml_Format_Drawing = source->ml_Format_Drawing;
    // Both drawings now point at the same story, which neither of them owns.
    mp_Floor_Start = source->mp_Floor_Start;
    ml_Floor_Count = source->ml_Floor_Count;
    md_LSpan_Depth = source->md_LSpan_Depth;
    md_LSpan_Length = source->md_LSpan_Length;
    md_UpColumn_Width_R = source->md_UpColumn_Width_R;
    md_RSpan_Length = source->md_RSpan_Length;
    md_RSpan_Depth = source->md_RSpan_Depth;
    md_RSpan_Relative_Height = source->md_RSpan_Relative_Height;
    mo_Support_RD = source->mo_Support_RD;
    // Existing span objects are reused. Going from 5 spans to 3 removes places 4 and 3, going from
    // 2 to 3 appends one new span, and then every place is overwritten. Removing from the end
    // keeps the places of the remaining spans unchanged.
    const long n = source->get_DrawSpans_Count();
    while (get_DrawSpans_Count() > n) mo_DrawSpans.del_child(mo_DrawSpans.get_at(get_DrawSpans_Count() - 1));
    while (get_DrawSpans_Count() < n) mo_DrawSpans.add_record(new CKT_DrawSpan);
    for (long i = 0; i < n; ++i) get_DrawSpan(i)->copy(source->get_DrawSpan(i));
}

// ---- spans and supports -------------------------------------------------------------------

long CKT_DrawBeams::get_DrawSpans(std::vector<CKT_DrawSpan*>& out) const {
    const std::vector<CKT_DrawSpan*>& list = mo_DrawSpans.get_list();
    out.insert(out.end(), list.begin(), list.end());
    return static_cast<long>(list.size());
}

CVORN_Support& CKT_DrawBeams::get_right_support(CKT_DrawSpan* span) {
    // The place is trusted only if this drawing's list gives the same span back there. A null
    // span, or one that is not at that place here, gets mo_Support_RD, just as the last span does.
    const long i = span ? span->get_fieldid() : -1;
    if (CKT_DrawSpan* next = i >= 0 && get_DrawSpan(i) == span ? get_DrawSpan(i + 1) : nullptr)
        return next->get_support_LD();
    return mo_Support_RD;
}

CVORN_Support& CKT_DrawBeams::get_support_down(CKT_DrawSpan* span, int side) {
    // Side 0 with a null span also falls through, and ends at the drawing's right support.
    if (side == 0 && span) return span->get_support_LD();
    return get_right_support(span);
}

void CKT_DrawBeams::get_support_down(std::vector<CVORN_Support*>& out) {
    out.clear();
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) out.push_back(&span->get_support_LD());
    out.push_back(&mo_Support_RD);
}

// These are the supports' own widths; inq_support_width is the one that takes the column above
// into account.
void CKT_DrawBeams::get_supports_width(std::vector<double>& out) const {
    out.clear();
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) out.push_back(span->get_support_LD().get_width());
    out.push_back(mo_Support_RD.get_width());
}

namespace {

// The effective width of one end: the column above, widened by a beam or
// girder support, replaced by a column or wall support.
double effective_width(double up_column, const CVORN_Support& support) {
    // With a column above of 50, a girder support of 80 gives 80 and one of 40 gives 50, while a
    // wall support of 40 gives 40 although the column is wider. Other support types leave the
    // column's 50.
    switch (support.get_type()) {
    case CVORN_Support::TYPE_B:
    case CVORN_Support::TYPE_G:
        return std::max(up_column, static_cast<double>(support.get_width()));
    case CVORN_Support::TYPE_C:
    case CVORN_Support::TYPE_W:
        return support.get_width();
    default:
        return up_column;
    }
}

}  // namespace

void CKT_DrawBeams::inq_support_width(const CKT_DrawSpan* span, double& left, double& right) const {
    left = right = 0.0;
    if (!span) return;
    left = effective_width(span->get_UpColumn_Width_L(), span->get_support_LD());
    const long i = span->get_fieldid();
    // The upper column and the support at a shared end are both read from the next span, so two
    // neighbours get the same width for the support between them.
    const CKT_DrawSpan* next = i >= 0 && get_DrawSpan(i) == span ? get_DrawSpan(i + 1) : nullptr;
    right = next ? effective_width(next->get_UpColumn_Width_L(), next->get_support_LD())
                 : effective_width(md_UpColumn_Width_R, mo_Support_RD);
}

double CKT_DrawBeams::inq_net_length(const CKT_DrawSpan* span) const {
    if (!span) return 0.0;
    double left = 0.0, right = 0.0;
    inq_support_width(span, left, right);
    // For example, 600 between centres with effective widths 50 and 80 gives 600 - 65 = 535. The
    // result is not clamped, so wide supports on a short span can make it negative.
    return span->get_Length_C2C() - 0.5 * (left + right);
}

void CKT_DrawBeams::get_MaxLayerNum(long& top, long& bottom) const {
    top = bottom = 0;
    // Gives the highest filled layer, not the number of filled ones: counts of 4, 0, 2 give 3,
    // because the empty layer in between still takes up its row.
    auto layers = [](const CKT_Beam_Rebar_Group& group) {
        long n = 0;
        for (long k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k)
            if (group.ml_Num[k] > 0) n = k + 1;
        return n;
    };
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list())
        for (const CKT_Beam_Section_Rebar_Core& core : span->get_rebar().mo_Core) {
            top = std::max(top, layers(core.mo_Group[0]));
            bottom = std::max(bottom, layers(core.mo_Group[1]));
        }
}

// ---- stories and model --------------------------------------------------------------------

CKT_Model* CKT_DrawBeams::get_building() const {
    // A drawing not placed under a building still finds one through its start story.
    if (auto* building = model_of(this)) return building;
    return mp_Floor_Start ? model_of(mp_Floor_Start) : nullptr;
}

long CKT_DrawBeams::get_floors(std::vector<CKT_Floor*>& out) const {
    out.clear();
    CKT_Model* building = get_building();
    if (!building || !mp_Floor_Start) return 0;
    // A story deleted since the drawing was made is not walked from.
    const std::vector<CKT_Floor*>& stories = building->get_Floors().get_list();
    // The search compares addresses only, so it does not read the start story itself.
    const auto start = std::find(stories.begin(), stories.end(), mp_Floor_Start);
    if (start == stories.end()) return 0;
    // The stories that follow it in the building's list, read by their
    // place there (asking each story for its place searches the list).
    if (mp_Floor_Start->get_father() == &building->get_Floors()) {
        // The run is cut at the end of the list: start at place 3, count 4 and 5 stories give
        // places 3 and 4, so 2 is returned. A null entry is left out but still uses up one of the
        // count.
        const size_t at = static_cast<size_t>(start - stories.begin());
        for (long i = 0; i < ml_Floor_Count && at + static_cast<size_t>(i) < stories.size(); ++i)
            if (stories[at + static_cast<size_t>(i)]) out.push_back(stories[at + static_cast<size_t>(i)]);
        return static_cast<long>(out.size());
    }
    // Reached when the start story is in the building's list but has another parent; its own
    // siblings are followed instead. A sibling that is not a CKT_Floor also uses up one of the
    // count.
    CRecord* story = mp_Floor_Start;
    for (long i = 0; i < ml_Floor_Count && story; ++i, story = story->get_next())
        if (auto* floor = dynamic_cast<CKT_Floor*>(story)) out.push_back(floor);
    return static_cast<long>(out.size());
}

// Has to accept and refuse the same cases as get_floors, since it stands in for that call's first
// entry.
CKT_Floor* CKT_DrawBeams::get_floor_first() const {
    CKT_Model* building = get_building();
    if (!building || !mp_Floor_Start || ml_Floor_Count < 1) return nullptr;
    const std::vector<CKT_Floor*>& stories = building->get_Floors().get_list();
    return std::find(stories.begin(), stories.end(), mp_Floor_Start) != stories.end() ? mp_Floor_Start : nullptr;
}

CKT_Floor* CKT_DrawBeams::get_floor_bottom() const {
    std::vector<CKT_Floor*> floors;
    return get_floors(floors) > 0 ? floors.back() : nullptr;
}

int CKT_DrawBeams::get_floor_range(long& first, long& last) const {
    std::vector<CKT_Floor*> floors;
    if (get_floors(floors) == 0) {
        first = last = -1;
        return 0;
    }
    first = mp_Floor_Start->get_fieldid();
    last = first + ml_Floor_Count - 1;
    return 1;
}

long CKT_DrawBeams::get_beams(std::vector<CKT_Beam_RC*>& out) const {
    CKT_Floor* start = get_floor_first();
    // Null entries are kept so that each beam stays at its span's place. Unlike get_floors, this
    // does not empty out first, so callers that need matching indices pass an empty list.
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list())
        out.push_back(start ? dynamic_cast<CKT_Beam_RC*>(start->get_beam(span->get_model_name())) : nullptr);
    return get_DrawSpans_Count();
}

CKT_Frame* CKT_DrawBeams::get_frame() const {
    std::vector<CKT_Beam_RC*> beams;
    get_beams(beams);
    for (CKT_Beam_RC* beam : beams)
        if (CKT_Frame* frame = beam ? beam->get_frame() : nullptr) return frame;
    return nullptr;
}

long CKT_DrawBeams::floorgroup_inq(CVORN_FloorGroup*& out) const {
    out = nullptr;
    std::vector<CKT_Floor*> floors;
    if (get_floors(floors) == 0) return -1;
    return floors.front()->floorgroup_inq(RUNTIME_CLASS(CKT_Beam), out);
}

CString CKT_DrawBeams::get_name_FloorGroup() const {
    std::vector<CKT_Floor*> floors;
    if (get_floors(floors) == 0) return CString();
    // The label's settings of the beam drawing parameters, as a new
    // installation has them.
    const bool lower_first = true;
    const long style = 0;
    const CString middle = "~";
    const CString format = "(%s)";
    // The run goes downward from the start story, so back() is the lowest one. Prefixes "2F" at
    // the bottom and "5F" at the top give "(2F~5F)"; a run of one story gives just "(2F)".
    CKT_Floor* first = lower_first ? floors.back() : floors.front();
    CKT_Floor* second = lower_first ? floors.front() : floors.back();
    CString text = first->get_mpParameter_RC_Beam()->get_prevfix();
    if (first != second) {
        text += middle;
        text += style == 0 ? second->get_mpParameter_RC_Beam()->get_prevfix() : second->get_name();
    }
    CString label = format;
    label.Replace("%s", text);
    return label;
}

void CKT_DrawBeams::floorgroup_inq(CString& text, std::vector<CString>& names) const {
    floorgroup_inq_mark1(text, names, nullptr);
}

void CKT_DrawBeams::floorgroup_inq_mark1(CString& text, std::vector<CString>& names, const char* mark) const {
    text = "?F";
    names.clear();
    const std::vector<CKT_DrawSpan*>& spans = mo_DrawSpans.get_list();
    // Names are taken from the model only when every span comes from it; a single other span sends
    // the whole drawing to the name splitting below.
    if (is_from_model()) {
        CVORN_FloorGroup* group = nullptr;
        floorgroup_inq(group);
        if (group) text = group->get_name();
        for (CKT_DrawSpan* span : spans) {
            CString name = span->get_draw_name(0);
            if (mark && span->mark_get(1)) name += mark;
            names.push_back(name);
        }
        return;
    }
    // A blank is tried before "FL", so "3FL B1" splits into "3FL" and "B1". The search for "FL"
    // runs on an upper-case copy while the pieces are cut from name, so "3flb1" gives "3fl" and
    // "b1". Only the first span sets the group text, which stays "?F" if that name has neither.
    for (size_t i = 0; i < spans.size(); ++i) {
        CString name = spans[i]->get_name();
        name.Trim();
        const int blank = name.Find(' ');
        CString upper = name;
        upper.MakeUpper();
        const int fl = upper.Find("FL");
        if (blank >= 0) {
            if (i == 0) text = name.Left(blank);
            names.push_back(name.Mid(blank + 1));
        } else if (fl >= 0) {
            if (i == 0) text = name.Left(fl + 2);
            names.push_back(name.Mid(fl + 2));
        } else {
            names.push_back(name);
        }
    }
}

int CKT_DrawBeams::is_dummy() const {
    // The count is tested first, so span 0 exists when its name is read.
    return get_DrawSpans_Count() == 1 && get_DrawSpan(0)->get_name().CompareNoCase("dummy_beam") == 0 ? 1 : 0;
}

int CKT_DrawBeams::is_from_model() const {
    std::vector<CKT_Floor*> floors;
    // Without the count test a drawing with no spans would pass the loop and be taken as coming
    // from the model.
    if (get_floors(floors) == 0 || get_DrawSpans_Count() == 0) return 0;
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list())
        if (!span->is_from_model()) return 0;
    return 1;
}

int CKT_DrawBeams::is_ready_rebar(long flag) const {
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list())
        if (span->is_ready_rebar(flag)) return 1;
    return 0;
}

void CKT_DrawBeams::cal_support_points(std::vector<MKT_Vector3d>& out) {
    const std::vector<CKT_DrawSpan*>& spans = mo_DrawSpans.get_list();
    out.assign(spans.size() + 1, MKT_Vector3d());
    double x = 0.0, y = 0.0;
    for (size_t i = 0; i < spans.size(); ++i) {
        // The height step is applied before the point is stored and the length after it, because a
        // step belongs to the span's own left end. Lengths 600 and 500 with heights 0 and -20 give
        // (0, 0), (600, -20) and (1100, -20) before the transform; the closing point keeps the
        // last span's height.
        y += spans[i]->get_relative_height();
        out[i] = MKT_Vector3d(x, y, 0.0);
        x += spans[i]->get_Length_C2C();
    }
    out[spans.size()] = MKT_Vector3d(x, y, 0.0);
    CMatrix m;
    get_transform(m);
    for (MKT_Vector3d& p : out) p = m.map_pt(p);
}

// ---- model links --------------------------------------------------------------------------

void CKT_DrawBeams::relate_DrawSpan_2_BeamRC() {
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    for (CKT_DrawSpan* span : mo_DrawSpans.get_list()) {
        // Two lists keep the story order within each direction; joining them puts every forward
        // beam ahead of the reversed ones, so the first related beam runs with its group whenever
        // one does.
        std::vector<CKT_Beam_RC*> forward, reversed;
        for (CKT_Floor* floor : floors) {
            CKT_Beam* beam = floor->get_beam(span->get_model_name());
            if (!beam) continue;
            std::vector<CKT_Member_Line*> members;
            beam->get_group_members(members);
            for (CKT_Member_Line* m : members)
                if (auto* rc = dynamic_cast<CKT_Beam_RC*>(m)) (rc->get_mbGroupReverse() ? reversed : forward).push_back(rc);
        }
        forward.insert(forward.end(), reversed.begin(), reversed.end());
        // Called for every span, with an empty list when no story has a beam of its model name.
        span->set_Beam_RCs(forward);
    }
}
