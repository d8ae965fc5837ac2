#include "CKT_Member.h"

#include "CArchive.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CVORN_SolidModel.h"
#include "MKT_RangeUVW.h"
#include "archive_vectors.h"

IMPLEMENT_SERIAL(CKT_Member, CKT_Structure, 0)

CKT_Member::CKT_Member() {
    mo_DisplayName.set_father(this);
    mo_DisplayName.set_Visible_Check_by_Father(1);
    mo_DisplayName.Menuitem_set_child_shift(1);
    push_fields(&mo_DisplayName);
}

CKT_Member::~CKT_Member() {
    mo_Texts.clear();
    mo_Joints.clear();
    if (mp_SolidModel && !mb_SolidShared) {
        pop_field(mp_SolidModel);
        delete mp_SolidModel;
    }
    mp_SolidModel = nullptr;
}

CKT_Member& CKT_Member::operator=(const CKT_Member& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mo_Joints = other.mo_Joints;
    if (mp_SolidModel != other.mp_SolidModel) {
        SolidModel_del();
        mp_SolidModel = other.mp_SolidModel;
        mb_SolidShared = mp_SolidModel != nullptr;
    }
    mo_DisplayName = other.mo_DisplayName;
    mo_Texts = other.mo_Texts;
    return *this;
}

void CKT_Member::adopt_solid(CVORN_SolidModel* m, int with_menu_shift) {
    mp_SolidModel = m;
    mb_SolidShared = 0;
    if (!m) return;
    m->set_father(this);
    m->set_Visible_Check_by_Father(1);
    if (with_menu_shift) m->Menuitem_set_child_shift(1);
    push_fields(m);
}

void CKT_Member::SolidModel_set(CVORN_SolidModel* m) {
    SolidModel_del();
    adopt_solid(m, 1);
}

void CKT_Member::SolidModel_replace(CVORN_SolidModel* m) {
    if (mp_SolidModel && !mb_SolidShared) pop_field(mp_SolidModel);
    mp_SolidModel = nullptr;
    adopt_solid(m, 0);
}

void CKT_Member::SolidModel_del() {
    if (!mp_SolidModel) return;
    if (!mb_SolidShared) {
        pop_field(mp_SolidModel);
        mp_SolidModel->set_father(nullptr);
        delete mp_SolidModel;
    }
    mp_SolidModel = nullptr;
    mb_SolidShared = 0;
}

int CKT_Member::SolidModel_pt_is_inside(MKT_Vector3d& p) { return mp_SolidModel ? mp_SolidModel->pt_is_inside(p) : 0; }

void CKT_Member::get_frames(std::vector<CKT_Frame*>& out) {
    out.clear();
    if (CKT_Frame* frame = get_frame()) out.push_back(frame);
}

CKT_Frame* CKT_Member::get_frame() {
    CKT_FloorFrame* floor_frame = get_FloorFrame();
    if (!floor_frame) return nullptr;
    return static_cast<CKT_Frame*>(floor_frame->get_ancestor(RUNTIME_CLASS(CKT_Frame)));
}

CKT_FloorFrame* CKT_Member::get_FloorFrame() { return nullptr; }

void CKT_Member::set_member_attribute(CKT_DrawCtl_Drawing*) {}

void CKT_Member::prepare_model() {}

int CKT_Member::validate_data_rebar(double, const char*, CString&) { return 1; }

int CKT_Member::inq_bounding_box(MKT_RangeUVW& box) {
    const long n = get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* field = get_field(i);
        if (!field || field == this) continue;
        field->inq_bounding_box(box);
    }
    for (CKT_Joint* joint : mo_Joints)
        if (joint) box.add(joint->get_point());
    return 1;
}

CKT_Floor* CKT_Member::get_floor_ancestor() const {
    return static_cast<CKT_Floor*>(get_ancestor(RUNTIME_CLASS(CKT_Floor)));
}

void CKT_Member::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    mo_DisplayName.Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(mp_SolidModel);
        Serialize_pointer_vector(ar, mo_Joints);
        Serialize_CString_vector(ar, mo_Texts);
        return;
    }
    CVORN_SolidModel* solid = nullptr;
    ar >> solid;
    SolidModel_set(solid);
    Serialize_pointer_vector(ar, mo_Joints);
    // The text list came with the files of version 2017.3.24.1.
    if (CKT_Database_Channel::FileVersioni(ar).compare(2017, 3, 24, 1) >= 0)
        Serialize_CString_vector(ar, mo_Texts);
    else
        mo_Texts.clear();
}
