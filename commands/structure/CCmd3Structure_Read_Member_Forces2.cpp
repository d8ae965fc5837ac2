/*
 * Sums the shears V2 and V3 of several columns of one story, for named basic loads and
 * combinations, and opens the result as a text file. DoCmd() collects the stories and picks one,
 * the dialog takes the names as typed text, and CBS() passes them to sums_text(). That method
 * turns all names into columns and indices, then reads all forces, and only then composes text, so
 * a bad name or an unreadable column yields no partial table. Its refused flag tells CBS() whether
 * there is anything to write.
 */
#include "CCmd3Structure_Read_Member_Forces2.h"
#include "dialog_codes.h"

#include "CKTUI_Manager.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "CVORN_Force.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "model_of.h"
#include "safe_file_name.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Read_Member_Forces2, CCmd3)

namespace {

// A box, and in talm the statement fails with the same text.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// The names of a typed text: separated by blanks and commas.
std::vector<CString> tokens(const CString& text) {
    std::vector<CString> out;
    CString word;
    // A separator ends a word, and an empty word is skipped. In "COM1, COM2" the comma stores COM1
    // and the blank after it finds nothing to store.
    for (const char c : text.str()) {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!word.IsEmpty()) out.push_back(word);
            word.Empty();
        } else {
            word += c;
        }
    }
    // The last word has no separator behind it and is stored here.
    if (!word.IsEmpty()) out.push_back(word);
    return out;
}

const CString kDashes('-', 40);

}  // namespace

