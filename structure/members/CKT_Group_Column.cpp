/*
 * Gathers columns that resemble the group's first member and keeps one rebar record that envelopes
 * what the members need and the bars they were given. Members join through their own set_group,
 * either while grouping or while a text model row is read; when members change, update_by_members
 * rebuilds the record and sets the ready state. The record is owned by the group or borrowed from
 * another one, as mb_RebarShared tells, and every release of it goes through drop_rebar. Copying,
 * archiving and the notifications between group and members must keep that ownership and the
 * member list in step.
 */
#include "CKT_Group_Column.h"

#include <algorithm>
#include <cmath>

#include "CArchive.h"
#include "CKT_Brace.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_ColumnCtl.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "column_axes.h"
#include "string_helpers.h"

IMPLEMENT_SERIAL(CKT_Group_Column, CKT_Group, 0)

namespace {

// The analysis program's rebar of a column as one record: the extreme set
// when the column holds it (one record), else the envelope of its analysis
// set, each quantity the largest over the stations.
CKT_SectionRebar_Column section_extreme(CKT_Member_Line* m) {
    if (m->get_SectionRebar_B().size() == 1) return m->get_SectionRebar_B().front();
    CKT_SectionRebar_Column extreme;
    // Each quantity is enveloped by itself, so the result can mix stations: As 20 with Av/s 0.10
    // and As 30 with Av/s 0.05 give 30 and 0.10. Without stations the record keeps its initial
    // values.
    for (const CKT_SectionRebar_Column& r : m->get_SectionRebar_A()) {
        if (r.md_As > extreme.md_As) extreme.md_As = r.md_As;
        if (r.md_Av_s22 > extreme.md_Av_s22) extreme.md_Av_s22 = r.md_Av_s22;
        if (r.md_Av_s33 > extreme.md_Av_s33) extreme.md_Av_s33 = r.md_Av_s33;
    }
    return extreme;
}

// Envelopes one member's column rebar into the group's: the larger required
// steel of each kind, and per quantity the larger extreme with its case and
// check.
void envelope_into(CMemRebar_Column& group, const CMemRebar_Column& member) {
    // The force case moves along with the steel it belongs to. On a tie the member seen first
    // keeps its place.
    if (member.md_As_Required > group.md_As_Required) {
        group.md_As_Required = member.md_As_Required;
        group.mo_ForceID = member.mo_ForceID;
    }
    for (int d = 0; d < 2; ++d)
        group.md_Av_s_Required[d] = std::max(group.md_Av_s_Required[d], member.md_Av_s_Required[d]);
    CKT_SectionRebar_Column& g = group.mo_Extreme;
    const CKT_SectionRebar_Column& m = member.mo_Extreme;
    // The position in this array also picks the entry of mo_ID and ml_Check, so the order must
    // stay As, Av/s 22, Av/s 33.
    double CKT_SectionRebar_Column::*values[3] = {&CKT_SectionRebar_Column::md_As, &CKT_SectionRebar_Column::md_Av_s22,
                                                  &CKT_SectionRebar_Column::md_Av_s33};
    for (int i = 0; i < 3; ++i) {
        if (!(m.*values[i] > g.*values[i])) continue;
        g.*values[i] = m.*values[i];
        g.mo_ID[i] = m.mo_ID[i];
        g.ml_Check[i] = m.ml_Check[i];
    }
}

// Lays the members' bars out as one section that holds every member's: the
// largest main bar with the most bars any member has along each edge, in
// each zone the largest hoop bar at the closest spacing with the most legs
// each way, and the shear the design worked out at its largest. Each
// member's bars were laid by the column design (bars that carry its forces,
// hoops for its shear and confinement); the group's carry at least as much
// in every respect. 0 when no member has bars.
int envelope_layout(CMemRebar_Column& group, const std::vector<const CMemRebar_Column*>& members) {
    const CMemRebar_Column* most = nullptr;
    // Members without bars are passed over here and in the loop below; of two with equal steel the
    // earlier one is taken.
    for (const CMemRebar_Column* m : members)
        if (m->inq_rebars_area() > 0.0 && (!most || m->inq_rebars_area() > most->inq_rebars_area())) most = m;
    if (!most) return 0;
    // The checks of the member with the most steel stand for the group's
    // layout; the shear and hoop values are enveloped below.
    group.mo_Checks = most->mo_Checks;
    Column_Design_Checks& g = group.mo_Checks;
    // The flag just copied belongs to one member. It is cleared so that the loop raises it when
    // any member with bars has hoop checks.
    g.hoops = false;
    long hoop_bar = -1, legs[2] = {0, 0};
    double spacing[3] = {0.0, 0.0, 0.0};
    for (const CMemRebar_Column* m : members) {
        if (!(m->inq_rebars_area() > 0.0)) continue;
        // Bar size and the count along each edge are enveloped separately: bar 8 with 4 and 3
        // bars, and bar 7 with 3 and 5, give bar 8 with 4 and 5, more than either member has. The
        // values only grow from what the group holds, so the caller runs init() on it first.
        group.ml_Bar = std::max(group.ml_Bar, m->ml_Bar);
        for (int e = 0; e < 2; ++e) group.ml_Bars_Edge[e] = std::max(group.ml_Bars_Edge[e], m->ml_Bars_Edge[e]);
        const Column_Design_Checks& c = m->mo_Checks;
        g.ductile = g.ductile || c.ductile;
        g.vc_zero = g.vc_zero || c.vc_zero;
        g.shear = g.shear || c.shear;
        g.ratio = std::max(g.ratio, c.ratio);
        for (int j = 0; j < 2; ++j) {
            if (c.need[j].av_s > g.need[j].av_s || (c.shear && !most->mo_Checks.shear)) {
                // These four move together, so that the need, its id and the section sizes come
                // from one and the same member.
                g.need[j] = c.need[j];
                g.id[j] = c.id[j];
                g.bw[j] = c.bw[j];
                g.d[j] = c.d[j];
            }
            g.av_s_middle[j] = std::max(g.av_s_middle[j], c.av_s_middle[j]);
            g.vs_middle[j] = std::max(g.vs_middle[j], c.vs_middle[j]);
            g.Ve[j] = std::max(g.Ve[j], c.Ve[j]);
            g.Mpr[j] = std::max(g.Mpr[j], c.Mpr[j]);
        }
        if (c.hoops) {
            g.hoops = true;
            hoop_bar = std::max(hoop_bar, c.hoop.bar);
            for (int k = 0; k < 2; ++k) legs[k] = std::max(legs[k], c.hoop.legs[k]);
            // A zero in the group's so or hx stands for no value yet; it is replaced instead of
            // winning the minimum.
            g.hoop.so = g.hoop.so > 0.0 ? std::min(g.hoop.so, c.hoop.so) : c.hoop.so;
            g.hoop.hx = std::min(g.hoop.hx > 0.0 ? g.hoop.hx : c.hoop.hx, c.hoop.hx);
            for (int k = 0; k < 2; ++k) g.hoop.ash_s[k] = std::max(g.hoop.ash_s[k], c.hoop.ash_s[k]);
        }
        for (int z = 0; z < 3; ++z) {
            CVORN_Stirrup hoop;
            // A zone whose text is empty or cannot be parsed adds neither bar nor spacing. The
            // spacing is kept zone by zone, but the bar size is one for all zones, the largest met
            // anywhere.
            if (m->mo_Stirrup_Text[z].IsEmpty() || !hoop.init(m->mo_Stirrup_Text[z].GetString())) continue;
            hoop_bar = std::max(hoop_bar, hoop.ml_Size);
            if (hoop.md_Spacing > 0.0 && (spacing[z] <= 0.0 || hoop.md_Spacing < spacing[z])) spacing[z] = hoop.md_Spacing;
        }
    }
    // The enveloped bar, legs and confined spacing go back into the checks, so that they describe
    // the group's hoops and not those of the member they were copied from.
    if (g.hoops) {
        g.hoop.bar = hoop_bar;
        g.hoop.legs[0] = legs[0];
        g.hoop.legs[1] = legs[1];
        g.hoop.s = spacing[CMemRebar_Column::ZONE_CONFINED];
    }
    const double ab = REBAR_AREA(hoop_bar);
    for (int z = 0; z < 3; ++z) {
        group.md_Stirrup_Spacing[z] = spacing[z];
        // A zone without a spacing gets no hoop text and no Av/s. The test also keeps the division
        // below from dividing by zero.
        if (hoop_bar < 0 || !(spacing[z] > 0.0)) continue;
        group.mo_Stirrup_Text[z].Format("%s@%g", REBAR_NAME(hoop_bar).GetString(), spacing[z]);
        // Legs ∥ b carry the plane whose shear runs along b.
        for (int j = 0; j < 2; ++j) {
            // Without hoop checks two legs are counted each way, as in a plain closed hoop. With 4
            // legs, a bar area of 1.27 and a spacing of 10 the zone provides 4 * 1.27 / 10 =
            // 0.508.
            const long n = g.hoops ? legs[Column_Axes::shear_along_b(j) ? 0 : 1] : 2;
            group.set_Av_s_used(z, j, static_cast<double>(n) * ab / spacing[z]);
        }
    }
    return 1;
}

}  // namespace

