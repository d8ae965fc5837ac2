/*
 * Works out where drawings go on paper. pack and chains_to_rows lay pieces side by side in rows,
 * and stack puts rows on sheets, taking their height from each row's top and bottom.
 * chains_to_rows widens those two itself, while pack records heights in the entries alone.
 * section_grid is a separate layout that counts cells instead of lengths, and vertical_rise
 * measures how far one outline can move up before it meets another.
 */
#include "nesting_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nesting_layout {

// ---- packing pieces into rows ----------------------------------------------

void pack(const std::vector<Pack_Item>& items, const Sheet_Settings& s, std::vector<CLocal_Row>& rows,
          std::vector<Pack_Piece>& pieces) {
    // Room left in the last row; 0 so that the first piece opens a row.
    double avail = 0.0;
    // The room left carries over from one drawing to the next, so several can share a row. Without
    // a hitest nothing counts as fitting, and the ranges go one to a row.
    for (size_t d = 0; d < items.size(); ++d) {
        const Pack_Item& item = items[d];
        const long n = static_cast<long>(item.ranges.size());
        long start = 0;
        bool opened = false;
        while (start < n) {
            MKT_RangeUV range;
            long k = item.hitest ? item.hitest(start, avail, range) : 0;
            // A drawing is cut only where no row holds it whole: one the
            // room left in a row does not hold whole starts a new row.
            if (k > 0 && k < n - start && start == 0 && !opened && !rows.empty()) {
                // The whole drawing is tried against an empty row: if it fits there, k becomes 0
                // and a new row opens; if not, the part that fits here is kept and the drawing is
                // cut.
                MKT_RangeUV whole;
                if (item.hitest(0, s.W - 2.0 * s.L, whole) >= n) k = 0;
            }
            // opened remembers that the row was made for this very range. The first miss opens a
            // row and tries again, the second takes one range whatever its width, so the loop
            // cannot run forever.
            if (k <= 0) {
                if (!opened || rows.empty()) {
                    rows.emplace_back();
                    opened = true;
                    avail = s.W - 2.0 * s.L;
                    continue;
                }
                // Not even an empty row takes the span: it goes alone.
                k = 1;
                range = item.ranges[static_cast<size_t>(start)];
            }
            if (k > n - start) k = n - start;
            opened = false;
            CLocal_Row& row = rows.back();
            const double xmin = range.is_empty() ? 0.0 : range.get_low().x;
            const double xmax = range.is_empty() ? 0.0 : range.get_high().x;
            const double gap = row.empty() ? s.L : s.G;
            const double x = row.right + gap;
            if (row.empty()) row.left = x;
            row.right = x + (xmax - xmin);
            CLocal_Row::Entry entry;
            if (!range.is_empty()) {
                entry.xmin = xmin;
                entry.ymin = range.get_low().y;
                entry.xmax = xmax;
                entry.ymax = range.get_high().y;
            }
            row.entries.push_back(entry);
            pieces.push_back(Pack_Piece{d, start, k, rows.size() - 1, x, range});
            start += k;
            // The next piece needs s.G before it and s.L after it: with W 800, L 20, G 10 and the
            // row ending at 210, 560 is left, from 220 to 780. A dummy drawing offers the next
            // piece no room.
            avail = item.dummy ? 0.0 : (s.W - row.right) - (s.G + s.L);
        }
    }
}

// ---- chains of beams into drawings -----------------------------------------

