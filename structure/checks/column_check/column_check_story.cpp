// The column check of one story: each RC column's force rows against the
// capacity table of its drawing (one table per drawing for the whole run).
#include <string>

#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Ctl_ColumnCheck.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "column_check.h"
#include "design_run_collect.h"

namespace column_check {

void check_story(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dialog, CVORN_Ctl_ColumnCheck& settings,
                 CString& text, int& abort, Tables& tables, Result& result, long& ok, long& ng) {
    abort = 0;
    ok = 0;
    ng = 0;
    std::vector<CKT_Column_RC*> columns;
    collect_below(&story, columns);
    if (columns.empty()) return;
    // The force files of the story's first column serve every column.
    std::vector<CKT_ForceFile*> files = columns.front()->inq_ForceFiles();

    // A story that shares no drawing with the stories before it starts on
    // an empty cache.
    bool shares = false;
    for (CKT_Column_RC* column : columns) {
        CKT_DrawColumns* drawing = drawing_of(*column);
        if (drawing && tables.count(drawing)) {
            shares = true;
            break;
        }
    }
    if (!shares) {
        for (auto& [drawing, table] : tables) delete table;
        tables.clear();
    }

    CString doing;
    if (dialog) {
        doing.Format("checking %s :", story.get_name().GetString());
        dialog->display_txt_doing(doing);
    }
    std::vector<CVORN_ForceID> ids;
    std::vector<CVORN_Force> forces;
    for (CKT_Column_RC* column : columns) {
        if (dialog) {
            doing.AppendFormat(" %s", column->get_name().GetString());
            dialog->display_txt_doing(doing);
        }
        bool passed = false;
        CKT_DrawColumns* drawing = drawing_of(*column);
        if (!drawing) {
            // Said in the report: a column without a drawing cannot be
            // checked.
            text.AppendFormat("NG: %s, 無柱配筋圖, skipped \n", column->get_name().GetString());
        } else {
            CVORN_Capacity_Table* table = nullptr;
            auto cached = tables.find(drawing);
            if (cached != tables.end()) {
                table = cached->second;
            } else {
                try {
                    column->PM_Surface_create(table);
                } catch (const CString&) {
                    delete table;
                    table = nullptr;
                }
                if (table) tables[drawing] = table;
            }
            long count = 0;
            CString why;
            bool read = column->read_forces(count, why) != 0;
            ids.clear();
            forces.clear();
            if (read) {
                try {
                    const long stations = column->get_Loc_count();
                    for (size_t j = 0; j < files.size(); ++j) {
                        const long combinations = files[j]->get_LoadingCombination_EQ_count();
                        for (long k = 0; k < combinations; ++k)
                            for (long s = stations - 1; s >= 0; --s) {
                                CVORN_Force force;
                                column->cal_combination_force(static_cast<long>(j), k, s, force);
                                CVORN_ForceID id;
                                id.set(1, static_cast<long>(j), k, s);
                                ids.push_back(id);
                                forces.push_back(force);
                            }
                    }
                } catch (const CString&) {
                    read = false;
                }
                // No force row (no force file or no combination): nothing
                // was checked, so the column gets no verdict of OK.
                if (ids.empty()) read = false;
            }
            if (!read) {
                text.AppendFormat("NG: %s, 內力資料不完整, skipped \n", column->get_name().GetString());
            } else {
                passed = check_column(*column, &story, text, drawing, table, ids, forces, nullptr) == 0;
            }
        }
        if (passed) {
            result.ok.push_back(column);
            ++ok;
        } else {
            result.ng.push_back(column);
            ++ng;
        }
        if (dialog) {
            dialog->step_it();
            if (dialog->user_want_to_abort()) {
                abort = 1;
                break;
            }
        }
    }
}

}  // namespace column_check
