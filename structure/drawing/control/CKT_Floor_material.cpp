// The rebar take-off of one story: the weights of its RC beams (from
// continuous-beam drawings made afresh over its floor frames, with the bars
// of the drawn spans on the beam sheets) and of its RC columns (from their
// column drawings), per bar size and in total, with the story's report.
//
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_quantity.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame_Section.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"
#include "floor_material.h"
#include "model_of.h"

namespace {

// The length must not be negative, because the cast to size_t would turn a negative count into a
// huge one.
CString dashes(int n) { return CString(std::string(static_cast<size_t>(n), '-').c_str()); }

using Uses = CVORN_Objects<CVORN_RebarUse*>;

// The type-7 (through) main-bar pieces of a list, in order.
std::deque<CVORN_RebarUse_Major_Beam*> through_bars(const Uses* uses) {
    // The result holds borrowed pointers, so the usages must outlive it. A null list gives an
    // empty result, so a beam without usages still gets a place among the spans.
    std::deque<CVORN_RebarUse_Major_Beam*> out;
    if (!uses) return out;
    for (CVORN_RebarUse* use : *uses)
        if (auto* bar = dynamic_cast<CVORN_RebarUse_Major_Beam*>(use); bar && bar->get_type() == 7) out.push_back(bar);
    return out;
}

// Rows of bars that run on from span to span (splice type 2): each row
// starts at the first span that still has a bar and takes the first bar of
// every following span until a span has none.
template <class Row>
void for_each_row(std::vector<std::deque<CVORN_RebarUse_Major_Beam*>> lists, Row row) {
    // The lists come in by value, so popping bars here leaves the caller's untouched. With 2, 1, 0
    // and 1 bars in four spans, the rows are spans 0-1, then span 0 alone, then span 3 alone. Each
    // pass takes at least one bar, so the loop ends.
    for (;;) {
        size_t first = 0;
        while (first < lists.size() && lists[first].empty()) ++first;
        if (first >= lists.size()) return;
        std::vector<CVORN_RebarUse_Major_Beam*> places(lists.size(), nullptr);
        for (size_t j = first; j < lists.size() && !lists[j].empty(); ++j) {
            places[j] = lists[j].front();
            lists[j].pop_front();
        }
        // The row has one place for every span. Places before the first bar and after the last are
        // null, and the second argument is the index of the first filled place.
        row(places, static_cast<long>(first));
    }
}

// A member without a material leaves all three strengths at zero, and the callers pass those zeros
// on to the lap calculation.
void material_of(CKT_Member_Line& member, double& fc, double& fy, double& fys) {
    fc = fy = fys = 0.0;
    if (CKT_Material* m = member.get_material()) {
        fc = m->get_fc();
        fy = m->get_fy();
        fys = m->get_fys();
    }
}

// A member of this story (its story is the nearest story above it).
bool holds(CKT_Floor& story, CRecord* member) {
    // A null member gives false. The comparison is by address, so the story must be the very
    // object in the model, not a copy.
    return member && member->get_ancestor(RUNTIME_CLASS(CKT_Floor)) == &story;
}

// All names of one kind go into a single warning, and an empty list reports nothing, so callers
// need no check of their own.
void warn(const CString& story, const char* what, const std::vector<CString>& names) {
    if (names.empty()) return;
    CString text;
    text.Format("rebar quantities: %s: %s:", story.GetString(), what);
    for (const CString& name : names) text += " " + name;
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
}

}  // namespace

// ---- beams --------------------------------------------------------------------------------

long get_floor_frames(CKT_Floor& story, std::vector<CKT_FloorFrame*>& out) {
    out.clear();
    auto* building = model_of(story);
    if (!building) return 0;
    // Each frame gives at most one part, and the parts follow the order of the building's frame
    // list. That order later sets the numbering of the continuous beams in the report.
    for (CKT_Frame* frame : building->get_Frames().get_list())
        if (CKT_FloorFrame* part = frame ? frame->inq_floor_frame(&story) : nullptr) out.push_back(part);
    return static_cast<long>(out.size());
}

