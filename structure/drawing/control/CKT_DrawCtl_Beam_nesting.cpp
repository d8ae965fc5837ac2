// Placing continuous-beam drawings on beam sheets row by row: the first
// nesting method, the merging of sheets, and the re-nesting of sheets frame
// by frame. The arithmetic is nesting_layout's; here the drawings are cut,
// made, moved and handed to the sheets.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CKT_Nesting_Span.h"
#include "CVORN_Diagnostics.h"
#include "nesting_layout.h"

// Turns beam drawings into filled sheets in two stages: drawings are first gathered into rows,
// then the rows are stacked on new sheets. Rows come either from packing finished drawings,
// cutting those that are too wide, or from chains of model beams that are drawn anew. Both ways
// space each new row again from measured boxes and end in place_rows. A row entry holds its
// drawing until place_rows hands it to a sheet or free_rows deletes it. Lengths come from
// sheet_settings, where the indents are multiplied by the annotation scale and the summary's free
// size is taken as it is.
nesting_layout::Sheet_Settings nesting_layout::sheet_settings(CKT_DrawCtl_Beam& control) {
    Sheet_Settings s;
    control.get_dimension(s.W, s.H);
    const CKT_DrawBeams_Parameters& p = control.get_Parameters();
    const double n = control.get_annotation_scale();
    s.L = p.Indent_Left_Right * n;
    s.T = p.Indent_Top_Down * n;
    s.G = p.Indent_Row_Row * n;
    s.summary_w = control.md_Summary_Free_W;
    s.summary_h = control.md_Summary_Free_H;
    return s;
}

