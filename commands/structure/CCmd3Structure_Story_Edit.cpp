/*
 * Edits the stories of a building in a table and applies the result in one go. The dialog copies
 * each story's values into parallel vectors, one entry per story in the order of mo_Stories, the
 * rows work on those copies, and OnOK writes them to the model. Renumbering the prefixes is the
 * exception: it sets the drawing's name style in the model at once, which is why the command calls
 * put_back_prefixes after a cancel. The last row is the lowest story, and the elevations of the
 * others are summed up from it.
 */
#include "CCmd3Structure_Story_Edit.h"

#include <cctype>

#include "field_limits.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CVORN_Material_Properties.h"
#include "KTUI_popup_menu.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "QDlgEditParameterRC.h"
#include "building_model_operations.h"
#include "floor_groups.h"
#include "structure_command_helpers.h"
#include "text_codec.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Story_Edit, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3Structure_Story_Edit";
// Stands for "no upper limit" in the elevation column, whose cells cannot be edited.
constexpr double kMost = 1e100;

const std::vector<KTUI_menu_item>& column_rules() {
    // The order matters: the position counted from 0 is the rule number that is stored as the
    // drawing's style and given to cal_prefix_column. A new rule belongs at the end.
    static const std::vector<KTUI_menu_item> rules = {
        {"1.精簡樓層名稱,U型"}, {"2.依據樓層名稱,U型"}, {"3.依據樓層名稱,ㄇ型"}, {"4.依據樓版高程"}};
    return rules;
}

const std::vector<KTUI_menu_item>& beam_rules() {
    // Positions are rule numbers here too, so the valid ones are 0 and 1.
    static const std::vector<KTUI_menu_item> rules = {{"1.精簡樓層名稱"}, {"2.依據樓層名稱"}};
    return rules;
}

// Why a story name cannot be taken, or "" when it can. The name is the
// story's key in both model files and every story list, and the text model
// file and the reports write it in code page 950.
std::string refuse_story_name(const CString& name) {
    if (name.IsEmpty()) return "未輸入名稱";
    // The bytes are read as unsigned because the name is UTF-8: with a signed char the bytes of a
    // Chinese character would be negative and count as below 0x20.
    for (unsigned char c : name.view())
        if (c < 0x20 || c == 0x7F) return "名稱不可含控制字元";
    try {
        // The converted text is dropped; only whether the conversion throws matters.
        vorn::utf8_to_cp950(name.view());
    } catch (const vorn::CodecError&) {
        return "名稱含 Big5 (code page 950) 沒有的字";
    }
    return {};
}

CString trimmed(const CString& text) {
    CString out = text;
    out.Trim();
    return out;
}

}  // namespace

// ---- the command -------------------------------------------------------------

CCmd3Structure_Story_Edit::CCmd3Structure_Story_Edit() {
    // Every run sets them; the profile is rewritten (once) only when one of
    // them is not set so already.
    vorn::ProfileBatch batch;
    auto allow_edit = [](const char* section, long column) {
        const std::string key = vorn_format("Columns%ld_ComboBox_AllowEdit", column);
        // Column 2, for example, gives the key "Columns2_ComboBox_AllowEdit". A missing key reads
        // as empty and is therefore written.
        if (ini_read(section, key.c_str(), "", nullptr) != CString("1"))
            ini_write(section, key.c_str(), nullptr, "%s", "1");
    };
    for (long column : {1, 2, 4, 6}) allow_edit("SFunctor_ParamColumn", column);
    for (long column : {1, 2, 3, 4}) allow_edit("SFunctor_ParamBeam", column);
}

long CCmd3Structure_Story_Edit::DoCmd() {
    CKT_Model* building = nullptr;
    // Looks upward from the record the command was started on, and falls back on the database when
    // no model is found that way.
    find_ancestor(dynamic_cast<CRecord*>(get_start_record()), building);
    if (!building) building = dynamic_cast<CKT_Model*>(get_database());
    if (!building || !building->check_if_ready()) return KTUI_CMD_FINISHED;
    QDlgStructure_Story_Edit dialog(*building);
    dialog.set_section(kSection);
    if (dialog.DoModal() == IDOK) {
        // OnOK has already put the table into the model, so only the drawing is left to bring up
        // to date.
        redraw(1);
    } else {
        // Cancelled: the stories and the drawings' name styles as they
        // were, and the model unchanged.
        dialog.put_back_prefixes();
        set_model_changed(0);
    }
    return KTUI_CMD_FINISHED;
}

