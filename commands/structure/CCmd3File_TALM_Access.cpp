#include "CCmd3File_TALM_Access.h"
#include "dialog_codes.h"

#include <filesystem>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "building_merge.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "tree_sync_off.h"

IMPLEMENT_DYNCREATE(CCmd3File_TALM_Access, CCmd3File)

namespace {

const char* const kSection = "CCmd3File_TALM_Access";

// Captions by item index, and the order the rows show them in.
const char* const kCaptions[CCmd3File_TALM_Access::ITEM_COUNT] = {
    "2.1 樓層一般參數", "2.5 樓層柱參數",   "2.2 樓層大梁參數", "2.3 樓層小梁參數",
    "2.4 樓層小版參數", "2.9 梁-樓群",      "2.6 柱-樓群",      "2.10 梁-群組編號",
    "2.7 柱-群組編號",  "2.11 梁-配筋標記", "2.12 梁-配筋圖",   "2.8 柱-配筋圖"};
const int kShown[CCmd3File_TALM_Access::ITEM_COUNT] = {0, 2, 3, 4, 1, 6, 8, 11, 5, 7, 9, 10};

// Whether the record holds, anywhere among its fields, a record of that class.
bool holds(CRecord* r, const CRuntimeClass* cls, int depth = 0) {
    if (!r || !cls || depth > 64) return false;
    const long n = r->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* f = r->get_field(i);
        if (!f) continue;
        if (f->IsKindOf(cls)) return true;
        if (f != r && holds(f, cls, depth + 1)) return true;
    }
    return false;
}

}  // namespace

CCmd3File_TALM_Access::CCmd3File_TALM_Access() : mp_Source(std::make_unique<CKT_Building>()) {
    mo_Method.init("點重合比對方法\n 二維比對,只比對x,y\n2 三維比對,比對x,y,z", nullptr);
    mo_Method.add("1 比對x,y", 2);
    mo_Method.add("2 比對x,y,z", 3);
    profile_io(0);
    // The other model is read with the settings a new document has.
    mp_Source->load_settings();
}

CCmd3File_TALM_Access::~CCmd3File_TALM_Access() {
    profile_io(1);
    tree_sync_off quiet;
    mp_Source.reset();
}

void CCmd3File_TALM_Access::profile_io(long io) {
    mo_Method.profile_io(io, kSection, "mo_Method_PointMatch");
    if (io == 0) {
        ini_read(kSection, "md_Tol", "4.", nullptr, "%lf", &md_Tol);
        const CString items = ini_read(kSection, "mo_Items", "", nullptr);
        std::vector<long> values;
        string_2_tokens(items, values, ";");
        values.resize(ITEM_COUNT, 1);
        mo_Items = values;
        return;
    }
    ini_write(kSection, "md_Tol", nullptr, "%.3lf", md_Tol);
    CString items;
    for (size_t i = 0; i < mo_Items.size(); ++i) items.AppendFormat(i ? ";%ld" : "%ld", mo_Items[i]);
    WritePrivateProfileStringKT(kSection, "mo_Items", items, nullptr);
}

long CCmd3File_TALM_Access::DoCmd() { return DoCmd_by_args(const_cast<char*>("")); }

long CCmd3File_TALM_Access::DoCmd_by_args(char*) {
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building || !building->check_if_ready()) return 4;
    mo_Pair.mp_Destination = building;
    mo_Pair.mp_Source = mp_Source.get();
    DLG();
    return 2;
}

