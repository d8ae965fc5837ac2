/*
 * Holds the members of one frame line on one story as four lists of reference records and derives
 * text lines, story shears, drawing runs, nesting extents and name ranks from them. Beams, columns
 * and walls also point back to their floor frame, so list and pointer have to change together.
 * Copies get references without back pointers, which mo_Unlinked marks. Reading text goes in a
 * fixed order: split the lines, find the names, settle them with unions standing in for their
 * members, then add the result; settle_talm_views does the first three in one pass.
 */
#include "CKT_FloorFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <typeinfo>

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Curve.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Model.h"
#include "CKT_Wall.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "CVORN_XAR.h"
#include "archive_vectors.h"
#include "model_of.h"
#include "record_kind.h"
#include "string_helpers.h"
#include "talm_line_source.h"
#include "union_member_index.h"

IMPLEMENT_SERIAL(CKT_FloorFrame, CKT_Structure, 0)

namespace {

// Tree node type of the four lists: a collapsed container.
constexpr long kListNodeType = 16386;

// The values also serve as array indices: the lists and tails in write_talm, the messages in
// read_lines and the fields and found arrays of TalmLines follow this order, which is the order of
// the lines in the text file too. A changed or added kind has to be carried through all of them.
enum MemberKind { KIND_COLUMN = 0, KIND_BEAM = 1, KIND_BRACE = 2, KIND_WALL = 3 };

// The midpoint of a member's spine, taken at the middle of the curve's
// parameter range; without a curve the middle of its end points. false when
// the member has neither.
bool member_midpoint(CKT_Member_Line* member, MKT_Vector3d& out) {
    // With a curve, its answer is final: if the point cannot be had the result is false, and the
    // end points are not tried.
    if (CKT_Curve* curve = member->get_curve1()) return curve->inq_point(curve->get_interval().evaluate(0.5), out) != 0;
    if (!member->get_endi() || !member->get_endj()) return false;
    MKT_Vector3d pi, pj;
    member->get_ends_IJ(pi, pj);
    out.set((pi.x + pj.x) / 2.0, (pi.y + pj.y) / 2.0, (pi.z + pj.z) / 2.0);
    return true;
}

// A name as one field of the text model file.
CString talm_field(const CString& name) {
    // Blank, comma and tab would split a name into several fields, so B 1 is written as "B 1". An
    // empty name is quoted too, since written bare it would leave nothing to count between two
    // blanks and the number at the head of the line would not fit.
    if (!name.IsEmpty() && name.Find(' ') < 0 && name.Find(',') < 0 && name.Find('\t') < 0) return name;
    CString quoted;
    quoted.Format("\"%s\"", name.GetString());
    return quoted;
}

// The best of two ranks: the smaller rank, then the smaller number.
struct BeamRank {
    // rank_beam_names works downwards from these start values, so RANK_NONE has to lie above any
    // position in the prefix list. A rank still at RANK_NONE afterwards means that no name
    // counted.
    long rank = CKT_FloorFrame::RANK_NONE;
    long number = CKT_FloorFrame::RANK_NONE;
    std::vector<CString> tokens;
};

// Ranks a run of beams by the drawing settings of the model its first beam belongs to. An empty
// run, or one without a model or settings, keeps RANK_NONE, which the compare functions sort
// behind ranked runs.
BeamRank rank_run(const std::vector<CKT_Beam_RC*>& run, long flag) {
    BeamRank r;
    if (run.empty()) return r;
    auto* building = model_of(run.front());
    CKT_DrawCtl_Beam* ctl = building ? CKT_Drawing_Part::get().DrawCtl_Beam(*building) : nullptr;
    // A vector of CKT_Beam_RC pointers does not convert to one of CKT_Beam pointers, hence the
    // element by element copy.
    const std::vector<CKT_Beam*> beams(run.begin(), run.end());
    CKT_FloorFrame::rank_beam_names(beams, flag, ctl, r.rank, r.number, &r.tokens);
    return r;
}

// Whether a floor frame's list holds a reference to the member: the list's
// own items looked at in place (find_objP asks each item's kind through the
// general field interface, which costs more than the comparison).
bool listed(CRecords<CRecordP*>& list, const CRecord* member) {
    for (CRecordP* p : list.get_list())
        if (p->get_obj() == member) return true;
    return false;
}

// Strict order: equal ranks and numbers give false both ways round. The rank decides before the
// number, so rank 0 with number 12 comes before rank 1 with number 3. The tokens break a tie when
// asked for; ranks that come through CKT_Frame carry none.
bool rank_is_less(const BeamRank& a, const BeamRank& b, bool with_tokens) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.number != b.number) return a.number < b.number;
    return with_tokens && compare_string_alpha_digit(a.tokens, b.tokens) == -1;
}

}  // namespace

CKT_FloorFrame::CKT_FloorFrame() {
    init_list(mo_ColumnPs, "柱");
    init_list(mo_BeamPs, "梁");
    init_list(mo_BracePs, "斜");
    init_list(mo_WallPs, "牆");
    push_fields(&mo_ColumnPs, &mo_BeamPs, &mo_BracePs, &mo_WallPs, nullptr);
}

// Runs while the lists still exist, so that linked members lose their pointer to this floor frame
// before its memory goes.
CKT_FloorFrame::~CKT_FloorFrame() { empty(); }

void CKT_FloorFrame::init_list(CRecords<CRecordP*>& list, const char* name) {
    list.set_name(name);
    list.set_father(this);
    list.set_TreeNodeType(kListNodeType);
    list.set_Visible_Check_by_Father(1);
}

