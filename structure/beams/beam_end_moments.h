#pragma once
// What the story-shear and joint-shear checks ask of an RC beam's two ends:
// the drawn span's end cores, their bars and probable moments, and the
// beam's two report lines. Areas in cm2, lengths in cm, moments in kgf-cm.
#include "CString.h"

class CKT_Beam_RC;
class CKT_Beam_Section_Rebar_Core;
class CKT_Column;
class CKT_Material;
class CVORN_MemberRebar_BeamRC;
class MKT_Vector3d;

namespace vorn::beam_ends {

// The bars of one end core and its probable moment (positive).
struct Core_Moment {
    double As_Top = 0.0;
    double As_Bot = 0.0;
    double d = 0.0;  // effective depth to the bars in tension
    double Mp = 0.0;
};

// The nominal or probable moment of one end core from its bars
// (cal_beam_end_moment: each layer at its own depth, strain
// compatibility): the bottom bars in tension (bottom_in_tension) or the top
// bars, ψ and α (on fy) as the check's settings give them. d is the depth
// of the centroid of the bars in tension.
Core_Moment core_moment(CKT_Beam_Section_Rebar_Core& core, bool bottom_in_tension, double b, double h,
                        double cover_top, double cover_bottom, CKT_Material& material, double psi, double alpha);

// The drawn span's bars of the beam. Without a drawn span, or with its bars
// not ready, throws the beam's who_am_I followed by "無繪圖梁" or
// "無配筋資料"; with allow_empty answers null instead.
CVORN_MemberRebar_BeamRC* drawn_rebar(CKT_Beam_RC& beam, bool allow_empty);

// The beam's section width, depth and material; throws the beam's
// who_am_I followed by "無斷面資料" without them.
struct Section {
    double b = 0.0;
    double h = 0.0;
    CKT_Material* material = nullptr;
};
Section section_of(CKT_Beam_RC& beam);

// The width and depth of the beam's frame section into b and h; without a
// section they stay as they are.
void frame_section_size(CKT_Beam_RC& beam, double& b, double& h);

// Whether the beam's end on the frame's left (side 0) or right (side 1)
// along u is its J end: the I end stands on the left unless the beam's axis
// runs against u.
bool j_end_on_side(CKT_Beam_RC& beam, long side, MKT_Vector3d& u);

// The end of a check's beam record (its mo_End_I or mo_End_J) on the
// frame's left (side 0) or right (side 1) along u into end, and b and h as
// frame_section_size gives them. Without a record, or for another side, end
// stays as it is.
template <class Record, class End>
void end_on_side(CKT_Beam_RC& beam, Record* record, long side, MKT_Vector3d& u, double& b, double& h, End*& end) {
    frame_section_size(beam, b, h);
    if (!record || (side != 0 && side != 1)) return;
    end = j_end_on_side(beam, side, u) ? &record->mo_End_J : &record->mo_End_I;
}

// One end's values on a report line.
struct End_Values {
    double d = 0.0;
    double As_Top = 0.0;
    double As_Bot = 0.0;
    CString moment;  // the probable moment in the report's unit
};
// "%10s %10s %6s %6s %4.0lf %4.0lf %5.1lf %6.2lf %6.2lf %10s": story, group
// and name ("group,name"), the columns at the left and right ends (blank
// when none), b, h and one end's values.
CString report_line_1(CKT_Beam_RC& beam, CKT_Column* left, CKT_Column* right, double b, double h,
                      const End_Values& end);
// "    %5.1lf %6.2lf %6.2lf %10s": the other end's values.
CString report_line_2(const End_Values& end);

}  // namespace vorn::beam_ends