long CCmd3Structure_Read_Member_Forces2::DoCmd() {
    mp_Building = model_of_database(get_database());
    if (!mp_Building || mp_Building->is_empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Stories);
    CKT_Database_Channel* channel = mp_Building->get_database_channel();
    if (!channel || channel->get_forcefile_array().empty()) {
        refuse("No Force file!");
        return KTUI_CMD_FINISHED;
    }
    // Must pass before the code below, which calls front() on this list.
    if (mo_Stories.empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    mo_Story_Names.clear();
    // Names and stories share one index, which is what ml_Story holds, so the choice in the list
    // can address mo_Stories directly.
    for (CKT_Floor* story : mo_Stories) mo_Story_Names.push_back(story->get_name());
    // The last story shown; with none shown, the first, which is shown.
    ml_Story = -1;
    // The loop runs to the end on purpose of the last match: with the first and third of three
    // stories shown, ml_Story becomes 2.
    for (size_t i = 0; i < mo_Stories.size(); ++i)
        if (mo_Stories[i]->is_visible()) ml_Story = static_cast<long>(i);
    if (ml_Story < 0) {
        ml_Story = 0;
        mo_Stories.front()->set_visible(1, 0);
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Read_Member_Forces2::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("參數");
    ml_Id_Story = dlg_item_combo("選樓層", mo_Story_Names, ml_Story, 1);
    dlg_item_text("若干柱名", mo_Columns, 0, 1);
    dlg_item_text("若干基本載重名,ex: DL,LL,EX", mo_Basic, 0, 1);
    dlg_item_text("若干組合載重名,ex: COM1, COM2", mo_Combinations, 0, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Read_Member_Forces2::OnGridNotify(unsigned long long code, long long item) {
    // Edits of the text rows need no action here, as CBS() reads their values when 計算 is pressed.
    if (code != kGridChoiceChanged || dlg_getItemID(item) != ml_Id_Story) return 0;
    // Only the chosen story is shown.
    for (size_t i = 0; i < mo_Stories.size(); ++i) mo_Stories[i]->set_visible(static_cast<long>(i) == ml_Story, 1);
    call_UIM_CMD("redraw 1 all");
    return 0;
}

CString CCmd3Structure_Read_Member_Forces2::sums_text(CKT_Model& building, CKT_Floor& story, const CString& column_text,
                                                      const CString& basic_text, const CString& combination_text,
                                                      bool& refused) {
    // Set at the start and cleared only on the last line, so each early return counts as a refusal
    // without further care. A new exit needs only its message.
    refused = true;
    CString message;
    std::vector<CKT_Column*> columns;
    for (const CString& name : tokens(column_text)) {
        CKT_Column* column = story.get_column(name);
        if (!column) {
            // The message repeats the whole typed text, not just the name that failed.
            message.Format("柱名錯誤: \n%s", column_text.GetString());
            refuse(message);
            return {};
        }
        // Repeats are kept: a column typed twice gets two lines and enters the sum twice.
        columns.push_back(column);
    }
    if (columns.empty()) {
        refuse("無柱桿件");
        return {};
    }
    CKT_Database_Channel* channel = building.get_database_channel();
    // The list is tested before file 0 is fetched. Names and forces are both taken from this first
    // file, so the indices found here fit the force calls below.
    CKT_ForceFile* file = channel && !channel->get_forcefile_array().empty() ? channel->get_forcefile(0) : nullptr;
    if (!file) {
        refuse("No Force file!");
        return {};
    }
    std::vector<long> loads, combinations;
    for (const CString& name : tokens(basic_text)) {
        long index = -1;
        if (!file->inq_basic_load(name, index)) {
            message.Format("NG:若干基本載重名, \n%s", basic_text.GetString());
            refuse(message);
            return {};
        }
        loads.push_back(index);
    }
    for (const CString& name : tokens(combination_text)) {
        // A combination that is not found comes back as a negative index, whereas the basic load
        // lookup reports it by its return value.
        const long index = file->inq_combo_nth(name);
        if (index < 0) {
            message.Format("NG:若干組合載重名, \n%s", combination_text.GetString());
            refuse(message);
            return {};
        }
        combinations.push_back(index);
    }
    // Either kind alone is enough; only when both texts are empty is there nothing to sum.
    if (loads.empty() && combinations.empty()) {
        refuse("無基本載重, 也無組合載重");
        return {};
    }
    // The forces of every column first: one that cannot be read stops the
    // run before anything is written.
    std::vector<std::vector<CVORN_Force>> basic(columns.size()), combined(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        CKT_Column* column = columns[c];
        long count = 0;
        CString read;
        if (!column->read_forces(count, read) || !column->inq_forces_ready()) {
            message.Format("此桿件無內力資料, %s %s", story.get_name().GetString(), column->get_name().GetString());
            refuse(message);
            return {};
        }
        for (long load : loads) {
            const CVORN_Force* f = column->get_basic_force(0, load, 0);
            // A missing force still takes its place as a default one. Skipping it would shift the
            // later entries, and rows() would then print them under the wrong load.
            basic[c].push_back(f ? *f : CVORN_Force());
        }
        for (long k : combinations) {
            CVORN_Force f;
            try {
                // A combination that refers back to itself is thrown as a text. One such case
                // refuses the whole run.
                column->cal_combination_force(0, k, 0, f);
            } catch (const CString& cycle) {
                message.Format("NG:若干組合載重名, \n%s", cycle.GetString());
                refuse(message);
                return {};
            }
            combined[c].push_back(f);
        }
    }
    CString text;
    text.Format("UNIT:  kgf\nFloor: %s\n", story.get_name().GetString());
    // Appends one line per column for load n and returns the two sums. As it writes into text, it
    // must be called between the heading and the sum line. Columns with V2 of 100 and 250 give a
    // V2 sum of 350.
    const auto rows = [&](const std::vector<std::vector<CVORN_Force>>& forces, size_t n) {
        double v2 = 0, v3 = 0;
        for (size_t c = 0; c < columns.size(); ++c) {
            const CVORN_Force& f = forces[c][n];
            text.AppendFormat("   %10s  %12.3lf  %12.3lf\n", columns[c]->get_name().GetString(), f.md_V2, f.md_V3);
            v2 += f.md_V2;
            v3 += f.md_V3;
        }
        return std::pair{v2, v3};
    };
    for (size_t n = 0; n < loads.size(); ++n) {
        // n counts the typed loads, while loads[n] is the index in the force file: the name needs
        // the latter, the stored forces the former.
        text.AppendFormat("basic:%10s        V2            V3\n", file->get_moLoadNames_Basic()[loads[n]].GetString());
        const auto [v2, v3] = rows(basic, n);
        text.AppendFormat("%s\n", kDashes.GetString());
        text.AppendFormat("sum =          %12.3lf  %12.3lf\n\n", v2, v3);
    }
    for (size_t n = 0; n < combinations.size(); ++n) {
        text.AppendFormat("combo:%10s        V2            V3\n",
                          file->get_moLoadNames_Combination(combinations[n]).GetString());
        // Combination tables have a dashed line above the rows as well as below them; the basic
        // ones have only the lower line.
        text.AppendFormat("%s\n", kDashes.GetString());
        const auto [v2, v3] = rows(combined, n);
        text.AppendFormat("%s\n", kDashes.GetString());
        text.AppendFormat("sum =          %12.3lf  %12.3lf\n\n", v2, v3);
    }
    refused = false;
    return text;
}

long CCmd3Structure_Read_Member_Forces2::CBS() {
    // The 計算 button can come without a usable building or story, so both are checked before the
    // index is used.
    if (!mp_Building || ml_Story < 0 || ml_Story >= static_cast<long>(mo_Stories.size())) return 0;
    CKT_Floor& story = *mo_Stories[static_cast<size_t>(ml_Story)];
    bool refused = true;
    const CString text = sums_text(*mp_Building, story, mo_Columns, mo_Basic, mo_Combinations, refused);
    // sums_text() has already shown the reason, so no second message is needed.
    if (refused) return 0;
    // Beside the model, whatever the story is called.
    const CString name = safe_file_name("%s-%s", story.get_name(), "loads.txt");
    // For story 2F the name pattern gives 2F-loads.txt. A failed call is reported with that name,
    // and 0 is returned as for a refusal.
    if (!KTUI_invoke_text_editor2(mp_Building->get_filepath() + name, 0, text, 0)) {
        CString message;
        message.Format("存檔失敗:%s", name.GetString());
        refuse(message);
        return 0;
    }
    return 1;
}
