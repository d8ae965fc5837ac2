/*
 * Ties a drawn beam span to the model beams it stands for, and stores, copies, names and compares
 * it. There are two ways to the beams: the kept link list, where a serial guards each pointer, and
 * a fresh lookup of the model name on the drawing's floors, which works only while the span hangs
 * below a drawing. Reading a file fills a second list that gives nothing but order; the links
 * arrive afterwards through add_Beam_RCs and are sorted by it. Link and unlink messages run both
 * ways between span and beams, so the lists must be changed before or after those calls exactly as
 * written.
 */
#include "CKT_DrawSpan.h"
#include "CKT_DrawSheet_Beam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Model.h"
#include "CVORN_Version.h"
#include "CVORN_XAR.h"
#include "archive_vectors.h"
#include "string_helpers.h"

// The schema number plays no part in telling stored forms apart: Serialize decides by the file's
// own version.
IMPLEMENT_SERIAL(CKT_DrawSpan, CKT_Structure, 0)

namespace {

// Files from this version on keep the span's reference planes, and from the
// second its related beams.
const CVORN_Version kVersion_Span_Planes(2017, 2, 25, 1);
const CVORN_Version kVersion_Span_Beams(2017, 4, 2, 1);

}  // namespace

CKT_DrawSpan::CKT_DrawSpan() {
    push_fields(&mo_Rebar, nullptr);
    mo_Rebar.set_name("配筋");
    mo_Rebar.set_father(this);
    mo_Rebar.get_attribute();
}

// Live beams are told first, while the span is still whole enough to be named in the message.
CKT_DrawSpan::~CKT_DrawSpan() {
    set_Beam_RCs({});
    // Members are destroyed before the base part, so the field list must let go of mo_Rebar here,
    // while it still exists.
    pop_field(&mo_Rebar);
}

// ---- stored form ----------------------------------------------------------------------

bool CKT_DrawSpan::has_planes(const CVORN_Version& file_version) { return file_version >= kVersion_Span_Planes; }

bool CKT_DrawSpan::has_beam_list(const CVORN_Version& file_version) { return file_version >= kVersion_Span_Beams; }

// Storing writes the newest form without conditions; loading branches on the file version. A new
// value therefore needs the same place in both branches and a version test on the reading side.
void CKT_DrawSpan::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mo_Model_Name << md_Width << md_Depth << md_Length_C2C << md_Relative_Height << md_UpColumn_Width_L;
        for (MKT_ReferencePlane& plane : mo_LCS_Longitudial) plane.Serialize(ar);
        for (MKT_ReferencePlane& plane : mo_LCS_Cross) plane.Serialize(ar);
        // Goes through inq_beam_RCs, so links to beams that are gone do not reach the file.
        CVORN_XAR::of(ar).write_ptrs(ar, inq_beam_RCs());
        mo_Support_LD.Serialize(ar);
        Serialize_float_vector(ar, mo_Walls_Top);
        Serialize_float_vector(ar, mo_Walls_Btm);
        mo_Rebar.Serialize(ar);
        ar << static_cast<BYTE>(mb_Rebar_End[0]) << static_cast<BYTE>(mb_Rebar_End[1]);
        return;
    }
    const CVORN_Version& version = CKT_Database_Channel::FileVersioni(ar);
    // Such a file holds no more for this span, and reading on would eat the next record's data. A
    // newly made span keeps its starting values, such as the model name "nil" and width 66.6.
    if (!CKT_DrawBeams::has_drawing_tree(version)) return;
    float sizes[5] = {};
    ar >> mo_Model_Name >> sizes[0] >> sizes[1] >> sizes[2] >> sizes[3] >> sizes[4];
    md_Width = sizes[0];
    md_Depth = sizes[1];
    md_Length_C2C = sizes[2];
    md_Relative_Height = sizes[3];
    md_UpColumn_Width_L = sizes[4];
    if (has_planes(version)) {
        for (MKT_ReferencePlane& plane : mo_LCS_Longitudial) plane.Serialize(ar);
        for (MKT_ReferencePlane& plane : mo_LCS_Cross) plane.Serialize(ar);
    }
    // Cleared even when the file has no beam list, so that an order from an earlier read cannot
    // sort the beams of this one.
    mo_Beam_RCs_read.clear();
    if (has_beam_list(version)) {
        // The beams keep their links to the span in the same file and give
        // them back once the whole file is read (add_Beam_RC); the list read
        // here keeps their order.
        CVORN_XAR& xar = CVORN_XAR::of(ar);
        std::vector<ULONGLONG> ids;
        xar.read_ptrs(ar, ids);
        // Sized once before the loop: get_pointer is handed the slots themselves, and a vector
        // that grew afterwards would move them.
        mo_Beam_RCs_read.assign(ids.size(), nullptr);
        for (size_t i = 0; i < ids.size(); ++i) xar.get_pointer(ids[i], mo_Beam_RCs_read[i]);
    }
    mo_Support_LD.Serialize(ar);
    Serialize_float_vector(ar, mo_Walls_Top);
    Serialize_float_vector(ar, mo_Walls_Btm);
    mo_Rebar.Serialize(ar);
    BYTE ends[2] = {0, 0};
    ar >> ends[0] >> ends[1];
    mb_Rebar_End[0] = ends[0];
    mb_Rebar_End[1] = ends[1];
}