CKT_Group_Column::~CKT_Group_Column() {
    // The notification goes out first, while the rebar record still exists; only then is the
    // record released.
    CKT_Group::record_notify1(1, this);
    drop_rebar();
}

// The rebar is borrowed, not copied: the source must keep its record for as long as this group
// points at it. Without the self check, drop_rebar would throw away the group's own record.
CKT_Group_Column& CKT_Group_Column::operator=(const CKT_Group_Column& other) {
    if (this == &other) return *this;
    CKT_Group::operator=(other);
    drop_rebar();
    mp_Rebar = other.mp_Rebar;
    mb_RebarShared = mp_Rebar ? 1 : 0;
    return *this;
}

// Takes over the ready state and the rebar in the form the other group holds it: none stays none,
// a borrowed record is borrowed here too, and an owned one is copied, so that the two groups can
// change independently.
void CKT_Group_Column::copy_rebar_state(const CKT_Group_Column& other) {
    if (this == &other) return;
    set_ready(other.rebar_is_ready());
    if (!other.mp_Rebar) {
        drop_rebar();
    } else if (other.mb_RebarShared) {
        if (mp_Rebar != other.mp_Rebar) drop_rebar();
        mp_Rebar = other.mp_Rebar;
        // An owned record of the same class is overwritten in place. The class must match because
        // rectangular and round columns use different record classes.
        mb_RebarShared = 1;
    } else if (mp_Rebar && !mb_RebarShared && mp_Rebar->GetRuntimeClass() == other.mp_Rebar->GetRuntimeClass()) {
        mp_Rebar->copy(other.mp_Rebar);
    } else {
        // drop_rebar also clears the shared flag, so the duplicate is owned by this group.
        drop_rebar();
        mp_Rebar = static_cast<CMemRebar_Column*>(other.mp_Rebar->duplicate());
    }
}