// The reference records are made anew, while the story, nesting spans and joints are copied as
// they are and go on pointing to the same story and members as the original's. The check for
// self-assignment matters: copy_list empties its target first and would have nothing left to copy.
CKT_FloorFrame& CKT_FloorFrame::operator=(const CKT_FloorFrame& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    copy_list(mo_ColumnPs, const_cast<CRecords<CRecordP*>&>(other.mo_ColumnPs));
    copy_list(mo_BeamPs, const_cast<CRecords<CRecordP*>&>(other.mo_BeamPs));
    copy_list(mo_BracePs, const_cast<CRecords<CRecordP*>&>(other.mo_BracePs));
    copy_list(mo_WallPs, const_cast<CRecords<CRecordP*>&>(other.mo_WallPs));
    mp_Floor = other.mp_Floor;
    mo_Nesting_Spans = other.mo_Nesting_Spans;
    mo_Extent_Min = other.mo_Extent_Min;
    mo_Extent_Max = other.mo_Extent_Max;
    mo_Joints = other.mo_Joints;
    return *this;
}

// Each list owns its reference records, so a copy gets references of its
// own (sharing them would delete them twice). The members do not point to
// the copy, so it never touches them: it may outlive them.
void CKT_FloorFrame::copy_list(CRecords<CRecordP*>& to, CRecords<CRecordP*>& from) {
    // The old content goes first, and with it the pointers that the old members hold to this floor
    // frame.
    release_list(to, 1);
    // The casts pick the assignment of the CRecord base, so the list takes over its record data
    // without the items, which follow one by one below.
    static_cast<CRecord&>(to) = static_cast<const CRecord&>(from);
    for (CRecordP* p : from.get_list()) {
        auto* copy = new CRecordP(p->get_obj());
        copy->CRecord::operator=(*p);
        // The mark tells release_list later to leave this reference's member alone. A record the
        // list refuses has no owner and is deleted at once.
        if (to.add_record(copy))
            mo_Unlinked.insert(copy);
        else
            delete copy;
    }
}

// ---- members ---------------------------------------------------------------------

int CKT_FloorFrame::list_of(CRecord* record) {
    if (!record) return -1;
    // The kinds exclude one another, so the usual classes may answer first,
    // by their own class object, without the walks up the class chain.
    const CRuntimeClass* cls = record->GetRuntimeClass();
    if (cls == RUNTIME_CLASS(CKT_Beam_RC)) return KIND_BEAM;
    if (cls == RUNTIME_CLASS(CKT_Column_RC)) return KIND_COLUMN;
    if (kind_of<CKT_Beam>(record)) return KIND_BEAM;
    if (kind_of<CKT_Column>(record)) return KIND_COLUMN;
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Brace))) return KIND_BRACE;
    if (kind_of<CKT_Wall>(record)) return KIND_WALL;
    // Null and records of other classes end up here or at the first test; add_record then passes
    // over them.
    return -1;
}

// Appends the member to the list of its kind, so the order of the calls is the order of the list;
// ins_record is the one that sorts by position. The result is 0 whether the member was added, was
// listed already or is of no fitting class, so it says nothing about success.
int CKT_FloorFrame::add_record(CRecord* record) {
    // A member is listed once: a second reference would outlive the member,
    // which takes only one away when it goes.
    switch (list_of(record)) {
        case KIND_BEAM: {
            auto* beam = static_cast<CKT_Beam*>(record);
            if (listed(mo_BeamPs, beam)) return 0;
            // Has to come before set_pointer: once the beam points here, get_FloorFrame no longer
            // names the former floor frame, and that one would keep its reference.
            leave_other(beam, beam->get_FloorFrame());
            beam->set_pointer(this);
            mo_BeamPs.add_record(new CRecordP(beam));
            break;
        }
        case KIND_COLUMN: {
            auto* column = static_cast<CKT_Column*>(record);
            // No leave_other for a column: it keeps a list of floor frames and may stand in
            // several at once, for instance where two frame lines cross.
            if (listed(mo_ColumnPs, column)) return 0;
            column->set_pointer(this);
            mo_ColumnPs.add_record(new CRecordP(column));
            break;
        }
        case KIND_BRACE:
            if (listed(mo_BracePs, record)) return 0;
            mo_BracePs.add_record(new CRecordP(record));
            break;
        case KIND_WALL: {
            auto* wall = static_cast<CKT_Wall*>(record);
            if (listed(mo_WallPs, wall)) return 0;
            leave_other(wall, wall->get_FloorFrame());
            mo_WallPs.add_record(new CRecordP(wall));
            wall->set_pointer(this);
            break;
        }
        default: break;
    }
    return 0;
}

// Inserts a beam or column by the x of its midpoint in the frame's own coordinates, in front of
// the first listed member with a larger x. This relies on the list being in that order already.
// Returns 1 when the member was taken, and 0 for null, a member already listed, another class or a
// wall whose name is taken.
int CKT_FloorFrame::ins_record(CKT_Frame& frame, CRecord* member) {
    if (!member) return 0;
    auto* beam = dynamic_cast<CKT_Beam*>(member);
    auto* column = beam ? nullptr : dynamic_cast<CKT_Column*>(member);
    if (beam || column) {
        CRecords<CRecordP*>& list = beam ? mo_BeamPs : mo_ColumnPs;
        if (CRecordP::find_objP(&list, member)) return 0;
        auto* line = static_cast<CKT_Member_Line*>(member);
        MKT_Vector3d mid, local;
        // The end of the list is the place when no listed member lies further along, or when the
        // new one has no midpoint.
        long index = list.get_count();
        if (member_midpoint(line, mid)) {
            frame.transform_pt(mid, local);
            for (long i = 0; i < list.get_count(); ++i) {
                auto* other = dynamic_cast<CKT_Member_Line*>(list.get_at(i)->get_obj());
                MKT_Vector3d other_mid, other_local;
                // References without a line member, or whose member has no midpoint, take no part
                // in the comparison but keep their place.
                if (!other || !member_midpoint(other, other_mid)) continue;
                frame.transform_pt(other_mid, other_local);
                // Strictly larger, so equal positions keep the order of insertion: with midpoints
                // at 0, 6 and 12, a new member at 6 gets index 2, behind the one already at 6.
                if (other_local.x > local.x) {
                    index = i;
                    break;
                }
            }
        } else {
            CVORN_Error::report("CKT_FloorFrame::ins_record", __LINE__, "NGS: member without spine, appended");
        }
        // Changes the list of another floor frame, never this one, so the index found above still
        // holds.
        if (beam) leave_other(beam, beam->get_FloorFrame());
        list.ins_record(index, new CRecordP(member));
        if (beam)
            beam->set_pointer(this);
        else
            column->set_pointer(this);
        return 1;
    }
    if (member->IsKindOf(RUNTIME_CLASS(CKT_Brace))) {
        if (CRecordP::find_objP(&mo_BracePs, member)) return 0;
        mo_BracePs.add_record(new CRecordP(member));
        return 1;
    }
    if (auto* wall = dynamic_cast<CKT_Wall*>(member)) {
        if (CRecordP::find_objP(&mo_WallPs, member)) return 0;
        // Two walls of one name are not taken into the same floor frame. The test comes before
        // leave_other, so a refused wall stays where it was.
        for (CRecordP* p : mo_WallPs.get_list())
            if (p->get_obj() && p->get_obj()->get_name() == wall->get_name()) return 0;
        leave_other(wall, wall->get_FloorFrame());
        mo_WallPs.add_record(new CRecordP(wall));
        wall->set_pointer(this);
        return 1;
    }
    return 0;
}