long CCmd3Structure_Story_Edit::DoCmd_by_args(char*) { return DoCmd(); }

// ---- the table -----------------------------------------------------------------

QDlgStructure_Story_Edit::QDlgStructure_Story_Edit(CKT_Model& building) : mo_Building(building) {
    // Rows, vectors and button indexes all count positions in this list, so stories must not be
    // added or removed while the dialog is open.
    building.get_FloorVector_No_Dummy_Base(mo_Stories);
    // The three prefixes of each story are kept as found, for put_back_prefixes.
    for (CKT_Floor* f : mo_Stories)
        mo_Opened.push_back({f->get_mpParameter_RC_Column()->get_prevfix(), f->get_mpParameter_RC_Girder()->get_prevfix(),
                             f->get_mpParameter_RC_Beam()->get_prevfix()});
    if (CKT_DrawCtl_Column* c = building.get_DrawCtl_Column()) ml_Column_Style = c->get_Parameters().get_FloorGroup_Style();
    if (CKT_DrawCtl_Beam* b = building.get_DrawCtl_Beam())
        ml_Beam_Style = b->get_Parameters().DrawName.FloorGroup.mo_Style.get_value();
}

CKT_Floor* QDlgStructure_Story_Edit::story(long index) const {
    // An index outside the list gives null, which callers have to test for.
    return index >= 0 && index < story_count() ? mo_Stories[static_cast<size_t>(index)] : nullptr;
}

void QDlgStructure_Story_Edit::build_rows() {
    const size_t n = mo_Stories.size();
    // All vectors get their full size before any row is made: the cells work on the elements
    // themselves, and a later resize could move those away from under them.
    mo_Names.resize(n);
    for (auto* v : {&md_Heights, &md_Elevations, &md_Aggregate, &md_Cover_Top, &md_Cover_Bottom, &md_Cover_Left,
                    &md_Cover_Right, &md_Cover_Column})
        v->resize(n);
    mo_Column.resize(n);
    mo_Girder.resize(n);
    mo_Beam.resize(n);
    mo_Slab.resize(n);
    for (size_t i = 0; i < n; ++i) {
        CKT_Floor* f = mo_Stories[i];
        const CVORN_Material_Properties& m = f->get_Material_Properties();
        mo_Names[i] = f->get_name();
        md_Heights[i] = f->get_Height();
        md_Elevations[i] = f->get_mdElevation();
        md_Aggregate[i] = m.get(CVORN_Material_Properties::AGGREGATE);
        md_Cover_Top[i] = m.get(CVORN_Material_Properties::COVER_TOP);
        md_Cover_Bottom[i] = m.get(CVORN_Material_Properties::COVER_BOTTOM);
        md_Cover_Left[i] = m.get(CVORN_Material_Properties::COVER_LEFT);
        md_Cover_Right[i] = m.get(CVORN_Material_Properties::COVER_RIGHT);
        md_Cover_Column[i] = m.get(CVORN_Material_Properties::COVER_COLUMN);
        // Whole parameter records are copied. Renumbering changes the prefixes in these copies,
        // and OnOK assigns the records back.
        mo_Column[i] = *f->get_mpParameter_RC_Column();
        mo_Girder[i] = *f->get_mpParameter_RC_Girder();
        mo_Beam[i] = *f->get_mpParameter_RC_Beam();
        mo_Slab[i] = *f->get_mpParameter_RC_Slab();
    }
    // Kept apart from mo_Names, which the cells edit, so that a refused name can be replaced by
    // the last good one.
    mo_Accepted_Names = mo_Names;
    for (size_t i = 0; i < n; ++i) {
        // The lowest story carries the others, so its name and height are locked; its elevation is
        // the starting value for all rows above.
        const bool last = i + 1 == n;
        const int index = static_cast<int>(i);
        auto row = std::make_unique<STaskRecord>();
        row->add_text(mo_Names[i], !last);
        // The bounds every reader of the same fields keeps.
        using vorn::Field;
        using vorn::field_limit;
        row->add_number(md_Heights[i], "%.01lf", field_limit(Field::story_height).low,
                        field_limit(Field::story_height).high, !last);
        // Not editable, because the elevation follows from the heights; heights_changed fills it
        // in.
        row->add_number(md_Elevations[i], "%.01lf", 0, kMost, false);
        row->add_number(md_Aggregate[i], "%.02lf", field_limit(Field::aggregate).low, field_limit(Field::aggregate).high,
                        true);
        for (auto* v : {&md_Cover_Top, &md_Cover_Bottom, &md_Cover_Left, &md_Cover_Right, &md_Cover_Column})
            row->add_number((*v)[i], "%.02lf", field_limit(Field::cover).low, field_limit(Field::cover).high, true);
        row->add_button(std::make_shared<SFunctor_ParamColumn>(this, index));
        row->add_button(std::make_shared<SFunctor_ParamBeam>(this, index, 1));
        row->add_button(std::make_shared<SFunctor_ParamBeam>(this, index, 0));
        row->add_button(std::make_shared<SFunctor_ParamSlab>(this, index));
        row->set_background(kElevation, kShownOnly);
        if (last) {
            row->set_background(kName, kShownOnly);
            row->set_background(kHeight, kShownOnly);
        }
        add_record(std::move(row));
    }
}