namespace {

using nesting_layout::sheet_settings;

// The story a beam lies on, or null.
CKT_Floor* story_of(CKT_Beam_RC* beam) {
    return beam ? static_cast<CKT_Floor*>(beam->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr;
}

// The nesting data of one RC beam: its end joints in its frame's
// coordinates divided by scale, and the box of a one-span drawing of it
// starting at the left end. A beam without a frame lies along x from 0.
void prepare_nesting_data(CKT_Beam_RC* beam, double scale, CKT_Nesting_Span& span) {
    span = CKT_Nesting_Span();
    span.mp_Beam = beam;
    if (!beam) return;
    // A zero scale counts as 1, because both joints are divided by it below.
    if (scale == 0.0) scale = 1.0;
    CKT_Joint *left = nullptr, *right = nullptr;
    beam->get_ends_LR(left, right);
    CKT_Frame* frame = beam->get_frame();
    // Without a frame only the distance between the joints is kept: joints at (0,0,0) and
    // (300,400,0) put the right end at x = 500. If a joint is null, both ends stay as the reset
    // span has them.
    if (frame && left && right) {
        frame->transform_pt(left->get_point(), span.mo_Left);
        frame->transform_pt(right->get_point(), span.mo_Right);
    } else if (left && right) {
        MKT_Vector3d d = right->get_point();
        d -= left->get_point();
        span.mo_Right.set(std::sqrt(d.dot(d)), 0.0, 0.0);
    }
    span.mo_Left /= scale;
    span.mo_Right /= scale;
    // A throwaway drawing of this one beam on one story is made only to be measured; it goes away
    // when the function returns.
    CKT_DrawBeams alone;
    alone.init_data(span.mo_Left.x, span.mo_Left.y, story_of(beam), 1, beam->get_name().GetString());
    MKT_RangeUV box;
    if (alone.Mark_inq_bounding_box(0, nullptr, box)) {
        const MKT_Vector2d& start = alone.get_starting_point();
        // The box is relative to the drawing's starting point, so the start is added to bring it
        // into the same coordinates as the joints. Without a box, the joints themselves serve as
        // corners.
        span.mo_Box_Min.set(box.get_low().x + start.x, box.get_low().y + start.y, 0.0);
        span.mo_Box_Max.set(box.get_high().x + start.x, box.get_high().y + start.y, 0.0);
    } else {
        span.mo_Box_Min = span.mo_Left;
        span.mo_Box_Max = span.mo_Right;
    }
}

// Lays the row's drawings out again from the boxes they were drawn with,
// in the same order: the first at the left margin, each next one the gap
// after the one before; the row's height from the boxes around each
// entry's reference y. The packing measured spans drawn one by one; a
// drawing of several spans may reach further (its texts, its outer spans),
// and two drawings must not overlap.
void relayout_row(CLocal_Row& row, const nesting_layout::Sheet_Settings& s) {
    row.right = 0.0;
    // The limits start inverted so that the first box sets both. If no entry of the row has a box,
    // they stay inverted.
    row.bottom = std::numeric_limits<double>::max();
    row.top = -std::numeric_limits<double>::max();
    bool first = true;
    for (CLocal_Row::Entry& e : row.entries) {
        CKT_DrawBeams* d = e.mp_DrawBeams;
        MKT_RangeUV box;
        // An entry without a drawing or a box takes no room and no gap, and keeps the extents it
        // had.
        if (!d || !d->Mark_inq_bounding_box(0, nullptr, box)) continue;
        // With a margin of 20, a gap of 10 and boxes 100 and 50 wide, the first drawing covers 20
        // to 120 and the second 130 to 180.
        const double x = row.right + (first ? s.L : s.G);
        if (first) row.left = x;
        first = false;
        // The start is shifted by the box's low x so that the box, not the starting point, begins
        // at x. With x = 20 and a box reaching 15 to the left of the start, the start goes to 35.
        d->set_starting_point(x - box.get_low().x, d->get_starting_point().y);
        row.right = x + (box.get_high().x - box.get_low().x);
        e.xmin = x;
        e.xmax = row.right;
        // The heights use the entry's reference y and not the drawing's present starting y,
        // because place_rows later sets the starting y from that same reference.
        e.ymin = e.mo_Reference.y + box.get_low().y;
        e.ymax = e.mo_Reference.y + box.get_high().y;
        row.widen_y(e.ymin, e.ymax);
    }
}

// Places the rows' drawings on new sheets as stacked, then updates and
// centres the sheets. Dummy drawings are freed (free_dummies) or placed
// like any other. Answers the new sheets.
std::vector<CKT_DrawSheet_Beam*> place_rows(CKT_DrawCtl_Beam& control, std::vector<CLocal_Row>& rows, bool up,
                                            bool free_dummies, bool name_by_story) {
    const nesting_layout::Sheet_Settings s = sheet_settings(control);
    std::vector<nesting_layout::Row_Place> places;
    std::vector<nesting_layout::Sheet_Extent> extents;
    nesting_layout::stack(rows, s, up, places, extents);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    for (size_t i = 0; i < rows.size(); ++i) {
        CLocal_Row& row = rows[i];
        const nesting_layout::Row_Place& place = places[i];
        if (place.sheet < 0) continue;
        // Sheets are made when a row first needs them, so a new sheet gets its name from the story
        // of that row's first drawing. The name must be read here, before the loop below empties
        // the row's entries.
        while (static_cast<long>(sheets.size()) <= place.sheet) {
            CString suffix;
            if (name_by_story) {
                CKT_DrawBeams* first = row.entries.empty() ? nullptr : row.entries.front().mp_DrawBeams;
                CKT_Floor* story = first ? first->get_floor_start() : nullptr;
                if (story) suffix = story->get_name();
            }
            sheets.push_back(control.create_new_sheet(suffix.GetString()));
        }
        CKT_DrawSheet_Beam* sheet = sheets[static_cast<size_t>(place.sheet)];
        for (CLocal_Row::Entry& e : row.entries) {
            CKT_DrawBeams* d = e.mp_DrawBeams;
            // The entry lets go of the drawing before it is passed on, so that a later free_rows
            // cannot delete what a sheet now owns.
            e.mp_DrawBeams = nullptr;
            if (!d) continue;
            if (free_dummies && d->is_dummy()) {
                delete d;
                continue;
            }
            // The x from the row layout stays; y moves the row's bottom to its level on the sheet.
            // With reference 0, bottom -80 and level 500 the start goes to y = 580, and the lowest
            // box edge lies at 500.
            d->set_starting_point(d->get_starting_point().x, e.mo_Reference.y - row.bottom + place.level);
            // The sheet owns the drawing once add_record succeeds; a refused drawing has no owner
            // left and is deleted here.
            if (!sheet->add_record(d)) delete d;
        }
    }
    const long centering = control.get_Parameters().Centering;
    // Sheets were added in the order of their index, so sheets[k] and extents[k] belong to the
    // same sheet.
    for (size_t k = 0; k < sheets.size(); ++k) {
        CKT_DrawSheet_Beam* sheet = sheets[k];
        sheet->point_to(&control.get_array_entity_attribute(), &control.get_DimStyleTableRecord());
        sheet->update();
        const nesting_layout::Sheet_Extent& e = extents[k];
        sheet->do_centering(centering, s.W, s.H, e.left, e.bottom, e.right, e.top);
    }
    return sheets;
}

}  // namespace

// Deletes the drawings still held by the rows. Entries already handed to a sheet are null and pass
// through harmlessly, and setting the pointers to null allows a second call on the same rows.
void CKT_DrawCtl_Beam::free_rows(std::vector<CLocal_Row>& rows) {
    for (CLocal_Row& row : rows)
        for (CLocal_Row::Entry& e : row.entries) {
            delete e.mp_DrawBeams;
            e.mp_DrawBeams = nullptr;
        }
}

// ---- first method ------------------------------------------------------------------

void CKT_DrawCtl_Beam::nesting_step0(std::vector<CKT_DrawBeams*>& drawings, std::vector<CLocal_Row>& rows) {
    // Takes over the drawings passed in: those without spans are deleted, those that had to be cut
    // are replaced by their parts, and the list is filled again in row order at the end. Pointers
    // a caller kept from before may therefore be dead afterwards.
    const nesting_layout::Sheet_Settings s = sheet_settings(*this);
    std::vector<CKT_DrawBeams*> kept;
    for (CKT_DrawBeams* d : drawings) {
        if (!d) continue;
        if (d->get_DrawSpans_Count() < 1) {
            delete d;
            continue;
        }
        kept.push_back(d);
    }
    // The vector gets its full size at once and must not grow later, since each hitest below keeps
    // a pointer to the ranges inside its own item.
    std::vector<nesting_layout::Pack_Item> items(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        CKT_DrawBeams* d = kept[i];
        nesting_layout::Pack_Item& item = items[i];
        d->cal_boundingbox(item.ranges);
        item.dummy = d->is_dummy() != 0;
        const std::vector<MKT_RangeUV>* ranges = &item.ranges;
        item.hitest = [d, ranges](long start, double width, MKT_RangeUV& range) {
            return d->nesting_hitest(start, *ranges, width, range);
        };
    }
    // Rows from here on are new. Rows the caller passed in are neither laid out again nor listed
    // in drawings.
    const size_t first_row = rows.size();
    std::vector<nesting_layout::Pack_Piece> pieces;
    nesting_layout::pack(items, s, rows, pieces);

    // The pieces, entry by entry in packing order.
    std::vector<size_t> next_entry(rows.size(), 0);
    for (size_t r = 0; r < first_row; ++r) next_entry[r] = rows[r].entries.size();
    std::vector<int> cut(kept.size(), 0);
    for (const nesting_layout::Pack_Piece& piece : pieces) {
        // The nth piece of a row fills the nth entry of that row, so this depends on pack giving
        // pieces and entries in the same order.
        CLocal_Row::Entry& entry = rows[piece.row].entries[next_entry[piece.row]++];
        // Every drawing of this method stands on its row's own zero line, so the drawings of a row
        // share one starting y on the sheet.
        entry.mo_Reference.set(0.0, 0.0, 0.0);
        CKT_DrawBeams* d = kept[piece.item];
        const long n = d->get_DrawSpans_Count();
        CKT_DrawBeams* part = d;
        // A piece with fewer spans than the drawing means a cut: seven spans packed as four and
        // three give two new drawings. The original is only marked here, because later pieces are
        // still cut from it.
        if (piece.count != n) {
            part = CKT_DrawBeams_Editor(*d).create_sub(piece.start, piece.count);
            cut[piece.item] = 1;
            if (!part) continue;
        }
        // piece.x is where the left edge of the piece goes, so the start is moved by the range's
        // low x: an edge at -30 placed at x = 20 puts the start at 50. An empty range counts as
        // beginning at 0.
        const double xmin = piece.range.is_empty() ? 0.0 : piece.range.get_low().x;
        part->set_starting_point(piece.x - xmin, 0.0);
        part->update();
        entry.mp_DrawBeams = part;
    }
    drawings.clear();
    // A continuous beam wider than the sheet is drawn in parts, each ending
    // in break marks: the run says so, one line a drawing.
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!cut[i]) continue;
        long parts = 0;
        for (const nesting_layout::Pack_Piece& piece : pieces) parts += piece.item == i ? 1 : 0;
        CString text;
        text.Format("beam drawing %s is wider than the sheet at 1:%g: drawn in %ld parts with break marks",
                    kept[i]->get_name().GetString(), get_scale(), parts);
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kInfo);
    }
    // The cut originals can go only now, after the last part was made from them and the message
    // above has read their names.
    for (size_t i = 0; i < kept.size(); ++i)
        if (cut[i]) delete kept[i];
    // Parts are measured whole here, since their boxes may be wider than the ranges the packing
    // worked with.
    for (size_t r = first_row; r < rows.size(); ++r) relayout_row(rows[r], s);
    for (size_t r = first_row; r < rows.size(); ++r)
        for (const CLocal_Row::Entry& e : rows[r].entries)
            if (e.mp_DrawBeams) drawings.push_back(e.mp_DrawBeams);
}

