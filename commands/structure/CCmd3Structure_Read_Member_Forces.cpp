/*
 * A dialog command that shows one line member with its section, material and bars, and writes its
 * forces or the combination equations to text files. start() checks the model and its force files
 * and opens the dialog; after that a selection, a script's object, a click or a typed name leads
 * to choose(), which lights the member and calls DLG(). DLG() reads the forces, builds the rows
 * for a beam or for a column or brace, and ends in update_dlg(), which fills them. write_listing()
 * relies on what those two left behind: the file name, the read result and its message. The
 * switches and the format live in the profile from one command object to the next.
 */
#include "CCmd3Structure_Read_Member_Forces.h"
#include "field_limits.h"
#include "dialog_codes.h"

#include "CKTUI_Manager.h"
#include "DialogDriver.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Model.h"
#include "CTALM_Entity_Attribute.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_pick.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "model_folder.h"
#include "model_of.h"
#include "safe_file_name.h"
#include "structure_command_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Read_Member_Forces, CCmd3)

namespace {

// Profile section for both reading and writing; settings stored under another name would no longer
// be found.
constexpr const char* kSection = "CCmd3Structure_Read_Member_Forces";
// DLG() uses this caption twice: whole in the beam form, and from its fourth character in the form
// without a member, where "1.5" replaces "1.9". The number must therefore stay three characters
// long.
constexpr const char* kGirderVp = "1.9 大梁Vp\n若有梁配筋圖,依主筋量計算Vp\n視為大梁內力之一,於韌性設計時用之";
// The material values the rows accept (kgf/cm²).
constexpr double kFc[2] = {vorn::field_limit(vorn::Field::fc).low, vorn::field_limit(vorn::Field::fc).high};
constexpr double kFy[2] = {vorn::field_limit(vorn::Field::fy).low, vorn::field_limit(vorn::Field::fy).high};

// A size "%lf" with the zeros stripped from both ends: 50 gives "50.".
CString stripped(double value) {
    CString text;
    text.Format("%lf", value);
    // The decimal point stops the stripping on the right, so 50.000000 keeps the zero of 50. 62.5
    // gives "62.5", and 0.5 loses its leading zero and gives ".5".
    text.Trim('0');
    return text;
}

// A box for the user; a script's statement or run fails with the same text.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// The first line member (beam, column or brace) of the selection, if any.
CKT_Member_Line* selected_member() {
    // A selection entry may outlive its record. The serial is looked up among the live records and
    // must lead to the same object before the pointer is cast.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object)
            if (dynamic_cast<CKT_Beam*>(r) || dynamic_cast<CKT_Column*>(r) || dynamic_cast<CKT_Brace*>(r))
                return static_cast<CKT_Member_Line*>(r);
    return nullptr;
}

}  // namespace

CCmd3Structure_Read_Member_Forces::CCmd3Structure_Read_Member_Forces() {
    // The settings are loaded before any dialog can show them; the destructor writes them back.
    profile_io(0);
    // The position is what ml_Format stores: 0 for ETABS6, 1 for ETABS8. profile_io() limits the
    // stored value to these two, so a further format needs its check widened.
    mo_Formats = {"ETABS6", "ETABS8"};
    // Names are pushed in the order of their table ids, so a bar id from the story's parameters is
    // also its index in the lists of DLG(). Without an active table the lists are empty.
    if (const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table())
        for (long id = 0; id < table->get_count(); ++id) mo_Bar_Names.push_back(REBAR_NAME(id));
    mp_Building = model_of_database(get_database());
}

CCmd3Structure_Read_Member_Forces::~CCmd3Structure_Read_Member_Forces() {
    profile_io(1);
    // Noted before restore(), so that the answer describes the highlight as it stood. Views are
    // redrawn only if something was lit.
    const bool lit = !mo_Lit.empty();
    mo_Lit.restore();
    if (lit) redraw_all_views(1);
}

