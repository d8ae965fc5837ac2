/*
 * Runs a property grid whose rows are bound to the shared CKT_DrawCtl_Drawing object, so an edit
 * is in force as soon as the grid has written it. DLG builds the rows for the active attribute and
 * runs again when another item is chosen. OnGridNotify checks what was written, copies the rows
 * that go through buffer fields and passes the result on with push_rebar_text and apply_by_item.
 * The way back is the backup taken in the constructor: restore() copies it over the settings while
 * ml_Modified is set, and CBS replaces it with the confirmed state.
 */
#include "CCmd3_Edit_Parameters_Drawing.h"

#include <cfloat>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CKT_Wall.h"
#include "CVORN_Isolator.h"
#include "CVORN_TimeHistory.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "collect_records.h"
#include "dialog_codes.h"
#include "model_of.h"
#include "record_rules_guard.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3_Edit_Parameters_Drawing, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3_Edit_Parameters_Drawing";

// Collects the building's records of class T; a null building gives an empty list, so callers can
// loop over the result without a check of their own. The guard is a local set up before the
// collection and lasts until the return.
template <class T>
std::vector<T*> members_of(CKT_Model* building) {
    std::vector<T*> out;
    if (!building) return out;
    record_rules_guard guard(RUNTIME_CLASS(T), 2, 1);
    collect_records_by_rules_with_root(building, out);
    return out;
}

// Hands the whole settings object to each collected member, not just the attribute that was
// edited. One call therefore covers all items of that member class.
template <class T>
void apply_to(CKT_Model* building, CKT_DrawCtl_Drawing* ctl) {
    for (T* m : members_of<T>(building)) m->set_member_attribute(ctl);
}

// Goes story by story and stops at the first one holding a T, so a large building is not collected
// in full just to answer yes or no.
template <class T>
bool has_any(CKT_Model* building) {
    if (!building) return false;
    for (CKT_Floor* story : building->get_Floors().get_list()) {
        std::vector<T*> found;
        record_rules_guard guard(RUNTIME_CLASS(T), 2, 1);
        collect_records_by_rules(story, found);
        if (!found.empty()) return true;
    }
    return false;
}

// A refusal is told in three places: to the user in a box, to the UI manager as an error, and to
// the dialog driver as a refused statement. It changes no setting; the caller puts values back
// first.
void refuse(const CString& why) {
    AfxMessageBox(why.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(why);
    vorn::DialogDriver::refuse_statement(why.str());
}

}  // namespace

// The order matters: mp_Ctl must be set before the backup is copied from it and before
// profile_io(0), which takes the number of attributes from it. The big-font name is a static of
// CTALM_Entity_Attribute, outside the settings object, and so needs its own backup.
CCmd3_Edit_Parameters_Drawing::CCmd3_Edit_Parameters_Drawing() {
    mp_Building = model_of_database(get_database());
    mp_Ctl = CKT_DrawCtl_Drawing::get();
    mo_Backup = *mp_Ctl;
    mo_Backup_BigFont = CTALM_Entity_Attribute::m_BigFileName;
    profile_io(0);
}

CCmd3_Edit_Parameters_Drawing::~CCmd3_Edit_Parameters_Drawing() { profile_io(1); }

// Keeps only the two list positions; the drawing settings themselves are written by CBS. A stored
// position that is missing or out of range falls back to 0: with 35 attributes, 34 is accepted
// while 35 and -1 become 0. Without this, active() would index outside the array.
void CCmd3_Edit_Parameters_Drawing::profile_io(long io) {
    if (io) {
        ini_write(kSection, "ItemActive", nullptr, "%ld", ml_Item_Active);
        ini_write(kSection, "mn_Member_Name_Active", nullptr, "%ld", ml_Member_Kind);
        return;
    }
    const long items = static_cast<long>(mp_Ctl->get_array_entity_attribute().size());
    if (ini_read(kSection, "ItemActive", "0", nullptr, "%ld", &ml_Item_Active) != 1 || ml_Item_Active < 0 ||
        ml_Item_Active >= items)
        ml_Item_Active = 0;
    // A kind outside column, beam, brace would choose no placement.
    if (ini_read(kSection, "mn_Member_Name_Active", "0", nullptr, "%ld", &ml_Member_Kind) != 1 ||
        ml_Member_Kind < 0 || ml_Member_Kind >= CKT_DrawCtl_Drawing::NAME_ANCHOR_COUNT)
        ml_Member_Kind = 0;
}

