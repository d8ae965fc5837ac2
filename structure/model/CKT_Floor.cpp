/*
 * Wires a story's child lists into the record tree, sorts incoming records into them by runtime
 * class, and stores or loads the whole story in one fixed sequence. The member lists are plain
 * members that live as long as the story, while the two group lists are heap objects that empty()
 * deletes and ensure_group_lists() brings back, so code that uses them must first restore them or
 * test for null. Material data is not held as a link: get_Material() looks it up through the
 * story's RC members each time, for the text output and for the material block. The prefix methods
 * read the story's name, its neighbours in the building's list and its elevation, and write the
 * result into the RC parameter records as well as returning it.
 */
#include "CKT_Floor.h"

#include <cmath>

#include "CArchive.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_ST.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group.h"
#include "CKT_Material.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "collect_records.h"
#include "format_check.h"
#include "model_of.h"
#include "record_rules_guard.h"

IMPLEMENT_SERIAL(CKT_Floor, CKT_Structure, 0)

namespace {

// Member lists: named, under the story, with their own tree node kind.
template <class T>
void setup_member_list(CRecords<T>& list, const char* name, CRecord* story) {
    list.set_name(name);
    list.set_father(story);
    list.set_TreeNodeType(0x1002);
}

// Group lists start hidden and show only while the story lets them.
template <class T>
CRecords<T>* new_group_list(const char* name) {
    // The caller owns the new list and must still set its father, which is not done here; the
    // constructor and ensure_group_lists() both do so right after creating the lists.
    auto* list = new CRecords<T>;
    list->set_name(name);
    list->set_visible(0, 0);
    list->set_TreeNodeType(0x1002);
    list->set_Visible_Check_by_Father(1);
    return list;
}

// The part of a story name before its first 'F' or 'f' when that letter is
// not the first one (3F -> 3, B1F -> B1); else the whole name.
CString cut_before_F(const CString& name) {
    // FindOneOf gives -1 when neither letter occurs and 0 when the name starts with one, so the
    // test for at least 1 keeps the whole name in both cases. "F2" gives 0 and stays "F2"; "Roof"
    // gives 3 and becomes "Roo", since any f in the name counts.
    const int at = name.FindOneOf("Ff");
    return at >= 1 ? name.Left(at) : name;
}

}  // namespace

CKT_Floor::CKT_Floor() {
    // The group lists have to exist before register_fields(), because it passes on the pointers'
    // current values.
    mp_Group_Beams = new_group_beams();
    mp_Group_Columns = new_group_columns();
    register_fields();

    setup_member_list(mo_Columns, "Column", this);
    setup_member_list(mo_Beams, "Beam", this);
    // Braces and walls find their story through their list like the other
    // members do.
    setup_member_list(mo_Braces, "Brace", this);
    setup_member_list(mo_Walls, "Wall", this);
    mp_Group_Beams->set_father(this);
    mp_Group_Columns->set_father(this);

    // Beams and girders share one parameter type and differ only by these defaults: 15 against 10
    // for the M stirrup limit, 0 against 2 for the end range factor on H, and 1 against 0 for the
    // extra rule. The LR limit of 20 and the Ln factor of 0.25 are the same for both.
    mo_Parameter_RC_Beam.set_Stirrup_Max_LR(20.0);
    mo_Parameter_RC_Beam.set_Stirrup_Max_M(15.0);
    mo_Parameter_RC_Beam.stirrup.md_End_Range_Factor_H = 0.0;
    mo_Parameter_RC_Beam.stirrup.md_End_Range_Factor_Ln = 0.25;
    mo_Parameter_RC_Beam.mo_ExtraRule.set_default(1);
    mo_Parameter_RC_Girder.set_Stirrup_Max_LR(20.0);
    mo_Parameter_RC_Girder.set_Stirrup_Max_M(10.0);
    mo_Parameter_RC_Girder.stirrup.md_End_Range_Factor_H = 2.0;
    mo_Parameter_RC_Girder.stirrup.md_End_Range_Factor_Ln = 0.25;
    mo_Parameter_RC_Girder.mo_ExtraRule.set_default(0);
}

