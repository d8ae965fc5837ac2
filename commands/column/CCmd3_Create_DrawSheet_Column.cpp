#include "CCmd3_Create_DrawSheet_Column.h"
#include "dialog_codes.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "building_drawings.h"
#include "drawings_made.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "MessageService.h"
#include "collect_records.h"
#include "record_rules_guard.h"
#include "string_helpers.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Create_DrawSheet_Column", {
    {.name = "groups", .type = vorn::ArgType::Names, .help = "the column floor groups, by name or label", .def = "all"},
    {.name = "frames", .type = vorn::ArgType::Names, .help = "the frame lines", .def = "all"},
    {.name = "scale", .type = vorn::ArgType::Text, .help = "the sheets' scale, 1:<n> or <n> (n from 1 to 1000)"},
    {.name = "paper", .type = vorn::ArgType::Text, .help = "the paper: a size name or <width>x<height> mm"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Create_DrawSheet_Column, CCmd3)

void count_designed_Column_RC(CRecord* record, long& total, long& designed, std::vector<CKT_Column_RC*>* list) {
    total = designed = 0;
    if (!record) return;
    std::vector<CKT_Column_RC*> columns;
    {
        record_rules_guard guard(RUNTIME_CLASS(CKT_Column_RC), 2, 1);
        collect_records_by_rules(record, columns);
    }
    total = static_cast<long>(columns.size());
    for (CKT_Column_RC* c : columns)
        if (c->is_designed()) {
            ++designed;
            if (list) list->push_back(c);
        }
}

int take_scale_paper(CKT_DrawCtl& control, const CString& scale, const CString& paper, CString& error) {
    double n = 0.0, w = 0.0, h = 0.0;
    if (!control.read_scale_paper(scale, paper, n, w, h, error)) return 0;
    return control.set_scale_paper(n, w, h, &error);
}

namespace {

const char* const kNoFrames = "尚無構架資料,故無法繪圖";
const char* const kNoRebar = "尚無配筋資料: 可先執行<全棟設計> 以產生配筋資料";

std::vector<CString> split_names(const CString& text) {
    std::vector<CString> out;
    std::stringstream in(text.str());
    std::string item;
    while (std::getline(in, item, ',')) {
        const CString name = CString(item.c_str()).Trim();
        if (!name.IsEmpty()) out.push_back(name);
    }
    return out;
}

}  // namespace

CCmd3_Create_DrawSheet_Column::CCmd3_Create_DrawSheet_Column() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
}

