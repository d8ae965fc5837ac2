/*
 * Sets the clear stirrup covers of RC beams, given as top, bottom, left and right. A table sorts
 * the RC beams of the building's visible stories into groups of equal covers, and one group can be
 * active. Covers reach beams in two ways: the active group's go to the picked beams, or a group's
 * own beams are edited together. Beam covers are the source and the groups are derived from them,
 * so a change of covers is followed by rebuild, show_groups and DLG. Each change leaves one undo
 * step holding the old values.
 */
#include "CCmd3_Beam_RC_Set_Cover.h"
#include "dialog_codes.h"

#include <cmath>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Error.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "command_args.h"

namespace {
// The count of four matters beyond the message: DoCmd_by_args copies the values into an array of
// four without counting them.
const vorn::ArgTable kArgs("CCmd3_Beam_RC_Set_Cover", {
    {.name = "members", .type = vorn::ArgType::Names, .help = "the beams: <story> <name>, ..."},
    {.name = "cover", .type = vorn::ArgType::Reals, .help = "the stirrups' clear covers, top, bottom, left, right",
     .lo = 0, .hi = 100, .unit = "cm", .min_n = 4, .max_n = 4, .bad = "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Beam_RC_Set_Cover, CCmd3Ele_Select1)

namespace {

const char* const kRowNote = "\n若不勾選則不顯示其梁跨";

}  // namespace

// ---- the cover table -----------------------------------------------------------------

void CMy_CoverCtl::fill(CKT_Model* building) {
    // Emptied before the null test, so a call without a building leaves an empty table. The groups
    // stay empty until rebuild is called.
    mo_Floors.clear();
    mo_Groups.clear();
    // In cm: covers that differ by no more than this on every side belong to one group.
    md_Tol = 0.01;
    mp_Building = building;
    if (!building) return;
    for (CKT_Floor* floor : building->get_Floors().get_list()) {
        Floor_Row row;
        row.floor = floor;
        for (CKT_Beam* b : floor->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(b)) row.beams.push_back(rc);
        row.visible = floor->is_visible() ? 1 : 0;
        floor->set_visible(row.visible, 1);
        mo_Floors.push_back(std::move(row));
    }
}

// Closeness does not carry over from one pair to the next: 4.000 matches 4.008 and 4.008 matches
// 4.016, but 4.000 does not match 4.016. A group is therefore judged by the covers of the beam
// that founded it.
bool CMy_CoverCtl::same(const double* a, const double* b) const {
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > md_Tol) return false;
    return true;
}

// Keeps the groups in rising order of cover[1], the bottom cover, and answers the new place, or -1
// for covers already present. With bottoms 4, 5 and 7.5, another 5 with different sides goes to
// index 2, after its equal. Groups behind it move up by one, so indexes and pointers taken earlier
// no longer hold.
long CMy_CoverCtl::insert(const Cover_Group& group) {
    for (const Cover_Group& g : mo_Groups)
        if (same(g.cover, group.cover)) {
            CVORN_Error::report("CMy_CoverCtl::add_My_Cover", 307, "NGS:無法加入重複資料");
            return -1;
        }
    size_t at = 0;
    while (at < mo_Groups.size() && mo_Groups[at].cover[1] <= group.cover[1]) ++at;
    mo_Groups.insert(mo_Groups.begin() + static_cast<long>(at), group);
    return static_cast<long>(at);
}

// Builds the groups from the beams' present covers, leaving out hidden stories. A group without
// beams, such as one just added by hand, does not survive this, and the row ids and shown flags
// start over.
void CMy_CoverCtl::rebuild() {
    mo_Groups.clear();
    for (const Floor_Row& row : mo_Floors) {
        if (!row.visible) continue;
        for (CKT_Beam_RC* beam : row.beams) {
            const double* c = beam->get_cover_TBLR();
            Cover_Group* home = nullptr;
            for (Cover_Group& g : mo_Groups)
                if (same(g.cover, c)) {
                    home = &g;
                    break;
                }
            // home points into mo_Groups and is used before insert can move the entries.
            if (home) {
                home->beams.push_back(beam);
                continue;
            }
            Cover_Group g;
            for (int i = 0; i < 4; ++i) g.cover[i] = c[i];
            g.beams.push_back(beam);
            // Cannot be turned down as a duplicate: the search above used the same test and found
            // no match.
            insert(g);
        }
    }
}

// Touches just the beams in the table; those on hidden stories are in no group and keep their
// state.
void CMy_CoverCtl::show_groups() {
    for (Cover_Group& g : mo_Groups)
        for (CKT_Beam_RC* beam : g.beams) beam->set_visible(g.shown, 0);
}

// The pointer leads into the vector, so it is good until the next insert or rebuild.
CMy_CoverCtl::Cover_Group* CMy_CoverCtl::active() {
    if (ml_Active < 0 || ml_Active >= static_cast<long>(mo_Groups.size())) return nullptr;
    return &mo_Groups[static_cast<size_t>(ml_Active)];
}

CString CMy_CoverCtl::caption(size_t index) const {
    const Cover_Group& g = mo_Groups[index];
    CString text;
    // The letters repeat after 26 groups: index 25 shows Z, 26 shows A again and 27 shows B.
    text.Format("%c: ", static_cast<char>('A' + index % 26));
    for (double c : g.cover) text += value_2_string(c, "%.5lf") + ",";
    CString num;
    num.Format("num=%ld", static_cast<long>(g.beams.size()));
    return text + num;
}

// ---- the command -----------------------------------------------------------------------

CCmd3_Beam_RC_Set_Cover::CCmd3_Beam_RC_Set_Cover() {
    profile_io(0);
    set_model_changed(0);
}

CCmd3_Beam_RC_Set_Cover::~CCmd3_Beam_RC_Set_Cover() { profile_io(1); }

long CCmd3_Beam_RC_Set_Cover::try_KTUI_Messenger() { return run_KTUI_Messenger_as_args(); }

long CCmd3_Beam_RC_Set_Cover::DoCmd_by_args(char* args) {
    // The covers are checked before anything is picked or changed.
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        AfxMessageBox(a.error().GetString(), MB_OK);
        return KTUI_CMD_NOTHING;
    }
    double covers[4] = {0, 0, 0, 0};
    const bool given = a.has("cover");
    if (given) {
        const std::vector<double> typed = a.reals("cover");
        std::copy(typed.begin(), typed.end(), covers);
    }
    const long picked = DoCmd_by_args_A(args);
    // Bit 0: the base refused the picks and said so.
    if (picked & 1) return KTUI_CMD_NOTHING;
    // Tests the first picked member alone. Others that are not RC beams get through here and are
    // skipped in apply_selection.
    CKT_Beam_RC* front = dynamic_cast<CKT_Beam_RC*>(get_highlight().front());
    if (!front) {
        recover();
        AfxMessageBox("NG: 非RC梁", MB_OK);
        return KTUI_CMD_NOTHING;
    }
    mo_Table.fill(mp_Building);
    mo_Table.rebuild();
    mo_Table.show_groups();
    if (given) {
        CMy_CoverCtl::Cover_Group g;
        for (int i = 0; i < 4; ++i) g.cover[i] = covers[i];
        long at = -1;
        // Covers that match a group make it the active one, and that group's values are what gets
        // applied: 4.005 typed beside a group of 4.000 gives 4.000. Otherwise insert finds no
        // duplicate and answers a valid index.
        for (size_t k = 0; k < mo_Table.mo_Groups.size(); ++k)
            if (mo_Table.same(mo_Table.mo_Groups[k].cover, covers)) at = static_cast<long>(k);
        mo_Table.ml_Active = at >= 0 ? at : mo_Table.insert(g);
    }
    redraw_all_views(1);
    DLG();
    update_dlg(1);
    // Comes last because it works on the highlighted beams and the active group, and it still asks
    // before changing anything.
    if (given) apply_selection();
    return KTUI_CMD_STAY;
}

long CCmd3_Beam_RC_Set_Cover::DoCmd() {
    // Started from the menu: the table of the whole building, ready for
    // picks in the views.
    if (mp_Building) {
        mo_Table.fill(mp_Building);
        mo_Table.rebuild();
        mo_Table.show_groups();
    }
    DLG();
    return 0;
}

// The checkboxes are tied to the visible and shown fields inside the table, which OnGridNotify
// reads without setting them. After the groups are rebuilt the dialog must be built again, or its
// rows refer to entries that are gone.
long CCmd3_Beam_RC_Set_Cover::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    CCmd3Ele_Select1::DLG();
    dlg_item_group("1.樓層:RC梁數");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &mo_Table.ml_Id_All, &mo_Table.ml_Id_Invert, nullptr);
    for (CMy_CoverCtl::Floor_Row& row : mo_Table.mo_Floors) {
        CString caption;
        caption.Format("%s, %ld", row.floor->get_name().GetString(), static_cast<long>(row.beams.size()));
        row.id = dlg_item_checkbox(caption + kRowNote, row.visible, 1);
    }
    dlg_item_group("2.保護層上下左右值,RC梁數");
    for (size_t k = 0; k < mo_Table.mo_Groups.size(); ++k) {
        CString caption = mo_Table.caption(k);
        if (static_cast<long>(k) == mo_Table.ml_Active) caption += "...active";
        caption += CString(kRowNote) + "\n按右鍵提示表單" + "\nedit: 異動保護層\nnew:新增保護層\n";
        mo_Table.mo_Groups[k].id = dlg_item_checkbox(caption, mo_Table.mo_Groups[k].shown, 1);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Beam_RC_Set_Cover::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    long changed = 0;
    if (code == kGridRowRequest) {
        for (size_t k = 0; k < mo_Table.mo_Groups.size(); ++k)
            if (mo_Table.mo_Groups[k].id == id) {
                // group_menu may rebuild the groups, so the loop has to end right after it.
                changed = group_menu(k);
                break;
            }
    } else if (code == kGridButton) {
        for (CMy_CoverCtl::Floor_Row& row : mo_Table.mo_Floors)
            if (row.id == id) changed = 1;
        if (changed) {
            // A story's checkbox changes which beams are in the table and needs a full rebuild. A
            // group's checkbox just shows or hides its beams, and a rebuild there would reset the
            // flag that was clicked.
            for (CMy_CoverCtl::Floor_Row& row : mo_Table.mo_Floors) row.floor->set_visible(row.visible, 1);
            mo_Table.rebuild();
            mo_Table.show_groups();
        } else {
            for (const CMy_CoverCtl::Cover_Group& g : mo_Table.mo_Groups)
                if (g.id == id) changed = 1;
            if (changed) mo_Table.show_groups();
        }
    } else if (code == kGridButtonsItem && (id == mo_Table.ml_Id_All || id == mo_Table.ml_Id_Invert)) {
        for (CMy_CoverCtl::Floor_Row& row : mo_Table.mo_Floors) {
            row.visible = id == mo_Table.ml_Id_All ? 1 : !row.visible;
            row.floor->set_visible(row.visible, 1);
        }
        mo_Table.rebuild();
        mo_Table.show_groups();
        changed = 1;
    }
    if (changed) {
        redraw_all_views(1);
        DLG();
    }
    return 0;
}

long CCmd3_Beam_RC_Set_Cover::apply_selection() {
    // A copy, so that the picks are still at hand after recover().
    const std::vector<CRecord*> picked = get_highlight();
    CMy_CoverCtl::Cover_Group* group = mo_Table.active();
    // An active index that names no group after a rebuild applies nothing.
    if (picked.empty() || !group) {
        AfxMessageBox("NG: no data", MB_OK);
        return 0;
    }
    recover();
    CString question;
    question.Format("要異動%lu梁的保護層嗎", static_cast<unsigned long>(picked.size()));
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
        struct Old {
            CKT_Beam_RC* beam;
            double cover[4];
        };
        std::vector<Old> old;
        double covers[4];
        for (int i = 0; i < 4; ++i) covers[i] = group->cover[i];
        for (CRecord* r : picked) {
            auto* beam = dynamic_cast<CKT_Beam_RC*>(r);
            if (!beam) continue;
            const double* c = beam->get_cover_TBLR();
            // The four numbers are copied before the setter runs, since the pointer leads to the
            // beam's own covers.
            old.push_back({beam, {c[0], c[1], c[2], c[3]}});
            beam->set_cover_TBLR(covers[0], covers[1], covers[2], covers[3]);
        }
        // Picks without a single RC beam leave neither a changed model nor an empty undo step.
        if (!old.empty()) {
            set_model_changed(1);
            // One step restores all the beams of this change. The list is captured by value
            // because it must outlive this call, but it holds plain pointers: the beams have to
            // exist for as long as the step can be run.
            push_undo([old] {
                for (const Old& o : old) o.beam->set_cover_TBLR(o.cover[0], o.cover[1], o.cover[2], o.cover[3]);
            });
        }
    }
    mo_Table.rebuild();
    mo_Table.show_groups();
    DLG();
    update_dlg(1);
    return 1;
}

