/*
 * Runs the bar check on drawn beams behind one dialog. Opening the command takes a snapshot of the
 * sheets, their drawings and the floor groups, and the dialog, the check and the report all work
 * from that snapshot through raw pointers to model records. A check sorts spans and drawings into
 * passing and failing lists and builds the report text; the lists then decide which drawings are
 * shown, which spans are highlighted and the counts the dialog prints. The snapshot has to exist
 * before the dialog is built, and the dialog is rebuilt after a check so that its counts follow
 * the new lists.
 */
#include "CCmd3_DrawBeams_Validate.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "model_check.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_HighlightCtl.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "model_folder.h"
#include "model_of.h"
#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Validate, CCmd3)

namespace {

// The temporary std::string lives until the end of this initialisation, so CString can copy its
// characters before they go.
const CString kDashes(std::string(100, '-').c_str());

// Gives an empty name when there is no building or no channel, so callers can format it without
// testing.
CString program_name(CKT_Model* building) {
    CKT_Database_Channel* channel = building ? building->get_database_channel() : nullptr;
    return channel ? channel->get_AnalyzingProgram_Name() : CString();
}

// The design message of the analysis program that makes the beam abnormal
// (the first station's that has one), or "".
CString abnormal_message(CKT_Beam_RC& beam) {
    // Station order decides first, then mo_Message before mo_Message_Torsion: a torsion message at
    // the first station wins over an mo_Message at the second.
    for (const CKT_Beam_Section_Rebar_Extreme& e : beam.mo_Extreme_Program) {
        if (!e.mo_Message.IsEmpty()) return e.mo_Message;
        if (!e.mo_Message_Torsion.IsEmpty()) return e.mo_Message_Torsion;
    }
    return CString();
}

}  // namespace

// The profile is read before anything else, so the dialog opens with the stored settings. mp_Ctl
// stays null without a building, and DoCmd refuses to run then.
CCmd3_DrawBeams_Validate::CCmd3_DrawBeams_Validate() {
    profile_io(0);
    mp_Building = model_of_database(get_database());
    mp_Ctl = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    mp_Highlight = CVORN_HighlightCtl::get();
}

// Settings are saved on every exit, whether or not a check was run. The views are redrawn only if
// recover() reports that it took a highlight back.
CCmd3_DrawBeams_Validate::~CCmd3_DrawBeams_Validate() {
    profile_io(1);
    if (mp_Highlight && mp_Highlight->recover()) redraw(1);
}

// Reads the settings when io is 0 and writes them otherwise. Both directions walk the same tables
// of key and member address, so a new setting needs just one row. mb_Program has no row and
// therefore starts at 0 with each new command.
void CCmd3_DrawBeams_Validate::profile_io(long io) {
    struct Real {
        const char* key;
        const char* def;
        double* value;
    } reals[] = {{"md_ToleranceMain", "0.5", &md_ToleranceMain},
                 {"md_ToleranceLink", "0.5", &md_ToleranceLink},
                 {"md_ToleranceTorsion", "0.05", &md_ToleranceTorsion}};
    struct Flag {
        const char* key;
        int* value;
    } flags[] = {{"mb_Main", &mb_Main}, {"mb_Link", &mb_Link}, {"mb_Torsion", &mb_Torsion},
                 {"mb_Group_Reverse", &mb_Group_Reverse}};
    if (io) {
        // Two decimals are kept, so a tolerance of 0.126 comes back as 0.13 in the next session.
        for (const Real& r : reals) ini_write(kSection, r.key, nullptr, "%.2lf", *r.value);
        for (const Flag& f : flags) ini_write(kSection, f.key, nullptr, "%ld", static_cast<long>(*f.value));
        return;
    }
    for (const Real& r : reals) {
        double v = 0.0;
        // A value outside the row's limits takes the default.
        const double top = r.value == &md_ToleranceTorsion ? 0.1 : 1.0;
        // A stored 0.3 is kept for md_ToleranceMain (limit 1.0) but is over the 0.1 limit of
        // md_ToleranceTorsion, which then takes 0.05. Text that doesn't parse as a number takes
        // the default as well.
        if (ini_read(kSection, r.key, r.def, nullptr, "%lf", &v) == 1 && v >= 0.0 && v <= top)
            *r.value = v;
        else
            text_to_double(r.def, *r.value);
    }
    for (const Flag& f : flags) {
        // A missing or unreadable flag counts as on, and any nonzero number is stored as 1.
        long v = 1;
        if (ini_read(kSection, f.key, "1", nullptr, "%ld", &v) != 1) v = 1;
        *f.value = v ? 1 : 0;
    }
}

