// The span's bars and stirrups as the short texts the span editing commands
// show, and those texts read back: a face's layers (outer layer and inner
// layers edited apart) and the three stirrups.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "CKT_DrawBeams.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CTMP_Stirrup_Check.h"
#include "MessageService.h"
#include "string_helpers.h"

namespace {

// Turns a span's bars into the short texts of the editing commands and back. Each setter starts
// from the present record or from blanks, parses the whole text into temporaries and checks it,
// and only then writes to mo_Rebar, so a return of 0 leaves the bars as they were. Main bars pass
// through Face_Lists, which holds one layer list per position; stirrups pass through an array of
// three. Index 0, 1, 2 is left, middle, right throughout, and face 0 is the top, 1 the bottom.
const char* const kPositionNames[3] = {"左", "中", "右"};
// A bar count is kept in 8 bits in the stored forms of the drawings.
constexpr long kMaxCount = 255;

// The field a face's layers are edited in: the top or bottom, outer or inner.
const char* field_name(int face, int first) {
    if (face == 0) return first == 0 ? "Top外" : "Top內";
    return first == 0 ? "Btm外" : "Btm內";
}

// A refused text: the box names the field and the rule it breaks.
void refuse(int face, int first, const CString& rule) {
    // Only reports; the caller must still return 0 itself.
    CString text;
    text.Format("NG: %s: %s", field_name(face, first), rule.GetString());
    CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kError);
}

bool ask_yes(const CString& text) { return vorn::MessageService::get().ask(text, MB_YESNO) == IDYES; }

