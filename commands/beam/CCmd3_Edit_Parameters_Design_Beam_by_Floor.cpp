#include "CCmd3_Edit_Parameters_Design_Beam_by_Floor.h"
#include "dialog_codes.h"

#include <map>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "beam_bar_limits.h"
#include "text_model_file.h"
#include "CKT_Floor.h"
#include "CStdioFile.h"
#include "CVORN_Amplify_Rebar_Beam_RC.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "replacing_file.h"
#include "file_open_prompt.h"
#include "string_helpers.h"
#include "string_table.h"

IMPLEMENT_DYNCREATE(CCmd3_Edit_Parameters_Design_Beam_by_Floor, CCmd3)

namespace {

const char* const kDataName = "梁配筋放大";
const char* const kKeyword = "CVORN_Amplify_Rebar_Beam_RC";
const char* const kColumns = "            梁頂左,  中,  右,  梁底左,  中,  右  剪力筋左,  中,  右, 扭力筋";

CString file_to_open(const char* filter) {
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter);
    if (dialog.DoModal() != IDOK) return "";
    return dialog.GetPathName();
}

}  // namespace

void amplify_write_data(const CVORN_Amplify_Rebar_Beam_RC& amplify, CString& out) {
    for (int i = 0; i < CVORN_Amplify_Rebar_Beam_RC::COUNT; ++i) {
        if (i) out += ", ";
        out += value_2_string(amplify.get(i), "%.4lf");
    }
}

void amplify_read_data(CVORN_Amplify_Rebar_Beam_RC& amplify, CVORN_Ctl_CStdioFile& file) {
    std::vector<double> values;
    if (file.read_n_fields_0(values) != CVORN_Amplify_Rebar_Beam_RC::COUNT)
        file.throw_error("%s: %d values expected", kKeyword, CVORN_Amplify_Rebar_Beam_RC::COUNT);
    for (int i = 0; i < CVORN_Amplify_Rebar_Beam_RC::COUNT; ++i) amplify.set(i, values[static_cast<size_t>(i)]);
}