// ---- copying ------------------------------------------------------------------------

void CKT_DrawSpan::copy(CRecord* other) {
    CKT_Structure::copy(other);
    auto* span = dynamic_cast<CKT_DrawSpan*>(other);
    // A record of another class has given what the base copy takes, and nothing more follows.
    if (!span || span == this) return;
    mo_Model_Name = span->mo_Model_Name;
    md_Width = span->md_Width;
    md_Depth = span->md_Depth;
    md_Length_C2C = span->md_Length_C2C;
    md_Relative_Height = span->md_Relative_Height;
    md_UpColumn_Width_L = span->md_UpColumn_Width_L;
    mo_Support_LD = span->mo_Support_LD;
    mo_Rebar.copy_rebar(span->mo_Rebar);
    // The span's own copy_rebar and set_rebar make only the first of these two calls; a full copy
    // needs both.
    mo_Rebar.copy_sets(span->mo_Rebar);
    mb_Rebar_End[0] = span->mb_Rebar_End[0];
    mb_Rebar_End[1] = span->mb_Rebar_End[1];
}

// The outline is made on first use and reused afterwards, so get_Nesting2 answers null until this
// has run. The reset drops the earlier plies; ply 0 is the upper outline, ply 1 the lower.
void CKT_DrawSpan::Nesting2_prepare(const std::vector<MKT_Vector3d>& upper, const std::vector<MKT_Vector3d>& lower) {
    if (!mp_Nesting2) mp_Nesting2 = std::make_unique<CKT_Nesting2_Span>();
    mp_Nesting2->reset();
    mp_Nesting2->add_ply(0, upper);
    mp_Nesting2->add_ply(1, lower);
}

// ---- model links ----------------------------------------------------------------------

CKT_Beam_RC* CKT_DrawSpan::live(const Beam_Link& link) {
    // The serial is looked up and its answer compared with the stored address, so the pointer is
    // not followed before it is known to be good.
    return link.beam && CRecord::find_live(link.serial) == link.beam ? link.beam : nullptr;
}

// Answers a separate vector, so a caller can loop over it while notifications erase links. Dead
// links are passed over here, not removed.
std::vector<CKT_Beam_RC*> CKT_DrawSpan::inq_beam_RCs() const {
    std::vector<CKT_Beam_RC*> out;
    for (const Beam_Link& link : mo_Beam_RCs)
        if (CKT_Beam_RC* beam = live(link)) out.push_back(beam);
    return out;
}

void CKT_DrawSpan::set_Beam_RCs(const std::vector<CKT_Beam_RC*>& beams) {
    // The old list is let go of first: a beam told that the span leaves it
    // must not reach back into the list being replaced.
    const std::vector<Beam_Link> old = std::move(mo_Beam_RCs);
    // A moved-from vector is valid but its content is unspecified; the clear makes it surely
    // empty.
    mo_Beam_RCs.clear();
    mo_Beam_RCs_read.clear();
    // Beams that also stand in the new list are told too, and linked again below. From {A, B} to
    // {B, C}, A and B are told to drop the span, then B and C are linked.
    for (const Beam_Link& link : old)
        if (CKT_Beam_RC* beam = live(link)) beam->record_notify1(1, this);
    for (CKT_Beam_RC* beam : beams) {
        if (!beam) continue;
        mo_Beam_RCs.push_back({beam, beam->get_serial()});
        beam->add_record(this);
    }
}

