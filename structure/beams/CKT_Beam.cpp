/*
 * Keeps a beam's links to the records around it (floor frame, group, supports) and its two plan
 * outlines consistent while records join, leave, go away or are stored. set_pointer and set_group
 * make links; record_notify1, release_links and the destructor take them down. The outlines are
 * the beam's children, and set_curves_2D swaps them and deletes the replaced ones. Serialize
 * stores the beam's fields after the line member's part in a fixed order and hands the outlines it
 * reads to set_curves_2D.
 */
#include "CKT_Beam.h"

#include <memory>
#include <vector>

#include "CArchive.h"
#include "CKT_Curve.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Beam_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"
#include "kind_cast.h"
#include "story_group.h"

IMPLEMENT_SERIAL(CKT_Beam, CKT_Member_Line, 0)

CString CKT_Beam::mo_DisplayName_Format_Floor = "%floor%,";
std::vector<CString> CKT_Beam::mo_DisplayName_Formats;
std::vector<CString> CKT_Beam::mo_DisplayName_Titles;
int CKT_Beam::mb_Update_trim_curves_2D = 1;
long CKT_Beam::ml_DisplayName_Format_ID = 0;
int CKT_Beam::mb_Girder_By_Label = 0;
std::vector<CString> CKT_Beam::mo_Girder_Labels;
double CKT_Beam::md_Deep_Beam_Depth = 90.0;

namespace {

// Files of this version and later carry the outlines, the supports and the
// end-moment reduction factors after the floor frame.
const CVORN_Version kVersion_Beam_Supports(2026, 12, 12, 2);

// One function serves both directions, so the order written (kind, two widths, pointer id) and the
// order read have to be changed together.
void serialize_support(CArchive& ar, CVORN_Support& support) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(support.get_type()) << support.get_width1() << support.get_width2();
        xar.write_ptr(ar, support.get_member());
        return;
    }
    BYTE type = 0;
    float w1 = 0.0f, w2 = 0.0f;
    ar >> type >> w1 >> w2;
    // A kind this program does not know is read as none.
    if (type > CVORN_Support::TYPE_W) type = CVORN_Support::TYPE_X;
    // The kind and widths are set with no member first; the stored id then goes to get_pointer
    // together with the support's own member slot, which is where the reference belongs.
    support.set(type, nullptr, w1, w2);
    xar.get_pointer(xar.read_ptr(ar), support.member_slot());
}

}  // namespace

CKT_Beam::CKT_Beam() = default;

CKT_Beam::~CKT_Beam() {
    // Code 1 tells the group that this beam is going, as record_notify1 does when the beam itself
    // is announced as going.
    if (CKT_Group* group = get_mpGroup()) group->record_notify1(1, this);
    set_curves_2D(nullptr, nullptr);
    if (mp_FloorFrame) mp_FloorFrame->rem_member(this);
}

CKT_Beam& CKT_Beam::operator=(const CKT_Beam& other) {
    // Only the line member part is assigned here: the target's floor frame, supports, outlines and
    // reduction factors are not taken from the other beam.
    CKT_Member_Line::operator=(other);
    return *this;
}

int CKT_Beam::set_pointer(CRecord* record) {
    auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record);
    if (!floor_frame) return 0;
    mp_FloorFrame = floor_frame;
    return 1;
}

int CKT_Beam::del_pointer(CRecord* record) {
    if (!dynamic_cast<CKT_FloorFrame*>(record)) return 0;
    mp_FloorFrame = nullptr;
    return 1;
}

double CKT_Beam::get_b() const { return get_pFrame_Section() ? get_pFrame_Section()->get_Width() : 0.0; }

double CKT_Beam::get_h() const { return get_pFrame_Section() ? get_pFrame_Section()->get_Depth() : 0.0; }

void CKT_Beam::get_group(CKT_Group_Beam*& group, int& reverse) const {
    group = dynamic_cast<CKT_Group_Beam*>(get_mpGroup());
    reverse = get_mbGroupReverse();
}

void CKT_Beam::get_ends_LR(CKT_Joint*& left, CKT_Joint*& right) {
    if (inq_FrameDirection()) {
        left = get_endi();
        right = get_endj();
        return;
    }
    left = get_endj();
    right = get_endi();
}

void CKT_Beam::get_ends_LR(MKT_Vector3d& left, MKT_Vector3d& right) {
    if (inq_FrameDirection()) {
        get_ends_IJ(left, right);
        return;
    }
    get_ends_IJ(right, left);
}

