/*
 * Builds the choice of design methods from what the model's database channel has ready, keeps that
 * choice and two load switches in the profile, and lays out their dialog items. Names and codes
 * are pushed in step, so one index serves both lists. The profile stores that index, not the code.
 */
#include "column_design_methods.h"

#include "CCmd3.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_ForceFile.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "KTUI_profile.h"
#include "design_run_command.h"

void column_design_methods(CKT_Model& building, bool rebar_first, std::vector<CString>& names,
                           std::vector<long>& methods) {
    CKT_Database_Channel* channel = building.get_database_channel();
    // Called before or after the force-file test; exactly one of the two rebar_first conditions
    // holds, so this method is offered at most once.
    const auto add_rebar = [&] {
        if (!channel->rebarfiles_are_ready()) return;
        CString name;
        name.Format("%s 配筋", channel->get_AnalyzingProgram_Name().GetString());
        names.push_back(name);
        methods.push_back(3);
    };
    if (rebar_first) add_rebar();
    if (!channel->get_forcefile_array().empty()) {
        CKT_ForceFile* first = channel->get_forcefile_array()[0];
        // Dead loads need a nonzero answer but live loads only a non-negative one: live loads
        // answering 0 still allow method 4.
        if (first->dead_loads_is_ready() != 0 && first->live_loads_is_ready() >= 0) {
            names.push_back("VORN 內力配筋");
            methods.push_back(4);
        }
    }
    if (!rebar_first) add_rebar();
}

void column_design_method_profile(const char* section, long io, size_t count, long& method, int& combination,
                                  int& ductile) {
    if (io == 0) {
        ini_read(section, "design_method", "0", nullptr, "%ld", &method);
        // The stored index may stem from a model that offered more methods, so it is fitted to the
        // present count right after the read.
        design_run_clamp_method(method, count);
        // A first run designs for the load combinations, as the headless run does.
        ini_read(section, "mb_Load_Combination", "1", nullptr, "%d", &combination);
        ini_read(section, "mb_Load_Ductile", "0", nullptr, "%d", &ductile);
        return;
    }
    ini_write(section, "design_method", nullptr, "%ld", method);
    ini_write(section, "mb_Load_Combination", nullptr, "%ld", static_cast<long>(combination));
    ini_write(section, "mb_Load_Ductile", nullptr, "%ld", static_cast<long>(ductile));
}

long column_design_method_items(CCmd3& cmd, CKT_Model* building, const std::vector<CString>& names, long& method,
                                const std::vector<CString>& ctl_names, int& combination, int& ductile, long code,
                                const char* ductile_caption) {
    const long id = cmd.dlg_item_combo("1.1 配筋方法", names, method, 1);
    cmd.dlg_item_combo("1.2 設計參數", ctl_names, CVORN_DesignCtl_Column_RC::ml_Active_ID, 1);
    // Without a building or its column controller item 1.3 is left out. The box is bound to the
    // controller's own field.
    if (CKT_DrawCtl_Column* ctl = building ? building->get_DrawCtl_Column() : nullptr)
        cmd.dlg_item_checkbox("1.3 原配筋量先歸零, y\n勾選,即計算後更新各柱配筋圖\n不勾選\n 1 若計算量<柱配筋圖繪圖柱之配筋量,"
                              "則該柱配筋量照舊\n 2 若計算量>柱配筋圖繪圖柱之配筋量,則異動該繪圖柱配筋量",
                              ctl->mb_Reset_Before_Update, 1);
    // code is the method's code, not its place in names: with both methods offered and the rebar
    // one first, code 4 stands at index 1.
    if (code == 4) {
        cmd.dlg_item_checkbox("1.4 組合載重", combination, 1);
        cmd.dlg_item_checkbox(ductile_caption, ductile, 1);
    }
    return id;
}
