#include "CCmd3_Export_SKETRA.h"
#include "dialog_codes.h"

#include <filesystem>
#include <map>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "building_drawings.h"
#include "floor_groups.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "KTUI_text_editor.h"
#include "atomic_write.h"
#include "model_folder.h"
#include "tick_lists.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"
#include "binary_model_file.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Export_SKETRA", {
    {.name = "file", .type = vorn::ArgType::Path, .help = "the file written"},
    {.name = "groups", .type = vorn::ArgType::Names, .help = "the column floor groups", .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Export_SKETRA, CCmd3)

CCmd3_Export_SKETRA::CCmd3_Export_SKETRA() { mp_Building = dynamic_cast<CKT_Model*>(get_database()); }

CString CCmd3_Export_SKETRA::check_file_name(const CString& name) {
    const std::string s = name.str();
    if (s.empty()) return "NG: 未指定輸出檔名";
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return "NG: 輸出檔名含控制字元: " + name;
    if (s.find('/') != std::string::npos || s.find('\\') != std::string::npos || s.find(':') != std::string::npos)
        return "NG: 輸出檔名不可含路徑: " + name;
    if (s.find("..") != std::string::npos || s == ".") return "NG: 輸出檔名不可含\"..\": " + name;
    return CString();
}

int CCmd3_Export_SKETRA::prepare() {
    if (!mp_Building) return 0;
    mo_FloorGroups.clear();
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Column)))
        mo_FloorGroups = *groups;
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    if (mo_FloorGroups.empty()) {
        // A building without column floor groups: each story is a group of
        // its own, as the column sheets take it.
        for (CKT_Floor* story : mo_Floors) {
            CVORN_FloorGroup g;
            g.set_floor_open(story);
            g.get_floors().push_back(story);
            g.update_names(RUNTIME_CLASS(CKT_Column));
            mo_FloorGroups.push_back(g);
        }
    }
    mo_Checked.assign(mo_FloorGroups.size(), 1);
    return 1;
}

long CCmd3_Export_SKETRA::DoCmd() {
    if (!prepare()) return KTUI_CMD_NOTHING;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Export_SKETRA::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!prepare()) return KTUI_CMD_FAILED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    // A key typed with no value is the user's choice of nothing: no file
    // name, no floor group (refused as such, not read as the default).
    const auto& typed = a.typed();
    if (a.has("file") || typed.count("file")) mo_FileName = a.has("file") ? a.text("file") : CString();
    const bool no_groups = !a.has("groups") && typed.count("groups");
    const CString v = no_groups ? CString() : a.text("groups");
    if (no_groups || !a.all("groups")) {
        std::vector<CString> names;
        for (const CVORN_FloorGroup& g : mo_FloorGroups) names.push_back(g.get_name());
        CString missing;
        if (!ticks_named(v, names, mo_Checked, missing, ",")) {
            vorn::refuse_command("NG: CCmd3_Export_SKETRA: no column floor group " + missing);
            return KTUI_CMD_FAILED;
        }
    }
    return CBS() ? static_cast<long>(KTUI_CMD_FINISHED) : static_cast<long>(KTUI_CMD_FAILED);
}

long CCmd3_Export_SKETRA::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "放棄", 1);
    dlg_item_group("選取樓群");
    dlg_item_buttons("全選 1/t反相 1", 1, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    mo_Checked.resize(mo_FloorGroups.size(), 1);
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        dlg_item_checkbox(mo_FloorGroups[i].get_name().GetString(), mo_Checked[i], 1);
    dlg_item_group("檔案");
    dlg_item_filebox("輸出檔", kDlgFileSave, mo_FileName, "Text (*.txt)|*.txt|All Files (*.*)|*.*||", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Export_SKETRA::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_All && id != ml_Id_Invert) return 0;
    for (int& f : mo_Checked) f = id == ml_Id_All ? 1 : !f;
    dlg_flushControl_Item();
    return 0;
}

long CCmd3_Export_SKETRA::CBS() {
    if (!mp_Building) return 0;
    // The export marks are working state: the document is not changed.
    set_model_changed(0);
    const CString bad = check_file_name(mo_FileName);
    if (!bad.IsEmpty()) {
        vorn::refuse_command(bad);
        return 0;
    }
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        mo_FloorGroups[i].set_drawn(i < mo_Checked.size() ? mo_Checked[i] : 0);
    CString text;
    create_sketra(*mp_Building, mo_FloorGroups, text);
    if (text.IsEmpty()) {
        vorn::refuse_command((mo_FloorGroups.empty() ? "NG: 無柱樓群, 未寫入 " : "NG: 未選取樓群, 未寫入 ") + mo_FileName);
        return 0;
    }

    // Written whole beside the model: an older file is replaced only once the
    // new one is on disk.
    const std::filesystem::path path = std::filesystem::path(model_folder(*mp_Building).str()) / mo_FileName.str();
    if (const CString refused = refusal_to_write_over(mp_Building, CString(path.string().c_str()));
        !refused.IsEmpty()) {
        vorn::refuse_command(refused);
        return 0;
    }
    std::string why;
    if (!vorn::write_file_atomically(path, text.str(), &why)) {
        CString error;
        error.Format("error:fail to open file, %s", path.string().c_str());
        vorn::refuse_command(error, why.c_str());
        return 0;
    }
    KTUI_invoke_text_editor(path.string().c_str(), 0);
    return 1;
}
