/*
 * Formats a beam's bars as fixed-width text, where the column positions carry the meaning, so a
 * changed field width shifts whatever follows it on that line. The caller fills the input, with
 * set_rebar taking the bars from a rebar record, and rebar_block builds eight strings and joins
 * them behind a leading "Q" line. The section cores are reached through an array of pointers, so a
 * reversed beam is handled by swapping two pointers once. Small helpers supply the bar groups, the
 * clear spacing and the story code.
 */
#include "beam_rebar_text.h"

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string>

#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"

namespace vorn::beam_text {

namespace {

// Rounds halves up, 39.5 to 40, and is meant for values of 0 or more: the cast cuts towards zero,
// so −2.0 would give −1.
int rounded(double v) { return static_cast<int>(v + 0.5); }

// The limit of 15 is written again as a number at both places that print this text; change them
// together.
const char* const kSpacingWarning = "主筋間距 > 15 cm";

// Gives "R" for a name starting with R, otherwise its leading digits: "12F" gives "12", and "B1F"
// gives an empty code that the head line pads to five blanks.
std::string story_code(const CString& story) {
    const std::string s = story.GetString();
    if (!s.empty() && s[0] == 'R') return "R";
    size_t n = 0;
    while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
    return s.substr(0, n);
}

// The count of layer k of group g (0 top, 1 bottom) of a core.
long count_of(const CKT_Beam_Section_Rebar_Core& c, int g, int k) { return c.mo_Group[g].ml_Num[k]; }

// A negative id means no bar size and prints as "0", so the column is never blank.
std::string size_digits(long id) { return id >= 0 ? std::string(REBAR_NAME_digit(id).GetString()) : std::string("0"); }

// The three sections' counts of a layer, the layer's size in the first
// section.
std::string bar_groups(const CKT_Beam_Section_Rebar_Core* order[3], int g, int k) {
    // One size is printed for all three sections, and order[0] is the right section when the beam
    // is reversed.
    const std::string size = size_digits(order[0]->mo_Group[g].size_of(k));
    std::string out;
    for (int s = 0; s < 3; ++s)
        out += vorn_format("%4ld-#%2s", count_of(*order[s], g, k), size.c_str());
    // A fixed empty fourth group after the three sections; each group is 8 characters wide, such
    // as "   4-# 8".
    out += vorn_format("%4d-#%2s", 0, "0");
    return out;
}

// Clear spacing of the fewest first-layer bars of group g over the three
// sections, with that group's bar size and cover; 0 when there is none.
double clear_spacing(const RebarTextInput& in, int g) {
    // −1 means no section looked at yet, so a count of 0 can still become the fewest. Counts of 5,
    // 3 and 4 give 3, the widest gap and so the one to test.
    long fewest = -1;
    for (const auto& c : in.core)
        if (fewest < 0 || c.mo_Group[g].ml_Num[0] < fewest) fewest = c.mo_Group[g].ml_Num[0];
    double distance = 0;
    // Uses the same whole-centimetre width that the section line prints.
    cal_rebar_net_distance(rounded(in.b), g == 0 ? in.cover_top : in.cover_bottom,
                           g == 0 ? in.rebar_top : in.rebar_bottom, in.stirrup, fewest, distance);
    return distance;
}

}  // namespace

void RebarTextInput::set_rebar(const CVORN_MemberRebar_BeamRC& rebar) {
    for (int k = 0; k < 3; ++k) core[k] = rebar.mo_Core[k];
    torsion_size = rebar.ml_Torsion_Size;
    torsion_num = rebar.ml_Torsion_Num;
}

// The OK/NG verdicts appear only when at least one count is above 0: counts of 2, 0, 0 give "Mu =
// NG  Vu = OK  Tu = OK". Method 3 prints the program's name and ignores the counts.
CString method_text(long method, const long fail[3], const CString& analysis_program) {
    std::string t;
    if (method == 1 || method == 2) {
        t = method == 2 ? " VORN韌性" : " VORN非韌性";
        if (fail[0] > 0 || fail[1] > 0 || fail[2] > 0)
            t += vorn_format("Mu = %s  Vu = %s  Tu = %s", fail[0] ? "NG" : "OK", fail[1] ? "NG" : "OK",
                             fail[2] ? "NG" : "OK");
    } else if (method == 3) {
        t = std::string(" ") + analysis_program.GetString();
    } else {
        t = " ???";
    }
    return CString(t.c_str());
}

CString rebar_block(const RebarTextInput& in) {
    // Name, orientation, section order.
    std::string name = in.beam.GetString();
    std::string orientation;
    // Bars that are not the beam's own go under the group's name, cut to five bytes to fit the
    // name columns; the beam's own name then follows later in the head line.
    if (in.source != 0) {
        name = in.has_group ? std::string(in.group.GetString()).substr(0, 5) : std::string("???");
        orientation = !in.has_group ? "---" : in.reverse ? "REV" : "POS";
    }
    // Splits the name after its leading ASCII letters, so "B12" fills the two columns as " B" and
    // " 12". The test against 0x80 keeps bytes of multi-byte characters out whatever the locale
    // says.
    size_t letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters])) &&
           static_cast<unsigned char>(name[letters]) < 0x80)
        ++letters;
    const CKT_Beam_Section_Rebar_Core* order[3] = {&in.core[0], &in.core[1], &in.core[2]};
    // The swap affects the bar, steel-area and stirrup columns, which read through order. Supports
    // and neighbour lengths are printed as the caller gave them.
    if (in.has_group && in.reverse) std::swap(order[0], order[2]);

    std::string head = vorn_format("%-5s", story_code(in.story).c_str());
    head += vorn_format("%2s%3s --- %s BAY %ld-%ld FRAME %s", name.substr(0, letters).c_str(), name.substr(letters).c_str(),
                        in.story.GetString(), in.bay1, in.bay2, in.frame.GetString());
    if (in.source != 0) head += vorn_format(" %5s %s", in.beam.GetString(), orientation.c_str());
    head += method_text(in.method, in.fail, in.analysis_program).GetString();
    if (in.coordinates)
        head += vorn_format("                                *** %8s *** %7.0f,%7.0f --> %7.0f,%7.0f", in.beam.GetString(),
                            in.xI, in.yI, in.xJ, in.yJ);
    if (!in.ng.IsEmpty()) head += std::string("  ") + in.ng.GetString();

    const std::string line3 = vorn_format("%8d%8d%8d%8d%8d%8d%8d%8.2f%8.2f", rounded(in.b), rounded(in.h),
                                          rounded(in.support_I), rounded(in.support_J), rounded(in.length_left),
                                          rounded(in.length), rounded(in.length_right), 18.0, 1.0);
    const std::string line4 =
        vorn_format("%8ld%8d%8.2f%8.2f%8.2f%8d%8s%8s%8.2f", in.bay1, static_cast<int>(in.scale * 100), in.XO, in.YO,
                    in.cut_off, 0, in.dimension_lines == 1 ? "Y" : "N", "G", in.stirrup_ratio);

    // Group 0 is top and 1 is bottom, layer 0 the first. The four bar lines run down the section:
    // top first, top second, bottom second, bottom first.
    std::string line5 = bar_groups(order, 0, 0) + vorn_format("%8s", "0-DL");
    if (in.spacing_warning && clear_spacing(in, 0) > 15.0) line5 += vorn_format("%48s***%s", " ", kSpacingWarning);
    const std::string line6 = bar_groups(order, 0, 1) + vorn_format("%16s%8.2f%8.2f%8.2f", "", order[0]->md_As_Top,
                                                                    order[1]->md_As_Top, order[2]->md_As_Top);
    std::string line7 = bar_groups(order, 1, 1) + vorn_format("%16s%8.2f%8.2f%8.2f", "", order[0]->md_As_Bot,
                                                              order[1]->md_As_Bot, order[2]->md_As_Bot);
    if (in.show_As_min) line7 += vorn_format("   As_min= %-8.2f", in.As_min);
    std::string line8 = bar_groups(order, 1, 0) + vorn_format("%8s%8s", "0-DR", "0-HR");
    if (in.spacing_warning && clear_spacing(in, 1) > 15.0) line8 += vorn_format("%40s***%s", " ", kSpacingWarning);

    // Stirrups: the spacing of one hoop set; a section without hoops is
    // marked NG instead of a spacing.
    std::string line9;
    // Assigned, not appended, in the loop, so the note appears once however many sections lack
    // hoops.
    std::string no_hoops;
    for (const CKT_Beam_Section_Rebar_Core* c : order) {
        const CVORN_Stirrup& s = c->mo_Stirrup;
        if (s.ml_Num <= 0) {
            line9 += vorn_format("%5s@%2s", s.inq_size(0).GetString(), "NG");
            no_hoops = "   NG: 箍筋組數為 0 (no hoops)";
        } else {
            // The spacing is shared among the sets and cut to whole centimetres: 25 with 2 sets
            // prints 12. The branch above keeps the divisor over 0.
            line9 += vorn_format("%5s@%2d", s.inq_size(0).GetString(),
                                 static_cast<int>(static_cast<float>(s.md_Spacing) / static_cast<float>(s.ml_Num)));
        }
    }
    // The count is stored per face, so 3 bars print as 6.
    line9 += vorn_format("%4ld-#%2s", 2 * in.torsion_num, size_digits(in.torsion_size).c_str());
    line9 += vorn_format("%16s%9.3f%8.3f%8.3f", "", order[0]->md_Avtt_s, order[1]->md_Avtt_s, order[2]->md_Avtt_s);
    // Al belongs to the beam's own design; for bars from a group or a drawn span the column shows
    // 0.00.
    if (in.show_Al) line9 += vorn_format("  Al= %-8.2f", in.source == 0 ? in.Al : 0.0);
    line9 += no_hoops;

    std::string out;
    // "Q" is put before the head only, which makes nine lines out of eight strings.
    for (const std::string* l : std::initializer_list<const std::string*>{&head, &line3, &line4, &line5, &line6, &line7, &line8, &line9})
        out += (l == &head ? std::string("Q\n") : std::string()) + *l + "\n";
    return CString(out.c_str());
}

}  // namespace vorn::beam_text