int CKT_FloorFrame::rem_column(CKT_Column* column) {
    CRecordP* p = CRecordP::find_objP(&mo_ColumnPs, column);
    if (!p) return 0;
    // The mark goes before the record: a later reference could be allocated at the same address
    // and would then pass for an unlinked one, leaving its member with a pointer to a floor frame
    // that is gone.
    mo_Unlinked.erase(p);
    CRecord::del_record(p);
    column->del_pointer(this);
    return 1;
}

// Takes the reference out of the list of the member's kind and then the member's pointer back to
// here. Returns 0 when the member is null, of another class or not listed, and in these cases
// nothing changes.
int CKT_FloorFrame::rem_member(CRecord* member) {
    if (!member) return 0;
    if (auto* beam = dynamic_cast<CKT_Beam*>(member)) {
        CRecordP* p = CRecordP::find_objP(&mo_BeamPs, member);
        if (!p) return 0;
        mo_Unlinked.erase(p);
        CRecord::del_record(p);
        // release_pointer checks first that the beam points to this floor frame, so removing it
        // from a copy does not cut its link to the original.
        release_pointer(beam);
        return 1;
    }
    if (auto* column = dynamic_cast<CKT_Column*>(member)) return rem_column(column);
    if (member->IsKindOf(RUNTIME_CLASS(CKT_Brace))) {
        CRecordP* p = CRecordP::find_objP(&mo_BracePs, member);
        if (!p) return 0;
        mo_Unlinked.erase(p);
        CRecord::del_record(p);
        return 1;
    }
    if (auto* wall = dynamic_cast<CKT_Wall*>(member)) {
        CRecordP* p = CRecordP::find_objP(&mo_WallPs, member);
        if (!p) return 0;
        mo_Unlinked.erase(p);
        CRecord::del_record(p);
        release_pointer(wall);
        return 1;
    }
    return 0;
}

// ---- text model file --------------------------------------------------------------

void CKT_FloorFrame::write_talm(CVORN_Ctl_CStdioFile& file, int comments) {
    // Writes the story's name on the first line and then a line for each kind with the count and
    // the names. Columns C1 and C2 give "   2 C1 C2", followed by the comment sign and "column"
    // when comments are wanted. A kind without members still gets its line, with the count 0,
    // because the reader tells the kinds apart by position.
    static const char* const tails[] = {"column", "beam", "brace", "wall"};
    CRecords<CRecordP*>* lists[] = {&mo_ColumnPs, &mo_BeamPs, &mo_BracePs, &mo_WallPs};
    const CString& c = file.inq_comment();
    // The story's name comes before the floor frame's own, since reading uses this field to look
    // up the story.
    CString line = talm_field(mp_Floor ? mp_Floor->get_name() : get_name());
    if (comments) line.AppendFormat("  %s floor", c.GetString());
    line += "\n";
    file.get_file()->WriteString(line);
    for (int k = 0; k < 4; ++k) {
        // A continuous beam or stacked column stands for its members: the
        // text file holds the single members, and the union is made again
        // from them on reading.
        std::vector<CString> names;
        for (CRecordP* p : lists[k]->get_list()) {
            // A reference without a member is written under its own name, so it still counts as
            // one entry.
            CRecord* target = p->get_obj();
            // Unions are rare among the members and have no subclasses: their
            // exact type is checked first, a failed cast costs much more.
            const std::type_info* type = target ? &typeid(*target) : nullptr;
            if (type && *type == typeid(CKT_Beam_RC_Union))
                for (CKT_Beam_RC* m : dynamic_cast<CKT_Beam_RC_Union*>(target)->get_members().get_list())
                    names.push_back(m->get_name());
            else if (type && *type == typeid(CKT_Column_RC_Union))
                for (CKT_Column_RC* m : dynamic_cast<CKT_Column_RC_Union*>(target)->get_columns().get_list())
                    names.push_back(m->get_name());
            else
                names.push_back(target ? target->get_name() : p->get_name());
        }
        // Counts the names after the unions are spread out, not the references: a continuous beam
        // of B1, B2 and B3 beside a single B4 makes two references but the line "   4 B1 B2 B3
        // B4".
        line.Format("   %ld", static_cast<long>(names.size()));
        for (const CString& name : names) {
            line += " ";
            line += talm_field(name);
        }
        if (comments) line.AppendFormat("  %s %s", c.GetString(), tails[k]);
        line += "\n";
        file.get_file()->WriteString(line);
    }
}

// The first three steps collect their results in lines; the last one changes this floor frame.
// Each step needs what the one before it left there.
int CKT_FloorFrame::read_talm(CVORN_Ctl_CStdioFile& file, CKT_Model* building) {
    TalmLines lines;
    read_talm_lines(file, building, lines);
    find_talm_members(lines);
    settle_talm_members(lines);
    take_talm_lines(lines);
    return 1;
}

