#include "CKT_Frame.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "CArchive.h"
#include "CKT_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Member_Line.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"

IMPLEMENT_SERIAL(CKT_Frame, CKT_Structure, 0)

CKT_Parameters_Frame CKT_Frame::mo_Parameters;

namespace {

constexpr double kDegree = 180.0 / std::numbers::pi;

// An angle in degrees brought into [0, 360].
double angle_0_360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

}  // namespace

CKT_Frame::CKT_Frame() {
    mo_FloorFrames.set_name("Floors");
    mo_FloorFrames.set_father(this);
    push_fields(&mo_FloorFrames, nullptr);
}

CKT_Frame::~CKT_Frame() { mo_FloorFrames.empty(); }

CKT_Frame& CKT_Frame::operator=(const CKT_Frame& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    mo_Start = other.mo_Start;
    mo_End = other.mo_End;
    mo_U = other.mo_U;
    mo_V = other.mo_V;
    mo_W = other.mo_W;
    md_UShear_Sign = other.md_UShear_Sign;
    md_UShear_Angle = other.md_UShear_Angle;
    // Floor frames are owned: each frame gets copies of its own, never the
    // other frame's records.
    mo_FloorFrames.empty();
    for (CKT_FloorFrame* source : other.mo_FloorFrames.get_list()) {
        auto* copy = new CKT_FloorFrame;
        *copy = *source;
        if (!mo_FloorFrames.add_record(copy)) delete copy;
    }
    return *this;
}

int CKT_Frame::init_data(MKT_Vector3d p1, MKT_Vector3d p2) {
    MKT_Vector3d u(p2.x - p1.x, p2.y - p1.y, 0.0);
    if (!u.unitize()) return 0;
    mo_Start = p1;
    mo_End = p2;
    mo_U = u;
    mo_V = MKT_Vector3d::kZAxis;
    mo_W = mo_U.cross(mo_V);
    return 1;
}

void CKT_Frame::get_UVW(MKT_Vector3d* u, MKT_Vector3d* v, MKT_Vector3d* w) const {
    if (u) *u = mo_U;
    if (v) *v = mo_V;
    if (w) *w = mo_W;
}

void CKT_Frame::transform_pt(const MKT_Vector3d& p, MKT_Vector3d& out) const {
    MKT_Vector3d d(p.x - mo_Start.x, p.y - mo_Start.y, p.z - mo_Start.z);
    out.set(d.dot(mo_U), d.dot(mo_V), d.dot(mo_W));
}

double CKT_Frame::pt_2_plane(const MKT_Vector3d& p) const {
    MKT_Vector3d d(p.x - mo_Start.x, p.y - mo_Start.y, p.z - mo_Start.z);
    return d.dot(mo_W);
}

int CKT_Frame::pt_on_plane(const MKT_Vector3d& p) const {
    return std::fabs(pt_2_plane(p)) < mo_Parameters.md_Tol_Normal_Deviation ? 1 : 0;
}

int CKT_Frame::is_parallel2(double a, double b) {
    const double d = std::fabs(angle_0_360(a) - angle_0_360(b));
    const double tol = mo_Parameters.md_Tol_Degree_Parallel;
    return d < tol || std::fabs(d - 180.0) < tol ? 1 : 0;
}

CKT_FloorFrame* CKT_Frame::inq_floor_frame(CKT_Floor* story) {
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list())
        if (floor_frame->get_mpFloor() == story) return floor_frame;
    return nullptr;
}

int CKT_Frame::add_record(CRecord* record) {
    if (!record) return 0;
    if (auto* floor_frame = dynamic_cast<CKT_FloorFrame*>(record)) return mo_FloorFrames.add_record(floor_frame);
    if (!record->IsKindOf(RUNTIME_CLASS(CKT_Member_Line)) && !record->IsKindOf(RUNTIME_CLASS(CKT_Wall))) return 0;
    auto* story = static_cast<CKT_Floor*>(record->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    if (!story) {
        CVORN_Error::report("CKT_Frame::add_record", __LINE__, "NGS: member outside a story");
        return 0;
    }
    CKT_FloorFrame* floor_frame = inq_floor_frame(story);
    if (!floor_frame) {
        floor_frame = new CKT_FloorFrame;
        floor_frame->set_mpFloor(story);
        floor_frame->set_name(story->get_name());
        if (!mo_FloorFrames.add_record(floor_frame)) {
            delete floor_frame;
            return 0;
        }
    }
    floor_frame->ins_record(*this, record);
    return 1;
}

void CKT_Frame::empty() {
    mo_FloorFrames.empty();
    CKT_Structure::empty();
}

void CKT_Frame::UShear_calculate_degree(double radians) {
    const MKT_Vector3d d(std::cos(radians), std::sin(radians), 0.0);
    const double c = mo_U.dot(d);
    md_UShear_Sign = c < 0.0 ? -1.0 : 1.0;
    md_UShear_Angle = std::acos(std::min(1.0, std::fabs(c))) * kDegree;
}

void CKT_Frame::rank_1_beam_name(long flag, long first_id, long last_id, long& rank, long& number) {
    rank = number = std::numeric_limits<int32_t>::max();
    for (CKT_FloorFrame* floor_frame : mo_FloorFrames.get_list()) {
        CKT_Floor* story = floor_frame->get_mpFloor();
        if (!story) continue;
        const long id = story->get_fieldid();
        if (id < first_id || id > last_id) continue;
        std::vector<CKT_Beam*> beams;
        collect_records_P(floor_frame->get_BeamPs(), beams);
        CKT_FloorFrame::rank_beam_names(beams, flag, floor_frame->get_DrawCtl_Beam(), rank, number, nullptr);
    }
}

void CKT_Frame::Serialize(CArchive& ar) {
    CKT_Structure::Serialize(ar);
    MKT_Vector3d* points[] = {&mo_Start, &mo_End, &mo_U, &mo_V, &mo_W};
    for (MKT_Vector3d* p : points) p->Serialize(ar);
    if (ar.IsStoring())
        ar << md_UShear_Sign << md_UShear_Angle;
    else
        ar >> md_UShear_Sign >> md_UShear_Angle;
    mo_FloorFrames.Serialize(ar);
}