void CKT_DrawSpan::add_Beam_RC(CKT_Beam_RC* beam) { add_Beam_RCs({beam}); }

// Unlike set_Beam_RCs this does not call add_record: the beams given here already link the span,
// and only the span's side is completed.
void CKT_DrawSpan::add_Beam_RCs(const std::vector<CKT_Beam_RC*>& beams) {
    std::unordered_set<CKT_Beam_RC*> held;
    for (const Beam_Link& link : mo_Beam_RCs)
        if (CKT_Beam_RC* beam = live(link)) held.insert(beam);
    bool added = false;
    for (CKT_Beam_RC* beam : beams) {
        // The insert fails both for a beam already listed and for one repeated in the argument, so
        // neither is listed twice.
        if (!beam || !held.insert(beam).second) continue;
        mo_Beam_RCs.push_back({beam, beam->get_serial()});
        added = true;
    }
    // Without a file order the beams simply stay in the order they came.
    if (!added || mo_Beam_RCs_read.empty()) return;
    // The beams come back in the model's order: the file's list orders them
    // (the others after them, in the order they came). Each beam's place is
    // looked up, not searched for: a span of a tall floor group holds a beam
    // of every story.
    std::unordered_map<const CKT_Beam_RC*, size_t> places;
    places.reserve(mo_Beam_RCs_read.size());
    // emplace keeps the first place of a beam listed twice. Slots still null share one key that no
    // link matches, since null beams are not taken into the links.
    for (size_t i = 0; i < mo_Beam_RCs_read.size(); ++i) places.emplace(mo_Beam_RCs_read[i], i);
    // With the file list {A, B, C} and the links {C, X, A} the places are 2, 3 and 0, which sorts
    // to A, C, X.
    auto place = [&](const Beam_Link& link) {
        const auto at = places.find(link.beam);
        return at == places.end() ? mo_Beam_RCs_read.size() : at->second;
    };
    // The sort must be stable: beams the file does not list all share the same place and would
    // otherwise lose their order.
    std::stable_sort(mo_Beam_RCs.begin(), mo_Beam_RCs.end(),
                     [&](const Beam_Link& a, const Beam_Link& b) { return place(a) < place(b); });
}

long CKT_DrawSpan::record_notify1(long code, CRecord* r) {
    const long answer = CKT_Structure::record_notify1(code, r);
    if (code == 1 && r == this) {
        // The span goes: its beams drop it from their drawn spans.
        for (CKT_Beam_RC* beam : inq_beam_RCs()) beam->record_notify1(1, this);
        return answer;
    }
    if (code == 2 || code == 4) {
        // The span changed: the beam sheet it lies on is made again.
        if (auto* sheet = static_cast<CKT_DrawSheet_Beam*>(get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam))))
            sheet->update();
        return answer;
    }
    // Another record goes: it is compared by address only, and a record that is no listed beam
    // removes nothing.
    if (code == 1 && r)
        mo_Beam_RCs.erase(std::remove_if(mo_Beam_RCs.begin(), mo_Beam_RCs.end(),
                                         [r](const Beam_Link& link) { return link.beam == r; }),
                          mo_Beam_RCs.end());
    return answer;
}

// The answer sums the base's count, the beam links and the support's record: with none from the
// base, two beams and the support gone give 3.
long CKT_DrawSpan::release_links(const gone_records& gone) {
    long dropped = CKT_Structure::release_links(gone);
    const size_t beams = mo_Beam_RCs.size();
    std::erase_if(mo_Beam_RCs, [&gone](const Beam_Link& link) { return is_gone(gone, link.beam); });
    dropped += static_cast<long>(beams - mo_Beam_RCs.size());
    // Not counted, as these entries are no links. They must still go, or a later beam at the same
    // address would inherit a place that is not its own.
    std::erase_if(mo_Beam_RCs_read, [&gone](const CKT_Beam_RC* beam) { return is_gone(gone, beam); });
    if (is_gone(gone, mo_Support_LD.get_member())) {
        mo_Support_LD.set_member(nullptr);
        ++dropped;
    }
    return dropped;
}

