/*
 * Builds a text report of the chosen beam sheets and hands it to the text editor under a fixed
 * name in the model folder. DoCmd collects the sheets and fills mo_Choice with a 0 or 1 per sheet,
 * at the same index as in mo_Sheets. DLG ties its check boxes to those elements, and list_text
 * reads them when the write button calls write_file. The drawings are asked from the sheets afresh
 * each time rather than kept. The four format settings are loaded from the profile in the
 * constructor and saved in the destructor.
 */
#include "CCmd3_ListBeams_Export.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CMatrix.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "typed_args.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_ListBeams_Export, CCmd3)

namespace {

const char* const kSection = "CCmd3_ListBeams_Export";

// Gives the message and also fails a script's statement, so that a script learns of it as well.
void refuse(const CString& text) {
    vorn::refuse_command(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

std::vector<CKT_DrawBeams*> drawings_of(CKT_DrawSheet_Beam* sheet) {
    std::vector<CKT_DrawBeams*> drawings;
    sheet->get_DrawBeams(drawings);
    return drawings;
}

}  // namespace

CCmd3_ListBeams_Export::CCmd3_ListBeams_Export() {
    set_model_changed(0);
    profile_io(0);
}

CCmd3_ListBeams_Export::~CCmd3_ListBeams_Export() { profile_io(1); }

void CCmd3_ListBeams_Export::profile_io(long io) {
    // Any value but 0 saves; 0 goes on to the loading below.
    if (io) {
        ini_write(kSection, "mb_Group_Text", nullptr, "%ld", mb_Group_Text);
        ini_write(kSection, "mb_Rebar_Text", nullptr, "%ld", mb_Rebar_Text);
        ini_write(kSection, "ml_ID_Group_Format", nullptr, "%ld", ml_ID_Group_Format);
        ini_write(kSection, "ml_ID_File_Format", nullptr, "%ld", ml_ID_File_Format);
        return;
    }
    auto read = [](const char* key, const char* def, long& v, long hi) {
        // Missing, unreadable and out-of-range entries all fall back to the default text. With hi
        // = 1, a stored 2 for ml_ID_File_Format becomes 0, and a stored -1 for mb_Group_Text
        // becomes 1.
        if (ini_read(kSection, key, def, nullptr, "%ld", &v) != 1 || v < 0 || v > hi) text_to_long(def, v);
    };
    read("mb_Group_Text", "1", mb_Group_Text, 1);
    read("mb_Rebar_Text", "1", mb_Rebar_Text, 1);
    read("ml_ID_Group_Format", "0", ml_ID_Group_Format, 1);
    read("ml_ID_File_Format", "0", ml_ID_File_Format, 1);
}

long CCmd3_ListBeams_Export::DoCmd() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (!mp_Building || mp_Building->get_Floors().get_list().empty()) {
        refuse("無樓層資料！");
        return KTUI_CMD_FINISHED;
    }
    // Emptied first, so that without a drawing control the list is surely empty and the test below
    // ends the command.
    mo_Sheets.clear();
    if (CKT_DrawCtl_Beam* control = mp_Building->get_DrawCtl_Beam()) control->get_DrawSheets_Beam(mo_Sheets);
    if (mo_Sheets.empty()) {
        refuse("無梁圖設定！");
        return KTUI_CMD_FINISHED;
    }
    // write_file appends the bare file name, so the separator has to be there already.
    mo_Folder = vorn::folder_with_separator(mp_Building->get_filepath());
    mo_Choice.clear();
    // Sheets without drawings start unchosen. The list must be complete before DLG runs, which
    // makes one row per sheet from it.
    for (CKT_DrawSheet_Beam* sheet : mo_Sheets) mo_Choice.push_back(drawings_of(sheet).empty() ? 0 : 1);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_ListBeams_Export::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 檔案");
    dlg_item_text("1.1 Path", mo_Folder, 0, 0);
    dlg_item_group("2. 輸出格式");
    dlg_item_checkbox("2.1 群組梁表", mb_Group_Text, 1);
    dlg_item_combo("2.2 梁編格式", std::vector<CString>{"2B1,2B2,...", "2B1(40x50),2B2(40x60),..."},
                   ml_ID_Group_Format, 1);
    dlg_item_checkbox("2.3 輸出配筋資訊", mb_Rebar_Text, 1);
    dlg_item_combo("2.4 配筋格式", std::vector<CString>{"格式 A (支數)", "格式 B (支數,面積,格線)"}, ml_ID_File_Format, 1);
    ml_Id_Write = dlg_item_button("write", 1);
    dlg_item_group("3. 指定輸出範圍");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    // Each row is tied to its element of mo_Choice, and OnGridNotify refreshes it by that
    // element's address, so the vector must not be resized while the dialog is up.
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        const size_t n = drawings_of(mo_Sheets[i]).size();
        CString caption;
        if (n == 0)
            caption.Format("%s [%s]", mo_Sheets[i]->get_name().GetString(), "無連續梁");
        else
            caption.Format("%s [%2d]", mo_Sheets[i]->get_name().GetString(), static_cast<int>(n));
        dlg_item_checkbox(caption.GetString(), mo_Choice[i], n ? 1 : 0);
    }
    dlg_item_expand();
    dlg_display();
    // Comes after dlg_display, since it sets the state of a button that has to exist by then.
    enable_write();
    return 1;
}

