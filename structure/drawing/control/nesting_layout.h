#pragma once
// The arithmetic of laying beam drawings out on sheets, apart from the
// drawings themselves so that it can be checked with plain numbers: packing
// pieces into rows (the first nesting method), cutting chains of beams into
// drawings that fit the rows (re-nesting), stacking rows on sheets, and the
// nearest approach of two outlines (the second nesting method).
//
// Lengths are model cm. W, H: sheet width and height; L: left and right
// margin; T: top and bottom margin; G: gap between pieces of a row and
// between rows.
#include <cstddef>
#include <vector>

#include "CLocal_Row.h"
#include "MKT_RangeUV.h"
#include "MKT_Vector3d.h"
#include "std_function.h"

class CKT_DrawCtl_Beam;

namespace nesting_layout {

struct Sheet_Settings {
    double W = 4205.0, H = 2970.0;
    double L = 1.0, T = 1.0, G = 1.0;
    // The top right corner kept free for the sheet's list of spans: its
    // width and height from the corner inside the margins (0: none).
    double summary_w = 0.0, summary_h = 0.0;
    // Whether a box (sheet coordinates) reaches into that corner.
    bool meets_summary(double xmin, double ymin, double xmax, double ymax) const {
        return summary_w > 0.0 && summary_h > 0.0 && xmax > W - L - summary_w && xmin < W - L &&
               ymax > H - T - summary_h && ymin < H - T;
    }
};

// The sheet and its margins as a beam drawing controller sets them: the
// sheet size, and the margins and gaps of its parameters ("Indent_Left_Right",
// "Indent_Top_Down", "Indent_Row_Row"), which are paper cm like every other
// annotation length and are drawn at the sheets' scale (times N at 1:N), so
// that drawings keep a clear paper gap between them whatever the scale.
// Every layout of beam drawings on sheets takes its margins from here, and
// the corner kept free for the list of spans when the sheets are laid out
// again for it (lay_out_clear_of_summaries).
Sheet_Settings sheet_settings(CKT_DrawCtl_Beam& control);

// ---- packing pieces into rows ----------------------------------------------
// A drawing to pack: its spans' boxes (one per span, drawing coordinates),
// whether it is a dummy (what follows it opens a new row), and how many
// spans from start fit side by side within a width (0 when not even the
// first does) with their common box.
struct Pack_Item {
    std::vector<MKT_RangeUV> ranges;
    bool dummy = false;
    std::function<long(long start, double width, MKT_RangeUV& range)> hitest;
};
// A piece placed: spans start .. start + count - 1 of item, in row, its box
// (drawing coordinates) starting at x on the row.
struct Pack_Piece {
    size_t item = 0;
    long start = 0, count = 0;
    size_t row = 0;
    double x = 0.0;
    MKT_RangeUV range;
};
// Packs the items in order into rows (appended to rows, entries without
// drawings; one per piece, in order) and lists the pieces. An item the room
// left in a row does not hold whole starts a new row; only an item wider
// than an empty row is cut into pieces. A span too wide for an empty row is
// placed alone in its own row. Items without spans are left out.
void pack(const std::vector<Pack_Item>& items, const Sheet_Settings& s, std::vector<CLocal_Row>& rows,
          std::vector<Pack_Piece>& pieces);

// ---- chains of beams into drawings -----------------------------------------
// One beam of a chain as the layout sees it: the box of its one-span
// drawing and its left and right end points (frame coordinates).
struct Span_Box {
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
    MKT_Vector3d left, right;
};
struct Chain {
    std::vector<Span_Box> spans;
    // Chains of different start stories never share a row.
    const void* story = nullptr;
    // Whether span i - 1 and span i of the chain are joined (default: all).
    std::function<bool(size_t i)> connected;
};
// A drawing to make: spans first .. first + count - 1 of chain, starting at
// x on the row (the first span's left end lands there), in row as its entry.
struct Group {
    size_t chain = 0;
    size_t first = 0, count = 0;
    size_t row = 0, entry = 0;
    double x = 0.0;
};
// Where the conversion stopped: a span wider than an empty row.
struct Failure {
    size_t chain = 0, span = 0;
    double width = 0.0;
};
// Cuts the chains into groups of joined spans that fit the rows, filling
// the rows (appended; entries carry the first span's left end as reference
// point and the group's box, no drawing) and the groups (one per entry, in
// order). true when every span was placed; false at the first span that an
// empty row cannot take (failure says which); what was made before it is
// in rows and groups.
bool chains_to_rows(const std::vector<Chain>& chains, const Sheet_Settings& s, std::vector<CLocal_Row>& rows,
                    std::vector<Group>& groups, Failure& failure);

// ---- stacking rows on sheets -----------------------------------------------
// A sheet's extent: what its rows take.
struct Sheet_Extent {
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};
// A row's place: the sheet (from 0, among the new sheets) and the level of
// its bottom on that sheet. Rows without entries get sheet -1.
struct Row_Place {
    long sheet = -1;
    double level = 0.0;
};
// Stacks the rows from the top margin down (up false) or from the bottom
// margin up, opening a sheet when the next row does not fit. A row taller
// than the sheet still gets a sheet of its own. A row that would reach into
// the corner kept for the list of spans (summary_w, summary_h) goes under
// it, or onto the next sheet when stacking up.
void stack(const std::vector<CLocal_Row>& rows, const Sheet_Settings& s, bool up, std::vector<Row_Place>& places,
           std::vector<Sheet_Extent>& sheets);

// ---- section formats: drawings in a grid of span cells ---------------------
// One part of a drawing in the grid: spans first .. first + count - 1 of
// drawing, from cell (column, row) of sheet (rows from the top, all from 0).
// overflow: the part leaves the column index past the row's end (it cannot
// be split to fit; reported by the caller).
struct Cell_Part {
    size_t drawing = 0;
    long first = 0, count = 0;
    long sheet = 0, row = 0, column = 0;
    bool overflow = false;
};
// Lays drawings of the given span counts into a grid of n columns and m
// rows per sheet, row after row: a drawing longer than the cells left in
// its row is split there and goes on in the next row (on a new sheet after
// the last row). With m 0 every drawing gets a sheet of its own, unsplit;
// with n 0 all go unsplit side by side on the first row of one sheet, each
// an overflow.
void section_grid(const std::vector<long>& spans, long n, long m, std::vector<Cell_Part>& parts);

// ---- outlines -----------------------------------------------------------------
// How far the upper edge of one outline is from the lower edge of another:
// over the x both edges cover (each edge a polyline left to right; at a
// vertical step the edge's worst point counts), the smallest height of the
// lower edge above the upper one, measured at every point of either edge;
// negative where the lower edge lies below the upper one (the outlines
// cross, or the other lies below). true and that rise when the edges share
// some x; false otherwise.
bool vertical_rise(const std::vector<MKT_Vector3d>& upper, const std::vector<MKT_Vector3d>& lower, double tol,
                   double& rise);

}  // namespace nesting_layout
