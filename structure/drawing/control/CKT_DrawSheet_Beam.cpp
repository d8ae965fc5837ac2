/*
 * Keeps a sheet of beam drawings current: its frame, the list of its span names, the order its
 * drawings are read in, its menus and its DXF output. The sheet's size, margins, text kinds and
 * list method come from the controller found among its ancestors; without one the frame stays
 * empty and there is no list. An update runs the drawings first, then redraws the frame, whose
 * list is made by turning the drawings into plain span_table records and laying those out. The
 * list is computed anew on each request, while the export writes the frame as last drawn, so an
 * update has to come before it.
 */
#include "CKT_DrawSheet_Beam.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "CDxfOut.h"
#include "floor_groups.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CVORN_FloorGroup.h"
#include "CKT_Floor.h"
#include "CMatrix.h"
#include "CVORN_MenuItem.h"
#include "nesting_layout.h"
#include "ascii_text.h"
#include "display_sink.h"
#include "draw_text_table.h"

IMPLEMENT_SERIAL(CKT_DrawSheet_Beam, CKT_DrawSheet, 0)

namespace {

// One of the record's standard menu items, when it knows the key.
void standard(CRecord* record, const char* key, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    if (record && record->Menuitem_append1(key, item)) items.push_back(item);
}

// A command item: enabled, shown, for no record in particular.
CVORN_MenuItem command(const char* label, const char* name, const char* arguments) {
    CVORN_MenuItem item(label, name, arguments);
    item.mu_State = 0;
    item.mu_Shown = 1;
    item.mp_Record = nullptr;
    return item;
}


// The floor-group text of a drawing and the names of its spans: for a
// drawing of the model the name of its floor group and each span's drawing
// name (with mark after the spans whose first mark is set, when given);
// otherwise the spans' own names, a leading "<group> " or "...FL" part
// taken off the first as the group text.
void drawing_names(const CKT_DrawBeams& d, CString& group, std::vector<CString>& names, const char* mark) {
    // This default stays when a model drawing has no floor group, and when the first span of
    // another drawing has neither a blank nor "FL" in its name.
    group = "?F";
    names.clear();
    std::vector<CKT_DrawSpan*> spans;
    d.get_DrawSpans(spans);
    // The mark is applied in this branch alone, so spans of drawings that are not from the model
    // come out unmarked even when a mark is given.
    if (d.is_from_model()) {
        CVORN_FloorGroup* fg = nullptr;
        d.floorgroup_inq(fg);
        if (fg) group = fg->get_name();
        for (CKT_DrawSpan* span : spans) {
            CString name = span->get_draw_name(0);
            if (mark && span->mark_get(1)) name += mark;
            names.push_back(name);
        }
        return;
    }
    for (size_t i = 0; i < spans.size(); ++i) {
        // Trimmed first, because a leading blank would otherwise be taken for the one that ends
        // the group part. "2F B1" gives group "2F" and name "B1"; "3flB2" gives "3fl" and "B2".
        const std::string name(trim_text(spans[i]->get_name().view(), " \t"));
        // Used only to find "FL" in either letter case. The position found is then applied to the
        // name itself, so both strings must have the same length.
        const std::string upper = upper_ascii(name);
        const size_t blank = name.find(' ');
        const size_t fl = upper.find("FL");
        // The blank is tested before "FL", so "3FL B2" splits at the blank into "3FL" and "B2" and
        // the name keeps no leading blank. The prefix comes off every span's name, but only the
        // first span sets the group.
        if (blank != std::string::npos) {
            if (i == 0) group = CString(name.substr(0, blank).c_str());
            names.emplace_back(name.substr(blank + 1).c_str());
        } else if (fl != std::string::npos) {
            if (i == 0) group = CString(name.substr(0, fl + 2).c_str());
            names.emplace_back(name.substr(fl + 2).c_str());
        } else {
            names.emplace_back(name.c_str());
        }
    }
}

// The drawing's extent on the sheet: its lines and polylines from its
// starting point; a drawing that has drawn none yet stands for its spans
// from the starting point, their lengths along and their greatest depth
// down.
MKT_RangeUV drawing_box(const CKT_Draw& d) {
    MKT_RangeUV box;
    const MKT_Vector2d start = d.get_starting_point();
    // Primitive points are relative to the drawing's starting point, so the start is added to each
    // to get sheet coordinates. Texts and other kinds do not count: a drawing holding only those
    // takes the estimate below.
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.kind == CKT_Draw::KIND_SEG || p.kind == CKT_Draw::KIND_PLY)
            for (const MKT_Vector2d& q : p.points) box.add(MKT_Vector2d(q.x + start.x, q.y + start.y));
    if (!box.is_empty()) return box;
    double length = 0.0, depth = 0.0;
    // A drawing of another type keeps length and depth at zero, and its box shrinks to the
    // starting point.
    if (auto* beams = dynamic_cast<const CKT_DrawBeams*>(&d)) {
        std::vector<CKT_DrawSpan*> spans;
        beams->get_DrawSpans(spans);
        for (CKT_DrawSpan* span : spans) {
            length += span->get_Length_C2C();
            depth = std::max(depth, span->get_depth());
        }
    }
    box.add(start);
    // Sheet y grows upward, so the depth is subtracted. With a start of (10, 200) and spans 600
    // and 400 long, 50 and 70 deep, the box runs from (10, 130) to (1010, 200).
    box.add(MKT_Vector2d(start.x + length, start.y - depth));
    return box;
}

}  // namespace

