/*
 * Lays out and draws a table of column drawings: column lines run across, floor groups down, and a
 * drawing sits in the cell its own column and row numbers name. update() is the centre: it
 * refreshes the group labels, sets the shared grid lines mo_X and mo_Y, has the drawings draw
 * themselves, and adds the grid, labels and summary. A drawing finds its cell through a locator
 * installed at program start, which reads those same lines, so they have to be set before it
 * draws. create_ACAD_entities() writes the result to DXF and Serialize() stores it.
 */
#include "CKT_DrawGrid_Column.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "CArchive.h"
#include "CDxfOut.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CKT_DrawColumns_Stack.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CMatrix.h"
#include "CStringArray.h"
#include "CVORN_FloorGroup.h"
#include "draw_text_table.h"
#include "reading_threads.h"
#include "text_codec.h"

IMPLEMENT_SERIAL(CKT_DrawGrid_Column, CKT_Draw, 0)

namespace {

// Entity kinds of the column controller's table that the table draws with.
enum : int {
    // The values are positions in the controller's attribute array, which inq_label_width()
    // indexes with them directly, so they have to stay in step with that array.
    kGridOuter = 1,
    kGridInner = 2,
    kTextColumnLine = 6,
    kTextFloorGroup = 7,
    kTextItemName = 8,
    kTextSummary = 15,
};

// Writes a 32-bit count and then the strings; load_names() reads the same layout back. A list too
// long for the signed count throws before anything is written.
void store_names(CArchive& ar, const std::vector<CString>& names) {
    if (names.size() > 0x7FFFFFFFu) throw CString("NG: too many names to store");
    ar << static_cast<int32_t>(names.size());
    for (const CString& s : names) ar << s;
}

void load_names(CArchive& ar, std::vector<CString>& names) {
    int32_t n = 0;
    ar >> n;
    if (n < 0) throw CString("NG: column table: negative name count");
    // The count comes from the archive, so it is checked before the vector is sized from it.
    ar.check_count(static_cast<uint32_t>(n), 1, "column table names");
    names.assign(static_cast<size_t>(n), CString());
    for (CString& s : names) ar >> s;
}

void store_numbers(CArchive& ar, const std::vector<double>& v) {
    if (v.size() > 0x7FFFFFFFu) throw CString("NG: too many grid lines to store");
    ar << static_cast<int32_t>(v.size());
    for (double d : v) ar << d;
}

void load_numbers(CArchive& ar, std::vector<double>& v) {
    int32_t n = 0;
    ar >> n;
    if (n < 0) throw CString("NG: column table: negative grid line count");
    // 8 is the size of one stored double, the counterpart of the 1 that load_names() passes for a
    // string.
    ar.check_count(static_cast<uint32_t>(n), 8, "column table grid lines");
    v.assign(static_cast<size_t>(n), 0.0);
    for (double& d : v) ar >> d;
}

// A block name DXF takes: the characters it refuses in names become '_'.
CString block_name(const CString& name) {
    // The work is done byte by byte. The cast to unsigned keeps bytes of 0x80 and above, as in
    // Chinese names, from looking like control characters, so they pass through unchanged.
    std::string s = name.str();
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::strchr("<>/\\\":;?*|=`", c)) c = '_';
    return CString(s.c_str());
}

// The table a drawing stands in, or null.
const CKT_DrawGrid_Column* table_of(const CKT_DrawColumns& drawing) {
    // Two steps up: a drawing's father is the list it is in, and the list's father is the table,
    // as the table's constructor sets it. A drawing in some other list gives null.
    const CRecord* list = drawing.get_father();
    return list ? dynamic_cast<const CKT_DrawGrid_Column*>(list->get_father()) : nullptr;
}

// A drawing in a table draws in its cell.
struct Cell_Locator_Registrar {
    // The constructor of the one global object installs the locator, so it is in place once the
    // static objects of this unit are set up. It returns false for a drawing outside a table or
    // outside the table's lines, and then leaves the cell untouched.
    Cell_Locator_Registrar() {
        column_cell_locator() = [](const CKT_DrawColumns& drawing, Column_Cell& cell) {
            const CKT_DrawGrid_Column* table = table_of(drawing);
            if (!table) return false;
            long c = 0, r = 0;
            drawing.inq_location(c, r);
            // set_lines() makes two lines more than the groups need, and the integer division
            // drops them: with six lines a group, three groups give 20 lines and 20 / 6 = 3.
            const size_t groups = table->get_y_lines().size() / CKT_DrawGrid_Column::kLinesPerGroup;
            // Column c lies between x lines c + 1 and c + 2, so the second of them has to exist.
            // The signs are tested first because the casts would turn a negative number into a
            // huge one.
            if (c < 0 || r < 0 || static_cast<size_t>(c) + 2 >= table->get_x_lines().size() ||
                static_cast<size_t>(r) >= groups)
                return false;
            const CVORN_Location_DrawColumns at = table->get_location(static_cast<int>(c), static_cast<int>(r));
            cell.x0 = at.md_X_Left;
            cell.x1 = at.md_X_Right;
            cell.y[0] = at.md_Y_Bottom;
            cell.y[1] = at.md_Y_Top;
            for (int i = 0; i < 6; ++i) cell.y[2 + i] = at.md_Row_Bottom[i];
            return true;
        };
    }
} g_Cell_Locator;

