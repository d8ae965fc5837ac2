#include "plane_drawing_writer.h"

#include "CKTUI_Manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "CDxfOut.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_String.h"
#include "CKT_Curve.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Floor_PlaneDrawing.h"
#include "KTUI_text_editor.h"
#include "plane_drawing_layout.h"
#include "typed_args.h"

namespace plane_drawing {

namespace {

using D = CVORN_Floor_PlaneDrawing;
using E = CKT_DrawCtl_Drawing;

CString save(CDxfOut& out, const CString& path, const CString& version, const CString& type, CString& written) {
    CString lower = type;
    lower.MakeLower();
    if (!out.save_file(path.GetString(), version.GetString(), lower.GetString())) return out.get_error();
    written = out.get_saved_path();
    return CString();
}

}  // namespace

DisplayScope::DisplayScope() : mp_Previous(CVORN_DisplayOption::mp_Active) {
    mp_Own = new CKT_Structure_DisplayOption;
    // The view's rebar texts stay as it shows them; what members are drawn
    // with is the export's own.
    if (CKT_Structure_DisplayOption* view = CKT_Structure_DisplayOption::get()) mp_Own->copy(view);
    mp_Own->UI_switch_for_rebar();
    mp_Own->set_beam_2D(1);
    CVORN_DisplayOption::mp_Active = mp_Own;
}

DisplayScope::~DisplayScope() {
    CVORN_DisplayOption::mp_Active = mp_Previous;
    delete mp_Own;
}

void start_writer(CDxfOut& out, CKT_DrawCtl_Drawing& table) {
    const double unit = table.get_unit().to_std(1.0);
    const double scale = unit > 0 && std::isfinite(unit) ? 1.0 / unit : 1.0;
    out.md_Scale[0] = out.md_Scale[1] = out.md_Scale[2] = scale;
    out.md_Scale[3] = 2.0;
    out.set_unit_length(unit > 0 && std::isfinite(unit) ? unit : 1.0);
    for (long i = 0; i < E::ENTITY_COUNT; ++i) {
        const CTALM_Entity_Attribute& a = table.get_entity_attribute(i);
        out.add_layer(a.mo_Layer.GetString(), table.get_color(i), static_cast<short>(a.mu_LinePattern),
                      a.mu_LineWidth);
    }
}

namespace {

// One drawing before it is written: copies of its records in drawing
// coordinates with the entries they go on, in writing order, the lines
// they make, and its texts as labels to place.
class Layout {
public:
    Layout(CKT_DrawCtl_Drawing& table, const MKT_ReferencePlane* inverse) : mr_Table(table), mp_Inverse(inverse) {}

