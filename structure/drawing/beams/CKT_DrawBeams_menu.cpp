// The context menus of a beam drawing and of its drawn spans, the span's
// notifications, highlight and extent.
#include "CCmd3_Not_Available.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CMatrix.h"
#include "CRBD_Manager.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "MKT_RangeUV.h"
#include "MKT_RangeUVW.h"

namespace {

// The host application whose menus leave out the entries so marked.
constexpr const char* kHostWithout = "VORN_Trovane";
// Why an entry whose command no loaded module runs is grey.
constexpr const char* kNotLoaded = "此版本未提供 (提供它的模組不在)";

// Whether a span of the drawing draws a beam of the model.
bool draws_a_beam(CKT_DrawBeams& drawing) {
    for (long i = 0; i < drawing.get_DrawSpans_Count(); ++i)
        if (CKT_DrawSpan* span = drawing.get_DrawSpan(i); span && !span->inq_beam_RCs().empty()) return true;
    return false;
}

}  // namespace

int CKT_DrawBeams::menu_command_loaded(const char* command) {
    const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command(command);
    if (!info) return 0;
    const CRuntimeClass* cls = CRuntimeClass::FromName(info->mo_Class.GetString());
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CCmd))) return 0;
    return CCmd3_Not_Available::stands_in(info->mo_Class.GetString()) ? 0 : 1;
}

long CKT_DrawBeams::Menuitem_append(CRBD_Manager*, std::vector<CVORN_MenuItem>& items) {
    CVORN_MenuItem item;
    auto standard = [&](const char* key) {
        item.reset();
        if (Menuitem_append1(key, item)) items.push_back(item);
    };
    // One entry of the drawing's own: grey when asked or when no loaded
    // module runs its command; host 0 leaves it out of the host application
    // kHostWithout.
    auto own = [&](long id, const char* caption, const char* command, const char* arguments, bool grey, bool host,
                   const char* reason = "") {
        item.reset();
        item.ml_ID = id;
        item.mo_Label = caption;
        item.mo_Command = command;
        item.mo_Arguments = arguments;
        item.mu_Shown = 1;
        if (grey) {
            item.mu_State |= CVORN_MenuItem::STATE_GREY;
            item.mo_Reason = reason;
        } else if (!menu_command_loaded(command)) {
            item.mu_State |= CVORN_MenuItem::STATE_GREY;
            item.mo_Reason = kNotLoaded;
        }
        if (!host) CVORN_MenuItem::reset_bit_muRuningApp(item, kHostWithout, 0);
        items.push_back(item);
    };
    item.reset();
    item.mo_Label.Format("%s", get_name().GetString());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    standard("SEPARATOR");
    standard("TreeNode_Expand2");
    own(0, "更改配筋-1", "CKT_DrawBeams.edit.rebar", "life=long;ViewMethod=0;", false, true);
    own(1, "更改配筋-2", "CKT_DrawBeams.edit.rebar2", "", false, false);
    own(2, "更改配筋-3腰筋", "CKT_DrawBeams.edit.rebar.torsion", "", false, false);
    own(3, "更改配筋-4錨定", "CKT_DrawBeams.edit.rebar.anchor", "", false, true);
    own(4, "更改配筋圖型式", "RC.DrawBeams.Change.Format", "", false, true);
    standard("SEPARATOR");
    own(5, "設計配筋跨-1", "Design_BeamRC", "life=long;span=1;", false, true);
    own(6, "設計配筋跨-N", "Design_BeamRC", "life=long;span=0;", false, false);
    standard("SEPARATOR");
    own(7, "手動排版-排版", "CKT_DrawBeams.nesting", "life=long;", false, true);
    // A drawing of three sections a span is not split.
    own(8, "手動排版-分割", "CKT_DrawBeams.split", "life=long;", ml_Format_Drawing == FORMAT_SECTION3, true,
        "每跨三斷面的配筋圖不分割");
    own(9, "手動排版-串接", "CKT_DrawBeams.merge", "life=long;", false, true);
    standard("SEPARATOR");
    // The view command is the program's own; grey when no beam of the
    // model is drawn here.
    item.reset();
    item.ml_ID = 10;
    item.mo_Label = "go梁跨";
    item.mo_Command = "view.adjust";
    item.mo_Arguments = "6,broker,CKT_Beam_RC";
    if (!draws_a_beam(*this)) {
        item.mu_State |= CVORN_MenuItem::STATE_GREY;
        item.mo_Reason = "此配筋圖沒有對應的梁";
    }
    items.push_back(item);
    standard("goTree");
    item.reset();
    item.ml_ID = 11;
    item.mo_Label = "del";
    item.mo_Command = "del2";
    item.mo_Arguments = "dlg.LineWidth=yes;";
    items.push_back(item);
    return 12;
}