// The drawings drawn side by side, each into itself in its own cell of the
// table (the cells placed first): the same drawings as one thread draws.
void draw_side_by_side(const std::vector<CKT_DrawColumns*>& drawings) {
    // No more threads than drawings, so that none is started without work.
    const size_t threads = std::min(vorn::reading_threads(drawings.size(), 16), drawings.size());
    if (threads <= 1) {
        for (CKT_DrawColumns* drawing : drawings) drawing->update_drawing();
        return;
    }
    std::atomic<size_t> next{0};
    vorn::on_threads(threads, [&](size_t) {
        // The atomic counter hands out each index once, so no two threads draw the same drawing,
        // and a thread ends when its index passes the last one. The threads read the table's lines
        // through the locator at the same time, so the lines must not change until they are done.
        for (size_t k; (k = next++) < drawings.size();) drawings[k]->update_drawing();
    });
}

constexpr const char* kTitleBars = "主　　筋";
constexpr const char* kTitleSize = "斷面尺寸";

// Counters that name the DXF blocks, for the life of the program. Every
// table written counts, as a block or not; sheets written side by side
// (never as blocks) count theirs at once.
std::atomic<long> g_Table_Blocks{0};
std::atomic<long> g_Drawing_Blocks{0};

}  // namespace

// The text is as wide as its longest line, counted in display columns and scaled by the text size.
// "AB\nCDE" at size 2.0 gives 3 * 2.0 = 6.0. A null or empty text is one empty line and gives 0.
double column_text_width(const char* text, const CTALM_Entity_Attribute& kind) {
    const std::string all = text ? text : "";
    double longest = 0.0;
    for (size_t at = 0;;) {
        const size_t end = all.find('\n', at);
        const std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        longest = std::max(longest, static_cast<double>(vorn::display_width(line)));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return longest * kind.mf_TextSize1;
}

double summary_offset(const Column_Table_Sizes& sizes, const CTALM_Entity_Attribute& summary_kind) {
    return std::max(sizes.gap, static_cast<double>(summary_kind.mf_TextSize2));
}

// Gives the width a cell needs so that the drawing's texts and sections keep the gap on both
// sides, with x measured from 0 at the cell's left edge. The worse side counts for both, so the
// growth is symmetrical: at width 100 and gap 5, a text starting at -3 lacks 8 and the result is
// 116. As the lack starts at 0, the result is never below the width passed in.
double column_width_for_texts(const CKT_Draw& drawing, double width, double gap) {
    double lack = 0.0;
    for (const CKT_Draw::Primitive& p : drawing.get_primitives()) {
        if (p.points.empty()) continue;
        double x0 = 0.0, x1 = 0.0;
        if (p.kind == CKT_Draw::KIND_TEXT || p.kind == CKT_Draw::KIND_CTL_TEXT) {
            const CTALM_Entity_Attribute* a = drawing.inq_entity_attribute(p.attribute);
            if (!a) continue;
            const double w = column_text_width(drawing.inq_text(p), *a);
            // Placement codes 1..9: left, centre, right in threes.
            const long across = (a->ml_Placement - 1) / 3;
            // A text 12 wide at x = 50 runs from 44 to 56 with placement 5 (across is 1), and from
            // 38 to 50 with placement 8 (across is 2).
            x0 = p.points[0].x - (across == 1 ? w / 2.0 : across == 2 ? w : 0.0);
            x1 = x0 + w;
        } else if (p.kind == CKT_Draw::KIND_SECTION) {
            // For a section, values[0] is taken as half its width, to either side of its point.
            x0 = p.points[0].x - p.values[0];
            x1 = p.points[0].x + p.values[0];
        } else {
            continue;
        }
        lack = std::max({lack, gap - x0, x1 - (width - gap)});
    }
    return width + 2.0 * lack;
}

CKT_DrawGrid_Column::CKT_DrawGrid_Column() {
    mo_DrawColumns.set_name("柱表");
    // The link upwards that table_of() and a drawing's search for its cell depend on.
    mo_DrawColumns.set_father(this);
    mo_DrawColumns.set_TreeNodeType(32770);
    push_fields(&mo_DrawColumns, nullptr);
}

// Emptied in the body, while the table's names and lines still exist; the members go only after
// it.
CKT_DrawGrid_Column::~CKT_DrawGrid_Column() { mo_DrawColumns.empty(); }

// Both branches have to handle the same fields in the same order, base class first. The line count
// per group passes through an int32_t so that its stored size does not depend on the platform's
// long.
void CKT_DrawGrid_Column::Serialize(CArchive& ar) {
    CKT_Draw::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(ml_Lines_Per_FloorGroup);
        mo_DrawColumns.Serialize(ar);
        store_names(ar, mo_Names_FloorGroup);
        store_names(ar, mo_Names_ColumnLine);
        store_numbers(ar, mo_X);
        store_numbers(ar, mo_Y);
    } else {
        int32_t lines = 0;
        ar >> lines;
        ml_Lines_Per_FloorGroup = lines;
        mo_DrawColumns.Serialize(ar);
        load_names(ar, mo_Names_FloorGroup);
        load_names(ar, mo_Names_ColumnLine);
        load_numbers(ar, mo_X);
        load_numbers(ar, mo_Y);
    }
}