    // The records of a list as copies on entry.
    void add(const std::vector<CRecord*>& list, long entry) {
        for (CRecord* r : list) {
            std::unique_ptr<CRecord> copy(r->duplicate());
            if (!copy) continue;
            if (mp_Inverse) copy->transform(const_cast<MKT_ReferencePlane&>(*mp_Inverse), nullptr);
            if (auto* s = dynamic_cast<CKT_String*>(copy.get())) {
                if (auto name = mo_Names.find(r); name != mo_Names.end()) s->set_string(name->second.GetString());
                mo_Texts.push_back({s, r, entry});
            }
            else if (auto* c = dynamic_cast<CKT_Curve*>(copy.get())) {
                std::vector<MKT_Vector3d> points;
                c->inq_display_points(points);
                add_lines(points);
                if (points.size() > 3 && points.front().x == points.back().x && points.front().y == points.back().y)
                    mo_Areas.push_back(std::move(points));
            }
            mo_Items.push_back({std::move(copy), {}, entry});
        }
    }
    // A polyline already in drawing coordinates, on entry.
    void add_polyline(std::vector<MKT_Vector3d> points, long entry) {
        add_lines(points);
        mo_Items.push_back({nullptr, std::move(points), entry});
    }
    // A level's label at height y, left of the members, on entry.
    void add_level_label(const CString& name, double y, long entry) {
        auto s = std::make_unique<CKT_String>();
        s->set_string(name.GetString());
        mo_Levels.push_back({s.get(), y, entry});
        mo_Items.push_back({std::move(s), {}, entry});
    }
    // The member whose name the record is: its name goes beside its line,
    // clear of it by clear.
    void set_host(CRecord* name, CKT_Curve* line, double clear) {
        if (name && line) mo_Hosts[name] = {line, clear};
    }
    // A rebar text the member shows (its record as the member hands it
    // over, in the model), on entry: beside the member's line where the
    // member puts it, reading along the line (a beam) or across the sheet
    // (a column), clear of the member's edges by clear; left out when it
    // finds no free spot.
    void add_rebar(CRecord* record, CKT_Curve* line, double clear, bool along, long entry) {
        if (!record || !line) return;
        std::unique_ptr<CRecord> copy(record->duplicate());
        if (!copy) return;
        std::vector<MKT_Vector3d> points;
        line->inq_display_points(points);
        if (points.size() < 2) return;
        MKT_Vector3d a = points.front(), b = points.back();
        if (mp_Inverse) {
            copy->transform(const_cast<MKT_ReferencePlane&>(*mp_Inverse), nullptr);
            a = mp_Inverse->map_pt(a), b = mp_Inverse->map_pt(b);
        }
        auto* s = dynamic_cast<CKT_String*>(copy.get());
        if (!s) {
            mo_Items.push_back({std::move(copy), {}, entry});
            return;
        }
        MKT_Vector3d d(b.x - a.x, b.y - a.y, 0.0);
        if (!d.unitize()) d = MKT_Vector3d(1, 0, 0);
        const MKT_Vector3d at = s->get_plane().get_origin();
        const double off = (at.x - a.x) * -d.y + (at.y - a.y) * d.x;
        MKT_Vector3d reading(1, 0, 0);
        // Reading from the left, or upward.
        if (along) reading = d.x < -1e-9 || (std::fabs(d.x) <= 1e-9 && d.y < 0) ? d * -1.0 : d;
        mo_Rebar.push_back({s, {a.x, a.y, b.x, b.y}, MKT_Vector3d(at.x, at.y, 0.0), reading,
                            off < -1e-6 ? -1.0 : 1.0, clear, entry});
        mo_Items.push_back({std::move(copy), {}, entry});
    }
    // How many rebar texts the last write left out for want of room.
    long get_left_out() const { return ml_Left_Out; }

    // The text the member's name record shows in the drawing: its name (the
    // views' name formats may put the story or the group before it).
    void set_name(CRecord* record, const CString& name) {
        if (record && !name.IsEmpty()) mo_Names[record] = name;
    }

