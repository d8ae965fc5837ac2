#include "plane_drawing_writer.h"

#include <cmath>
#include <memory>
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
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_Floor_PlaneDrawing.h"
#include "KTUI_text_editor.h"
#include "typed_args.h"

namespace plane_drawing {

namespace {

using D = CVORN_Floor_PlaneDrawing;
using E = CKT_DrawCtl_Drawing;

// The writer and layer the rebar-text callbacks write to.
thread_local CDxfOut* t_out = nullptr;
thread_local const char* t_layer = nullptr;

void write_callback(void* record) {
    if (t_out && record) t_out->process_ele(static_cast<CRecord*>(record), t_layer);
}

// The rebar texts of the members, as the options show them, on entry 17.
void write_rebar_texts(CDxfOut& out, CKT_DrawCtl_Drawing& table, const std::vector<CKT_Beam*>& beams,
                       const std::vector<CKT_Column*>& columns) {
    CKT_Structure_DisplayOption* opt = CKT_Structure_DisplayOption::get();
    if (!opt || !opt->inq_rebar_display()) return;
    const CString layer = table.get_entity_attribute(E::BEAM_REBAR).mo_Layer;
    t_out = &out;
    t_layer = layer.GetString();
    if (opt->beam.rebar.on)
        for (CKT_Beam* b : beams) b->disp_rebar(write_callback);
    if (opt->mbColumn_Rebar)
        for (CKT_Column* c : columns) c->disp_rebar(write_callback);
    t_out = nullptr;
    t_layer = nullptr;
}

CString layer_of(CKT_DrawCtl_Drawing& table, long entry) { return table.get_entity_attribute(entry).mo_Layer; }

// Resets the frame the columns lay their rebar texts along on every way out.
struct GlobalFrame {
    explicit GlobalFrame(CKT_Frame* frame) { p_Global_Frame_CKT_Column_RC = frame; }
    ~GlobalFrame() { p_Global_Frame_CKT_Column_RC = nullptr; }
};

CString save(CDxfOut& out, const CString& path, const CString& version, const CString& type, CString& written) {
    CString lower = type;
    lower.MakeLower();
    if (!out.save_file(path.GetString(), version.GetString(), lower.GetString())) return out.get_error();
    written = out.get_saved_path();
    return CString();
}

}  // namespace

DisplayScope::DisplayScope() : mp_Previous(CVORN_DisplayOption::mp_Active) {
    if (CKT_Structure_DisplayOption::get()) return;
    mp_Own = new CKT_Structure_DisplayOption;
    mp_Own->UI_switch_for_rebar();
    mp_Own->set_beam_2D(1);
    CVORN_DisplayOption::mp_Active = mp_Own;
}

DisplayScope::~DisplayScope() {
    if (!mp_Own) return;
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

CString write_frame(CKT_Frame& frame, CKT_DrawCtl_Drawing& table, const CString& path, const CString& version,
                    const CString& type, CString& written) {
    GlobalFrame global(&frame);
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
    MKT_ReferencePlane inverse = plane.inverse();

    // Lists in writing order with their entries; solids apart.
    const struct {
        int list;
        long entry;
    } order[] = {{D::GIRDER_LINES, E::GIRDER_1LINE},     {D::GIRDER_OUTLINES, E::GIRDER_2LINE},
                 {D::GIRDER_NAMES, E::GIRDER_TEXT},      {D::BEAM_LINES, E::BEAM_1LINE},
                 {D::BEAM_OUTLINES, E::BEAM_2LINE},      {D::BEAM_NAMES, E::BEAM_TEXT},
                 {D::COLUMN_LINES, E::COLUMN_1LINE},     {D::COLUMN_NAMES, E::COLUMN_TEXT},
                 {D::COLUMN_OUTLINES_ABOVE, E::COLUMN_SECTION_UP}, {D::COLUMN_OUTLINES, E::COLUMN_SECTION}};
    for (const auto& o : order) {
        const CString layer = layer_of(table, o.entry);
        for (CRecord* r : drawing.mo_Lists[static_cast<size_t>(o.list)]) {
            std::unique_ptr<CRecord> copy(r->duplicate());
            if (!copy) continue;
            copy->transform(inverse, nullptr);
            if (auto* s = dynamic_cast<CKT_String*>(copy.get())) {
                // A text standing within 60 degrees of the vertical reads
                // along x.
                MKT_ReferencePlane p = s->get_plane();
                MKT_Vector3d x = p.get_xaxis();
                const MKT_Vector3d z(0, 0, 1);
                if (std::fabs(x.dot(z)) > 0.5) x = MKT_Vector3d(1, 0, 0);
                const MKT_Vector3d y = z.cross(x);
                if (p.set(p.get_origin(), x, y)) s->set_plane(p);
            }
            out.process_ele(copy.get(), layer.GetString());
        }
    }
    // Solids as their edges, in the frame plane.
    for (const auto& [list, entry] : {std::pair<int, long>{D::BEAM_SOLIDS, E::BEAM_1LINE},
                                      std::pair<int, long>{D::COLUMN_SOLIDS, E::COLUMN_1LINE}}) {
        const CString layer = layer_of(table, entry);
        std::vector<std::vector<MKT_Vector3d>> edges;
        for (CRecord* r : drawing.mo_Lists[static_cast<size_t>(list)]) {
            edges.clear();
            CDxfOut::solid_edges(r, edges);
            for (std::vector<MKT_Vector3d>& e : edges) {
                for (MKT_Vector3d& p : e) p = plane.inverse_map_pt(p);
                out.add_polyline(e, nullptr, false, layer.GetString());
            }
        }
    }
    write_rebar_texts(out, table, beams, columns);

    // Story labels left of the frame, at each story's height.
    const CString label_layer = layer_of(table, E::COLUMN_TEXT);
    CRecords<CKT_FloorFrame*>& parts = frame.get_FloorFrames();
    for (long i = 0; i < parts.get_count(); ++i) {
        CKT_FloorFrame* part = parts.get_at(i);
        CKT_Floor* story = part ? part->get_mpFloor() : nullptr;
        if (!story) continue;
        const MKT_Vector3d at(-2.0 * 30.0, story->get_mdElevation() - start.z + 0.2 * 40.0, 0.0);
        out.add_text(story->get_name().GetString(), at, 30.0, 40.0, 0.0, 7, label_layer.GetString(),
                     story->get_name().GetString());
    }
    return save(out, path, version, type, written);
}

CString write_story(CKT_Floor& story, CKT_DrawCtl_Drawing& table, const CString& path, const CString& version,
                    const CString& type, CString& written) {
    CDxfOut out;
    if (!out.open_file_new()) return "NG: 無法開始繪圖";
    start_writer(out, table);
    CVORN_Floor_PlaneDrawing drawing;
    story.prepare_drawing(drawing);
    const struct {
        int list;
        long entry;
    } order[] = {{D::GIRDER_LINES, E::GIRDER_1LINE}, {D::GIRDER_OUTLINES, E::GIRDER_2LINE},
                 {D::BEAM_LINES, E::BEAM_1LINE},     {D::BEAM_OUTLINES, E::BEAM_2LINE},
                 {D::COLUMN_OUTLINES_ABOVE, E::COLUMN_SECTION_UP}, {D::COLUMN_NAMES, E::COLUMN_TEXT},
                 {D::COLUMN_OUTLINES, E::COLUMN_SECTION},          {D::GIRDER_NAMES, E::GIRDER_TEXT},
                 {D::BEAM_NAMES, E::BEAM_TEXT}};
    for (const auto& o : order)
        out.process_ele(drawing.mo_Lists[static_cast<size_t>(o.list)], layer_of(table, o.entry).GetString());
    CKT_Structure_DisplayOption* opt = CKT_Structure_DisplayOption::get();
    if (opt && opt->inq_rebar_display() && opt->beam.rebar.on) {
        std::vector<CKT_Beam*> beams;
        CRecords<CKT_Beam*>& list = story.get_Beams();
        for (long i = 0; i < list.get_count(); ++i)
            if (CKT_Beam* b = list.get_at(i)) beams.push_back(b);
        write_rebar_texts(out, table, beams, {});
    }
    return save(out, path, version, type, written);
}

const char* report_note() {
    return "註: 一律寫 AutoCAD 2000 (AC1015) DXF 檔, 文字為 950 字碼頁; 選 DWG 或其他版本也寫 DXF, 檔名為 .dxf\n";
}

int write_files(const char* what, const std::vector<Export_File>& files, const CString& report_path) {
    CString report;
    report.Format("      %s    檔名\n", what);
    report += CString(std::string(60, '-').c_str()) + "\n";
    CString failures;
    long failed = 0;
    {
        DisplayScope display;
        for (const Export_File& file : files) {
            CString written;
            const CString error = file.write(written);
            if (file.place > 0 && file.place % 5 == 0) report += "\n";
            CString line;
            if (error.IsEmpty()) {
                line.Format("%10s -> %s\n", file.name.GetString(), written.GetString());
            } else {
                line.Format("%10s -> %s\n", file.name.GetString(), error.GetString());
                failures += error + "\n";
                ++failed;
            }
            report += line;
        }
    }
    report += report_note();
    KTUI_invoke_text_editor2(report_path.GetString(), 0, report.GetString());
    if (failed) {
        CString text;
        text.Format("NG: %ld 個%s檔無法寫入\n%s", failed, what, failures.GetString());
        vorn::refuse_command(text);
        return 0;
    }
    return 1;
}

}  // namespace plane_drawing