// Returns 0 for a record that is not a column drawing or that the list refuses. The record then
// still belongs to the caller; the callers here delete it.
int CKT_DrawGrid_Column::add_record(CRecord* record) {
    auto* drawing = dynamic_cast<CKT_DrawColumns*>(record);
    if (!drawing) return 0;
    return mo_DrawColumns.add_record(drawing) ? 1 : 0;
}

// Drops the table's own primitives and its drawings. The names and grid lines stay as they are.
void CKT_DrawGrid_Column::empty() {
    CKT_Draw::empty();
    mo_DrawColumns.empty();
}

long CKT_DrawGrid_Column::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    // Just this one notice is passed on to the drawings, matched without regard to case. Their
    // return values are ignored.
    if (what && CString(what).CompareNoCase("System_PreDestory") == 0) {
        // A copy: a drawing's notification may touch the list.
        const std::vector<CKT_DrawColumns*> drawings = mo_DrawColumns.get_list();
        for (CKT_DrawColumns* drawing : drawings) drawing->record_notify(what, p, q, item);
    }
    return 0;
}

// Climbs the chain of fathers and takes the nearest controller. Null means the table stands
// outside one, which update() and inq_label_width() answer with initial parameters.
CKT_DrawCtl_Column* CKT_DrawGrid_Column::get_DrawCtl_Column() const {
    for (CRecord* r = get_father(); r; r = r->get_father())
        if (auto* control = dynamic_cast<CKT_DrawCtl_Column*>(r)) return control;
    return nullptr;
}

// ---- contents ------------------------------------------------------------------

void CKT_DrawGrid_Column::add_columns_stack(long col, CKT_DrawColumns_Stack* stack) {
    // Takes the drawings over from the stack, which is left without them. The new name goes to the
    // end of the list, and names are matched to columns by position, so col has to be the index
    // that name receives. The drawings keep their rows.
    if (!stack) return;
    mo_Names_ColumnLine.push_back(stack->get_name());
    // Copied before the stack's list lets go of them, since the loop below still needs the
    // pointers.
    const std::vector<CKT_DrawColumns*> drawings = stack->get_List_DrawColumns().get_list();
    stack->get_List_DrawColumns().rem_records();
    for (CKT_DrawColumns* drawing : drawings) {
        drawing->set_col(static_cast<short>(col));
        if (!add_record(drawing)) delete drawing;
    }
}

// Moves the columns from first onwards to the end of the other table and returns how many names
// went. Rows are left alone, so both tables need the same floor groups in the same order. The grid
// lines of neither table are adjusted here; update() sets them anew.
long CKT_DrawGrid_Column::move_columns(long first, CKT_DrawGrid_Column& other) {
    const long count = static_cast<long>(mo_Names_ColumnLine.size());
    if (first < 0 || first >= count || &other == this) return 0;
    // Taken before the names are appended, as it is the index the first moved column gets in the
    // other table.
    const long base = static_cast<long>(other.mo_Names_ColumnLine.size());
    other.mo_Names_ColumnLine.insert(other.mo_Names_ColumnLine.end(), mo_Names_ColumnLine.begin() + first,
                                     mo_Names_ColumnLine.end());
    mo_Names_ColumnLine.resize(static_cast<size_t>(first));
    // The list is let go of at once and the drawings that stay are taken
    // back in their order: a table's tail leaves in one pass, not one
    // search of the list a drawing.
    const std::vector<CKT_DrawColumns*> drawings = mo_DrawColumns.get_list();
    std::vector<CKT_DrawColumns*> moved;
    mo_DrawColumns.rem_records();
    for (CKT_DrawColumns* drawing : drawings) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (c < first) {
            if (!mo_DrawColumns.add_record(drawing)) delete drawing;
            continue;
        }
        // Shifts the column number to its place in the other table: with first = 3 and two columns
        // already there, column 4 becomes 4 - 3 + 2 = 3.
        drawing->set_col(static_cast<short>(c - first + base));
        moved.push_back(drawing);
    }
    for (CKT_DrawColumns* drawing : moved)
        if (!other.add_record(drawing)) delete drawing;
    return count - first;
}

// Searches the list from its start. Where two drawings claim one cell the first is returned, and
// an empty cell gives null.
CKT_DrawColumns* CKT_DrawGrid_Column::get_DrawColumns(long col, long row) const {
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (c == col && r == row) return drawing;
    }
    return nullptr;
}