CKT_DrawBeams* CKT_DrawSpan::get_DrawBeams() const {
    return static_cast<CKT_DrawBeams*>(get_ancestor(RUNTIME_CLASS(CKT_DrawBeams)));
}

CKT_Model* CKT_DrawSpan::get_building() const {
    CKT_DrawBeams* drawing = get_DrawBeams();
    return drawing ? drawing->get_building() : nullptr;
}

// out is emptied even without a drawing, so callers such as get_beam_RC can loop over it without
// looking at the answer.
long CKT_DrawSpan::get_floors(std::vector<CKT_Floor*>& out) const {
    out.clear();
    CKT_DrawBeams* drawing = get_DrawBeams();
    return drawing ? drawing->get_floors(out) : 0;
}

CString CKT_DrawSpan::get_name_FloorGroup() const {
    CKT_DrawBeams* drawing = get_DrawBeams();
    return drawing ? drawing->get_name_FloorGroup() : CString();
}

// Null when there is no drawing, no first floor or no beam of that name. Callers choose their own
// fallback: inq_source answers 2, get_draw_name the record name, get_group_name an empty text.
CKT_Beam* CKT_DrawSpan::start_floor_beam() const {
    CKT_DrawBeams* drawing = get_DrawBeams();
    CKT_Floor* story = drawing ? drawing->get_floor_first() : nullptr;
    return story ? story->get_beam(mo_Model_Name) : nullptr;
}

// Looks the beams up afresh on the floors instead of reading the link list, so the two can differ
// until set_Beam_RCs is called.
void CKT_DrawSpan::get_Beam_RCs(std::vector<CKT_Beam_RC*>& out) const {
    out.clear();
    std::vector<std::pair<CKT_Beam_RC*, bool>> directed;
    get_Beam_RCs_directed(directed, false);
    for (const auto& [beam, reversed] : directed) out.push_back(beam);
}

CKT_Beam_RC* CKT_DrawSpan::get_beam_RC() const {
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    // A beam of that name that is not an RC beam does not end the search; the next floor is tried.
    for (CKT_Floor* floor : floors)
        if (auto* rc = dynamic_cast<CKT_Beam_RC*>(floor->get_beam(mo_Model_Name))) return rc;
    return nullptr;
}

// One entry for each floor whose beam has a beam group, with no removal of repeats, so the answer
// can be smaller than the number of floors.
long CKT_DrawSpan::get_members(std::vector<CKT_Group_Beam*>& out) const {
    out.clear();
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    for (CKT_Floor* floor : floors) {
        CKT_Beam* beam = floor->get_beam(mo_Model_Name);
        if (auto* group = beam ? dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup()) : nullptr) out.push_back(group);
    }
    return static_cast<long>(out.size());
}

long CKT_DrawSpan::inq_source() const {
    CKT_Beam* beam = start_floor_beam();
    return beam ? static_cast<long>(beam->inq_source()) : 2;
}

int CKT_DrawSpan::is_from_model() const {
    // The first RC beam get_Beam_RCs would find answers.
    std::vector<CKT_Floor*> floors;
    get_floors(floors);
    // The beam's group members (the beam alone without a group), looked at
    // in place: a group of a tall floor group holds a beam of every story.
    for (CKT_Floor* floor : floors) {
        CKT_Beam* beam = floor->get_beam(mo_Model_Name);
        if (!beam) continue;
        // Null both for a beam without a group and for a group of another class; either way the
        // beam stands alone.
        auto* group = dynamic_cast<CKT_Group_Beam*>(beam->get_mpGroup());
        if (!group) {
            if (dynamic_cast<CKT_Beam_RC*>(beam)) return 1;
            continue;
        }
        // Direction does not matter for this question, so both lists are searched alike, and the
        // first RC beam ends the work.
        for (CRecords<CRecordP*>* list : {group->get_Items_Forward(), group->get_Items_Reverse()}) {
            if (!list) continue;
            for (CRecordP* item : list->get_list())
                if (item && dynamic_cast<CKT_Beam_RC*>(item->get_obj())) return 1;
        }
    }
    return 0;
}

