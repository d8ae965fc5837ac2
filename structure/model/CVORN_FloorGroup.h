#pragma once
// Floor groups: runs of neighbouring stories that share one beam (or column)
// layout and are named and drawn together. The building keeps one vector of
// floor groups for beams and one for columns and rebuilds them from the
// stories' floor-group ids (CKT_Building::floorgroup_update); each story
// carries one CVORN_FloorGroupID for beams and one for columns.
//
// Stored form of a floor group: its stories as a pointer list (int32 count,
// 8-byte ids), the opening story as a pointer id, name and label as strings,
// the setting and the drawn switch as int32. Of an id: its two numbers as
// int16.
#include <cstdint>
#include <vector>

#include "CString.h"

class CArchive;
class CKT_Floor;
struct CRuntimeClass;

class CVORN_FloorGroupID {
public:
    CVORN_FloorGroupID() = default;
    CVORN_FloorGroupID(int16_t group, int16_t rank) : mi_Group(group), mi_Rank(rank) {}

    // The story's floor-group number and its rank within that numbering;
    // -1 when unset.
    int16_t get_group() const { return mi_Group; }
    int16_t get_rank() const { return mi_Rank; }

    bool operator==(const CVORN_FloorGroupID& o) const = default;

    void Serialize(CArchive& ar);

private:
    int16_t mi_Group = -1;
    int16_t mi_Rank = -1;
};

class CVORN_FloorGroup {
public:
    // The stories in the building's order (the top story first); not owned.
    std::vector<CKT_Floor*>& get_floors() { return mo_Floors; }
    const std::vector<CKT_Floor*>& get_floors() const { return mo_Floors; }
    // The story that opened the group when the building built it; not owned.
    CKT_Floor* get_floor_open() const { return mp_Floor_Open; }
    void set_floor_open(CKT_Floor* story) { mp_Floor_Open = story; }

    // The story names joined by "~", lowest first ("1F~2F~3F").
    const CString& get_name() const { return mo_Name; }
    // The short name: the labels of the lowest and the highest story.
    const CString& get_label() const { return mo_Label; }
    long get_setting() const { return ml_Setting; }
    void set_setting(long setting) { ml_Setting = static_cast<int32_t>(setting); }
    // 0: the group gets no beam drawings.
    int get_drawn() const { return mb_Drawn; }
    void set_drawn(int drawn) { mb_Drawn = drawn; }

    // The story names joined by separator: highest first when direction is
    // non-zero, lowest first otherwise.
    CString inq_name(const char* separator, int direction) const;
    // Recomputes name and label. The label comes from the stories' girder
    // parameters for a beam class and from their column parameters for a
    // column class; any other class leaves the label as it is.
    void update_names(const CRuntimeClass* member_class);

    void Serialize(CArchive& ar);

private:
    std::vector<CKT_Floor*> mo_Floors;
    CKT_Floor* mp_Floor_Open = nullptr;
    CString mo_Name;
    CString mo_Label;
    int32_t ml_Setting = 0;
    int32_t mb_Drawn = 1;
};