// Replaces the contents of v with the drawings of one column, in list order rather than by row,
// and returns their number.
long CKT_DrawGrid_Column::DrawColumns_get_col(long col, std::vector<CKT_DrawColumns*>& v) const {
    v.clear();
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (c == col) v.push_back(drawing);
    }
    return static_cast<long>(v.size());
}

long CKT_DrawGrid_Column::DrawColumns_get_row(long row, std::vector<CKT_DrawColumns*>& v) const {
    v.clear();
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (r == row) v.push_back(drawing);
    }
    return static_cast<long>(v.size());
}

double CKT_DrawGrid_Column::DrawColumn_get_col_width(long col) const {
    std::vector<CKT_DrawColumns*> v;
    DrawColumns_get_col(col, v);
    double w = 0.0;
    for (CKT_DrawColumns* d : v) w = std::max(w, d->get_dimension_w());
    return w;
}

double CKT_DrawGrid_Column::DrawColumn_get_row_height(long row) const {
    std::vector<CKT_DrawColumns*> v;
    DrawColumns_get_row(row, v);
    double h = 0.0;
    for (CKT_DrawColumns* d : v) h = std::max(h, d->get_dimension_h());
    return h;
}

// Finds the widest drawing of each column and the highest of each row in one pass over the list.
// The vectors are resized, not cleared, so values already in them act as lower bounds; update()
// passes empty ones.
void CKT_DrawGrid_Column::DrawColumn_get_wh(std::vector<double>& w, std::vector<double>& h) const {
    w.resize(mo_Names_ColumnLine.size(), 0.0);
    h.resize(mo_Names_FloorGroup.size(), 0.0);
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        // A drawing outside the table's lines and groups widens nothing.
        if (c >= 0 && c < static_cast<long>(w.size())) w[static_cast<size_t>(c)] = std::max(w[static_cast<size_t>(c)], drawing->get_dimension_w());
        if (r >= 0 && r < static_cast<long>(h.size())) h[static_cast<size_t>(r)] = std::max(h[static_cast<size_t>(r)], drawing->get_dimension_h());
    }
}

// Appends to both arrays, so the caller passes empty ones if it wants these names alone.
void CKT_DrawGrid_Column::get_names(CStringArray& lines, CStringArray& groups) const {
    for (const CString& s : mo_Names_ColumnLine) lines.Add(s);
    for (const CString& s : mo_Names_FloorGroup) groups.Add(s);
}

// ---- cells ---------------------------------------------------------------------

CVORN_Location_DrawColumns CKT_DrawGrid_Column::get_location(int col, int row) const {
    CVORN_Location_DrawColumns at;
    const size_t xl = static_cast<size_t>(col) + 1, xr = static_cast<size_t>(col) + 2;
    const size_t yt = static_cast<size_t>(kLinesPerGroup) * static_cast<size_t>(row) + 1;
    const size_t yb = yt + kLinesPerGroup;
    if (col < 0 || row < 0 || xr >= mo_X.size() || yb >= mo_Y.size()) return at;
    at.md_X_Left = mo_X[xl];
    at.md_X_Right = mo_X[xr];
    at.md_Y_Top = mo_Y[yt];
    at.md_Y_Bottom = mo_Y[yb];
    // The six row bottoms follow the top line directly, and the last of them is the bottom of the
    // cell itself.
    for (size_t i = 0; i < 6; ++i) at.md_Row_Bottom[i] = mo_Y[yt + 1 + i];
    return at;
}

void CKT_DrawGrid_Column::get_location_cell(int col, int row, MKT_Vector2d& a, MKT_Vector2d& b) const {
    const CVORN_Location_DrawColumns at = get_location(col, row);
    // a becomes the lower left corner and b the upper right one.
    a.set(at.md_X_Left, at.md_Y_Bottom);
    b.set(at.md_X_Right, at.md_Y_Top);
}

void CKT_DrawGrid_Column::get_rect(int col, int row, MKT_Vector3d& a, MKT_Vector3d& b) {
    MKT_Vector2d p, q;
    get_location_cell(col, row, p, q);
    CMatrix m;
    get_transform(m);
    // Just the two opposite corners are mapped, from table coordinates through the table's
    // transform.
    a = m.map_pt(MKT_Vector3d(p.x, p.y, 0.0));
    b = m.map_pt(MKT_Vector3d(q.x, q.y, 0.0));
}

// ---- labels --------------------------------------------------------------------