// The caller sizes the weights vector by bar size: the entries are zeroed here but never added.
// The report is appended to, so text already in it stays. Bar weights and lap weights are summed
// separately and joined only in the total.
void material_calculate_beam(CKT_Floor& story, CVORN_Ctl_Material_Beam& settings, int details, CString& report,
                             std::vector<double>& weights, double& total) {
    std::fill(weights.begin(), weights.end(), 0.0);
    total = 0.0;
    const CString name = story.get_name();

    // 1. The story's continuous beams, made afresh.
    std::vector<CKT_DrawBeams*> made;
    std::vector<CKT_FloorFrame*> frames;
    get_floor_frames(story, frames);
    // The same vector is handed to every frame. The raw pointers are then taken over by
    // unique_ptr, so the drawings live until the function returns, and nulls are dropped before
    // the count is taken.
    for (CKT_FloorFrame* frame : frames) frame->create_DrawBeams(made);
    std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
    for (CKT_DrawBeams* d : made)
        if (d) drawings.emplace_back(d);
    const long n = static_cast<long>(drawings.size());

    // 2. The bars of the spans drawn on the beam sheets.
    std::vector<std::vector<CKT_Beam_RC*>> beams_of(drawings.size());
    // Both lists are matched by position: span j of drawing k belongs to beam j of drawing k. The
    // loop below stops at the shorter of the two.
    std::vector<std::vector<CKT_DrawSpan*>> spans_of(drawings.size());
    for (size_t k = 0; k < drawings.size(); ++k) {
        CKT_DrawBeams& d = *drawings[k];
        d.get_beams(beams_of[k]);
        d.get_DrawSpans(spans_of[k]);
        for (size_t j = 0; j < spans_of[k].size() && j < beams_of[k].size(); ++j) {
            CKT_Beam_RC* beam = beams_of[k][j];
            // Beams whose nearest story is another one keep the bars their new span was made with.
            if (!beam || !holds(story, beam)) continue;
            std::vector<CKT_DrawSpan*> drawn;
            beam->get_DrawSpans_Exclusive(drawn);
            // The fresh span may itself be among the beam's spans, so it is skipped. Of the
            // others, the first that lies under a beam sheet wins, and spans outside a sheet are
            // ignored.
            CKT_DrawSpan* source = nullptr;
            for (CKT_DrawSpan* span : drawn)
                if (span && span != spans_of[k][j] && span->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam))) {
                    source = span;
                    break;
                }
            // This has to be settled before the usages are worked out in step 3, so that the
            // take-off follows the bars on the sheets. A beam not drawn on a sheet falls back to
            // reset bars.
            if (source)
                spans_of[k][j]->copy_rebar(source);
            else
                spans_of[k][j]->reset_rebar();
        }
    }

    // 3. Usages per beam; 4. their laps from the beams' materials.
    std::map<CKT_Beam_RC*, Uses> uses;
    std::vector<CKT_Beam_RC*> all;
    for (size_t k = 0; k < drawings.size(); ++k) {
        // The story is made the father before the quantities are calculated. The link is taken off
        // again at the end, before the unique_ptrs delete the drawings.
        drawings[k]->set_father(&story);
        beam_quantity::material_calculate(*drawings[k], settings.ml_HoopType, uses);
        for (CKT_Beam_RC* beam : beams_of[k])
            if (beam) all.push_back(beam);
    }
    for (CKT_Beam_RC* beam : all) {
        auto it = uses.find(beam);
        if (it == uses.end()) continue;
        double fc, fy, fys;
        material_of(*beam, fc, fy, fys);
        // Laps are set on every usage here, before step 5 and the detail lines read them through
        // get_splice_length.
        for (CVORN_RebarUse* use : it->second) use->cal_splice_length(fy, fc, fys);
    }
    // Null means there are no usages, whether the beam is null or was not found. The pointer leads
    // into the map and stays good until that beam's entry is erased in step 7.
    auto list_of = [&](CKT_Beam_RC* beam) -> const Uses* {
        auto it = beam ? uses.find(beam) : uses.end();
        return it == uses.end() ? nullptr : &it->second;
    };

    // 5. Lap weights per continuous beam.
    std::vector<double> sp(drawings.size(), 0.0);
    // Splice type 2 works along rows of bars running through the spans, and type 1 gives every
    // through bar one lap of its own. With another type the lap weights stay zero.
    for (size_t k = 0; k < drawings.size(); ++k) {
        if (settings.ml_SpliceType == 2) {
            std::vector<std::deque<CVORN_RebarUse_Major_Beam*>> lists;
            for (CKT_Beam_RC* beam : beams_of[k]) lists.push_back(through_bars(list_of(beam)));
            for_each_row(lists, [&](const std::vector<CVORN_RebarUse_Major_Beam*>& places, long offset) {
                sp[k] += CVORN_RebarUse_Major_Beam::cal_splices(settings.md_Spice_Step, places, offset, &weights,
                                                                nullptr);
            });
        } else if (settings.ml_SpliceType == 1) {
            for (CKT_Beam_RC* beam : beams_of[k])
                for (CVORN_RebarUse_Major_Beam* bar : through_bars(list_of(beam))) {
                    // Lap length in cm times unit weight in kg/cm: a lap of 80 cm at 0.04 kg/cm
                    // gives 3.2 kg.
                    const double w = bar->get_splice_length() * bar->inq_unit_weight();
                    const long size = bar->get_id();
                    // A size outside the vector has no entry to add to, but its lap still counts
                    // in the continuous beam's sum and so in the total.
                    if (size >= 0 && static_cast<size_t>(size) < weights.size())
                        weights[static_cast<size_t>(size)] += w;
                    sp[k] += w;
                }
        }
    }

    // 6. The first section: one line per continuous beam.
    CString line;
    line.Format("Floor: %s  連續梁數目: %ld \n", name.GetString(), n);
    report += line;
    report += "  No 跨數  鋼筋 +搭接 =   總重  各跨\n";
    report += "           重量  重量           名稱\n";
    report += dashes(64) + "\n";
    for (size_t k = 0; k < drawings.size(); ++k) {
        // The per-size weights are not passed here. They are handed over once, in step 7, so the
        // bars are not counted twice.
        double r = 0.0;
        for (CKT_Beam_RC* beam : beams_of[k])
            if (const Uses* list = list_of(beam))
                for (CVORN_RebarUse* use : *list) r += use->cal_weight();
        // With 120.0 kg of bars and 8.5 kg of laps the line reads 120.0 + 8.5 = 128.5.
        line.Format("%4ld %4ld %5.1lf+%5.1lf  =%6.1lf  ", static_cast<long>(k + 1),
                    static_cast<long>(beams_of[k].size()), r, sp[k], r + sp[k]);
        report += line;
        for (size_t j = 0; j < spans_of[k].size(); ++j) {
            if (j) report += " - ";
            report += spans_of[k][j]->get_draw_name(1);
        }
        report += "\n";
        if (details && settings.ml_SpliceType == 2) {
            report += "                               直通 搭接    Lst     搭接   搭接\n";
            report += "                               總長   數            總長     重\n";
            std::vector<std::deque<CVORN_RebarUse_Major_Beam*>> lists;
            for (CKT_Beam_RC* beam : beams_of[k]) lists.push_back(through_bars(list_of(beam)));
            // The rows are walked a second time only for the text: the report is passed in place
            // of the weights, and the result is dropped because sp already holds it.
            for_each_row(lists, [&](const std::vector<CVORN_RebarUse_Major_Beam*>& places, long offset) {
                CVORN_RebarUse_Major_Beam::cal_splices(settings.md_Spice_Step, places, offset, nullptr, &report);
            });
            report += "\n";
        }
    }

    // 7. The second section: one line per beam, its usages when asked.
    CString second;
    // This section is gathered in its own string because its loop produces the total, which the
    // report prints before it.
    line.Format("Floor: %s  beam count= %ld 各跨資料如下:\n", name.GetString(), static_cast<long>(all.size()));
    second += line;
    second += dashes(64) + "\n";
    second += "    No      樓名            編號,單跨       重量\n";
    line.Format("  %s\n", dashes(90).GetString());
    second += line;
    long no = 0;
    for (CKT_Beam_RC* beam : all) {
        ++no;
        const Uses* list = list_of(beam);
        // This pass hands the per-size weights to the usages. The sum is bar weight alone, and
        // laps are not part of the beam's line.
        double s = 0.0;
        if (list)
            for (CVORN_RebarUse* use : *list) s += use->cal_weight(weights);
        line.Format("%5ld %10s %20s %10.1lf\n", no, name.GetString(), beam->get_Group_Name(", ").GetString(), s);
        second += line;
        if (details) {
            line.Format("      %s\n", dashes(60).GetString());
            second += line;
            second += "        類別         鋼筋    單位重 x     總長x數量 =      總重  主筋 主筋      a      b      a    Ls     W\n";
            second += "                     號數     kg/cm         cm               kg  位置 範圍\n";
            line.Format("      %s\n", dashes(98).GetString());
            second += line;
            if (list)
                for (CVORN_RebarUse* use : *list) {
                    CString detail;
                    use->inq_details(0, "      ", detail);
                    second += detail;
                    auto* bar = dynamic_cast<CVORN_RebarUse_Major_Beam*>(use);
                    // The usage's text is left open so that lap length and lap weight can finish
                    // the same line for a through bar under splice type 1. Other usages only get
                    // the line end.
                    if (settings.ml_SpliceType == 1 && bar && bar->get_type() == 7) {
                        const double ls = bar->get_splice_length();
                        line.Format(" %6.1lf %5.1lf\n", ls, ls * bar->inq_unit_weight());
                        second += line;
                        // A through bar with no lap is followed by an extra blank line.
                        if (ls == 0.0) second += "\n";
                    } else {
                        second += "\n";
                    }
                }
            second += "\n";
        }
        total += s;
        // Erasing the entry means a beam that stands in two continuous beams is weighed once: its
        // second line finds no usages and shows 0.
        uses.erase(beam);
    }
    // Laps join the total only now. Beams of 100 and 50 kg with 5 kg of laps give 155.
    for (double w : sp) total += w;

    report += dashes(64) + "\n";
    line.Format("%21s%10.1lf\n\n", "sum of all beams", total);
    report += line;
    report += "\n";
    report += second;
    // 8. The continuous beams made here go with their usages.
    for (auto& d : drawings) d->set_father(nullptr);
}

