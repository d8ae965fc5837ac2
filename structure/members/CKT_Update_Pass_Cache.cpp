#include "CKT_Update_Pass_Cache.h"

#include <algorithm>

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "MKT_ReferencePlane.h"

namespace {
thread_local CKT_Update_Pass_Cache* t_Current = nullptr;
}

CKT_Update_Pass_Cache::CKT_Update_Pass_Cache(const CKT_Building* building)
    : mp_Building(building), mp_Previous(t_Current) {
    t_Current = this;
}

CKT_Update_Pass_Cache::~CKT_Update_Pass_Cache() { t_Current = mp_Previous; }

CKT_Update_Pass_Cache::Share::Share(CKT_Update_Pass_Cache* cache) : mp_Previous(t_Current) { t_Current = cache; }

CKT_Update_Pass_Cache::Share::~Share() { t_Current = mp_Previous; }

void CKT_Update_Pass_Cache::plan_rectangle(CKT_Column* column, const CKT_Frame_Section_Rectangle& rect,
                                           MKT_Vector3d& u, MKT_Vector3d& w) {
    MKT_ReferencePlane plane;
    column->cal_xoy(1.0, plane);
    u = plane.get_yaxis() * (-rect.get_Depth());
    w = plane.get_xaxis() * rect.get_Width();
    u.z = w.z = 0.0;
}

CKT_Update_Pass_Cache* CKT_Update_Pass_Cache::current(const CKT_Building* building) {
    return t_Current && building && t_Current->mp_Building == building ? t_Current : nullptr;
}

const std::vector<CKT_Joint*>* CKT_Update_Pass_Cache::known_cluster(const CKT_Joint* joint) {
    return t_Current ? t_Current->cluster(joint) : nullptr;
}

bool CKT_Update_Pass_Cache::known_rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w) {
    return t_Current && t_Current->rectangle(column, u, w);
}

const std::vector<CKT_Joint*>* CKT_Update_Pass_Cache::cluster(const CKT_Joint* joint) const {
    auto found = mo_Joints.find(joint);
    return found == mo_Joints.end() || !found->second.has_cluster ? nullptr : &found->second.cluster;
}

const std::vector<CKT_Joint*>& CKT_Update_Pass_Cache::store_cluster(const CKT_Joint* joint,
                                                                    std::vector<CKT_Joint*> cluster) {
    Joint_Entry& entry = mo_Joints[joint];
    entry.has_cluster = true;
    return entry.cluster = std::move(cluster);
}

void CKT_Update_Pass_Cache::collect_members(const std::vector<CKT_Joint*>& cluster, Cluster_Members& out) {
    out.columns.clear();
    out.beams.clear();
    for (CKT_Joint* joint : cluster) {
        CKT_Column* column = joint->get_column_down();
        if (column && column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) out.columns.push_back(column);
        if (CKT_Beam* girder = joint->get_girder()) out.beams.push_back(girder);
        joint->get_beams_IJ1(0, out.beams);
        joint->get_beams_IJ1(1, out.beams);
    }
    auto once_each = [](auto& list) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    };
    once_each(out.columns);
    once_each(out.beams);
}

const CKT_Update_Pass_Cache::Cluster_Members* CKT_Update_Pass_Cache::known_members(const CKT_Joint* joint) {
    return t_Current ? t_Current->members(joint) : nullptr;
}

const CKT_Update_Pass_Cache::Cluster_Members* CKT_Update_Pass_Cache::members(const CKT_Joint* joint) const {
    auto found = mo_Joints.find(joint);
    return found == mo_Joints.end() || !found->second.has_members ? nullptr : &found->second.members;
}

void CKT_Update_Pass_Cache::store_members(const CKT_Joint* joint, Cluster_Members members) {
    Joint_Entry& entry = mo_Joints[joint];
    entry.has_members = true;
    entry.members = std::move(members);
}

void CKT_Update_Pass_Cache::reserve_joints(size_t count) { mo_Joints.reserve(count); }

void CKT_Update_Pass_Cache::reserve_columns(size_t count) { mo_Rectangles.reserve(count); }

bool CKT_Update_Pass_Cache::rectangle(const CKT_Column* column, MKT_Vector3d& u, MKT_Vector3d& w) const {
    auto found = mo_Rectangles.find(column);
    if (found == mo_Rectangles.end()) return false;
    u = found->second.first;
    w = found->second.second;
    return true;
}

void CKT_Update_Pass_Cache::store_rectangle(const CKT_Column* column, const MKT_Vector3d& u, const MKT_Vector3d& w) {
    mo_Rectangles[column] = {u, w};
}