// Deletes the record only when the group owns it. It leaves the group with no record and the flag
// at owned, so a caller that stores a new record afterwards becomes its owner without further
// steps.
void CKT_Group_Column::drop_rebar() {
    if (!mb_RebarShared) delete mp_Rebar;
    mp_Rebar = nullptr;
    mb_RebarShared = 0;
}

// ---- members -----------------------------------------------------------------------------

int CKT_Group_Column::push_member(CKT_Member_Line* m) { return append_item(get_Items_Forward(), m); }

int CKT_Group_Column::remove_member(CKT_Member_Line* m) { return delete_item(get_Items_Forward(), m); }

// Appends without emptying out first; members that are not line members are left out.
void CKT_Group_Column::get_members(std::vector<CKT_Member_Line*>& out) {
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    for (CKT_Member* m : members)
        if (auto* line = dynamic_cast<CKT_Member_Line*>(m)) out.push_back(line);
}

// ---- grouping and design ------------------------------------------------------------------

bool CKT_Group_Column::shaped_alike(const CKT_Group_ColumnCtl& ctl, CKT_Column& a, CKT_Column& b) {
    const CKT_Frame_Section* section = a.get_pFrame_Section();
    // A missing section never matches, and a result of 0 from compare counts as alike within the
    // section step.
    if (!section || section->compare(b.get_pFrame_Section(), ctl.step.geometry.m_BD) != 0) return false;
    // The rotation of a square or round section does not matter.
    const bool oblong = section->IsKindOf(RUNTIME_CLASS(CKT_Frame_Section_Rectangle)) &&
                        std::fabs(section->get_Width() - section->get_Depth()) > 1.0;
    // Sides that differ by 1 or less count as square: 50 by 50.8 matches at any rotation, while 40
    // by 60 must also lie within the rotation step.
    return !oblong || std::fabs(a.get_rotate_degree() - b.get_rotate_degree()) <= ctl.step.geometry.m_RotDeg;
}