// The qualified call names the version that runs: an override of empty() in a derived class is not
// reached from here. It frees the two heap lists; the member lists are destroyed after this body.
CKT_Floor::~CKT_Floor() { CKT_Floor::empty(); }

CRecords<CKT_Group_Beam*>* CKT_Floor::new_group_beams() { return new_group_list<CKT_Group_Beam*>("群組-梁"); }

CRecords<CKT_Group_Column*>* CKT_Floor::new_group_columns() { return new_group_list<CKT_Group_Column*>("群組-柱"); }

void CKT_Floor::register_fields() {
    // Runs once, from the constructor. The four member lists stay registered through empty(),
    // which is why ensure_group_lists() pushes just the two group lists again.
    push_fields(&mo_Columns, &mo_Beams, &mo_Braces, &mo_Walls, mp_Group_Beams, mp_Group_Columns, nullptr);
}

void CKT_Floor::ensure_group_lists() {
    if (mp_Group_Beams && mp_Group_Columns) return;
    // Both go together (empty() deletes both), so they come back together
    // and keep their order among the fields.
    mp_Group_Beams = new_group_beams();
    mp_Group_Columns = new_group_columns();
    mp_Group_Beams->set_father(this);
    mp_Group_Columns->set_father(this);
    push_fields(mp_Group_Beams, mp_Group_Columns, nullptr);
}

// ---- record operations ----------------------------------------------------------

int CKT_Floor::add_record(CRecord* record) {
    if (!record) return 0;
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Column))) return mo_Columns.add_record(static_cast<CKT_Column*>(record));
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Beam))) return mo_Beams.add_record(static_cast<CKT_Beam*>(record));
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Brace))) return mo_Braces.add_record(static_cast<CKT_Brace*>(record));
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Wall))) return mo_Walls.add_record(static_cast<CKT_Wall*>(record));
    if (record->IsKindOf(RUNTIME_CLASS(CVORN_Isolator)))
        return mo_Isolators.add_record(static_cast<CVORN_Isolator*>(record));
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Group_Beam))) {
        // After empty() the list pointers are null, so they are restored before the group is
        // filed.
        ensure_group_lists();
        return mp_Group_Beams->add_record(static_cast<CKT_Group_Beam*>(record));
    }
    if (record->IsKindOf(RUNTIME_CLASS(CKT_Group_Column))) {
        ensure_group_lists();
        return mp_Group_Columns->add_record(static_cast<CKT_Group_Column*>(record));
    }
    return 0;
}

// Each group list is taken out of the fields before it is deleted, so the tree keeps no pointer to
// freed memory. Setting the pointer to null lets ensure_group_lists() notice the loss and makes a
// second call, such as the destructor's, harmless.
void CKT_Floor::empty() {
    mo_Beams.empty();
    mo_Columns.empty();
    if (mp_Group_Beams) {
        pop_field(mp_Group_Beams);
        delete mp_Group_Beams;
        mp_Group_Beams = nullptr;
    }
    if (mp_Group_Columns) {
        pop_field(mp_Group_Columns);
        delete mp_Group_Columns;
        mp_Group_Columns = nullptr;
    }
}

// Looks at the same member lists that empty() clears, so a story just emptied answers 1 even while
// it still holds braces, walls or isolators.
int CKT_Floor::is_empty() { return mo_Columns.is_empty() && mo_Beams.is_empty() ? 1 : 0; }

void CKT_Floor::copy(CRecord*) { CVORN_Diagnostics::sink().report("NG:", CVORN_Diagnostics::kError); }

long CKT_Floor::update() {
    // Serialize() does not store this flag, so a newly built story starts with the plain name as
    // its label.
    mb_Label_Height = 1;
    return 1;
}

