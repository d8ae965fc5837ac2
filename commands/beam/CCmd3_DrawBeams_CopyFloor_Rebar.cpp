/*
 * Copies rebar from the drawn spans of one floor group, the base, to the matching spans of the
 * other ticked groups. mo_Groups, mo_Selected and mo_Rows share one index, and ml_Base is a
 * position in it. DLG makes a check row for each group, and OnGridNotify and set_base keep the
 * base and the ticks in step. CBS then finds the matches, lists them for confirmation, copies the
 * rebar and updates the drawings it touched.
 */
#include "CCmd3_DrawBeams_CopyFloor_Rebar.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group.h"
#include "CKT_Model.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_CopyFloor_Rebar, CCmd3)

namespace {

// A span drawn from no model beam.
bool without_model(const CKT_DrawSpan& span) {
    const CString& name = span.get_model_name();
    return name.IsEmpty() || name == "nil";
}

}  // namespace

CCmd3_DrawBeams_CopyFloor_Rebar::CCmd3_DrawBeams_CopyFloor_Rebar() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    if (mp_Building)
        if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Beam))) mo_Groups = *groups;
    // Both vectors get their full size here. Rows are later refreshed through the addresses of
    // mo_Selected elements, so resizing the vector while the dialog is open would break that link.
    mo_Selected.assign(mo_Groups.size(), 0);
    mo_Rows.assign(mo_Groups.size(), 0);
    if (!mo_Selected.empty()) mo_Selected[0] = 1;
    if (!mo_Groups.empty()) mo_Base_Text = mo_Groups[0].inq_name("~", 0);
}

void CCmd3_DrawBeams_CopyFloor_Rebar::profile_io(long) {}

// One floor stands for the whole group: the open floor if set, else the first in the list, else
// null. The beam counts in DLG and the span searches in CBS look at this floor only.
CKT_Floor* CCmd3_DrawBeams_CopyFloor_Rebar::first_floor(const CVORN_FloorGroup& group) const {
    if (group.get_floor_open()) return group.get_floor_open();
    return group.get_floors().empty() ? nullptr : group.get_floors().front();
}

long CCmd3_DrawBeams_CopyFloor_Rebar::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3_DrawBeams_CopyFloor_Rebar::DoCmd() {
    // CBS indexes mo_Groups and calls mp_Control without testing them, so the dialog opens only
    // when both are there.
    if (mo_Groups.empty() || !mp_Control) {
        AfxMessageBox("無樓群資料", MB_OK);
        return KTUI_CMD_NOTHING;
    }
    DLG();
    set_model_changed(0);
    return KTUI_CMD_STAY;
}

long CCmd3_DrawBeams_CopyFloor_Rebar::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("樓群名稱-總梁數-RC梁數");
    ml_Base_Row = dlg_item_text("基準樓群", mo_Base_Text, 0, 0);
    dlg_item_buttons("全選 1/t反相 1/t? 1", 1, 5, &ml_All, &ml_Invert, &ml_Help, nullptr);
    for (size_t i = 0; i < mo_Groups.size(); ++i) {
        long all = 0, rc = 0, steel = 0;
        if (CKT_Floor* f = first_floor(mo_Groups[i])) f->get_beam_count(all, rc, steel);
        CString caption;
        caption.Format("%s,%s %ld-%ld", mo_Groups[i].get_label().GetString(), mo_Groups[i].inq_name("~", 0).GetString(),
                       all, rc);
        // The row ids are kept by group index, which lets OnGridNotify turn a chosen row back into
        // a group.
        mo_Rows[i] = dlg_item_checkbox(caption, mo_Selected[i], static_cast<long>(i) == ml_Base ? 0 : 1);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Moving the base from group 0 to group 2 locks row 2, frees row 0 and ticks group 2. Group 0
// keeps its tick, so CBS treats it as a target unless the user clears it.
void CCmd3_DrawBeams_CopyFloor_Rebar::set_base(long index) {
    if (index == ml_Base) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    dlg_enableControl_Item(mo_Rows[index], 0);
    // ml_Base must still name the old base here, so it is changed only afterwards.
    dlg_enableControl_Item(mo_Rows[ml_Base], 1);
    ml_Base = index;
    mo_Base_Text = mo_Groups[index].inq_name("~", 0);
    dlg_updateControl_Item(&mo_Base_Text);
    mo_Selected[index] = 1;
    dlg_updateControl_Item(&mo_Selected[index]);
}

long CCmd3_DrawBeams_CopyFloor_Rebar::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridRowChosen) {
        const auto it = std::find(mo_Rows.begin(), mo_Rows.end(), id);
        if (it != mo_Rows.end()) set_base(static_cast<long>(it - mo_Rows.begin()));
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_All || id == ml_Invert) {
        for (size_t i = 0; i < mo_Selected.size(); ++i) mo_Selected[i] = id == ml_All ? 1 : !mo_Selected[i];
        // The base stays ticked whatever the button did. With base 0, inverting 1,0,1 gives 0,1,0,
        // and this line makes it 1,1,0.
        if (ml_Base >= 0 && ml_Base < static_cast<long>(mo_Selected.size())) mo_Selected[ml_Base] = 1;
        for (int& flag : mo_Selected) dlg_updateControl_Item(&flag);
    } else if (id == ml_Help) {
        AfxMessageBox("點左側:選基準樓群\n點右側:選欲更新之樓群\n樓群 != 樓層\n", MB_OK);
    }
    return 0;
}