int CKT_Group_Column::try_add_one(CKT_Group_ColumnCtl* ctl, CKT_Column* c) {
    auto* column = dynamic_cast<CKT_Column_RC*>(c);
    if (!column || !ctl) return 0;
    // Only the first member is compared: the group is not listed.
    CKT_Member_Line* front = nullptr;
    for (CRecordP* item : get_Items_Forward()->get_list())
        if ((front = dynamic_cast<CKT_Member_Line*>(item->get_obj()))) break;
    // An empty group takes any RC column, which then sets the measure for the later ones.
    if (!front) {
        column->set_group(this, 0);
        return 1;
    }
    auto* first = dynamic_cast<CKT_Column_RC*>(front);
    // A group led by a brace or by a column that is not RC has nothing to compare with and takes
    // no column here.
    if (!first) return 0;
    const CKT_SectionRebar_Column first_extreme = section_extreme(first);
    const CKT_SectionRebar_Column extreme = section_extreme(column);

    if (!shaped_alike(*ctl, *first, *column)) return 0;
    // The limits hold against the first member, not between all of them: with a step of 2.5 and a
    // first member at 20, columns at 17.5 and 22.5 both join although they lie 5 apart.
    if (std::fabs(first_extreme.md_As - extreme.md_As) > ctl->step.rebar.m_As) return 0;
    if (std::fabs(first_extreme.md_Av_s22 - extreme.md_Av_s22) > ctl->step.rebar.m_Av_s) return 0;
    if (std::fabs(first_extreme.md_Av_s33 - extreme.md_Av_s33) > ctl->step.rebar.m_Av_s) return 0;
    column->set_group(this, 0);
    return 1;
}