CKT_DrawSpan* CKT_DrawSpan::get_DrawSpan_LR(int side) const {
    if (CKT_DrawBeams* drawing = get_DrawBeams()) {
        const long i = get_fieldid();
        // The test on i matters on the right side: an index of -1 would ask for span 0 and take
        // the drawing's first span for a neighbour.
        if (CKT_DrawSpan* next = drawing->get_DrawSpan(side == 0 ? i - 1 : i + 1); next && i >= 0) return next;
    }
    // No neighbour in the drawing: the model is asked, and the first related beam whose RC
    // neighbour is drawn gives the span.
    std::vector<CKT_Beam_RC*> beams;
    get_Beam_RCs(beams);
    for (CKT_Beam_RC* beam : beams) {
        auto* neighbour = dynamic_cast<CKT_Beam_RC*>(side == 0 ? beam->get_beam_L() : beam->get_beam_R());
        if (CKT_DrawSpan* span = neighbour ? neighbour->get_DrawSpan_front() : nullptr) return span;
    }
    return nullptr;
}

bool CKT_DrawSpan::refresh_name() {
    CKT_DrawBeams* drawing = get_DrawBeams();
    CKT_Floor* start = drawing ? drawing->get_floor_start() : nullptr;
    // This test keeps the name from growing. Without a beam get_draw_name falls back to the record
    // name, and each call would put the label in front again: B1, 2FB1, 2F2FB1.
    if (!start || !start->get_beam(get_model_name().GetString())) return false;
    const CString name = get_name_FloorGroup() + get_draw_name(0);
    if (name == get_name()) return false;
    set_name(name);
    return true;
}

CString CKT_DrawSpan::get_draw_name(int flag) const {
    CString name;
    if (CKT_Beam* beam = start_floor_beam()) {
        if (CKT_Group* group = beam->get_mpGroup())
            name = group->get_name();
        else
            name.Format("<%s>", beam->get_name().GetString());
    } else {
        name = get_name();
    }
    if (flag) {
        // Sizes are kept in cm; the drawing names show them in the beam
        // drawings' unit.
        double unit = 1.0;
        // to_std(1.0) gives the length of one drawing unit in cm. With a unit of 2.54, a section
        // of 30.48 by 60.96 reads "(12x24)".
        CKT_Model* building = get_building();
        if (CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr)
            unit = control->get_unit().to_std(1.0);
        // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
        // units; the value is divided by below.
        if (!(unit > 0.0)) unit = 1.0;
        CString sizes;
        sizes.Format("(%.0fx%.0f)", md_Width / unit, md_Depth / unit);
        name += sizes;
    }
    return name;
}

CString CKT_DrawSpan::get_group_name() const {
    CKT_Beam* beam = start_floor_beam();
    CKT_Group* group = beam ? beam->get_mpGroup() : nullptr;
    return group ? group->get_name() : CString();
}

// ---- sizes ---------------------------------------------------------------------------

void CKT_DrawSpan::get_dimension(const char* separator, CString& text) const {
    // Whole cm, with no change of unit as in get_draw_name. The fraction is lost: 30.48 becomes
    // "30", and reading the text back sets 30.
    text.Format("%.0f%s%.0f", static_cast<double>(md_Width), separator ? separator : "",
                static_cast<double>(md_Depth));
}

int CKT_DrawSpan::set_dimension(const char* delimiters, const char* text) {
    std::vector<CString> items;
    string_2_tokens(text ? text : "", items, delimiters ? delimiters : "");
    if (items.size() != 2) return 0;
    double width = 0.0, depth = 0.0;
    // Both items are read and tested before anything is set, so a bad depth cannot leave a new
    // width behind. "40x60" with the delimiter "x" sets 40 and 60.
    if (!text_to_double(items[0].str(), width) || !text_to_double(items[1].str(), depth)) return 0;
    if (!(width > 0.0) || !(depth > 0.0)) return 0;
    set_dimension(width, depth);
    return 1;
}

