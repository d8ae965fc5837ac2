// An RC beam's nine-line rebar block: the beam fills the formatter's values
// from its design, its group's beams or its first drawn span.
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group.h"
#include "CKT_Model.h"
#include "beam_rebar_output.h"
#include "beam_rebar_text.h"
#include "collect_records.h"
#include "model_of.h"
#include "record_rules_guard.h"
#include "span_audit.h"

namespace {

// Why the beam's design does not stand ("" when it does): the design's own
// reason, one line.
CString design_failure(CKT_Beam_RC& beam, CKT_Floor* story) {
    CString verdict;
    if (beam.validate_data_rebar(0.0, nullptr, verdict)) return CString();
    // The prefix goes because the text below starts with its own "NG": for beam B1 on story 2F,
    // "NG= short of bars\n" ends as "NG 2F B1 設計失敗: short of bars".
    verdict.Replace("NG= ", "");
    verdict.Replace("\n", " ");
    verdict.Trim();
    CString text;
    // The joined story name is a temporary that lives until the end of this statement, long enough
    // for Format to read it.
    text.Format("NG %s%s 設計失敗: %s", story ? (story->get_name() + " ").GetString() : "", beam.get_name().GetString(),
                verdict.GetString());
    return text;
}

// The envelope of the bars of the group's designed RC beams on the story,
// each turned to the beam's direction; false when none is designed. A
// member whose design failed gives no bars: it is named in ng.
bool group_envelope(CKT_Beam_RC& beam, CKT_Floor* story, CVORN_MemberRebar_BeamRC& into, CString& ng) {
    CKT_Group* group = beam.get_mpGroup();
    if (!group) return false;
    std::vector<CKT_Beam_RC*> beams;
    {
        // The inner braces end the guard right after the collecting, before any beam is examined.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Beam_RC), 2, 1);
        collect_records_by_rules_with_root(story, beams);
    }
    bool any = false;
    for (CKT_Beam_RC* other : beams) {
        if (other->get_mpGroup() != group) continue;
        const CString failed = design_failure(*other, story);
        if (!failed.IsEmpty()) {
            // A failed member adds its reason, parted by "; ", and the loop goes on, so the
            // envelope can hold the other members' bars while ng is filled.
            ng += (ng.IsEmpty() ? "" : "; ") + failed;
            continue;
        }
        if (!other->is_designed() || !other->get_rebar()) continue;
        // Only a difference in direction matters: flags 0 and 0, or 1 and 1, give 0, while 1 and 0
        // give 1. Comparing with 0 first makes any two nonzero flags count as equal.
        const int reversed = (other->get_mbGroupReverse() != 0) != (beam.get_mbGroupReverse() != 0) ? 1 : 0;
        CVORN_MemberRebar_BeamRC::update_criticalx(into, *other->get_rebar(), reversed, 0);
        any = true;
    }
    return any;
}

}  // namespace