// Runs the first method from start to end and answers the number of new sheets. Rows are stacked
// with up false, dummies are freed once they have held their place in the row, and drawings comes
// back empty because its pointers now belong to sheets or are gone.
long CKT_DrawCtl_Beam::nesting(std::vector<CKT_DrawBeams*>& drawings) {
    std::vector<CLocal_Row> rows;
    nesting_step0(drawings, rows);
    // relayout_row rebuilt each row's height from measured boxes only; this lets entries without a
    // box count too, with the extents they hold.
    for (CLocal_Row& row : rows)
        for (const CLocal_Row::Entry& e : row.entries) row.widen_y(e.ymin, e.ymax);
    const std::vector<CKT_DrawSheet_Beam*> sheets = place_rows(*this, rows, false, true, true);
    drawings.clear();
    return static_cast<long>(sheets.size());
}

// ---- merging sheets ------------------------------------------------------------------

long CKT_DrawCtl_Beam::nesting_x() {
    std::vector<CKT_DrawSheet*> all;
    get_DrawSheets(all);
    if (all.size() < 2) return 0;
    std::vector<CKT_DrawSheet_Beam*> sheets;
    for (CKT_DrawSheet* sheet : all) {
        auto* beam = dynamic_cast<CKT_DrawSheet_Beam*>(sheet);
        // A sheet of another kind ends the collecting, but the beam sheets found before it are
        // still merged.
        if (!beam) {
            CString text;
            text.Format("NG: %s", "vector_A2B");
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
            break;
        }
        sheets.push_back(beam);
    }
    // A flag and not a count: three merges still answer 1.
    int merged = 0;
    size_t target = 0;
    for (size_t l = 1; l < sheets.size(); ++l) {
        // The target only moves forward. If sheet 0 takes sheet 1 but refuses sheet 2, the target
        // becomes 1, and sheet 3 is never offered to sheet 0. When the target reaches l, that
        // sheet stays where it is and is the first target for the next one.
        while (target < l) {
            if (sheets[target]->merge_sheet(sheets[l])) {
                merged = 1;
                break;
            }
            ++target;
        }
    }
    bool dropped = false;
    // Only empty sheets at the end are dropped; the loop stops at the last sheet that still holds
    // something, so an empty one before it stays.
    while (!sheets.empty() && sheets.back()->is_empty()) {
        CRecord::del_record(sheets.back());
        sheets.pop_back();
        dropped = true;
    }
    if (dropped) node_draw_name(nullptr);
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    return merged;
}

