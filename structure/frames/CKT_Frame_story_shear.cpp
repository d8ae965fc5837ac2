// The story-shear working records of a frame line: one record per beam and
// per column that the frame's pass meets, and the members' ways to them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Force.h"
#include "CVORN_Frame_Joint.h"
#include "UShear_report_writer.h"
#include "column_in_frame.h"
#include "string_helpers.h"

// The push runs along the frame's U axis, turned round by a negative md_UShear_Sign: with U = (1,
// 0, 0) and a sign of -1 the result is (-1, 0, 0).
void CKT_Frame::UShear_get_direction(MKT_Vector3d& out) const { out = mo_U * md_UShear_Sign; }

// The done flag must fall together with the records. With it at 0, UShear_output writes nothing
// and UShear_inq_shears returns zeros until UShear_calculate has run again. Record pointers taken
// before this call should not be used after it.
void CKT_Frame::UShear_free_data() {
    mo_UShear_Records.clear();
    mb_UShear_Done = 0;
}

// The record is kept by the frame, not by the beam, so results are looked up per frame line. This
// call asks the frame to create the record, while UShear_get_data only asks for it; creation
// therefore has to come before any reading.
CVORN_UShear_Beam* CKT_Beam::UShear_init_data(CKT_Frame* frame) {
    return frame ? frame->UShear_create_data(this) : nullptr;
}

CVORN_UShear_Beam* CKT_Beam::UShear_get_data(CKT_Frame* frame) {
    return frame ? frame->UShear_get_data(this) : nullptr;
}

// Picks the end record at which this beam meets a joint. Side 1 means the beam left of the joint
// as seen along dir, any other value the right one. Returns null when the frame holds no record
// for the beam.
CVORN_UShear_BEnd* CKT_Beam::UShear_get_end(CKT_Frame* frame, const MKT_Vector3d& dir, long side) {
    CVORN_UShear_Beam* record = UShear_get_data(frame);
    if (!record) return nullptr;
    MKT_Vector3d axis;
    cal_axis_IJ(axis);
    // A beam square to dir has a dot product of 0 and counts as running along it. Example: a left
    // beam (side 1) whose axis runs along dir meets the joint with J; drawn the other way round,
    // it meets it with I.
    const bool against = axis.dot(dir) < 0.0;
    // The left beam meets the joint with its far end along the frame, the
    // right beam with its near end.
    const bool j_end = side == 1 ? !against : against;
    return j_end ? &record->mo_End_J : &record->mo_End_I;
}

CVORN_UShear_Column* CKT_Column::UShear_init_data(CKT_Frame* frame) {
    return frame ? frame->UShear_create_data(this) : nullptr;
}

CVORN_UShear_Column* CKT_Column::UShear_get_data(CKT_Frame* frame) {
    return frame ? frame->UShear_get_data(this) : nullptr;
}

// ---- the pass --------------------------------------------------------------------------

namespace {

struct Push_Vectors {
    MKT_Vector3d push, u, across;
    double degree = 0.0;
};

// Builds the axes shared by the pass, the records and the report. With U along X and a sign of 1,
// push is X, across is Z x X = Y, and degree is 90, the angle from X to across about Z.
Push_Vectors push_vectors(const CKT_Frame& frame, double sign) {
    Push_Vectors v;
    frame.get_UVW(&v.u, nullptr, nullptr);
    v.push = v.u * sign;
    v.across = MKT_Vector3d::kZAxis.cross(v.push);
    // Starts at 0 so that degree has a defined value even if the angle call leaves it unset.
    double radians = 0.0;
    MKT_Vector3d::kXAxis.ccw_angle_between(v.across, MKT_Vector3d::kZAxis, radians);
    v.degree = radians * 180.0 / std::numbers::pi;
    return v;
}

CKT_Floor* story_of(CKT_FloorFrame* floor_frame) { return floor_frame ? floor_frame->get_mpFloor() : nullptr; }

// The member's group and name ("G1,C2"), or its name alone without a group.
CString group_and_name(CKT_Member_Line* member) {
    return member->get_Group_Name().IsEmpty() ? member->get_name() : member->get_Group_Name(",");
}

}  // namespace

