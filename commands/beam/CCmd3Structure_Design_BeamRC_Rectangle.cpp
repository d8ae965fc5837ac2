#include "CCmd3Structure_Design_BeamRC_Rectangle.h"
#include "field_limits.h"
#include "dialog_codes.h"

#include <algorithm>
#include <map>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_pick.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "design_drawing_update.h"
#include "design_runs_balance.h"
#include "model_folder.h"
#include "safe_file_name.h"
#include "string_helpers.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3Structure_Design_BeamRC_Rectangle", {
    {.name = "span", .type = vorn::ArgType::Int, .help = "the span mode of the dialog", .def = "0"},
    {.name = "reset", .type = vorn::ArgType::Yes,
     .help = "1.6.1 配筋先歸零: 1 the drawn spans take the design anew; 0 a drawn span keeps its bars where the "
             "design needs less (as the drawings say when not given)"},
    {.name = "boundary", .type = vorn::ArgType::Yes,
     .help = "1.6.2 更新幾何資訊: recompute the drawn spans' boundaries (as the drawings say when not given)"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3Structure_Design_BeamRC_Rectangle, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3Structure_Design_BeamRC_Rectangle";
// The material values the rows accept (kgf/cm²): those of the forces an
// analysis program may hand over.
constexpr double kFc[2] = {vorn::field_limit(vorn::Field::fc).low, vorn::field_limit(vorn::Field::fc).high};
constexpr double kFy[2] = {vorn::field_limit(vorn::Field::fy).low, vorn::field_limit(vorn::Field::fy).high};

CKT_Floor* story_of(CRecord* r) { return r ? dynamic_cast<CKT_Floor*>(r->get_ancestor(RUNTIME_CLASS(CKT_Floor))) : nullptr; }

// Whether two materials design alike.
bool same_material(const CKT_Material* a, const CKT_Material* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->get_fc() == b->get_fc() && a->get_fy() == b->get_fy() && a->get_fys() == b->get_fys() &&
           a->get_Es() == b->get_Es() && a->get_ecu() == b->get_ecu();
}

}  // namespace

CCmd3Structure_Design_BeamRC_Rectangle::CCmd3Structure_Design_BeamRC_Rectangle() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) mo_Path = model_folder(*mp_Building);
    if (const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table())
        for (long id = 0; id < table->get_count(); ++id) mo_Bar_Names.push_back(REBAR_NAME(id));
    for (CVORN_DesignCtl_BeamRC* ctl : CVORN_DesignCtl_BeamRC::mo_DesignCtls) mo_Ctl_Names.push_back(ctl->mo_Name);
    profile_io(0);
}

CCmd3Structure_Design_BeamRC_Rectangle::~CCmd3Structure_Design_BeamRC_Rectangle() {
    const bool any = !mo_Sets.empty();
    // Only while its building is still the model.
    if (mp_Building == get_database())
        while (take_back()) {
        }
    if (any) redraw_all_views(1);
    profile_io(1);
}

void CCmd3Structure_Design_BeamRC_Rectangle::profile_io(long io) {
    if (io == 0) {
        ini_read(kSection, "mbOpen_ResultFile", "1", nullptr, "%ld", &mbOpen_ResultFile);
        ini_read(kSection, "design_method", "0", nullptr, "%ld", &design_method);
        moResultFile_Output = ini_read(kSection, "moResultFile_Output", "result.txt", nullptr);
    } else {
        ini_write(kSection, "mbOpen_ResultFile", nullptr, "%ld", mbOpen_ResultFile);
        ini_write(kSection, "design_method", nullptr, "%ld", design_method);
        ini_write(kSection, "moResultFile_Output", nullptr, "%s", moResultFile_Output.GetString());
    }
    mo_Highlight.profile_io(kSection, io);
}

CString CCmd3Structure_Design_BeamRC_Rectangle::result_file_name(const CString& story, const CString& beam) {
    return safe_file_name("%s_%s.TXT", story, beam);
}