// Rebuilds the snapshot from the model. DLG binds its checkboxes to the flags in these vectors, so
// the vectors must not grow or be refilled while a dialog built on them is in use.
void CCmd3_DrawBeams_Validate::set_up() {
    mo_Groups.clear();
    mo_Sheets.clear();
    mo_All.clear();
    if (!mp_Building || !mp_Ctl) return;
    std::vector<CVORN_FloorGroup*> groups;
    floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam), groups);
    for (CVORN_FloorGroup* g : groups) {
        if (!g) continue;
        // Name and floors are copied, so the flag, on at first, belongs to this command and not to
        // the model's group.
        mo_Groups.push_back({g->get_name(), g->get_floors(), 1});
    }
    std::vector<CKT_DrawSheet_Beam*> sheets;
    mp_Ctl->get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        Sheet_Entry e;
        e.sheet = sheet;
        e.visible = sheet->get_mmVisible() ? 1 : 0;
        sheet->get_DrawBeams_by_location(e.drawings);
        for (CKT_DrawBeams* d : e.drawings) {
            // Gives each drawing its sheet's state at the start, because check_and_report also
            // tests every drawing's own visibility.
            d->set_visible(e.visible, 0);
            mo_All.push_back(d);
        }
        mo_Sheets.push_back(std::move(e));
    }
}

// Only prepares the data and opens the dialog; no span is checked until the user asks for it.
long CCmd3_DrawBeams_Validate::DoCmd() {
    if (!mp_Ctl) {
        CKTUI_Manager::get()->report_error("NG: 沒有梁配筋圖");
        return KTUI_CMD_NOTHING;
    }
    set_up();
    DLG();
    return 2;
}

// The arguments are ignored: a typed run opens the same dialog.
long CCmd3_DrawBeams_Validate::DoCmd_by_args(char*) { return DoCmd(); }

// Builds the dialog from the current members. It is called again after each check, since the OK
// and NG captions are formatted here once and don't follow the lists by themselves.
long CCmd3_DrawBeams_Validate::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "存檔", 1);
    dlg_item_Defbutton(kButtonLeave, "放棄", 1);
    dlg_item_group("1.檢查項目:");
    dlg_item_checkbox("1.1 主筋量", mb_Main, 1);
    dlg_item_checkbox("1.2 箍筋量", mb_Link, 1);
    dlg_item_checkbox("1.3 箍筋間距", mb_Torsion, 1);
    dlg_item_checkbox("1.4 逆向配筋資訊", mb_Group_Reverse, 1);
    CString caption;
    caption.Format("1.5 %s配筋資訊", program_name(mp_Building).GetString());
    dlg_item_checkbox(caption.GetString(), mb_Program, 1);
    dlg_item_group("2.容許誤差:");
    // The limits 0 to 1, and 0 to 0.1 below, match those profile_io accepts; if only one side is
    // widened, a value entered here would be replaced by the default at the next start.
    dlg_item_double("2.1 主筋量(cm2)\n建議值:0.5", md_ToleranceMain, 0, 1, 1);
    dlg_item_double("2.2 箍筋量(cm2)\n建議值:0.5", md_ToleranceLink, 0, 1, 1);
    dlg_item_double("2.3 箍筋間距(cm2/cm)\n建議值:0.05", md_ToleranceTorsion, 0, 0.1, 1);
    dlg_item_group("1.圖紙: 配筋圖數");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_Sheets_All, &ml_Id_Sheets_Invert, nullptr);
    // Ids are collected in the order of mo_Sheets, and OnGridNotify uses the position of an id as
    // the index of its sheet. Ids of the previous dialog must go first or the positions would
    // shift.
    ml_Id_Sheets.clear();
    for (Sheet_Entry& e : mo_Sheets) {
        caption.Format("%s, %ld\n若不勾選則不顯示其圖紙", e.sheet->get_name().GetString(),
                       static_cast<long>(e.drawings.size()));
        ml_Id_Sheets.push_back(dlg_item_checkbox(caption.GetString(), e.visible, 1));
    }
    dlg_item_group("2.樓群");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_Groups_All, &ml_Id_Groups_Invert, nullptr);
    ml_Id_Groups.clear();
    for (Group& g : mo_Groups) ml_Id_Groups.push_back(dlg_item_checkbox(g.name.GetString(), g.flag, 1));
    dlg_item_group("3.檢查結果: 梁跨數");
    caption.Format("OK: %ld", static_cast<long>(mo_OK_Spans.size()));
    ml_Id_OK = dlg_item_checkbox(caption.GetString(), mb_OK_Show, 1);
    caption.Format("NG: %ld", static_cast<long>(mo_NG_Spans.size()));
    ml_Id_NG = dlg_item_checkbox(caption.GetString(), mb_NG_Show, 1);
    ml_Id_Check = dlg_item_button("檢查", 1);
    if (mp_Highlight) mp_Highlight->edit_ui1(*this, "異常跨");
    dlg_item_expand();
    dlg_display();
    return 1;
}