int CKT_Group_Column::update_by_members(std::vector<CKT_Member_Line*>& changed, std::vector<CKT_Member_Line*>& failed,
                                        CString& report) {
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    // A group that has lost its members keeps neither rebar nor ready state, even when nothing is
    // listed as changed.
    if (members.empty()) {
        drop_rebar();
        set_ready(0);
        return 0;
    }
    // Members are matched by pointer. A group with no changed member keeps its rebar and ready
    // state as they are.
    const bool touched = std::any_of(members.begin(), members.end(), [&changed](CKT_Member_Line* m) {
        return std::find(changed.begin(), changed.end(), m) != changed.end();
    });
    if (!touched) return 0;

    CKT_Member_Line* first = members.front();
    // A borrowed record must not be written to, since init() below would act on the lender's data;
    // the group gets one of its own. The first member's section decides between the rectangular
    // and the round class.
    if (!mp_Rebar || mb_RebarShared) {
        const CKT_Frame_Section* section = first->get_pFrame_Section();
        CMemRebar_Column* rebar = nullptr;
        if (section && section->IsKindOf(RUNTIME_CLASS(CKT_Frame_Section_Rectangle)))
            rebar = new CMemRebar_Column_RECT;
        else if (section && section->IsKindOf(RUNTIME_CLASS(CKT_Frame_Section_Circle)))
            rebar = new CMemRebar_Column_CIRC;
        // Leaves before drop_rebar, so for any other shape the previous record and ready state
        // stay. The first member stands for the group in failed.
        if (!rebar) {
            CString message;
            message.Format("NG:column shape%s", "CKT_Group_Column::update_by_members");
            CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
            failed.push_back(first);
            return 0;
        }
        drop_rebar();
        mp_Rebar = rebar;
    }

    // The envelopes below only ever raise values, so they need a fresh start: a need that fell
    // from 30 to 24 would otherwise stay at 30.
    mp_Rebar->init();
    set_ready(0);
    // The members that carry column rebar are the RC columns and RC braces;
    // a member whose design failed gives the group none of its bars (its
    // drawing is marked NG for it).
    std::vector<const CMemRebar_Column*> designed;
    for (CKT_Member_Line* m : members) {
        const CMemRebar_Column* rebar = m->ColumnBrace_get_rebar();
        if (!rebar) continue;
        // What a member needs counts even when its design failed; the test below holds back only
        // its laid bars and checks.
        envelope_into(*mp_Rebar, *rebar);
        if (m->get_design_result() == 0) designed.push_back(rebar);
    }
    if (!envelope_layout(*mp_Rebar, designed)) {
        // No member with bars: the group cannot be drawn with bars.
        report.AppendFormat("%s: NG 群組無構材設計配筋, 柱圖無法配筋\n", who_am_I().GetString());
        failed.push_back(first);
    }
    // Reached without bars as well: the envelope of the required steel stands, and the missing
    // layout is told through failed and report.
    set_ready(1);
    return 1;
}

// ---- text model file ----------------------------------------------------------------------------

void CKT_Group_Column::write_talm(CStdioFile& file, int) {
    // Group C01 with members C1 and C2 becomes a row of tab C01, tab C1, tab C2; read_talm_ takes
    // the fields back in that order.
    CString row;
    row.Format("\t%s", get_name().GetString());
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    for (CKT_Member* m : members) row.AppendFormat("\t%s", m->get_name().GetString());
    row += "\n";
    file.WriteString(row);
}

// Throws a CString by value when the row is missing or has no fields, and does so before name or
// members are touched. A row with just a name is valid and empties members.
void CKT_Group_Column::read_talm_(CVORN_Ctl_CStdioFile& file, CString& name, std::vector<CString>& members) {
    const CString too_few = "CKT_Group_Column::read_talm_  too few items: ";
    CString line;
    if (!file.read_string(line)) throw too_few;
    std::vector<CString> tokens;
    string_2_tokens(line, tokens, file.inq_separators());
    if (tokens.empty()) throw too_few;
    name = tokens.front();
    members.assign(tokens.begin() + 1, tokens.end());
}

int CKT_Group_Column::read_talm(CVORN_Ctl_CStdioFile& file, CKT_Floor* story) {
    CString group_name;
    std::vector<CString> names;
    read_talm_(file, group_name, names);
    set_name(group_name);
    // Without a story there is nothing to look the names up in; the group is named and stays
    // without new members.
    if (!story) return 1;
    for (const CString& member_name : names) {
        CKT_Column* column = story->get_column(member_name);
        // A stacked column ("C1-C1A") is made by the story from its single
        // columns when the model holds them single.
        if (!column && is_union_name(member_name)) {
            CString name = member_name, report;
            // The story is asked first whether the stacked column can be made. When it cannot, the
            // reason in report is dropped and the name goes on to the brace search.
            if (story->can_create_1_union_column(name, report)) column = story->create_1_union_column(name);
        }
        // Columns are tried before braces, so a column wins when both carry the name. A name that
        // fits neither is passed over without a message, and the group can end up with fewer
        // members than the row lists.
        if (column)
            column->set_group(this, 0);
        else if (CKT_Brace* brace = story->get_brace(member_name))
            brace->set_group(this, 1);
    }
    return 1;
}