void CKT_DrawGrid_Column::update_labels_FloorGroup(std::vector<CVORN_FloorGroup>* groups) {
    // A group whose stories give no title (no story labels, a format that
    // did not fit) is labelled by its story names.
    auto label = [](const CVORN_FloorGroup& g) {
        const CString title = vorn::column_drawings::floor_group_title(g);
        return title.IsEmpty() ? g.inq_name("~", 1) : title;
    };
    if (groups) {
        mo_Names_FloorGroup.clear();
        for (const CVORN_FloorGroup& g : *groups) mo_Names_FloorGroup.push_back(label(g));
        return;
    }
    // Each row's stories, highest first.
    std::vector<std::vector<CKT_Floor*>> rows(mo_Names_FloorGroup.size());
    std::vector<CKT_Floor*> stories;
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (r < 0 || r >= static_cast<long>(rows.size())) continue;
        std::vector<CKT_Floor*>& list = rows[static_cast<size_t>(r)];
        stories.clear();
        drawing->get_floors(stories);
        for (CKT_Floor* story : stories) {
            // Drawings side by side in a row share stories, so a story already in the row's list
            // is not entered twice.
            if (!story || std::find(list.begin(), list.end(), story) != list.end()) continue;
            auto at = std::find_if(list.begin(), list.end(), [&](CKT_Floor* s) {
                return s->get_mdElevation() < story->get_mdElevation();
            });
            // Inserting before the first lower story keeps the list sorted: elevations 3, 9, 6
            // arrive and the list goes from 3 to 9, 3 and then 9, 6, 3. Stories of equal elevation
            // stay in order of arrival.
            list.insert(at, story);
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].empty()) {
            // A row without stories still needs a label, because labels are matched to rows by
            // position.
            mo_Names_FloorGroup[r] = "?~?";
            continue;
        }
        CVORN_FloorGroup group;
        group.get_floors() = rows[r];
        mo_Names_FloorGroup[r] = label(group);
    }
}

// ---- drawing -------------------------------------------------------------------

void CKT_DrawGrid_Column::copy(CRecord* other) {
    auto* from = dynamic_cast<CKT_DrawGrid_Column*>(other);
    // Another kind of record, or the table itself, changes nothing.
    if (!from || from == this) return;
    CKT_Draw::copy(other);
    ml_Lines_Per_FloorGroup = from->ml_Lines_Per_FloorGroup;
    mo_Names_FloorGroup = from->mo_Names_FloorGroup;
    mo_Names_ColumnLine = from->mo_Names_ColumnLine;
    mo_X = from->mo_X;
    mo_Y = from->mo_Y;
}