// ---- columns ------------------------------------------------------------------------------

void material_calculate_column(CKT_Floor& story, CVORN_Ctl_Material_Column& settings, int details, CString& report,
                               CString& couplers, std::vector<double>& weights, double& total) {
    // Couplers, weights and total start afresh on each call, while the report is appended to. As
    // with beams, the weights vector keeps the size the caller gave it.
    couplers.Empty();
    std::fill(weights.begin(), weights.end(), 0.0);
    total = 0.0;
    const CString name = story.get_name();
    std::vector<CKT_Column_RC*> columns;
    for (CKT_Column* column : story.get_Columns().get_list())
        if (auto* rc = dynamic_cast<CKT_Column_RC*>(column)) columns.push_back(rc);

    CString line;
    line.Format("Floor: %s  column count= %ld\n", name.GetString(), static_cast<long>(columns.size()));
    report += line;
    report += dashes(60) + "\n";

    // The drawings of the columns: the member's own answer, else the
    // drawings of the building's column controller by their members (the
    // last drawing that names a member holds it), looked up once.
    std::map<CKT_Member_Line*, CKT_DrawColumns*> plots;
    if (auto* building = model_of(story))
        if (CKT_DrawCtl_Column* control = building->get_DrawCtl_Column()) {
            std::vector<CKT_DrawColumns*> drawings;
            control->get_DrawColumns(drawings);
            std::vector<CKT_Member_Line*> members;
            // Only the drawings whose run holds this story or the one below
            // it (a walk of a few stories each): a take-off over every story
            // stays linear in the stories.
            CRecord* next = story.get_next();
            // The walk ends at the drawing's floor count or at the end of the story list,
            // whichever comes first. A run of 3 that starts two records before this story reaches
            // it on the last step, i = 2.
            auto holds_story = [&](const CKT_DrawColumns& drawing) {
                CRecord* record = drawing.get_floor_start();
                for (long i = 0; i < drawing.get_floor_count() && record; ++i, record = record->get_next())
                    if (record == &story || (next && record == next)) return true;
                return false;
            };
            for (CKT_DrawColumns* drawing : drawings) {
                if (!drawing || !holds_story(*drawing)) continue;
                drawing->get_members(members);
                // A later drawing overwrites an earlier one for the same member, so the order of
                // the controller's list decides.
                for (CKT_Member_Line* m : members) plots[m] = drawing;
            }
        }
    auto plot_of = [&](CKT_Column_RC* column) -> CKT_DrawColumns* {
        // A null column is allowed, since the lowest column has none below it. The answer is then
        // null, as it is for a column without a drawing.
        if (!column) return nullptr;
        if (CKT_DrawColumns* own = column->get_plot()) return own;
        auto it = plots.find(column);
        return it == plots.end() ? nullptr : it->second;
    };

    // The order within a pair counts: sizes (7, 6) and (6, 7) are listed as two different
    // couplers.
    std::vector<std::pair<long, long>> pairs;  // a coupler's two sizes, in order met
    std::vector<CString> no_drawing, no_bars, no_height, odd_size;
    // Bar sizes are indexes into the active rebar table, so the valid ones run from 0 to this
    // count less one.
    const long table_count = CVORN_RebarTableCtl::get()->get_active_table()->get_count();
    long no = 0;
    for (CKT_Column_RC* column : columns) {
        ++no;
        // The column below: its bars lap into this storey.
        CKT_Column_RC* below = nullptr;
        // The cast gives null both when no column stands below and when the one there is not an RC
        // column.
        if (CKT_Joint* joint = column->get_end(0)) below = dynamic_cast<CKT_Column_RC*>(joint->get_column_down());
        double fc, fy, fys;
        material_of(*column, fc, fy, fys);
        const double storey = column->inq_c2c_length();
        const double clear = column->inq_net_length();
        // The deepest connected beam counts. The depth stays 0 when no beam with a section is
        // connected.
        double beam_depth = 0.0;
        std::vector<CKT_Beam*> beams;
        column->inq_beams_connected(0, beams);
        for (CKT_Beam* beam : beams)
            if (beam && beam->get_pFrame_Section())
                beam_depth = std::max(beam_depth, beam->get_pFrame_Section()->get_Depth());

        std::vector<CVORN_RebarUse*> uses;
        CKT_DrawColumns* drawing = plot_of(column);
        // A column without a drawing or a usable height gets no usages, yet it keeps its line in
        // the report with weight 0. The finite test is needed because a NaN height would pass the
        // comparison with zero.
        if (!drawing) {
            no_drawing.push_back(column->get_name());
        } else if (!std::isfinite(storey) || storey <= 0.0) {
            no_height.push_back(column->get_name());
        } else {
            std::vector<long> bars;
            drawing->inq_rebars2(bars);
            if (bars.empty()) no_bars.push_back(column->get_name());
            // The break names a column once, however many of its bars have an odd size. The
            // warning does not stop the calculation, which still runs for these columns and for
            // those without bars.
            for (long size : bars)
                if (size < 0 || size >= table_count) {
                    odd_size.push_back(column->get_name());
                    break;
                }
            drawing->material_calculate(fc, fy, fys, settings, plot_of(below), storey, clear,
                                        beam_depth, uses);
        }
        double s = 0.0;
        for (CVORN_RebarUse* use : uses) s += use->cal_weight(weights);
        if (no > 1) report += "\n";
        line.Format("%5ld %10s %20s %10.2lf\n", no, name.GetString(), column->get_Group_Name(", ").GetString(), s);
        report += line;
        if (details) {
            line.Format("      %s\n", dashes(85).GetString());
            report += line;
            // The headings are printed for the first column only. The line variable still holds
            // the dashes, so adding it again closes the heading.
            if (no == 1) {
                report += "        鋼筋         鋼筋    單位重   (    a       b      a   lsto) x  N  =  總重 續接\n";
                report += "        類別         號數     kg/cm                                           kg    器\n";
                report += line;
            }
            for (CVORN_RebarUse* use : uses) {
                CString detail;
                use->inq_details(1, "      ", detail);
                report += detail + "\n";
            }
        }
        for (CVORN_RebarUse* use : uses) {
            auto* bar = dynamic_cast<CVORN_RebarUse_Major_Column*>(use);
            if (!bar || !bar->has_coupler()) continue;
            // One pair is stored per bar, so a usage of 8 coupled bars adds 8 couplers.
            for (long i = 0; i < bar->get_num(); ++i) pairs.emplace_back(bar->get_coupler(0), bar->get_coupler(1));
        }
        // The usages belong to this loop. They are deleted only after the weights, the details and
        // the couplers have been read from them.
        delete_rebar_uses(uses);
        total += s;
    }

    // Couplers by pair of sizes, in the order first met.
    std::vector<std::pair<std::pair<long, long>, long>> groups;
    // A linear search keeps the groups in the order met, which a map would not. Pairs (7, 7), (7,
    // 6), (7, 7) give 7-7 twice and then 7-6 once.
    for (const auto& p : pairs) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == p; });
        if (it == groups.end())
            groups.push_back({p, 1});
        else
            ++it->second;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        CString label;
        label.Format("%s-%s", REBAR_NAME(groups[g].first.first).GetString(),
                     REBAR_NAME(groups[g].first.second).GetString());
        if (g) couplers += " ";
        line.Format("%8s x %3ld", label.GetString(), groups[g].second);
        couplers += line;
    }

    line.Format("%38s%10.lf\n\n", "sum of all columns", total);
    report += line;

    // The warnings come after the loop, one per kind for the whole story. A column falls into at
    // most one of the four lists.
    warn(name, "無柱配筋圖, 鋼筋量以 0 計", no_drawing);
    warn(name, "柱配筋圖無主筋", no_bars);
    warn(name, "柱高為 0, 鋼筋量以 0 計", no_height);
    warn(name, "主筋號數不在鋼筋表內, 以 0 計重", odd_size);
}