int CCmd3_Create_DrawSheet_Column::fill_lists(bool messages) {
    mo_FloorGroups.clear();
    mo_FloorGroup_Texts.clear();
    mo_FloorGroup_RC.clear();
    mo_FloorGroup_Checked.clear();
    mo_Frames.clear();
    mo_Frame_Texts.clear();
    mo_Frame_RC.clear();
    mo_Frame_Enabled.clear();
    mo_Frame_Checked.clear();
    if (!mp_Building) return 0;
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Column)))
        mo_FloorGroups = *groups;
    if (mo_FloorGroups.empty()) {
        // A building without column floor groups: each story is a group of
        // its own.
        std::vector<CKT_Floor*> stories;
        mp_Building->get_FloorVector_No_Dummy_Base(stories);
        for (CKT_Floor* story : stories) {
            CVORN_FloorGroup g;
            g.set_floor_open(story);
            g.get_floors().push_back(story);
            g.update_names(RUNTIME_CLASS(CKT_Column));
            mo_FloorGroups.push_back(g);
        }
    }
    for (CVORN_FloorGroup& g : mo_FloorGroups) {
        long total = 0, designed = 0;
        CKT_Floor* first = g.get_floors().empty() ? nullptr : g.get_floors().front();
        count_designed_Column_RC(first, total, designed);
        CString text;
        text.Format("%s, %ld %ld %ld", g.get_name().GetString(), total, designed, total - designed);
        mo_FloorGroup_Texts.push_back(text);
        mo_FloorGroup_RC.push_back(total);
        mo_FloorGroup_Checked.push_back(total > 0 ? 1 : 0);
    }
    CRecords<CKT_Frame*>& frames = mp_Building->get_Frames();
    for (long i = 0; i < frames.get_count(); ++i)
        if (CKT_Frame* f = frames.get_at(i)) mo_Frames.push_back(f);
    if (mo_Frames.empty()) {
        if (messages) AfxMessageBox(kNoFrames, MB_OK);
        return 0;
    }
    bool ready = false;
    for (CKT_Frame* f : mo_Frames) {
        std::vector<CKT_Column*> columns;
        f->get_columns(columns);
        long r = 0, d = 0;
        for (CKT_Column* c : columns)
            if (auto* rc = dynamic_cast<CKT_Column_RC*>(c)) {
                ++r;
                if (rc->is_designed()) ++d;
            }
        CString text;
        text.Format("%s %ld %ld %ld", f->get_name().GetString(), static_cast<long>(columns.size()), r, r - d);
        mo_Frame_Texts.push_back(text);
        mo_Frame_RC.push_back(r);
        mo_Frame_Enabled.push_back(r != 0 ? 1 : 0);
        mo_Frame_Checked.push_back(r != 0 ? 1 : 0);
        if (r != 0 && d != 0) ready = true;
    }
    if (!ready && messages) AfxMessageBox(kNoRebar, MB_OK);
    return 1;
}

long CCmd3_Create_DrawSheet_Column::DoCmd() {
    if (!fill_lists(true)) return KTUI_CMD_NOTHING;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Create_DrawSheet_Column::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !fill_lists(false)) {
        CKTUI_Manager::get()->report_error(CString("NG: RC.DrawSheet_Column.Create: ") + kNoFrames);
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    const CString groups = a.text("groups");
    const CString frames = a.text("frames");
    mo_Scale = a.has("scale") ? a.text("scale") : CString();
    mo_Paper = a.has("paper") ? a.text("paper") : CString();
    if (groups.CompareNoCase("all") != 0) {
        const std::vector<CString> names = split_names(groups);
        for (const CString& name : names) {
            bool found = false;
            for (const CVORN_FloorGroup& g : mo_FloorGroups) found = found || g.get_name() == name || g.get_label() == name;
            if (!found) {
                CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: no floor group " + name);
                return KTUI_CMD_FAILED;
            }
        }
        for (size_t i = 0; i < mo_FloorGroups.size(); ++i) {
            bool chosen = false;
            for (const CString& name : names)
                chosen = chosen || mo_FloorGroups[i].get_name() == name || mo_FloorGroups[i].get_label() == name;
            mo_FloorGroup_Checked[i] = chosen ? 1 : 0;
        }
    }
    if (frames.CompareNoCase("all") != 0) {
        const std::vector<CString> names = split_names(frames);
        for (const CString& name : names) {
            bool found = false;
            for (CKT_Frame* f : mo_Frames) found = found || f->get_name() == name;
            if (!found) {
                CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: no frame " + name);
                return KTUI_CMD_FAILED;
            }
        }
        for (size_t i = 0; i < mo_Frames.size(); ++i) {
            bool chosen = false;
            for (const CString& name : names) chosen = chosen || mo_Frames[i]->get_name() == name;
            mo_Frame_Checked[i] = chosen && mo_Frame_Enabled[i] ? 1 : 0;
        }
    }
    if (!take_settings()) return KTUI_CMD_FAILED;
    create_sheets();
    set_model_changed(1);
    return KTUI_CMD_FINISHED;
}