CKT_DrawSheet_Beam::CKT_DrawSheet_Beam() = default;

CKT_DrawCtl_Beam* CKT_DrawSheet_Beam::get_DrawCtl_Beam() const {
    // The static cast relies on get_ancestor answering either null or a record of the class asked
    // for.
    return static_cast<CKT_DrawCtl_Beam*>(get_ancestor(RUNTIME_CLASS(CKT_DrawCtl_Beam)));
}

int CKT_DrawSheet_Beam::add_record(CRecord* record) {
    // The cast of a null record is null too, so null is turned down with 0 like a record of a
    // wrong type.
    return dynamic_cast<CKT_DrawBeams*>(record) ? CKT_DrawSheet::add_record(record) : 0;
}

void CKT_DrawSheet_Beam::get_DrawBeams(std::vector<CKT_DrawBeams*>& out) const {
    for (CRecord* child : get_drawings())
        if (auto* d = dynamic_cast<CKT_DrawBeams*>(child)) out.push_back(d);
}

long CKT_DrawSheet_Beam::update() {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    // The drawings go before the frame, because the list in the frame is laid out from the boxes
    // of what they have drawn.
    for (CKT_DrawBeams* d : drawings) d->update();
    update_frame();
    return 1;
}

void CKT_DrawSheet_Beam::update_frame() {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    CKT_DrawCtl_Beam* control = get_DrawCtl_Beam();
    CKT_Draw& frame = get_rect();
    // Emptied before the controller is looked at, so a sheet without one keeps no stale frame or
    // list.
    frame.empty();
    if (!control) return;
    control->cal_sheet_location(this);
    const double w = control->get_dimension().x, h = control->get_dimension().y;
    frame.set_entity_attributes(&control->get_array_entity_attribute());
    frame.push_attribute(CKT_DrawCtl_Beam::ENTITY_SHEET_BOUNDARY);
    frame.push_rect(0, 0.0, 0.0, w, h);

    // The table format: the sheet is one beam table, its grid the sheet's.
    const bool table = !drawings.empty() && drawings.front()->get_format_drawing() == CKT_DrawBeams::FORMAT_TABLE;
    // The first drawing alone decides the format, and its floor group names the whole table, so a
    // table sheet is expected to hold drawings of one format and one group.
    if (table) TableMOLP_draw_grid(drawings.front()->get_name_FloorGroup());

    const Summary summary = get_summary();
    if (!summary.text.IsEmpty()) {
        // Has to be pushed again here: the boundary or the table grid has left its own kind as the
        // current one.
        frame.push_attribute(CKT_DrawCtl_Beam::ENTITY_TEXT_SUMMARY);
        push_text_table(frame, summary.at.x, summary.at.y, summary.text.GetString());
    }
}