double CKT_DrawSpan::inq_net_length() const {
    CKT_DrawBeams* drawing = get_DrawBeams();
    return drawing ? drawing->inq_net_length(this) : md_Length_C2C;
}

// ---- tests ---------------------------------------------------------------------------

int CKT_DrawSpan::is_girder() const {
    if (mo_Support_LD.get_type() == CVORN_Support::TYPE_C) return 1;
    CKT_DrawBeams* drawing = get_DrawBeams();
    // A column on the left has already answered; without a drawing the right end cannot be known,
    // and the span counts as a girder.
    if (!drawing) return 1;
    if (drawing->get_right_support(const_cast<CKT_DrawSpan*>(this)).get_type() == CVORN_Support::TYPE_C) return 1;
    CKT_Floor* start = drawing->get_floor_start();
    std::vector<CKT_Floor*> floors;
    // Columns above count only when the start floor is the bottom floor, and a width of 0.1 cm or
    // less counts as none. A new span starts with 99.9, so it has an upper column until that width
    // is set.
    if (start && drawing->get_floors(floors) > 0 && start->is_bottom_floor() &&
        (md_UpColumn_Width_L > 0.1f || drawing->get_UpColumn_Width_R() > 0.1))
        return 1;
    return 0;
}

int CKT_DrawSpan::is_top_span() const {
    // A span without a model beam is neither top nor bottom, whatever floor its drawing stands on.
    if (inq_source() == 2) return 0;
    CKT_DrawBeams* drawing = get_DrawBeams();
    // Field 0 among the floors is the top one.
    return drawing && drawing->get_floor_start() && drawing->get_floor_start()->get_fieldid() == 0 ? 1 : 0;
}

int CKT_DrawSpan::is_bottom_span() const {
    if (inq_source() == 2) return 0;
    CKT_DrawBeams* drawing = get_DrawBeams();
    CKT_Floor* bottom = drawing ? drawing->get_floor_bottom() : nullptr;
    return bottom ? bottom->is_bottom_floor() : 0;
}

int CKT_DrawSpan::is_equal(CKT_DrawSpan* other, int mode) const {
    // Tested before the null check, so other modes answer 1 even without a second span.
    if (mode != 0 && mode != 2) return 1;
    if (!other) return 0;
    // The limit is inclusive: widths of 40 and 40.5 are equal, 40 and 40.6 are not.
    auto near = [](float a, float b) { return std::fabs(static_cast<double>(a) - b) <= 0.5; };
    if (!near(md_Width, other->md_Width) || !near(md_Depth, other->md_Depth) ||
        !near(md_Length_C2C, other->md_Length_C2C) || !near(md_Relative_Height, other->md_Relative_Height) ||
        !near(md_UpColumn_Width_L, other->md_UpColumn_Width_L) || !mo_Support_LD.is_equal(other->mo_Support_LD))
        return 0;
    CKT_DrawBeams* mine = get_DrawBeams();
    CKT_DrawBeams* theirs = other->get_DrawBeams();
    auto is_last = [](const CKT_DrawSpan* span, CKT_DrawBeams* drawing) {
        return !drawing || span->get_fieldid() + 1 >= drawing->get_DrawSpans_Count();
    };
    // A span keeps only its left support; the one at the far right belongs to the drawing. It is
    // compared only when both spans are the last of their drawings, so a last span and an inner
    // one can be equal whatever their right ends.
    if (mine && theirs && is_last(this, mine) && is_last(other, theirs)) {
        if (!mine->get_support_RD().is_equal(theirs->get_support_RD())) return 0;
        if (std::fabs(mine->get_UpColumn_Width_R() - theirs->get_UpColumn_Width_R()) > 0.5) return 0;
    }
    // Bars are compared by core and side bars only; the end flags, walls and related beams do not
    // make spans differ.
    for (int k = 0; k < 3; ++k)
        if (!mo_Rebar.mo_Core[k].is_equal(other->mo_Rebar.mo_Core[k], 1)) return 0;
    if (mo_Rebar.ml_Torsion_Size != other->mo_Rebar.ml_Torsion_Size ||
        mo_Rebar.ml_Torsion_Num != other->mo_Rebar.ml_Torsion_Num)
        return 0;
    return 1;
}