// Decides whether the frame line can be worked at all in the chosen floor range: it needs a
// column, and either a girder or one story whose beams touch at least two different columns.
int CKT_Frame::UShear_is_valid(CVORN_Ctl_UShear& ctl) {
    long first = 0, last = 0;
    ctl.get_floor_range(first, last);
    std::vector<CKT_FloorFrame*> floor_frames;
    get_floor_frames(first, last, floor_frames);
    long columns = 0, girders = 0, sets = 0;
    for (CKT_FloorFrame* floor_frame : floor_frames) {
        std::vector<CKT_Column*> story_columns;
        std::vector<CKT_Beam*> beams;
        collect_records_P(floor_frame->get_ColumnPs(), story_columns);
        collect_records_P(floor_frame->get_BeamPs(), beams);
        columns += static_cast<long>(story_columns.size());
        for (CKT_Beam* beam : beams)
            if (beam->is_girder()) ++girders;
        // The count of girders runs on over the floor frames, so this substitute test stops
        // mattering once one girder has been met. The set keeps distinct columns: a beam with only
        // C1 at its left and another with only C2 at its right make a set, while two beams both
        // ending at C1 do not.
        if (girders == 0 && story_columns.size() >= 2) {
            std::set<CKT_Column*> ends;
            for (CKT_Beam* beam : beams) {
                CKT_Column *left = nullptr, *right = nullptr;
                beam->get_ends_LR(left, right);
                if (left) ends.insert(left);
                if (right) ends.insert(right);
            }
            if (ends.size() >= 2) ++sets;
        }
    }
    return columns > 0 && (girders > 0 || sets > 0) ? 1 : 0;
}

// Makes one joint per column, at the column's J end, in the order of the floor frame's column
// list. UShear_output relies on that order for its rows.
void CKT_Frame::UShear_build_joints(CKT_FloorFrame* floor_frame) {
    std::vector<CKT_Column*> columns;
    collect_records_P(floor_frame->get_ColumnPs(), columns);
    std::vector<CVORN_Frame_Joint>& joints = floor_frame->get_joints();
    // Earlier joints are thrown away with whatever they held, so pointers into the old list end
    // here.
    joints.assign(columns.size(), CVORN_Frame_Joint());
    for (size_t k = 0; k < columns.size(); ++k) {
        CVORN_Frame_Joint& joint = joints[k];
        CKT_Column* column = columns[k];
        joint.mp_Column_Down = column;
        CKT_Joint* top = column->get_endj();
        // A column without a J joint keeps its place in the list, with only mp_Column_Down filled
        // in; the later steps test each member pointer before using it.
        if (!top) continue;
        joint.mp_Column_Up = top->get_column_up();
        top->get_beams_LR(*this, joint.mp_Beam_L, joint.mp_Beam_R);
    }
}