namespace {

// A member line's fields fit when the count first is the number of names
// after it.
bool talm_count_fits(const std::vector<CString>& fields, int n) {
    // For "2 C1 C2" there are three fields, so n is 3 and the count has to be 2. An empty line
    // stops at n >= 1, before its first field is looked at.
    long count = -1;
    return n >= 1 && text_to_long(fields[0].view(), count) && count == n - 1;
}

// The lines of a floor frame from either source (talm_line_source.h): the
// story's, then one per member kind the file version has (count lines in
// all, talm_line_count).
template <class Lines>
bool read_lines(Lines& in, size_t count, CKT_Model* building, CKT_FloorFrame::TalmLines& lines) {
    static const char* const messages[] = {"柱數不符: %s", "梁數不符: %s", "斜撐數不符: %s", "wall數不符: %s"};
    // Shares its storage with the column line, which is read next, so the story's name has to be
    // copied out before the loop starts.
    std::vector<CString>& head = lines.fields[0];
    // The story's name is the first field; a line without one names none.
    if (in.next(head) > 0) lines.name = head.front();
    lines.story = building ? building->get_floor(lines.name) : nullptr;
    if (!lines.story) return in.fail("no such floor=%s", lines.name.GetString());
    // For an empty story the member lines are still read and their counts checked, which keeps the
    // source at the right line, but the names are dropped and no member is looked up.
    lines.take = !lines.story->is_empty();
    // With four lines the loop covers columns, beams and braces, and the field list for walls is
    // left as it is.
    const int kinds = static_cast<int>(count) - 1;
    for (int kind = 0; kind < kinds; ++kind) {
        std::vector<CString>& fields = lines.fields[kind];
        const int n = in.next(fields);
        if (!talm_count_fits(fields, n)) return in.fail(messages[kind], lines.story->get_name().GetString());
        if (!lines.take) fields.clear();
    }
    return true;
}

}  // namespace

size_t CKT_FloorFrame::talm_line_count(const CVORN_Version& file_version) {
    return file_version.compare(1, 4, 0, 0) >= 0 ? 5 : 4;
}

void CKT_FloorFrame::read_talm_lines(CVORN_Ctl_CStdioFile& file, CKT_Model* building, TalmLines& lines) {
    TalmFileLines in(file);
    read_lines(in, talm_line_count(CKT_Database_Channel::FileVersioni(file)), building, lines);
}

// Reads the same lines from text already in memory. The count also settles which kinds are
// expected, so it should be the value of talm_line_count; more than 5 would run past the arrays
// that hold one entry per kind.
bool CKT_FloorFrame::parse_talm_lines(const std::string_view* text, size_t count, CKT_Model* building,
                                      const char* separators, TalmLines& lines) {
    TalmPeekedLines<std::string_view> in(text, count, separators);
    return read_lines(in, count, building, lines);
}

void CKT_FloorFrame::find_talm_members(TalmLines& lines) {
    if (!lines.take) return;
    CKT_Floor& story = *lines.story;
    for (int kind = 0; kind < 4; ++kind) {
        const std::vector<CString>& fields = lines.fields[kind];
        std::vector<CRecord*>& found = lines.found[kind];
        // Entry i belongs to field i + 1, because field 0 is the count. Names not found stay as
        // null in their place: for "2 C1 C9" without a C9 the result is C1 and null, and
        // settle_talm_members uses that position to get back to the name C9.
        found.assign(fields.empty() ? 0 : fields.size() - 1, nullptr);
        for (size_t i = 1; i < fields.size(); ++i) {
            const char* name = fields[i].GetString();
            switch (kind) {
                case KIND_COLUMN: found[i - 1] = story.get_column(name); break;
                case KIND_BEAM: found[i - 1] = story.get_beam(name); break;
                case KIND_BRACE: found[i - 1] = story.get_brace(name); break;
                default: found[i - 1] = story.get_wall(name); break;
            }
        }
    }
}

// Turns the findings into one flat list of members, ordered by kind and then as in the file. Beams
// and columns not found by name get a second try as part of a union; braces and walls not found
// are left out.
void CKT_FloorFrame::settle_talm_members(TalmLines& lines) {
    lines.members.clear();
    if (!lines.take) return;
    for (int kind = 0; kind < 4; ++kind) {
        const std::vector<CRecord*>& found = lines.found[kind];
        for (size_t i = 0; i < found.size(); ++i) {
            CRecord* member = found[i];
            // A member of a continuous beam or stacked column puts its union
            // on the line (once: add_record passes over a member listed).
            if (!member && (kind == KIND_BEAM || kind == KIND_COLUMN))
                member = vorn::union_of_member(*lines.story, kind == KIND_BEAM, lines.fields[kind][i + 1].GetString());
            if (member) lines.members.push_back(member);
        }
    }
    // The names and what they found are done with: let go of them here,
    // where they are still at hand, rather than all at once when the section
    // is done.
    for (int kind = 0; kind < 4; ++kind) {
        // Swapping with a temporary frees the buffers, which clear would keep. A second call for
        // the same lines would therefore find nothing and leave the member list empty.
        std::vector<CString>().swap(lines.fields[kind]);
        std::vector<CRecord*>().swap(lines.found[kind]);
    }
}

// Settles the lines only if no union has to be looked up, that is if every column and beam was
// found under its own name. Otherwise it returns false before anything has changed, and
// settle_talm_members can still be called. Missing braces and walls do not matter, as they have no
// unions.
bool CKT_FloorFrame::settle_talm_members_found(TalmLines& lines) {
    for (int kind : {KIND_COLUMN, KIND_BEAM})
        for (CRecord* member : lines.found[kind])
            if (!member) return false;
    settle_talm_members(lines);
    lines.settled = true;
    return true;
}