BOOL QDlgStructure_Story_Edit::OnInitDialog() {
    // Guards against a second call, which would add every row and button again.
    if (!mb_Built) {
        mb_Built = true;
        build_rows();
        add_push_button(kButtonColumnPrefix, "1.柱前置碼重整", {0, 0, 110, vorn::kDialogButtonHeight});
        add_push_button(kButtonBeamPrefix, "2.梁前置碼重整", {0, 0, 110, vorn::kDialogButtonHeight});
        add_push_button(kButtonCheckPrefix, "3.檢查前置碼", {0, 0, 100, vorn::kDialogButtonHeight});
    }
    if (!QDlgReportCtr::OnInitDialog()) return FALSE;
    // The three buttons in a line left of OK, bottoms level with OK's.
    const vorn::report_grid_layout& l = layout();
    // The gap is four times the space between OK and Cancel. With OK at 600, a gap of 24 and
    // widths of 100, 110 and 110, the buttons start at 476, 342 and 208.
    const long gap = 4 * (l.cancel_x - (l.ok_x + vorn::kDialogButtonWidth));
    long right = l.ok_x;
    // Placed from right to left, so the last button comes first here and the captions read 1, 2, 3
    // from the left.
    for (const long id : {kButtonCheckPrefix, kButtonBeamPrefix, kButtonColumnPrefix}) {
        for (const grid_push_button& b : buttons()) {
            if (b.id != id) continue;
            right -= gap;
            const long top = l.ok_y + vorn::kDialogButtonHeight - b.rect.height;
            move_push_button(id, {right - b.rect.width, top, b.rect.width, b.rect.height});
            right -= b.rect.width;
        }
    }
    return TRUE;
}

void QDlgStructure_Story_Edit::OnValueChanged(long row, long column) {
    if (column == kName) name_changed(row);
    if (column == kHeight) heights_changed();
}

void QDlgStructure_Story_Edit::name_changed(long row) {
    const size_t r = static_cast<size_t>(row);
    const CString name = trimmed(value_text(row, kName));
    std::string why = refuse_story_name(name);
    // Names are compared trimmed, so "2F" and " 2F " count as the same, and the row itself is left
    // out. The loop does not run when the name has already been refused, so the first reason found
    // is the one shown.
    for (long other = 0; why.empty() && other < row_count(); ++other)
        if (other != row && trimmed(value_text(other, kName)) == name) why = "重複命名";
    if (!why.empty()) {
        // The cell goes back to the last accepted name, so the table does not keep one that OnOK
        // could not use.
        put_text(row, kName, mo_Accepted_Names[r]);
        refuse(why);
        return;
    }
    // The trimmed name becomes the new fallback and is also put in the cell, so the spaces do not
    // reach the story.
    mo_Accepted_Names[r] = name;
    put_text(row, kName, name);
}