long CCmd3_Create_DrawSheet_Column::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "新增配筋圖", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    if (CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr) {
        double w = 0.0, h = 0.0;
        control->get_paper(w, h);
        mo_Scale.Format("%g", control->get_scale());
        mo_Paper.Format("%gx%g", w, h);
    }
    dlg_item_group("圖紙");
    dlg_item_text("0.1 比例尺 scale\n1:N, N=1..1000, def=50", mo_Scale, 0, 1);
    dlg_item_text("0.2 圖紙 paper\n寬x高 mm 或 A0..A3, def=A1", mo_Paper, 0, 1);
    dlg_item_group("選取樓群 名稱-總數-RC柱-未配筋");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_Group_All, &ml_Id_Group_Invert, nullptr);
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        dlg_item_checkbox(mo_FloorGroup_Texts[i].GetString(), mo_FloorGroup_Checked[i], 1);
    dlg_item_group("構架 名稱-總數-RC柱-未配筋");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_Frame_All, &ml_Id_Frame_Invert, nullptr);
    for (size_t i = 0; i < mo_Frames.size(); ++i)
        dlg_item_checkbox(mo_Frame_Texts[i].GetString(), mo_Frame_Checked[i], mo_Frame_Enabled[i]);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Create_DrawSheet_Column::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id == ml_Id_Group_All || id == ml_Id_Group_Invert) {
        for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
            if (mo_FloorGroup_RC[i] > 0) mo_FloorGroup_Checked[i] = id == ml_Id_Group_All ? 1 : !mo_FloorGroup_Checked[i];
        dlg_flushControl_Item();
    } else if (id == ml_Id_Frame_All || id == ml_Id_Frame_Invert) {
        for (size_t i = 0; i < mo_Frames.size(); ++i)
            if (mo_Frame_Enabled[i]) mo_Frame_Checked[i] = id == ml_Id_Frame_All ? 1 : !mo_Frame_Checked[i];
        dlg_flushControl_Item();
    }
    return 0;
}

void CCmd3_Create_DrawSheet_Column::create_sheets() {
    std::vector<CKT_Frame*> frames;
    for (size_t i = 0; i < mo_Frames.size(); ++i)
        if (mo_Frame_Checked[i]) frames.push_back(mo_Frames[i]);
    std::vector<CVORN_FloorGroup> groups = mo_FloorGroups;
    for (size_t i = 0; i < groups.size(); ++i) groups[i].set_drawn(mo_FloorGroup_Checked[i]);
    // The column drawings of the sheets' tables.
    drawings_made made(mp_Building->get_DrawCtl_Column(), [](CRecord* sheet, std::vector<CRecord*>& out) {
        for (CRecord* child : sheet->get_children())
            if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(child))
                for (CKT_DrawColumns* drawing : table->DrawColumns_get().get_list()) out.push_back(drawing);
    });
    create_drawing_column(*mp_Building, groups, frames);
    // What was made, in the output pane; the first new sheet shown.
    made.count();
    CKTUI_Manager::get()->KTUI_output_strings(made.line("柱配筋圖", "柱配筋圖", nullptr), "\n");
    if (CRecord* sheet = made.shown()) CKTUI_Manager::get()->run_command("view.adjust", {sheet});
}

int CCmd3_Create_DrawSheet_Column::take_settings() {
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return 1;
    CString error;
    if (take_scale_paper(*control, mo_Scale, mo_Paper, error)) {
        // The sheets are drawn again from the settings whenever they are
        // exported, also after the model is opened again: they keep them.
        if (!CString(mo_Scale).Trim().IsEmpty() || !CString(mo_Paper).Trim().IsEmpty()) control->profile_io(1);
        return 1;
    }
    CKTUI_Manager::get()->report_error("NG: RC.DrawSheet_Column.Create: " + error);
    return 0;
}

long CCmd3_Create_DrawSheet_Column::CBS() {
    if (!mp_Building) return 1;
    if (!take_settings()) return 1;
    create_sheets();
    set_model_changed(1);
    dlg_flushControl_Item();
    CKTUI_Manager::get()->call_UIM_CMD("redraw");
    return 1;
}
