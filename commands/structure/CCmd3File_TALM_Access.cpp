/*
 * Loads a second model file into mp_Source and merges the chosen kinds of its data into the open
 * building. A path typed with "file" is loaded and merged in one go; in the dialog, choosing a
 * file runs load_source and a later CBS runs the merge. Both ways meet in merge, which works on
 * mo_Pair (the two models and the matches between them), on the item switches and on the
 * tolerance. A source must have been loaded before merge. Replacing old drawings comes after the
 * merge, because it compares them with the drawings that arrived.
 */
#include "CCmd3File_TALM_Access.h"
#include "dialog_codes.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "building_drawings.h"
#include "building_merge.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawSpan.h"
#include "DialogDriver.h"
#include "command_args.h"
#include "typed_args.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "tree_sync_off.h"

IMPLEMENT_DYNCREATE(CCmd3File_TALM_Access, CCmd3File)

namespace {

// Whether the file chosen is the model's own file: the same file however its
// path is written (relative to the folder worked in, through a link), else
// the same path without regard to case.
bool is_models_own_file(const CKT_Model& building, const CString& chosen) {
    const CString& own = building.get_model_path();
    // A model without a path has no file of its own to clash with.
    if (own.IsEmpty() || chosen.IsEmpty()) return false;
    std::error_code error;
    // With the error code given, a path that cannot be looked up yields false instead of an
    // exception, and the comparison of the names below decides.
    if (std::filesystem::equivalent(own.str(), chosen.str(), error)) return true;
    return chosen.CompareNoCase(own) == 0;
}


const char* const kSection = "CCmd3File_TALM_Access";

// Captions by item index, and the order the rows show them in.
const char* const kCaptions[CCmd3File_TALM_Access::ITEM_COUNT] = {
    "2.1 樓層一般參數", "2.5 樓層柱參數",   "2.2 樓層大梁參數", "2.3 樓層小梁參數",
    "2.4 樓層小版參數", "2.9 梁-樓群",      "2.6 柱-樓群",      "2.10 梁-群組編號",
    "2.7 柱-群組編號",  "2.11 梁-配筋標記", "2.12 梁-配筋圖",   "2.8 柱-配筋圖"};
// Each entry is an item index and each index stands here once: the second row has index 2, so it
// shows "2.2 樓層大梁參數" and switches mo_Items[2]. Change the order of rows here and not in kCaptions,
// as merge and the saved profile both go by the index.
const int kShown[CCmd3File_TALM_Access::ITEM_COUNT] = {0, 2, 3, 4, 1, 6, 8, 11, 5, 7, 9, 10};

const vorn::ArgTable kArgs("CCmd3File_TALM_Access", {
    {.name = "file", .type = vorn::ArgType::Path,
     .help = "the other model file: merged at once, every item (else the dialog opens)"},
    {.name = "existing", .type = vorn::ArgType::Choice,
     .help = "drawings already there when the file brings drawings: replace those of the same members, or add "
             "beside them (required when there are some)",
     .choices = "replace|add"},
});

// The merge's report, beside the open model.
CString des_report_path(CKT_Model& building) { return building.get_filepath() + "tmp-merge.txt"; }

// Several spans can draw the same beam; the set keeps it once, and also makes it harmless if beams
// still holds those of an earlier span.
std::set<CKT_Beam_RC*> beams_drawn(CKT_DrawBeams& drawing) {
    std::set<CKT_Beam_RC*> out;
    std::vector<CKT_DrawSpan*> spans;
    drawing.get_DrawSpans(spans);
    std::vector<CKT_Beam_RC*> beams;
    for (CKT_DrawSpan* span : spans) {
        span->get_Beam_RCs(beams);
        out.insert(beams.begin(), beams.end());
    }
    return out;
}

std::set<CKT_Member_Line*> members_drawn(CKT_DrawColumns& drawing) {
    std::vector<CKT_Member_Line*> members;
    drawing.get_members(members);
    return {members.begin(), members.end()};
}

// The drawings there before the merge (before) that draw a member a merged
// drawing draws go, with the sheets they leave empty: their count.
long replace_beam_drawings(CKT_DrawCtl_Beam& control, const std::vector<CKT_DrawBeams*>& before) {
    // Drawings not in before are the merged ones. Say A draws beams 1 and 2, B draws beam 3, and a
    // merged drawing brings beam 2: A shares a beam and goes whole, beam 1 with it, B stays, and
    // the result is 1. Call it after the merge, with the list taken before it.
    const std::set<CKT_DrawBeams*> old(before.begin(), before.end());
    std::vector<CKT_DrawBeams*> all;
    control.get_DrawBeams(all);
    std::set<CKT_Beam_RC*> merged;
    for (CKT_DrawBeams* d : all)
        if (!old.count(d)) merged.merge(beams_drawn(*d));
    long gone = 0;
    std::set<CKT_DrawSheet_Beam*> touched;
    for (CKT_DrawBeams* d : before) {
        const std::set<CKT_Beam_RC*> beams = beams_drawn(*d);
        if (std::none_of(beams.begin(), beams.end(), [&](CKT_Beam_RC* b) { return merged.count(b) != 0; }))
            continue;
        // The sheet is looked up while the drawing is still in place, and judged after the loop,
        // since more of its drawings may go.
        if (auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(d->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam))))
            touched.insert(sheet);
        CRecord::del_record(d);
        ++gone;
    }
    for (CKT_DrawSheet_Beam* sheet : touched) {
        std::vector<CKT_DrawBeams*> rest;
        sheet->get_DrawBeams(rest);
        if (rest.empty()) CRecord::del_record(sheet);
    }
    // Fetched anew, because sheets may just have been deleted; the remaining ones are then placed
    // again and the spans tied to their beams.
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) control.cal_sheet_location(sheet);
    all.clear();
    control.get_DrawBeams(all);
    for (CKT_DrawBeams* d : all) d->relate_DrawSpan_2_BeamRC();
    control.node_draw_name(nullptr);
    return gone;
}

