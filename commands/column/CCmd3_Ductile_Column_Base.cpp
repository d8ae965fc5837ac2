// What the column ductility commands share: finding the column, running the
// building's calculation and writing "tmp-Ductile.txt" in the model folder.
#include <filesystem>

#include "CCmd3_Ductile.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "atomic_write.h"
#include "collect_records.h"
#include "model_folder.h"
#include "record_rules_guard.h"
#include "typed_args.h"

CKT_Building* CCmd3_Ductile_Column_Base::building() { return dynamic_cast<CKT_Building*>(get_database()); }

long CCmd3_Ductile_Column_Base::DoCmd() {
    // The picking dialog belongs to the desktop program; here the column is
    // typed: "column=2F C5;".
    vorn::refuse_command("NG: 指定柱位, ex: column=2F C5;");
    return KTUI_CMD_FAILED;
}

CKT_Column_RC* CCmd3_Ductile_Column_Base::find_column(const CString& typed) {
    CKT_Building* b = building();
    CString text = typed;
    text.Replace(",", " ");
    text.Trim();
    const int space = text.Find(' ');
    if (!b || text.IsEmpty() || space < 0) {
        vorn::refuse_command("NG:無柱", "指定柱位, ex: 3FL C1");
        return nullptr;
    }
    const CString story = text.Left(space).Trim();
    const CString name = text.Mid(space + 1).Trim();
    CKT_Floor* floor = b->get_floor(story);
    CKT_Column* column = floor ? floor->get_column(name.GetString()) : nullptr;
    auto* rc = dynamic_cast<CKT_Column_RC*>(column);
    if (!rc) {
        CString message;
        message.Format("NG:無柱 %s %s", story.GetString(), name.GetString());
        vorn::refuse_command(message);
        return nullptr;
    }
    return rc;
}

int CCmd3_Ductile_Column_Base::run_and_write(CKT_Column_RC* column, int withDialog) {
    CKT_Building* b = building();
    const CString path = model_folder(*b) + "tmp-Ductile.txt";
    CVORN_Ctl_Ductile& ctl = *b->Ductile_get_ctl();
    CString report;
    ctl.mp_Output = &report;
    ctl.column.output.mo_Columns.clear();
    ctl.column.output.mo_Texts.clear();
    if (column) ctl.column.output.mo_Columns.push_back(column);
    ctl.begin_run();
    b->Ductile_calculate(withDialog, column);
    ctl.mp_Output = nullptr;
    if (report.IsEmpty()) {
        if (CKTUI_Manager::get()->last_error().IsEmpty()) vorn::refuse_command("NG: 韌性檢討無結果");
        return 0;
    }
    std::string error;
    if (!vorn::write_file_atomically(std::filesystem::path(path.str()), report.str(), &error)) {
        CString message;
        message.Format("NG:fail to open file, %s", path.GetString());
        vorn::refuse_command(message, error.c_str());
        return 0;
    }
    mo_Written = path;
    // The marks of an earlier check no longer hold.
    std::vector<CKT_Column*> columns;
    {
        record_rules_guard guard(RUNTIME_CLASS(CKT_Column), SELECT_RECORD_COLLECT, 2);
        collect_records_by_rules_with_root(b, columns);
    }
    for (CKT_Column* c : columns) {
        c->set_endi_Mark_Ductile_NG(0);
        c->set_endj_Mark_Ductile_NG(0);
    }
    return 1;
}