CKT_DrawSheet_Beam::Summary CKT_DrawSheet_Beam::get_summary() {
    Summary summary;
    CKT_DrawCtl_Beam* control = get_DrawCtl_Beam();
    if (!control) return summary;
    const long method = control->get_Parameters().Summery_Method;
    std::vector<CString> lines;
    // Method 1 separates names with a bare comma, the others with a comma and a blank; five is the
    // number of names a line.
    create_table_DrawSpan(method, method == 1 ? "," : ", ", 5, lines);
    if (lines.empty()) return summary;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) summary.text += "\n";
        summary.text += lines[i];
    }
    // At the top right corner inside the margins, clear of the frame's
    // lines; its box as the drawings measure their texts.
    const nesting_layout::Sheet_Settings margins = nesting_layout::sheet_settings(*control);
    summary.at = MKT_Vector2d(margins.W - margins.L, margins.H - margins.T);
    const std::vector<CTALM_Entity_Attribute>& kinds = control->get_array_entity_attribute();
    // The kind is an index into the controller's table. A table too short for it gives null, and
    // the list is then measured with 0.25 character sizes and placement 1.
    const CTALM_Entity_Attribute* a = CKT_DrawCtl_Beam::ENTITY_TEXT_SUMMARY < static_cast<long>(kinds.size())
                                          ? &kinds[CKT_DrawCtl_Beam::ENTITY_TEXT_SUMMARY]
                                          : nullptr;
    const double cw = a && a->mf_TextSize1 > 0 ? a->mf_TextSize1 : 0.25;
    const double ch = a && a->mf_TextSize2 > 0 ? a->mf_TextSize2 : 0.25;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The corners come back relative to the text's own point, which is why summary.at is added to
    // them below.
    display_text_box(summary.text, cw, ch, a ? a->ml_Placement : 1, x0, y0, x1, y1);
    // A table that reaches into the corner has the list under it, from its
    // left edge, a row gap below its last row.
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    if (!drawings.empty() && drawings.front()->get_format_drawing() == CKT_DrawBeams::FORMAT_TABLE) {
        std::vector<double> xs, ys;
        TableMOLP_cal_grid(xs, ys);
        // True when the table's right edge plus the gap passes the list's left edge. The new point
        // subtracts x0 and y1 so that the box, not the text point, lines up: with xs.front() 5, x0
        // -40, ys.back() 30, gap 2 and y1 0 the point is (45, 28), and the box starts at x 5 with
        // its top at 28.
        if (!xs.empty() && !ys.empty() && xs.back() + margins.G > summary.at.x + x0)
            summary.at = MKT_Vector2d(xs.front() - x0, ys.back() - margins.G - y1);
    }
    // Built only after the point is final, so the box follows a list moved under the table.
    summary.box.add(MKT_Vector2d(summary.at.x + x0, summary.at.y + y0));
    summary.box.add(MKT_Vector2d(summary.at.x + x1, summary.at.y + y1));
    return summary;
}

bool CKT_DrawSheet_Beam::summary_meets_drawings() {
    const Summary summary = get_summary();
    if (summary.box.is_empty()) return false;
    const MKT_Vector2d& lo = summary.box.get_low();
    const MKT_Vector2d& hi = summary.box.get_high();
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    for (CKT_DrawBeams* d : drawings) {
        MKT_RangeUV box;
        // A drawing that answers no box cannot meet the list and is passed over. The box it does
        // answer is relative to its starting point, hence the additions in the test.
        if (!d->Mark_inq_bounding_box(0, nullptr, box)) continue;
        const MKT_Vector2d& start = d->get_starting_point();
        if (box.get_high().x + start.x > lo.x && box.get_low().x + start.x < hi.x &&
            box.get_high().y + start.y > lo.y && box.get_low().y + start.y < hi.y)
            return true;
    }
    return false;
}