CString CCmd3_DrawBeams_Validate::report_path() const {
    // The report goes into the model folder (joined with its separator).
    return mp_Building ? model_folder(*mp_Building) + kReportName : CString(kReportName);
}

// Clears the results of the last check, validates the spans, then assembles the text in order:
// sheet counts, dash line, span details, and the two optional parts. It doesn't change which
// drawings are shown; show_results does that from the lists left here.
int CCmd3_DrawBeams_Validate::check_and_report() {
    mo_NG_Spans.clear();
    mo_OK_Spans.clear();
    mo_NG_Drawings.clear();
    mo_OK_Drawings.clear();
    CString summary, details;
    std::vector<CKT_DrawBeams*> checked;
    for (Sheet_Entry& e : mo_Sheets) {
        // Drawings of an unticked sheet enter neither result list, so show_results leaves them as
        // they are.
        if (!e.visible) continue;
        // Takes the drawings hidden one by one too: the reverse check below covers them although
        // the span check skips them.
        checked.insert(checked.end(), e.drawings.begin(), e.drawings.end());
        long sheet_count = 0;
        for (CKT_DrawBeams* d : e.drawings) {
            // A hidden drawing is filed with the passing ones, but its spans are not validated and
            // don't appear in the OK or NG counts.
            if (!d->get_mmVisible()) {
                mo_OK_Drawings.push_back(d);
                continue;
            }
            std::vector<CKT_DrawSpan*> spans;
            d->get_DrawSpans(spans);
            long sum = 0;
            for (CKT_DrawSpan* span : spans) {
                const long n = span->validate(details, mb_Main, mb_Link, mb_Torsion, md_ToleranceMain,
                                              md_ToleranceLink, md_ToleranceTorsion);
                (n >= 1 ? mo_NG_Spans : mo_OK_Spans).push_back(span);
                // Each failing span counts once on its sheet.
                if (n >= 1) ++sum;
            }
            (sum ? mo_NG_Drawings : mo_OK_Drawings).push_back(d);
            // A drawing whose three spans return 2, 0 and 1 adds 2 here, the number of failing
            // spans, not 3.
            sheet_count += sum;
        }
        summary.AppendFormat("圖紙%s: NG = %ld\n", e.sheet->get_name().GetString(), sheet_count);
    }
    CString text = summary;
    text += "\n";
    text += kDashes;
    text += "\n";
    text += details;
    if (mb_Group_Reverse) {
        std::vector<CString> items;
        for (CKT_DrawBeams* d : checked) {
            CString one;
            if (CKT_DrawBeams_Editor(*d).validate_relate_DrawSpan_2_BeamRC(one) >= 1) items.push_back(one);
        }
        text += "逆向配筋資訊:\n";
        text.AppendFormat("逆向配筋數= %lu\n", static_cast<unsigned long>(items.size()));
        // Each line starts with the total and then its own number, so three items read 3-1, 3-2
        // and 3-3.
        for (size_t i = 0; i < items.size(); ++i)
            text.AppendFormat("%ld-%ld: %s\n", static_cast<long>(items.size()), static_cast<long>(i + 1),
                              items[i].GetString());
        // The model's own check: drawings of members that are gone, members
        // drawn twice, drawn sections that are not their members'.
        if (mp_Building) text += CString(model_check_text(model_check(*mp_Building)).c_str());
    }
    if (mb_Program) program_report(text);
    // Stored before the file is written, so report_text() holds the new report even when writing
    // fails.
    mo_Report = text;
    return KTUI_invoke_text_editor2(report_path().GetString(), 0, mo_Report.GetString(), 0) ? 1 : 0;
}

