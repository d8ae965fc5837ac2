// The RC beam's part of the time-history member check: the capacities of
// its two ends from the bars drawn for it (ψ 0.9, α 1.0), the gravity
// moments and stations of its end stations, and the walk of its end rows.
// Moments in kgf·cm, lengths in cm.
#include "CKT_Beam_RC.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_ForceFile.h"
#include "CVORN_Force.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "beam_end_moments.h"

namespace be = vorn::beam_ends;
namespace th = vorn::time_history;

void CKT_Beam_RC::TimeHistory_check_member_step0(th::End& i_end, th::End& j_end) {
    // Throws the beam's who_am_I with "無繪圖梁" or "無配筋資料".
    CVORN_MemberRebar_BeamRC& drawn = *be::drawn_rebar(*this, false);
    const be::Section section = be::section_of(*this);
    for (long end = 0; end < 2; ++end) {
        // With the beam running along its frame the I end takes the span's
        // left core, otherwise the right one.
        const bool left = (inq_FrameDirection() == 1) == (end == 0);
        CKT_Beam_Section_Rebar_Core& core = drawn.mo_Core[left ? 0 : 2];
        th::End& e = end == 0 ? i_end : j_end;
        const be::Core_Moment pos = be::core_moment(core, true, section.b, section.h, md_Cover_TBLR[0],
                                                    md_Cover_TBLR[1], *section.material, 0.9, 1.0);
        const be::Core_Moment neg = be::core_moment(core, false, section.b, section.h, md_Cover_TBLR[0],
                                                    md_Cover_TBLR[1], *section.material, 0.9, 1.0);
        e.mp_pos = pos.Mp;
        e.mp_neg = -neg.Mp;
    }
}

void CKT_Beam_RC::TimeHistory_check_member_step1(const CString& dead, const CString& live, th::End& i_end,
                                                 th::End& j_end) {
    if (!inq_forces_ready()) throw CString("NG: no force, fail to access DL and LL");
    CKT_ForceFile* file = inq_ForceFile(0);
    const std::vector<double>& locs = *get_Loc_array();
    const long last = static_cast<long>(locs.size()) - 1;
    i_end.loc = locs.front();
    j_end.loc = locs.back();
    const CString* names[2] = {&dead, &live};
    for (int k = 0; k < 2; ++k) {
        long load = -1;
        if (!file || !file->inq_basic_load(*names[k], load)) {
            CString text;
            text.Format("NG: no force for %s", names[k]->GetString());
            throw text;
        }
        CVORN_Force* at_i = get_basic_force(0, load, 0);
        CVORN_Force* at_j = get_basic_force(0, load, last);
        if (!at_i || !at_j) throw CString("NG: no force, fail to access DL and LL");
        (k == 0 ? i_end.m_dead : i_end.m_live) = at_i->md_M3;
        (k == 0 ? j_end.m_dead : j_end.m_live) = at_j->md_M3;
    }
}

th::Walk_Result CKT_Beam_RC::TimeHistory_check_member(const CString& dead, const CString& live,
                                                      const th::Walk& walk, const std::vector<th::Row>& rows) {
    th::End i_end, j_end;
    TimeHistory_check_member_step0(i_end, j_end);
    TimeHistory_check_member_step1(dead, live, i_end, j_end);
    th::Walk_Result r = th::walk(who_am_I().str(), i_end, j_end, rows, walk);
    TimeHistory_set_status(r.yield, r.failure);
    return r;
}