    // Lays the drawing out on its sheet (lay_out_sheet), sizes the texts
    // for the sheet's print scale, places them within the frame and writes
    // everything, the frame and the title on the frame's entry.
    void write(CDxfOut& out, const CString& title) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const Segment& s : mo_Lines) {
            x0 = std::min({x0, s.x0, s.x1}), x1 = std::max({x1, s.x0, s.x1});
            y0 = std::min({y0, s.y0, s.y1}), y1 = std::max({y1, s.y0, s.y1});
        }
        if (mo_Lines.empty()) x0 = y0 = x1 = y1 = 0;
        const Sheet sheet = lay_out_sheet({x0, y0, x1, y1}, mr_Table.md_Sheet_Width, mr_Table.md_Sheet_Height,
                                          mr_Table.md_dH_FloorName_FrameBottom,
                                          mr_Table.text_height(E::COLUMN_TEXT, 1.0));
        const double scale = sheet.scale;
        auto size = [&](CKT_String& s, long entry) {
            s.set_text_size(mr_Table.text_width(entry, scale), mr_Table.text_height(entry, scale));
        };
        // Level labels first, then the points' labels, then the names along
        // members (girders before beams, as listed).
        std::vector<Label> labels;
        for (const Level& l : mo_Levels) {
            size(*l.text, l.entry);
            Label label;
            label.text = l.text;
            label.kind = Label::LEFT;
            label.anchor = MKT_Vector3d(x0, l.y, 0.0);
            labels.push_back(label);
        }
        for (int along = 0; along < 2; ++along)
            for (const Text& t : mo_Texts) {
                auto host = mo_Hosts.find(t.original);
                if ((host != mo_Hosts.end()) != (along == 1)) continue;
                size(*t.text, t.entry);
                Label label;
                label.text = t.text;
                label.anchor = t.text->get_position();
                if (along) {
                    std::vector<MKT_Vector3d> points;
                    host->second.line->inq_display_points(points);
                    if (points.size() < 2) continue;
                    MKT_Vector3d a = points.front(), b = points.back();
                    if (mp_Inverse) a = mp_Inverse->map_pt(a), b = mp_Inverse->map_pt(b);
                    label.kind = Label::ALONG;
                    label.host = {a.x, a.y, b.x, b.y};
                    label.clear = host->second.clear;
                }
                labels.push_back(label);
            }
        // The rebar texts last, each where no name or other text stands.
        for (const Rebar& r : mo_Rebar) {
            size(*r.text, r.entry);
            Label label;
            label.text = r.text;
            label.kind = Label::NEAR;
            label.anchor = r.anchor;
            label.host = r.host;
            label.clear = r.clear;
            label.reading = r.reading;
            label.side = r.side;
            label.optional = true;
            labels.push_back(label);
        }
        place_labels(labels, mo_Lines, mo_Areas, CKT_DrawCtl_Drawing::kTextGap * scale, &sheet.labels);
        std::set<const CRecord*> left_out;
        for (const Label& l : labels)
            if (l.dropped) left_out.insert(l.text);
        ml_Left_Out = static_cast<long>(left_out.size());
        for (Item& item : mo_Items) {
            if (item.record && left_out.count(item.record.get())) continue;
            const CString layer = mr_Table.get_entity_attribute(item.entry).mo_Layer;
            if (item.record) out.process_ele(item.record.get(), layer.GetString());
            else out.add_polyline(item.points, nullptr, false, layer.GetString());
        }
        const CString frame_layer = mr_Table.get_entity_attribute(E::SHEET_BOUNDARY).mo_Layer;
        const Rect& f = sheet.frame;
        out.add_polyline({{f.x0, f.y0, 0}, {f.x1, f.y0, 0}, {f.x1, f.y1, 0}, {f.x0, f.y1, 0}}, nullptr, true,
                         frame_layer.GetString());
        if (!title.IsEmpty())
            out.add_text(title.GetString(), sheet.title, mr_Table.text_width(E::COLUMN_TEXT, scale),
                         mr_Table.text_height(E::COLUMN_TEXT, scale), 0.0, 4, frame_layer.GetString());
    }

private:
    struct Item {
        std::unique_ptr<CRecord> record;
        std::vector<MKT_Vector3d> points;
        long entry;
    };
    struct Text {
        CKT_String* text;
        CRecord* original;
        long entry;
    };
    struct Host {
        CKT_Curve* line;
        double clear;
    };
    struct Level {
        CKT_String* text;
        double y;
        long entry;
    };
    struct Rebar {
        CKT_String* text;
        Segment host;
        MKT_Vector3d anchor, reading;
        double side, clear;
        long entry;
    };

    void add_lines(const std::vector<MKT_Vector3d>& points) {
        for (size_t i = 1; i < points.size(); ++i)
            mo_Lines.push_back({points[i - 1].x, points[i - 1].y, points[i].x, points[i].y});
    }

    CKT_DrawCtl_Drawing& mr_Table;
    const MKT_ReferencePlane* mp_Inverse;
    std::vector<Item> mo_Items;
    std::vector<Text> mo_Texts;
    std::vector<Level> mo_Levels;
    std::vector<Segment> mo_Lines;
    std::vector<std::vector<MKT_Vector3d>> mo_Areas;
    std::map<CRecord*, Host> mo_Hosts;
    std::map<CRecord*, CString> mo_Names;
    std::vector<Rebar> mo_Rebar;
    long ml_Left_Out = 0;
};