// Appends a table of all stories in the ticked groups, then a detail block for each story with
// abnormal beams. It also changes which model beams are visible on those stories.
void CCmd3_DrawBeams_Validate::program_report(CString& text) {
    const CString program = program_name(mp_Building);
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    // A model of drawings only has no analysis file to ask.
    const bool attached = channel && !channel->get_forcefile_array().empty();
    text.AppendFormat("\n\n%s之配筋異常資訊報告:\n", program.GetString());
    // Without an analysis file there is no design message to report: said
    // once, not left to a table of headings.
    if (!attached) text += " 沒有連結分析檔: 無分析程式之配筋異常資訊可檢查\n";
    text += " 樓層   總梁數   異常數\n";
    text += kDashes;
    text += "\n";
    // Holds one story's findings, so that a single pass over the beams can feed both the table and
    // the detail blocks that follow it.
    struct Story {
        CKT_Floor* floor;
        long beams;
        std::vector<std::pair<CKT_Beam_RC*, CString>> abnormal;
    };
    std::vector<Story> stories;
    for (const Group& g : mo_Groups) {
        if (!g.flag) continue;
        for (CKT_Floor* floor : g.floors) {
            if (!floor) continue;
            Story s{floor, 0, {}};
            for (CKT_Beam* beam : floor->get_Beams().get_list()) {
                // Counts beams of every kind; only RC beams can carry a design message, so the
                // abnormal number may be smaller for that reason too.
                ++s.beams;
                auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
                if (!rc) continue;
                const CString message = abnormal_message(*rc);
                // Without an analysis file a beam that has a message is still listed, but a fixed
                // note stands in place of its text.
                if (!message.IsEmpty()) s.abnormal.emplace_back(rc, attached ? message : CString("沒有連結分析檔"));
            }
            text.AppendFormat(" %-10s %-8ld %-8ld\n", floor->get_name().GetString(), s.beams,
                              static_cast<long>(s.abnormal.size()));
            // The story is moved away here, so its table line has to be formatted before this.
            stories.push_back(std::move(s));
        }
    }
    for (Story& s : stories) {
        if (s.abnormal.empty()) continue;
        text += "\n";
        text.AppendFormat(" %-10s %-10ld %-10ld\n", s.floor->get_name().GetString(), s.beams,
                          static_cast<long>(s.abnormal.size()));
        text += kDashes;
        text += "\n";
        for (auto& [beam, message] : s.abnormal)
            text.AppendFormat(" %-10s %-10s %-10s %s\n", s.floor->get_name().GetString(),
                              beam->get_name().GetString(), beam->get_Group_Name().GetString(),
                              message.GetString());
        for (CKT_Beam* beam : s.floor->get_Beams().get_list()) {
            const bool abnormal = std::any_of(s.abnormal.begin(), s.abnormal.end(),
                                              [&](const auto& a) { return a.first == beam; });
            // Leaves only the abnormal beams visible on this story. Stories without one were
            // skipped above and keep their visibility.
            beam->set_visible(abnormal ? 1 : 0, 1);
        }
    }
}