// Returns 1 on every path, including the refusals and a "no" to the question. No span is touched
// before the user has answered yes.
long CCmd3_DrawBeams_CopyFloor_Rebar::CBS() {
    std::vector<long> targets;
    for (size_t i = 0; i < mo_Groups.size(); ++i)
        if (static_cast<long>(i) != ml_Base && mo_Selected[i]) targets.push_back(static_cast<long>(i));
    if (targets.empty()) {
        AfxMessageBox("no floor group to change", MB_OK);
        return 1;
    }
    const CVORN_FloorGroup& base = mo_Groups[ml_Base];
    std::vector<CKT_DrawSpan*> base_spans;
    if (!mp_Control->search_related_DrawSpan(first_floor(base), base_spans)) {
        AfxMessageBox("no spans to change", MB_OK);
        return 1;
    }
    // matches[b][t]: the spans of target t matching base span b, as the
    // controller's search by model beam and beam group finds them. Each
    // target's spans are looked up once, by model beam name and by the
    // beam group of that name's beam on the target's story.
    std::vector<std::vector<std::vector<CKT_DrawSpan*>>> matches(base_spans.size());
    std::vector<CKT_DrawSpan*> left_out;
    for (size_t b = 0; b < base_spans.size(); ++b) {
        matches[b].resize(targets.size());
        if (without_model(*base_spans[b])) left_out.push_back(base_spans[b]);
    }
    for (size_t t = 0; t < targets.size(); ++t) {
        CKT_Floor* floor = first_floor(mo_Groups[targets[t]]);
        std::vector<CKT_DrawSpan*> spans;
        mp_Control->search_related_DrawSpan(floor, spans);
        // Both maps hold positions in spans, added in rising order, so each list is already sorted
        // as set_union below requires.
        std::map<CString, std::vector<size_t>> by_model, by_group;
        for (size_t i = 0; i < spans.size(); ++i) {
            const CString& model = spans[i]->get_model_name();
            by_model[model].push_back(i);
            // The group comes from the beam of that name on the target's floor. A span whose name
            // finds no beam there, or a beam without a group, can be matched by model name only.
            CKT_Beam* beam = floor ? floor->get_beam(model) : nullptr;
            if (CKT_Group* g = beam ? beam->get_mpGroup() : nullptr) by_group[g->get_name()].push_back(i);
        }
        static const std::vector<size_t> none;
        for (size_t b = 0; b < base_spans.size(); ++b) {
            // by_model is keyed on the raw name, so a base span called "nil" would otherwise match
            // every target span of that name.
            if (without_model(*base_spans[b])) continue;
            auto m = by_model.find(base_spans[b]->get_model_name());
            auto g = by_group.find(base_spans[b]->get_group_name());
            const std::vector<size_t>& a = m == by_model.end() ? none : m->second;
            const std::vector<size_t>& c = g == by_group.end() ? none : g->second;
            std::vector<size_t> both;
            // The union keeps a span found both ways from being listed twice for one base span:
            // {1,4} by model and {2,4} by group give {1,2,4}.
            std::set_union(a.begin(), a.end(), c.begin(), c.end(), std::back_inserter(both));
            for (size_t i : both) matches[b][t].push_back(spans[i]);
        }
    }
    CString text;
    std::vector<CKT_DrawSpan*> listed;
    for (size_t t = 0; t < targets.size(); ++t) {
        const CVORN_FloorGroup& target = mo_Groups[targets[t]];
        text.AppendFormat("即將異動相同編號梁配筋資料, %s, %s -> %s, %s :\n", base.get_label().GetString(),
                          base.inq_name("~", 0).GetString(), target.get_label().GetString(),
                          target.inq_name("~", 0).GetString());
        for (size_t b = 0; b < base_spans.size(); ++b)
            for (CKT_DrawSpan* m : matches[b][t]) {
                text.AppendFormat("copy %s,%s to %s,%s", base_spans[b]->get_name().GetString(),
                                  base_spans[b]->get_model_name().GetString(), m->get_name().GetString(),
                                  m->get_model_name().GetString());
                // Several base spans of one beam group can match the same target span. The mark
                // only warns the user: the loop below still copies to that span each time, and the
                // last matching base span comes last.
                const bool again = std::find(listed.begin(), listed.end(), m) != listed.end();
                text += again ? " *** 重複\n" : "\n";
                listed.push_back(m);
            }
    }
    if (!left_out.empty()) {
        text += "無對應模型梁之梁跨, 不複製:\n";
        for (CKT_DrawSpan* s : left_out) {
            CKT_DrawBeams* d = s->get_DrawBeams();
            text.AppendFormat("  %s %s\n", d ? d->get_name().GetString() : "", s->get_name().GetString());
        }
    }
    mo_Text = text;
    if (AfxMessageBox(text, MB_YESNO) != IDYES) return 1;
    std::vector<CKT_DrawBeams*> drawings;
    for (size_t b = 0; b < base_spans.size(); ++b)
        for (size_t t = 0; t < targets.size(); ++t)
            for (CKT_DrawSpan* m : matches[b][t]) {
                // A target's search can return the base span itself, which must not be copied onto
                // itself.
                if (m == base_spans[b]) continue;
                m->copy_rebar(base_spans[b]);
                CKT_DrawBeams* d = m->get_DrawBeams();
                if (d && std::find(drawings.begin(), drawings.end(), d) == drawings.end()) drawings.push_back(d);
            }
    // Updating waits until all copies are done, so a drawing with several changed spans is updated
    // once.
    for (CKT_DrawBeams* d : drawings) d->update();
    if (!drawings.empty()) set_model_changed(1);
    redraw(1);
    return 1;
}