// Works as replace_beam_drawings does, with one level more: drawings sit in tables and tables in
// sheets. It therefore clears upwards, drawings first, then empty tables, then sheets without a
// table.
long replace_column_drawings(CKT_DrawCtl_Column& control, const std::vector<CKT_DrawColumns*>& before) {
    const std::set<CKT_DrawColumns*> old(before.begin(), before.end());
    std::vector<CKT_DrawColumns*> all;
    control.get_DrawColumns(all);
    std::set<CKT_Member_Line*> merged;
    for (CKT_DrawColumns* d : all)
        if (!old.count(d)) merged.merge(members_drawn(*d));
    long gone = 0;
    std::set<CKT_DrawGrid_Column*> tables;
    for (CKT_DrawColumns* d : before) {
        const std::set<CKT_Member_Line*> members = members_drawn(*d);
        if (std::none_of(members.begin(), members.end(), [&](CKT_Member_Line* m) { return merged.count(m) != 0; }))
            continue;
        if (auto* table = dynamic_cast<CKT_DrawGrid_Column*>(d->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column))))
            tables.insert(table);
        CRecord::del_record(d);
        ++gone;
    }
    // Tables left without drawings go, and sheets left without tables.
    std::set<CKT_DrawSheet_Column*> sheets;
    for (CKT_DrawGrid_Column* table : tables) {
        // The sheet has to be found before the table is deleted. It is noted even when the table
        // stays, so that it gets its update below.
        auto* sheet = dynamic_cast<CKT_DrawSheet_Column*>(table->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column)));
        if (table->DrawColumns_get().get_count() == 0) CRecord::del_record(table);
        if (sheet) sheets.insert(sheet);
    }
    for (CKT_DrawSheet_Column* sheet : sheets) {
        bool kept = false;
        // Only tables keep a sheet; children of other kinds do not count.
        for (CRecord* child : sheet->get_children()) kept = kept || dynamic_cast<CKT_DrawGrid_Column*>(child);
        if (kept)
            sheet->update();
        else
            CRecord::del_record(sheet);
    }
    for (CKT_DrawSheet* sheet : control.get_DrawSheets()) control.cal_sheet_location(sheet);
    control.relate_plot_2_member();
    control.node_draw_name(nullptr);
    return gone;
}

}  // namespace

CCmd3File_TALM_Access::CCmd3File_TALM_Access() : mp_Source(std::make_unique<CKT_Building>()) {
    // The values 2 and 3 are the number of coordinates compared, x,y or x,y,z; merge passes them
    // on as the method.
    mo_Method.init("點重合比對方法\n 二維比對,只比對x,y\n2 三維比對,比對x,y,z", nullptr);
    mo_Method.add("1 比對x,y", 2);
    mo_Method.add("2 比對x,y,z", 3);
    profile_io(0);
    // The other model is read with the settings a new document has.
    mp_Source->load_settings();
}

// The source is released here by hand while quiet is alive. Left to the member's own destruction
// it would go after this body, when quiet has ended and the tree sync is on again.
CCmd3File_TALM_Access::~CCmd3File_TALM_Access() {
    profile_io(1);
    tree_sync_off quiet;
    mp_Source.reset();
}