// The rebar texts of the members, as the options show them, on entry 17:
// in a plan clear of the beams' outlines, in an elevation of their lines.
void add_rebar_texts(Layout& layout, const std::vector<CKT_Beam*>& beams,
                     const std::vector<CKT_Column*>& columns, bool plan) {
    CKT_Structure_DisplayOption* opt = CKT_Structure_DisplayOption::get();
    if (!opt || !opt->inq_rebar_display()) return;
    if (opt->beam.rebar.on)
        for (CKT_Beam* b : beams) {
            if (!b) continue;
            const double half = plan ? b->get_b() / 2.0 : 0.0;
            const double clear = half > 0 && std::isfinite(half) ? half : 0.0;
            b->disp_rebar([&layout, b, clear](void* record) {
                layout.add_rebar(static_cast<CRecord*>(record), b->get_curve1(), clear, true, E::BEAM_REBAR);
            });
        }
    if (opt->mbColumn_Rebar)
        for (CKT_Column* c : columns) {
            if (!c) continue;
            c->disp_rebar([&layout, c](void* record) {
                layout.add_rebar(static_cast<CRecord*>(record), c->get_curve1(), 0.0, false, E::BEAM_REBAR);
            });
        }
}

// What the drawing left out, for the run's output.
void note_left_out(const Layout& layout, CString* note) {
    if (note && layout.get_left_out() > 0) note->Format("%ld 個配筋字串無處可放, 未畫出", layout.get_left_out());
}

// In the plan a beam's name clears its outlines; in an elevation the
// outlines lie on its line.
void set_hosts(Layout& layout, const std::vector<CKT_Beam*>& beams, bool plan) {
    for (CKT_Beam* b : beams) {
        if (!b) continue;
        const double half = plan ? b->get_b() / 2.0 : 0.0;
        layout.set_host(b->get_Display_Name(), b->get_curve1(), half > 0 && std::isfinite(half) ? half : 0.0);
        layout.set_name(b->get_Display_Name(), b->get_name());
    }
}

void set_names(Layout& layout, CRecords<CKT_Column*>& columns) {
    for (long i = 0; i < columns.get_count(); ++i)
        if (CKT_Column* c = columns.get_at(i)) layout.set_name(c->get_Display_Name(), c->get_name());
}

// Of the column names of a frame, one per column line and name: where
// the columns standing one over the other (their bottoms at the same
// centimetre along the frame) carry the same name, only the lowest one's.
std::vector<CRecord*> names_once_per_line(const std::vector<CRecord*>& names, const std::vector<CKT_Column*>& columns,
                                          const MKT_ReferencePlane& inverse) {
    struct Seen {
        CRecord* name;
        double y;
    };
    std::map<CRecord*, CKT_Column*> of;
    for (CKT_Column* c : columns)
        if (c) of[c->get_Display_Name()] = c;
    std::map<std::pair<long, std::string>, Seen> lowest;
    std::set<CRecord*> kept;
    for (CRecord* r : names) {
        auto c = of.find(r);
        std::vector<MKT_Vector3d> points;
        if (c != of.end() && c->second->get_curve1()) c->second->get_curve1()->inq_display_points(points);
        if (points.empty()) {
            kept.insert(r);
            continue;
        }
        MKT_Vector3d bottom = inverse.map_pt(points.front());
        for (const MKT_Vector3d& p : points)
            if (const MKT_Vector3d q = inverse.map_pt(p); q.y < bottom.y) bottom = q;
        const std::pair<long, std::string> key{std::lround(bottom.x), c->second->get_name().str()};
        auto [at, fresh] = lowest.emplace(key, Seen{r, bottom.y});
        if (!fresh && bottom.y < at->second.y) at->second = {r, bottom.y};
    }
    for (const auto& [key, seen] : lowest) kept.insert(seen.name);
    std::vector<CRecord*> out;
    for (CRecord* r : names)
        if (kept.count(r)) out.push_back(r);
    return out;
}

}  // namespace