// ---- re-nesting ------------------------------------------------------------------------

namespace {

// One drawn span with what decides its neighbours: the beam, its end joints, and the first story
// and number of stories of its drawing. Chains keep pointers to these records.
struct Span_Record {
    long chain = -1;
    CKT_DrawSpan* span = nullptr;
    CKT_Beam_RC* beam = nullptr;
    CKT_Floor* floor = nullptr;
    long count = 1;
    CKT_Joint* left = nullptr;
    CKT_Joint* right = nullptr;
};

// Where r goes in the chain of records: -1 in front, 1 at the back, 0 not
// taken.
int chain_accepts(const std::vector<const Span_Record*>& chain, const Span_Record& r) {
    const Span_Record& f = *chain.front();
    const Span_Record& l = *chain.back();
    // Only spans whose drawings start on the same story and cover the same number of stories can
    // share a drawing.
    if (r.floor != f.floor || r.count != f.count) return 0;
    const bool one = chain.size() == 1;
    // A null joint matches nothing, not even another null, so beams without known ends are never
    // chained.
    auto same = [](CKT_Joint* a, CKT_Joint* b) { return a && a == b; };
    if (f.beam->get_frame() != r.beam->get_frame()) return 0;
    // With a chain A-B, a record B-C goes to the back and Z-A to the front. Once the chain is A-B,
    // B-C, a record B-X is turned away, since it would branch off in the middle.
    if (!same(r.left, f.left)) {
        if (same(r.left, f.right)) {
            if (one) return 1;
        } else if (same(r.right, f.left)) {
            return -1;
        }
    }
    if (l.beam->get_frame() != r.beam->get_frame()) return 0;
    if (same(r.right, l.left)) return one ? -1 : 0;
    // The same beam drawn twice ends up here: a second A-B against the chain A-B shares both
    // joints, is refused and starts a chain of its own.
    if (same(r.right, l.right)) return 0;
    if (same(r.left, l.right)) return 1;
    return 0;
}

}  // namespace

