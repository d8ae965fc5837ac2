// The design of an RC beam from its forces: the beam's section, materials,
// settings, stations and forces gathered for the design functions, and the
// design kept with the beam.
#include <algorithm>
#include <cmath>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Support.h"
#include "beam_design.h"
#include "beam_rc_design.h"

namespace {

void pairs_of(const std::vector<float>& v, std::vector<std::pair<double, double>>& out) {
    out.clear();
    for (size_t i = 0; i + 1 < v.size(); i += 2) out.emplace_back(v[i], v[i + 1]);
}

}  // namespace

int CKT_Beam_RC::design_input(vorn::beam_design::BeamDesignInput& in, CString& text) {
    in = vorn::beam_design::BeamDesignInput();
    auto* story = static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    CKT_Material* material = get_material();
    CKT_Frame_Section* section = get_pFrame_Section();
    if (!story || !material || !section) {
        text += vorn_format("NG: %s: 無斷面或材料 (the beam has no story, section or material)",
                            get_name().GetString())
                    .c_str();
        return 0;
    }
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    CKT_Parameter_RC_Beam parameter;
    get_design_parameter(parameter);
    in.fc = material->get_fc();
    in.fy = material->get_fy();
    in.fys = material->get_fys();
    in.Es = material->get_Es();
    in.ecu = material->get_ecu();
    in.fyl = story->get_Material_Properties().get_fyl();
    in.beta1 = beam_RC_cal_beta1(in.fc);
    in.b = section->get_Width();
    in.h = section->get_Depth();
    in.rebar_top = parameter.get_Rebar(0);
    in.rebar_bottom = parameter.get_Rebar(1);
    in.stirrup = parameter.get_Stirrup();
    in.torsion = parameter.get_Tor();
    in.cover_top = md_Cover_TBLR[0];
    in.dP_top = cal_dP(md_Cover_TBLR[0], in.rebar_top, in.stirrup);
    in.dP_bot = cal_dP(md_Cover_TBLR[1], in.rebar_bottom, in.stirrup);
    in.d = in.h - in.dP_top;
    in.Av = 2 * REBAR_AREA(in.stirrup);
    if (ctl) {
        in.top_per_layer = ctl->cal_max_count_longitude_rebar_each_Layer(in.b, story->get_Material_Properties(),
                                                                         in.stirrup, in.rebar_top);
        in.bottom_per_layer = ctl->cal_max_count_longitude_rebar_each_Layer(in.b, story->get_Material_Properties(),
                                                                            in.stirrup, in.rebar_bottom);
    }
    in.girder = is_girder() != 0;
    in.short_beam = is_short() != 0;
    in.L = inq_c2c_length();
    in.net_length = inq_net_length();
    get_support_width(0, in.wL, in.wR);
    double iu = 0, ju = 0, id = 0, jd = 0;
    get_col_width_IJ(&iu, &ju, &id, &jd);
    in.wI = std::max(id, iu);
    in.wJ = std::max(jd, ju);
    in.end_length = std::max(parameter.stirrup.md_End_Range_Factor_H * in.h,
                              parameter.stirrup.md_End_Range_Factor_Ln * in.net_length);
    in.t1 = story->get_mpParameter_RC_Slab()->get_Thickness();
    in.t2 = story->get_mpParameter_RC_Slab()->get_Thickness_Lower();
    std::vector<float> above, below;
    wall_search(0, &above, &below);
    pairs_of(above, in.walls_on);
    pairs_of(below, in.walls_under);
    in.limit_end = parameter.get_Stirrup_Max_LR();
    in.limit_middle = parameter.get_Stirrup_Max_M();
    if (auto* building = static_cast<CKT_Building*>(get_ancestor(RUNTIME_CLASS(CKT_Building)));
        building && building->Beam_Limit_Longitude_Rebar_get()) {
        in.use_limits = true;
        const auto& data = parameter.mo_ExtraRule.get_data();
        for (int i = 0; i < 12; ++i) in.limits[i] = data[static_cast<size_t>(i)];
    }
    if (!get_beam_L() && !get_beam_R())
        in.single_span_same_supports = inq_support(1, 0, 1).get_type() == inq_support(1, 1, 1).get_type();
    in.phi_v = CVORN_Code::get()->md_Phi_Shear;

    // Stations, zones and the forces of every flagged combination of every
    // force file.
    in.x = *get_Loc_array();
    cal_middle_loc_BE();
    for (int z = 0; z < 3; ++z) {
        get_loc_BE(z, 0, in.top_zone[z][0], in.top_zone[z][1]);
        get_loc_BE(z, 1, in.bottom_zone[z][0], in.bottom_zone[z][1]);
    }
    std::vector<CKT_ForceFile*>& files = inq_ForceFiles();
    const long n = static_cast<long>(in.x.size());
    try {
        for (size_t f = 0; f < files.size(); ++f) {
            CKT_ForceFile* file = files[f];
            // A file none of whose combinations was chosen for design has
            // all of them designed: a beam is never passed for no forces.
            bool chosen = false;
            for (long c = 0; c < file->get_LoadingCombination_EQ_count(); ++c)
                if (CKT_LoadingCombination* combination = file->get_LoadingCombination_EQ(c))
                    chosen = chosen || combination->mb_Design;
            for (long c = 0; c < file->get_LoadingCombination_EQ_count(); ++c) {
                CKT_LoadingCombination* combination = file->get_LoadingCombination_EQ(c);
                if (!combination || (chosen && !combination->mb_Design)) continue;
                const CString name = file->get_moLoadNames_Combination(c);
                for (long k = 0; k < n; ++k) {
                    vorn::beam_design::BeamCase one;
                    one.file = static_cast<long>(f);
                    one.combination = c;
                    one.station = k;
                    one.name = name;
                    one.x = in.x[static_cast<size_t>(k)];
                    cal_combination_force(one.file, c, k, one.Mu, one.Vu, one.Tu);
                    in.cases.push_back(one);
                }
            }
        }
        if (in.girder) {
            get_ends_shear_forces_14DL_17LL(in.Vw_I, in.Vw_J);
            ductile_step0_cal_shear_forces_14DL_17LL(in.Vg);
        }
    } catch (const CString& thrown) {
        text += thrown;
        return 0;
    }
    if (in.cases.empty() && !in.x.empty()) {
        text += "NG: 無設計載重組合 (the force files hold no load combination to design for)";
        return 0;
    }
    return 1;
}