namespace {

// visit(index) over the name index of the story's list of a member kind,
// the list find_talm_members looks the kind's names up in.
template <class Visit>
bool with_name_index(CKT_Floor& story, int kind, Visit&& visit) {
    switch (kind) {
        case KIND_COLUMN: return visit(story.get_Columns().mo_Name_Index);
        case KIND_BEAM: return visit(story.get_Beams().mo_Name_Index);
        case KIND_BRACE: return visit(story.get_Braces().mo_Name_Index);
        default: return visit(story.get_Walls().mo_Name_Index);
    }
}

}  // namespace

// Does the work of parsing, finding and settling straight on the text, without a string for each
// member name. It gives up with false where the longer way would report an error, such as an
// unknown story or a wrong count, or would have to look for the union of a column or beam.
bool CKT_FloorFrame::settle_talm_views(const std::string_view* text, size_t count, CKT_Model* building,
                                       const char* separators, TalmLines& lines) {
    // One buffer per thread, kept between calls to save allocations. Each line overwrites it, and
    // its views point into the caller's text, so nothing in it may be used after the next split or
    // the return.
    thread_local std::vector<std::string_view> fields;
    // The story's line: its name is the first field.
    if (view_2_views(text[0], fields, separators) < 0) return false;
    // Copied because the buffer is filled again by the first member line, while the name is needed
    // at the end.
    const CString name = fields.empty() ? CString() : CString(fields.front());
    CKT_Floor* story = building ? building->get_floor(name) : nullptr;
    if (!story) return false;
    const bool take = !story->is_empty();
    std::vector<CRecord*>& members = lines.members;
    members.clear();
    const int kinds = static_cast<int>(count) - 1;
    for (int kind = 0; kind < kinds; ++kind) {
        const int n = view_2_views(text[kind + 1], fields, separators);
        long declared = -1;
        // The same rule as talm_count_fits. It is checked even if the story is empty and its
        // members are not wanted.
        if (n < 1 || !text_to_long(fields[0], declared) || declared != n - 1) {
            members.clear();
            return false;
        }
        if (!take) continue;
        // A missing column or beam may belong to a union, which this way does not look up, so it
        // ends the attempt. A missing brace or wall is skipped, as in settle_talm_members.
        const bool needed = kind == KIND_COLUMN || kind == KIND_BEAM;
        auto look_up = [&](const auto& index) {
            for (size_t i = 1; i < fields.size(); ++i) {
                if (CRecord* member = index.find(fields[i]))
                    members.push_back(member);
                else if (needed)
                    return false;
            }
            return true;
        };
        if (!with_name_index(*story, kind, look_up)) {
            members.clear();
            return false;
        }
    }
    // Set after all lines have passed, so a false result leaves the story, the name and the
    // settled flag as they were.
    lines.story = story;
    lines.name = name;
    lines.take = take;
    lines.settled = true;
    return true;
}

// Adds to whatever the lists hold already. Through add_record, a beam or wall listed in another
// floor frame is moved here, and a union that several names led to is listed once.
void CKT_FloorFrame::take_talm_lines(const TalmLines& lines) {
    mp_Floor = lines.story;
    set_name(lines.name);
    for (CRecord* member : lines.members) add_record(member);
}

// ---- story shear --------------------------------------------------------------------

double CKT_FloorFrame::UShear_inq_shear() {
    CKT_Frame* frame = get_frame();
    if (!frame || mo_Joints.empty()) return 0.0;
    // Magnitudes are added, so shears of opposite sign do not cancel: 30 and -50 give 80.
    double sum = 0.0;
    for (CVORN_Frame_Joint& joint : mo_Joints)
        if (joint.mp_Column_Down) sum += std::fabs(inq_column_vp(joint.mp_Column_Down, frame));
    double sign = 0.0, angle = 0.0;
    frame->UShear_get_params(sign, angle);
    // The angle comes in degrees: at 60 a sum of 80 gives 40.
    return sum * std::cos(angle * std::numbers::pi / 180.0);
}

// Fills two lists of equal length with one entry per joint. A joint without a column below gets a
// null and 0.0, so an index here is also an index into the joints. Unlike UShear_inq_shear, the
// values are not multiplied by the cosine of the frame's angle.
void CKT_FloorFrame::UShear_inq_shears_IEnd(std::vector<CKT_Column*>& columns, std::vector<double>& shears) {
    columns.clear();
    shears.clear();
    CKT_Frame* frame = get_frame();
    for (CVORN_Frame_Joint& joint : mo_Joints) {
        CKT_Column* column = joint.mp_Column_Down;
        columns.push_back(column);
        shears.push_back(column ? std::fabs(inq_column_vp_IEnd(column, frame)) : 0.0);
    }
}

double CKT_FloorFrame::inq_column_vp(CKT_Column* column, CKT_Frame* frame) {
    return column ? column->UShear_inq_vp(frame, this) : 0.0;
}

double CKT_FloorFrame::inq_column_vp_IEnd(CKT_Column* column, CKT_Frame* frame) {
    return column ? column->UShear_inq_vp_IEnd(frame) : 0.0;
}

// ---- beam drawings -------------------------------------------------------------------

long CKT_FloorFrame::create_DrawBeams(std::vector<CKT_DrawBeams*>& out) {
    std::vector<CKT_Beam_RC*> beams;
    collect_records_P(mo_BeamPs, beams);
    size_t start = 0;
    // Cuts the beams into runs of connected neighbours, so the order of the list matters. The
    // index goes one past the last beam to close the final run: with B1 and B2 connected and B3
    // apart, the runs are 0 to 1 and 2 to 2. Without beams the loop does not start.
    for (size_t i = 1; i <= beams.size(); ++i) {
        if (i < beams.size() && beams[i - 1]->is_connected(beams[i], 1)) continue;
        std::vector<CKT_Beam_RC*> piece(beams.begin() + static_cast<long>(start), beams.begin() + static_cast<long>(i));
        out.push_back(CKT_Drawing_Part::get().new_DrawBeams(0.0, 0.0, mp_Floor, 1, piece));
        start = i;
    }
    return 0;
}