// One key table serves both directions, 0 to read and any other value to write, so that the names
// cannot drift apart between loading and saving.
void CCmd3Structure_Read_Member_Forces::profile_io(long io) {
    struct Key {
        const char* key;
        long* value;
        const char* def;
    };
    // The table points to longs while the switches are ints, hence these copies; they go back into
    // the members at the end.
    long basic = mb_Basic, combo = mb_Combo, vp = mb_Girder_Vp, eq = mb_Combo_EQ;
    const Key keys[] = {{"mlFormat", &ml_Format, "1"},
                        {"mbOutput_Basic_Load", &basic, "1"},
                        {"mbOutput_Combo_Load", &combo, "1"},
                        {"mb_Girder_Vp", &vp, "1"},
                        {"mbOutput_Combo_Load_Equation", &eq, "0"}};
    for (const Key& k : keys) {
        if (io == 0)
            ini_read(kSection, k.key, k.def, nullptr, "%ld", k.value);
        else
            ini_write(kSection, k.key, nullptr, "%ld", *k.value);
    }
    // A stored format outside 0 and 1 falls back to 1, since the value indexes mo_Formats.
    if (ml_Format < 0 || ml_Format > 1) ml_Format = 1;
    // Any nonzero number in the profile counts as on and is normalised: a stored 5 becomes 1.
    mb_Basic = basic != 0;
    mb_Combo = combo != 0;
    mb_Girder_Vp = vp != 0;
    mb_Combo_EQ = eq != 0;
}

bool CCmd3Structure_Read_Member_Forces::is_beam() const { return dynamic_cast<CKT_Beam*>(mp_Member) != nullptr; }