// Creates the records that the force and distribution steps look up, and fills in the column sizes
// and stiffnesses. The joints must be built first, since members are reached only through them.
// The list is taken to run from the top story down.
void CKT_Frame::UShear_make_records(const std::vector<CKT_FloorFrame*>& floor_frames, const MKT_Vector3d& push,
                                    const MKT_Vector3d& across) {
    const double top_height = floor_frames.empty() || !story_of(floor_frames.front())
                                  ? 0.0
                                  : story_of(floor_frames.front())->get_Height();
    auto column_record = [&](CKT_Column* column, double height) {
        CVORN_UShear_Column* record = column->UShear_init_data(this);
        // A section of no size gets no extents here; its Mcp names it.
        column_extents(*column, push, record->md_H, record->md_B);
        record->md_I_L = height > 0.0 ? column->cal_I(push, across) / height : 0.0;
    };
    for (size_t i = 0; i < floor_frames.size(); ++i) {
        CKT_Floor* story = story_of(floor_frames[i]);
        const double height = story ? story->get_Height() : 0.0;
        for (CVORN_Frame_Joint& joint : floor_frames[i]->get_joints()) {
            // An inner beam can be met twice, as the right beam of one joint and the left beam of
            // the next, so creation is asked for again here.
            if (joint.mp_Beam_L) joint.mp_Beam_L->UShear_init_data(this);
            if (joint.mp_Beam_R) joint.mp_Beam_R->UShear_init_data(this);
            if (joint.mp_Column_Down) column_record(joint.mp_Column_Down, height);
            // Only the first floor frame needs its upper columns added, as lower down they are met
            // as the mp_Column_Down of the frame above. The column over the range has no floor
            // frame in the list and borrows the top story's height.
            if (i == 0 && joint.mp_Column_Up) column_record(joint.mp_Column_Up, top_height);
        }
    }
}

// Runs the whole pass for the chosen floor range. The steps depend on each other: joints lead to
// the members, records must exist before forces can be stored in them, and the distribution comes
// after all forces are in.
void CKT_Frame::UShear_calculate(CVORN_Ctl_UShear& ctl, CVORN_UShear_Notes& notes) {
    long first = 0, last = 0;
    ctl.get_floor_range(first, last);
    std::vector<CKT_FloorFrame*> floor_frames;
    get_floor_frames(first, last, floor_frames);
    Push_Vectors v = push_vectors(*this, md_UShear_Sign);

    // 1. The base lists of the columns are the building's to fill.
    for (CKT_FloorFrame* floor_frame : floor_frames) {
        std::vector<CKT_Column*> columns;
        collect_records_P(floor_frame->get_ColumnPs(), columns);
        for (CKT_Column* column : columns) {
            column->get_UShear_FloorFrames().clear();
            column->get_UShear_Values().clear();
        }
    }
    // 2. and 3. Joints and records.
    for (CKT_FloorFrame* floor_frame : floor_frames) UShear_build_joints(floor_frame);
    UShear_make_records(floor_frames, v.push, v.across);
    // The pass reads every member once: the flags of records kept from an
    // earlier pass are cleared here.
    for (auto& [beam, record] : mo_UShear_Records.beams) record->mb_Forces_Read = 0;
    // Without this, UShear_read_forces would return at once for a kept record, and a pass with
    // other loads would work on the earlier forces.
    for (auto& [column, record] : mo_UShear_Records.columns) record->mb_Forces_Read = 0;

    // 4. Forces.
    for (CKT_FloorFrame* floor_frame : floor_frames)
        for (CVORN_Frame_Joint& joint : floor_frame->get_joints()) {
            // Beam forces are read only for algorithm 0; column forces are read for every
            // algorithm.
            if (ctl.ml_Algorithm == 0) {
                if (joint.mp_Beam_L) joint.mp_Beam_L->UShear_read_forces(this, v.push, v.u, v.degree, ctl);
                if (joint.mp_Beam_R) joint.mp_Beam_R->UShear_read_forces(this, v.push, v.u, v.degree, ctl);
            }
            // The same column is usually met again as the lower column of the joint above; its
            // read flag turns the second call into a no-op.
            if (joint.mp_Column_Up) joint.mp_Column_Up->UShear_read_forces(this, v.push, v.u, v.degree, ctl);
            if (joint.mp_Column_Down) joint.mp_Column_Down->UShear_read_forces(this, v.push, v.u, v.degree, ctl);
        }

    // 5. Distribution.
    for (size_t i = 0; i < floor_frames.size(); ++i) {
        const bool lowest = i + 1 == floor_frames.size();
        for (CVORN_Frame_Joint& joint : floor_frames[i]->get_joints()) {
            if (joint.mp_Beam_L) joint.mp_Beam_L->UShear_calculate(this, v.push, v.u, ctl);
            if (joint.mp_Beam_R) joint.mp_Beam_R->UShear_calculate(this, v.push, v.u, ctl);
            joint.UShear_calculate(this, v.push, v.u, ctl, notes);
            CKT_Column* column = joint.mp_Column_Down;
            if (!lowest || !column || !column->get_endi_UShear_Plastic_Hinge()) continue;
            CString label;
            const bool detail = std::find(ctl.mo_Detail_Columns.begin(), ctl.mo_Detail_Columns.end(),
                                          column->get_name()) != ctl.mo_Detail_Columns.end();
            // Columns named in the control's detail list also have their joint written out, ahead
            // of the column's own calculation. For the others a null label is passed.
            if (detail) {
                label.Format("%s %s", get_name().GetString(), column->who_am_I().GetString());
                joint.UShear_output(this, v.push, v.u, ctl, notes);
            }
            double mcp = 0.0;
            column->UShear_calculate(this, v.push, v.u, ctl, notes, &mcp, nullptr, detail ? &label : nullptr);
            // The hinge moment takes the sign of the push: 50 with a sign of -1 is stored as -50.
            // UShear_inq_vp drops that sign again, but UShear_inq_vp_IEnd keeps it.
            if (CVORN_UShear_Column* record = column->UShear_get_data(this))
                record->mo_End_I.md_M = mcp * md_UShear_Sign;
        }
    }
    mb_UShear_Done = 1;
}