// Fills one span for each beam marked for drawing, with its ends in frame coordinates divided by
// the scale, which must not be 0, and its drawing box. Mode 1 just drops the old spans and leaves
// the overall extent untouched.
void CKT_FloorFrame::prepare_nesting_data(long mode, double scale) {
    mo_Nesting_Spans.clear();
    if (mode == 1) return;
    std::vector<CKT_Beam_RC*> beams;
    collect_records_P(mo_BeamPs, beams);
    beams.erase(std::remove_if(beams.begin(), beams.end(), [](CKT_Beam_RC* b) { return !b->get_Mark_Drawing(); }),
                beams.end());
    mo_Nesting_Spans.resize(beams.size());
    // The extent starts inside out, so the first box replaces both corners. Only x and y are
    // narrowed below; z keeps its start values, and so do x and y when no beam is marked.
    const double big = std::numeric_limits<double>::max();
    mo_Extent_Min.set(big, big, big);
    mo_Extent_Max.set(-big, -big, -big);
    CKT_Frame* frame = get_frame();
    if (!frame) {
        if (!beams.empty()) CVORN_Error::report("CKT_FloorFrame::prepare_nesting_data", __LINE__, "NGS: no frame");
        // Without a frame there are no local coordinates. An empty span list makes both range
        // methods return 0.
        mo_Nesting_Spans.clear();
        return;
    }
    const MKT_Vector3d eye(0.0, 0.0, 1000.0), target(0.0, 0.0, 0.0), up(0.0, 1.0, 0.0);
    for (size_t i = 0; i < beams.size(); ++i) {
        CKT_Nesting_Span& span = mo_Nesting_Spans[i];
        CKT_Beam_RC* beam = beams[i];
        span.mp_Beam = beam;
        CKT_Joint *left = nullptr, *right = nullptr;
        beam->get_ends_LR(left, right);
        if (left) {
            frame->transform_pt(left->get_point(), span.mo_Left);
            span.mo_Left /= scale;
        }
        // The box is asked for at the left end, so this has to follow the transformation above.
        CKT_Drawing_Part::get().DrawBeams_extent(span.mo_Left.x, span.mo_Left.y, mp_Floor, 1, beam->get_name(), 3,
                                                 span.mo_Box_Min, span.mo_Box_Max, eye, target, up);
        if (right) {
            frame->transform_pt(right->get_point(), span.mo_Right);
            span.mo_Right /= scale;
        }
        mo_Extent_Min.x = std::min(mo_Extent_Min.x, span.mo_Box_Min.x);
        mo_Extent_Min.y = std::min(mo_Extent_Min.y, span.mo_Box_Min.y);
        mo_Extent_Max.x = std::max(mo_Extent_Max.x, span.mo_Box_Max.x);
        mo_Extent_Max.y = std::max(mo_Extent_Max.y, span.mo_Box_Max.y);
    }
}

// The range goes from the first free span to the end of the list, whatever the status of the spans
// in between: engaged, free, engaged gives 1 to 2. With no free span both values are -1 and the
// result is 0.
int CKT_FloorFrame::get_range_possible(long& first, long& last) {
    first = last = -1;
    for (size_t i = 0; i < mo_Nesting_Spans.size(); ++i) {
        if (mo_Nesting_Spans[i].ml_Status != CKT_Nesting_Span::STATUS_FREE) continue;
        first = static_cast<long>(i);
        last = static_cast<long>(mo_Nesting_Spans.size()) - 1;
        return 1;
    }
    return 0;
}

// The range goes from the first to the last engaged span, gaps included: free, engaged, free,
// engaged gives 1 to 3. With none engaged the result is 0 and, unlike in get_range_possible, first
// and last are not written.
int CKT_FloorFrame::get_range_engaged(long& first, long& last) {
    const long n = static_cast<long>(mo_Nesting_Spans.size());
    auto engaged = [this](long i) {
        return mo_Nesting_Spans[static_cast<size_t>(i)].ml_Status == CKT_Nesting_Span::STATUS_ENGAGED;
    };
    long i = 0;
    while (i < n && !engaged(i)) ++i;
    if (i == n) return 0;
    first = last = i;
    for (long j = i + 1; j < n; ++j)
        if (engaged(j)) last = j;
    return 1;
}

// A wrong index is reported and gives 0.0, which a caller cannot tell from a real coordinate.
double CKT_FloorFrame::get_x_min(long i) {
    if (i < 0 || i >= static_cast<long>(mo_Nesting_Spans.size())) {
        CVORN_Error::report("CKT_FloorFrame::get_x_min", __LINE__, "NGS: index out of range");
        return 0.0;
    }
    return mo_Nesting_Spans[static_cast<size_t>(i)].mo_Box_Min.x;
}

// Tells whether two floor frames of the same story meet at a joint and run parallel there. A
// non-zero e1 or e2 stands for the last beam and its end 1, zero for the first beam and its end 0.
// With e1 = 1 and e2 = 0, end 1 of the last beam here must be the same joint as end 0 of the
// other's first beam.
int CKT_FloorFrame::can_merge(long e1, long e2, CKT_FloorFrame* other, std::map<CKT_Beam*, double>& angles) {
    if (!other || other->mp_Floor != mp_Floor) return 0;
    std::vector<CKT_Beam*> mine, theirs;
    collect_records_P(mo_BeamPs, mine);
    collect_records_P(other->mo_BeamPs, theirs);
    if (mine.empty() || theirs.empty()) return 0;
    CKT_Beam* a = e1 ? mine.back() : mine.front();
    CKT_Beam* b = e2 ? theirs.back() : theirs.front();
    // A beam without an entry counts as angle 0. Asking count first keeps the lookup from adding
    // an entry to the caller's map.
    const double angle_a = angles.count(a) ? angles[a] : 0.0;
    const double angle_b = angles.count(b) ? angles[b] : 0.0;
    CKT_Joint* joint_a = a->get_end(e1 ? 1 : 0);
    CKT_Joint* joint_b = b->get_end(e2 ? 1 : 0);
    return joint_a && joint_a == joint_b && CKT_Frame::is_parallel2(angle_a, angle_b) ? 1 : 0;
}