// Answers 1 when the table changed and the dialog must be built again, 0 when the row can stay as
// it is.
long CCmd3_Beam_RC_Set_Cover::group_menu(size_t k) {
    const std::string caption = mo_Table.caption(k).str();
    const int chosen = KTUI_popup_menu(caption, {"1.set active", "2.edit", "3.add"});
    switch (chosen) {
        case 1:
            if (mo_Table.ml_Active == static_cast<long>(k)) {
                AfxMessageBox("already active", MB_OK);
                return 0;
            }
            mo_Table.ml_Active = static_cast<long>(k);
            return 1;
        case 2: {
            // Answering No to the question still gives 1 and leaves the typed covers in the group;
            // the rebuild then takes the beams' real covers again. Edited beams that now match
            // another group join it.
            if (!cover_prompt(mo_Table.mo_Groups[k])) return 0;
            mo_Table.rebuild();
            mo_Table.show_groups();
            return 1;
        }
        case 3: {
            CMy_CoverCtl::Cover_Group fresh;
            for (int i = 0; i < 4; ++i) fresh.cover[i] = mo_Table.mo_Groups[k].cover[i];
            // The new group has no beams, so the prompt asks for covers and changes nothing in the
            // model.
            if (!cover_prompt(fresh)) return 0;
            const long at = mo_Table.insert(fresh);
            // A duplicate gives -1 and leaves the active group as it was. There is no rebuild
            // here, because it would drop the group that has no beams yet.
            if (at >= 0) mo_Table.ml_Active = at;
            return 1;
        }
        default: return 0;
    }
}

