// The beam-column joint shear check of one joint. Without arguments it shows
// its dialog and takes the joint picked in the view (left button; the middle
// button lets it go): its columns, the one or two frames through it with
// their left and right beams, each beam's x (cm) to change, the seismic
// loads by force file, "移除警告標記" to clear the marks. Headless (talm and
// scripts) the joint is the one at the top of a column:
//   joint=2F C6;            the story and the column under the joint
//   x=10,10,10,10;          x (cm, 0 to 200) of the first frame's left and
//                           right beam, then the second frame's; a value not
//                           typed is 0; without the key each x is
//                           (column size across the frame - beam width) / 2
// with the settings' keys of CCmd3_Check_BC_Shear (direction, method, the
// factors, eqx, eqy). The report is tmp-Check_BC_Shear.txt in the model
// folder; the picked joint does not stay in the building's settings.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CCmd3_Check_BC_Shear.h"
#include "dialog_codes.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CTALM_Entity_Attribute.h"
#include "KTUI_pick.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "joint_shear_commands.h"
#include "model_folder.h"
#include "string_helpers.h"
#include "typed_args.h"

namespace {

long refuse(const CString& why) {
    CKTUI_Manager::get()->report_error("NG: CCmd3_Check_BC_Shear_1: " + why);
    return KTUI_CMD_FAILED;
}

CKT_Beam* as_framed(CKT_Beam* beam) {
    if (!beam || beam->get_FloorFrame()) return beam;
    CKT_Beam_RC_Union* chain = beam->inq_my_union();
    return chain ? chain : beam;
}

CString name_of(CRecord* record) { return record ? record->who_am_I() : CString(); }

}  // namespace

namespace {
std::vector<vorn::ArgSpec> joint_args() {
    std::vector<vorn::ArgSpec> args = {
        {.name = "joint", .type = vorn::ArgType::Text, .help = "the joint: <story> <column>"},
        {.name = "x", .type = vorn::ArgType::Reals, .help = "the distances of the beams' bars", .lo = 0.0,
         .hi = 200.0, .unit = "cm", .max_n = 4},
        {.name = "clear_marks", .type = vorn::ArgType::Yes, .help = "only clear the marks of the last check"},
    };
    for (const vorn::ArgSpec& s : bcshear_setting_args()) args.push_back(s);
    return args;
}
const vorn::ArgTable kArgs("CCmd3_Check_BC_Shear_1", joint_args());
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Check_BC_Shear_1, CCmd3)

CCmd3_Check_BC_Shear_1::CCmd3_Check_BC_Shear_1() {
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (!mp_Building || !mp_Building->Check_BCShear_get_ctl()) return;
    mo_FilePath = model_folder(*mp_Building);
    bcshear_clamp_range(*mp_Building, mo_Story_Names);
    mo_Work.copy(mp_Building->Check_BCShear_get_ctl());
    mo_Work.user_specified(0, nullptr, nullptr);
    if (CKT_Database_Channel* channel = mp_Building->get_database_channel()) {
        for (CKT_ForceFile* file : channel->get_forcefile_array()) {
            if (mo_ForceFile_Names.empty()) mo_Load_Names = file->get_moLoadNames_Basic();
            mo_ForceFile_Names.push_back(file->get_filename());
        }
    }
}

CCmd3_Check_BC_Shear_1::~CCmd3_Check_BC_Shear_1() {
    const bool shown = !mo_Highlight.empty();
    mo_Highlight.restore();
    if (shown) call_UIM_CMD("redraw 1 all");
    if (mp_Building && mp_Building->Check_BCShear_get_ctl())
        mp_Building->Check_BCShear_get_ctl()->user_specified(0, nullptr, nullptr);
}

void CCmd3_Check_BC_Shear_1::drop_pick() {
    mo_Highlight.restore();
    mp_Joint = nullptr;
    mo_Story.Empty();
    mo_Up.Empty();
    mo_Down.Empty();
    for (int k = 0; k < 2; ++k) {
        mo_Frame[k].Empty();
        mo_Left[k].Empty();
        mo_Right[k].Empty();
    }
    mo_Work.user_specified(0, nullptr, nullptr);
}