// ---- overrides ------------------------------------------------------------------------------------

CString CKT_Group_Column::get_members_name(const char* sep, const char* format) {
    std::vector<CKT_Member_Line*> members;
    get_members(members);
    CString out;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) out += sep;
        // format is used as a printf pattern and must take exactly one string: "%s" with a blank
        // as sep gives "C1 C2".
        out.AppendFormat(format, members[i]->get_name().GetString());
    }
    return out;
}

CString CKT_Group_Column::who_am_I() {
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    // Gives for example "2F C01(C1 C2)", and "FL=? C01()" for an empty group. When the first
    // member lies in no story, the story part is blank.
    CString text = "FL=?";
    if (!members.empty()) {
        auto* story = dynamic_cast<CKT_Floor*>(members.front()->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        text = story ? story->get_name() : CString();
    }
    text.AppendFormat(" %s", get_name().GetString());
    text.AppendFormat("(%s)", get_members_name(" ", "%s").GetString());
    return text;
}

long CKT_Group_Column::update() { return 1; }

long CKT_Group_Column::record_notify(const char* what, void* p, void*, CVORN_MenuItem* item) {
    if (!what) return 0;
    const CString text(what);
    if (text.CompareNoCase("System_PreDestory") == 0) {
        std::vector<CKT_Member*> members;
        // The loop runs over a separate list, so a member that lets go may shorten the group's own
        // list without upsetting it.
        get_Items_Forward(members);
        for (CKT_Member* m : members) {
            if (!m->IsKindOf(RUNTIME_CLASS(CKT_Column))) continue;
            // The member lets go first; a display name rebuilt before that would still be made
            // with the group in place.
            m->record_notify("ReleasePtr", this, nullptr, item);
            m->update_DisplayName();
            m->set_member_attribute(nullptr);
        }
        return 1;
    }
    if (text.CompareNoCase("ReleasePtr") == 0) {
        // p must have been handed in as a CRecord pointer, since the cast from void* cannot adjust
        // it. The answer is 1 whether or not p was a member.
        delete_item(get_Items_Forward(), static_cast<CRecord*>(p));
        return 1;
    }
    return 0;
}

void CKT_Group_Column::print_out(CStdioFile& file, long index) {
    CString text;
    // index counts from 0 and is printed from 1, so 0 shows as 群組[1]; a negative index means that
    // the position is unknown.
    if (index < 0)
        text.Format("群組[?]  = %s\n", get_name().GetString());
    else
        text.Format("群組[%ld] = %s\n", index + 1, get_name().GetString());
    text.AppendFormat("比對記錄 = %s\n", rebar_is_ready() ? "已經比對" : "尚未比對");
    text += "\n";
    std::vector<CKT_Member*> members;
    get_Items_Forward(members);
    for (CKT_Member* m : members)
        if (m->IsKindOf(RUNTIME_CLASS(CKT_Column))) text.AppendFormat("\t%s\n", m->get_name().GetString());
    text += "\n";
    file.WriteString(text);
}

void CKT_Group_Column::Serialize(CArchive& ar) {
    CKT_Group::Serialize(ar);
    if (ar.IsStoring()) {
        ar << mp_Rebar;
        return;
    }
    // Read into a local first, so that drop_rebar can still release the old record. It also resets
    // the shared flag, which makes the loaded record the group's own; a stored null leaves the
    // group without rebar.
    CMemRebar_Column* rebar = nullptr;
    ar >> rebar;
    drop_rebar();
    mp_Rebar = rebar;
}
