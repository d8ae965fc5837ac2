/*
 * Splits a beam group into a forward and a reverse string, so beams running against the group can
 * still share its design. Beams join through set_group, either when try_add_one finds them close
 * enough to the first forward member or when a row of the text model file names them. Names,
 * storage and reports handle the forward string first and the reverse string after it, with the
 * reverse mark between them in text. The group's reinforcement is an envelope over the designed
 * beams of both strings, in which reverse beams are flipped end for end; print_out recomputes it
 * for each report.
 */
#include "CKT_Group_Beam.h"

#include <algorithm>
#include <cmath>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Floor.h"
#include "CKT_Group_BeamCtl.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Error.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_Group_Beam, CKT_Group, 0)

const CString CKT_Group_Beam::mo_Reverse_Mark = "(-)";

namespace {

// The story a record lies in, or null.
CKT_Floor* story_of(CRecord* r) {
    return r ? dynamic_cast<CKT_Floor*>(r->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

// Appends the names of the members, each through format, joined by sep.
void append_names(const std::vector<CKT_Member*>& members, const char* sep, const char* format, CString& out) {
    // No separator is put before the first name, even if out already holds text, so a caller
    // joining two runs must add its own. The format must take exactly one string.
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += sep;
        out.AppendFormat(format, members[i]->get_name().GetString());
    }
}

}  // namespace

CKT_Group_Beam::CKT_Group_Beam() {
    // The base constructor has already made the forward list, so it is only renamed here, and the
    // reverse list follows it in field order.
    get_Items_Forward()->set_name("順串");
    mp_Items_Reverse = new_item_list("逆串");
}

// The base version gathers pointer records from both strings, so this one call also reaches the
// reverse string while its list still exists.
CKT_Group_Beam::~CKT_Group_Beam() { CKT_Group::record_notify1(1, this); }

CKT_Group_Beam& CKT_Group_Beam::operator=(const CKT_Group_Beam& other) {
    // The base's own self test only leaves the base operator. Without this one, self-assignment
    // would go on to empty the reverse string before copying from it.
    if (this == &other) return *this;
    CKT_Group::operator=(other);
    mp_Items_Reverse->empty();
    for (CRecordP* item : other.mp_Items_Reverse->get_list()) append_item(mp_Items_Reverse, item->get_obj());
    return *this;
}

// ---- strings --------------------------------------------------------------------------

void CKT_Group_Beam::get_Items_Reverse(std::vector<CKT_Member*>& out) { list_members(mp_Items_Reverse, out); }

// Only a pointer record is added; the beam's own reference to its group is not set here. Grouping
// in this class therefore goes through the beam's set_group instead.
int CKT_Group_Beam::push_beam(CKT_Beam* b, int reverse) { return append_item(list_of(reverse), b); }

int CKT_Group_Beam::remove_beam(CKT_Beam* b, int reverse) { return delete_item(list_of(reverse), b); }

CString CKT_Group_Beam::get_members_name(const char* sep, const char* format) {
    std::vector<CKT_Member*> forward, reverse;
    get_Items_Forward(forward);
    get_Items_Reverse(reverse);
    CString out;
    append_names(forward, sep, format, out);
    if (reverse.empty()) return out;
    // The mark is set off by the separator on both sides, so it stands as an item of its own: with
    // a blank as separator, B1 and B2 forward and B3 reverse give "B1 B2 (-) B3". Without reverse
    // members no mark is written.
    out += sep;
    out += mo_Reverse_Mark;
    for (CKT_Member* member : reverse) {
        out += sep;
        out.AppendFormat(format, member->get_name().GetString());
    }
    return out;
}

// The format comes first and the separator second, the other way round from get_members_name; both
// have the same type, so the compiler does not notice a swap. The mark joins the strings without
// separators: a comma gives "B1,B2(-)B3".
CString CKT_Group_Beam::get_members_name2(const char* format, const char* sep) {
    std::vector<CKT_Member*> forward, reverse;
    get_Items_Forward(forward);
    get_Items_Reverse(reverse);
    CString out;
    append_names(forward, sep, format, out);
    if (reverse.empty()) return out;
    out += mo_Reverse_Mark;
    append_names(reverse, sep, format, out);
    return out;
}

// ---- grouping -------------------------------------------------------------------------------

int CKT_Group_Beam::try_add_one(CKT_Group_BeamCtl* ctl, CKT_Beam* b) {
    auto* beam = dynamic_cast<CKT_Beam_RC*>(b);
    if (!beam || !ctl) return 0;
    // Only the first member is compared: the group is not listed.
    CKT_Member* front = nullptr;
    // Pointer records whose member is gone are passed over, so the first living member serves as
    // the reference. The reverse string is not looked at: a group with reverse members only counts
    // as empty here and accepts any RC beam.
    for (CRecordP* item : get_Items_Forward()->get_list())
        if ((front = dynamic_cast<CKT_Member*>(item->get_obj()))) break;
    if (!front) {
        beam->set_group(this, 0);
        return 1;
    }
    auto* first = dynamic_cast<CKT_Beam_RC*>(front);
    if (!first) return 0;
    // Both beams run this step before inq_extreme_program is asked for their section values
    // further down.
    first->analyzing_program_cal_section_extreme();
    beam->analyzing_program_cal_section_extreme();

    const int girder = first->is_girder();
    // Both answers are reduced to yes or no first, so different nonzero values still match.
    // Girders and beams do not share a group, which lets the first member alone choose the steps
    // used below.
    if ((girder != 0) != (beam->is_girder() != 0)) return 0;
    const auto& geometry = ctl->step.geometry;
    if (geometry.m_Length_Enable && std::fabs(first->inq_net_length() - beam->inq_net_length()) > geometry.m_Length)
        return 0;
    double b1 = 0, h1 = 0, b2 = 0, h2 = 0;
    first->get_bh(b1, h1);
    beam->get_bh(b2, h2);
    // Width and depth are tested separately, and a difference equal to the tolerance passes: with
    // m_BD at 5, 40x70 and 45x75 fit, 40x70 and 46x70 do not.
    if (std::fabs(b1 - b2) > geometry.m_BD || std::fabs(h1 - h2) > geometry.m_BD) return 0;

    // A beam running against the first one meets its left section with its
    // right one.
    const bool same_direction = first->inq_FrameDirection() == beam->inq_FrameDirection();
    const CKT_Group_BeamCtl::Steps& steps = girder ? ctl->step.girder.rebar : ctl->step.beam.rebar;
    for (long i = 0; i < 3; ++i) {
        double f_top = 0, f_bottom = 0, f_av = 0, f_al = 0;
        double n_top = 0, n_bottom = 0, n_av = 0, n_al = 0;
        first->inq_extreme_program(i, f_top, f_bottom, f_av, f_al);
        // For opposite directions 2 - i pairs sections 0, 1, 2 of the first beam with 2, 1, 0 of
        // the new one; the middle section meets itself.
        beam->inq_extreme_program(same_direction ? i : 2 - i, n_top, n_bottom, n_av, n_al);
        if (std::fabs(f_top - n_top) > steps.m_As) return 0;
        if (std::fabs(f_bottom - n_bottom) > steps.m_As) return 0;
        if (std::fabs(f_av - n_av) > steps.m_Av_s) return 0;
        if (std::fabs(f_al - n_al) > steps.m_Al) return 0;
    }
    beam->set_group(this, 0);
    return 1;
}

int CKT_Group_Beam::update_by_members(std::vector<CKT_Beam_RC*>& changed, std::vector<CKT_Beam_RC*>&, CString&) {
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    get_Items_Reverse(members);
    for (CKT_Member* member : members) {
        // One changed member is enough: the group is updated once and the search ends, however
        // many of its members are in changed.
        if (std::find(changed.begin(), changed.end(), member) == changed.end()) continue;
        update();
        return 1;
    }
    return 0;
}

void CKT_Group_Beam::get_spans(std::vector<CKT_DrawSpan*>& out) {
    std::vector<CKT_Member*> forward;
    get_Items_Forward(forward);
    for (CKT_Member* member : forward) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(member);
        if (!beam) continue;
        // A fresh vector for each beam keeps the result right whether the call clears its argument
        // or appends to it. Spans follow the order of the forward string; reverse beams add none.
        std::vector<CKT_DrawSpan*> spans;
        beam->get_DrawSpans_Exclusive(spans);
        out.insert(out.end(), spans.begin(), spans.end());
    }
}