long CCmd3File_TALM_Access::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "開檔", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("1.檔案");
    ml_Id_File = dlg_item_filebox("選檔案", kDlgFileOpen, mo_Source_Path, "VORN_TALM (*.TALM)|*.TALM||", 1);
    dlg_item_text("Path", mo_Folder, 0, 0);
    dlg_item_text("file", mo_File, 0, 0);
    dlg_item_double("tol", md_Tol, 0.001, 100, 1);
    mo_Method.edit_ui(this, 1);
    dlg_item_group("2.提取哪些參數?");
    dlg_item_buttons("全選 1/t反相 1", 0, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    for (int i : kShown) dlg_item_checkbox(kCaptions[i], mo_Items[static_cast<size_t>(i)], 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3File_TALM_Access::load_source() {
    auto* building = mo_Pair.mp_Destination;
    if (building && !building->get_model_path().IsEmpty() &&
        mo_Source_Path.CompareNoCase(building->get_model_path()) == 0) {
        AfxMessageBox("NG: 相同檔案無法提取", MB_OK);
        return;
    }
    mo_Pair.mo_Source_File = mo_Source_Path;
    const std::filesystem::path p(mo_Source_Path.str());
    mo_Folder = p.parent_path().string();
    mo_File = p.filename().string();
    int loaded = 0;
    {
        tree_sync_off quiet;
        CString path = mo_Source_Path;
        loaded = mp_Source->load_file(path);
    }
    if (loaded) {
        AfxMessageBox("OK: 已經讀取外檔資訊", MB_OK);
    } else {
        AfxMessageBox("NG: 無法讀取外檔資訊", MB_OK);
        mo_Source_Path.Empty();
        mo_Folder.Empty();
        mo_File.Empty();
    }
    dlg_flushControl_Item();
}

long CCmd3File_TALM_Access::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridValueChanged && id == ml_Id_File) load_source();
    if (code == kGridButtonsItem) {
        for (long& v : mo_Items) v = id == ml_Id_All ? 1 : (id == ml_Id_Invert ? !v : v);
        dlg_flushControl_Item();
    }
    if (code == kGridButton) dlg_flushControl_Item();
    return 0;
}

long CCmd3File_TALM_Access::CBS() {
    CKT_Model* des = mo_Pair.mp_Destination;
    if (!des) return 1;
    if (mp_Source->is_empty()) {
        AfxMessageBox("NG: no file", MB_OK);
        return 1;
    }
    CString warning;
    if (mo_Items[10] && holds(des->get_DrawCtl_Beam(), CRuntimeClass::FromName("CKT_DrawBeams")))
        warning += "已有梁配筋圖,若併入已有同名之繪圖梁,將會重複繪圖\n";
    if (mo_Items[11] && holds(des->get_DrawCtl_Column(), CRuntimeClass::FromName("CKT_DrawColumns")))
        warning += "已有柱配筋圖,若併入已有同名之繪圖柱,將會重複繪圖";
    if (!warning.IsEmpty() && AfxMessageBox(warning, MB_YESNO) != IDYES) return 1;

    const long method = mo_Method.get_value() == 2 ? 2 : 3;
    mo_Pair.mo_Destination_File = des->get_model_path();
    mo_Pair.mo_Beams.clear();
    mo_Pair.mo_Columns.clear();
    mo_Pair.mo_Unmatched_Beams.clear();
    mo_Pair.mo_Unmatched_Columns.clear();
    mo_Pair.mo_Unmatched_Stories.clear();
    CString notes;
    try {
        merge_beam_data(*des, mo_Pair, md_Tol, method, notes, mo_Items[7], mo_Items[9], mo_Items[10]);
        if (mo_Items[8]) merge_columngroup(*des, mo_Pair, md_Tol, method, notes);
        // The attributes name beam groups: they come with the group names.
        if (mo_Items[7]) merge_attributes(*des, mo_Pair, notes);
        if (mo_Items[5]) merge_floorgroup_beam(*des, mo_Pair);
        if (mo_Items[6]) merge_floorgroup_column(*des, mo_Pair);
        if (mo_Items[0]) merge_floorparam_general(*des, mo_Pair);
        if (mo_Items[1]) merge_floorparam_column(*des, mo_Pair);
        if (mo_Items[2]) merge_floorparam_girder(*des, mo_Pair);
        if (mo_Items[3]) merge_floorparam_beam(*des, mo_Pair);
        if (mo_Items[4]) merge_floorparam_slab(*des, mo_Pair);
        // The drawings' column supports follow the columns: those without a
        // match by position or group take the column of the same name.
        if (mo_Items[10] || mo_Items[11]) match_columns_by_name(mo_Pair);
        if (mo_Items[10]) merge_DRAWING_BEAM(*des, mo_Pair, notes);
        if (mo_Items[11]) merge_DRAWING_COLUMN(*des, mo_Pair, notes);
    } catch (const CString& e) {
        AfxMessageBox(e, MB_OK);
        CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
        return 1;
    }
    CString report;
    mo_Pair.inq_info(report);
    report += notes;
    report += "異動完成 !";
    const CString path = des->get_filepath() + "tmp-merge.txt";
    KTUI_invoke_text_editor2(path, 0, report, 0);
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