// Finds the best listed prefix among the beams' names and the smallest number with it. With
// prefixes G, B and names B3, G7, G5 the state goes from 1/3 to 0/7 to 0/5. Rank and number are
// read as well as written, so the caller has to set them first and can carry them over several
// calls.
void CKT_FloorFrame::rank_beam_names(const std::vector<CKT_Beam*>& beams, long flag, CKT_DrawCtl_Beam* ctl,
                                     long& rank, long& number, std::vector<CString>* tokens) {
    if (!ctl) return;
    CKT_Drawing_Part::Beam_Ranks ranks;
    CKT_Drawing_Part::get().beam_ranks(*ctl, ranks);
    const int girders = ranks.girders;
    const int others = ranks.beams;
    const std::vector<CString>& prefixes = *ranks.prefixes;
    const CString& excluded = *ranks.excluded;
    for (CKT_Beam* beam : beams) {
        if (!beam) continue;
        // With both settings alike every beam takes part. If they differ, either the girders or
        // the other beams are passed over.
        if (girders != others) {
            const int is_girder = beam->is_girder_by_plottype() != 0;
            if (girders ? !is_girder : is_girder) continue;
        }
        const CString name = flag == 0 ? beam->get_Group_Name() : beam->get_name();
        if (name.IsEmpty()) continue;
        // Each character of the setting counts by itself: one of them anywhere in the name is
        // enough to leave the beam out.
        if (!excluded.IsEmpty() && name.view().find_first_of(excluded.view()) != std::string_view::npos) continue;
        CString prefix;
        long value = 0;
        parse_string(name.GetString(), prefix, value);
        auto it = std::find(prefixes.begin(), prefixes.end(), prefix);
        // A longer prefix that is not listed gets a second try with its first character, so BA can
        // rank as B.
        if (it == prefixes.end() && prefix.GetLength() > 1)
            it = std::find(prefixes.begin(), prefixes.end(), prefix.Left(1));
        if (it == prefixes.end()) continue;
        const long k = static_cast<long>(it - prefixes.begin());
        if (k > rank) continue;
        // A better prefix starts its own number: a rank never keeps the
        // number of a worse-ranked name.
        number = k < rank ? value : std::min(number, value);
        rank = k;
        if (tokens) parse_string_by_alpha_digit(name.GetString(), *tokens);
    }
}

// Gives 1 if a comes before b and 0 otherwise, also for equals, as a sort's less-than needs. Group
// names decide first; if neither side has a ranked one, the beams' own names are compared. A
// ranked side comes before an unranked one.
int CKT_FloorFrame::compare_by_beam_GroupName(CKT_FloorFrame* a, CKT_FloorFrame* b) {
    if (!a || !b) return 0;
    // Both frames are ranked on the story of a, so the two floor frames are expected to lie on the
    // same one.
    const long id = a->mp_Floor ? a->mp_Floor->get_fieldid() : -1;
    CKT_Frame* frame_a = a->get_frame();
    CKT_Frame* frame_b = b->get_frame();
    auto rank_of = [id](CKT_Frame* frame, long flag) {
        BeamRank r;
        if (frame) frame->rank_1_beam_name(flag, id, id, r.rank, r.number);
        return r;
    };
    const BeamRank ra = rank_of(frame_a, 0), rb = rank_of(frame_b, 0);
    if (ra.rank == RANK_NONE) {
        if (rb.rank != RANK_NONE) return 0;
        return rank_is_less(rank_of(frame_a, 1), rank_of(frame_b, 1), false) ? 1 : 0;
    }
    if (rb.rank == RANK_NONE) return 1;
    return rank_is_less(ra, rb, false) ? 1 : 0;
}

// The same decision as compare_by_beam_GroupName, made on two runs of beams directly. Here the
// tokens of the names settle equal ranks and numbers.
int CKT_FloorFrame::compare_by_beam_GroupName2(std::vector<CKT_Beam_RC*>& r1, std::vector<CKT_Beam_RC*>& r2) {
    const BeamRank ra = rank_run(r1, 0), rb = rank_run(r2, 0);
    if (ra.rank == RANK_NONE) {
        if (rb.rank != RANK_NONE) return 0;
        return rank_is_less(rank_run(r1, 1), rank_run(r2, 1), true) ? 1 : 0;
    }
    if (rb.rank == RANK_NONE) return 1;
    return rank_is_less(ra, rb, true) ? 1 : 0;
}

CKT_DrawCtl_Beam* CKT_FloorFrame::get_DrawCtl_Beam() {
    auto* building = model_of(this);
    // If no model is found from the floor frame itself, its story can still lead to one.
    if (!building && mp_Floor) building = model_of(mp_Floor);
    return building ? CKT_Drawing_Part::get().DrawCtl_Beam(*building) : nullptr;
}

// ---- view ---------------------------------------------------------------------------

void CKT_FloorFrame::disp_floor_name(void (*draw)(void*)) {
    CKT_Frame* frame = get_frame();
    if (!frame) return;
    CKT_Joint* anchor = nullptr;
    std::vector<CKT_Beam*> beams;
    std::vector<CKT_Column*> columns;
    // The label hangs on the first beam, at the end its direction in the frame selects; without
    // beams it takes the top entry of the column list, and with neither nothing is drawn.
    if (collect_records_P(mo_BeamPs, beams) > 0) {
        anchor = beams.front()->get_end(beams.front()->inq_FrameDirection() ? 0 : 1);
    } else if (collect_records_P(mo_ColumnPs, columns) > 0) {
        anchor = columns.front()->get_endj();
    }
    if (!anchor) return;
    // There is one label per frame, borrowed by its floor frames in turn. Position and text are
    // therefore set anew on each call, and the father is put back at the end.
    CKT_String& label = frame->get_Label_Floor();
    CRecord* father = label.get_father();
    label.set_father(this);
    label.set_position(anchor->get_point());
    label.set_placement(8);
    label.set_string(mp_Floor ? mp_Floor->get_name() : get_name());
    if (draw)
        draw(&label);
    else
        label.disp_record();
    // The label belongs to the frame line: it must not keep a floor frame
    // that may go before it as its father.
    label.set_father(father);
}