// Fills one shear per story, indexed from the first floor of the range: for floors 3 to 7 there
// are 5 entries, and the story with field id 5 goes to index 2. The vector grows if needed but
// never shrinks, and entries beyond the range keep their values.
void CKT_Frame::UShear_inq_shears(CVORN_Ctl_UShear& ctl, std::vector<double>& shears) {
    long first = 0, last = 0;
    ctl.get_floor_range(first, last);
    const long count = last - first + 1;
    if (count <= 0) return;
    if (shears.size() < static_cast<size_t>(count)) shears.resize(static_cast<size_t>(count));
    std::fill(shears.begin(), shears.begin() + count, 0.0);
    // Tested after the fill, so a caller asking before any pass gets zeros and not leftovers.
    // Stories this line does not reach stay at 0 as well.
    if (!mb_UShear_Done) return;
    std::vector<CKT_FloorFrame*> floor_frames;
    get_floor_frames(first, last, floor_frames);
    for (CKT_FloorFrame* floor_frame : floor_frames) {
        CKT_Floor* story = story_of(floor_frame);
        const long index = story ? story->get_fieldid() - first : -1;
        if (index >= 0 && index < count) shears[static_cast<size_t>(index)] = floor_frame->UShear_inq_shear();
    }
}

// Prepares joints and column stiffnesses over all floor frames of the line, not just a chosen
// range, without reading forces. It rebuilds the joints, so whatever a pass stored in them is
// lost, and it leaves the done flag alone.
void CKT_Frame::calculate_EI_L() {
    std::vector<CKT_FloorFrame*> floor_frames(mo_FloorFrames.get_list().begin(), mo_FloorFrames.get_list().end());
    Push_Vectors v = push_vectors(*this, md_UShear_Sign);
    for (CKT_FloorFrame* floor_frame : floor_frames) UShear_build_joints(floor_frame);
    UShear_make_records(floor_frames, v.push, v.across);
}