long CCmd3Structure_Read_Member_Forces::DoCmd() {
    const long started = start();
    // Anything but STAY means that start() has already told the user why, so the result is passed
    // on and no member is looked for.
    if (started != KTUI_CMD_STAY) return started;
    // Started without a member of its own: the selected one.
    if (CKT_Member_Line* member = selected_member()) {
        // The selected member may belong to another building than the one found at construction;
        // its own building then takes over for the name search, the equations and the output
        // folder.
        if (auto* b = model_of(member)) mp_Building = b;
        choose(member);
    }
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Read_Member_Forces::start() {
    // The checks run from the outside in: a building with content, then its channel, then at least
    // one force file. A failed check ends the command before a dialog opens.
    if (!mp_Building || mp_Building->is_empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    CKT_Database_Channel* channel = mp_Building->get_database_channel();
    if (!channel || channel->get_forcefile_array().empty()) {
        refuse("No Force file!");
        return KTUI_CMD_FINISHED;
    }
    mo_Files.clear();
    const std::vector<CKT_ForceFile*>& files = channel->get_forcefile_array();
    for (size_t i = 0; i < files.size(); ++i) {
        CString entry;
        const CKT_ForceFile* f = files[i];
        // The number appears only if there is a choice: a single file reads "name 4 12" for 4
        // basic loads and 12 combinations, and the first of two reads "1 name 4 12".
        if (files.size() > 1) entry.Format("%d ", static_cast<int>(i + 1));
        entry.AppendFormat("%s %ld %ld", f->get_filename().GetString(), f->get_basic_load_count(),
                           f->get_LoadingCombination_EQ_count());
        mo_Files.push_back(entry);
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Read_Member_Forces::DoCmd_by_args(char*) {
    std::vector<CRecord*> records;
    pointer_2_objects(&mo_Messenger.mo_Objects, records);
    // Without objects from the messenger this is an ordinary start, which falls back to the
    // selection.
    if (records.empty()) return DoCmd();
    const long started = start();
    if (started != KTUI_CMD_STAY) return started;
    // Only the first object counts. If it is no line member the dialog stays open in its form
    // without a member.
    if (auto* member = dynamic_cast<CKT_Member_Line*>(records.front())) {
        if (auto* b = model_of(member)) mp_Building = b;
        choose(member);
    }
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Read_Member_Forces::try_KTUI_Messenger() { return run_KTUI_Messenger_as_args(); }

long CCmd3Structure_Read_Member_Forces::LBD(unsigned, double*) {
    CRecord* hit =
        KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Beam), RUNTIME_CLASS(CKT_Column), RUNTIME_CLASS(CKT_Brace)});
    auto* member = dynamic_cast<CKT_Member_Line*>(hit);
    // A click that hits no member beeps and keeps the current one.
    if (!member) {
        vorn::MessageService::get().beep(MB_ICONWARNING);
        return 0;
    }
    if (auto* b = model_of(member)) mp_Building = b;
    choose(member);
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Read_Member_Forces::MBD(unsigned, double*) {
    if (!mp_Member) return 0;
    // let_go() has to come first: DLG() picks its form by mp_Member and must find it null.
    let_go();
    DLG();
    return 1;
}

void CCmd3Structure_Read_Member_Forces::let_go() {
    mo_Lit.restore();
    mp_Member = nullptr;
    call_UIM_CMD("redraw 1 all");
}

void CCmd3Structure_Read_Member_Forces::choose(CKT_Member_Line* member) {
    // The earlier member gets its own look back before the next is lit, so only one is orange at a
    // time. A null member just clears the highlight.
    mo_Lit.restore();
    mp_Member = member;
    if (member) {
        // Orange, five pixels wide: it stands out of the story's members.
        CTALM_Entity_Attribute look;
        look.mf_Red = 1.0f;
        look.mf_Green = 0.5f;
        look.mf_Blue = 0.0f;
        look.mu_LineWidth = 5;
        mo_Lit.add(member, look);
    }
    DLG();
    call_UIM_CMD("redraw 1 all");
}

long CCmd3Structure_Read_Member_Forces::DLG() {
    // The rows depend on the kind of member, so a dialog already shown is taken down and built
    // anew.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    if (mp_Member) {
        auto* story = static_cast<CKT_Floor*>(mp_Member->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        mo_Story = story ? story->get_name() : CString();
        // Message and count are emptied before each read, because write_listing() judges the
        // current member by them and prints the message.
        mo_Read_Message.Empty();
        ml_Read_Count = 0;
        mi_Read = mp_Member->read_forces(ml_Read_Count, mo_Read_Message);
    }
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    const bool beam = is_beam();
    if (!mp_Member) {
        mo_Story = "?";
        dlg_item_group("1.參數");
        // The ids of the story and name rows are kept in both forms, so that OnGridNotify() can
        // recognise a typed name with or without a member.
        ml_Id_Story = dlg_item_text("1.1 樓名", mo_Story, 0, 1);
        ml_Id_Name = dlg_item_text("1.2 ? 名", mo_Name, 0, 1);
        dlg_item_checkbox("1.3 Basic", mb_Basic, 1);
        dlg_item_checkbox("1.4 Combo", mb_Combo, 1);
        dlg_item_checkbox(CString("1.5") + (kGirderVp + 3), mb_Girder_Vp, 1);
        dlg_item_checkbox("1.6 Combo-EQ", mb_Combo_EQ, 1);
    } else {
        dlg_item_group("1. 參數");
        ml_Id_Story = dlg_item_text("1.1 樓名", mo_Story, 0, 1);
        ml_Id_Name = dlg_item_text(beam ? "1.2 梁名" : "1.2 柱名", mo_Name, 0, 1);
        dlg_item_text(beam ? "1.3暫存檔" : "1.3 暫存檔", mo_File, 0, 1);
        dlg_item_text("1.4 Sect", mo_Section, 0, 1);
        dlg_item_text("1.5 Shape", mo_Shape, 0, 1);
        dlg_item_text("1.6 Mater", mo_Material, 0, 1);
        dlg_item_checkbox("1.7 Basic", mb_Basic, 1);
        dlg_item_checkbox("1.8 Combo", mb_Combo, 1);
        auto* story = static_cast<CKT_Floor*>(mp_Member->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        if (beam) {
            dlg_item_checkbox(kGirderVp, mb_Girder_Vp, 1);
            dlg_item_checkbox("1.10 Combo-EQ", mb_Combo_EQ, 1);
            dlg_item_combo("1.11 格式", mo_Formats, ml_Format, 1);
            if (story) {
                // Girders and other beams have separate parameters in a story, so the bars shown
                // depend on is_girder().
                const CKT_Parameter_RC_Beam* p = static_cast<CKT_Beam*>(mp_Member)->is_girder()
                                                     ? story->get_mpParameter_RC_Girder()
                                                     : story->get_mpParameter_RC_Beam();
                ml_Bar[0] = p->get_Rebar(0);
                ml_Bar[1] = p->get_Stirrup();
                ml_Bar[2] = p->get_Tor();
            }
            dlg_item_combo("1.12 主筋", mo_Bar_Names, ml_Bar[0], 0);
            dlg_item_combo("1.13 箍筋", mo_Bar_Names, ml_Bar[1], 0);
            dlg_item_combo("1.14 腰筋", mo_Bar_Names, ml_Bar[2], 0);
            dlg_item_double("1.15 fc", md_fc, kFc[0], kFc[1], 1);
            dlg_item_double("1.16 fy", md_fy, kFy[0], kFy[1], 1);
            dlg_item_double("1.17 fys", md_fys, kFy[0], kFy[1], 1);
            dlg_item_double("1.18 fyl", md_fyl, kFy[0], kFy[1], 0);
            dlg_item_double("1.19 Es", md_Es, 0, 4080000, 1);
            dlg_item_double("1.20 ecu", md_ecu, 0.001, 0.005, 1);
        } else {
            dlg_item_combo("1.9 格式", mo_Formats, ml_Format, 1);
            // Without a story the bar choices are left as they were, as in the beam branch.
            if (story) {
                const CKT_Parameter_RC_Column* p = story->get_mpParameter_RC_Column();
                ml_Bar[0] = p->get_Rebar(0);
                // The three stirrup zones go to slots 1 to 3 in the order of the rows below:
                // joint, confined, middle. A beam uses only slots 0 to 2.
                ml_Bar[1] = p->get_Stirrup(CKT_Parameter_RC_Column::ZONE_JOINT);
                ml_Bar[2] = p->get_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED);
                ml_Bar[3] = p->get_Stirrup(CKT_Parameter_RC_Column::ZONE_MIDDLE);
            }
            dlg_item_combo("1.10 主筋", mo_Bar_Names, ml_Bar[0], 0);
            dlg_item_combo("1.11 BC-J箍筋", mo_Bar_Names, ml_Bar[1], 0);
            dlg_item_combo("1.12 圍束箍筋", mo_Bar_Names, ml_Bar[2], 0);
            dlg_item_combo("1.13 中段箍筋", mo_Bar_Names, ml_Bar[3], 0);
            dlg_item_double("1.14 fc", md_fc, kFc[0], kFc[1], 1);
            dlg_item_double("1.15 fy", md_fy, kFy[0], kFy[1], 1);
            dlg_item_double("1.16 fys", md_fys, kFy[0], kFy[1], 1);
            dlg_item_double("1.17 Es", md_Es, 0, 4080000, 1);
            dlg_item_double("1.18 ecu", md_ecu, 0.001, 0.005, 1);
        }
        dlg_item_group("2. 尺寸");
        // The id is kept because update_dlg() replaces this caption once it knows the shape of the
        // section.
        ml_Id_Size = dlg_item_text("2.1 矩柱WxH", mo_Size, 0, 0);
        dlg_item_double(beam ? "2.2 心長" : "2.2 柱高", md_C2C, 25, 5000, 1);
        if (beam) {
            dlg_item_text("2.3 左柱", mo_Left, 0, 1);
            dlg_item_text("2.4 右柱", mo_Right, 0, 1);
        }
        dlg_item_combo(beam ? "2.5 File-Basic-Combo" : "2.3 File-Basic-Combo", mo_Files, ml_File, 1);
        dlg_item_long(beam ? "2.6 Location" : "2.4 Location", ml_Locs, 0, 999, 0);
    }
    dlg_item_group("3. 組合載重");
    dlg_item_buttons("3.1匯出內力 1", 0, 1, &ml_Id_Listing, nullptr);
    dlg_item_buttons("3.2匯出公式 1", 0, 1, &ml_Id_Equations, nullptr);
    dlg_item_expand();
    dlg_display();
    // This has to follow the building of the rows, since update_dlg() changes a caption and
    // flushes values into controls.
    if (mp_Member) update_dlg();
    return 1;
}

// Needs a chosen member, as m is used without a test; DLG() checks for it. mo_Story must be up to
// date as well, because the file name is made from it.
void CCmd3Structure_Read_Member_Forces::update_dlg() {
    CKT_Member_Line* m = mp_Member;
    CKT_Frame_Section* section = m->get_pFrame_Section();
    CKT_Material* material = section ? section->get_pMaterial() : nullptr;
    // Without a section or material the five values keep what they held before.
    if (material) {
        md_fc = material->get_fc();
        md_fy = material->get_fy();
        md_fys = material->get_fys();
        md_Es = material->get_Es();
        md_ecu = material->get_ecu();
    }
    auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(section);
    auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(section);
    if (auto* beam = dynamic_cast<CKT_Beam*>(m)) {
        if (rect) {
            dlg_itemset_caption(ml_Id_Size, "2.1 矩梁WxH");
            // Beams read width by depth, so 40 wide and 70 deep gives "40. x 70."; columns and
            // braces below put the depth first.
            mo_Size = stripped(rect->get_Width()) + " x " + stripped(rect->get_Depth());
        } else {
            CString text;
            text.Format("NG: non rectangle section, %s", "CCmd3Structure_Read_Member_Forces::update_dlg");
            AfxMessageBox(text, MB_OK);
        }
        // fyl comes from the story's material properties, whereas the other strengths come from
        // the section's material.
        if (auto* story = static_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor))))
            md_fyl = story->get_Material_Properties().get_fyl();
        CKT_Column *left = nullptr, *right = nullptr;
        beam->get_ends_LR(left, right);
        // A beam end need not rest on a column; the name on that side is then empty.
        mo_Left = left ? left->get_name() : CString();
        mo_Right = right ? right->get_name() : CString();
        // Story 2F and beam B1 fill the pattern as BM_2F_B1.TXT. Columns and braces share the COL_
        // pattern further down.
        mo_File = safe_file_name("BM_%s_%s.TXT", mo_Story, m->get_name());
    } else if (dynamic_cast<CKT_Column*>(m) || dynamic_cast<CKT_Brace*>(m)) {
        const bool column = dynamic_cast<CKT_Column*>(m) != nullptr;
        if (rect) {
            dlg_itemset_caption(ml_Id_Size, column ? "2.1 矩柱WxH" : "2.1 brace WxH");
            mo_Size = stripped(rect->get_Depth()) + " x " + stripped(rect->get_Width());
        } else if (circle) {
            dlg_itemset_caption(ml_Id_Size, column ? "2.1 圓柱直徑" : "2.1 brace直徑");
            // The section stores a radius and the row shows a diameter: a radius of 25 gives
            // "50.".
            mo_Size = stripped(2.0 * circle->get_radius());
        }
        mo_File = safe_file_name("COL_%s_%s.TXT", mo_Story, m->get_name());
    } else {
        return;
    }
    mo_Name = m->get_name();
    mo_Section = section ? section->get_name() : CString();
    mo_Material = material ? material->get_name() : CString();
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    // The shape's name depends on the analysis program the channel reports; 0 is passed when there
    // is no channel.
    mo_Shape = section ? section->get_name_shape(channel ? channel->get_program_id() : 0) : CString();
    md_C2C = m->inq_c2c_length();
    ml_Locs = m->get_Loc_count();
    // The rows were created before these values were known, so they are pushed into the controls
    // last.
    dlg_flushControl_Item();
}