long CKT_DrawSheet_Beam::record_notify(const char* what, void* a, void* b, CVORN_MenuItem* item) {
    // This key is matched in any letter case, "update" below only exactly as written. A null key
    // matches neither and answers 0.
    if (what && strcasecmp(what, "System_PreDestory") == 0) {
        std::vector<CKT_DrawBeams*> drawings;
        get_DrawBeams(drawings);
        for (CKT_DrawBeams* d : drawings) d->record_notify(what, a, b, item);
        return 1;
    }
    if (what && std::string(what) == "update") {
        update();
        return 0;
    }
    return 0;
}

// ---- span table ---------------------------------------------------------------

void CKT_DrawSheet_Beam::table_drawings(std::vector<CKT_DrawBeams*>& drawings, std::vector<span_table::Drawing>& out) {
    // Every drawing gives exactly one record, in order, so out[i] belongs to drawings[i]. Callers
    // use the index to get back from a record to its drawing; skipping a drawing here would break
    // them.
    out.clear();
    for (CKT_DrawBeams* d : drawings) {
        span_table::Drawing t;
        drawing_names(*d, t.name, t.spans, nullptr);
        t.from_model = d->is_from_model() != 0;
        CVORN_FloorGroup* group = nullptr;
        // Only the returned index is kept; the group pointer is there because the call needs one.
        t.group_index = d->floorgroup_inq(group);
        t.box = drawing_box(*d);
        t.frame = d->get_frame();
        out.push_back(std::move(t));
    }
}

void CKT_DrawSheet_Beam::create_table_DrawSpan(long method, const char* separator, long per_line,
                                              std::vector<CString>& lines) {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    std::vector<span_table::Drawing> table;
    table_drawings(drawings, table);
    // The number of floor groups the building has for beams; it stays 0 when the controller, the
    // building or the list is absent.
    long groups = 0;
    if (CKT_DrawCtl_Beam* control = get_DrawCtl_Beam())
        if (CKT_Model* building = control->get_building())
            if (auto* list = floorgroup_get(*building, RUNTIME_CLASS(CKT_Beam))) groups = static_cast<long>(list->size());
    span_table::create(method, table, groups, separator, per_line, lines);
}

void CKT_DrawSheet_Beam::create_table_DrawSpan_Alphabetical(std::vector<CKT_DrawBeams*>& drawings, long per_line,
                                                            const char* separator, std::vector<CString>& lines) {
    // Works on the drawings handed in, which need not be all of the sheet's. The names are first
    // gathered into keyed entries, then broken into lines.
    std::vector<span_table::Drawing> table;
    table_drawings(drawings, table);
    long groups = 0;
    if (CKT_DrawCtl_Beam* control = get_DrawCtl_Beam())
        if (CKT_Model* building = control->get_building())
            if (auto* list = floorgroup_get(*building, RUNTIME_CLASS(CKT_Beam))) groups = static_cast<long>(list->size());
    std::map<long, span_table::Entry> entries;
    span_table::entries_alphabetical(table, groups, entries);
    span_table::layout_alphabetical(entries, per_line, separator, lines);
}

void CKT_DrawSheet_Beam::create_table_DrawSpan_location(std::vector<CKT_DrawBeams*>& drawings, int one_per_line,
                                                        const char* separator, std::vector<CString>& lines) {
    std::vector<span_table::Drawing> table;
    table_drawings(drawings, table);
    span_table::layout_location(table, one_per_line, separator, lines);
}

