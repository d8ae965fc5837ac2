// A story in the time-history display: its beams in the colours of their
// state at the step shown, its columns and its isolators.
#include <cmath>
#include <limits>
#include <vector>

#include "CAttribute.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Structure_DisplayOption.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_DisplayOption.h"
#include "CVORN_SolidModel.h"
#include "CVORN_SolidModel_Extrude.h"
#include "CVORN_TimeHistory.h"
#include "MKT_ReferencePlane.h"
#include "display_sink.h"

namespace {

// Draws with the record's attribute replaced by one in the looks of the
// entity kind (colour, line width and pattern), and puts the record's own
// attribute back afterwards.
template <class Draw>
void draw_as(CRecord& owner, const CTALM_Entity_Attribute& looks, Draw draw) {
    display_sink* sink = get_display_sink();
    if (!sink) return;
    CAttribute* own = owner.get_attribute();
    CAttribute* temporary = own ? own->duplicate() : new CAttribute();
    temporary->set_color(looks.mf_Red, looks.mf_Green, looks.mf_Blue);
    temporary->set_mmLineWidth(looks.mu_LineWidth);
    temporary->set_mmLinePattern(looks.mu_LinePattern);
    CAttribute* saved = owner.swap_attribute(temporary);
    try {
        draw(*sink);
    } catch (...) {
        delete owner.swap_attribute(saved);
        throw;
    }
    delete owner.swap_attribute(saved);
}

bool joint_points(const CKT_Member_Line& member, MKT_Vector3d& i, MKT_Vector3d& j) {
    if (!member.get_endi() || !member.get_endj()) return false;
    i = member.get_endi()->get_point();
    j = member.get_endj()->get_point();
    return true;
}

// The isolator's body: a circular solid of diameter size between the two
// points (a 16-sided prism).
bool isolator_solid(const MKT_Vector3d& lower, const MKT_Vector3d& upper, double size,
                    CVORN_SolidModel_Extrude& solid) {
    MKT_Vector3d axis = upper - lower;
    const double length = axis.length();
    if (!(length > 0) || !(size > 0) || !axis.unitize()) return false;
    MKT_Vector3d x = std::fabs(axis.z) < 0.9 ? MKT_Vector3d(0, 0, 1).cross(axis) : MKT_Vector3d(1, 0, 0).cross(axis);
    if (!x.unitize()) return false;
    const MKT_Vector3d y = axis.cross(x);
    MKT_ReferencePlane plane;
    if (!plane.set(lower, x, y)) return false;
    std::vector<MKT_Vector3d> outline;
    constexpr int kSides = 16;
    for (int k = 0; k < kSides; ++k) {
        const double a = 2.0 * M_PI * k / kSides;
        outline.emplace_back(size / 2.0 * std::cos(a), size / 2.0 * std::sin(a), 0.0);
    }
    return solid.set(plane, outline, length) != 0;
}

}  // namespace

long CKT_Floor::TimeHistory_state(long step, long first, long second) {
    if (step >= second) return 3;
    if (step >= first) return 2;
    return 1;
}

long CKT_Floor::TimeHistory_state_of(const CKT_Beam& beam, const CVORN_TimeHistory& history) {
    long first = 0, second = 0;
    beam.TimeHistory_get_status(first, second);
    // A status step equal to the elastic id means "never": without this the
    // last step of a run (NP) would show every elastic beam failed.
    const long elastic = history.inq_elastic_id();
    const long never = std::numeric_limits<long>::max();
    return TimeHistory_state(history.inq_current_value(), first == elastic ? never : first,
                             second == elastic ? never : second);
}

int CKT_Floor::TimeHistory_disp_record(CVORN_TimeHistory* history, CTALM_Entity_Attribute* attributes) {
    if (!CVORN_DisplayOption::mp_Active) return 0;
    // Without a data set the story is drawn as it always is.
    if (!history) return disp_record();
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!options) return 0;
    CKT_DrawCtl_Drawing* ctl = CKT_DrawCtl_Drawing::get();
    if (!attributes) attributes = ctl->get_array_entity_attribute().data();
    using D = CKT_DrawCtl_Drawing;
    const CTALM_Entity_Attribute* state_looks[3] = {&attributes[D::TH_BEAM_ELASTIC], &attributes[D::TH_BEAM_YIELD],
                                                    &attributes[D::TH_BEAM_FAILURE]};

    // Beams in the looks of their state: lines from joint to joint, solids
    // their own body.
    for (CKT_Beam* beam : mo_Beams.get_list()) {
        const CTALM_Entity_Attribute& looks = *state_looks[TimeHistory_state_of(*beam, *history) - 1];
        MKT_Vector3d i, j;
        if (options->mbBeam_Line && joint_points(*beam, i, j))
            draw_as(*beam, looks, [&](display_sink& sink) { sink.draw_polyline(*beam, {i, j}); });
        if (options->mbBeam_3D)
            if (CVORN_SolidModel* solid = beam->SolidModel_get())
                draw_as(*solid, looks, [&](display_sink&) { solid->disp_ele(); });
    }

    // Columns in the column looks.
    for (CKT_Column* column : mo_Columns.get_list()) {
        MKT_Vector3d i, j;
        if (options->mbColumn_Line && joint_points(*column, i, j))
            draw_as(*column, attributes[D::COLUMN_1LINE],
                    [&](display_sink& sink) { sink.draw_polyline(*column, {i, j}); });
        if (options->mbColumn_3D)
            if (CVORN_SolidModel* solid = column->SolidModel_get())
                draw_as(*solid, attributes[D::COLUMN_3D], [&](display_sink&) { solid->disp_ele(); });
    }

    // Isolators: a line from the lower joint to the upper one, or a circular
    // solid of their first display size.
    const CTALM_Entity_Attribute& isolator_looks = attributes[D::ISOLATOR];
    for (CVORN_Isolator* isolator : mo_Isolators.get_list()) {
        if (!isolator->mp_Joint_Lower || !isolator->mp_Joint_Upper) continue;
        const MKT_Vector3d lower = isolator->mp_Joint_Lower->get_point();
        const MKT_Vector3d upper = isolator->mp_Joint_Upper->get_point();
        if (options->mbIsolator_Line)
            draw_as(*isolator, isolator_looks, [&](display_sink& sink) { sink.draw_polyline(*isolator, {lower, upper}); });
        CVORN_SolidModel_Extrude body;
        if (options->mbIsolator_3D && isolator_solid(lower, upper, isolator->md_Display_Size_1, body))
            draw_as(body, isolator_looks, [&](display_sink&) { body.disp_ele(); });
    }
    // Walls are not drawn.
    return 1;
}