int CKT_Beam::is_connected(CKT_Beam* other, int in_frame) {
    if (!other) return 0;
    CKT_Joint* a[2] = {nullptr, nullptr};
    CKT_Joint* b[2] = {nullptr, nullptr};
    if (in_frame) {
        // Frames are compared by pointer, so two beams that both have no frame pass this test and
        // go on to the joints.
        if (get_frame() != other->get_frame()) return 0;
        get_ends_LR(a[0], a[1]);
        other->get_ends_LR(b[0], b[1]);
    } else {
        get_ends_IJ(a[0], a[1]);
        other->get_ends_IJ(b[0], b[1]);
    }
    // Each end of one beam is tested against both ends of the other. A missing joint matches
    // nothing, so two beams that each lack a joint do not count as connected through it.
    for (CKT_Joint* p : a)
        for (CKT_Joint* q : b)
            if (p && p == q) return 1;
    return 0;
}

void CKT_Beam::get_bh(double& b, double& h) {
    b = get_b();
    h = get_h();
}

CVORN_Support& CKT_Beam::inq_support(long flag, long end, long k) {
    if ((end != 0 && end != 1) || (k != 0 && k != 1)) {
        CVORN_Error::report("CKT_Beam::inq_support", __LINE__, "NGS: end and level are 0 or 1");
        // The caller gets a reference, so a record must exist even for a bad index. It is shared
        // by the bad calls of a thread and reset each time, so nothing written through an earlier
        // reference shows up.
        thread_local CVORN_Support none;
        none.reset();
        return none;
    }
    // With flag 1, direction 0, end 0 and k 1, the end becomes 1 and the index 1 + 2 x 1 = 3: end
    // J from below.
    if (flag && inq_FrameDirection() == 0) end = 1 - end;
    return mo_Supports[k + 2 * end];
}

CKT_Curve* CKT_Beam::get_Curve_2D(long which) { return which == 0 ? mp_Curve_2D_Upper : mp_Curve_2D_Lower; }

// ---- groups ------------------------------------------------------------------------------

void CKT_Beam::set_group(CKT_Group* group, int reverse) {
    // The old group is left first, while the reverse flag the beam joined it with is still stored;
    // set_group_fields overwrites that flag.
    if (auto* old = dynamic_cast<CKT_Group_Beam*>(get_mpGroup())) old->remove_beam(this, get_mbGroupReverse());
    set_group_fields(group, reverse ? 1 : 0);
    // A group of another kind is stored in the fields but gets no push_beam; null only detaches.
    // The names are refreshed after this because a display name can contain the group.
    if (auto* joined = dynamic_cast<CKT_Group_Beam*>(group)) joined->push_beam(this, reverse ? 1 : 0);
    update_DisplayName();
    set_member_attribute(static_cast<CKT_DrawCtl_Drawing*>(nullptr));
    // The spans that draw it are named by its group ("<B4>" without one).
    if (auto* rc = dynamic_cast<CKT_Beam_RC*>(this)) {
        std::vector<CKT_DrawSpan*> spans;
        rc->get_DrawSpans_Exclusive(spans);
        for (CKT_DrawSpan* span : spans) CKT_Drawing_Part::get().DrawSpan_rename(*span);
    }
}

void CKT_Beam::set_group_name(const CString& name, int reverse) {
    if (name.IsEmpty()) return;
    // When no group comes back, the beam keeps its present one.
    if (CKT_Group* group = story_group_named<CKT_Group_Beam>(*this, RUNTIME_CLASS(CKT_Beam), name,
                                                             "CKT_Beam::set_group_name", __LINE__,
                                                             "NGS: the beam is in no story"))
        set_group(group, reverse);
}

void CKT_Beam::get_group_members(std::vector<CKT_Member_Line*>& out) {
    out.clear();
    // A beam without a beam group answers with itself alone, so the result is not empty for it.
    auto* group = dynamic_cast<CKT_Group_Beam*>(get_mpGroup());
    if (!group) {
        out.push_back(this);
        return;
    }
    std::vector<CKT_Member*> members;
    group->get_Items_Forward(members);
    group->get_Items_Reverse(members);
    out.reserve(members.size());
    kind_cast<CKT_Member_Line> as_line;
    for (CKT_Member* m : members)
        if (auto* line = as_line(m)) out.push_back(line);
}

// ---- update and notifications -------------------------------------------------------------

long CKT_Beam::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    if (what && CString(what).CompareNoCase("System_PreDestory") == 0) return 1;
    return CKT_Member_Line::record_notify(what, p, q, item);
}

long CKT_Beam::release_links(const gone_records& gone) {
    long dropped = CKT_Member_Line::release_links(gone);
    for (CVORN_Support& support : mo_Supports) {
        // Links to gone records are cleared in place without calling those records. The return
        // value counts them, on top of those the line member dropped.
        if (!is_gone(gone, support.get_member())) continue;
        support.reset();
        ++dropped;
    }
    if (is_gone(gone, mp_FloorFrame)) {
        mp_FloorFrame = nullptr;
        ++dropped;
    }
    return dropped;
}

