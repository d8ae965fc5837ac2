/*
 * Turns designed beams and columns with their drawn rebar into spreadsheet cells, plus a text
 * report of what was written and what was held back as NG. collect_story sorts a story's beams
 * into four lists, which both exports take as input. make_rcb builds a new 32-column sheet with
 * one row a beam group, while fill_vandex writes blocks of four rows a beam and one row a column
 * into sheets that already exist by name, such as those read_template loads. Both exports audit a
 * drawn span before using its bars and keep the result for the run, an empty audit text meaning
 * that it passed. The bar names and areas come from the active rebar table, so the cells depend on
 * which table is active during the call.
 */
#include "beam_rebar_excel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "collect_records.h"
#include "record_rules_guard.h"
#include "span_audit.h"
#include "string_helpers.h"
#include "xlsx_reader.h"

namespace vorn::beam_excel {

// The order is fixed by fill_vandex, which pairs these names by index with its entries: upper
// girders, upper beams, then the bottom story's girders and beams together.
const char* const kVandexBeamSheets[3] = {"大梁配筋", "小梁配筋", "地梁配筋"};
const char* const kVandexColumnSheet = "柱";

namespace {

CString fmt_long(long v) {
    CString s;
    s.Format("%ld", v);
    return s;
}

CString fmt0(double v) {
    CString s;
    s.Format("%.0lf", v);
    return s;
}

// The bar's metric name ("D25").
CString bar_name(long id) {
    // The lookup fills two names; only the second, the metric one, is returned.
    CString name, metric;
    CVORN_RebarTableCtl::get()->get_active_table()->id_2_name3_by_mode(1, id, name, metric);
    return metric;
}

// The beam's group name, or "<name>" when it has none.
CString group_or_name(CKT_Member_Line& member) {
    const CString group = member.get_Group_Name();
    if (!group.IsEmpty()) return group;
    CString s;
    s.Format("<%s>", member.get_name().GetString());
    return s;
}

// The wider of the beam's two supports; both start at 0, so the result is never negative.
double larger_support(CKT_Beam& beam) {
    double left = 0.0, right = 0.0;
    beam.get_support_width(1, left, right);
    return std::max(left, right);
}

// One report line in four columns ten wide, to stand under the report headings. The name pointer
// is read only during the call, so a caller may pass the buffer of a temporary string.
CString summary_line(const char* name, long a, long b, long c) {
    CString s;
    s.Format("%10s  %10ld  %10ld  %10ld\n", name, a, b, c);
    return s;
}

const CString kRule = CString(std::string(60, '-').c_str()) + "\n";

}  // namespace

// The record itself when it is a story, otherwise its ancestor of that class. Null goes in and
// comes out as null, and a record outside a story also gives null, so callers test the result
// before they take its name.
CKT_Floor* story_of(const CRecord* record) {
    if (!record) return nullptr;
    if (auto* own = dynamic_cast<CKT_Floor*>(const_cast<CRecord*>(record))) return own;
    return static_cast<CKT_Floor*>(record->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
}

// Appends to the lists without clearing them, so calls for several stories add up and a second
// call for the same story would list its beams twice. A null story adds nothing.
void collect_story(CKT_Floor* story, BeamLists& lists) {
    if (!story) return;
    std::vector<CKT_Beam_RC*> beams;
    {
        // The collecting rules are held by this guard for the inner block only; it ends before the
        // beams are sorted.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Beam_RC), 2, 1);
        collect_records_by_rules_with_root(story, beams);
    }
    const bool bottom = story->is_bottom_floor() != 0;
    for (CKT_Beam_RC* beam : beams) {
        // Two questions pick one of four lists: a girder on the bottom story goes to
        // bottom_girders, a beam that is no girder on another story to upper_beams.
        const bool girder = beam->is_girder() != 0;
        (bottom ? (girder ? lists.bottom_girders : lists.bottom_beams)
                : (girder ? lists.upper_girders : lists.upper_beams))
            .push_back(beam);
    }
}

// The captions and widths of the 32 columns, in the order in which rcb_row pushes its cells: name
// and section (3), main bars (12), stirrups (9), web bars (2), then six single values. A column
// added or moved here must be added or moved there too. The array size is written out, so a
// dropped entry would still compile and leave a null caption at the end.
std::vector<CVORN_EXCEL_Field> rcb_header() {
    static const struct {
        const char* text;
        long width;
    } kFields[32] = {{"#", 4},      {"(CM)", 4}, {"(CM)", 4}, {"ENDI", 4},   {"", 6},     {"MIDDLE", 4}, {"", 6},
                     {"ENDJ", 4},   {"", 6},     {"ENDI", 4}, {"", 6},       {"MIDDLE", 4}, {"", 6},     {"ENDJ", 4},
                     {"", 6},       {"", 2},     {"ENDI", 4}, {"", 2},       {"", 2},     {"MIDDLE", 4}, {"", 2},
                     {"", 2},       {"ENDJ", 4}, {"", 2},     {"WEB", 4},    {"", 2},     {"", 4},       {"(CM)", 4},
                     {"(CM)", 4},   {"(CM)", 4}, {"(CM)", 4}, {"", 4}};
    std::vector<CVORN_EXCEL_Field> header;
    for (const auto& f : kFields) header.emplace_back(f.text, f.width);
    return header;
}

// Finds the one bar size of each of the three zones of a face, -1 for a zone without bars. Answers
// false at the first zone holding two sizes; the zones after it are then not filled in, so a
// caller that goes on must set sizes beforehand.
bool zone_sizes(const CKT_DrawSpan& span, int face, long sizes[3]) {
    std::map<long, long> zones[3];
    span.get_rebars_LMR(face, zones[0], zones[1], zones[2]);
    for (int z = 0; z < 3; ++z) {
        sizes[z] = -1;
        long found = 0;
        for (const auto& [size, count] : zones[z]) {
            // A size listed with no bars does not count as a second size: {7: 0, 8: 3} gives size
            // 8 and passes, {7: 2, 8: 3} makes the zone mixed.
            if (count <= 0) continue;
            sizes[z] = size;
            ++found;
        }
        if (found > 1) return false;
    }
    return true;
}

// Writes one row as exactly 32 cells in the order of rcb_header. make_rcb appends the cells to one
// flat list, so a cell too many or too few would shift every row after it. The bars come from the
// span, the length, supports, cover and end conditions from the beam, so the beam should be one
// standing on that span.
std::vector<CString> rcb_row(CKT_Beam_RC& beam, CKT_DrawSpan& span, size_t beams_in_group) {
    std::vector<CString> cells;
    cells.reserve(32);
    cells.push_back(span.get_name_FloorGroup() + span.get_draw_name(0));
    double width = 0.0, depth = 0.0;
    span.get_dimension(width, depth);
    cells.push_back(fmt0(width));
    cells.push_back(fmt0(depth));
    long top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
    const CVORN_Stirrup* stirrups[3] = {nullptr, nullptr, nullptr};
    span.get_rebar(top, bottom, stirrups);
    std::vector<long> main_sizes, stirrup_sizes;
    span.get_rebar_MS(main_sizes, stirrup_sizes);
    // The span's first sizes stand in for zones without bars of their own. They are empty only
    // when the span has no such bars, and make_rcb turns those spans away before it gets here.
    const CString main_name = main_sizes.empty() ? CString() : bar_name(main_sizes.front());
    const CString stirrup_name = stirrup_sizes.empty() ? CString() : bar_name(stirrup_sizes.front());
    // Each zone of a face names its own bars (a span with #8 at the bottom
    // and #7 at the top lists both as drawn); an empty zone names the first
    // size of the span. A zone of two sizes has no row (make_rcb).
    const long* counts[2] = {top, bottom};
    for (int face = 0; face < 2; ++face) {
        // Set to -1 first because zone_sizes may stop early and its answer is not looked at here;
        // an unfilled zone then takes the span's main size.
        long sizes[3] = {-1, -1, -1};
        zone_sizes(span, face, sizes);
        for (int z = 0; z < 3; ++z) {
            cells.push_back(fmt_long(counts[face][z]));
            cells.push_back(sizes[z] >= 0 ? bar_name(sizes[z]) : main_name);
        }
    }
    for (int z = 0; z < 3; ++z) {
        // A default stirrup takes the place of a null pointer, so a zone without stirrups still
        // yields its three cells.
        const CVORN_Stirrup none;
        const CVORN_Stirrup& s = stirrups[z] ? *stirrups[z] : none;
        cells.push_back(fmt_long(s.ml_Num));
        cells.push_back(!s.is_empty() && s.ml_Size >= 0 ? bar_name(s.ml_Size) : stirrup_name);
        cells.push_back(value_2_string(s.md_Spacing, "%.1lf", 1, 1, 1));
    }
    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    // Side bars need both a number and a valid size; otherwise the row gets a count of 0 and the
    // name of size 0, which keeps the two columns filled.
    const bool web = rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0;
    cells.push_back(fmt_long(web ? rebar.ml_Torsion_Num : 0));
    cells.push_back(bar_name(web ? rebar.ml_Torsion_Size : 0));
    CString count;
    count.Format("%lu", static_cast<unsigned long>(beams_in_group));
    cells.push_back(count);
    cells.push_back(fmt0(beam.inq_c2c_length()));
    CKT_DrawBeams* drawing = span.get_DrawBeams();
    // The slab thickness is that of the story the drawing starts at, which need not be the beam's
    // own story; without a drawing or a story it is 0.
    CKT_Floor* story = drawing ? drawing->get_floor_start() : nullptr;
    cells.push_back(fmt0(story ? story->get_mpParameter_RC_Slab()->get_Thickness() : 0.0));
    cells.push_back(fmt0(larger_support(beam)));
    // Rounded up before it is formatted: 4.2 becomes 5, where fmt0 alone would print 4.
    cells.push_back(fmt0(std::ceil(beam.get_cover_TBLR()[1])));
    // The number of beam ends with no neighbouring beam: 0 for a beam between two others, 1 at the
    // end of a chain, 2 for a beam alone.
    cells.push_back(fmt_long((beam.get_beam_L() ? 0 : 1) + (beam.get_beam_R() ? 0 : 1)));
    return cells;
}

// What a drawn span holds, to find the span that governs a group's row: the
// main bars' area over both faces and the three zones, then the stirrups'
// Av/s over the zones, then the side bars' area (cm², cm²/cm).
std::tuple<double, double, double> span_bars(const CKT_DrawSpan& span) {
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    double main = 0.0, stirrups = 0.0, side = 0.0;
    for (int face = 0; face < 2; ++face) {
        std::map<long, long> zones[3];
        span.get_rebars_LMR(face, zones[0], zones[1], zones[2]);
        for (const auto& zone : zones) main += table->inq_rebars_area(zone);
    }
    long top[3] = {0, 0, 0}, bottom[3] = {0, 0, 0};
    const CVORN_Stirrup* zone_stirrups[3] = {nullptr, nullptr, nullptr};
    span.get_rebar(top, bottom, zone_stirrups);
    for (const CVORN_Stirrup* z : zone_stirrups)
        if (z && !z->is_empty()) stirrups += z->inq_Av_s();
    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    if (rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0)
        side = table->inq_rebars_area({{rebar.ml_Torsion_Size, rebar.ml_Torsion_Num}});
    // Tuples compare from the left, so stirrups decide only between equal main areas, and side
    // bars only when both are equal: (40, 0.3, 0) ranks above (38, 0.9, 10).
    return {main, stirrups, side};
}

// Writes its heading even for an empty list, so callers test for that first; ng_rows_note instead
// answers an empty text and can be appended without a test.
CString failed_note(const std::vector<CString>& failed) {
    CString text;
    text.Format("NG: 梁跨配筋不足其梁之需求或設計失敗, 未列入 %ld 跨:\n", static_cast<long>(failed.size()));
    for (const CString& line : failed) text += "  " + line + "\n";
    return text;
}

CString ng_rows_note(const std::vector<CString>& rows) {
    CString text;
    if (rows.empty()) return text;
    text.Format("NG: 梁群組之梁有立於 NG 梁跨者, 該群組未列入 %ld 列:", static_cast<long>(rows.size()));
    for (const CString& row : rows) text += " " + row;
    return text + "\n";
}

// Ends without a line break, which the caller adds.
CString ungrouped_note(long count) {
    CString text;
    text.Format("未編號 (無梁群組) 之梁 %ld 支未列入 (RCB 每一梁群組一列); 請先編號: RC梁 › 自動梁群組 "
                "(5.1計算編號) 或 RC梁 › 指定梁群組",
                count);
    return text;
}

// Works in two passes: the beams are first gathered by story and group, then each story's groups
// are counted and written. A beam is counted OK or NG before it is decided whether its group gets
// a row, so a group turned away for its bar sizes (mixed, two_sizes) still counts its passing
// beams as OK.
RcbResult make_rcb(const BeamLists& lists) {
    // Story entries in order of first appearance; within each, its group
    // entries in order of first appearance, each with its beams in order.
    struct GroupEntry {
        CKT_Group* group;
        std::vector<CKT_Beam_RC*> beams;
    };
    struct StoryEntry {
        CKT_Floor* story;
        long beams = 0;
        std::vector<GroupEntry> groups;
    };
    std::vector<StoryEntry> stories;
    long ungrouped = 0;
    // The order of the lists sets the order of the rows: upper stories are entered before the
    // bottom one, and within a story groups met through girders come before those met only through
    // other beams.
    for (const std::vector<CKT_Beam_RC*>* list :
         {&lists.upper_girders, &lists.upper_beams, &lists.bottom_girders, &lists.bottom_beams})
        for (CKT_Beam_RC* beam : *list) {
            CKT_Group* group = beam->get_mpGroup();
            // A beam without a group is counted here alone and enters neither its story's beam
            // count nor the OK and NG sums.
            if (!group) {
                ++ungrouped;
                continue;
            }
            CKT_Floor* story = story_of(beam);
            StoryEntry* entry = nullptr;
            for (StoryEntry& e : stories)
                if (e.story == story) {
                    entry = &e;
                    break;
                }
            // entry and g point into vectors that may move when they grow, so both are looked up
            // afresh for each beam and not kept beyond it.
            if (!entry) entry = &stories.emplace_back(StoryEntry{story, 0, {}});
            ++entry->beams;
            GroupEntry* g = nullptr;
            for (GroupEntry& e : entry->groups)
                if (e.group == group) {
                    g = &e;
                    break;
                }
            if (!g) g = &entry->groups.emplace_back(GroupEntry{group, {}});
            g->beams.push_back(beam);
        }

    RcbResult result;
    result.sheet = CVORN_EXCEL_Sheet("RCB", 32);
    result.sheet.mo_Header = rcb_header();
    result.report = "      樓層      梁跨數          OK          NG\n" + kRule;
    // One row a beam group: a group of a floor group's stories is listed
    // once, at its first story, counting its beams on every story.
    // A story's groups are its own objects, a group of a floor group's
    // stories on each story: they share their drawn span. A row counts the
    // beams of every entry of its group or of its span.
    auto row_beams = [&stories](const CKT_Group* group, const CKT_DrawSpan* span) {
        // front() is valid because an entry gets its first beam as soon as it is made. For
        // example, a group with 4 beams on each of 3 stories that share a span counts 12, though
        // each story has its own group object.
        size_t count = 0;
        for (const StoryEntry& s : stories)
            for (const GroupEntry& g : s.groups)
                if (g.group == group || g.beams.front()->get_DrawSpan_front() == span) count += g.beams.size();
        return count;
    };
    // Whether a beam of the row stands on an NG span: the row's bars would
    // read as serving a beam they do not.
    auto row_on_ng_span = [&stories](const CKT_Group* group, const CKT_DrawSpan* span, auto& audit) {
        for (const StoryEntry& s : stories)
            for (const GroupEntry& g : s.groups) {
                // The same match as in row_beams and governing_span. The three must agree, or the
                // count, the NG check and the chosen bars would speak of different beams.
                if (g.group != group && g.beams.front()->get_DrawSpan_front() != span) continue;
                // A beam with no drawn span does not block the row here, although the counting
                // loop has it as NG.
                for (CKT_Beam_RC* beam : g.beams)
                    if (const CKT_DrawSpan* own = beam->get_DrawSpan_front(); own && !audit(own).IsEmpty()) return true;
            }
        return false;
    };
    // The span of the row's beams with the most bars (span_bars), and the
    // first beam standing on it; the given span and beam on a tie.
    auto governing_span = [&stories](const CKT_Group* group, CKT_Beam_RC* beam, CKT_DrawSpan* span) {
        // Kept apart because span changes as better candidates are found; matching entries against
        // the changing span would change which beams belong to the row.
        const CKT_DrawSpan* row_span = span;
        auto most = span_bars(*span);
        for (const StoryEntry& s : stories)
            for (const GroupEntry& g : s.groups) {
                if (g.group != group && g.beams.front()->get_DrawSpan_front() != row_span) continue;
                for (CKT_Beam_RC* other : g.beams) {
                    CKT_DrawSpan* own = other->get_DrawSpan_front();
                    if (!own || own == span) continue;
                    if (const auto bars = span_bars(*own); most < bars) {
                        most = bars;
                        beam = other;
                        span = own;
                    }
                }
            }
        return std::make_pair(beam, span);
    };
    // Entries of one group, or of groups sharing a span, can turn up on several stories; these
    // maps keep them to one row. listed_span also marks NG spans already put in failed. Reading an
    // absent key with [] enters it as false.
    std::map<CKT_Group*, bool> listed;
    std::map<const CKT_DrawSpan*, bool> listed_span;
    std::vector<std::pair<CString, CString>> failed;
    // A span's audit on every beam it stands for, once a span: an NG span
    // counts its beams NG and gives no row (its bars serve not every beam).
    std::map<const CKT_DrawSpan*, CString> audits;
    // The reference stays valid while further audits are added, since a std::map does not move its
    // elements.
    auto audit = [&audits](const CKT_DrawSpan* span) -> const CString& {
        auto it = audits.find(span);
        if (it == audits.end()) it = audits.emplace(span, vorn::beam_drawings::span_audit(*span)).first;
        return it->second;
    };
    long sum_all = 0, sum_ok = 0, sum_ng = 0;
    for (StoryEntry& s : stories) {
        long ok = 0, ng = 0;
        for (GroupEntry& g : s.groups) {
            CKT_Beam_RC* first = g.beams.front();
            CKT_DrawSpan* span = first->get_DrawSpan_front();
            // The entry is judged by its first beam: without a drawn span there, its beams are all
            // counted NG and no row is tried.
            if (!span) {
                ng += static_cast<long>(g.beams.size());
                continue;
            }
            // Each beam counted by the audit of its own drawn span (a group's
            // beams may stand on several spans).
            for (CKT_Beam_RC* beam : g.beams) {
                const CKT_DrawSpan* own = beam->get_DrawSpan_front();
                // A beam with no span is NG too, but it has no span name to report and so raises
                // the count without a line in failed.
                const bool bad = !own || !audit(own).IsEmpty();
                (bad ? ng : ok) += 1;
                if (own && bad && !listed_span[own]) {
                    listed_span[own] = true;
                    failed.emplace_back(own->get_name(), audit(own));
                }
            }
            if (!audit(span).IsEmpty()) continue;
            if (listed[g.group] || listed_span[span]) continue;
            // Marked before the checks below, so a group that is then turned away is noted once
            // and not tried again from another story.
            listed[g.group] = true;
            listed_span[span] = true;
            if (row_on_ng_span(g.group, span, audit)) {
                result.ng_rows.push_back(CString(s.story ? s.story->get_name() + " " : CString()) + group_or_name(*first));
                continue;
            }
            // The row stands for every beam of the group: where they stand
            // on several spans (all passing), it is written from the span
            // with the most bars and a beam on it, never from the first
            // beam's span alone.
            CKT_DrawSpan* const row_span = span;
            // Beam and span change together, so that length, supports and cover come from a beam
            // that stands on the span whose bars are written.
            std::tie(first, span) = governing_span(g.group, first, span);
            // The governing span is marked as well, or a later entry beginning on it could start a
            // second row for the same beams.
            listed_span[span] = true;
            std::vector<long> main_sizes, stirrup_sizes;
            span->get_rebar_MS(main_sizes, stirrup_sizes);
            // Without a main or a stirrup size, rcb_row would have no name to give its empty
            // zones.
            if (main_sizes.empty() || stirrup_sizes.empty()) {
                result.mixed.push_back(span->get_name());
                continue;
            }
            long sizes[3];
            if (!zone_sizes(*span, 0, sizes) || !zone_sizes(*span, 1, sizes)) {
                result.two_sizes.push_back(span->get_name());
                continue;
            }
            // The beams are counted with row_span, the span the entry was matched by, and not with
            // the governing span, which may match other entries.
            for (CString& cell : rcb_row(*first, *span, row_beams(g.group, row_span))) result.sheet.mo_Cells.push_back(cell);
        }
        result.report += summary_line(s.story ? s.story->get_name().GetString() : "", s.beams, ok, ng);
        sum_all += s.beams;
        sum_ok += ok;
        sum_ng += ng;
    }
    result.report += kRule + summary_line("", sum_all, sum_ok, sum_ng);
    result.ng = sum_ng;
    result.failed = vorn::beam_drawings::ng_spans_once_a_name(failed);
    if (!result.failed.empty()) result.report += failed_note(result.failed);
    result.report += ng_rows_note(result.ng_rows);
    result.ungrouped = ungrouped;
    if (ungrouped > 0) result.report += ungrouped_note(ungrouped) + "\n";
    return result;
}

// Fills the four rows from r, one for each layer of bars. What holds for the whole beam, such as
// name, section, side bars, stirrups and length, stands in the first row only.
void vandex_beam_block(CVORN_EXCEL_Sheet& sheet, long r, CKT_Beam_RC& beam, CKT_DrawSpan& span) {
    CKT_Floor* story = story_of(&beam);
    sheet.set_text(r, 0, story ? story->get_name().str() : std::string());
    sheet.set_text(r, 1, group_or_name(beam).str());
    double width = 0.0, depth = 0.0;
    span.get_dimension(width, depth);
    sheet.set_text(r, 2, value_2_string(width, "%.1lf", 1, 1, 1).str());
    sheet.set_text(r, 3, value_2_string(depth, "%.1lf", 1, 1, 1).str());
    // Rows as the section stands (the reader takes them so), each labelled
    // with its layer: 第一排 the layer at the face.
    static const char* const kLabels[4] = {"上層 第一排", "上層 第二排", "下層 第二排", "下層 第一排"};
    // Row: face and layer of its bars.
    static const int kBars[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // kLabels and kBars run in step. The bottom layers are reversed to follow the section
    // downwards: k = 2 is face 1, layer 1, the inner bottom layer, and k = 3 the one at the bottom
    // face.
    for (int k = 0; k < 4; ++k) {
        sheet.set_text(r + k, 4, kLabels[k]);
        for (int z = 0; z < 3; ++z) {
            CString text;
            span.get_rebar(kBars[k][0], kBars[k][1], z, "", text);
            sheet.set_text(r + k, 5 + z, text.str());
        }
    }
    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    if (rebar.ml_Torsion_Num <= 0 || rebar.ml_Torsion_Size < 0) {
        sheet.set_text(r, 8, "-");
    } else {
        CString web;
        web.Format("%ld%sEF", rebar.ml_Torsion_Num, REBAR_NAME(rebar.ml_Torsion_Size).GetString());
        sheet.set_text(r, 8, web.str());
    }
    for (int z = 0; z < 3; ++z) sheet.set_text(r, 9 + z, rebar.mo_Core[z].mo_Stirrup.inq_text().str());
    sheet.set_text(r, 12, fmt0(beam.inq_c2c_length()).str());
    sheet.set_text(r, 13, fmt0(larger_support(beam)).str());
}

// Answers 0 when there is no drawing, 2 when the drawing is not a rectangular one, and 1 when the
// row is complete. Story and name are written before these tests, so the row tells which column it
// is in each case.
int vandex_column_row(CVORN_EXCEL_Sheet& sheet, long e, CKT_Floor& story, CKT_Column_RC& column,
                      CKT_DrawColumns* drawing) {
    sheet.set_text(e, 0, story.get_name().str());
    sheet.set_text(e, 1, group_or_name(column).str());
    if (!drawing) return 0;
    auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(drawing);
    if (!rect) return 2;
    sheet.set_text(e, 2, value_2_string(rect->get_dimension_w(), "%.1lf", 1, 1, 1).str());
    sheet.set_text(e, 3, value_2_string(rect->get_dimension_h(), "%.1lf", 1, 1, 1).str());
    sheet.set_text(e, 4, CKT_DrawCtl_Column::DrawColumns_rebars_text(*rect).str());
    sheet.set_text(e, 5, fmt_long(rect->get_end_bars().inq_bundles()).str());
    sheet.set_text(e, 6, fmt_long(rect->get_side_bars().inq_bundles()).str());
    sheet.set_text(e, 7, rect->get_stirrup(1).inq_text().str());
    sheet.set_text(e, 8, rect->get_stirrup(2).inq_text().str());
    long count = 0, side_ties = 0, end_ties = 0;
    // count only receives the call's first value; the sheet takes the two tie numbers.
    rect->stirrup_inq_num(1, count, side_ties, end_ties);
    sheet.set_text(e, 9, fmt_long(side_ties).str());
    sheet.set_text(e, 10, fmt_long(end_ties).str());
    return 1;
}

// Fills the beam sheets, then the column sheet, and answers the report. A sheet that is missing,
// or whose kind is not asked for, is passed over: its line still shows the number of beams or
// columns, with nothing under OK or NG. ng may be null; otherwise it gets the NG sum of beams and
// columns.
CString fill_vandex(std::vector<CVORN_EXCEL_Sheet>& sheets, const BeamLists& lists, bool girders, bool beams,
                    const std::vector<CKT_Floor*>& stories, CKT_DrawCtl_Column* control, long* ng) {
    auto sheet_named = [&](const char* name) -> CVORN_EXCEL_Sheet* {
        for (CVORN_EXCEL_Sheet& s : sheets)
            if (s.mo_Name == name) return &s;
        return nullptr;
    };
    struct Entry {
        std::vector<CKT_Beam_RC*> beams;
        bool written;
    };
    std::vector<CKT_Beam_RC*> ground = lists.bottom_girders;
    ground.insert(ground.end(), lists.bottom_beams.begin(), lists.bottom_beams.end());
    // Same order as kVandexBeamSheets. The switches girders and beams rule the upper stories only;
    // the ground beams are written whatever they say.
    const Entry entries[3] = {{lists.upper_girders, girders}, {lists.upper_beams, beams}, {ground, true}};

    CString report = "      類別    梁跨總數          OK          NG\n" + kRule;
    long sums[3] = {0, 0, 0};
    std::vector<CString> third_layers;
    std::vector<std::pair<CString, CString>> failed;
    std::map<const CKT_DrawSpan*, CString> audits;
    for (int k = 0; k < 3; ++k) {
        long done = 0, none = 0;
        CVORN_EXCEL_Sheet* sheet = entries[k].written ? sheet_named(kVandexBeamSheets[k]) : nullptr;
        if (sheet)
            for (CKT_Beam_RC* beam : entries[k].beams) {
                CKT_DrawSpan* span = beam->get_DrawSpan_front();
                if (!span) {
                    ++none;
                    continue;
                }
                // A span whose bars serve not every beam it stands for (a
                // failed design among them) is not written as designed.
                auto audit = audits.find(span);
                if (audit == audits.end()) {
                    audit = audits.emplace(span, vorn::beam_drawings::span_audit(*span)).first;
                    // Noted only when the span is first audited, so a span shared by several beams
                    // enters failed once, while each of its beams still counts NG below.
                    if (!audit->second.IsEmpty()) failed.emplace_back(span->get_name(), audit->second);
                }
                if (!audit->second.IsEmpty()) {
                    ++none;
                    continue;
                }
                // The sheet has two rows a face: a third layer is not
                // written as if it were not there.
                if (span->inq_layers(0) > 2 || span->inq_layers(1) > 2) {
                    ++none;
                    third_layers.push_back(span->get_name());
                    continue;
                }
                // Placed by the number written so far, so beams held back leave no gap: the first
                // block starts at row 2, the second at row 6. Rows 0 and 1 stay as the sheet has
                // them.
                vandex_beam_block(*sheet, 2 + 4 * done, *beam, *span);
                ++done;
            }
        const long count = static_cast<long>(entries[k].beams.size());
        report += summary_line(kVandexBeamSheets[k], count, done, none);
        sums[0] += count;
        sums[1] += done;
        sums[2] += none;
    }
    report += kRule + summary_line("", sums[0], sums[1], sums[2]);
    if (!third_layers.empty()) {
        report += "NG: 第三排鋼筋無法寫入 (每面兩排), 未寫入:";
        for (const CString& name : third_layers) report += " " + name;
        report += "\n";
    }
    if (!failed.empty()) report += failed_note(vorn::beam_drawings::ng_spans_once_a_name(failed));
    report += "\n";

    report += "      類別    柱筋總數          OK          NG\n" + kRule;
    long csum[3] = {0, 0, 0};
    std::map<CKT_DrawColumns*, CString> column_audits;
    std::vector<CString> column_failed;
    CVORN_EXCEL_Sheet* sheet = sheet_named(kVandexColumnSheet);
    // One row counter runs on through the stories, so the columns of the next story follow
    // directly.
    long e = 2;
    // One walk over the drawings for every column.
    struct Lookup {
        CKT_DrawCtl_Column* control;
        // Opens the lookup for the searches below, and the destructor closes it however the
        // function is left. Without a control both do nothing, and the columns get story and name
        // only.
        explicit Lookup(CKT_DrawCtl_Column* c) : control(c) {
            if (control) control->open_member_lookup();
        }
        ~Lookup() {
            if (control) control->close_member_lookup();
        }
    } lookup(control);
    for (CKT_Floor* story : stories) {
        std::vector<CKT_Column_RC*> columns;
        {
            record_rules_guard guard(RUNTIME_CLASS(CKT_Column_RC), 2, 1);
            collect_records_by_rules_with_root(story, columns);
        }
        long rect = 0, other = 0;
        for (CKT_Column_RC* column : columns) {
            CKT_DrawColumns* drawing = control ? control->search_DrawColumns(column) : nullptr;
            // A drawing short of a member it stands for (its design failed,
            // another section, bars under the need) is not written as
            // designed: the row keeps story and name, counted NG.
            if (drawing) {
                auto audit = column_audits.find(drawing);
                if (audit == column_audits.end()) {
                    audit = column_audits.emplace(drawing, drawing->audit_members()).first;
                    if (!audit->second.IsEmpty())
                        column_failed.push_back(CKT_DrawColumns_RECT::name_location(*drawing, "%s %s") + ": " + audit->second);
                }
                if (!audit->second.IsEmpty()) {
                    // Passing no drawing writes story and name alone. The row is still used up, so
                    // the next column does not overwrite it.
                    if (sheet) vandex_column_row(*sheet, e, *story, *column, nullptr);
                    ++e;
                    ++other;
                    continue;
                }
            }
            // A column without a drawing (kind 0) counts neither OK nor NG, unlike a beam without
            // a span: of 10 columns with 7 written, 1 failing its audit and 2 undrawn, the line
            // reads 10, 7, 1.
            const int kind = sheet ? vandex_column_row(*sheet, e, *story, *column, drawing) : 0;
            ++e;
            if (kind == 1) ++rect;
            if (kind == 2) ++other;
        }
        const long count = static_cast<long>(columns.size());
        report += summary_line(story->get_name().GetString(), count, rect, other);
        csum[0] += count;
        csum[1] += rect;
        csum[2] += other;
    }
    report += kRule + summary_line("", csum[0], csum[1], csum[2]);
    if (ng) *ng = sums[2] + csum[2];
    if (!column_failed.empty()) {
        report.AppendFormat("NG: 柱配筋圖不足其柱之需求或設計失敗, 未寫入 %ld 個:\n", static_cast<long>(column_failed.size()));
        for (const CString& line : column_failed) report += "  " + line + "\n";
    }
    return report;
}

// Loads every sheet of the workbook, not just the required ones. Each failure returns before the
// first sheet is added, so on false sheets is empty and why holds the reason; on success why is
// left untouched.
bool read_template(const CString& path, const std::vector<std::string>& required,
                   std::vector<CVORN_EXCEL_Sheet>& sheets, CString& why) {
    sheets.clear();
    std::string error;
    const std::unique_ptr<office::XlsxBook> book = office::XlsxBook::open(path.str(), error);
    if (!book) {
        why.Format("NG: 樣板無法讀取: %s (%s)", path.GetString(), error.c_str());
        return false;
    }
    for (const std::string& name : required)
        if (!book->sheet(name)) {
            why.Format("NG: 樣板 %s 缺工作表 %s", path.GetString(), name.c_str());
            return false;
        }
    for (const office::XlsxSheet& in : book->sheets()) {
        CVORN_EXCEL_Sheet out(in.name().c_str(), 0);
        for (const auto& [row, columns] : in.cells())
            for (const auto& [column, at] : columns) {
                (void)at;
                const std::string& text = in.text(row, column);
                // A number is stored as a number so that it stays one when written. If its text
                // does not convert, the cell falls through and is kept as text, not lost.
                if (in.is_number(row, column)) {
                    double v = 0;
                    if (text_to_double(text, v)) {
                        out.set_number(row, column, v);
                        continue;
                    }
                }
                out.set_text(row, column, text);
            }
        // Besides the cell contents, the column widths and merged ranges are carried over to keep
        // the template's layout.
        out.mo_Widths = in.column_widths();
        out.mo_Merged = in.merged();
        sheets.push_back(std::move(out));
    }
    return true;
}

}  // namespace vorn::beam_excel