void QDlgStructure_Story_Edit::heights_changed() {
    // Each row stands on the row below it; the lowest row stays where it is.
    const long last = row_count() - 1;
    // An empty table gives -1 here and has nothing to add up.
    if (last < 0) return;
    const STaskCell* lowest = cell(last, kElevation);
    double sum = lowest ? lowest->number : 0;
    // The height of the lowest row is not used. With the lowest story at 100 and heights of 320
    // and then 300 above it, the rows get 420 and 720.
    for (long r = last - 1; r >= 0; --r) {
        const STaskCell* height = cell(r, kHeight);
        sum += height ? height->number : 0;
        put_number(r, kElevation, sum);
    }
}

void QDlgStructure_Story_Edit::OnOK() {
    // The base class does its part first; everything below reads the vectors behind the cells.
    QDlgReportCtr::OnOK();
    // Two steps, so that stories that swap names never share one in the
    // building's list on the way.
    std::vector<size_t> renamed;
    // Only stories whose name differs are touched, and both passes below work from this one list,
    // since the names compared here change on the way.
    for (size_t i = 0; i < mo_Stories.size(); ++i)
        if (mo_Stories[i]->get_name() != mo_Names[i]) renamed.push_back(i);
    for (const size_t i : renamed) {
        CKT_Floor* f = mo_Stories[i];
        // The leading control character cannot clash with a typed name, because refuse_story_name
        // turns such characters away, and the index keeps the temporary names apart. When 2F and
        // 3F swap, both hold temporary names before either takes its new one.
        f->set_name(vorn_format("\x01story-%zu", i).c_str());
        if (CRecord* father = f->get_father()) father->ren_child(f);
    }
    for (const size_t i : renamed) {
        CKT_Floor* f = mo_Stories[i];
        f->set_name(mo_Names[i]);
        if (CRecord* father = f->get_father()) father->ren_child(f);
        f->node_draw_name(nullptr);
    }
    // The elevations the table showed: after a height edit each story stands
    // on the one below it by its height, the lowest where it was; without
    // one, as they were.
    bool heights_edited = false;
    // This has to come before the loop that calls set_Height; after it the heights would match and
    // the elevations would stay behind.
    for (size_t i = 0; i < mo_Stories.size(); ++i) heights_edited |= mo_Stories[i]->get_Height() != md_Heights[i];
    if (heights_edited && !mo_Stories.empty()) {
        double elevation = mo_Stories.back()->get_mdElevation();
        // Starts at the last but one story and ends at index 0, in the same way as
        // heights_changed. The test comes before the decrement, so the unsigned index does not
        // wrap: three stories give i = 1, then 0.
        for (size_t i = mo_Stories.size() - 1; i-- > 0;) {
            elevation += md_Heights[i];
            mo_Stories[i]->set_mdElevation(elevation);
        }
    }
    for (size_t i = 0; i < mo_Stories.size(); ++i) {
        CKT_Floor* f = mo_Stories[i];
        f->set_Height(md_Heights[i]);
        CVORN_Material_Properties& m = f->get_Material_Properties();
        m.set(CVORN_Material_Properties::AGGREGATE, md_Aggregate[i]);
        m.set(CVORN_Material_Properties::COVER_TOP, md_Cover_Top[i]);
        m.set(CVORN_Material_Properties::COVER_BOTTOM, md_Cover_Bottom[i]);
        m.set(CVORN_Material_Properties::COVER_LEFT, md_Cover_Left[i]);
        m.set(CVORN_Material_Properties::COVER_RIGHT, md_Cover_Right[i]);
        m.set(CVORN_Material_Properties::COVER_COLUMN, md_Cover_Column[i]);
        *f->get_mpParameter_RC_Column() = mo_Column[i];
        *f->get_mpParameter_RC_Girder() = mo_Girder[i];
        *f->get_mpParameter_RC_Beam() = mo_Beam[i];
        *f->get_mpParameter_RC_Slab() = mo_Slab[i];
        // Has to follow the assignments above: the beam record just copied brings its own prefix,
        // which is replaced by the girder's, so both kinds leave with the same one.
        f->get_mpParameter_RC_Beam()->set_prevfix(f->get_mpParameter_RC_Girder()->get_prevfix());
    }
    // Runs after the loop, when every story carries its new prefixes, and only for the kind whose
    // flag was set.
    if (mb_Column_Prefix_Changed) floorgroup_update(mo_Building, RUNTIME_CLASS(CKT_Column));
    if (mb_Beam_Prefix_Changed) floorgroup_update(mo_Building, RUNTIME_CLASS(CKT_Beam));
}