// Needs the lists of a check just made. Each checked drawing is in exactly one of them, so the two
// loops never contradict each other.
void CCmd3_DrawBeams_Validate::show_results() {
    for (CKT_DrawBeams* d : mo_OK_Drawings) d->set_visible(0, 0);
    for (CKT_DrawBeams* d : mo_NG_Drawings) d->set_visible(1, 0);
    // These flags feed the checkboxes, so DLG has to come after this call for the ticks to match
    // what is shown.
    mb_OK_Show = 0;
    mb_NG_Show = 1;
    if (mp_Highlight) {
        // The highlight of the previous check is taken back before the new failing spans are
        // pushed.
        mp_Highlight->recover();
        std::vector<CRecord*> records(mo_NG_Spans.begin(), mo_NG_Spans.end());
        mp_Highlight->push1(records);
    }
    redraw(1);
}

// Checks and writes the report without calling show_results, so the choice of drawings on display
// and the highlight stay as they were.
long CCmd3_DrawBeams_Validate::CBS() {
    // A report that cannot be written is said by the writer; the old file stays.
    check_and_report();
    DLG();
    return 2;
}

// Applies the group's flag to its drawings on all sheets. Only the first floor of a drawing is
// looked up, so one covering two floors follows the group of the first; a drawing without floors
// is left alone.
void CCmd3_DrawBeams_Validate::show_group(size_t i) {
    const Group& g = mo_Groups[i];
    for (CKT_DrawBeams* d : mo_All) {
        std::vector<CKT_Floor*> floors;
        d->get_floors(floors);
        // A drawing belongs to the group that holds its floors.
        if (floors.empty() || std::find(g.floors.begin(), g.floors.end(), floors.front()) == g.floors.end())
            continue;
        d->set_visible(g.flag, 0);
    }
}

long CCmd3_DrawBeams_Validate::OnGridNotify(unsigned long long code, long long item) {
    // The highlight controls share this dialog, so they get the event first, and nothing below
    // sees an event they have handled.
    if (mp_Highlight && mp_Highlight->OnGridNotify1(*this, code, item)) {
        redraw(1);
        return 1;
    }
    const long id = dlg_getItemID(item);
    if (code == kGridButton) {
        // The order matters: the check fills the lists, show_results applies them and sets the
        // flags, and DLG then prints the new counts and ticks.
        if (id == ml_Id_Check) {
            check_and_report();
            show_results();
            DLG();
            return 1;
        }
        for (size_t i = 0; i < ml_Id_Sheets.size(); ++i)
            if (id == ml_Id_Sheets[i]) mo_Sheets[i].sheet->set_visible(mo_Sheets[i].visible, 1);
        for (size_t i = 0; i < ml_Id_Groups.size(); ++i)
            if (id == ml_Id_Groups[i]) show_group(i);
        if (id == ml_Id_NG)
            for (CKT_DrawBeams* d : mo_NG_Drawings) d->set_visible(mb_NG_Show, 0);
        if (id == ml_Id_OK)
            for (CKT_DrawBeams* d : mo_OK_Drawings) d->set_visible(mb_OK_Show, 0);
        redraw(1);
        return 1;
    }
    if (code == kGridButtonsItem) {
        if (id == ml_Id_Sheets_All || id == ml_Id_Sheets_Invert) {
            for (Sheet_Entry& e : mo_Sheets) {
                e.visible = id == ml_Id_Sheets_All ? 1 : !e.visible;
                e.sheet->set_visible(e.visible, 1);
                // The control is found by the address of its flag, which is why the flag itself in
                // the vector is passed and not a copy.
                dlg_updateControl_Item(&e.visible);
            }
        } else if (id == ml_Id_Groups_All || id == ml_Id_Groups_Invert) {
            for (size_t i = 0; i < mo_Groups.size(); ++i) {
                mo_Groups[i].flag = id == ml_Id_Groups_All ? 1 : !mo_Groups[i].flag;
                dlg_updateControl_Item(&mo_Groups[i].flag);
                // Comes after the flag is changed, because show_group reads it from mo_Groups.
                show_group(i);
            }
        } else {
            return 0;
        }
        redraw(1);
        return 1;
    }
    return 0;
}