int CKT_Beam_RC::design(long method, CString& text) {
    if (method != 1 && method != 2) return 0;
    // Ductile design is for girders; other beams keep what they have.
    if (method == 2 && !is_girder()) return 0;
    long loads = 0;
    CString reason;
    if (!read_forces(loads, reason)) {
        text = vorn_format("無法設計:此桿件無內力資料 或 內力資料不完整 \n  %s", reason.GetString()).c_str();
        return 0;
    }
    auto result = std::make_shared<vorn::beam_design::BeamDesign>();
    result->method = method;
    begin_design(method);
    vorn::beam_design::BeamDesignInput in;
    CString gathered;
    if (!design_input(in, gathered)) {
        result->message = gathered;
        result->Fail_Moment = 1;
        mp_Design = result;
        text = gathered;
        return 0;
    }
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    const CVORN_DesignCtl_BeamRC fallback;
    const CVORN_DesignCtl_BeamRC& settings = ctl ? *ctl : fallback;
    const int ok = method == 2 ? vorn::beam_design::ductile_design(in, settings, 1.0, 1.25, *result)
                               : vorn::beam_design::design_non_ductile(in, settings, *result);
    if (CVORN_MemberRebar_BeamRC* rebar = get_MemberRebar()) {
        // The bars stay as they were when the design did not reach them.
        if (ok) *rebar = result->rebar;
    }
    mp_Design = result;
    if (!ok) {
        text = result->message;
        return 0;
    }
    complete_design();
    return 1;
}
