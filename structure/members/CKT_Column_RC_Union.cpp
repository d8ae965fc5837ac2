#include "CKT_Column_RC_Union.h"

#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_SectionRebar_Column.h"
#include "CVORN_Error.h"

IMPLEMENT_SERIAL(CKT_Column_RC_Union, CKT_Column_RC, 0)

CKT_Column_RC_Union::CKT_Column_RC_Union() {
    mo_Members.set_name("成員");
    mo_Members.set_Visible_Check_by_Father(1);
    mo_Members.set_TreeNodeType(8194);
    // The members find their story, building and force files through the
    // union.
    mo_Members.set_father(this);
    push_fields(&mo_Members);
}

CKT_Column_RC_Union::~CKT_Column_RC_Union() { give_back_members(); }

void CKT_Column_RC_Union::empty() {
    // Emptying a record deletes its fields' items: the members go back first.
    give_back_members();
    CKT_Column_RC::empty();
}

void CKT_Column_RC_Union::give_back_members() {
    if (mo_Members.get_list().empty()) return;
    std::vector<CKT_Column_RC*> members = mo_Members.get_list();
    std::vector<CKT_FloorFrame*> floor_frames;
    inq_FloorFrames(floor_frames);
    for (CKT_FloorFrame* ff : floor_frames) {
        ff->rem_member(this);
        auto* frame = static_cast<CKT_Frame*>(ff->get_ancestor(RUNTIME_CLASS(CKT_Frame)));
        if (!frame) continue;
        for (CKT_Column_RC* c : members) ff->ins_record(*frame, c);
    }
    // Let go of the members before the story takes them back.
    mo_Members.rem_records();
    CKT_Floor* story = get_floor_ancestor();
    for (CKT_Column_RC* c : members)
        if (!story || !story->add_record(c)) delete c;
}

CKT_Column_RC_Union& CKT_Column_RC_Union::operator=(const CKT_Column_RC_Union& other) {
    if (this == &other) return *this;
    CKT_Column_RC::operator=(other);
    mo_Members = other.mo_Members;
    return *this;
}

CString CKT_Column_RC_Union::members_name() {
    CString name;
    for (CKT_Column_RC* c : mo_Members.get_list()) name += (name.IsEmpty() ? "" : "-") + c->get_name();
    return name;
}

void CKT_Column_RC_Union::set_columns(std::vector<CKT_Column*>& columns) {
    if (columns.size() < 2) {
        CVORN_Error::report("CKT_Column_RC_Union::set_columns", 75, "NGS");
        return;
    }
    CString name;
    for (CKT_Column* c : columns) name += (name.IsEmpty() ? "" : "-") + c->get_name();
    set_name(name);
    CKT_Joint *i = nullptr, *j = nullptr, *unused = nullptr;
    columns.front()->get_ends_IJ(i, unused);
    columns.back()->get_ends_IJ(unused, j);
    set_endi(i);
    set_endj(j);
    create_member_spine_curve();
    set_pFrame_Section(columns.front()->get_pFrame_Section());
    for (CKT_Column* c : columns) {
        auto* story = static_cast<CKT_Floor*>(c->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
        if (story) story->get_Columns().rem_record(c);
    }
    std::vector<CKT_FloorFrame*> kept;
    for (CKT_Column* c : columns) {
        std::vector<CKT_FloorFrame*> own;
        c->inq_FloorFrames(own);
        for (CKT_FloorFrame* ff : own) {
            ff->rem_column(c);
            if (std::find(kept.begin(), kept.end(), ff) == kept.end()) kept.push_back(ff);
        }
    }
    for (CKT_FloorFrame* ff : kept)
        if (auto* frame = static_cast<CKT_Frame*>(ff->get_ancestor(RUNTIME_CLASS(CKT_Frame))))
            ff->ins_record(*frame, this);
    for (CKT_Column* c : columns) add_record(c);
}

int CKT_Column_RC_Union::add_record(CRecord* record) {
    if (auto* column = dynamic_cast<CKT_Column_RC*>(record)) mo_Members.add_record(column);
    return 1;
}

int CKT_Column_RC_Union::rebar_union_members() {
    long stations = 0;
    for (CKT_Column_RC* c : mo_Members.get_list()) stations += c->get_Loc_count();
    if (mo_Members.get_list().empty() || stations == 0) return 0;
    std::vector<double>& locs = *get_Loc_array();
    locs.clear();
    double length = 0.0;
    for (CKT_Column_RC* c : mo_Members.get_list()) {
        for (double x : *c->get_Loc_array()) locs.push_back(length + x);
        length += c->inq_c2c_length();
    }
    init_rebars();
    std::vector<CKT_SectionRebar_Column>& set = get_SectionRebar_A();
    set.assign(locs.size(), CKT_SectionRebar_Column());
    size_t at = 0;
    for (CKT_Column_RC* c : mo_Members.get_list()) {
        const std::vector<CKT_SectionRebar_Column>& own = c->get_SectionRebar_A();
        for (long k = 0; k < c->get_Loc_count(); ++k, ++at)
            if (static_cast<size_t>(k) < own.size()) set[at] = own[static_cast<size_t>(k)];
    }
    return 1;
}

long CKT_Column_RC_Union::update() {
    CKT_Column_RC::update();
    rebar_union_members();
    const long method = get_design_method(nullptr);
    if (method != 0) {
        CString scratch;
        design(method, scratch);
    }
    return 1;
}

void CKT_Column_RC_Union::update_DisplayName() {
    set_name(members_name());
    CKT_Column_RC::update_DisplayName();
}

void CKT_Column_RC_Union::set_group(CKT_Group* group, int reversed) {
    for (CKT_Column_RC* c : mo_Members.get_list()) c->set_group(nullptr, 0);
    CKT_Column_RC::set_group(group, reversed);
}

void CKT_Column_RC_Union::Serialize(CArchive& ar) {
    CKT_Column_RC::Serialize(ar);
    mo_Members.Serialize(ar);
}