long CCmd3Structure_Design_BeamRC_Rectangle::DoCmd() {
    mo_Stories.Empty();
    mo_Beam_Names.clear();
    ml_Beam_Index = 0;
    ml_Bar_Top = 5;
    ml_Bar_Bottom = 5;
    ml_Bar_Stirrup = 1;
    ml_Bar_Waist = 2;
    mbOpen_ResultFile = 1;
    // What is selected when it starts is its first pick.
    std::vector<CRecord*> records = selected_records();
    if (!records.empty()) pick(records, selected_span(records));
    DLG();
    refresh();
    return KTUI_CMD_STAY;
}

std::vector<CRecord*> CCmd3Structure_Design_BeamRC_Rectangle::selected_records() const {
    std::vector<CRecord*> records;
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) records.push_back(r);
    return records;
}

CKT_DrawSpan* CCmd3Structure_Design_BeamRC_Rectangle::selected_span(const std::vector<CRecord*>& records) {
    CKT_DrawSpan* span = nullptr;
    for (CRecord* r : records)
        if (auto* s = dynamic_cast<CKT_DrawSpan*>(r)) span = s;
    return span;
}

long CCmd3Structure_Design_BeamRC_Rectangle::DoCmd_by_args(char* args) {
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    ml_Span_Mode = a.integer("span");
    // The dialog's drawing switches, as its rows would set them.
    if (CKT_DrawCtl_Beam* ctl = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr) {
        if (a.has("reset")) ctl->mb_Rebar_Reset = a.yes("reset") ? 1 : 0;
        if (a.has("boundary")) ctl->mb_ReCompute_Boundary = a.yes("boundary") ? 1 : 0;
    }
    // The records handed over, else the selection.
    std::vector<CRecord*> records;
    for (CObject* o : mo_Messenger.mo_Objects)
        if (auto* r = dynamic_cast<CRecord*>(o)) records.push_back(r);
    if (records.empty()) records = selected_records();
    if (!records.empty()) pick(records, selected_span(records));
    DLG();
    refresh();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Design_BeamRC_Rectangle::try_KTUI_Messenger() { return run_KTUI_Messenger_as_args(); }

long CCmd3Structure_Design_BeamRC_Rectangle::LBD(unsigned, double*) {
    CRecord* hit = KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_DrawBeams), RUNTIME_CLASS(CKT_Beam_RC)});
    if (hit && pick({hit})) {
        refresh();
        redraw_all_views(1);
    }
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Design_BeamRC_Rectangle::UNDO() {
    const int popped = take_back();
    if (popped) refresh();
    return popped;
}

long CCmd3Structure_Design_BeamRC_Rectangle::MBD(unsigned, double*) {
    const long popped = UNDO();
    if (popped) redraw_all_views(1);
    return popped;
}

int CCmd3Structure_Design_BeamRC_Rectangle::pick(const std::vector<CRecord*>& records, CKT_DrawSpan* span) {
    std::vector<CKT_Beam_RC*> beams;
    for (CRecord* r : records) {
        if (auto* s = dynamic_cast<CKT_DrawSpan*>(r)) r = s->get_DrawBeams();
        if (auto* beam = dynamic_cast<CKT_Beam_RC*>(r)) {
            CKT_Beam_RC_Union* u = beam->inq_my_union();
            beams.push_back(u ? u : beam);
        } else if (auto* drawing = dynamic_cast<CKT_DrawBeams*>(r)) {
            // The span under the cursor; headless the span selected.
            CPos_DrawBeams pos;
            CKT_DrawSpan* under = drawing->hitest_nearest_DrawSpan(nullptr, nullptr, pos) ? pos.mp_DrawSpan : nullptr;
            if (!under && span && span->get_DrawBeams() == drawing) under = span;
            if (!under) {
                MessageBeep(MB_ICONWARNING);
                return 0;
            }
            std::vector<CKT_DrawSpan*> spans;
            if (ml_Span_Mode == 1)
                spans.push_back(under);
            else
                drawing->get_DrawSpans(spans);
            for (CKT_DrawSpan* s : spans) {
                std::vector<CKT_Beam_RC*> of_span;
                s->get_Beam_RCs(of_span);
                beams.insert(beams.end(), of_span.begin(), of_span.end());
            }
        }
    }
    std::sort(beams.begin(), beams.end(),
              [](CKT_Beam_RC* a, CKT_Beam_RC* b) { return a->get_serial() < b->get_serial(); });
    beams.erase(std::unique(beams.begin(), beams.end()), beams.end());
    if (beams.empty()) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    pick_set set;
    set.beams = beams;
    for (CKT_Beam_RC* b : beams) set.lit.add(b, mo_Highlight.mo_Attribute);
    mo_Sets.push_back(std::move(set));
    rebuild_methods();
    redraw_all_views(1);
    return 1;
}