bool chains_to_rows(const std::vector<Chain>& chains, const Sheet_Settings& s, std::vector<CLocal_Row>& rows,
                    std::vector<Group>& groups, Failure& failure) {
    bool new_row = true;
    double rem = 0.0;
    for (size_t k = 0; k < chains.size(); ++k) {
        const Chain& chain = chains[k];
        const std::vector<Span_Box>& spans = chain.spans;
        if (spans.empty()) continue;
        // A chain goes on in the current row only if all of it fits in the room left and the chain
        // before it is of the same story; otherwise it starts a new row, where it may still be
        // cut.
        if (!new_row) {
            if ((spans.back().xmax - spans.front().xmin) + s.G + s.L > rem)
                new_row = true;
            else if (k > 0 && chain.story != chains[k - 1].story)
                new_row = true;
        }
        size_t first = 0, count = 0;  // the open group
        double o = rem;
        // Writes the open group into the last row, so it must run before a new row is made. x is
        // where the first span's left point lands: with xmin -30, left.x 0, row.right 100 and G 10
        // it is 140, which puts the box's edge at 110.
        auto close = [&]() {
            CLocal_Row& row = rows.back();
            const Span_Box& f = spans[first];
            double x0 = f.xmin, y0 = f.ymin, x1 = f.xmax, y1 = f.ymax;
            for (size_t i = first + 1; i < first + count; ++i) {
                x0 = std::min(x0, spans[i].xmin);
                y0 = std::min(y0, spans[i].ymin);
                x1 = std::max(x1, spans[i].xmax);
                y1 = std::max(y1, spans[i].ymax);
            }
            row.widen_y(y0, y1);
            double gap = s.G;
            if (row.empty()) {
                gap = s.L;
                row.left = s.L;
            }
            const double x = (f.left.x - f.xmin) + row.right + gap;
            row.right = (x1 - f.left.x) + x;
            CLocal_Row::Entry entry;
            entry.mo_Reference = f.left;
            entry.xmin = x0;
            entry.ymin = y0;
            entry.xmax = x1;
            entry.ymax = y1;
            row.entries.push_back(entry);
            groups.push_back(Group{k, first, count, rows.size() - 1, row.entries.size() - 1, x});
            count = 0;
        };
        for (size_t p = 0; p < spans.size();) {
            if (new_row) {
                rows.emplace_back();
                new_row = false;
                o = s.W;
            }
            const Span_Box& sp = spans[p];
            if (count > 0) {
                const Span_Box& q = spans[p - 1];
                if (chain.connected && !chain.connected(p)) {
                    close();
                    continue;
                }
                // The span's left point lies on the right point of the one before, so what that
                // one reached past its right point is given back: a room of 400 plus 30, less 330,
                // leaves 100.
                const double r = (q.xmax - q.right.x) + o - (sp.xmax - sp.left.x);
                if (r < s.L) {
                    close();
                    new_row = true;
                    continue;
                }
                ++count;
                o = r;
                ++p;
                continue;
            }
            const double width = sp.xmax - sp.xmin;
            const double r = o - width - (rows.back().empty() ? s.L : s.G);
            if (r >= s.L) {
                first = p;
                count = 1;
                o = r;
                ++p;
                continue;
            }
            // A used row may just have been too full, so the span is tried again on an empty one.
            // Failing there too, it fits nowhere: with W 800 and L 20 a span of 761 leaves 19.
            // Rows and groups made so far stay in the output.
            if (!rows.back().empty()) {
                new_row = true;
                continue;
            }
            failure = Failure{k, p, width};
            return false;
        }
        if (count > 0) close();
        rem = o;
    }
    return true;
}

// ---- stacking rows on sheets -----------------------------------------------

void stack(const std::vector<CLocal_Row>& rows, const Sheet_Settings& s, bool up, std::vector<Row_Place>& places,
           std::vector<Sheet_Extent>& sheets) {
    places.assign(rows.size(), Row_Place());
    double c = up ? s.H : 0.0;
    bool open = false;
    // A row that would reach into the corner kept for the list of spans
    // goes under it (from the top down) or onto the next sheet (from the
    // bottom up); a row too tall to pass it stays where it was put.
    auto meets = [&](const CLocal_Row& row, double level, double h) {
        return s.meets_summary(row.left, level, row.right, level + h);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const CLocal_Row& row = rows[i];
        if (row.empty()) continue;
        const double h = row.top - row.bottom;
        if (!up) {
            // c turns from the highest level still free into the row's bottom. With H 600, T 20, G
            // 10 and two rows 100 high, clear of the corner, the bottoms are 480 and 370.
            c -= h;
            if (open && c >= s.T && meets(row, c, h)) c = std::min(c, (s.H - s.T - s.summary_h) - h);
            if (open && c >= s.T) {
                Sheet_Extent& e = sheets.back();
                e.bottom = c;
                e.left = std::min(e.left, row.left);
                e.right = std::max(e.right, row.right);
            } else {
                c = (s.H - s.T) - h;
                if (meets(row, c, h) && (s.H - s.T - s.summary_h) - h >= s.T) c = (s.H - s.T - s.summary_h) - h;
                sheets.push_back(Sheet_Extent{row.left, row.right, c, c + h});
                open = true;
            }
            places[i] = Row_Place{static_cast<long>(sheets.size()) - 1, c};
            c -= s.G;
        } else {
            if (open && c + h <= s.H - s.T && !meets(row, c, h)) {
                Sheet_Extent& e = sheets.back();
                e.top = c + h;
                e.left = std::min(e.left, row.left);
                e.right = std::max(e.right, row.right);
            } else {
                c = s.T;
                sheets.push_back(Sheet_Extent{row.left, row.right, s.T, s.T + h});
                open = true;
            }
            places[i] = Row_Place{static_cast<long>(sheets.size()) - 1, c};
            c += h + s.G;
        }
    }
}