CString write_frame(CKT_Frame& frame, CKT_DrawCtl_Drawing& table, const CString& path, const CString& version,
                    const CString& type, CString& written, CString* note) {
    CDxfOut out;
    if (!out.open_file_new()) return "NG: 無法開始繪圖";
    start_writer(out, table);

    CVORN_Floor_PlaneDrawing drawing;
    std::vector<CKT_Column*> columns;
    std::vector<CKT_Beam*> beams;
    std::vector<CKT_Brace*> braces;
    std::vector<CKT_Wall*> walls;
    frame.get_members(columns, beams, braces, walls);
    frame.prepare_drawing(drawing);

    // The frame plane: origin at the start of the line, x along it, y up.
    MKT_Vector3d eye, start, up, u, v;
    frame.get_viewing(eye, start, up);
    frame.get_UVW(&u, &v, nullptr);
    MKT_ReferencePlane plane;
    if (!plane.set(start, u, v)) plane.set(start, MKT_Vector3d(1, 0, 0), MKT_Vector3d(0, 0, 1));
    const MKT_ReferencePlane inverse = plane.inverse();

    Layout layout(table, &inverse);
    set_hosts(layout, beams, false);
    for (CKT_Column* c : columns)
        if (c) layout.set_name(c->get_Display_Name(), c->get_name());
    const struct {
        int list;
        long entry;
    } order[] = {{D::GIRDER_LINES, E::GIRDER_1LINE},     {D::GIRDER_OUTLINES, E::GIRDER_2LINE},
                 {D::GIRDER_NAMES, E::GIRDER_TEXT},      {D::BEAM_LINES, E::BEAM_1LINE},
                 {D::BEAM_OUTLINES, E::BEAM_2LINE},      {D::BEAM_NAMES, E::BEAM_TEXT},
                 {D::COLUMN_LINES, E::COLUMN_1LINE},     {D::COLUMN_NAMES, E::COLUMN_TEXT},
                 {D::COLUMN_OUTLINES_ABOVE, E::COLUMN_SECTION_UP}, {D::COLUMN_OUTLINES, E::COLUMN_SECTION}};
    // A column line whose stories' columns share a name is named once, by
    // its lowest column.
    drawing.mo_Lists[static_cast<size_t>(D::COLUMN_NAMES)] =
        names_once_per_line(drawing.mo_Lists[static_cast<size_t>(D::COLUMN_NAMES)], columns, inverse);
    for (const auto& o : order) layout.add(drawing.mo_Lists[static_cast<size_t>(o.list)], o.entry);
    // Solids as their edges, in the frame plane.
    for (const auto& [list, entry] : {std::pair<int, long>{D::BEAM_SOLIDS, E::BEAM_1LINE},
                                      std::pair<int, long>{D::COLUMN_SOLIDS, E::COLUMN_1LINE}}) {
        std::vector<std::vector<MKT_Vector3d>> edges;
        for (CRecord* r : drawing.mo_Lists[static_cast<size_t>(list)]) {
            edges.clear();
            CDxfOut::solid_edges(r, edges);
            for (std::vector<MKT_Vector3d>& e : edges) {
                for (MKT_Vector3d& p : e) p = plane.inverse_map_pt(p);
                layout.add_polyline(std::move(e), entry);
            }
        }
    }
    // Each story's label left of the frame, centred on its level.
    CRecords<CKT_FloorFrame*>& parts = frame.get_FloorFrames();
    for (long i = 0; i < parts.get_count(); ++i) {
        CKT_FloorFrame* part = parts.get_at(i);
        if (CKT_Floor* story = part ? part->get_mpFloor() : nullptr)
            layout.add_level_label(story->get_name(), story->get_mdElevation() - start.z, E::COLUMN_TEXT);
    }
    add_rebar_texts(layout, beams, columns, false);
    layout.write(out, frame.get_name());
    note_left_out(layout, note);
    return save(out, path, version, type, written);
}