// mo_Items leaves here with ITEM_COUNT entries, which DLG and merge index without a check. A saved
// "1;0;1" switches item 1 off and fills the missing ones with 1; a longer list is cut.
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

// The cast does no harm: an empty argument is tested and leads to the dialog without being written
// to.
long CCmd3File_TALM_Access::DoCmd() { return DoCmd_by_args(const_cast<char*>("")); }

long CCmd3File_TALM_Access::DoCmd_by_args(char* args) {
    auto* building = dynamic_cast<CKT_Building*>(get_database());
    if (!building || !building->check_if_ready()) return 4;
    // mo_Pair holds plain pointers; the source stays owned by mp_Source, so the pair must not be
    // used beyond this command.
    mo_Pair.mp_Destination = building;
    mo_Pair.mp_Source = mp_Source.get();
    if (args && *args) {
        vorn::ArgValues a;
        if (!read_arguments(args, a)) {
            vorn::refuse_command(a.error());
            return KTUI_CMD_FAILED;
        }
        // 1 replaces and 2 adds; merge takes 0 as not said. Typed without "file", the choice still
        // holds for the dialog that opens.
        if (a.has("existing")) ml_Existing = a.text("existing").CompareNoCase("replace") == 0 ? 1 : 2;
        if (a.has("file")) {
            // Typed at once: every item, the file read here.
            mb_Typed = true;
            mo_Items.assign(ITEM_COUNT, 1);
            mo_Source_Path = a.text("file");
            CString why;
            // From here each step runs only while why is empty, so the first failure is the one
            // reported and nothing is merged after it.
            if (is_models_own_file(*building, mo_Source_Path)) why = "NG: 相同檔案無法提取";
            int loaded = 0;
            if (why.IsEmpty()) {
                tree_sync_off quiet;
                CString path = mo_Source_Path;
                loaded = mp_Source->load_file(path);
                if (!loaded) why = "NG: 無法讀取外檔資訊: " + mo_Source_Path;
            }
            if (why.IsEmpty()) mo_Pair.mo_Source_File = mo_Source_Path;
            // merge can fail with why empty, when it has shown its own message; the general text
            // then keeps the run from being reported as done.
            if (why.IsEmpty() && !merge(why) && why.IsEmpty()) why = "NG: TALM.access: 未併入";
            if (!why.IsEmpty()) {
                vorn::refuse_command(why);
                return KTUI_CMD_FAILED;
            }
            CKTUI_Manager::get()->KTUI_output_strings("TALM.access: " + mo_Source_Path + ": 異動完成, " +
                                                      des_report_path(*building), "\n");
            return KTUI_CMD_FINISHED;
        }
    }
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

// Runs when the dialog's file row changes. The model's own file is turned away before loading.
// When loading fails the path, folder and name are emptied, so that the rows do not show a file
// that was not read.
void CCmd3File_TALM_Access::load_source() {
    auto* building = mo_Pair.mp_Destination;
    if (building && is_models_own_file(*building, mo_Source_Path)) {
        AfxMessageBox("NG: 相同檔案無法提取", MB_OK);
        return;
    }
    mo_Pair.mo_Source_File = mo_Source_Path;
    const std::filesystem::path p(mo_Source_Path.str());
    mo_Folder = p.parent_path().string();
    mo_File = p.filename().string();
    int loaded = 0;
    {
        // The inner block ends the quiet state before the message box and the refresh of the rows.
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
        // Button events pass through here whatever their id: the first button sets all to 1, the
        // second turns 1,0,1 into 0,1,0, and any other id leaves the values alone.
        for (long& v : mo_Items) v = id == ml_Id_All ? 1 : (id == ml_Id_Invert ? !v : v);
        dlg_flushControl_Item();
    }
    if (code == kGridButton) dlg_flushControl_Item();
    return 0;
}

// An empty why after a failure means merge has shown its message already or had no destination, so
// nothing is added. The result is 1 in each case.
long CCmd3File_TALM_Access::CBS() {
    CString why;
    if (!merge(why) && !why.IsEmpty()) {
        vorn::refuse_command(why);
        vorn::DialogDriver::refuse_statement(why.str());
    }
    return 1;
}

// Settles what happens to existing drawings before it changes anything, then merges item by item,
// clears replaced drawings and writes the report. False with why filled is a refusal for the
// caller to show. The dialog can call it again with the same source.
bool CCmd3File_TALM_Access::merge(CString& why) {
    CKT_Model* des = mo_Pair.mp_Destination;
    if (!des) return false;
    if (mp_Source->is_empty()) {
        AfxMessageBox("NG: no file", MB_OK);
        return false;
    }
    // The drawings there of the kinds the file brings: those of the same
    // members as merged ones are replaced or kept beside them, as said or
    // answered; unsaid and unanswered, nothing is merged.
    std::vector<CKT_DrawBeams*> beams_before, source_beams;
    std::vector<CKT_DrawColumns*> columns_before, source_columns;
    // The old drawings are listed only when the file brings some of that kind, so an empty list
    // later means nothing to ask about or replace. The list must be taken now, as merged drawings
    // could not be told apart afterwards.
    if (mo_Items[10] && des->get_DrawCtl_Beam() && mp_Source->get_DrawCtl_Beam()) {
        mp_Source->get_DrawCtl_Beam()->get_DrawBeams(source_beams);
        if (!source_beams.empty()) des->get_DrawCtl_Beam()->get_DrawBeams(beams_before);
    }
    if (mo_Items[11] && des->get_DrawCtl_Column() && mp_Source->get_DrawCtl_Column()) {
        mp_Source->get_DrawCtl_Column()->get_DrawColumns(source_columns);
        if (!source_columns.empty()) des->get_DrawCtl_Column()->get_DrawColumns(columns_before);
    }
    // A local copy: an answer given in the dialog holds for this merge, and the next one asks
    // again.
    long existing = ml_Existing;
    if (existing == 0 && (!beams_before.empty() || !columns_before.empty())) {
        CString there;
        there.Format("已有梁配筋圖 %zu 張, 柱配筋圖 %zu 個", beams_before.size(), columns_before.size());
        // A typed run does not ask. Without "existing" it stops here, and the refusal names both
        // choices.
        if (!mb_Typed)
            existing = vorn::ask_existing(there + "。\n外檔之配筋圖與其同一構件者:\n是: 取代 (刪除原圖, 改用外檔之配筋圖)\n"
                                                  "否: 新增 (保留原圖, 另加外檔之圖)\n取消: 不併入");
        if (existing == 0) {
            why.Format("NG: TALM.access: %s: existing=replace 取代同一構件之原圖 (answer yes), existing=add "
                       "併入於原圖之旁 (answer no); 未併入",
                       there.GetString());
            return false;
        }
    }

    const long method = mo_Method.get_value() == 2 ? 2 : 3;
    mo_Pair.mo_Destination_File = des->get_model_path();
    // Matches left from an earlier merge in the same dialog would otherwise be mixed with the new
    // ones.
    mo_Pair.mo_Beams.clear();
    mo_Pair.mo_Columns.clear();
    mo_Pair.mo_Unmatched_Beams.clear();
    mo_Pair.mo_Unmatched_Columns.clear();
    mo_Pair.mo_Unmatched_Stories.clear();
    CString notes;
    try {
        // This step runs whatever the switches say and gets items 7, 9 and 10 as arguments; the
        // steps below each depend on a switch.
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
        // Steps finished before the exception have already changed the model and are not taken
        // back here, so the notice goes out as after a full merge. why stays empty because the
        // message is shown at once.
        AfxMessageBox(e, MB_OK);
        CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
        return false;
    }
    if (existing == 1) {
        // An empty list skips the call, so a kind the file did not bring keeps its drawings and
        // counts as 0.
        const long beams = beams_before.empty() ? 0 : replace_beam_drawings(*des->get_DrawCtl_Beam(), beams_before);
        const long columns =
            columns_before.empty() ? 0 : replace_column_drawings(*des->get_DrawCtl_Column(), columns_before);
        notes.AppendFormat("  取代同一構件之原梁配筋圖 %ld 張, 原柱配筋圖 %ld 個\n", beams, columns);
    } else if (existing == 2 && (!beams_before.empty() || !columns_before.empty())) {
        notes += "  外檔之配筋圖併入於原圖之旁 (existing=add)\n";
    }
    if (mo_Items[10]) {
        // A merged span of a beam this model does not hold on a story of its
        // run draws nothing that is here: taken out, each said; a span takes
        // the section of the beam it draws here.
        std::vector<CString> dropped;
        drop_drawn_spans_of_gone_beams(*des, dropped);
        match_drawn_sections(*des, dropped);
        CString said;
        for (const CString& line : dropped) said += "  " + line + "\n";
        notes += said;
        if (!said.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(said);
    }
    CString report;
    mo_Pair.inq_info(report);
    report += notes;
    report += "異動完成 !";
    const CString path = des_report_path(*des);
    KTUI_invoke_text_editor2(path, 0, report, 0);
    // Sent last, when the merge, the replacing and the clearing of spans are all done, so that
    // receivers meet the final model.
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return true;
}