long CKT_Beam::record_notify1(long code, CRecord* r) {
    // The line member handles every code first; its result stands unless code 1 names this beam or
    // its group.
    long result = CKT_Member_Line::record_notify1(code, r);
    if (code != 1 || !r) return result;
    if (r == this) {
        // This is the destructor's cleanup for the group and the outlines, but the floor frame
        // link stays until the destructor itself.
        if (CKT_Group* group = get_mpGroup()) group->record_notify1(1, this);
        set_curves_2D(nullptr, nullptr);
        return 1;
    }
    if (r == get_mpGroup()) {
        set_group(nullptr, 1);
        return 1;
    }
    return result;
}

void CKT_Beam::set_curves_2D(CKT_Curve* upper, CKT_Curve* lower) {
    for (CKT_Curve** slot : {&mp_Curve_2D_Upper, &mp_Curve_2D_Lower}) {
        if (!*slot) continue;
        // The slot is emptied before the curve is removed or deleted, so the beam never points at
        // a deleted outline while del_child runs.
        CKT_Curve* old = *slot;
        *slot = nullptr;
        // A curve that is handed in again is only taken off the field list, since deleting it
        // would leave the argument dangling. Exchanging the two outlines works this way: both are
        // popped here, then both are pushed again below in their new roles.
        if (old == upper || old == lower) {
            pop_field(old);
            continue;
        }
        del_child(old);
    }
    const char* names[2] = {"upper", "lower"};
    CKT_Curve* curves[2] = {upper, lower};
    for (int k = 0; k < 2; ++k) {
        CKT_Curve* c = curves[k];
        if (!c) continue;
        c->set_mmKnotDisplayable(0);
        // Every outline set here gets pattern 2, whatever it had before; Serialize has to put a
        // stored pattern back afterwards.
        c->set_mmLinePattern(2);
        c->set_name(names[k]);
        c->set_father(this);
        c->set_Visible_Check_by_Father(1);
        c->Menuitem_set_child_shift(1);
        push_field2(c);
    }
    mp_Curve_2D_Upper = upper;
    mp_Curve_2D_Lower = lower;
}

// ---- stored form ----------------------------------------------------------------------------

void CKT_Beam::Serialize(CArchive& ar) {
    CKT_Member_Line::Serialize(ar);
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        // The floor frame id is written for every file version, before the version test, and the
        // reading branch takes it at the same place.
        xar.write_ptr(ar, mp_FloorFrame);
        // The file gets the form of the version its header carries.
        CVORN_Version written;
        written.GetVersionInfo("KTDLL_Structure", "FileVersion");
        if (written < kVersion_Beam_Supports) return;
        ar.WriteObject(mp_Curve_2D_Upper);
        ar.WriteObject(mp_Curve_2D_Lower);
        for (CVORN_Support& support : mo_Supports) serialize_support(ar, support);
        ar << static_cast<BYTE>(mb_Reduce_End_Moment_Factor[0]) << static_cast<BYTE>(mb_Reduce_End_Moment_Factor[1]);
        return;
    }
    mp_FloorFrame = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_FloorFrame);
    // The factors are zeroed before the version test, so a file older than the supports form
    // leaves them at 0 and not at earlier values. Such a file also leaves the supports and
    // outlines as they were.
    mb_Reduce_End_Moment_Factor[0] = mb_Reduce_End_Moment_Factor[1] = 0;
    if (CKT_Database_Channel::FileVersioni(ar).compare(kVersion_Beam_Supports) < 0) return;
    // The outlines are the beam's own: new objects only, none lost when the
    // second cannot be read.
    std::unique_ptr<CKT_Curve> upper(static_cast<CKT_Curve*>(ar.ReadOwnedObject(RUNTIME_CLASS(CKT_Curve))));
    std::unique_ptr<CKT_Curve> lower(static_cast<CKT_Curve*>(ar.ReadOwnedObject(RUNTIME_CLASS(CKT_Curve))));
    // They keep the line pattern they were stored with, which the display
    // attributes gave them.
    const BYTE pattern_upper = upper ? upper->get_mmLinePattern() : 0;
    const BYTE pattern_lower = lower ? lower->get_mmLinePattern() : 0;
    // Ownership passes from the smart pointers to the beam only after both reads have succeeded;
    // if the second read throws, the first curve is freed and the beam keeps its present outlines.
    CKT_Curve* u = upper.release();
    CKT_Curve* l = lower.release();
    set_curves_2D(u, l);
    // This must follow set_curves_2D, which has just set the pattern to 2.
    if (u) u->set_mmLinePattern(pattern_upper);
    if (l) l->set_mmLinePattern(pattern_lower);
    for (CVORN_Support& support : mo_Supports) serialize_support(ar, support);
    BYTE factor_i = 0, factor_j = 0;
    ar >> factor_i >> factor_j;
    mb_Reduce_End_Moment_Factor[0] = factor_i;
    mb_Reduce_End_Moment_Factor[1] = factor_j;
}