int CCmd3Structure_Design_BeamRC_Rectangle::take_back() {
    if (mo_Sets.empty()) return 0;
    mo_Sets.back().lit.restore();
    mo_Sets.pop_back();
    return 1;
}

std::vector<CKT_Beam_RC*> CCmd3Structure_Design_BeamRC_Rectangle::highlighted() const {
    std::vector<CKT_Beam_RC*> all;
    for (const pick_set& set : mo_Sets) all.insert(all.end(), set.beams.begin(), set.beams.end());
    return all;
}

CKT_Beam_RC* CCmd3Structure_Design_BeamRC_Rectangle::front_beam() const {
    return mo_Sets.empty() || mo_Sets.back().beams.empty() ? nullptr : mo_Sets.back().beams.front();
}

void CCmd3Structure_Design_BeamRC_Rectangle::rebuild_methods() {
    mo_Method_Names.clear();
    ml_Methods.clear();
    CKT_Beam_RC* front = front_beam();
    if (!front) return;
    if (front->inq_rebars_ready(0)) {
        CString program;
        if (mp_Building && mp_Building->get_database_channel())
            program = mp_Building->get_database_channel()->get_AnalyzingProgram_Name();
        CString name;
        name.Format("採用%s之配筋", program.GetString());
        mo_Method_Names.push_back(name);
        ml_Methods.push_back(3);
    }
    if (!front->inq_forces_ready()) {
        long count = 0;
        CString text;
        try {
            front->read_forces(count, text);
        } catch (const CString&) {
            // No forces: the methods from forces are not offered.
        }
    }
    if (front->inq_forces_ready()) {
        mo_Method_Names.push_back("VORN 非韌性配筋");
        ml_Methods.push_back(1);
        mo_Method_Names.push_back("VORN   韌性配筋");
        ml_Methods.push_back(2);
    }
    if (!ml_Methods.empty() && design_method >= static_cast<long>(ml_Methods.size()))
        design_method = static_cast<long>(ml_Methods.size()) - 1;
    if (design_method < 0) design_method = 0;
}