void CCmd3_ListBeams_Export::enable_write() {
    // Writing needs a part to print and a sheet to print it for: with both part boxes off, or with
    // no sheet chosen, the button is switched off.
    const bool any = std::any_of(mo_Choice.begin(), mo_Choice.end(), [](long c) { return c != 0; });
    dlg_enableControl_Item(ml_Id_Write, (mb_Group_Text || mb_Rebar_Text) && any ? 1 : 0);
}

long CCmd3_ListBeams_Export::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Write) {
        write_file();
        return 0;
    }
    if (code == kGridButtonsItem && (id == ml_Id_All || id == ml_Id_Invert)) {
        // Choices 1,0,1 become 1,1,1 with the first button and 0,1,0 with the second. Sheets
        // without drawings are included, and the beam table then lists them as 無連續梁.
        for (long& c : mo_Choice) {
            c = id == ml_Id_All ? 1 : (c ? 0 : 1);
            dlg_updateControl_Item(&c);
        }
    }
    // Other notifications end up here too, so a changed check box is reflected in the write button
    // at once.
    enable_write();
    return 0;
}

// Appends up to two parts to one string, the beam table and the rebar, each running over the
// chosen sheets in the order of mo_Sheets.
CString CCmd3_ListBeams_Export::list_text() const {
    std::string out;
    if (mb_Group_Text) {
        out += "梁表:\n";
        out += "圖紙  連續梁\t   桿件名稱          \n";
        out += "=============   ==================================\n";
        for (size_t i = 0; i < mo_Sheets.size(); ++i) {
            if (!mo_Choice[i]) continue;
            const std::vector<CKT_DrawBeams*> drawings = drawings_of(mo_Sheets[i]);
            CString line;
            // The number in brackets counts the drawings of the sheet, not the spans listed after
            // it.
            if (drawings.empty())
                line.Format("%s [%s]", mo_Sheets[i]->get_name().GetString(), "無連續梁");
            else
                line.Format("%s [%d] \t", mo_Sheets[i]->get_name().GetString(), static_cast<int>(drawings.size()));
            for (CKT_DrawBeams* drawing : drawings) {
                std::vector<CKT_DrawSpan*> spans;
                drawing->get_DrawSpans(spans);
                // Each name is followed by a comma, the last one too, and the spans of all
                // drawings of a sheet share one line: a drawing with 2B1 and 2B2 and another with
                // 2B3 give "[2]" and then "2B1,2B2,2B3,".
                for (CKT_DrawSpan* span : spans)
                    line += (ml_ID_Group_Format == 1 ? span->get_draw_name(1) : span->get_name()) + ",";
            }
            out += line.str() + "\n\n";
        }
    }
    if (mb_Rebar_Text) {
        out += "梁配筋資料:\n";
        out += std::string(12, '=') + "\n";
        for (size_t i = 0; i < mo_Sheets.size(); ++i) {
            if (!mo_Choice[i]) continue;
            std::vector<CKT_DrawBeams*> drawings = drawings_of(mo_Sheets[i]);
            // Top to bottom: by the height of each drawing's own origin on
            // the sheet, drawings of one height in their order.
            std::vector<std::pair<double, CKT_DrawBeams*>> placed;
            // The drawing's local origin goes through its transform, and the resulting y is the
            // sort key.
            for (CKT_DrawBeams* drawing : drawings) {
                CMatrix m;
                drawing->get_transform(m);
                placed.emplace_back(m.map_pt(MKT_Vector3d(0, 0, 0)).y, drawing);
            }
            // Only the height is compared; the default order of pairs would go on to the pointers
            // and put equal heights in an arbitrary order. Heights 300, 900, 300 give the second
            // drawing, then the first, then the third.
            std::stable_sort(placed.begin(), placed.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            out += "*** " + mo_Sheets[i]->get_name().str() + "\n";
            for (const auto& [y, drawing] : placed) {
                (void)y;
                CKT_Frame* frame = drawing->get_frame();
                // A drawing without a frame is still listed, under "?".
                const CString title = frame ? frame->get_name() : CString("?");
                // 1 is the dialog's format B, any other value format A. Both writers are given out
                // to add their text to.
                if (ml_ID_File_Format == 1)
                    CKT_DrawBeams_Exchange(*drawing).write_TYPE_K_3(out, title.GetString(), 5);
                else
                    CKT_DrawBeams_Exchange(*drawing).write_TYPE_K_2(out, title.GetString(), 5);
            }
        }
    }
    return CString(out.c_str());
}

int CCmd3_ListBeams_Export::write_file() {
    const CString path = mo_Folder + "tmp-sheets-beams.txt";
    // The helper gets the path and the whole text together. A 0 from it is taken as a failed
    // write, and the applied notice is then not sent.
    if (!KTUI_invoke_text_editor2(path.GetString(), 0, list_text().GetString(), 0)) {
        CString text;
        text.Format("fail to open file for writing = %s\n", path.GetString());
        refuse(text);
        return 0;
    }
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