// Returns a reference into the settings in force, so writing through it takes effect without a
// copy back. ml_Item_Active must be a valid index.
CTALM_Entity_Attribute& CCmd3_Edit_Parameters_Drawing::active() { return mp_Ctl->get_entity_attribute(ml_Item_Active); }

// Kind 1 is labelled with line width and line type name, the other kinds with their two text
// sizes. mo_Line_Types must be filled beforehand, since the pattern number indexes it.
CString CCmd3_Edit_Parameters_Drawing::item_label(long i) {
    CTALM_Entity_Attribute& a = mp_Ctl->get_entity_attribute(i);
    CString label;
    if (a.ml_Kind == 1) {
        if (a.mu_LinePattern >= mo_Line_Types.size()) {
            AfxMessageBox("NG: CCmd3_Edit_Parameters_Drawing::add_entity_item", MB_OK);
            // This corrects the setting itself, not only the label, so the lookup below and the
            // line type row both get a valid index.
            a.mu_LinePattern = 0;
        }
        label.Format("%s , %ld, %d, %s", a.mo_Label.GetString(), a.ml_Colour, a.mu_LineWidth,
                     mo_Line_Types[a.mu_LinePattern].GetString());
    } else {
        label.Format("%s , %ld, %.2f, %.2f", a.mo_Label.GetString(), a.ml_Colour, a.mf_TextSize1, a.mf_TextSize2);
    }
    return label;
}

// The line types come first because item_label looks names up in them. Entry 0 is a drawn dash and
// the loop starts at 1, which keeps each list index equal to its pattern number.
void CCmd3_Edit_Parameters_Drawing::fill_lists() {
    mo_Line_Types.clear();
    mo_Line_Types.push_back("────");
    const std::vector<CString>& types = CTALM_Entity_Attribute::line_type_names();
    for (size_t i = 1; i < types.size(); ++i) mo_Line_Types.push_back(types[i]);
    mo_Item_Labels.clear();
    const long items = static_cast<long>(mp_Ctl->get_array_entity_attribute().size());
    for (long i = 0; i < items; ++i) mo_Item_Labels.push_back(item_label(i));
    mo_Member_Kinds = {"column", "beam", "brace"};
}

long CCmd3_Edit_Parameters_Drawing::DoCmd() {
    set_model_changed(0);
    fill_lists();
    DLG();
    return 0;
}

long CCmd3_Edit_Parameters_Drawing::DoCmd_by_args(char*) { return DoCmd(); }