// ---- text model file ----------------------------------------------------------------------------

void CKT_Group_Beam::read_talm_(CVORN_Ctl_CStdioFile& file, CString& name, std::vector<CString>& forward,
                                std::vector<CString>& reverse) {
    const CString too_few = "CKT_Group_Beam::read_talm_  too few items: ";
    CString line;
    if (!file.read_string(line)) throw too_few;
    CString forward_part = line, reverse_part;
    // The line is cut at the mark before it is split into items. "G1 B1 B2 (-) B3" has the mark at
    // 9, so the left part gives name G1 with B1 and B2, and the text from 12 on gives B3.
    const int mark = line.Find(mo_Reverse_Mark);
    if (mark >= 0) {
        forward_part = line.Left(mark);
        reverse_part = line.Mid(mark + mo_Reverse_Mark.GetLength());
    }
    std::vector<CString> tokens;
    string_2_tokens(forward_part, tokens, file.inq_separators());
    // A name is required, but beams are not: a row with the name alone yields two empty strings. A
    // row that starts with the mark has no name and throws.
    if (tokens.empty()) throw too_few;
    name = tokens.front();
    forward.assign(tokens.begin() + 1, tokens.end());
    reverse.clear();
    string_2_tokens(reverse_part, reverse, file.inq_separators());
}

