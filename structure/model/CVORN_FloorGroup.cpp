/*
 * Names floor groups and stores them together with the id pairs that stories carry. The stories
 * are held top first, so the naming code walks the vector backwards to start from the lowest. On
 * reading, story pointers are handed to the archive helper as slots to be set from ids, which may
 * happen later, so a group must not move in between.
 */
#include "CVORN_FloorGroup.h"

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CVORN_Error.h"
#include "CVORN_XAR.h"

void CVORN_FloorGroupID::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << mi_Group << mi_Rank;
    else
        ar >> mi_Group >> mi_Rank;
}

CString CVORN_FloorGroup::inq_name(const char* separator, int direction) const {
    CString out;
    const size_t n = mo_Floors.size();
    for (size_t i = 0; i < n; ++i) {
        // For stories 3F, 2F, 1F and direction 0, i = 0 picks index 2, which gives "1F~2F~3F" with
        // "~" as separator.
        const CKT_Floor* story = mo_Floors[direction ? i : n - 1 - i];
        if (i > 0) out += separator;
        // A null story adds no name but keeps its separator.
        if (story) out += story->get_name();
    }
    return out;
}

void CVORN_FloorGroup::update_names(const CRuntimeClass* member_class) {
    mo_Name.Empty();
    // An empty group ends with an empty name and its old label.
    if (mo_Floors.empty()) return;
    mo_Name = inq_name("~", 0);

    const bool beams = member_class && member_class->IsDerivedFrom(RUNTIME_CLASS(CKT_Beam));
    const bool columns = !beams && member_class && member_class->IsDerivedFrom(RUNTIME_CLASS(CKT_Column));
    if (!beams && !columns) return;
    auto label_of = [beams](CKT_Floor* story) -> CString {
        if (!story) return CString();
        return beams ? story->get_mpParameter_RC_Girder()->get_prevfix()
                     : story->get_mpParameter_RC_Column()->get_prevfix();
    };
    // The last element is the lowest story. A group of one story gets a single label, without "~".
    mo_Label = label_of(mo_Floors.back());
    if (mo_Floors.size() > 1) mo_Label += "~" + label_of(mo_Floors.front());
}

void CVORN_FloorGroup::Serialize(CArchive& ar) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        // The order of the fields here is the stored form; the reading half below must follow it
        // exactly.
        xar.write_ptrs(ar, mo_Floors);
        xar.write_ptr(ar, mp_Floor_Open);
        ar << mo_Name << mo_Label << ml_Setting << mb_Drawn;
        return;
    }
    std::vector<ULONGLONG> ids;
    xar.read_ptrs(ar, ids);
    // The slots must stay where they are until the waiting pointers are set.
    mo_Floors.assign(ids.size(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i) xar.get_pointer(ids[i], mo_Floors[i]);
    mp_Floor_Open = nullptr;
    xar.get_pointer(xar.read_ptr(ar), mp_Floor_Open);
    ar >> mo_Name >> mo_Label >> ml_Setting >> mb_Drawn;
}
