/*
 * Gathers what the moment strength of a beam end depends on and formats the results as report
 * text. section_of supplies the size and material and drawn_rebar the bars, which core_moment
 * needs to work out areas, effective depth and moment. Missing data is thrown as text that starts
 * with the beam's own identification, except where a function lets the caller carry on without it.
 */
#include "beam_end_moments.h"

#include "CKT_Beam_RC.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Column.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "beam_rc_design.h"

namespace vorn::beam_ends {

Core_Moment core_moment(CKT_Beam_Section_Rebar_Core& core, bool bottom_in_tension, double b, double h,
                        double cover_top, double cover_bottom, CKT_Material& material, double psi, double alpha) {
    Beam_End_Moment m;
    cal_beam_end_moment(core, bottom_in_tension, b, h, cover_top, cover_bottom, psi, alpha, material.get_fc(),
                        material.get_fy(), material.get_Es(), material.get_ecu(), m);
    // The areas are the bars' own; the core keeps the areas its design
    // asked for (a check does not change the drawing it reads).
    return Core_Moment{m.As_Top, m.As_Bot, m.d, m.m.M};
}

// With allow_empty, a beam without a drawn span and one whose bars are not ready both give null,
// so the caller must test the result. Otherwise each case throws its own text. The pointer refers
// to the drawing part's record, not to a copy made here.
CVORN_MemberRebar_BeamRC* drawn_rebar(CKT_Beam_RC& beam, bool allow_empty) {
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    CKT_DrawSpan* span = part.search_DrawSpan(beam);
    if (!span) {
        if (allow_empty) return nullptr;
        throw beam.who_am_I() + "無繪圖梁";
    }
    if (!part.DrawSpan_is_ready_rebar(*span)) {
        if (allow_empty) return nullptr;
        throw beam.who_am_I() + "無配筋資料";
    }
    return &part.DrawSpan_rebar(*span);
}

Section section_of(CKT_Beam_RC& beam) {
    Section out;
    CKT_Frame_Section* section = beam.get_pFrame_Section();
    out.material = section ? section->get_pMaterial() : nullptr;
    if (!section || !out.material) throw beam.who_am_I() + "無斷面資料";
    out.b = section->get_Width();
    out.h = section->get_Depth();
    return out;
}

// Without a frame section b and h keep their incoming values, so the caller must set them first;
// section_of throws instead.
void frame_section_size(CKT_Beam_RC& beam, double& b, double& h) {
    if (CKT_Frame_Section* section = beam.get_pFrame_Section()) {
        b = section->get_Width();
        h = section->get_Depth();
    }
}

bool j_end_on_side(CKT_Beam_RC& beam, long side, MKT_Vector3d& u) {
    // A beam running against u has its J end on side 0, one running along u on side 1. Any nonzero
    // side is treated as side 1.
    const bool against = beam.is_reverse(u) != 0;
    return side == 0 ? against : !against;
}

CString report_line_1(CKT_Beam_RC& beam, CKT_Column* left, CKT_Column* right, double b, double h,
                      const End_Values& end) {
    auto* story = dynamic_cast<CKT_Floor*>(beam.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    const CString name = beam.get_Group_Name(",");
    CString line;
    // A missing story or column prints as a blank field, which keeps the later columns in place.
    line.Format("%10s %10s %6s %6s %4.0lf %4.0lf %5.1lf %6.2lf %6.2lf %10s",
                story ? story->get_name().GetString() : "", name.GetString(),
                left ? left->get_name().GetString() : "", right ? right->get_name().GetString() : "", b, h, end.d,
                end.As_Top, end.As_Bot, end.moment.GetString());
    return line;
}

CString report_line_2(const End_Values& end) {
    CString line;
    line.Format("    %5.1lf %6.2lf %6.2lf %10s", end.d, end.As_Top, end.As_Bot, end.moment.GetString());
    return line;
}

}  // namespace vorn::beam_ends