int CCmd3_Check_BC_Shear_1::pick(CKT_Joint* joint) {
    drop_pick();
    if (!joint) return 0;
    CKT_Column* up = joint->get_column_up();
    CKT_Column* down = joint->get_column_down();
    if (!up && !down) {
        vorn::refuse_command("NG: 無上下柱");
        return 0;
    }
    CKT_Column* reference = down ? down : up;
    auto* story = static_cast<CKT_Floor*>(reference->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (story) {
        mo_Work.ml_Floor_Top = mo_Work.ml_Floor_Btm = static_cast<int32_t>(story->get_fieldid());
        mo_Story = story->get_name();
    }
    mo_Up = name_of(up);
    mo_Down = name_of(down);
    mo_Work.user_specified(1, up, down);
    std::vector<CKT_Frame*> frames;
    joint->get_frames(frames);
    for (size_t k = 0; k < frames.size() && k < 2; ++k) {
        CKT_Frame* frame = frames[k];
        CKT_Beam *r = nullptr, *u = nullptr, *l = nullptr, *d = nullptr;
        joint->get_beams_RULD(*frame, r, u, l, d);
        l = as_framed(l);
        r = as_framed(r);
        MKT_Vector3d axis_u(1.0, 0.0, 0.0), axis_w(0.0, -1.0, 0.0);
        frame->get_UVW(&axis_u, nullptr, &axis_w);
        double b = 0.0, h = 0.0;
        reference->get_bh(axis_u, axis_w, b, h);
        CVORN_Ctl_Check_BCShear::Frame_Entry& e = mo_Work.mo_User_Joint.mo_Frame_Entries[k];
        e.mp_Frame = frame;
        e.mp_Beam_Left = l;
        e.mp_Beam_Right = r;
        mo_Work.mo_User_Joint.md_X[2 * k] = l ? (h - l->get_b()) * 0.5 : 0.0;
        mo_Work.mo_User_Joint.md_X[2 * k + 1] = r ? (h - r->get_b()) * 0.5 : 0.0;
        mo_Frame[k] = frame->get_name();
        mo_Left[k] = name_of(l);
        mo_Right[k] = name_of(r);
    }
    mp_Joint = joint;
    CTALM_Entity_Attribute look;
    look.mf_Red = 1.0f;
    look.mf_Green = 0.5f;
    look.mf_Blue = 0.0f;
    look.mu_LineWidth = 12;
    mo_Highlight.add(joint, look);
    return 1;
}

long CCmd3_Check_BC_Shear_1::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    // The dialog offers no seismic load: it takes them as a headless run
    // does untyped, the loads the first force file's load types propose
    // (never the file's first load, its dead load).
    CString unused;
    bcshear_read_settings(*mp_Building, vorn::ArgValues(), mo_Work, unused);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Check_BC_Shear_1::LBD(unsigned, double*) {
    auto* joint = dynamic_cast<CKT_Joint*>(KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Joint)}));
    if (!joint) return 0;  // the pick beeped
    if (!pick(joint)) return 0;
    call_UIM_CMD("redraw 1 all");
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Check_BC_Shear_1::MBD(unsigned, double*) {
    drop_pick();
    call_UIM_CMD("redraw 1 all");
    if (dlg_is_displayed()) DLG();
    return 0;
}

long CCmd3_Check_BC_Shear_1::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    if (mo_Work.mp_UnitCtl) mo_Work.mp_UnitCtl->set_unit(1);
    bcshear_dialog_options(*this, mo_Work, mo_FilePath, mo_FileName);
    bcshear_dialog_factors(*this, mo_Work, ml_Id_Method, ml_Id_Ratio);
    const int by_moments = mo_Work.column.method == 0;
    const char* groups[2] = {"3. x向地震力", "4. Y向地震力"};
    for (int axis = 0; axis < 2; ++axis) {
        dlg_item_group(groups[axis]);
        ml_Id_Loads[2 * axis] =
            dlg_item_combo("內力檔", mo_ForceFile_Names, mo_Work.mo_Seismic_Loads[axis].ml_File, by_moments);
        ml_Id_Loads[2 * axis + 1] =
            dlg_item_combo("基本載重", mo_Load_Names, mo_Work.mo_Seismic_Loads[axis].ml_Load, by_moments);
    }
    dlg_item_group("5. joint: ???");
    if (mp_Joint) {
        dlg_item_combo("樓層", mo_Story_Names, mo_Work.ml_Floor_Top, 0);
        dlg_item_text("上柱", mo_Up, 0, 0);
        dlg_item_text("下柱", mo_Down, 0, 0);
        CVORN_Ctl_Check_BCShear::User_Joint& user = mo_Work.mo_User_Joint;
        const char* frame_rows[2] = {"構架1", "構架2"};
        for (int k = 0; k < 2; ++k) {
            dlg_item_text(frame_rows[k], mo_Frame[k], 0, 0);
            dlg_item_text("左梁", mo_Left[k], 0, 0);
            dlg_item_text("右梁", mo_Right[k], 0, 0);
            dlg_item_double("左梁x", user.md_X[2 * k], 0.0, 200.0, user.mo_Frame_Entries[k].mp_Beam_Left != nullptr);
            dlg_item_double("右梁x", user.md_X[2 * k + 1], 0.0, 200.0,
                            user.mo_Frame_Entries[k].mp_Beam_Right != nullptr);
        }
    }
    dlg_item_group("其他)");
    ml_Id_Clear = dlg_item_button("移除警告標記", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Check_BC_Shear_1::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Clear) {
        bcshear_clear_marks_button(*this, mp_Building);
        return 0;
    }
    if (code == kGridChoiceChanged && id == ml_Id_Method) {
        const int by_ratio = mo_Work.column.method == 1;
        dlg_enableControl_Item(ml_Id_Ratio, by_ratio);
        for (long load : ml_Id_Loads) dlg_enableControl_Item(load, !by_ratio);
        return 0;
    }
    dlg_flushControl_Item();
    return 0;
}