void CKT_Floor::get_name_display(CString& out) {
    // A height of 320.9 is shown as 320; "%.0f" alone would round it to 321.
    out = get_name();
    // Cut to whole cm as the label always showed it; "%.0f" of the cut value
    // stays defined for any height.
    if (mb_Label_Height) out.AppendFormat(" (樓高%.0f)", std::trunc(md_Height));
}

long CKT_Floor::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    if (!what || CString(what).CompareNoCase("Search_Frame_Section") != 0) return 0;
    std::vector<CKT_Member_Line*> members;
    {
        // The inner block ends the guard before any member is notified, so the collecting rule set
        // here does not reach into the members' own handling of the message.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Member_Line), SELECT_RECORD_COLLECT, 1);
        collect_records_by_rules(this, members);
    }
    // Members receive this exact spelling, whatever case the caller used.
    for (CKT_Member_Line* member : members) member->record_notify("Search_Frame_Section", p, q, item);
    return 1;
}

void CKT_Floor::list_2_string(CString& out) {
    CKT_Material* material = get_Material();
    if (!material) return;
    out.AppendFormat("class=%s;\n", GetRuntimeClass()->m_lpszClassName);
    out.AppendFormat("name=%s;\n", get_name().GetString());
    // No field of the story feeds the two origin lines, which are written as 0.00000. Height and
    // elevation follow with two decimals, so 320 becomes "height.DN= 320.00;".
    out.AppendFormat("Origin_DWG_2Dx= %.5lf;\n", 0.0);
    out.AppendFormat("Origin_DWG_2Dy= %.5lf;\n", 0.0);
    out.AppendFormat("height.DN= %.2lf;\n", md_Height);
    out.AppendFormat("elevation= %.2lf;\n", md_Elevation);
    out.AppendFormat("material= %s;\n", material->get_name_output().GetString());
    out += "\n";
}

void CKT_Floor::Serialize(CArchive& ar) {
    // Storing and loading run through the same calls, and nothing here marks where one part ends
    // and the next begins. Adding, dropping or moving a line therefore makes archives written
    // earlier unreadable.
    CKT_Structure::Serialize(ar);
    if (ar.IsStoring())
        ar << md_Height << md_Elevation;
    else
        ar >> md_Height >> md_Elevation;
    mo_Columns.Serialize(ar);
    mo_Beams.Serialize(ar);
    mo_Braces.Serialize(ar);
    mo_Walls.Serialize(ar);
    mo_Isolators.Serialize(ar);
    // The lists are needed in both directions: a story stored after empty() still writes two group
    // lists, which loading then expects.
    ensure_group_lists();
    mp_Group_Beams->Serialize(ar);
    mp_Group_Columns->Serialize(ar);
    mo_FloorGroupID_Beam.Serialize(ar);
    mo_FloorGroupID_Column.Serialize(ar);
    mo_Material_Properties.Serialize(ar);
    mo_Parameter_RC_Column.Serialize(ar);
    mo_Parameter_RC_Beam.Serialize(ar);
    mo_Parameter_RC_Girder.Serialize(ar);
    mo_Parameter_RC_Slab.Serialize(ar);
    mo_Amplify_Rebar_Beam_RC.Serialize(ar);
}

// ---- members ----------------------------------------------------------------------

CKT_Member_Line* CKT_Floor::get_member(ENUM_MEMBER type, const CString& name) {
    switch (type) {
        case MEMBER_COLUMN:
            return get_column(name);
        case MEMBER_BEAM:
            return get_beam(name);
        case MEMBER_BRACE:
            return get_brace(name);
        default:
            // An unsupported type is reported, whereas a name that is not found raises no message
            // here.
            CVORN_Diagnostics::sink().report("type error", CVORN_Diagnostics::kError);
            return nullptr;
    }
}

void CKT_Floor::get_beam_count(long& all, long& rc, long& steel) {
    all = mo_Beams.get_count();
    rc = steel = 0;
    for (CKT_Beam* beam : mo_Beams.get_list()) {
        if (beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) ++rc;
        if (beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_ST))) ++steel;
    }
}