void CKT_DrawSheet_Beam::create_table_DrawSpan_location_0(
    std::vector<CKT_DrawBeams*>& drawings, std::vector<CVORN_T_Objects<MKT_RangeUV, CKT_DrawBeams*>>& rows) {
    rows.clear();
    std::vector<MKT_RangeUV> boxes;
    for (CKT_DrawBeams* d : drawings) {
        boxes.push_back(drawing_box(*d));
    }
    std::vector<span_table::Group> groups;
    span_table::rows_by_location(boxes, groups);
    for (const span_table::Group& g : groups) {
        CVORN_T_Objects<MKT_RangeUV, CKT_DrawBeams*> row;
        row.mo_Key = g.box;
        // Members are indexes into boxes, which was filled in step with drawings, so the same
        // index finds the drawing.
        for (size_t i : g.members) row.mo_Objects.push_back(drawings[i]);
        rows.push_back(std::move(row));
    }
}

void CKT_DrawSheet_Beam::group_by_frame(long, std::vector<CKT_DrawBeams*>& drawings,
                                        std::vector<CVORN_T_Objects<const CRecord*, CKT_DrawBeams*>>& out) {
    out.clear();
    std::vector<span_table::Drawing> table;
    table_drawings(drawings, table);
    std::vector<span_table::Group> groups;
    span_table::groups_by_frame(table, groups);
    for (const span_table::Group& g : groups) {
        CVORN_T_Objects<const CRecord*, CKT_DrawBeams*> group;
        // The members of a group share a frame line, so the first one's frame serves as the key.
        group.mo_Key = g.members.empty() ? nullptr : static_cast<const CRecord*>(table[g.members.front()].frame);
        for (size_t i : g.members) group.mo_Objects.push_back(drawings[i]);
        out.push_back(std::move(group));
    }
}

void CKT_DrawSheet_Beam::get_DrawBeams_by_location(std::vector<CKT_DrawBeams*>& out) {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    std::vector<CVORN_T_Objects<MKT_RangeUV, CKT_DrawBeams*>> rows;
    create_table_DrawSpan_location_0(drawings, rows);
    for (const auto& row : rows) out.insert(out.end(), row.mo_Objects.begin(), row.mo_Objects.end());
}

void CKT_DrawSheet_Beam::inq_changed_spans(CString& text) {
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    std::vector<span_table::Drawing> table;
    table_drawings(drawings, table);
    for (size_t i = 0; i < drawings.size(); ++i) {
        table[i].spans.clear();
        // The records were filled with plain names; this second pass replaces them with marked
        // ones, so a changed span "B2" of a model drawing reads "B2**". Boxes and frames stay as
        // they were.
        drawing_names(*drawings[i], table[i].name, table[i].spans, "**");
    }
    std::vector<CString> lines;
    span_table::layout_location(table, 0, ",", lines);
    for (const CString& line : lines) {
        // Lines are added to whatever text already holds, each closed by a newline, the last one
        // too.
        text += line;
        text += "\n";
    }
}

void CKT_DrawSheet_Beam::point_to(std::vector<CTALM_Entity_Attribute>* table, CVORN_DimStyleTableRecord* style) {
    get_rect().set_entity_attributes(table);
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    for (CKT_DrawBeams* d : drawings) {
        d->set_entity_attributes(table);
        d->set_dimension_style(style);
    }
}

// ---- export -----------------------------------------------------------------------

CString CKT_DrawSheet_Beam::block_name(CKT_DrawBeams* drawing) {
    long number = -1;
    auto* sheet = drawing ? dynamic_cast<CKT_DrawSheet_Beam*>(drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)))
                          : nullptr;
    CKT_DrawCtl_Beam* control = sheet ? sheet->get_DrawCtl_Beam() : nullptr;
    if (control) {
        std::vector<CKT_DrawSheet_Beam*> sheets;
        control->get_DrawSheets_Beam(sheets);
        // Counts the drawings on the sheets before this one. With three drawings on the first
        // sheet, the second drawing of the second sheet gets 3 + 1 = 4, so adding or moving a
        // drawing on an earlier sheet renames the later blocks.
        long before = 0;
        for (CKT_DrawSheet_Beam* s : sheets) {
            std::vector<CKT_DrawBeams*> drawings;
            s->get_DrawBeams(drawings);
            if (s == sheet) {
                for (size_t i = 0; i < drawings.size(); ++i)
                    if (drawings[i] == drawing) number = before + static_cast<long>(i);
                break;
            }
            before += static_cast<long>(drawings.size());
        }
    }
    CString name;
    // The number is written in hexadecimal, so place 10 ends in "0xa"; the -1 of a drawing not
    // found comes out as a row of f digits.
    name.Format("VORN.DrawBeams.0x%lx", static_cast<unsigned long>(number));
    return name;
}