// A question whose yes leaves main bars below their need: No is its
// default, so that a run that answers nothing (talm without an answer)
// keeps the bars.
bool ask_yes_below_need(const CString& text) {
    return vorn::MessageService::get().ask(text, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// A whole count 0 .. 255 from an item ("" reads as 0).
bool read_count(const CString& item, long& count) {
    const std::string& t = item.str();
    if (t.empty()) {
        count = 0;
        return true;
    }
    // Digits only, so a sign or a decimal point is refused, and at most six characters, which
    // bounds the number before it is converted.
    if (t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    return text_to_long(t, count) && count <= kMaxCount;
}

// A bar group text: count and bar name ("4#8", "4-#8"), or a count of 0
// alone ("0", "" an empty group). False for anything else, a bar the active
// table does not hold or a count above 255.
bool read_group(const CString& item, CTeam_Rebar& out) {
    // Blanks inside the item are dropped first, so "4 - #8" reads like "4-#8".
    std::string t;
    for (char c : item.str())
        if (c != ' ' && c != '\t') t += c;
    const size_t hash = t.find('#');
    // Without a bar name only a zero count has a meaning: "0" gives an empty group, while "4" is
    // refused because it names no size.
    if (hash == std::string::npos) {
        long count = 0;
        if (!read_count(CString(t.c_str()), count) || count != 0) return false;
        out = CTeam_Rebar{};
        return true;
    }
    std::string digits = t.substr(0, hash);
    // Drops one dash only: "4-#8" leaves "4", but "4--#8" leaves "4-", which read_count refuses.
    if (!digits.empty() && digits.back() == '-') digits.pop_back();
    long count = 0;
    // The empty test is needed because read_count takes "" as 0, and "#8" without a count would
    // otherwise pass as no bars.
    if (digits.empty() || !read_count(CString(digits.c_str()), count)) return false;
    const long size = REBAR_ID(t.substr(hash).c_str());
    if (size < 0) return false;
    // "0#8" keeps its size beside the zero count; lay() can use it as the group's size when no
    // layer has bars.
    out = CTeam_Rebar{size, count};
    return true;
}

// A face's new layer lists per position, each layer of its own size; laid
// into the record only when no position has more layers than the record
// holds.
struct Face_Lists {
    // Indexed by position; within a list, entry 0 is the outer layer and the inner ones follow.
    std::vector<CTeam_Rebar> lists[3];

    // "" when they fit, else the rule they break.
    CString misfit() const {
        CString why;
        for (int p = 0; p < 3; ++p) {
            const std::vector<CTeam_Rebar>& list = lists[p];
            // Looks only past the layers the record can hold. Empty entries there do no harm and
            // are passed over; the first one with bars is named, counted from 1.
            for (size_t k = static_cast<size_t>(CKT_DrawSpan::kLayers); k < list.size(); ++k) {
                if (list[k].is_empty()) continue;
                why.Format("一面至多 %d 層主筋 (%s 有第 %zu 層)", CKT_DrawSpan::kLayers, kPositionNames[p], k + 1);
                return why;
            }
        }
        return why;
    }
    bool fits() const { return misfit().IsEmpty(); }
    // Call only after misfit() came back empty: entries from kLayers on are not copied, so bars
    // there would vanish without a word.
    void lay(CVORN_MemberRebar_BeamRC& rebar, int face) const {
        for (int p = 0; p < 3; ++p) {
            CKT_Beam_Rebar_Group& g = rebar.mo_Core[p].mo_Group[face];
            // The group's size: its first layer with bars, else the first
            // size named, else the one it had.
            long size = -1, named = -1;
            // With layers 0#8 and 4#7 the group takes #7, the first size that has bars; with 0#8
            // alone it takes #8.
            for (const CTeam_Rebar& entry : lists[p]) {
                if (!entry.is_empty() && size < 0) size = entry.ml_Size;
                if (entry.ml_Size >= 0 && named < 0) named = entry.ml_Size;
            }
            g.ml_Size = size >= 0 ? size : named >= 0 ? named : g.ml_Size;
            // Old sizes of single layers must go before the new ones are set, or a layer could
            // keep the size of bars it no longer has.
            g.clear_layer_sizes();
            for (int k = 0; k < CKT_DrawSpan::kLayers; ++k) {
                const bool listed = static_cast<size_t>(k) < lists[p].size();
                // A layer the list does not reach is set to 0, which is how a shortened list
                // removes bars.
                g.ml_Num[k] = listed ? lists[p][k].ml_Num : 0;
                // Layer 0 needs no size of its own: if it has bars, the group's size was taken
                // from it.
                if (listed && k > 0 && !lists[p][k].is_empty()) g.set_size_of(k, lists[p][k].ml_Size);
            }
        }
    }
};

}  // namespace

// Appends to text without clearing it. Each layer gives the bar name and the left, middle and
// right counts, such as "#8,4,2,4", the order init_rebar3 reads with kind 4. The range is cut to
// the deepest layer found at any of the three positions.
void CKT_DrawSpan::inq_rebar3_text(int face, int first, int last, const char* separator, CString& text) const {
    const char* sep = separator ? separator : "";
    int layers = 0;
    for (int p = 0; p < 3; ++p) layers = std::max(layers, static_cast<int>(get_rebars(face, p).size()));
    last = std::min(last, layers - 1);
    for (int k = std::max(first, 0); k <= last; ++k) {
        if (k > first) text += sep;
        long sizes[3] = {-1, -1, -1}, counts[3] = {0, 0, 0};
        get_rebars_LMR(face, k, sizes[0], counts[0], sizes[1], counts[1], sizes[2], counts[2]);
        // One name stands for the whole layer: the right section's size if it has one, then the
        // middle's, then the left's.
        const long size = sizes[2] >= 0 ? sizes[2] : sizes[1] >= 0 ? sizes[1] : sizes[0];
        text += REBAR_NAME(size);
        text.AppendFormat("%s%hd%s%hd%s%hd", sep, static_cast<short>(counts[0]), sep, static_cast<short>(counts[1]),
                          sep, static_cast<short>(counts[2]));
    }
}

// Reads layers from index first on. Kind 3 takes three groups a layer (left, middle, right); kind
// 4 takes a bar name and three counts, and is the only one that compares the new bars with the
// required areas. Any other kind returns 1 and changes nothing.
int CKT_DrawSpan::init_rebar3(int face, int first, int kind, const char* text) {
    if (kind != 3 && kind != 4) return 1;
    if (face < 0 || face > 1 || first < 0) return 0;
    std::vector<CString> items;
    string_2_tokens(text ? text : "", items, ", \t");
    const size_t per_layer = static_cast<size_t>(kind);
    // An empty text becomes one layer of empty items, which both kinds read as no bars, so it
    // clears the layer at first.
    if (items.empty()) items.assign(per_layer, CString());
    Face_Lists lists;
    // Starting from the present layers keeps those the text does not cover.
    for (int p = 0; p < 3; ++p) lists.lists[p] = get_rebars(face, p);
    auto reshape = [&](size_t layers) {
        for (std::vector<CTeam_Rebar>& list : lists.lists) {
            // Lists grow to take the typed layers. Only an inner edit also cuts what lies beyond
            // them: with three layers present and one typed, first = 1 leaves two layers, while
            // first = 0 keeps all three, so editing the outer layer does not lose the inner ones.
            if (list.size() < first + layers) list.resize(first + layers);
            if (first > 0 && list.size() > first + layers) list.resize(first + layers);
        }
    };
    CString why;
    if (kind == 3) {
        // A single group such as "4#8" serves all three positions.
        if (items.size() == 1) items.assign(3, items.front());
        if (items.size() % 3 != 0) {
            why.Format("每層三項 (左, 中, 右 各一個 根數#號數), 讀到 %zu 項", items.size());
            refuse(face, first, why);
            return 0;
        }
        const size_t layers = items.size() / 3;
        reshape(layers);
        for (size_t k = 0; k < layers; ++k)
            for (int p = 0; p < 3; ++p)
                if (!read_group(items[p + 3 * k], lists.lists[p][first + k])) {
                    why.Format("\"%s\" 不是 根數#號數 (根數 0 到 %ld, 號數在使用中的鋼筋表)", items[p + 3 * k].GetString(),
                               kMaxCount);
                    refuse(face, first, why);
                    return 0;
                }
    } else {
        // Name and one count: "#8 4" becomes #8 with 4 bars left, middle and right.
        if (items.size() == 2) items = {items[0], items[1], items[1], items[1]};
        if (items.size() % 4 != 0) {
            why.Format("每層四項 (號數, 左, 中, 右) 或兩項 (號數, 根數), 讀到 %zu 項", items.size());
            refuse(face, first, why);
            return 0;
        }
        const size_t layers = items.size() / 4;
        if (first == 0 && layers != 1) {
            why.Format("外層只有一層 (號數, 左, 中, 右), 讀到 %zu 層; 內層在 %s 編輯", layers, field_name(face, 1));
            refuse(face, first, why);
            return 0;
        }
        reshape(layers);
        for (size_t j = 0; j < layers; ++j) {
            long counts[3] = {0, 0, 0};
            for (int p = 0; p < 3; ++p)
                if (!read_count(items[4 * j + 1 + p], counts[p])) {
                    why.Format("%s根數 \"%s\" 不是 0 到 %ld 的整數", kPositionNames[p], items[4 * j + 1 + p].GetString(),
                               kMaxCount);
                    refuse(face, first, why);
                    return 0;
                }
            const CString& name = items[4 * j];
            long size = REBAR_ID(name);
            // A layer typed empty (no name, no bars) clears the layer.
            const bool blank = name.IsEmpty() && counts[0] == 0 && counts[1] == 0 && counts[2] == 0;
            // An unknown name is refused even with zero counts; a known name with zero counts
            // passes and leaves the layer empty.
            if (size < 0 && !blank) {
                why.Format("號數 \"%s\" 不在使用中的鋼筋表", name.GetString());
                refuse(face, first, why);
                return 0;
            }
            for (int p = 0; p < 3; ++p) lists.lists[p][first + j] = CTeam_Rebar{size, counts[p]};
        }
    }
    // Must come before lay(), which ignores layers beyond the record's limit.
    if (CString misfit = lists.misfit(); !misfit.IsEmpty()) {
        refuse(face, first, misfit);
        return 0;
    }
    // The new bars are laid on a copy first, so their areas can be measured and the question
    // answered No without touching the span.
    CVORN_MemberRebar_BeamRC laid;
    laid.copy_rebar(mo_Rebar);
    lists.lay(laid, face);
    if (kind == 4) {
        CVORN_DesignCtl_BeamRC* control = CVORN_DesignCtl_BeamRC::get();
        if (control->mb_Rebar_Edit_Check) {
            const std::vector<CTeam_Rebar>& left = lists.lists[0];
            const double bar = left.empty() ? 2.54 : REBAR_AREA(left.front().ml_Size);
            CString lines;
            for (int p = 0; p < 3; ++p) {
                const double provided = laid.mo_Core[p].mo_Group[face].inq_area();
                const double required = face == 0 ? mo_Rebar.mo_Core[p].md_As_Top : mo_Rebar.mo_Core[p].md_As_Bot;
                // The tolerance is a share of one bar of the left outer layer: with a threshold of
                // 0.1 and a bar area of 5, a need of 20 is questioned only when less than 19.5 is
                // provided.
                if (required > provided + control->md_Round_Threshold * bar)
                    lines.AppendFormat("%s主筋實配量(%.3lf) < 需求量(%.3lf)\n", kPositionNames[p], provided, required);
            }
            if (!lines.IsEmpty()) {
                CString question;
                question.Format("警告:\n%s是否確定要修改?", lines.GetString());
                if (!ask_yes_below_need(question)) return 0;
            }
        }
    }
    lists.lay(mo_Rebar, face);
    return 1;
}

// Sets one layer at one position and keeps the rest of the face. Unlike init_rebar3 it refuses
// without a message and does not compare areas with the need.
int CKT_DrawSpan::init_rebar(int face, int layer, int position, const char* text) {
    if (face < 0 || face > 1 || position < 0 || position > 2 || layer < 0) return 0;
    Face_Lists lists;
    for (int p = 0; p < 3; ++p) lists.lists[p] = get_rebars(face, p);
    std::vector<CTeam_Rebar>& list = lists.lists[position];
    // Setting layer 2 where only layer 0 exists grows the list to three entries, with layer 1 left
    // empty.
    if (list.size() < static_cast<size_t>(layer) + 1) list.resize(layer + 1);
    if (!read_group(text ? text : "", list[layer]) || !lists.fits()) return 0;
    lists.lay(mo_Rebar, face);
    return 1;
}

// ---- stirrups -------------------------------------------------------------------------------

CString CKT_DrawSpan::inq_text_stirrup(int kind, const char* separator) const {
    // The left stirrup is always written in full. Kind 1 adds only the spacings of the other two,
    // the short form init_stirrup3 reads back; kind 3 writes them in full; any other kind adds
    // just the separators.
    CString text = mo_Rebar.mo_Core[0].mo_Stirrup.inq_text();
    for (int p = 1; p < 3; ++p) {
        const CVORN_Stirrup& stirrup = mo_Rebar.mo_Core[p].mo_Stirrup;
        text += separator ? separator : "";
        if (kind == 1) {
            CString spacing;
            spacing.Format("%.3f", stirrup.md_Spacing);
            // Zeros go first, then the point: "12.500" becomes "12.5" and "10.000" becomes "10",
            // as the point stops the first loop before it reaches the whole digits.
            std::string& s = spacing.str();
            while (!s.empty() && s.back() == '0') s.pop_back();
            while (!s.empty() && s.back() == '.') s.pop_back();
            text += spacing;
        } else if (kind == 3) {
            text += stirrup.inq_text();
        }
    }
    return text;
}

namespace {

// The stirrup entry check: spacings against the floor's limits, amounts
// against the stirrup steel the section needs; every line shown, and a Yes/No question when
// one fails. 1 to go on.
int stirrup_entry_report(const CVORN_Stirrup (&stirrups)[3], const double (&limits)[3],
                         const CVORN_MemberRebar_BeamRC& rebar) {
    CString report = "查核數據\n";
    report += CString(std::string(50, '-').c_str());
    report += "\n";
    bool failed = false;
    for (int k = 0; k < 3; ++k) {
        report.AppendFormat("%ld.%s箍筋間距: ", static_cast<long>(k + 1), kPositionNames[k]);
        // A spacing equal to the limit passes.
        if (stirrups[k].md_Spacing > limits[k]) {
            report.AppendFormat("NG,間距太大,實配間距(%.0lf) > 樓層參數間距上限(%.0lf)\n", stirrups[k].md_Spacing, limits[k]);
            failed = true;
        } else {
            report += "OK\n";
        }
    }
    report += "\n";
    for (int k = 0; k < 3; ++k) {
        report.AppendFormat("%ld.%s箍筋用量: ", static_cast<long>(k + 4), kPositionNames[k]);
        // The need comes from the member's record, the amount provided from the stirrups just
        // typed, which are not in the record yet.
        const double required = CTMP_Stirrup_Check::required_Av_s(rebar.mo_Core[k]);
        const double provided = stirrups[k].inq_Av_s();
        if (provided < required) {
            report.AppendFormat("NG, 實用量(%.3lf) < 需求量(%.3lf)\n", provided, required);
            failed = true;
        } else if (required != 0.0) {
            report += "OK\n";
        } else {
            // A need of 0 counts as a failure, so a section without a design need always raises
            // the question.
            report += "NG, 設計需求量為0\n";
            failed = true;
        }
    }
    // When all six checks pass no box appears; the report serves only as the text of the question.
    if (!failed) return 1;
    report += "\n是否確定要修改?";
    return ask_yes(report) ? 1 : 0;
}

}  // namespace

// Takes no items (clears all three), one (the same stirrup everywhere), three, or six, where the
// last three are set counts. The first two forms skip the spacing and amount checks.
int CKT_DrawSpan::init_stirrup3(const char* text) {
    std::vector<CString> items;
    string_2_tokens(text ? text : "", items, ", \t");
    if (items.empty()) {
        for (CKT_Beam_Section_Rebar_Core& core : mo_Rebar.mo_Core) core.mo_Stirrup.reset();
        return 1;
    }
    if (items.size() == 1) {
        // Read once into a temporary, so a bad text leaves all three sections unchanged.
        CVORN_Stirrup left;
        if (!left.init(items[0])) return 0;
        for (CKT_Beam_Section_Rebar_Core& core : mo_Rebar.mo_Core) core.mo_Stirrup = left;
        return 1;
    }
    if (items.size() != 3 && items.size() != 6) return 0;

    // These limits hold only when the span has no drawing or the drawing no start floor; otherwise
    // the floor's parameters replace them.
    double end = 30.0, middle = 50.0;
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (CKT_Floor* floor = drawing ? drawing->get_floor_start() : nullptr) {
        end = floor->get_mpParameter_RC_Beam()->get_Stirrup_Max_LR();
        middle = floor->get_mpParameter_RC_Beam()->get_Stirrup_Max_M();
    }
    const double limits[3] = {end, middle, end};
    CVORN_Stirrup stirrups[3];
    // The left item must be a complete stirrup, since the others may copy it.
    if (!stirrups[0].init(items[0])) return 0;
    for (int p = 1; p < 3; ++p) {
        // An "@" marks a complete stirrup; without it the item must be a plain spacing, so "15"
        // means the left stirrup at 15.
        if (items[p].Find('@') >= 0) {
            if (!stirrups[p].init(items[p])) return 0;
            continue;
        }
        // A spacing alone: the left stirrup just read, at that spacing.
        double spacing = 0.0;
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // spacings.
        if (!text_to_double(items[p].str(), spacing) || !(spacing > 0.0)) return 0;
        stirrups[p] = stirrups[0];
        stirrups[p].md_Spacing = spacing;
    }
    if (items.size() == 6)
        for (int p = 0; p < 3; ++p) {
            long sets = 0;
            if (!text_to_long(items[3 + p].str(), sets)) return 0;
            // Out-of-range counts are pulled in rather than refused: 0 becomes 1 and 5 becomes 3.
            // The typed count replaces any the stirrup text brought with it.
            stirrups[p].ml_Num = std::clamp(sets, 1L, 3L);
        }
    // Asked before the record is written, so a No keeps all three old stirrups.
    if (!stirrup_entry_report(stirrups, limits, mo_Rebar)) return 0;
    for (int p = 0; p < 3; ++p) mo_Rebar.mo_Core[p].mo_Stirrup = stirrups[p];
    return 1;
}