void CKT_Floor::get_column_count(long& all, long& rc, long& steel) {
    all = mo_Columns.get_count();
    rc = steel = 0;
    for (CKT_Column* column : mo_Columns.get_list()) {
        if (column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) ++rc;
        if (column->IsKindOf(RUNTIME_CLASS(CKT_Column_ST))) ++steel;
    }
}

// ---- material and name prefixes -------------------------------------------------

CKT_Material* CKT_Floor::get_Material() {
    // Collects the members of one class under the story and takes the first. The guard is local to
    // the lambda, so the rule for one class is gone before the next class is searched.
    auto first_of = [this](const CRuntimeClass* cls) -> CKT_Member_Line* {
        std::vector<CKT_Member_Line*> found;
        record_rules_guard guard(cls, SELECT_RECORD_COLLECT, 1);
        collect_records_by_rules(this, found);
        return found.empty() ? nullptr : found.front();
    };
    CKT_Member_Line* member = first_of(RUNTIME_CLASS(CKT_Beam_RC));
    // Columns are tried only when the story has no RC beam at all. If the first RC beam has no
    // frame section, the answer is null and the columns are not consulted.
    if (!member) member = first_of(RUNTIME_CLASS(CKT_Column_RC));
    CKT_Frame_Section* section = member ? member->get_pFrame_Section() : nullptr;
    return section ? section->get_pMaterial() : nullptr;
}

int CKT_Floor::init_material_properties() {
    CKT_Material* material = get_Material();
    if (!material) return 0;
    mo_Material_Properties.set(CVORN_Material_Properties::FC, material->get_fc());
    mo_Material_Properties.set(CVORN_Material_Properties::FY, material->get_fy());
    mo_Material_Properties.set(CVORN_Material_Properties::FYS, material->get_fys());
    // The waist bars are taken as main-bar steel.
    mo_Material_Properties.set(CVORN_Material_Properties::FYL, material->get_fy());
    return 1;
}

CString CKT_Floor::cal_prefix_beam(long mode) {
    // Any mode other than 0 keeps the whole name: "3F" gives "3" for mode 0 and "3F" for mode 1.
    const CString prefix = mode == 0 ? cut_before_F(get_name()) : get_name();
    mo_Parameter_RC_Beam.set_prevfix(prefix);
    mo_Parameter_RC_Girder.set_prevfix(prefix);
    return prefix;
}

CString CKT_Floor::cal_prefix_column(long mode) {
    // Null for the bottom story, or when the next record is not a story. With 2F below 3F, mode 0
    // on 3F gives "2" and mode 1 gives "2F"; a bottom story 1F gives "1-1" and "1F-1". A
    // "Dummy-Base" story counts as the one below like any other.
    auto* below = dynamic_cast<CKT_Floor*>(get_next());
    CString prefix;
    switch (mode) {
        case 0:
            if (below)
                prefix = cut_before_F(below->get_name());
            else
                prefix.Format("%s-1", cut_before_F(get_name()).GetString());
            break;
        case 1:
            if (below)
                prefix = below->get_name();
            else
                prefix.Format("%s-1", get_name().GetString());
            break;
        case 2:
            prefix = get_name();
            break;
        case 3: {
            auto* building = model_of(this);
            // Top is tested first, so the only story of a building takes the top format. LABEL_TO
            // is chosen only when below is set, which is what allows below to be used without a
            // further test when the label is formatted.
            const bool top = get_prev() == nullptr;
            const CKT_Drawing_Part::Label_Format which = top     ? CKT_Drawing_Part::LABEL_TOP
                                                         : below ? CKT_Drawing_Part::LABEL_TO
                                                                 : CKT_Drawing_Part::LABEL_BOTTOM;
            CString format;
            if (!building || !CKT_Drawing_Part::get().column_label_format(*building, which, format)) {
                CVORN_Error::report("CKT_Floor::cal_prefix_column", __LINE__, "NGS: the story is not in a building");
                break;
            }
            // The format comes from outside this method and is handed to Format with doubles, so
            // its placeholders must match in number and type; a mismatch would be undefined
            // behaviour. With "%.0f~%.0f", elevations 320 below and 640 here give "320~640".
            if (!format_takes(format, which == CKT_Drawing_Part::LABEL_TO ? "ff" : "f")) {
                CString text;
                text.Format("NGS: elevation label format does not fit: %s", format.GetString());
                CVORN_Error::report("CKT_Floor::cal_prefix_column", __LINE__, text);
                break;
            }
            if (which == CKT_Drawing_Part::LABEL_TO)
                prefix.Format(format, below->get_mdElevation(), md_Elevation);
            else
                prefix.Format(format, md_Elevation);
            break;
        }
        default:
            break;
    }
    // Reached on the failure paths and for unknown modes too, so an empty prefix then replaces the
    // one stored before.
    mo_Parameter_RC_Column.set_prevfix(prefix);
    return prefix;
}