// Runs after an edit of the story or the name. The story is looked up first, then the name among
// its beams; a match returns early through choose().
void CCmd3Structure_Read_Member_Forces::choose_by_name() {
    CKT_Floor* story = mp_Building ? mp_Building->get_floor(mo_Story) : nullptr;
    if (!story) {
        CString text;
        text.Format("no such floor= %s", mo_Story.GetString());
        refuse(text);
    } else if (CKT_Beam* beam = story->get_beam(mo_Name)) {
        choose(beam);
        // Leaves before the let_go() below, which would drop the beam just chosen.
        return;
    } else if (!mo_Name.IsEmpty()) {
        CString text;
        text.Format("no such member:floor=%s name=%s", mo_Story.GetString(), mo_Name.GetString());
        refuse(text);
    }
    // Reached only if no beam matched. The member lit so far no longer fits the typed text and is
    // released.
    if (mp_Member) let_go();
}

long CCmd3Structure_Read_Member_Forces::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if ((code == kGridValueChanged || code == 4) && (id == ml_Id_Story || id == ml_Id_Name)) {
        choose_by_name();
    } else if (code == kGridButtonsItem && id == ml_Id_Listing) {
        write_listing();
    } else if (code == kGridButtonsItem && id == ml_Id_Equations) {
        write_equations();
    }
    return 0;
}