CCmd3_Edit_Parameters_Design_Beam_by_Floor::CCmd3_Edit_Parameters_Design_Beam_by_Floor() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) {
        mb_Limit = mb_Limit_Start = mp_Building->Beam_Limit_Longitude_Rebar_get();
        mo_Folder = mp_Building->get_database_filepath();
    }
    set_model_changed(0);
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    std::vector<CKT_Floor*> floors;
    mp_Building->get_FloorVector_No_Dummy_Base(floors);
    mo_Rows.clear();
    for (CKT_Floor* floor : floors) {
        Row row;
        row.floor = floor;
        row.girder = *floor->get_mpParameter_RC_Girder();
        row.beam = *floor->get_mpParameter_RC_Beam();
        row.enabled = floor->get_Beams().get_count() > 0;
        mo_Rows.push_back(row);
    }
    Row* first = nullptr;
    for (Row& row : mo_Rows)
        if (row.enabled) {
            first = &row;
            break;
        }
    if (!first) {
        AfxMessageBox("No floor to process", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    first->checked = 1;
    DLG();
    refresh();
    return 0;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::DoCmd_by_args(char*) { return KTUI_CMD_NOTHING; }

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 設定樓層之箍筋係數");
    ml_Id_Single = dlg_item_checkbox("1.1.1 單樓作業", mb_Single, 1);
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    dlg_item_text("1.1.2 指定樓層");
    for (Row& row : mo_Rows) row.id = dlg_item_checkbox(row.floor->get_name(), row.checked, row.enabled);
    dlg_item_text("1.2 箍筋現值");
    ml_Id_Stirrup[0] = dlg_item_double(" 大梁端部範圍(2) >= ? H", mo_Girder.stirrup.md_End_Range_Factor_H, 0, 2, 1);
    ml_Id_Stirrup[1] = dlg_item_double(" 大梁端部範圍(.25) >= ? Ln", mo_Girder.stirrup.md_End_Range_Factor_Ln, 0, 0.5, 1);
    ml_Id_Stirrup[2] = dlg_item_double(" 小梁端部範圍(0) >= ? H", mo_Beam.stirrup.md_End_Range_Factor_H, 0, 2, 1);
    ml_Id_Stirrup[3] = dlg_item_double(" 小梁端部範圍(.25) >= ? Ln", mo_Beam.stirrup.md_End_Range_Factor_Ln, 0, 0.5, 1);
    // The wall settings hold for girders and beams alike: the dialog shows
    // the girder record's and gives them to both records of a story.
    dlg_item_group("2. wall(大小梁都有效)");
    ml_Id_Wall = dlg_item_checkbox("2.1 要考慮牆效應", mo_Girder.walled.mb_Consider_Wall, 1);
    ml_Id_Wall_Tol = dlg_item_double("2.2 主筋ld誤差\ndef=0.cm", mo_Girder.walled.md_Tol_Ld, -10, 10, 1);
    dlg_item_group("3. 各樓層配筋放大係數:");
    dlg_item_buttons("Sample 1/t檢視現值 1", 0, 2, &ml_Id_Sample, &ml_Id_Show, nullptr);
    dlg_item_buttons("Read 1", 0, 1, &ml_Id_Read, nullptr);
    dlg_item_buttons("清空 1", 0, 1, &ml_Id_Clear, nullptr);
    dlg_item_group("4. 各樓層主筋根數限制");
    ml_Id_Limit = dlg_item_checkbox("限制梁主筋根數", mb_Limit, 1);
    dlg_item_buttons("檢視現值 1", 0, 1, &ml_Id_Limit_Show, nullptr);
    dlg_item_buttons("Read 1", 0, 1, &ml_Id_Limit_Read, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3_Edit_Parameters_Design_Beam_by_Floor::refresh() {
    const Row* first = nullptr;
    for (const Row& row : mo_Rows)
        if (row.checked) {
            first = &row;
            break;
        }
    if (first) {
        mo_Girder = first->girder;
        mo_Beam = first->beam;
    }
    for (const Row& row : mo_Rows)
        dlg_itemset_caption(row.id, &row == first ? row.floor->get_name() + " ***" : row.floor->get_name());
    for (long id : ml_Id_Stirrup) dlg_enableControl_Item(id, first != nullptr);
    dlg_enableControl_Item(ml_Id_All, !mb_Single);
    dlg_enableControl_Item(ml_Id_Invert, !mb_Single);
    dlg_flushControl_Item();
}

void CCmd3_Edit_Parameters_Design_Beam_by_Floor::to_rows() {
    for (Row& row : mo_Rows) {
        if (!row.checked || !row.enabled) continue;
        row.girder.stirrup = mo_Girder.stirrup;
        row.beam.stirrup = mo_Beam.stirrup;
        row.girder.walled = mo_Girder.walled;
        row.beam.walled = mo_Girder.walled;
    }
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridValueChanged) {
        to_rows();
        return 0;
    }
    if (code == kGridButton) {
        if (id == ml_Id_Wall) {
            to_rows();
            return 0;
        }
        if (id == ml_Id_Single) {
            if (mb_Single) {
                bool kept = false;
                for (Row& row : mo_Rows) {
                    if (row.checked && row.enabled && !kept) {
                        kept = true;
                        continue;
                    }
                    row.checked = 0;
                }
                if (!kept)
                    for (Row& row : mo_Rows)
                        if (row.enabled) {
                            row.checked = 1;
                            break;
                        }
            }
            refresh();
            return 0;
        }
        for (Row& clicked : mo_Rows) {
            if (clicked.id != id) continue;
            if (mb_Single)
                for (Row& row : mo_Rows)
                    if (row.enabled) row.checked = &row == &clicked;
            refresh();
            return 0;
        }
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_All || id == ml_Id_Invert) {
        for (Row& row : mo_Rows)
            if (row.enabled) row.checked = id == ml_Id_All ? 1 : !row.checked;
        refresh();
    } else if (id == ml_Id_Sample || id == ml_Id_Show) {
        const CString path = write_amplify(id == ml_Id_Sample);
        if (!path.IsEmpty()) KTUI_invoke_text_editor(path.GetString(), 0);
    } else if (id == ml_Id_Read) {
        const CString path = file_to_open("RC Beam (*.txt)|*.txt|All Files (*.*)|*.*||");
        if (!path.IsEmpty()) read_amplify(path);
    } else if (id == ml_Id_Clear) {
        CString text;
        if (mo_Rows.empty()) {
            text.Format("%s: 尚無資料 !", kDataName);
            AfxMessageBox(text, MB_OK);
        } else {
            text.Format("%s\n要清空嗎?", kDataName);
            if (AfxMessageBox(text, MB_YESNO) != IDNO) {
                for (Row& row : mo_Rows) row.floor->get_Amplify_Rebar_Beam_RC().reset();
                set_model_changed(1);
            }
        }
    } else if (id == ml_Id_Limit_Show) {
        CString text;
        Beam_Limit_Longitude_Rebar_list(*mp_Building, text);
        KTUI_invoke_text_editor2((mo_Folder + "tmp-樓層梁主筋根數限制.txt").GetString(), 0, text.GetString(), 0);
    } else if (id == ml_Id_Limit_Read) {
        const CString path = file_to_open("text files(*.txt)|*.txt|All Files (*.*)|*.*||");
        if (!path.IsEmpty()) read_limits(path);
    }
    return 0;
}

CString CCmd3_Edit_Parameters_Design_Beam_by_Floor::write_amplify(int sample) {
    CString path;
    path.Format("%stmp-%s.txt", mo_Folder.GetString(), kDataName);
    vorn::ReplacingFile file;
    std::string error;
    if (!file.open(path.str(), &error)) {
        AfxMessageBox(CString(("開檔失敗: " + error).c_str()), MB_OK);
        return "";
    }
    try {
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &file);
        if (sample) {
            ctl.write_section(0, kKeyword);
            ctl.write_comment(0, kColumns);
        } else {
            ctl.write_comment(0, kColumns);
            ctl.write_section(0, kKeyword);
        }
        CString text;
        text.Format("floor.num= %ld\n", static_cast<long>(mo_Rows.size()));
        for (Row& row : mo_Rows) {
            CString line;
            line.Format("%12s\n%13s", row.floor->get_name().GetString(), " ");
            amplify_write_data(row.floor->get_Amplify_Rebar_Beam_RC(), line);
            text += line + "\n";
        }
        file.WriteString(text);
        file.Close();
    } catch (const CString& why) {
        // A story name without a code page 950 form, or a file that could
        // not be written: said, the old file kept.
        file.Abort();
        AfxMessageBox(why, MB_OK);
        return "";
    }
    return path;
}

namespace {

// Opens a settings file to read; says so when it cannot.
bool open_to_read(CStdioFile& file, const CString& path) {
    return open_file_or_say(file, path, CFile::modeRead | CFile::typeText, "NG: 開檔失敗, file=");
}

}  // namespace

int CCmd3_Edit_Parameters_Design_Beam_by_Floor::read_amplify(const CString& path) {
    CStdioFile file;
    if (!open_to_read(file, path)) return 0;
    std::vector<std::pair<CKT_Floor*, CVORN_Amplify_Rebar_Beam_RC>> read;
    long n = 0;
    try {
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &file);
        ctl.scan_all_sections();
        ctl.rewind();
        ctl.locate_section_next(kKeyword);
        ctl.locate_v_after(nullptr, "floor.num=", n);
        for (long i = 0; i < n; ++i) {
            CString name, reason;
            if (!ctl.read_1_field(name)) {
                reason.Format("%s: read floor name, i=%ld", kKeyword, i);
                throw reason;
            }
            CKT_Floor* floor = mp_Building->get_floor(name);
            if (!floor) {
                reason.Format("%s: no such floor= %s", kKeyword, name.GetString());
                throw reason;
            }
            CVORN_Amplify_Rebar_Beam_RC scratch;
            amplify_read_data(scratch, ctl);
            read.emplace_back(floor, scratch);
        }
    } catch (const CString& reason) {
        CString text;
        text.Format("讀取 %s資料: NG\n", kDataName);
        CString tail;
        tail.Format("%s, aborted !", reason.GetString());
        AfxMessageBox(text + tail, MB_OK);
        return 0;
    }
    if (n <= 0) {
        AfxMessageBox("No data", MB_OK);
        return 0;
    }
    CString text;
    text.Format("讀取 %s資料: Normally completed\n", kDataName);
    CString count;
    count.Format("%ld floors are changed: \n", n);
    text += count;
    for (size_t k = 0; k < read.size(); ++k) {
        read[k].first->get_Amplify_Rebar_Beam_RC() = read[k].second;
        text += " " + read[k].first->get_name();
        if (k % 2 == 1) text += "\n";
    }
    set_model_changed(1);
    AfxMessageBox(text, MB_OK);
    return 1;
}