CString write_story(CKT_Floor& story, CKT_DrawCtl_Drawing& table, const CString& path, const CString& version,
                    const CString& type, CString& written, CString* note) {
    CDxfOut out;
    if (!out.open_file_new()) return "NG: 無法開始繪圖";
    start_writer(out, table);
    CVORN_Floor_PlaneDrawing drawing;
    story.prepare_drawing(drawing);
    std::vector<CKT_Beam*> beams;
    CRecords<CKT_Beam*>& list = story.get_Beams();
    for (long i = 0; i < list.get_count(); ++i)
        if (CKT_Beam* b = list.get_at(i)) beams.push_back(b);
    Layout layout(table, nullptr);
    set_hosts(layout, beams, true);
    set_names(layout, story.get_Columns());
    if (auto* above = dynamic_cast<CKT_Floor*>(story.get_prev())) set_names(layout, above->get_Columns());
    const struct {
        int list;
        long entry;
    } order[] = {{D::GIRDER_LINES, E::GIRDER_1LINE}, {D::GIRDER_OUTLINES, E::GIRDER_2LINE},
                 {D::BEAM_LINES, E::BEAM_1LINE},     {D::BEAM_OUTLINES, E::BEAM_2LINE},
                 {D::COLUMN_OUTLINES_ABOVE, E::COLUMN_SECTION_UP}, {D::COLUMN_NAMES, E::COLUMN_TEXT},
                 {D::COLUMN_OUTLINES, E::COLUMN_SECTION},          {D::GIRDER_NAMES, E::GIRDER_TEXT},
                 {D::BEAM_NAMES, E::BEAM_TEXT}};
    for (const auto& o : order) layout.add(drawing.mo_Lists[static_cast<size_t>(o.list)], o.entry);
    // A plan names the columns standing on its story; the top story, with
    // none above it, names its own.
    if (drawing.mo_Lists[static_cast<size_t>(D::COLUMN_NAMES)].empty()) {
        std::vector<CRecord*> own;
        CRecords<CKT_Column*>& columns = story.get_Columns();
        for (long i = 0; i < columns.get_count(); ++i)
            if (CKT_Column* c = columns.get_at(i)) own.push_back(c->get_Display_Name());
        layout.add(own, E::COLUMN_TEXT);
    }
    add_rebar_texts(layout, beams, {}, true);
    layout.write(out, story.get_name());
    note_left_out(layout, note);
    return save(out, path, version, type, written);
}

CString unique_path(const CString& path, std::set<std::string>& taken) {
    const auto folded = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string whole = path.str();
    const size_t slash = whole.find_last_of('/');
    const size_t dot = whole.find_last_of('.');
    const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : whole.size();
    std::string candidate = whole;
    for (int n = 2; !taken.insert(folded(candidate)).second; ++n)
        candidate = whole.substr(0, cut) + "_" + std::to_string(n) + whole.substr(cut);
    return CString(candidate.c_str());
}

const char* report_note() {
    return "註: 一律寫 AutoCAD 2000 (AC1015) DXF 檔, 文字為 950 字碼頁; 選 DWG 或其他版本也寫 DXF, 檔名為 .dxf\n";
}

int write_files(const char* what, const std::vector<Export_File>& files, const CString& report_path) {
    CString report;
    report.Format("      %s    檔名\n", what);
    report += CString(std::string(60, '-').c_str()) + "\n";
    CString failures, paths;
    long failed = 0, done = 0;
    {
        DisplayScope display;
        for (const Export_File& file : files) {
            CString written, note;
            const CString error = file.write(written, note);
            if (file.place > 0 && file.place % 5 == 0) report += "\n";
            CString line;
            if (error.IsEmpty()) {
                line.Format("%10s -> %s\n", file.name.GetString(), written.GetString());
                paths += "  " + written + "\n";
                if (!note.IsEmpty()) {
                    line += "           " + note + "\n";
                    paths += "    " + note + "\n";
                }
                ++done;
            } else {
                line.Format("%10s -> %s\n", file.name.GetString(), error.GetString());
                failures += error + "\n";
                ++failed;
            }
            report += line;
        }
    }
    report += report_note();
    // A report that could not be written (said by the writer) fails the export.
    if (!KTUI_invoke_text_editor2(report_path.GetString(), 0, report.GetString())) return 0;
    if (failed) {
        CString text;
        text.Format("NG: %ld 個%s檔無法寫入\n%s", failed, what, failures.GetString());
        vorn::refuse_command(text);
        return 0;
    }
    // What was written, in the output pane (talm: its standard output).
    CString said;
    said.Format("輸出DXF: %ld 個%s檔 (報表 %s)\n", done, what, report_path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(said + paths);
    return 1;
}

}  // namespace plane_drawing