// Draws the beams of the given sheets again on new sheets. Answers 1 when that was done, and 0
// when no span is tied to a beam or a span does not fit.
int CKT_DrawCtl_Beam::re_nesting(std::vector<CKT_DrawSheet_Beam*>& sheets) {
    // 1. One record per span tied to an RC beam.
    std::vector<Span_Record> records;
    long untied = 0;
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        if (!sheet) continue;
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        for (CKT_DrawBeams* d : drawings)
            for (long i = 0; i < d->get_DrawSpans_Count(); ++i) {
                Span_Record r;
                r.span = d->get_DrawSpan(i);
                r.beam = r.span ? r.span->get_beam_RC() : nullptr;
                if (!r.beam) {
                    ++untied;
                    continue;
                }
                r.floor = d->get_floor_start();
                r.count = d->get_floor_count();
                r.beam->get_ends_LR(r.left, r.right);
                records.push_back(r);
            }
    }
    if (untied > 0) {
        CString text;
        text.Format("%ld drawn spans draw no model beam and are not nested again", untied);
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
    }
    if (records.empty()) return 0;

    // 2. Chains of records meeting end to end.
    std::vector<std::vector<const Span_Record*>> chains;
    // Chains store addresses into records, so records must not grow from here on. The first chain
    // that accepts a record keeps it, and chains are not joined afterwards: A-B, C-D, B-C in that
    // order give the chains A-B-C and C-D.
    for (Span_Record& r : records) {
        bool taken = false;
        for (size_t c = 0; c < chains.size() && !taken; ++c) {
            const int where = chain_accepts(chains[c], r);
            if (where == 0) continue;
            r.chain = static_cast<long>(c);
            if (where < 0)
                chains[c].insert(chains[c].begin(), &r);
            else
                chains[c].push_back(&r);
            taken = true;
        }
        if (!taken) {
            r.chain = static_cast<long>(chains.size());
            chains.push_back({&r});
        }
    }

    // 3-5. Each chain's beams, stories and rank; ordered by rank, then name.
    CKT_Model* building = get_building();
    const bool lowest_first = get_Parameters().Nesting_LowestFloor_First != 0;
    struct Ranked {
        size_t chain;
        long rank;
        CString name;
    };
    std::vector<Ranked> ranked;
    for (size_t c = 0; c < chains.size(); ++c) {
        std::vector<CKT_Beam_RC*> beams;
        for (const Span_Record* r : chains[c]) beams.push_back(r->beam);
        CString name;
        long rank = CKT_DrawBeams::cal_rank_value(1000, beams, name);
        if (name.IsEmpty() && !beams.empty()) name = beams.front()->get_name();
        long index = -1;
        if (building && chains[c].front()->floor) index = chains[c].front()->floor->get_fieldid();
        // The story outweighs the name rank as long as that rank stays below 10000. Rank 1005 on
        // field ids 2 and 3 becomes -18995 and -28995 with lowest_first, so id 3 comes first;
        // otherwise it becomes 21005 and 31005, and id 2 comes first. No story counts as id -1.
        rank += index * (lowest_first ? -10000 : 10000);
        ranked.push_back(Ranked{c, rank, name});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.name.Compare(b.name) < 0;
    });
    // These three lists run in parallel by position in the ranking; convert_beams_2_row reads them
    // with one index.
    std::vector<std::vector<CKT_Beam_RC*>> lists;
    std::vector<CKT_Floor*> floors;
    std::vector<long> counts;
    for (const Ranked& k : ranked) {
        std::vector<CKT_Beam_RC*> beams;
        for (const Span_Record* r : chains[k.chain]) beams.push_back(r->beam);
        lists.push_back(beams);
        floors.push_back(chains[k.chain].front()->floor);
        counts.push_back(chains[k.chain].front()->count);
    }

    // 6. New drawings in rows; nothing is made when a span does not fit.
    std::vector<CLocal_Row> rows;
    if (!convert_beams_2_row(lists, floors, counts, rows)) {
        // Drawings made before the failure are still held by the rows and have to be freed; the
        // old sheets have not been touched.
        free_rows(rows);
        return 0;
    }

    // 7. Bars edited on the old spans carry over (the span met last wins).
    std::map<CKT_Beam_RC*, CKT_DrawSpan*> old_spans;
    for (const Ranked& k : ranked)
        for (const Span_Record* r : chains[k.chain]) old_spans[r->beam] = r->span;
    for (CLocal_Row& row : rows)
        for (CLocal_Row::Entry& e : row.entries) {
            if (!e.mp_DrawBeams) continue;
            for (long i = 0; i < e.mp_DrawBeams->get_DrawSpans_Count(); ++i) {
                CKT_DrawSpan* span = e.mp_DrawBeams->get_DrawSpan(i);
                CKT_Beam_RC* beam = span ? span->get_beam_RC() : nullptr;
                auto it = beam ? old_spans.find(beam) : old_spans.end();
                // This reads the old span, so the old drawings must stay alive until the copying
                // is done.
                if (it != old_spans.end()) span->copy(it->second);
            }
        }

    // 8. Onto new sheets.
    convert_row_2_sheet(rows);
    return 1;
}