// Rebuilds the whole table from its names and drawings. The order matters: labels come before the
// widths measured from them, lines before the drawings that look up their cells, and the grid
// last, once the widths are final.
long CKT_DrawGrid_Column::update() {
    CKT_DrawCtl_Column* control = get_DrawCtl_Column();
    // The base class's version on purpose: it clears the table's own primitives, while this
    // class's empty() would also drop the drawings.
    CKT_Draw::empty();
    if (control) set_entity_attributes(&control->get_array_entity_attribute());
    // A table outside a controller has no parameters: the initial ones.
    static const CKT_DrawColumns_Parameters kInitial;
    const CKT_DrawColumns_Parameters& P = control ? control->get_Parameters() : kInitial;
    const Column_Table_Sizes S = P.table_sizes(control);

    update_labels_FloorGroup(nullptr);
    const size_t C = mo_Names_ColumnLine.size(), R = mo_Names_FloorGroup.size();
    ml_Lines_Per_FloorGroup = kLinesPerGroup;
    std::vector<double> w, h;
    DrawColumn_get_wh(w, h);

    const double label_w = inq_label_width();
    // A column holds its sections with their margins and its names.
    std::vector<double> widths(C, 0.0);
    for (size_t c = 0; c < C; ++c) {
        // The larger of the section with both margins and the smallest column width. A section 60
        // wide with margins of 10 gives 80 where the minimum is 70.
        widths[c] = std::max(2.0 * S.x_indent + w[c], S.column_w);
        const CTALM_Entity_Attribute* a = inq_entity_attribute(kTextColumnLine);
        if (a) widths[c] = std::max(widths[c], column_text_width(mo_Names_ColumnLine[c].GetString(), *a) + 2.0 * S.gap);
    }
    set_lines(S, label_w, widths, h);

    // The drawings in their cells (their bars from their members one by
    // one, then drawn side by side); a column whose texts do not fit widens
    // by what they need on either side, and the drawings are drawn again.
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        // The attributes are set before anything is drawn, since the measuring below looks up text
        // sizes and placements through them.
        if (control) drawing->set_entity_attributes(&control->get_array_entity_attribute());
        drawing->update_rebar();
    }
    draw_side_by_side(mo_DrawColumns.get_list());
    // Starts from the present widths and only grows. Several drawings of one column each measure
    // against the width they were drawn at, and the largest need wins.
    std::vector<double> needed = widths;
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (c < 0 || static_cast<size_t>(c) >= C) continue;
        const size_t k = static_cast<size_t>(c);
        needed[k] = std::max(needed[k], column_width_for_texts(*drawing, widths[k], S.gap));
    }
    // Exact comparison is right here: an untouched width is a plain copy. Columns to the right of
    // a widened one shift as well, so the second pass draws the whole list again. Widths are not
    // measured a second time.
    if (needed != widths) {
        set_lines(S, label_w, needed, h);
        draw_side_by_side(mo_DrawColumns.get_list());
    }
    // The line under the header, read after the last set_lines(). The summary text is placed from
    // it.
    const double T = mo_Y[1];

    // Grid: the outline with the outer kind, the lines inside with the
    // inner kind. Without the inner lines of each group, a group keeps the
    // line above its section-size row and its bottom line.
    std::vector<double> ys;
    if (P.mb_Draw_Inner_HLines) {
        ys = mo_Y;
    } else {
        ys = {mo_Y[0], mo_Y[1]};
        for (size_t r = 0; r < R; ++r) {
            ys.push_back(mo_Y[kLinesPerGroup * r + 6]);
            ys.push_back(mo_Y[kLinesPerGroup * r + 7]);
        }
    }
    const double left = mo_X.front(), right = mo_X.back(), top = mo_Y.front(), bottom = mo_Y.back();
    push_attribute(kGridOuter);
    // Five points, the first repeated at the end to close the outline.
    push_ply(5, {left, bottom, right, bottom, right, top, left, top, left, bottom});
    push_attribute(kGridInner);
    for (size_t i = 1; i + 1 < mo_X.size(); ++i) push_seg(mo_X[i], top, mo_X[i], bottom);
    // The first and last lines are left out because the outline already covers them.
    for (size_t i = 1; i + 1 < ys.size(); ++i) push_seg(left, ys[i], right, ys[i]);
    if (P.mb_Draw_Mark_On_Empty_Cell) draw_mark_on_empty_cell(kGridInner);
    // The diagonal of the corner cell, where the header meets the label column. It takes the inner
    // kind, which draw_mark_on_empty_cell() also leaves set.
    push_seg(mo_X[0], mo_Y[0], mo_X[1], mo_Y[1]);

    // Column-line names in the header.
    push_attribute(kTextColumnLine);
    // Names are centred between the two x lines of their column, and at half the header's height.
    for (size_t c = 0; c < C; ++c)
        push_text((mo_X[c + 1] + mo_X[c + 2]) / 2.0, (mo_Y[0] + mo_Y[1]) / 2.0, mo_Names_ColumnLine[c].GetString());

    // Label column.
    const double u = (mo_X[0] + mo_X[1]) / 2.0;
    for (size_t r = 0; r < R; ++r) {
        // An index into mo_Y here, hiding the y value of the same name above. middle(i) is halfway
        // down row i of the group: row 0 holds the group's label, 1 the main bars, 2 to 4 the
        // stirrups and 5 the section size.
        const size_t top = kLinesPerGroup * r + 1;
        auto middle = [&](size_t i) { return (mo_Y[top + i] + mo_Y[top + i + 1]) / 2.0; };
        push_attribute(kTextFloorGroup);
        push_ctl_text(kTextFloorGroup, u, middle(0), mo_Names_FloorGroup[r].GetString());
        // The item titles then stand in the cells, so the label column gets the group name alone.
        if (P.mb_Stirrup_Title_At_Each_Cell) continue;
        push_attribute(kTextItemName);
        push_ctl_text(kTextItemName, u, middle(1), kTitleBars);
        push_ctl_text(kTextItemName, u, middle(2), P.mo_Title_Stirrups[0].GetString());
        push_ctl_text(kTextItemName, u, middle(3), P.mo_Title_Stirrups[1].GetString());
        push_ctl_text(kTextItemName, u, middle(4), P.mo_Title_Stirrups[2].GetString());
        push_ctl_text(kTextItemName, u, middle(5), kTitleSize);
    }

    // Summary of the column lines per group, right of the table, clear of
    // its outline, one text per cell.
    std::vector<CString> lines;
    create_table_DrawSpan(0, ", ", 5, lines);
    CString summary;
    // Line breaks go between the lines and not after the last, so the text does not end in an
    // empty line.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) summary += "\n";
        summary += lines[i];
    }
    push_attribute(kTextSummary);
    const CTALM_Entity_Attribute* summary_kind = inq_entity_attribute(kTextSummary);
    const double offset = summary_kind ? summary_offset(S, *summary_kind) : S.gap;
    push_text_table(*this, mo_X.back() + offset, T, summary.GetString());
    return 1;
}

// Starts from the standard label width and widens it for the longest text of the label column plus
// a gap on both sides. It measures the labels as they stand, so update() refreshes them first.
double CKT_DrawGrid_Column::inq_label_width() const {
    CKT_DrawCtl_Column* control = get_DrawCtl_Column();
    static const CKT_DrawColumns_Parameters kInitial;
    const CKT_DrawColumns_Parameters& P = control ? control->get_Parameters() : kInitial;
    const Column_Table_Sizes S = P.table_sizes(control);
    double label_w = S.label_w;
    auto widen_for = [&](long kind, const char* text) {
        const CTALM_Entity_Attribute* a = inq_entity_attribute(kind);
        // The controller's attributes take precedence over the table's own, which update() fills
        // from them, so the width can be asked for before the table has been drawn. Without an
        // attribute the text does not widen the column.
        if (control && kind < static_cast<long>(control->get_array_entity_attribute().size()))
            a = &control->get_array_entity_attribute()[static_cast<size_t>(kind)];
        if (a) label_w = std::max(label_w, column_text_width(text, *a) + 2.0 * S.gap);
    };
    for (const CString& name : mo_Names_FloorGroup) widen_for(kTextFloorGroup, name.GetString());
    // The same condition under which update() writes these titles into the label column; the two
    // have to agree.
    if (!P.mb_Stirrup_Title_At_Each_Cell) {
        widen_for(kTextItemName, kTitleBars);
        widen_for(kTextItemName, kTitleSize);
        for (const CString& title : P.mo_Title_Stirrups) widen_for(kTextItemName, title.GetString());
    }
    return label_w;
}