void QDlgStructure_Story_Edit::put_back_prefixes() {
    // Writes back what the constructor saved, the prefixes here and the two name styles below.
    // When nothing was renumbered this puts the same values in again.
    for (size_t i = 0; i < mo_Stories.size() && i < mo_Opened.size(); ++i) {
        CKT_Floor* f = mo_Stories[i];
        f->get_mpParameter_RC_Column()->set_prevfix(mo_Opened[i].column);
        f->get_mpParameter_RC_Girder()->set_prevfix(mo_Opened[i].girder);
        f->get_mpParameter_RC_Beam()->set_prevfix(mo_Opened[i].beam);
    }
    if (CKT_DrawCtl_Column* c = mo_Building.get_DrawCtl_Column()) c->get_Parameters().set_FloorGroup_Style(ml_Column_Style);
    if (CKT_DrawCtl_Beam* b = mo_Building.get_DrawCtl_Beam())
        b->get_Parameters().DrawName.FloorGroup.mo_Style.set_value(ml_Beam_Style);
}

void QDlgStructure_Story_Edit::renumber_column_prefixes(long rule) {
    if (rule < 0 || rule >= static_cast<long>(column_rules().size())) return;
    // The style goes into the model at once, while the prefixes go only into the table's copies
    // until OK.
    if (CKT_DrawCtl_Column* c = mo_Building.get_DrawCtl_Column()) c->get_Parameters().set_FloorGroup_Style(rule);
    for (size_t i = 0; i < mo_Stories.size(); ++i) mo_Column[i].set_prevfix(mo_Stories[i]->cal_prefix_column(rule));
    mb_Column_Prefix_Changed = 1;
}

void QDlgStructure_Story_Edit::renumber_beam_prefixes(long rule) {
    if (rule < 0 || rule >= static_cast<long>(beam_rules().size())) return;
    if (CKT_DrawCtl_Beam* b = mo_Building.get_DrawCtl_Beam()) b->get_Parameters().DrawName.FloorGroup.mo_Style.set_value(rule);
    for (size_t i = 0; i < mo_Stories.size(); ++i) {
        // Worked out once per story and given to girders and beams alike, in keeping with OnOK,
        // which lets the girder's prefix stand for both.
        const CString prefix = mo_Stories[i]->cal_prefix_beam(rule);
        mo_Girder[i].set_prevfix(prefix);
        mo_Beam[i].set_prevfix(prefix);
    }
    mb_Beam_Prefix_Changed = 1;
}

void QDlgStructure_Story_Edit::OnCommand(long id) {
    // The menu counts from 1 and the renumber methods from 0, hence the subtraction: the second
    // rule comes back as 2 and is passed as 1. A closed menu gives -1, which their range check
    // turns away, so no flag is set.
    switch (id) {
        case kButtonColumnPrefix:
            // The menu answers 1 for its first rule, 0 when closed.
            renumber_column_prefixes(KTUI_popup_menu("柱樓層前置碼重整", column_rules()) - 1);
            break;
        case kButtonBeamPrefix:
            renumber_beam_prefixes(KTUI_popup_menu("梁樓層前置碼重整", beam_rules()) - 1);
            break;
        case kButtonCheckPrefix: {
            CString report;
            check_member_prefix(mo_Building, report);
            AfxMessageBox(report, MB_OK);
            break;
        }
        default: break;
    }
}