int CKT_Group_Beam::read_talm(CVORN_Ctl_CStdioFile& file, CKT_Floor* story) {
    CString group_name;
    std::vector<CString> forward, reverse;
    read_talm_(file, group_name, forward, reverse);
    set_name(group_name);
    // A union beam ("B1-B2") is found under its joined name, or made by the
    // story from its single beams when it can be (a text file holds a
    // continuous beam as its members and the group rows that name it).
    auto resolve = [story](const CString& beam_name) {
        // An existing beam comes first, so a union beam made for an earlier row is found again
        // under its name instead of being created twice. Without a story nothing can be found, and
        // any beam name ends in the throw.
        CKT_Beam* beam = story ? story->get_beam(beam_name) : nullptr;
        if (!beam && story && is_union_name(beam_name)) {
            CString name = beam_name, report;
            if (story->can_create_1_union_beam(name, 0, report)) beam = story->create_1_union_beam(name);
        }
        if (beam) return beam;
        CString text;
        text.Format("轉換梁編: %s 不含梁 %s", story ? story->get_name().GetString() : "", beam_name.GetString());
        throw text;
    };
    // The result needs no null test, because resolve either returns a beam or throws a CString,
    // which the caller must be ready to catch.
    for (const CString& beam_name : forward) resolve(beam_name)->set_group(this, 0);
    for (const CString& beam_name : reverse) resolve(beam_name)->set_group(this, 1);
    return 1;
}

// ---- overrides --------------------------------------------------------------------------------------

CString CKT_Group_Beam::who_am_I() {
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    // The reverse string is asked only when the forward one gives no member, so a group with
    // reverse beams alone still finds its story. A full text reads "2F G1 :(B1 B2 (-) B3)";
    // without members it starts with "FL=?".
    if (members.empty()) get_Items_Reverse(members);
    CKT_Floor* story = members.empty() ? nullptr : story_of(members.front());
    CString text = members.empty() ? CString("FL=?") : story ? story->get_name() : CString();
    text.AppendFormat(" %s :", get_name().GetString());
    text.AppendFormat("(%s)", get_members_name(" ", "%s").GetString());
    return text;
}

int CKT_Group_Beam::is_empty() { return get_Items_Forward()->is_empty() && mp_Items_Reverse->is_empty() ? 1 : 0; }

long CKT_Group_Beam::update() {
    // The beam drawings that show the group are refreshed here once the
    // drawing controller can list them; until the drawing work there is none.
    return 1;
}

void CKT_Group_Beam::empty() {
    // The base call must come first: it notifies the pointer records of both strings but empties
    // only the forward list. Emptying the reverse list earlier would delete its records untold.
    CKT_Group::empty();
    mp_Items_Reverse->empty();
}

long CKT_Group_Beam::record_notify(const char* what, void* p, void*, CVORN_MenuItem* item) {
    if (!what) return 0;
    const CString text(what);
    if (text.CompareNoCase("System_PreDestory") == 0) {
        std::vector<CKT_Member*> members;
        get_Items_Forward(members);
        get_Items_Reverse(members);
        // The members are copied into a local vector first, so the loop does not depend on the
        // lists while members react. Each one is told to release the group before its name and
        // attributes are refreshed, so that these can be worked out without it.
        for (CKT_Member* member : members) {
            member->record_notify("ReleasePtr", this, nullptr, item);
            member->update_DisplayName();
            member->set_member_attribute(nullptr);
        }
        return 1;
    }
    if (text.CompareNoCase("ReleasePtr") == 0) {
        auto* r = static_cast<CRecord*>(p);
        // The forward string is tried first, and the reverse one only if nothing was deleted
        // there, so one call removes at most one pointer record.
        return delete_item(get_Items_Forward(), r) || delete_item(mp_Items_Reverse, r) ? 1 : 0;
    }
    return 0;
}