// Sets the lines from the sizes: x runs right from 0 through the label column and the columns, y
// runs down from the header's top. There are two more x lines than columns, and two more y lines
// than the groups have rows.
void CKT_DrawGrid_Column::set_lines(const Column_Table_Sizes& S, double label_w, const std::vector<double>& widths,
                                    const std::vector<double>& h) {
    const size_t C = widths.size(), R = h.size();
    mo_X.assign(C + 2, 0.0);
    mo_Y.assign(kLinesPerGroup * R + 2, 0.0);
    double T = 0.0;
    for (size_t r = 0; r < R; ++r) T += S.group_height(h[r]);
    mo_X[0] = 0.0;
    mo_X[1] = label_w;
    for (size_t c = 0; c < C; ++c) mo_X[c + 2] = mo_X[c + 1] + widths[c];
    mo_Y[0] = T;
    mo_Y[1] = T - S.header;
    for (size_t r = 0; r < R; ++r) {
        double heights[6];
        S.group_rows(h[r], heights);
        for (size_t i = 0; i < 6; ++i) {
            const size_t k = kLinesPerGroup * r + 2 + i;
            // Each line hangs from the one before it, so a group's first row starts at the bottom
            // of the group above, or at the header's lower line for the first group.
            mo_Y[k] = mo_Y[k - 1] - heights[i];
        }
    }
    const double lowest = mo_Y.back();
    for (double& y : mo_Y) y -= lowest;
}

void CKT_DrawGrid_Column::draw_mark_on_empty_cell(unsigned attribute) {
    const size_t C = mo_Names_ColumnLine.size(), R = mo_Names_FloorGroup.size();
    // One flag per cell, stored column by column: with three rows, column 2 and row 1 is entry 2 *
    // 3 + 1 = 7. Drawings outside the table mark nothing.
    std::vector<char> filled(C * R, 0);
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (c >= 0 && r >= 0 && static_cast<size_t>(c) < C && static_cast<size_t>(r) < R)
            filled[static_cast<size_t>(c) * R + static_cast<size_t>(r)] = 1;
    }
    push_attribute(attribute);
    CKT_DrawCtl_Column* control = get_DrawCtl_Column();
    const bool inner = control ? control->get_Parameters().mb_Draw_Inner_HLines != 0 : true;
    std::vector<float>& numbers = get_Array_Boundary_Ply_Point();
    for (size_t c = 0; c < C; ++c)
        for (size_t r = 0; r < R; ++r) {
            if (filled[c * R + r]) continue;
            const CVORN_Location_DrawColumns at = get_location(static_cast<int>(c), static_cast<int>(r));
            // With inner lines the mark covers the cell's first row; without them it reaches down
            // to the line above the section-size row, the next line drawn in that case.
            const double low = inner ? at.md_Row_Bottom[0] : at.md_Row_Bottom[4];
            // Two corners as x, y pairs, lower left first, appended ahead of the primitive pushed
            // for the same cell.
            for (double v : {at.md_X_Left, low, at.md_X_Right, at.md_Y_Top}) numbers.push_back(static_cast<float>(v));
            push_ctl(2, 2, 0, nullptr);
        }
}