// Builds the whole grid anew, because the rows, and the fields they are bound to, depend on the
// active item and member kind. An open dialog of type 2 is destroyed first.
long CCmd3_Edit_Parameters_Drawing::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    // Import and the middle button clear mo_Item_Labels on purpose: the sizes then differ and the
    // labels are built again here.
    if (mo_Item_Labels.size() != mp_Ctl->get_array_entity_attribute().size()) fill_lists();
    CTALM_Entity_Attribute& a = active();
    // The snapshot is what a refused text size goes back to, so it has to follow the active item
    // each time the rows are rebuilt.
    mo_Accepted = a;
    mf_Colour[0] = a.mf_Red;
    mf_Colour[1] = a.mf_Green;
    mf_Colour[2] = a.mf_Blue;
    ml_Line_Type = a.mu_LinePattern;
    // Placements count from 1 and the combo from 0: placement 1 selects entry 0, and OnGridNotify
    // adds the 1 again.
    ml_Base_Point = a.ml_Placement - 1;
    // The list shows the item as it is now.
    mo_Item_Labels[static_cast<size_t>(ml_Item_Active)] = item_label(ml_Item_Active);
    const std::vector<CString>& points = CVORN_Point_Rectangle::id_names();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 一般參數");
    dlg_item_combo("1.1 梁顏色依據", CKT_DrawCtl_Drawing::color_mode_names(), mp_Ctl->ml_Mode_Beam_Color, 1);
    dlg_item_combo("1.2 柱顏色依據", CKT_DrawCtl_Drawing::color_mode_names(), mp_Ctl->ml_Mode_Column_Color, 1);
    dlg_item_group("2. 圖元屬性, cm");
    ml_Id_Item = dlg_item_combo("2.1 項目", mo_Item_Labels, ml_Item_Active, 1);
    dlg_item_text("2.2 圖層\n匯出DWG的圖層名稱", a.mo_Layer, 0, 1);
    ml_Id_Colour = dlg_item_colorbox("2.3 顏色", mf_Colour, 1);
    // Only one of the two branches below creates these rows. Resetting the ids first keeps a
    // number from the previous layout from matching a row of the new one.
    ml_Id_Text_Width = ml_Id_Text_Height = ml_Id_Line_Type = ml_Id_Base_Point = -1;
    if (a.ml_Kind == 1) {
        dlg_item_byte("2.4 線寬", a.mu_LineWidth, 0, 255, 1);
        ml_Id_Line_Type = dlg_item_combo("2.5 線性", mo_Line_Types, ml_Line_Type, 1);
        dlg_item_float("2.6 不透明度[0,1],1=不透明", a.mf_Alpha, 0.0, 1.0, 1);
    } else {
        ml_Id_Text_Width = dlg_item_float("2.4 字寬", a.mf_TextSize1, -FLT_MAX, FLT_MAX, 1);
        ml_Id_Text_Height = dlg_item_float("2.5 字高", a.mf_TextSize2, -FLT_MAX, FLT_MAX, 1);
        ml_Id_Base_Point = dlg_item_combo("2.6 基點", points, ml_Base_Point, 1);
        dlg_item_byte("2.7 TrueType\n0=單線字體,1=TrueType", a.mu_TrueType, 0, 1, 1);
        dlg_item_text("2.8 字型名稱\nex:txt,romant,VERDANA", a.mo_FontName, 0, 1);
        dlg_item_text("2.9 大字名稱\nex:chineset.shx, china.shx", CTALM_Entity_Attribute::m_BigFileName, 0, 1);
    }
    CTALM_Entity_Attribute::edit_ui_array_file_io(*this, mp_Ctl->get_array_entity_attribute(), ml_Id_Import,
                                                  ml_Id_Export);
    dlg_item_group("3. 桿件與字串, cm");
    ml_Id_Member_Kind = dlg_item_combo("3.1 桿件類別", mo_Member_Kinds, ml_Member_Kind, 1);
    // The offset rows are bound to the anchor of the chosen member kind. Choosing another kind
    // therefore needs a new DLG, or the rows would go on editing the old anchor.
    CVORN_Point_Rectangle& anchor = mp_Ctl->mo_Name_Anchors[ml_Member_Kind];
    ml_Id_Name_Point = dlg_item_combo("3.2 字串基點在桿件之", points, anchor.ml_ID, 1);
    // Wide enough to put no practical limit on the offsets in either direction.
    const double big = 3.4028234663852886e38;
    dlg_item_length("3.3 dX", anchor.md_dX, -big, big, 1);
    dlg_item_length("3.4 dY", anchor.md_dY, -big, big, 1);
    dlg_item_length("3.5 dZ", anchor.md_dZ, -big, big, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

bool CCmd3_Edit_Parameters_Drawing::file_row(long long item) const {
    const long id = dlg_getItemID(item);
    return id == ml_Id_Import || id == ml_Id_Export;
}

// Import and export buttons are dealt with first and return at once. After them come two kinds of
// change: typed values, which the grid has already written to their fields, and combo choices.
long CCmd3_Edit_Parameters_Drawing::OnGridNotify(unsigned long long code, long long item) {
    // The attribute file first.
    if (code == kGridButtonsItem && file_row(item)) {
        // The attribute file lies beside the model, so without a building or a folder there is no
        // path to build and the request is refused.
        const CString folder = mp_Building ? vorn::folder_with_separator(mp_Building->get_filepath()) : CString();
        if (folder.IsEmpty()) {
            refuse(CString("NG: ") + kFileName + ": 模型尚未存檔, 沒有資料夾");
            return 0;
        }
        // On a nonzero result one index from each range of apply_by_item is enough: index 1 stands
        // for all column items, because that branch gives every column the complete settings.
        if (CTALM_Entity_Attribute::OnGridNotify_array_file_io(*this, code, item, mp_Ctl->get_array_entity_attribute(),
                                                               folder + kFileName, ml_Id_Import, ml_Id_Export)) {
            // Every item read goes to its members, as an edit of it would.
            for (long i : {1L, 9L, 13L, 31L, 33L, 34L}) apply_by_item(i);
            // apply_by_item does not touch the static rebar texts, so they are pushed separately.
            push_rebar_text(CKT_DrawCtl_Drawing::BEAM_REBAR);
            push_rebar_text(CKT_DrawCtl_Drawing::COLUMN_REBAR);
            ml_Modified = 1;
            mo_Item_Labels.clear();
            // The applies above redrew before the rebar texts were pushed; this redraw shows them
            // too.
            redraw_all_views(1);
            DLG();
        }
        return 0;
    }
    const long id = dlg_getItemID(item);
    CTALM_Entity_Attribute& a = active();
    if (code == kGridValueChanged) {
        // The colour row edits the mf_Colour buffer, so its three parts have to be copied into the
        // attribute.
        if (id == ml_Id_Colour) {
            a.mf_Red = mf_Colour[0];
            a.mf_Green = mf_Colour[1];
            a.mf_Blue = mf_Colour[2];
        }
        // A text is drawn with a width and a height.
        if ((id == ml_Id_Text_Width || id == ml_Id_Text_Height) && !(a.mf_TextSize1 > 0 && a.mf_TextSize2 > 0)) {
            // Both sizes go back, whichever was typed. With 20 by 30 accepted, a width of 0 is
            // refused and the pair is 20 by 30 again. The values are restored before the flush so
            // that the grid shows them.
            a.mf_TextSize1 = mo_Accepted.mf_TextSize1;
            a.mf_TextSize2 = mo_Accepted.mf_TextSize2;
            dlg_flushControl_Item(nullptr);
            refuse(CString("NG: ") + (id == ml_Id_Text_Width ? "2.4 字寬" : "2.5 字高") + ": 須大於 0");
            return 0;
        }
        mo_Accepted = a;
        // The rebar text comes first because apply_by_item ends with the redraw that has to show
        // it.
        push_rebar_text(ml_Item_Active);
        apply_by_item(ml_Item_Active);
        return 0;
    }
    if (code == kGridChoiceChanged) {
        // These two choices only select what is shown. No setting changes, so nothing is applied
        // and ml_Modified stays as it is.
        if (id == ml_Id_Item || id == ml_Id_Member_Kind) {
            DLG();
            return 0;
        }
        if (id == ml_Id_Line_Type) {
            a.mu_LinePattern = static_cast<BYTE>(ml_Line_Type);
        } else if (id == ml_Id_Base_Point) {
            a.ml_Placement = ml_Base_Point + 1;
        } else if (id != ml_Id_Name_Point) {
            // The name point combo writes the anchor's ml_ID directly, so it needs no copy and
            // goes on to the apply below. Other combos end here.
            return 0;
        }
        mo_Accepted = a;
        apply_by_item(ml_Item_Active);
    }
    return 0;
}

// The rebar texts are statics of the RC classes, one for all beams and one for all columns, so
// they are set once and not per member. For another item, or a building without such members, text
// stays null and nothing is done. There is no redraw here.
void CCmd3_Edit_Parameters_Drawing::push_rebar_text(long item) {
    const CTALM_Entity_Attribute& a = mp_Ctl->get_entity_attribute(item);
    CKT_String* text = nullptr;
    if (item == CKT_DrawCtl_Drawing::BEAM_REBAR && has_any<CKT_Beam_RC>(mp_Building))
        text = &CKT_Beam_RC::mo_String_Rebar;
    else if (item == CKT_DrawCtl_Drawing::COLUMN_REBAR && has_any<CKT_Column_RC>(mp_Building))
        text = &CKT_Column_RC::mo_String_Rebar;
    if (!text) return;
    text->set_text_size(a.mf_TextSize1, a.mf_TextSize2);
    text->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
}

// The item's range picks the member class. Columns, braces, beams and walls receive the whole
// settings object, while the ground and the isolators receive just the one attribute.
void CCmd3_Edit_Parameters_Drawing::apply_by_item(long item) {
    using D = CKT_DrawCtl_Drawing;
    if (item >= D::COLUMN_1LINE && item <= D::COLUMNGROUP_TEXT) {
        apply_to<CKT_Column>(mp_Building, mp_Ctl);
    } else if (item >= D::BRACE_1LINE && item <= D::BRACEGROUP_TEXT) {
        apply_to<CKT_Brace>(mp_Building, mp_Ctl);
    } else if (item >= D::BEAM_1LINE && item <= D::GIRDER_TEXT) {
        apply_to<CKT_Beam>(mp_Building, mp_Ctl);
    } else if (item == D::WALL) {
        apply_to<CKT_Wall>(mp_Building, mp_Ctl);
    } else if (item == D::GROUND) {
        // The ground belongs to the time history, so a building without one has nothing to update.
        if (CVORN_TimeHistory* th = mp_Building ? mp_Building->get_TimeHistory() : nullptr)
            th->mo_Ground.set_member_attribute(mp_Ctl->get_entity_attribute(item));
    } else if (item == D::ISOLATOR && mp_Building) {
        for (CKT_Floor* story : mp_Building->get_Floors().get_list()) {
            // Isolators of a dummy base story are left out.
            if (story->is_dummy_base()) continue;
            for (CVORN_Isolator* iso : story->get_Isolators().get_list())
                iso->set_member_attribute(mp_Ctl->get_entity_attribute(item));
        }
    }
    // The settings changed whatever the item: cancel puts them back.
    ml_Modified = 1;
    redraw_all_views(1);
}

// Copies the backup over the shared object in place, so mp_Ctl stays valid. The rebar texts are
// set here without the has_any test of push_rebar_text, and nothing is redrawn.
void CCmd3_Edit_Parameters_Drawing::restore() {
    *mp_Ctl = mo_Backup;
    CTALM_Entity_Attribute::m_BigFileName = mo_Backup_BigFont;
    ml_Modified = 0;
    // The rebar texts of the views follow the settings put back.
    const struct {
        long item;
        CKT_String* text;
    } texts[] = {{CKT_DrawCtl_Drawing::BEAM_REBAR, &CKT_Beam_RC::mo_String_Rebar},
                 {CKT_DrawCtl_Drawing::COLUMN_REBAR, &CKT_Column_RC::mo_String_Rebar}};
    for (const auto& t : texts) {
        const CTALM_Entity_Attribute& a = mp_Ctl->get_entity_attribute(t.item);
        t.text->set_text_size(a.mf_TextSize1, a.mf_TextSize2);
        t.text->set_color(a.mf_Red, a.mf_Green, a.mf_Blue);
    }
}

long CCmd3_Edit_Parameters_Drawing::CBS() {
    // What was confirmed is the new start: a cancel after it keeps it, and
    // the profile keeps it for the next session.
    mo_Backup = *mp_Ctl;
    {
        // The inner block ends the batch before the notice below is sent.
        vorn::ProfileBatch batch;
        mp_Ctl->profile_io(1);
    }
    mo_Backup_BigFont = CTALM_Entity_Attribute::m_BigFileName;
    ml_Modified = 0;
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

// With nothing pending this does nothing, so an abort after a confirmed edit leaves the confirmed
// values alone.
long CCmd3_Edit_Parameters_Drawing::ABORT() {
    if (ml_Modified) restore();
    return 1;
}

long CCmd3_Edit_Parameters_Drawing::MBD(unsigned, double*) {
    if (ml_Modified) {
        restore();
        // The labels carry colours and sizes from before the cancel; clearing them makes DLG build
        // them from the restored settings.
        mo_Item_Labels.clear();
        if (dlg_is_displayed()) DLG();
    }
    return 0;
}

// The restore has to precede the base class's handling of the button, so that the settings are
// already back when it runs.
long CCmd3_Edit_Parameters_Drawing::dlg_on_button(long id) {
    // Leaving without 確定 takes nothing of what was changed.
    if (id == kButtonLeave && ml_Modified) restore();
    return CCmd3::dlg_on_button(id);
}