void CCmd3Structure_Design_BeamRC_Rectangle::refresh() {
    const std::vector<CKT_Beam_RC*> beams = highlighted();
    CString title;
    title.Format("RC梁 %s x%lu", inq_caption("單梁設計").GetString(), static_cast<unsigned long>(beams.size()));
    dlg_set_title(title);
    dlg_enableControl_Item(200, beams.empty() ? 0 : 1);
    CKT_Beam_RC* front = front_beam();
    if (!front) {
        dlg_flushControl_Item();
        return;
    }
    CKT_Floor* story = story_of(front);
    if (story) {
        const CVORN_Material_Properties& m = story->get_Material_Properties();
        md_fc = m.get_fc();
        md_fy = m.get_fy();
        md_fys = m.get_fys();
        md_fyl = m.get_fyl();
    }
    if (CKT_Frame_Section* section = front->get_pFrame_Section())
        if (CKT_Material* m = section->get_pMaterial()) {
            md_fc = m->get_fc();
            md_fy = m->get_fy();
            md_fys = m->get_fys();
            md_Es = m->get_Es();
            md_ecu = m->get_ecu();
        }
    if (std::abs(md_fyl) <= 100) md_fyl = md_fy;
    CKT_Parameter_RC_Beam parameter;
    front->get_design_parameter(parameter);
    ml_Bar_Top = parameter.get_Rebar(0);
    ml_Bar_Bottom = parameter.get_Rebar(1);
    ml_Bar_Stirrup = parameter.get_Stirrup();
    ml_Bar_Waist = parameter.get_Tor();
    mo_Beam_Names.clear();
    std::vector<CString> stories;
    for (CKT_Beam_RC* b : beams) {
        CKT_Floor* s = story_of(b);
        CString row;
        if (s)
            row.AppendFormat("%s, ", s->get_name().GetString());
        else
            row += "? FL, ";
        if (CKT_DrawSpan* span = b->get_DrawSpan_front())
            row.AppendFormat("%s, ", span->get_name().GetString());
        else
            row += "?, ";
        row.AppendFormat("%s, ", b->get_name().GetString());
        mo_Beam_Names.push_back(row);
        if (s && std::find(stories.begin(), stories.end(), s->get_name()) == stories.end())
            stories.push_back(s->get_name());
    }
    mo_Stories.Empty();
    for (size_t k = 0; k < stories.size(); ++k) mo_Stories += (k ? ", " : "") + stories[k];
    if (ml_Beam_Index >= static_cast<long>(mo_Beam_Names.size())) ml_Beam_Index = 0;
    moResultFile_Output = result_file_name(story ? story->get_name() : CString(), front->get_name());
    // The method and beam lists changed with the pick: the dialog anew.
    DLG();
    dlg_set_title(title);
    dlg_enableControl_Item(200, 1);
    dlg_flushControl_Item();
}