int CCmd3Structure_Read_Member_Forces::write_listing() {
    if (!mp_Member) {
        refuse("點選桿件 或輸入名稱");
        return 0;
    }
    if (mo_File.IsEmpty()) {
        refuse("無暫存檔名 ?");
        return 0;
    }
    // Refused only if the read failed and also brought no rows. A read that reports failure but
    // counted some forces is still written, with its message at the top.
    if (mi_Read == 0 && ml_Read_Count == 0) {
        CString text;
        text.Format("此桿件無內力資料, %s", mo_Read_Message.GetString());
        refuse(text);
        return 0;
    }
    const CString stars('*', 30);
    CString text;
    // The listing opens with the read message between two lines of 30 stars, so the reader sees
    // where the forces came from before the figures.
    text.Format("%s\n%s\n%s\n", stars.GetString(), mo_Read_Message.GetString(), stars.GetString());
    mp_Member->output_forces(text, mb_Basic, mb_Combo, mb_Girder_Vp, ml_Format);
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    // The equations are appended to the same listing when their switch is on; write_equations()
    // writes them to a file of their own whatever the switch says.
    if (mb_Combo_EQ && channel) {
        text += "\n";
        channel->output_combo_eq(1, text);
    }
    return write_file(mo_File, text);
}

int CCmd3Structure_Read_Member_Forces::write_file(const CString& name, const CString& text) {
    // Beside the model, whatever the working folder.
    const CString path = (mp_Building ? model_folder(*mp_Building) : CString()) + name;
    // The result of the editor call decides success. A failure is passed to a running script and
    // answered with 0, so callers can return this value as it is.
    if (KTUI_invoke_text_editor2(path, 0, text, 0)) return 1;
    vorn::DialogDriver::refuse_statement("NG: 無法寫入 " + path.str());
    return 0;
}

int CCmd3Structure_Read_Member_Forces::write_equations() {
    // Needs no chosen member, only a channel, because the equations belong to the whole building.
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    if (!channel) return 0;
    CString text;
    channel->output_combo_eq(1, text);
    return write_file("COMBO-EQ.txt", text);
}