long CKT_Group_Beam::cal_MemberRebar(CVORN_MemberRebar_BeamRC& envelope) {
    // Clearing first keeps values of an earlier calculation out of the envelope.
    envelope.reset_data();
    long not_designed = 0;
    std::vector<CKT_Member*> forward, reverse;
    get_Items_Forward(forward);
    get_Items_Reverse(reverse);
    auto take = [&](CKT_Member* member, bool flipped) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(member);
        CVORN_MemberRebar_BeamRC* rebar = beam ? beam->get_rebar() : nullptr;
        // A member that is not an RC beam, has no rebar or is not designed is counted and skipped,
        // so the caller can tell how much of the group the envelope leaves out.
        if (!beam || !rebar || !beam->is_designed()) {
            ++not_designed;
            return;
        }
        // A member of the reverse string runs against the group: its left is
        // the group's right (as the group's drawn spans take it).
        CVORN_MemberRebar_BeamRC::update_criticalx(envelope, *rebar, flipped ? 1 : 0, 0);
    };
    for (CKT_Member* member : forward) take(member, false);
    for (CKT_Member* member : reverse) take(member, true);
    return not_designed;
}

void CKT_Group_Beam::print_out(CStdioFile& file, long index) {
    CString text;
    // The index counts from 0 and is printed from 1, so 0 appears as [1]; a negative index prints
    // the group without a number.
    if (index >= 0)
        text.Format("群組[%ld] = %s\n", index + 1, get_name().GetString());
    else
        text.Format("群組 = %s\n", get_name().GetString());
    text += "比對記錄 = 已經比對\n\n";

    // The group's bars: the envelope of its designed members, left, middle,
    // right; the outer and inner top layers, then the inner and outer
    // bottom layers, the main bars' area (cm2), the stirrups, the side bars.
    CVORN_MemberRebar_BeamRC envelope;
    const long not_designed = cal_MemberRebar(envelope);
    const CKT_Beam_Section_Rebar_Core* core = envelope.mo_Core;
    text += "主筋 =\t  左    \t  中    \t  右\n";
    const int rows[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // face, layer
    for (const auto& row : rows)
        text.AppendFormat("\t%6ld  \t%6ld  \t%6ld\n", core[0].mo_Group[row[0]].ml_Num[row[1]],
                          core[1].mo_Group[row[0]].ml_Num[row[1]], core[2].mo_Group[row[0]].ml_Num[row[1]]);
    // One figure per section, the top and bottom faces added together.
    text.AppendFormat("\t %8.2lf\t %8.2lf\t %8.2lf\n",
                      core[0].mo_Group[0].inq_area() + core[0].mo_Group[1].inq_area(),
                      core[1].mo_Group[0].inq_area() + core[1].mo_Group[1].inq_area(),
                      core[2].mo_Group[0].inq_area() + core[2].mo_Group[1].inq_area());
    auto stirrup = [](const CVORN_Stirrup& s) { return s.is_empty() ? CString("-") : s.inq_text(); };
    // The lambda returns temporary strings, which live until the end of this statement; their
    // GetString pointers must not be kept beyond it.
    text.AppendFormat("箍筋 = \t%6s  \t%6s  \t%6s\n", stirrup(core[0].mo_Stirrup).GetString(),
                      stirrup(core[1].mo_Stirrup).GetString(), stirrup(core[2].mo_Stirrup).GetString());
    CString side("-");
    if (envelope.ml_Torsion_Num > 0)
        side.Format("%ld%s", envelope.ml_Torsion_Num, REBAR_NAME(envelope.ml_Torsion_Size).GetString());
    text.AppendFormat("腰筋 = \t%s\n", side.GetString());
    // Members without a design add nothing to the rows above: said, so that
    // the rows are not read as the whole group's.
    if (not_designed > 0) text.AppendFormat("未設計構材 = %ld (未計入上列配筋)\n", not_designed);
    text += "\n";
    // The first part must be written out now, because the Format call below replaces the contents
    // of text.
    file.WriteString(text);

    std::vector<CKT_Member*> forward, reverse;
    get_Items_Forward(forward);
    get_Items_Reverse(reverse);
    text.Format("正向 = %d\n", static_cast<int>(forward.size()));
    for (CKT_Member* member : forward) text.AppendFormat("\t%s\n", member->get_name().GetString());
    text.AppendFormat("逆向 = %d\n", static_cast<int>(reverse.size()));
    for (CKT_Member* member : reverse) text.AppendFormat("\t%s\n", member->get_name().GetString());
    text += "\n";
    file.WriteString(text);
}

long CKT_Group_Beam::hitest_member(long list, CKT_Member* m) {
    // Unlike in the base, any list other than 0 means the reverse string and is not reported as an
    // error. The answer is the field id of the pointer record found, or -1.
    CRecordP* item = CRecordP::find_objP(list_of(list == 0 ? 0 : 1), m);
    return item ? item->get_fieldid() : -1;
}

void CKT_Group_Beam::Serialize(CArchive& ar) {
    CKT_Group::Serialize(ar);
    // The reverse string follows the complete base form, both when storing and when loading;
    // changing the order would make stored groups unreadable.
    mp_Items_Reverse->Serialize(ar);
}