// 0 means the entry was cancelled and the group is untouched. 1 means the group holds the typed
// covers, whether or not its beams took them.
int CCmd3_Beam_RC_Set_Cover::cover_prompt(CMy_CoverCtl::Cover_Group& group) {
    double values[4];
    for (int i = 0; i < 4; ++i) values[i] = group.cover[i];
    if (!dlg_get_lengths("梁箍淨保護層,依序為上下左右", "上下左右", 0, 100, values, 4)) return 0;
    for (int i = 0; i < 4; ++i) group.cover[i] = values[i];
    if (group.beams.empty()) return 1;
    CString question;
    question.Format("要異動%lu梁的保護層嗎", static_cast<unsigned long>(group.beams.size()));
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return 1;
    struct Old {
        CKT_Beam_RC* beam;
        double cover[4];
    };
    std::vector<Old> old;
    for (CKT_Beam_RC* beam : group.beams) {
        const double* c = beam->get_cover_TBLR();
        old.push_back({beam, {c[0], c[1], c[2], c[3]}});
        beam->set_cover_TBLR(values[0], values[1], values[2], values[3]);
    }
    set_model_changed(1);
    push_undo([old] {
        for (const Old& o : old) o.beam->set_cover_TBLR(o.cover[0], o.cover[1], o.cover[2], o.cover[3]);
    });
    return 1;
}

long CCmd3_Beam_RC_Set_Cover::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    // The undone covers may belong to other groups, so the table is sorted anew from the beams.
    mo_Table.rebuild();
    mo_Table.show_groups();
    DLG();
    update_dlg(1);
    redraw_all_views(1);
    return 1;
}

long CCmd3_Beam_RC_Set_Cover::UNDO() { return CCmd3Ele_Select1::UNDO() ? 1 : 0; }

long CCmd3_Beam_RC_Set_Cover::ABORT() {
    // Takes back the steps of this run one by one. The loop ends because UNDO answers 0 once
    // nothing is left.
    while (UNDO() != 0) {
    }
    redraw_all_views(1);
    return 1;
}

long CCmd3_Beam_RC_Set_Cover::CBS() { return 1; }
