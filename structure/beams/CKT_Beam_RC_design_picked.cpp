// The design of beams the user picked: every beam is designed with the
// materials of the front beam and the bar sizes of the command's dialog.
#include "CKT_Beam_RC.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_design.h"
#include "beam_rc_design.h"

int CKT_Beam_RC::design_picked(long method, const Picked_Design& with, CString& text) {
    // The design reads them from the beam (apply_picked_design), and only
    // while this runs, whichever way it ends.
    struct cleared_after {
        const Picked_Design*& picked;
        ~cleared_after() { picked = nullptr; }
    } clear{mp_Picked};
    mp_Picked = &with;
    // Ductile design is for girders: the other beams are designed as
    // non-ductile ones.
    if (method == 2 && !is_girder()) method = 1;
    return design(method, text);
}

void CKT_Beam_RC::apply_picked_design(vorn::beam_design::BeamDesignInput& in,
                                      const CVORN_Material_Properties& story_material) const {
    const Picked_Design* p = mp_Picked;
    if (!p) return;
    in.fc = p->fc;
    in.fy = p->fy;
    in.fys = p->fys;
    in.fyl = p->fyl;
    in.Es = p->Es;
    in.ecu = p->ecu;
    in.beta1 = beam_RC_cal_beta1(in.fc);
    if (p->top >= 0) in.rebar_top = p->top;
    if (p->bottom >= 0) in.rebar_bottom = p->bottom;
    if (p->stirrup >= 0) in.stirrup = p->stirrup;
    if (p->waist >= 0) in.torsion = p->waist;
    in.dP_top = cal_dP(md_Cover_TBLR[0], in.rebar_top, in.stirrup);
    in.dP_bot = cal_dP(md_Cover_TBLR[1], in.rebar_bottom, in.stirrup);
    in.d = in.h - in.dP_top;
    in.Av = 2 * REBAR_AREA(in.stirrup);
    if (const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get()) {
        in.top_per_layer = ctl->cal_max_count_longitude_rebar_each_Layer(in.b, story_material, in.stirrup, in.rebar_top);
        in.bottom_per_layer =
            ctl->cal_max_count_longitude_rebar_each_Layer(in.b, story_material, in.stirrup, in.rebar_bottom);
    }
}