namespace vorn::beam_drawings {

// Appends the block to text and answers 0 when nothing was written, 1 for a block without a
// failure, and 2 for a block that carries a failure reason. A drawn span is required for every
// source, even those that take no bars from it. The numbers passed by reference, such as bay1 or
// scale, are only read.
int output_to_rebar(CKT_Beam_RC& beam, CString& text, CKT_Floor* story, CKT_Frame* frame, CKT_Beam* left,
                    CKT_Beam* right, long& bay1, long& bay2, int source, double& scale, double& XO, double& YO,
                    double& cut_off, int& dimension_lines, double& stirrup_ratio, int coordinates,
                    int spacing_warning, int As_min, int Al) {
    CKT_DrawSpan* span = beam.get_DrawSpan_front();
    if (!span) return 0;
    // The caller's story wins over the beam's own; it supplies the name, the parameters and the
    // beams searched for the group envelope.
    CKT_Floor* floor = story ? story : static_cast<CKT_Floor*>(beam.get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    vorn::beam_text::RebarTextInput in;
    in.source = source;
    switch (source) {
    case 0:
        in.ng = design_failure(beam, floor);
        // A failed design is still printed, with its reason; only a beam that has neither a
        // failure nor designed bars ends here. That is why the rebar is tested again on the next
        // line.
        if (in.ng.IsEmpty() && (!beam.is_designed() || !beam.get_rebar())) return 0;
        if (beam.get_rebar()) in.set_rebar(*beam.get_rebar());
        in.Al = beam.mo_Extreme_LMR[0].md_Al;
        break;
    case 1: {
        CVORN_MemberRebar_BeamRC envelope;
        if (!beam.get_mpGroup()) return 0;
        // When every designed member failed, no envelope exists but ng is filled, and the block is
        // written to show why. Without bars and without a reason there is nothing to write.
        if (!group_envelope(beam, floor, envelope, in.ng) && in.ng.IsEmpty()) return 0;
        in.set_rebar(envelope);
        break;
    }
    case 2:
        // The failure reason comes from the audit of the span, not from the beam's design, since
        // the bars printed are the span's own.
        in.ng = vorn::beam_drawings::span_audit(*span);
        if (in.ng.IsEmpty() && !beam.is_designed()) return 0;
        in.set_rebar(span->get_rebar());
        break;
    default:
        return 0;
    }
    in.story = floor ? floor->get_name() : CString();
    in.frame = frame ? frame->get_name() : CString();
    in.beam = beam.get_name();
    if (CKT_Group* group = beam.get_mpGroup()) {
        in.has_group = true;
        in.group = group->get_name();
        in.reverse = beam.get_mbGroupReverse() != 0;
    }
    in.bay1 = bay1;
    in.bay2 = bay2;
    in.method = beam.get_design_method(nullptr);
    // Method 2 keeps its failure counts in separate fields, so the three counts must all be taken
    // from the same set.
    const bool ductile = in.method == 2;
    in.fail[0] = ductile ? beam.ml_Ductile_Fail_Moment : beam.ml_Fail_Moment;
    in.fail[1] = ductile ? beam.ml_Ductile_Fail_Shear : beam.ml_Fail_Shear;
    in.fail[2] = ductile ? beam.ml_Ductile_Fail_Torsion : beam.ml_Fail_Torsion;
    if (CKT_Model* model = model_of(&beam))
        if (CKT_Database_Channel* channel = model->get_database_channel())
            in.analysis_program = channel->get_AnalyzingProgram_Name();
    if (CKT_Frame_Section* section = beam.get_pFrame_Section()) {
        in.b = section->get_Width();
        in.h = section->get_Depth();
    }
    beam.get_support_width(0, in.support_I, in.support_J);
    in.length_left = left ? left->inq_length() : 0.0;
    in.length = beam.inq_length();
    in.length_right = right ? right->inq_length() : 0.0;
    in.scale = scale;
    in.XO = XO;
    in.YO = YO;
    in.cut_off = cut_off;
    in.dimension_lines = dimension_lines;
    in.stirrup_ratio = stirrup_ratio;
    in.coordinates = coordinates;
    in.spacing_warning = spacing_warning;
    in.show_As_min = As_min;
    in.show_Al = Al;
    // The end points are fetched only when coordinates are asked for; otherwise the four values
    // keep their defaults.
    if (coordinates) {
        MKT_Vector3d pi, pj;
        beam.get_ends_IJ(pi, pj);
        in.xI = pi.x;
        in.yI = pi.y;
        in.xJ = pj.x;
        in.yJ = pj.y;
    }
    in.cover_top = beam.get_cover_TBLR()[0];
    in.cover_bottom = beam.get_cover_TBLR()[1];
    // Girders and other beams have separate parameters on the story. Without a story the bar and
    // stirrup choices keep their defaults.
    if (floor) {
        CKT_Parameter_RC_Beam* p =
            beam.is_girder() ? floor->get_mpParameter_RC_Girder() : floor->get_mpParameter_RC_Beam();
        in.rebar_top = p->get_Rebar(0);
        in.rebar_bottom = p->get_Rebar(1);
        in.stirrup = p->get_Stirrup();
    }
    in.As_min = beam.md_As_Min[0];
    text += vorn::beam_text::rebar_block(in);
    return in.ng.IsEmpty() ? 1 : 2;
}

}  // namespace vorn::beam_drawings