long CKT_DrawSpan::Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items) {
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (drawing) {
        // The drawing's commands work on the drawing, not on the span.
        if (manager) {
            std::vector<CRecord*> objects = manager->get_objects();
            for (CRecord*& r : objects) r = drawing;
            manager->set_objects(objects);
        }
        drawing->Menuitem_append(manager, items);
    }
    // "go梁跨" goes to this span's beam: the span runs it.
    for (CVORN_MenuItem& entry : items) {
        if (entry.mo_Command != "view.adjust") continue;
        entry.mp_Owner = this;
        const bool beam = broker_obj("CKT_Beam_RC") != nullptr;
        entry.mu_State = beam ? entry.mu_State & ~DWORD{CVORN_MenuItem::STATE_GREY}
                              : entry.mu_State | DWORD{CVORN_MenuItem::STATE_GREY};
        entry.mo_Reason = beam ? "" : "此梁跨沒有對應的梁";
    }
    CVORN_MenuItem item;
    item.mo_Label.Format("%s", get_name().GetString());
    if (Menuitem_append1("NAME", item)) items.push_back(item);
    item.reset();
    if (Menuitem_append1("SEPARATOR", item)) items.push_back(item);
    item.reset();
    item.mo_Label = "輸入內繫筋,內箍筋";
    item.mo_Command = "MemberRebar_BeamRC.RebarUseSet.input";
    item.mp_Record = &get_rebar();
    item.mu_Shown = 1;
    // Inner ties and hoops are drawn in the three-section format only.
    if (!drawing || drawing->get_format_drawing() != CKT_DrawBeams::FORMAT_SECTION3) {
        item.mu_State |= CVORN_MenuItem::STATE_GREY;
        item.mo_Reason = "內繫筋、內箍筋只畫在每跨三斷面的配筋圖";
    } else if (!CKT_DrawBeams::menu_command_loaded(item.mo_Command.GetString())) {
        item.mu_State |= CVORN_MenuItem::STATE_GREY;
        item.mo_Reason = kNotLoaded;
    }
    items.push_back(item);
    return 0;
}

long CKT_DrawSpan::Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected) {
    if (item.mo_Command != "view.adjust") return CKT_Structure::Menuitem_execute(item, selected);
    const CString text = item.mo_Command + " " + item.mo_Arguments;
    const long done = CKTUI_Manager::get()->run_command(text, {this});
    return done == KTUI_CMD_FAILED ? done : 1;
}

CRecord* CKT_DrawSpan::broker_obj(const char* class_name) {
    const CString wanted = class_name ? class_name : "";
    if (wanted == "CKT_DrawSpan") return this;
    if (wanted == "CKT_DrawBeams") return get_DrawBeams();
    if (wanted != "CKT_Beam_RC") return nullptr;
    const std::vector<CKT_Beam_RC*> beams = inq_beam_RCs();
    if (beams.empty()) return nullptr;
    for (CKT_Beam_RC* beam : beams)
        if (beam->get_Mark_Drawing()) return beam;
    return beams.back();
}

long CKT_DrawSpan::Highlight_init(long attribute) {
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (!drawing) return 0;
    return drawing->Mark_Record_highlight_set_new2(this, 1, attribute, -1);
}

int CKT_DrawSpan::inq_bounding_box(MKT_RangeUVW& box) {
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (!drawing) {
        CVORN_Error::report("CKT_DrawSpan::inq_bounding_box", __LINE__, "NGS");
        return 0;
    }
    MKT_RangeUV range;
    if (!drawing->Mark_inq_bounding_box(1, this, range)) return 0;
    CMatrix m;
    drawing->get_transform(m);
    // Where the views show it: the drawing's primitives from its starting
    // point, the drawing where its sheet puts it.
    const MKT_Vector2d& o = drawing->get_starting_point();
    const MKT_Vector2d& low = range.get_low();
    const MKT_Vector2d& high = range.get_high();
    box.add(m.map_pt(MKT_Vector3d(o.x + low.x, o.y + low.y, 0.0)));
    box.add(m.map_pt(MKT_Vector3d(o.x + high.x, o.y + high.y, 0.0)));
    return 1;
}
