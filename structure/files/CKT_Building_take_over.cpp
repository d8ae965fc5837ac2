// Handing a model read into a building of its own over to the open building.
#include <utility>

#include "CArchive.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_WorkingPlaneCtl.h"
#include "CMemFile.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_TimeHistory.h"

namespace {

// Moves every record of a list over; the records keep their addresses, so
// the links between them stay good.
template <class T>
void move_list(CRecords<T>& from, CRecords<T>& to) {
    const std::vector<T> records = from.get_list();
    from.rem_records();
    for (T record : records)
        if (!to.add_record(record)) delete record;
}

// Swaps two owned field records of the buildings and puts each in the
// other's place among the tree fields.
template <class T>
void swap_field(CKT_Building& a, std::unique_ptr<T>& pa, CKT_Building& b, std::unique_ptr<T>& pb) {
    a.replace_field(pa.get(), pb.get());
    b.replace_field(pb.get(), pa.get());
    std::swap(pa, pb);
    pa->set_father(&a);
    pb->set_father(&b);
}

}  // namespace

// Stays a member: it works on the building's own lists and owned parts.
void CKT_Building::take_over_model(CKT_Building& source) {
    if (&source == this) return;
    clear_model();

    // Referenced records first, so each list moves whole.
    move_list(source.mo_Materials, mo_Materials);
    move_list(source.mo_Frame_Sections, mo_Frame_Sections);
    move_list(source.mo_Shell_Sections, mo_Shell_Sections);
    move_list(source.mo_Joints, mo_Joints);
    move_list(source.mo_Floors, mo_Floors);
    move_list(source.mo_Frames, mo_Frames);
    move_list(source.mo_Else, mo_Else);
    move_list(*source.mp_WorkingPlaneCtl, *mp_WorkingPlaneCtl);

    swap_field(*this, mp_DrawCtl_Beam, source, source.mp_DrawCtl_Beam);
    swap_field(*this, mp_DrawCtl_Column, source, source.mp_DrawCtl_Column);
    std::swap(mp_Channel, source.mp_Channel);
    std::swap(mp_UShear, source.mp_UShear);
    mo_FloorGroups_Beam.swap(source.mo_FloorGroups_Beam);
    mo_FloorGroups_Column.swap(source.mo_FloorGroups_Column);

    // The ductility settings are a value of the building: copied through
    // their stored form.
    CMemFile bytes;
    {
        CArchive out(&bytes, CArchive::store);
        source.mp_Ductile->Serialize(out);
        out.Close();
    }
    bytes.SeekToBegin();
    {
        CArchive in(&bytes, CArchive::load);
        mp_Ductile->Serialize(in);
    }
    // The load choices name loads of the force files taken over with them.
    mp_Ductile->loads = source.mp_Ductile->loads;

    set_name(source.get_name());
    mo_Client = source.mo_Client;
    mo_Construction = source.mo_Construction;
    mo_Architecture = source.mo_Architecture;
    mo_Structural = source.mo_Structural;
    mo_RebarTable = source.mo_RebarTable;
    md_Scale_Length = source.md_Scale_Length;
    md_Scale_Force = source.md_Scale_Force;
    ml_FrameSystem_Done = source.ml_FrameSystem_Done;
    mb_Beam_Limit_Longitude_Rebar = source.mb_Beam_Limit_Longitude_Rebar;
    // The groups the attributes name came over with the stories.
    *mp_Attribute_by_GroupBeam = *source.mp_Attribute_by_GroupBeam;
    mp_Attribute_by_GroupBeam->set_owner(this);
    *source.mp_Attribute_by_GroupBeam = CVORN_Attribute_by_GroupBeam();
    source.mp_Attribute_by_GroupBeam->set_owner(&source);
    // The time-history data set goes with the model's beams (their member
    // states): the model taken over brings its own (empty when just read).
    *mp_TimeHistory = *source.mp_TimeHistory;
    // A model taken over comes from no file until the opener says which.
    mo_Model_Path.Empty();
    mo_BBox_Cache.clear();
}