// The writer applies the scale itself (CDxfOut::md_Scale): the scale numbers
// passed along are those the writer was given.
void CKT_DrawSheet_Beam::export_2_ACAD_contents(CDxfOut& out, MKT_Vector3d origin, double*, int block_flag) {
    // The sheet's own place, moved by origin.
    CMatrix own;
    get_transform_this(own);
    // Both the direct and the block output use this one matrix, so a drawing lands on the same
    // spot either way.
    CMatrix moved = CMatrix::translation(origin) * own;
    std::vector<CKT_DrawBeams*> drawings;
    get_DrawBeams(drawings);
    if (!block_flag) {
        get_rect().create_ACAD_entities(out, nullptr, 0, &moved);
        for (CKT_DrawBeams* d : drawings) d->create_ACAD_entities(out, nullptr, 0, &moved);
        return;
    }
    get_rect().create_ACAD_entities(out, nullptr, block_flag, &moved);
    for (CKT_DrawBeams* d : drawings) {
        const CString name = block_name(d);
        // A block is defined once per writer but inserted on each call.
        if (!out.block_exists(name.GetString())) {
            out.block_open(name.GetString(), MKT_Vector3d(0, 0, 0));
            d->create_ACAD_entities(out, nullptr, block_flag, &moved);
            out.block_close();
        }
        // The contents were already moved to their place when the block was written, so it goes in
        // at the origin at scale 1 and without rotation; any other value would move the drawing
        // twice.
        out.insert_block(name.GetString(), MKT_Vector3d(0, 0, 0), 1.0, 1.0, 0.0, "0");
    }
}

// ---- menus --------------------------------------------------------------------------

long CKT_DrawSheet_Beam::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem head;
    head.mo_Label = get_name();
    if (Menuitem_append1("NAME", head)) items.push_back(head);
    // The order here is the order in the menu. A key the record does not know adds no item.
    for (const char* key : {"SEPARATOR", "TreeNode_Expand2", "visible.only", "invisible.only", "goTree", "goView.nth",
                            "goView.name"})
        standard(this, key, items);
    items.push_back(command("del", "del2", "dlg.LineWidth=yes;"));
    items.push_back(command("重排配筋圖-1 改變梁跨間距", "RC.DrawSheet_Beam.ReNesting1", ""));
    items.push_back(command("重排配筋圖-2 依據繪圖參數", "RC.DrawSheet_Beam.ReNesting2", ""));
    return 0;
}

long CKT_DrawSheet_Beam::Menuitem_child_append(CRBD_Manager*, CRecord* child, std::vector<CVORN_MenuItem>& items) {
    // A null child leaves the items as they are. The entries below are asked of the child, not of
    // the sheet, so they act on the child's record.
    if (!child) return 0;
    CVORN_MenuItem head;
    head.mo_Label = child->get_name();
    if (child->Menuitem_append1("NAME", head)) items.push_back(head);
    standard(child, "SEPARATOR", items);
    standard(child, "TreeNode_Expand2", items);
    return 0;
}

long CKT_DrawSheet_Beam::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    // Names CRecord outright, so an override in CKT_DrawSheet, the direct base, would not be run
    // from here.
    return CRecord::Menuitem_execute(item, selected);
}