void CKT_FloorFrame::disp_ele() { disp_floor_name(nullptr); }

// ---- record behaviour ---------------------------------------------------------------

int CKT_FloorFrame::is_empty() {
    // Only the member lists count: a floor frame with a story and joints but no members is empty.
    return mo_ColumnPs.is_empty() && mo_BeamPs.is_empty() && mo_BracePs.is_empty() && mo_WallPs.is_empty() ? 1 : 0;
}

int CKT_FloorFrame::is_visible_MyChild(CRecord* child) {
    return child == &mo_ColumnPs || child == &mo_BeamPs || child == &mo_BracePs || child == &mo_WallPs ? 1 : 0;
}

// A beam or wall lies in one floor frame: taken into this one, it leaves
// the one it was in, which would otherwise keep a reference to it that
// nothing clears when the member goes.
void CKT_FloorFrame::leave_other(CRecord* member, CKT_FloorFrame* old) {
    if (old && old != this) old->rem_member(member);
}

// A beam or wall lies in one floor frame: only the floor frame it points to
// takes the pointer away, so a copy that lists the same members leaves the
// original's links alone. A column keeps a list and drops this one from it.
// Asked for every member of every floor frame that goes (all of them when a
// text model file's frame lines replace the model's): the records' own class
// test, as add_record uses.
void CKT_FloorFrame::release_pointer(CRecord* member) {
    if (auto* beam = kind_of<CKT_Beam>(member)) {
        if (beam->get_FloorFrame() == this) beam->del_pointer(this);
    } else if (auto* column = kind_of<CKT_Column>(member)) {
        column->del_pointer(this);
    } else if (auto* wall = kind_of<CKT_Wall>(member)) {
        if (wall->get_FloorFrame() == this) wall->del_pointer(this);
    }
}

void CKT_FloorFrame::release_list(CRecords<CRecordP*>& list, int with_pointer) {
    // The members first, last first, then the references all at once: a
    // reference has no children and takes no notice of its own deletion, and
    // no member's release touches the list.
    const std::vector<CRecordP*>& items = list.get_list();
    for (size_t i = items.size(); i-- > 0;) {
        CRecordP* p = items[i];
        // erase both asks for the mark and removes it, so no address stays behind once the record
        // is deleted. For a marked reference the member is not touched at all, since it may be
        // gone already.
        const bool linked = mo_Unlinked.empty() || mo_Unlinked.erase(p) == 0;
        if (with_pointer && linked && p->get_obj()) release_pointer(p->get_obj());
    }
    list.empty();
}

void CKT_FloorFrame::empty() {
    // Braces keep no pointer back, so their references are dropped without
    // looking at the brace.
    release_list(mo_ColumnPs, 1);
    release_list(mo_BeamPs, 1);
    release_list(mo_BracePs, 0);
    release_list(mo_WallPs, 1);
    mp_Floor = nullptr;
}

// Clears the joints' column and beam links and the story where they point to a record that is
// going. Each cleared pointer counts by itself, so one beam named by two joints adds 2 to the
// result.
long CKT_FloorFrame::release_links(const gone_records& gone) {
    long dropped = CKT_Structure::release_links(gone);
    auto drop = [&](auto*& link) {
        if (!is_gone(gone, link)) return;
        link = nullptr;
        ++dropped;
    };
    for (CVORN_Frame_Joint& joint : mo_Joints) {
        drop(joint.mp_Column_Up);
        drop(joint.mp_Column_Down);
        drop(joint.mp_Beam_L);
        drop(joint.mp_Beam_R);
        drop(joint.mp_Beam_U);
        drop(joint.mp_Beam_D);
    }
    drop(mp_Floor);
    return dropped;
}

// Lets go of the members on this one message and ignores others. Upper and lower case do not
// matter, but otherwise the text has to match the sender's letter for letter.
long CKT_FloorFrame::record_notify(const char* what, void*, void*, CVORN_MenuItem*) {
    if (!what || CString(what).CompareNoCase("System_PreDestory") != 0) return 0;
    empty();
    return 1;
}

long CKT_FloorFrame::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command == "CKT_FloorFrame....") return 0;
    return CKT_Structure::Menuitem_execute(item, selected);
}

// Null while the floor frame does not lie under a CKT_Frame. The search is by runtime class, which
// is what makes the static cast valid.
CKT_Frame* CKT_FloorFrame::get_frame() { return static_cast<CKT_Frame*>(get_ancestor(RUNTIME_CLASS(CKT_Frame))); }

// The order of the calls is the file format, so storing and loading must keep the same sequence.
// Nesting spans are not stored; prepare_nesting_data builds them from the beams.
void CKT_FloorFrame::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    mo_ColumnPs.Serialize(ar);
    mo_BeamPs.Serialize(ar);
    mo_BracePs.Serialize(ar);
    mo_WallPs.Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        xar.write_ptr(ar, mp_Floor);
    } else {
        // Cleared first, so no old story remains if the stored id leads to none.
        mp_Floor = nullptr;
        xar.get_pointer(xar.read_ptr(ar), mp_Floor);
    }
    // A joint holds at least its six pointer ids and two doubles.
    Serialize_object_vector(ar, mo_Joints, 6 * 4 + 2 * 8 + 4);
    mo_Extent_Min.Serialize(ar);
    mo_Extent_Max.Serialize(ar);
}

void CKT_FloorFrame::reverse_beams() {
    // A copy, because the list is emptied next. The same reference records go back in, so B1 B2 B3
    // becomes B3 B2 B1 while the beams' pointers and the marks in mo_Unlinked stay valid. A record
    // the list refuses would have no owner and is deleted.
    std::vector<CRecordP*> beams = mo_BeamPs.get_list();
    mo_BeamPs.rem_records();
    for (auto it = beams.rbegin(); it != beams.rend(); ++it)
        if (!mo_BeamPs.ins_record(-1, *it)) delete *it;
}