// Builds text lines that list the columns of each floor group, per_line names to a line, padded so
// that names stand under each other. Names follow the order of the drawing list, and a group
// without drawings gets no line.
void CKT_DrawGrid_Column::create_table_DrawSpan(long, const char* separator, long per_line,
                                                std::vector<CString>& out) const {
    out.clear();
    // Keeps the modulo and the loop step below from being zero.
    if (per_line < 1) per_line = 1;
    const size_t k = static_cast<size_t>(per_line);
    const size_t R = mo_Names_FloorGroup.size();
    std::vector<std::vector<CString>> rows(R);
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        if (r < 0 || static_cast<size_t>(r) >= R) continue;
        // A drawing outside the table's columns is listed under its own name.
        rows[static_cast<size_t>(r)].push_back(c >= 0 && static_cast<size_t>(c) < mo_Names_ColumnLine.size()
                                                   ? mo_Names_ColumnLine[static_cast<size_t>(c)]
                                                   : drawing->get_name());
    }
    // Lengths as the stored (code page 950) text counts them: a Chinese
    // character counts two.
    auto bytes = [](const CString& s) { return static_cast<size_t>(vorn::display_width(s.str())); };
    size_t w0 = 0;
    for (const CString& label : mo_Names_FloorGroup) w0 = std::max(w0, bytes(label));
    // One more than the longest label, so at least one blank follows the colon. For the labels
    // "2F~4F" and "RF" this is 6: "RF:" gets four blanks and its names start after 7 characters,
    // as do those of "2F~4F:" with its single blank.
    w0 += 1;
    std::vector<size_t> wp(k, 0);
    // One width per position in a line, shared by all groups: with five to a line, the sixth name
    // falls under the first.
    for (const std::vector<CString>& names : rows)
        for (size_t i = 0; i < names.size(); ++i) wp[i % k] = std::max(wp[i % k], bytes(names[i]));

    const std::string sep = separator ? separator : "";
    for (size_t r = 0; r < R; ++r) {
        const std::vector<CString>& names = rows[r];
        if (names.empty()) continue;
        for (size_t first = 0; first < names.size(); first += k) {
            std::string line;
            if (first == 0) {
                const size_t len = bytes(mo_Names_FloorGroup[r]);
                line = std::string(mo_Names_FloorGroup[r].GetString()) + ":" + std::string(w0 - len, ' ');
            } else {
                // As long as a label with its colon and padding, so that continued names line up
                // with the first line.
                line = std::string(w0 + 1, ' ');
            }
            const size_t last = std::min(names.size(), first + k);
            for (size_t i = first; i < last; ++i) {
                line += names[i].GetString();
                // The padding comes after the separator, and the last name of a line gets neither.
                // A position's width is the maximum over its names, so the unsigned difference
                // cannot wrap.
                if (i + 1 < last) line += sep + std::string(wp[i - first] - bytes(names[i]), ' ');
            }
            out.emplace_back(line.c_str());
        }
    }
}

// ---- DXF -----------------------------------------------------------------------

int CKT_DrawGrid_Column::create_ACAD_entities(CDxfOut& out, double* origin, int blocks, CMatrix* matrix) {
    // The table's own lines and texts are written directly, with block output off whatever the
    // caller asked for; the blocks below hold the drawings.
    CKT_Draw::create_ACAD_entities(out, origin, 0, matrix);
    // The drawings stand in table coordinates: the table's place on its
    // sheet (its starting point, or the origin given) moves them.
    const MKT_Vector2d start = get_starting_point();
    // An origin passed in replaces the starting point and is not added to it.
    const double ox = origin ? origin[0] : start.x, oy = origin ? origin[1] : start.y;
    CMatrix placed = (matrix ? *matrix : CMatrix()) * CMatrix::translation(MKT_Vector3d(ox, oy, 0.0));
    // The table's own transform is the last factor on the right, after the caller's matrix and the
    // table's place, and is left out if the table has none.
    CMatrix own;
    if (get_transform_this(own)) placed = placed * own;
    const long table_number = ++g_Table_Blocks;
    if (!blocks) {
        // No origin is passed on, because the matrix already holds the table's place.
        for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) drawing->create_ACAD_entities(out, nullptr, 0, &placed);
        return 1;
    }
    // The writer keeps blocks side by side: each drawing's block is defined
    // first, then the table's block inserts them.
    const MKT_Vector3d zero(0.0, 0.0, 0.0);
    std::vector<CString> names;
    for (CKT_DrawColumns* drawing : mo_DrawColumns.get_list()) {
        const long drawing_number = ++g_Drawing_Blocks;
        long c = 0, r = 0;
        drawing->inq_location(c, r);
        const CString group = r >= 0 && static_cast<size_t>(r) < mo_Names_FloorGroup.size()
                                  ? mo_Names_FloorGroup[static_cast<size_t>(r)]
                                  : CString();
        CString name;
        // The running number keeps names apart even where drawings share name and group, or where
        // block_name() turns different characters into the same '_'. Drawing "C1" of group "2F~3F"
        // with number 7 becomes "C1 2F~3F-7".
        name.Format("%s %s-%ld", drawing->get_name().GetString(), group.GetString(), drawing_number);
        name = block_name(name);
        out.block_open(name.GetString(), zero);
        drawing->create_ACAD_entities(out, nullptr, blocks, &placed);
        out.block_close();
        // The cleaned name is kept, since the insertions below have to use the name the block was
        // opened with.
        names.push_back(name);
    }
    CString table_block;
    table_block.Format("%s-%ld", get_name().GetString(), table_number);
    table_block = block_name(table_block);
    out.block_open(table_block.GetString(), zero);
    // Inserted at zero and at scale 1, because the matrix has already put the drawings in their
    // final place; an offset here would move them twice. The same holds for the table's block.
    for (const CString& name : names) out.insert_block(name.GetString(), zero, 1.0, 1.0, 0.0, "0");
    out.block_close();
    out.insert_block(table_block.GetString(), zero, 1.0, 1.0, 0.0, "0");
    return 1;
}
