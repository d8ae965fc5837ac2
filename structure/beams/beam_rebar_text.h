#pragma once
// The nine-line rebar text of one RC beam, read by the rebar drawing
// programs: "Q", the head line (story code, name, story, bay, frame, design
// method), the section with its supports and spans, the drawing parameters,
// the top bars (first and second layer), the bottom bars (second and first
// layer) and the stirrups with the side bars. The beam fills the values; the
// block is formatted here.
#include "CString.h"
#include "CVORN_MemberRebar_BeamRC.h"

namespace vorn::beam_text {

struct RebarTextInput {
    // Source of the bars: 0 the beam's own design, 1 its group's envelope,
    // 2 its first drawn span.
    int source = 0;
    CString story;
    CString frame;
    CString beam;
    // The group's name ("" without a group) and whether the beam lies in the
    // group's reverse string (its right section is then listed first).
    CString group;
    bool has_group = false;
    bool reverse = false;
    long bay1 = 0, bay2 = 0;
    // The design method (1 non-ductile, 2 ductile, 3 from the analysis
    // program), the failure counts of moment, shear and torsion of that
    // method and the analysis program's name.
    long method = 0;
    long fail[3] = {0, 0, 0};
    CString analysis_program;
    // Why the bars printed serve not every beam they stand for (a failed
    // design, the design's own reason), "" when they do: the first line
    // ends with it, so the block never reads as designed.
    CString ng;
    // Section, supports at I and J, design lengths of the left neighbour,
    // the beam and the right neighbour (0 without a neighbour), cm.
    double b = 0, h = 0, support_I = 0, support_J = 0, length_left = 0, length = 0, length_right = 0;
    // Drawing parameters of the export.
    double scale = 1, XO = 0, YO = 0, cut_off = 0, stirrup_ratio = 0;
    int dimension_lines = 0;
    // Switches: end coordinates, main-bar spacing warning, As,min, Al.
    int coordinates = 0, spacing_warning = 0, show_As_min = 0, show_Al = 0;
    double xI = 0, yI = 0, xJ = 0, yJ = 0;
    // Clear covers (cm) and the story's bar sizes of the beam's kind.
    double cover_top = 4, cover_bottom = 4;
    long rebar_top = -1, rebar_bottom = -1, stirrup = -1;
    double As_min = 0, Al = 0;
    // The bars: the three section cores (left, middle, right along the
    // beam) and the side bars (size, bars per face).
    CKT_Beam_Section_Rebar_Core core[3];
    long torsion_size = -1, torsion_num = 0;

    // Takes the cores and the side bars of a rebar record.
    void set_rebar(const CVORN_MemberRebar_BeamRC& rebar);
};

// The design-method text of the head line.
CString method_text(long method, const long fail[3], const CString& analysis_program);
// The nine lines, each ended by "\n".
CString rebar_block(const RebarTextInput& in);

}  // namespace vorn::beam_text