int CCmd3_Edit_Parameters_Design_Beam_by_Floor::read_limits(const CString& path) {
    CStdioFile file;
    if (!open_to_read(file, path)) return 0;
    // "key=value;" pairs with "//" comments.
    CString all, line;
    while (file.ReadString(line)) {
        const int comment = line.Find("//");
        all += (comment >= 0 ? line.Left(comment) : line) + " ";
    }
    std::map<CString, CString> table;
    string_2_table(all, table, "=", ";");
    Beam_Limit_Longitude_Rebar_read(*mp_Building, table);
    ++ml_Limit_Reads;
    set_model_changed(1);
    return 1;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::differences() const {
    long count = 0;
    for (const Row& row : mo_Rows) {
        if (!row.enabled) continue;
        if (!(row.girder.stirrup == row.floor->get_mpParameter_RC_Girder()->stirrup)) ++count;
        if (!(row.beam.stirrup == row.floor->get_mpParameter_RC_Beam()->stirrup)) ++count;
        if (!(row.girder.walled == row.floor->get_mpParameter_RC_Girder()->walled)) ++count;
        if (!(row.beam.walled == row.floor->get_mpParameter_RC_Beam()->walled)) ++count;
    }
    return count;
}

void CCmd3_Edit_Parameters_Design_Beam_by_Floor::write_rows() {
    mp_Building->Beam_Limit_Longitude_Rebar_set(static_cast<int>(mb_Limit));
    mb_Limit_Start = static_cast<int>(mb_Limit);
    for (Row& row : mo_Rows) {
        if (!row.enabled) continue;
        row.floor->get_mpParameter_RC_Girder()->stirrup = row.girder.stirrup;
        row.floor->get_mpParameter_RC_Beam()->stirrup = row.beam.stirrup;
        row.floor->get_mpParameter_RC_Girder()->walled = row.girder.walled;
        row.floor->get_mpParameter_RC_Beam()->walled = row.beam.walled;
    }
    ml_Limit_Reads = 0;
    set_model_changed(1);
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::ask_and_write(bool tell_unchanged) {
    const bool changed = differences() > 0 || ml_Limit_Reads > 0 || mb_Limit != mb_Limit_Start;
    if (!changed) {
        if (tell_unchanged) AfxMessageBox("Nothing changed", MB_OK);
        return 0;
    }
    if (AfxMessageBox("Confirm to change data", MB_YESNO) != IDYES) return 0;
    write_rows();
    return 1;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::CBS() {
    ask_and_write(true);
    return 1;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Floor::ABORT() {
    ask_and_write(false);
    return 0;
}