// Reports the results of the last pass, first the beam moments at each joint and then the column
// moments and shears. It reads the joints and records that UShear_calculate left behind and needs
// an open file in the control.
void CKT_Frame::UShear_output(CVORN_Ctl_UShear& ctl) {
    if (!mb_UShear_Done) return;
    CStdioFile* file = ctl.mp_File;
    if (!file) return;
    // Worked out afresh, so md_UShear_Sign must still be the one the pass ran with.
    Push_Vectors v = push_vectors(*this, md_UShear_Sign);
    const char* name = get_name().GetString();
    CString text;
    text.Format("\n構架 %s :", name);
    UShear_write_string(file, 0, text);
    text.Format("\n構架方向: ( %.3lf, %.3lf )", mo_U.x, mo_U.y);
    UShear_write_string(file, 0, text);
    CString degree;
    degree.Format("\n計算所得之投影角度  : %.1lf", md_UShear_Angle);
    text = CString("\n計算時與構架方向關係: ") + (md_UShear_Sign == 1.0 ? "同向 " : "逆向 ") + degree;
    UShear_write_string(file, 0, text);
    UShear_write_n_char(file, 30, '-');

    text.Format("\n構架 %s, 柱J端兩側梁桿件之塑性彎矩(Mp)值:", name);
    UShear_write_string(file, 0, text);
    UShear_write_n_char(file, 99, '-');
    text = "     Story       柱名  |   左梁     B    H  Ast.L |    右梁    B    H  Ast.R |  左梁右端   右梁左端";
    // The two extra headings belong to algorithm 0, the case in which beam forces were read.
    if (ctl.ml_Algorithm == 0) text += "   左右梁和      alpha";
    UShear_write_string(file, 0, text);
    UShear_write_string(file, 0,
                        "                       |---------------- d  Asb.L |---------------- d--Asb.R |   Mp,Left   Mp,Right");
    UShear_write_string(file, 0,
                        "                       |          (cm) (cm)  (cm2)|          (cm) (cm)  (cm2)|     (t-m)      (t-m)");
    UShear_write_n_char(file, 99, '-');

    long first = 0, last = 0;
    ctl.get_floor_range(first, last);
    std::vector<CKT_FloorFrame*> floor_frames;
    get_floor_frames(first, last, floor_frames);
    for (CKT_FloorFrame* floor_frame : floor_frames)
        for (CVORN_Frame_Joint& joint : floor_frame->get_joints())
            if (joint.mp_Column_Down)
                joint.mp_Column_Down->UShear_output_LBeam_RBeam(joint.mp_Beam_L, joint.mp_Beam_R, this, v.push, v.u,
                                                                ctl);

    text.Format("\n\n構架 %s,柱桿件上下端彎矩值:", name);
    UShear_write_string(file, 0, text);
    UShear_write_n_char(file, 80, '-');
    UShear_write_string(file, 0, "     Story        Col    Section     As     Top.Mp 塑       Vp,i     Vp,all");
    text = "      name       name                       Btm.Mp 鉸              x cos(";
    text += value_2_string(md_UShear_Angle, "%.1lf") + ")";
    UShear_write_string(file, 0, text);
    UShear_write_string(file, 0, "                         (cmxcm)  (cm2)    (ton-m)         (ton)      (ton)");
    UShear_write_n_char(file, 80, '-');
    for (CKT_FloorFrame* floor_frame : floor_frames) {
        // This is the shear of the whole floor frame, so it is handed over only with the last
        // joint's row. With three columns, the story name stands on row 0 and the total on row 2.
        double shear = floor_frame->UShear_inq_shear();
        std::vector<CVORN_Frame_Joint>& joints = floor_frame->get_joints();
        for (size_t k = 0; k < joints.size(); ++k) {
            if (!joints[k].mp_Column_Down) continue;
            CString head;
            if (k == 0) {
                CKT_Floor* story = story_of(floor_frame);
                head.Format("%10s", story ? story->get_name().GetString() : "");
            } else {
                // Ten blanks, as wide as the %10s story name, keep the following columns aligned.
                head = "          ";
            }
            file->WriteString(head.GetString());
            joints[k].mp_Column_Down->UShear_output2(this, ctl, k + 1 == joints.size() ? &shear : nullptr);
        }
    }
    (void)group_and_name;
}

// ---- the column's forces ---------------------------------------------------------------