// ---- floor-group ids and group search ---------------------------------------------

CKT_Floor::Side CKT_Floor::side_of(const CRuntimeClass* cls) {
    if (!cls) return SIDE_NONE;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam))) return SIDE_BEAM;
    if (cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column)) && !cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace)))
        return SIDE_COLUMN;
    return SIDE_NONE;
}

CVORN_FloorGroupID CKT_Floor::floorgroup_get_id(const CRuntimeClass* cls) const {
    // More lenient than side_of(): null, unrelated and brace classes all get the beam id, while
    // the overload with group and rank answers -1, -1 for them. The separate brace test matters if
    // a brace class also counts as a column class, which the last condition alone would send to
    // the column side.
    const bool beam_side = !cls || cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam)) ||
                           cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Brace)) ||
                           !cls->IsDerivedFrom(RUNTIME_CLASS(CKT_Column));
    return beam_side ? mo_FloorGroupID_Beam : mo_FloorGroupID_Column;
}

void CKT_Floor::floorgroup_get_id(const CRuntimeClass* cls, long& group, long& rank) const {
    group = rank = -1;
    const Side side = side_of(cls);
    if (side == SIDE_NONE) return;
    const CVORN_FloorGroupID& id = side == SIDE_BEAM ? mo_FloorGroupID_Beam : mo_FloorGroupID_Column;
    group = id.get_group();
    rank = id.get_rank();
}

void CKT_Floor::floorgroup_set_id(const CRuntimeClass* cls, const CVORN_FloorGroupID& id) {
    const Side side = side_of(cls);
    if (side == SIDE_BEAM) mo_FloorGroupID_Beam = id;
    if (side == SIDE_COLUMN) mo_FloorGroupID_Column = id;
}

void CKT_Floor::floorgroup_set_id(const CRuntimeClass* cls, long group, long rank) {
    // Both numbers must fit -32768 to 32767; a larger one wraps, so 40000 would normally come back
    // as -25536.
    floorgroup_set_id(cls, CVORN_FloorGroupID(static_cast<int16_t>(group), static_cast<int16_t>(rank)));
}

CKT_Group* CKT_Floor::floorgroup_search_group(const CRuntimeClass* cls, const CString& name) {
    // Generic because the two lists hold different group types; either match is returned as the
    // common CKT_Group. A null list, as left by empty(), simply finds nothing, and the search does
    // not create it.
    auto search = [&name](auto* list) -> CKT_Group* {
        if (!list) return nullptr;
        for (auto* group : list->get_list())
            if (group->get_name() == name) return group;
        return nullptr;
    };
    switch (side_of(cls)) {
        case SIDE_BEAM:
            return search(mp_Group_Beams);
        case SIDE_COLUMN:
            return search(mp_Group_Columns);
        default:
            return nullptr;
    }
}