long CCmd3Structure_Design_BeamRC_Rectangle::DLG() {
    if (md_fc < kFc[0] || md_fc > kFc[1]) {
        CString text;
        text.Format("NG: 從ETABS來的資料異常, fc' = %.0lf\n", md_fc);
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 配筋方法");
    dlg_item_combo("1.1 配筋方法", mo_Method_Names, design_method, 1);
    ml_Id_Ctl = dlg_item_combo("1.2 設計參數", mo_Ctl_Names, CVORN_DesignCtl_BeamRC::ml_Active_ID, 1);
    CVORN_DesignCtl_BeamRC::get()->edit_ui_design(this);
    dlg_item_text("1.6 梁配筋圖更新選項");
    if (CKT_DrawCtl_Beam* ctl = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr) {
        dlg_item_checkbox("1.6.1 配筋先歸零, y\n勾選,即計算後更新所有梁配筋圖之各繪圖跨\n不勾選\n 1 "
                          "若計算量<梁配筋圖繪圖跨之配筋量,則該繪圖跨配筋量照舊;\n 2 "
                          "若計算量>配筋圖繪圖跨之配筋量,則異動該繪圖跨配筋量",
                          ctl->mb_Rebar_Reset, 1);
        dlg_item_checkbox("1.6.2 更新幾何資訊, y\n勾選,重算連續梁幾何邊界\n不勾選,可保住既有的梁跨高差",
                          ctl->mb_ReCompute_Boundary, 1);
        if (ctl->mb_ReCompute_Group_Rebar == 0) ctl->mb_ReCompute_Group_Rebar = 1;
        dlg_item_checkbox("1.6.3 更新配筋量", ctl->mb_ReCompute_Group_Rebar, 0);
    }
    dlg_item_group("2. 指定設計對象");
    dlg_item_text("樓名", mo_Stories, 1, 1);
    dlg_item_combo("梁名", mo_Beam_Names, ml_Beam_Index, 1);
    dlg_item_group("3. 配筋內容");
    dlg_item_combo("3.1 梁頂主筋", mo_Bar_Names, ml_Bar_Top, 1);
    dlg_item_combo("3.2 梁底主筋", mo_Bar_Names, ml_Bar_Bottom, 1);
    dlg_item_combo("3.3 箍筋", mo_Bar_Names, ml_Bar_Stirrup, 1);
    dlg_item_combo("3.4 腰筋", mo_Bar_Names, ml_Bar_Waist, 1);
    dlg_item_group("4. 材料參數");
    dlg_item_double("4.1 fc", md_fc, kFc[0], kFc[1], 1);
    dlg_item_double("4.2 fy", md_fy, kFy[0], kFy[1], 1);
    dlg_item_double("4.3 fys", md_fys, kFy[0], kFy[1], 1);
    dlg_item_double("4.4 fyl", md_fyl, kFy[0], kFy[1], 1);
    dlg_item_group("5. 檔案");
    dlg_item_text("5.1 Path", mo_Path, 0, 0);
    dlg_item_text("5.2.1 計算檔", moResultFile_Output, 0, 1);
    dlg_item_checkbox("5.2.2 開計算檔", mbOpen_ResultFile, 1);
    std::vector<int>& options = CVORN_DesignCtl_BeamRC::get()->mo_Output_Option.mb_Options;
    if (options.size() >= 2) {
        dlg_item_checkbox("5.2.3 必需有編號的梁\n才寫出計算書", options[0], 1);
        dlg_item_checkbox("5.2.4 必需有繪圖標記的梁\n才寫出計算書", options[1], 1);
    }
    CVORN_DesignCtl_BeamRC::get()->edit_ui_Output_Option(this, "6. 梁計算書之內容選項");
    dlg_item_group("7. Highlight");
    mo_Highlight.edit_ui_simple(*this);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Design_BeamRC_Rectangle::OnGridNotify(unsigned long long code, long long item) {
    if (mo_Highlight.on_grid_notify(*this, code, item)) {
        for (pick_set& set : mo_Sets) set.lit.restyle(mo_Highlight.mo_Attribute);
        redraw_all_views(1);
        return 0;
    }
    if (CVORN_DesignCtl_BeamRC::get()->OnGridNotify(this, code, item)) return 0;
    if (code == kGridChoiceChanged && dlg_getItemID(item) == ml_Id_Ctl) {
        // The rows of the set in force follow the set chosen.
        const CString title = dlg_get_title();
        DLG();
        dlg_set_title(title);
    }
    return 0;
}

long CCmd3Structure_Design_BeamRC_Rectangle::CBS() {
    const std::vector<CKT_Beam_RC*> beams = highlighted();
    if (beams.empty() || !mp_Building) {
        AfxMessageBox("NG: 尚未選取物件", MB_OK);
        return 1;
    }
    if (ml_Methods.empty()) {
        // Neither forces nor the analysis program's bars: nothing to design
        // from, nothing written.
        AfxMessageBox("NG: 無內力資料, 亦無配筋資料", MB_OK);
        return 1;
    }
    if (moResultFile_Output.IsEmpty()) moResultFile_Output = "tmp.txt";
    // A name typed or made from the model's names stays in the folder.
    moResultFile_Output = safe_file_name(moResultFile_Output);
    const std::string path = (model_folder(*mp_Building) + moResultFile_Output).str();
    const long method = ml_Methods[static_cast<size_t>(std::clamp<long>(design_method, 0, ml_Methods.size() - 1))];

    CKT_Beam_RC::Picked_Design with;
    with.fc = md_fc;
    with.fy = md_fy;
    with.fys = md_fys;
    with.fyl = md_fyl;
    with.Es = md_Es;
    with.ecu = md_ecu;
    with.top = ml_Bar_Top;
    with.bottom = ml_Bar_Bottom;
    with.stirrup = ml_Bar_Stirrup;
    with.waist = ml_Bar_Waist;
    CKT_Beam_RC* front = front_beam();
    const CKT_Material* front_material = front && front->get_pFrame_Section() ? front->get_pFrame_Section()->get_pMaterial() : nullptr;
    const std::string stars(30, '*');
    // Each beam's head lines; its report follows once its bars are final.
    std::vector<std::string> heads;
    for (CKT_Beam_RC* beam : beams) {
        std::string file;
        CString text;
        int ok = 0;
        if (method == 1 || method == 2 || method == 3) {
            try {
                ok = beam->design_picked(method, with, text);
            } catch (const CString& reason) {
                text += reason;
            }
            if (!ok) AfxMessageBox(text, MB_OK);
        }
        file += stars + "\n";
        file += "*** " + text.str() + "\n";
        file += stars + "\n";
        const CKT_Material* own = beam->get_pFrame_Section() ? beam->get_pFrame_Section()->get_pMaterial() : nullptr;
        if (!same_material(own, front_material)) {
            CString warning;
            CKT_Floor* story = story_of(beam);
            warning.Format("*** 警告: %s %s 之材料 (fc'=%.0lf, fy=%.0lf, fys=%.0lf) 與首梁 %s 不同, 本次以首梁之材料設計 "
                           "(fc'=%.0lf, fy=%.0lf, fys=%.0lf)\n",
                           story ? story->get_name().GetString() : "?", beam->get_name().GetString(),
                           own ? own->get_fc() : 0.0, own ? own->get_fy() : 0.0, own ? own->get_fys() : 0.0,
                           front->get_name().GetString(), md_fc, md_fy, md_fys);
            file += warning.str();
        }
        heads.push_back(std::move(file));
    }
    // The bars of neighbouring spans agree, then the drawings follow.
    std::vector<CKT_Beam_RC*> list = beams;
    CKT_Beam_RC_Union::exclude_member(list, nullptr);
    balance_beams_of_run(*mp_Building, list);
    // The balancing may have lowered a girder's middle top bars below a
    // third of its ends': the one-third rule once more after it.
    if (method == 2 || method == 3)
        for (CKT_Beam_RC* beam : list) beam->ductile_main_TopM_TopLR_3();
    // Bars those steps changed are checked again: more bars, or NG.
    const char* const step = "相鄰跨配筋一致";
    const Bars_Checked_Again checked = check_bars_again(list, step);
    // The hinge zones of the ductile girders follow their final bars; the
    // reports show them.
    const Hinge_Zones_Again again = design_hinge_zones_again(list);
    std::string file;
    for (size_t k = 0; k < beams.size(); ++k) {
        file += heads[k];
        beams[k]->output_report(file);
    }
    if (!checked.added.empty() || !checked.failed.empty())
        file += stars + "\n*** " + bars_checked_again_text(checked, step).str() + stars + "\n";
    for (const auto& [beam, reason] : again.failed) {
        CKT_Floor* story = story_of(beam);
        file += stars + "\n*** " + (story ? story->get_name().str() : std::string()) + " " + beam->get_name().str() +
                ": " + reason.str() + "\n" + stars + "\n";
    }
    set_model_changed(1);
    std::string error;
    if (!vorn::write_file_atomically(path, file, &error)) {
        CString box;
        box.Format("無法開啟檔案,寫入資料:%s", path.c_str());
        AfxMessageBox(box, MB_OK);
        return 1;
    }
    CString report;
    std::vector<CString> held;
    // Only this run's changes are marked.
    if (CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam()) {
        std::vector<CKT_DrawSpan*> spans;
        control->search_DrawSpan(spans);
        for (CKT_DrawSpan* span : spans) span->mark_set(1, 0);
    }
    vorn::design_drawings::update_beams(*mp_Building, list, report, held);
    show_held_drawing_messages(held, nullptr);
    // The groups that followed and, when the drawings kept their bars
    // where the design asks for less, the spans whose bars changed ("**")
    // close the calculation file; then every drawn span whose bars the
    // design changed, also when the spans took the design anew.
    CString changed;
    if (CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam()) control->inq_changed_spans(changed);
    std::vector<CString> lines;
    vorn::design_drawings::changed_span_lines(*mp_Building, lines);
    const CString listed = vorn::design_drawings::changed_span_text(lines);
    changed += listed;
    CKTUI_Manager::get()->KTUI_output_strings(listed.GetString() + 1);
    file += report.str();
    file += changed.str();
    if (!vorn::write_file_atomically(path, file, &error)) {
        CString box;
        box.Format("無法開啟檔案,寫入資料:%s", path.c_str());
        AfxMessageBox(box, MB_OK);
    }
    if (mbOpen_ResultFile) KTUI_invoke_text_editor(path.c_str(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}