// ---- section formats: drawings in a grid of span cells ---------------------

void section_grid(const std::vector<long>& spans, long n, long m, std::vector<Cell_Part>& parts) {
    // A row has n cells, a sheet m rows, and the position carries over between drawings. With n 4,
    // m 2 and drawings of 6 and 3 spans, the first takes 4 cells and 2 in the next row, the second
    // 2 beside them and 1 on the next sheet.
    long sheet = -1, r = 0, k = 0;
    for (size_t d = 0; d < spans.size(); ++d) {
        long s = spans[d];
        long first = 0;
        if (sheet < 0 || r >= m) {
            ++sheet;
            r = 0;
            k = 0;
        }
        while (r < m && n - k > 0 && s > n - k) {
            const long f = n - k;
            parts.push_back(Cell_Part{d, first, f, sheet, r, k, false});
            ++r;
            if (r == m) {
                ++sheet;
                r = 0;
            }
            k = 0;
            first += f;
            s -= f;
        }
        Cell_Part part{d, first, s, sheet, r, k, false};
        k += s;
        if (k == n) {
            ++r;
            k = 0;
        }
        // With n and m at least 1 the loop above leaves no more spans than free cells, so this
        // stays false; it can be set when either is 0.
        part.overflow = k > n;
        parts.push_back(part);
    }
}

// ---- outlines -----------------------------------------------------------------

namespace {

// The edge's heights at x over the segments that cover it (a vertical step
// covers its x with both ends): lowest and highest. false when none covers x.
bool edge_at(const std::vector<MKT_Vector3d>& edge, double x, double tol, double& low, double& high) {
    bool any = false;
    low = std::numeric_limits<double>::max();
    high = -std::numeric_limits<double>::max();
    auto take = [&](double y) {
        low = std::min(low, y);
        high = std::max(high, y);
        any = true;
    };
    if (edge.size() == 1) {
        if (std::fabs(edge[0].x - x) <= tol) take(edge[0].y);
        return any;
    }
    for (size_t i = 1; i < edge.size(); ++i) {
        const MKT_Vector3d& a = edge[i - 1];
        const MKT_Vector3d& b = edge[i];
        const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        if (x < x0 - tol || x > x1 + tol) continue;
        if (x1 - x0 <= tol) {
            take(a.y);
            take(b.y);
            continue;
        }
        const double t = std::clamp((x - a.x) / (b.x - a.x), 0.0, 1.0);
        take(a.y + t * (b.y - a.y));
    }
    return any;
}

}  // namespace

bool vertical_rise(const std::vector<MKT_Vector3d>& upper, const std::vector<MKT_Vector3d>& lower, double tol,
                   double& rise) {
    if (upper.empty() || lower.empty()) return false;
    bool any = false;
    double best = std::numeric_limits<double>::max();
    // Between corners both edges are straight, so the gap is smallest at a corner of one or the
    // other, and the x of both lists are enough. An upper edge at 10 below a lower edge stepping
    // from 50 to 30 gives 20; an overlap gives a negative rise.
    auto at = [&](double x) {
        double ul, uh, ll, lh;
        if (!edge_at(upper, x, tol, ul, uh) || !edge_at(lower, x, tol, ll, lh)) return;
        best = std::min(best, ll - uh);
        any = true;
    };
    for (const MKT_Vector3d& p : upper) at(p.x);
    for (const MKT_Vector3d& p : lower) at(p.x);
    if (!any) return false;
    rise = best;
    return true;
}

}  // namespace nesting_layout