int CCmd3_Check_BC_Shear_1::run() {
    if (!mp_Joint) {
        vorn::refuse_command("NG:未選取joint");
        return 0;
    }
    std::vector<CKT_Frame*> frames;
    for (const CVORN_Ctl_Check_BCShear::Frame_Entry& e : mo_Work.mo_User_Joint.mo_Frame_Entries)
        if (e.mp_Frame) frames.push_back(e.mp_Frame);
    if (frames.empty()) {
        vorn::refuse_command("NG:未選取構架");
        return 0;
    }
    CVORN_Ctl_Check_BCShear& ctl = *mp_Building->Check_BCShear_get_ctl();
    ctl.copy(&mo_Work);
    CString why;
    const int written = bcshear_run_and_report(*mp_Building, frames, mo_Written, why);
    // The picked joint does not stay in the building's settings.
    ctl.user_specified(0, nullptr, nullptr);
    if (written <= 0) {
        // Nothing reported: the file is left empty, nothing to open.
        if (written == 0) vorn::refuse_command(why);
        return 0;
    }
    set_model_changed(1);
    return 1;
}

long CCmd3_Check_BC_Shear_1::CBS() {
    if (!run()) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}

long CCmd3_Check_BC_Shear_1::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !mp_Building->Check_BCShear_get_ctl()) return refuse("no building");
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        CKTUI_Manager::get()->report_error(a.error());
        return KTUI_CMD_FAILED;
    }
    if (a.yes("clear_marks")) return bcshear_clear_marks_typed(*this, *mp_Building);
    const CString named = a.text("joint");
    if (named.IsEmpty()) return refuse("未選取joint (joint=<story> <column>)");
    std::vector<CString> words;
    string_2_tokens(named, words, " \t");
    if (words.size() != 2) return refuse("joint=" + named + ": <story> <column>");
    CKT_Floor* story = nullptr;
    for (CKT_Floor* s : mp_Building->get_Floors().get_list())
        if (s->get_name() == words[0]) story = s;
    if (!story) return refuse("joint=" + named + ": no such story");
    CKT_Column* column = nullptr;
    for (CKT_Column* c : story->get_Columns().get_list())
        if (c->get_name() == words[1]) column = c;
    if (!column) return refuse("joint=" + named + ": no such column");
    CKT_Joint* point = column->get_endj();
    if (!point) return refuse("joint=" + named + ": the column has no top joint");

    CString why;
    if (!bcshear_read_settings(*mp_Building, a, mo_Work, why)) return refuse(why);
    // The x values typed.
    const bool typed_x = a.has("x");
    double x[4] = {0.0, 0.0, 0.0, 0.0};
    const std::vector<double> xs = a.reals("x");
    std::copy(xs.begin(), xs.end(), x);
    if (!pick(point)) return KTUI_CMD_FAILED;
    if (typed_x)
        for (int k = 0; k < 4; ++k) mo_Work.mo_User_Joint.md_X[k] = x[k];
    // Headless: nothing to show in a view.
    mo_Highlight.restore();
    if (!run()) return KTUI_CMD_FAILED;
    return KTUI_CMD_FINISHED;
}