// Measures each beam alone, lets chains_to_rows divide the chains into groups and rows, and makes
// one drawing per group. Answers 0 after reporting a span that does not fit; rows may then hold
// drawings already, which the caller must free.
int CKT_DrawCtl_Beam::convert_beams_2_row(std::vector<std::vector<CKT_Beam_RC*>>& chains,
                                          std::vector<CKT_Floor*>& floors, std::vector<long>& counts,
                                          std::vector<CLocal_Row>& rows) {
    const nesting_layout::Sheet_Settings s = sheet_settings(*this);
    std::vector<std::vector<CKT_Nesting_Span>> data(chains.size());
    std::vector<nesting_layout::Chain> layout(chains.size());
    for (size_t k = 0; k < chains.size(); ++k) {
        std::vector<CKT_Beam_RC*> beams;
        for (CKT_Beam_RC* b : chains[k])
            if (b) beams.push_back(b);
        // The list without nulls is written back, because groups and the failure refer to beams by
        // their position in it.
        chains[k] = beams;
        data[k].resize(beams.size());
        for (size_t i = 0; i < beams.size(); ++i) {
            CKT_Nesting_Span& n = data[k][i];
            prepare_nesting_data(beams[i], 1.0, n);
            // A beam outside any frame lies along x from 0: it is set after
            // the one before it in the chain.
            if (i > 0 && !beams[i]->get_frame()) {
                // If the beam before ends at x = 1200, a beam 600 long that was measured from 0 is
                // moved to 1200 to 1800, box included.
                const double dx = data[k][i - 1].mo_Right.x - n.mo_Left.x;
                n.mo_Left.x += dx;
                n.mo_Right.x += dx;
                n.mo_Box_Min.x += dx;
                n.mo_Box_Max.x += dx;
            }
            nesting_layout::Span_Box box;
            box.xmin = n.mo_Box_Min.x;
            box.ymin = n.mo_Box_Min.y;
            box.xmax = n.mo_Box_Max.x;
            box.ymax = n.mo_Box_Max.y;
            box.left = n.mo_Left;
            box.right = n.mo_Right;
            layout[k].spans.push_back(box);
        }
        layout[k].story = k < floors.size() ? floors[k] : nullptr;
        const std::vector<CKT_Beam_RC*>* list = &chains[k];
        // Asked for i of at least 1, it tells whether beam i joins the one before it. The pointer
        // to the list holds because chains is not resized while the layout runs.
        layout[k].connected = [list](size_t i) { return (*list)[i - 1]->is_connected((*list)[i], 1) != 0; };
    }
    std::vector<nesting_layout::Group> groups;
    nesting_layout::Failure failure;
    const bool done = nesting_layout::chains_to_rows(layout, s, rows, groups, failure);
    // This runs after a failure as well, so the groups laid out up to then also get their
    // drawings.
    for (const nesting_layout::Group& g : groups) {
        std::vector<CKT_Beam_RC*> beams(chains[g.chain].begin() + static_cast<long>(g.first),
                                        chains[g.chain].begin() + static_cast<long>(g.first + g.count));
        auto* d = new CKT_DrawBeams;
        CKT_Floor* floor = g.chain < floors.size() ? floors[g.chain] : nullptr;
        const long count = g.chain < counts.size() ? counts[g.chain] : 1;
        d->init_data(g.x, 0.0, floor, count, beams);
        rows[g.row].entries[g.entry].mp_DrawBeams = d;
    }
    // Entry 0 stands for its row, so each row is laid out once, and only after all its drawings
    // exist, as every position depends on the ones before it.
    for (const nesting_layout::Group& g : groups)
        if (g.entry == 0) relayout_row(rows[g.row], s);
    if (done) return 1;
    CKT_Beam_RC* beam = chains[failure.chain][failure.span];
    CKT_Frame* frame = beam->get_frame();
    CKT_Floor* story = story_of(beam);
    if (!story && failure.chain < floors.size()) story = floors[failure.chain];
    CString text = "圖紙寬度無法容納一單跨,中止此構架,繼續排版:";
    text += "\n可能需執行 RC梁/繪圖參數/Reset\n";
    CString line;
    line.Format("frame=%s FL=%s, span=%s\n", frame ? frame->get_name().GetString() : "",
                story ? story->get_name().GetString() : "", beam->get_name().GetString());
    text += line;
    line.Format("需要寬度= %.0lf", failure.width);
    text += line;
    line.Format("可用紙寬= %.0lf", s.W);
    text += line;
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kError);
    return 0;
}

// Stacks the rows in the direction the parameters ask for and keeps dummies as drawings on the
// sheets, unlike the first method. Placed entries are null afterwards.
std::vector<CKT_DrawSheet_Beam*> CKT_DrawCtl_Beam::convert_row_2_sheet(std::vector<CLocal_Row>& rows) {
    const bool up = get_Parameters().Nesting_LowestFloor_At_SheetBottom != 0;
    return place_rows(*this, rows, up, false, true);
}