void CKT_Column::UShear_read_forces(CKT_Frame* frame, MKT_Vector3d& push, MKT_Vector3d&, double,
                                    CVORN_Ctl_UShear& ctl) {
    CVORN_UShear_Column* record = UShear_get_data(frame);
    if (!record || record->mb_Forces_Read) return;
    // Set before the checks below, so a column without stations or forces is not tried again in
    // this pass.
    record->mb_Forces_Read = 1;
    // The order is dead, live, second live, seismic, and the two member tables below must keep it.
    // All four loads are looked up in the seismic load's file.
    long loads[4];
    ctl.get_loads_nth(loads[0], loads[1], loads[2], loads[3]);
    const long file = ctl.get_seismic_load().ml_File;
    // The moments in the push's plane (column_in_frame.h): M3 for a column
    // whose local 2 axis runs along the push, M2 for one across it.
    const Column_In_Frame in = column_in_frame(*this, push);
    const long stations = get_Loc_count();
    if (stations <= 0 || get_basic_forces().empty()) return;
    double CVORN_UShear_CEnd::*const axial[4] = {&CVORN_UShear_CEnd::md_P_Dead, &CVORN_UShear_CEnd::md_P_Live,
                                                 &CVORN_UShear_CEnd::md_P_Live2, &CVORN_UShear_CEnd::md_P_Seismic};
    double CVORN_UShear_CEnd::*const moment[4] = {&CVORN_UShear_CEnd::md_M_Dead, &CVORN_UShear_CEnd::md_M_Live,
                                                  &CVORN_UShear_CEnd::md_M_Live2, &CVORN_UShear_CEnd::md_M_Seismic};
    for (long k = 0; k < 4; ++k) {
        const long load = loads[k];
        // A negative number means the load is not in use; its fields are left untouched.
        if (load < 0) continue;
        // Finds the first place holding this load number, so a load chosen twice is stored once.
        // With loads 1, 2, 2, 3 the third turn lands in slot 1 again, and the second live load's
        // fields are not written.
        long slot = 0;
        while (slot < 4 && loads[slot] != load) ++slot;
        // A column with one station: that station fills both ends.
        const long ends[2] = {0, stations - 1};
        CVORN_UShear_CEnd* records[2] = {&record->mo_End_I, &record->mo_End_J};
        for (int e = 0; e < 2; ++e) {
            const CVORN_Force* force = get_basic_force(file, load, ends[e]);
            // With no force at this station the end keeps the values it had.
            if (!force) continue;
            records[e]->*axial[slot] = force->md_P;
            records[e]->*moment[slot] = in.moment(*force);
        }
    }
}

// ---- the columns' shears ---------------------------------------------------------------

double CKT_Column::UShear_inq_vp(CKT_Frame* frame, CKT_FloorFrame* part) {
    // Shear from the end moments over the net length, added as absolute values. With 40 at I, -60
    // at J and a length of 4, the result is 10 + 15 = 25. A missing record or a length of 0 gives
    // 0.
    CVORN_UShear_Column* record = UShear_get_data(frame);
    const double length = inq_net_length();
    if (!record || length <= 0.0) return 0.0;
    double vp = std::fabs(record->mo_End_J.md_M) / length;
    if (mo_UShear_FloorFrames.empty())
        vp += std::fabs(record->mo_End_I.md_M) / length;
    else if (part == mo_UShear_FloorFrames.front() && !mo_UShear_Values.empty())
        vp += std::fabs(mo_UShear_Values.front());
    return vp;
}

// Keeps the sign of the moment, unlike UShear_inq_vp.
double CKT_Column::UShear_inq_vp_IEnd(CKT_Frame* frame) {
    CVORN_UShear_Column* record = UShear_get_data(frame);
    const double length = inq_net_length();
    return record && length > 0.0 ? record->mo_End_I.md_M / length : 0.0;
}

double CKT_Column::UShear_inq_vp_JEnd(CKT_Frame* frame) {
    CVORN_UShear_Column* record = UShear_get_data(frame);
    const double length = inq_net_length();
    return record && length > 0.0 ? -(record->mo_End_J.md_M / length) : 0.0;
}
